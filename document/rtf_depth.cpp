#include "document/rtf_depth.h"

#include <cstddef>

namespace pn {
namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Length of the control word starting at the backslash `at`, with its
// numeric parameter and delimiting space, and the binary data length it
// announces (for \binN).
std::size_t ControlWordLength(std::wstring_view rtf, std::size_t at, std::size_t& binaryBytes) {
    std::size_t i = at + 1;
    const std::size_t wordStart = i;
    while (i < rtf.size() && IsAsciiLetter(rtf[i])) ++i;
    const bool isBin = rtf.substr(wordStart, i - wordStart) == L"bin";
    if (i < rtf.size() && rtf[i] == L'-') ++i;
    std::size_t value = 0;
    while (i < rtf.size() && rtf[i] >= L'0' && rtf[i] <= L'9') {
        if (value < 100000000) value = value * 10 + static_cast<std::size_t>(rtf[i] - L'0');
        ++i;
    }
    if (i < rtf.size() && rtf[i] == L' ') ++i;
    binaryBytes = isBin ? value : 0;
    return i - at;
}

}  // namespace

std::wstring LimitRtfGroupDepth(std::wstring_view rtf, int maxDepth) {
    std::wstring out;
    out.reserve(rtf.size());
    int depth = 0;
    // The output ends with a control word that its delimiter has not ended
    // yet. A brace dropped there gives way to a space, the delimiter a reader
    // swallows: otherwise the digits after it would join the word, and
    // "\\bin{4}" would become "\\bin4" and hide the closing braces that follow
    // in binary data.
    bool openWord = false;
    std::size_t i = 0;
    while (i < rtf.size()) {
        const wchar_t c = rtf[i];
        if (c == L'\\') {
            if (i + 1 < rtf.size() && !IsAsciiLetter(rtf[i + 1])) {
                // A control symbol such as \{ \} \\ \' or \~: never a group.
                out.append(rtf.substr(i, 2));
                i += 2;
                openWord = false;
                continue;
            }
            std::size_t binary = 0;
            const std::size_t length = ControlWordLength(rtf, i, binary);
            out.append(rtf.substr(i, length));
            i += length;
            const std::size_t data = binary < rtf.size() - i ? binary : rtf.size() - i;
            out.append(rtf.substr(i, data));
            i += data;
            openWord = data == 0 && out.back() != L' ';
            continue;
        }
        bool keep = true;
        if (c == L'{') {
            ++depth;
            keep = depth <= maxDepth;
        } else if (c == L'}') {
            keep = depth <= maxDepth;
            if (depth > 0) --depth;
        }
        if (keep) {
            out += c;
        } else if (openWord) {
            out += L' ';
        }
        if (keep || openWord) openWord = false;
        ++i;
    }
    return out;
}

}  // namespace pn
