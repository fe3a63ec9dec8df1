#include "document/ansi_text.h"

#include <windows.h>

namespace pn {

std::string ToAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    const int wide = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring FromAnsi(std::string_view text) {
    if (text.empty()) return {};
    const int bytes = static_cast<int>(text.size());
    // No code page gives more UTF-16 units than it has bytes, so one call
    // into a buffer of that size converts a large text in one pass instead
    // of two (the first only to learn the size).
    std::wstring out(text.size(), L'\0');
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, out.data(), bytes);
    if (wide <= 0) return {};
    out.resize(static_cast<std::size_t>(wide));
    return out;
}

std::wstring FromAnsi(const char* text) { return text ? FromAnsi(std::string_view(text)) : std::wstring(); }

}  // namespace pn
