// Diagnostic trace lines written at fixed points. By default they are
// discarded; a test or a debugging build can install a sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pn {

using TraceSink = void (*)(const std::wstring& line);

void SetTraceSink(TraceSink sink);
void TraceLine(const std::wstring& line);

// "$" and the value in upper-case hex without leading zeros.
std::wstring HexValue(std::uintptr_t value);

// Up to the first 16 bytes, never past `available`, each as two hex digits and
// a space; a null buffer shows as "<null>".
std::wstring HexDumpBytes(const void* buffer, std::size_t available);

// The same for a NUL-terminated ANSI text: its buffer ends after the NUL.
std::wstring HexDumpText(const char* text);

}  // namespace pn
