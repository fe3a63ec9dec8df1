// Small text scans shared by the content text reader, the parameter form and
// block removal. Window-free.
#pragma once

#include <string>
#include <string_view>

namespace pn {

// A line starts at the start of the text or right after an LF or a CR.
inline bool AtLineStart(std::wstring_view text, std::size_t pos) {
    return pos == 0 || text[pos - 1] == L'\n' || text[pos - 1] == L'\r';
}

// First occurrence of `needle` at or after `from` that starts a line. Section
// headers are only recognised there, so text typed inside a value that
// merely looks like a header is never taken for one.
inline std::size_t FindAtLineStart(std::wstring_view text, std::wstring_view needle, std::size_t from = 0) {
    for (std::size_t pos = text.find(needle, from); pos != std::wstring_view::npos; pos = text.find(needle, pos + 1)) {
        if (AtLineStart(text, pos)) return pos;
    }
    return std::wstring_view::npos;
}

// Every occurrence of `from` replaced by `to`, scanning left to right.
inline std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t pos = text.find(from); pos != std::wstring_view::npos; pos = text.find(from, start)) {
        out.append(text.substr(start, pos - start));
        out.append(to);
        start = pos + from.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace pn
