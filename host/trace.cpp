#include "host/trace.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace pn {
namespace {
TraceSink g_sink = nullptr;
const wchar_t kHex[] = L"0123456789ABCDEF";
}  // namespace

void SetTraceSink(TraceSink sink) { g_sink = sink; }

void TraceLine(const std::wstring& line) {
#if defined(_WIN32)
    // One call per line, ended as debug-output viewers expect. A line that
    // cannot be put together (no memory) is left out.
    try {
        OutputDebugStringW((L"Panelora: " + line + L"\n").c_str());
    } catch (...) {
    }
#endif
    if (g_sink) g_sink(line);
}

std::wstring HexValue(std::uintptr_t value) {
    std::wstring digits;
    // Testing after the first digit lets zero give "$0"; 0x1A0 yields 0, A, 1, each put in front,
    // so "$1A0".
    do {
        digits.insert(digits.begin(), kHex[value & 15]);
        value >>= 4;
    } while (value);
    return L"$" + digits;
}

std::wstring HexDumpBytes(const void* buffer, std::size_t available) {
    if (!buffer) return L"<null>";
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::wstring out;
    for (std::size_t i = 0; i < available && i < 16; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
        out += L' ';
    }
    return out;
}

std::wstring HexDumpText(const char* text) {
    // The NUL is counted, so "AB" shows as "41 42 00 "; strlen is not called on null.
    return HexDumpBytes(text, text ? std::strlen(text) + 1 : 0);
}

}  // namespace pn
