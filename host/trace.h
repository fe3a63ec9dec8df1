// Diagnostic trace lines written at fixed points. On Windows every line goes
// to the debugger (OutputDebugStringW), prefixed "Panelora: ", where a
// debugger or a debug-output viewer shows it in any build; a test linked with
// the code can install a sink as well.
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
