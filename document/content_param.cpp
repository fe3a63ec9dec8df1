#include "document/content_text.h"

#include "document/content_reader.h"
#include "document/content_scan.h"

#include <bit>
#include <memory>
#include <optional>
#include <string>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define PN_SCAN_SSE2 1
#endif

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

// The decoded text is written over the parameter it is read from: no step
// writes more characters than it has read, so the writing end never passes
// the reading end, and a text of hundreds of megabytes needs no second copy.
class DecodedWriter {
public:
    explicit DecodedWriter(wchar_t* out) : out_(out) {}
    void Append(const wchar_t* from, std::size_t count) {
        // Until the first "~n" has been dropped, the text already stands
        // where it belongs.
        if (from != out_ + size_) std::char_traits<wchar_t>::move(out_ + size_, from, count);
        size_ += count;
    }
    void Put(wchar_t c) { out_[size_++] = c; }
    std::size_t size() const { return size_; }

private:
    wchar_t* out_;
    std::size_t size_ = 0;
};

// Every "~n" or "~N" becomes a line end.
void AppendDecodedLines(DecodedWriter& out, std::wstring_view part) {
    std::size_t start = 0;
    for (std::size_t pos = part.find(L'~'); pos != std::wstring_view::npos; pos = part.find(L'~', pos + 1)) {
        if (!IsTildeN(part, pos, true)) continue;
        out.Append(part.data() + start, pos - start);
        out.Put(L'\n');
        start = pos + 2;
        ++pos;
    }
    out.Append(part.data() + start, part.size() - start);
}

// Appends the RTF value that starts `r` ("RTF=...") and returns where it
// ends: at the first exact "~n" followed by nothing, by "~" or by "<". A
// "~n" followed by anything else was typed inside the rich text and reads
// back as a space.
std::size_t AppendRtfValue(DecodedWriter& out, std::wstring_view r) {
    std::size_t start = 0;
    for (std::size_t pos = r.find(L"~n", kRtfKey.size()); pos != std::wstring_view::npos;
         pos = r.find(L"~n", pos + 2)) {
        out.Append(r.data() + start, pos - start);
        if (pos + 2 >= r.size() || r[pos + 2] == L'~' || r[pos + 2] == L'<') return pos;
        out.Put(L' ');
        start = pos + 2;
    }
    out.Append(r.data() + start, r.size() - start);
    return r.size();
}

bool IsLineMark(wchar_t c) { return c == L'~' || c == L'\n' || c == L'\r'; }

// Where the next "~", LF or CR stands in [p, p + n), or n: the characters
// the decoder and the reader act on. A parameter is almost all other text,
// so it is skipped a vector at a time.
std::size_t FindLineMark(const wchar_t* p, std::size_t n) {
    std::size_t i = 0;
#if PN_SCAN_SSE2
    constexpr std::size_t lanes = 16 / sizeof(wchar_t);
    const bool narrowLanes = sizeof(wchar_t) == 2;
    const __m128i tilde = narrowLanes ? _mm_set1_epi16(L'~') : _mm_set1_epi32(L'~');
    const __m128i lf = narrowLanes ? _mm_set1_epi16(L'\n') : _mm_set1_epi32(L'\n');
    const __m128i cr = narrowLanes ? _mm_set1_epi16(L'\r') : _mm_set1_epi32(L'\r');
    for (; i + lanes <= n; i += lanes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit =
            narrowLanes
                ? _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, tilde), _mm_cmpeq_epi16(v, lf)), _mm_cmpeq_epi16(v, cr))
                : _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(v, tilde), _mm_cmpeq_epi32(v, lf)), _mm_cmpeq_epi32(v, cr));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask) return i + static_cast<std::size_t>(std::countr_zero(mask)) / sizeof(wchar_t);
    }
#endif
    while (i < n && !IsLineMark(p[i])) ++i;
    return i;
}

}  // namespace

std::wstring EncodeContentParameter(std::wstring_view text) { return ReplaceAll(text, L"\n", L"~n"); }

std::wstring DecodeContentParameter(std::wstring parameter) {
    DecodedWriter out(parameter.data());
    std::wstring_view rest = parameter;
    while (!rest.empty()) {
        const std::size_t at = FindRtfKey(rest);
        if (at == std::wstring_view::npos) {
            AppendDecodedLines(out, rest);
            break;
        }
        AppendDecodedLines(out, rest.substr(0, at));
        const std::wstring_view r = rest.substr(at);
        const std::size_t end = AppendRtfValue(out, r);
        if (end == r.size()) {
            // A value that runs to the end of the text has no "~n" for its
            // line end to take the place of: that one character is added.
            parameter.resize(out.size());
            parameter.push_back(L'\n');
            return parameter;
        }
        out.Put(L'\n');
        rest = r.substr(end + 2);
    }
    parameter.resize(out.size());
    return parameter;
}

