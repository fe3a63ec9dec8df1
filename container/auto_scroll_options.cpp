#include "container/auto_scroll_options.h"

#include <string>

namespace pn {

namespace {

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t'; }

std::wstring_view Trimmed(std::wstring_view word) {
    while (!word.empty() && IsBlank(word.front())) word.remove_prefix(1);
    while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
    return word;
}

// ASCII only: the option words are ASCII, and a locale's case rules must not
// turn some other letter into one of theirs.
std::wstring Lowered(std::wstring_view word) {
    std::wstring out(word);
    for (wchar_t& ch : out)
        if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
    return out;
}

}  // namespace

AutoScrollOptions ParseAutoScrollOptions(std::wstring_view text) {
    AutoScrollOptions options;
    while (true) {
        const std::size_t comma = text.find(L',');
        const std::wstring word = Lowered(Trimmed(text.substr(0, comma)));
        if (word == L"hover") options.hover = true;
        if (word == L"focus") options.focus = true;
        if (word == L"motion") options.motion = true;
        if (comma == std::wstring_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return options;
}

}  // namespace pn
