#include "document/content_text.h"

#include "document/content_scan.h"

namespace pn {
namespace {

constexpr std::wstring_view kRtfKey = L"RTF=";

bool IsTildeN(std::wstring_view t, std::size_t pos, bool anyCase) {
    return pos + 1 < t.size() && t[pos] == L'~' && (t[pos + 1] == L'n' || (anyCase && t[pos + 1] == L'N'));
}

// The parameter form marks its line ends "~n"; earlier writers may also have
// left "~N" or real line ends.
bool AtParameterLineStart(std::wstring_view t, std::size_t pos) {
    return AtLineStart(t, pos) || (pos >= 2 && IsTildeN(t, pos - 2, true));
}

// "RTF=" where it begins a line. Found anywhere else it is text an author
// typed into another value (a name, a path), which must not swallow the lines
// that follow it into one RTF value.
std::size_t FindRtfKey(std::wstring_view t) {
    for (std::size_t pos = t.find(kRtfKey); pos != std::wstring_view::npos; pos = t.find(kRtfKey, pos + 1)) {
        if (AtParameterLineStart(t, pos)) return pos;
    }
    return std::wstring_view::npos;
}

void AppendDecodedLines(std::wstring& out, std::wstring_view part) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (IsTildeN(part, i, true)) {
            out.push_back(L'\n');
            ++i;
        } else {
            out.push_back(part[i]);
        }
    }
}

// Where the RTF value that starts `r` ("RTF=...") ends: at the first exact
// "~n" followed by nothing, by "~" or by "<". A "~n" followed by anything else
// was typed inside the rich text.
std::size_t RtfValueEnd(std::wstring_view r) {
    for (std::size_t pos = r.find(L"~n", kRtfKey.size()); pos != std::wstring_view::npos;
         pos = r.find(L"~n", pos + 2)) {
        if (pos + 2 >= r.size() || r[pos + 2] == L'~' || r[pos + 2] == L'<') return pos;
    }
    return r.size();
}

}  // namespace

std::wstring EncodeContentParameter(std::wstring_view text) { return ReplaceAll(text, L"\n", L"~n"); }

std::wstring DecodeContentParameter(std::wstring_view parameter) {
    std::wstring out;
    out.reserve(parameter.size());
    std::wstring_view rest = parameter;
    while (!rest.empty()) {
        const std::size_t at = FindRtfKey(rest);
        if (at == std::wstring_view::npos) {
            AppendDecodedLines(out, rest);
            break;
        }
        AppendDecodedLines(out, rest.substr(0, at));
        const std::wstring_view r = rest.substr(at);
        const std::size_t end = RtfValueEnd(r);
        // A "~n" typed inside the rich text reads back as a space.
        out.append(ReplaceAll(r.substr(0, end), L"~n", L" "));
        out.push_back(L'\n');
        rest = end + 2 >= r.size() ? std::wstring_view() : r.substr(end + 2);
    }
    return out;
}

bool ContentLineEndsNormal(std::wstring_view text) {
    if (text.find(L'\r') != std::wstring_view::npos) return false;
    for (std::size_t pos = text.find(L'~'); pos != std::wstring_view::npos; pos = text.find(L'~', pos + 1))
        if (IsTildeN(text, pos, true)) return false;
    return true;
}

std::wstring NormalizeContentLineEnds(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    // Inside an RTF value a "~N" is typed text: the parameter form never
    // writes it as a line end, and breaking the line there would cut the
    // rich text short.
    bool inRtf = text.substr(0, kRtfKey.size()) == kRtfKey;
    auto lineEnd = [&](std::size_t next) {
        out.push_back(L'\n');
        inRtf = text.compare(next, kRtfKey.size(), kRtfKey) == 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsTildeN(text, i, !inRtf)) {
            lineEnd(i + 2);
            ++i;
        } else if (c == L'\r') {
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            else if (IsTildeN(text, i + 1, true)) i += 2;  // the next line starts with it, so it is no RTF line
            lineEnd(i + 1);
        } else if (c == L'\n') {
            lineEnd(i + 1);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace pn