DecodedContent ReadContentParameter(std::wstring parameter) {
    // DecodeContentParameter and the reader in one pass: each line is read
    // right after it is written, while it is still in the cache, and no
    // second pass looks for line ends to normalise. The decoded text is
    // written over the parameter, as DecodeContentParameter does: no step
    // writes more characters than it has read. The blocks' rich texts are
    // slices of it, so it is shared from the start; its buffer stays where
    // it is until the reader is done.
    const std::shared_ptr<std::wstring> text = std::make_shared<std::wstring>(std::move(parameter));
    wchar_t* const w = text->data();
    const wchar_t* const p = w;
    const std::size_t n = text->size();
    std::optional<BlockSectionReader> reader(std::in_place, n, text);
    // A CR, or a "~n" or "~N" left in the decoded text, needs the reading
    // normalisation: the reader then stops, and the text is normalised and
    // read once it is decoded.
    bool normal = true;
    std::size_t i = 0, o = 0, lineStart = 0;
    bool inRtf = false;
    // Where "RTF=" starts a value that runs to its own end mark: the start
    // of the text, after a raw line end, after a "~n" or "~N" read as one,
    // and after the end of an RTF value.
    bool atLineStart = true;
    auto endLine = [&] {
        if (normal) reader->Line(std::wstring_view(w + lineStart, o - lineStart));
        w[o++] = L'\n';
        lineStart = o;
    };
    while (i < n) {
        const wchar_t c = p[i];
        if (c == L'~') {
            const wchar_t next = i + 1 < n ? p[i + 1] : L'\0';
            if (!inRtf && (next == L'n' || next == L'N')) {
                endLine();
                i += 2;
                atLineStart = true;
                continue;
            }
            if (inRtf && next == L'n') {
                // The RTF value ends at the first exact "~n" followed by
                // nothing, by "~" or by "<"; any other was typed inside the
                // rich text and reads back as a space.
                if (i + 2 >= n || p[i + 2] == L'~' || p[i + 2] == L'<') {
                    endLine();
                    inRtf = false;
                    atLineStart = true;
                } else {
                    w[o++] = L' ';
                }
                i += 2;
                continue;
            }
            if (next == L'n' || next == L'N') normal = false;
            w[o++] = c;
            ++i;
            atLineStart = false;
            continue;
        }
        if (c == L'\n') {
            endLine();
            ++i;
            atLineStart = true;
            continue;
        }
        if (c == L'\r') {
            normal = false;
            w[o++] = c;
            ++i;
            atLineStart = true;
            continue;
        }
        if (!inRtf && atLineStart && n - i >= kRtfKey.size() &&
            kRtfKey.compare(std::wstring_view(p + i, kRtfKey.size())) == 0) {
            inRtf = true;
        }
        atLineStart = false;
        // The run up to the next mark moves as a whole; until the first "~n"
        // has been dropped it already stands where it belongs.
        const std::size_t run = 1 + FindLineMark(p + i + 1, n - i - 1);
        if (o != i) std::char_traits<wchar_t>::move(w + o, p + i, run);
        o += run;
        i += run;
    }
    // A value that runs to the end of the text has no "~n" for its line end
    // to take the place of: that one character is added, once the reader is
    // done with the lines (the text may move when it grows).
    if (normal) reader->Line(std::wstring_view(w + lineStart, o - lineStart));
    DecodedContent decoded;
    if (normal) decoded.Blocks = reader->Finish();
    reader.reset();
    // The slices hold offsets, so the text may move when it grows.
    text->resize(o);
    if (inRtf) text->push_back(L'\n');
    // The normalised copy is dropped once read: its values are copied.
    if (!normal) decoded.Blocks = ReadNormalContentBlocks(NormalizeContentLineEnds(*text));
    decoded.Text = TextSlice(text);
    return decoded;
}

bool ContentLineEndsNormal(std::wstring_view text) {
    // One pass for both marks: the text may be hundreds of megabytes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || (c == L'~' && IsTildeN(text, i, true))) return false;
    }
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
