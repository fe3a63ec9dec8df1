#include "document/content_text.h"

#include "document/content_scan.h"
#include "document/text_values.h"

namespace pn {

std::wstring RemoveBlockSection(std::wstring_view serialized, int index) {
    constexpr std::wstring_view kPrefix = L"<Block";
    std::wstring text(serialized);

    // Cut the section: from its header to the next block header, or to the
    // end when it was the last one.
    const std::wstring header = std::wstring(kPrefix) + ToDecimal(index) + L">";
    const std::size_t at = FindAtLineStart(text, header);
    if (at != std::wstring::npos) {
        const std::size_t next = text.find(L"\n<Block", at);
        if (next == std::wstring::npos) text.erase(at);
        else text.erase(at, next + 1 - at);
    }

    // Renumber the remaining headers 0, 1, 2, ... in text order. Only a
    // "<Block" that starts a line is a header; the same characters inside a
    // value are the author's text and stay as they are.
    std::wstring out;
    out.reserve(text.size() + 16);
    std::size_t pos = 0;
    for (int n = 0;; ++n) {
        const std::size_t found = FindAtLineStart(text, kPrefix, pos);
        if (found == std::wstring::npos) break;
        const std::size_t close = text.find(L'>', found);
        if (close == std::wstring::npos) break;  // no ">" left: the rest stays as it is
        out.append(text, pos, found - pos);
        out.append(kPrefix);
        out.append(ToDecimal(n));
        out.push_back(L'>');
        pos = close + 1;
    }
    out.append(text, pos, std::wstring::npos);
    return out;
}

}  // namespace pn
