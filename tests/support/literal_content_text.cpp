/*
 * Reads content text into block records by searching the text anew for each field, and compares or
 * prints such records for tests. ParseContentText counts the sections, ReadBlock fills one record
 * per section number, and GetBlockField finds each value or hands back the default. Defaults are
 * given as text, so they pass through the same conversion as written values. Number, colour and
 * trimming rules come from the pn helpers; the search for sections and keys is done here. Nothing
 * is kept between calls.
 */
#include "tests/support/literal_content_text.h"

#include "document/content_text.h"
#include "document/text_values.h"

#include <cstdio>

namespace pnlit {
namespace {

// Continues behind each replacement, so inserted text is not searched again. `from` must not be
// empty, as an empty match would be found at each position.
std::wstring Replace(std::wstring text, std::wstring_view from, std::wstring_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::wstring::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

// A header counts only where it starts a line.
std::size_t FindHeader(const std::wstring& text, const std::wstring& header) {
    // The header carries its closing bracket, so "<Block1>" does not match "<Block10>". A match in
    // mid-line, as in "x<Block0>", is passed over and the search goes on one character later.
    std::size_t pos = text.find(header);
    while (pos != std::wstring::npos && pos > 0 && text[pos - 1] != L'\n' && text[pos - 1] != L'\r') {
        pos = text.find(header, pos + 1);
    }
    return pos;
}

// Changes A to Z only, whatever the locale; other characters stay as they are.
std::wstring LowerAscii(std::wstring s) {
    for (auto& c : s) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    }
    return s;
}

// The view points into a temporary string that lives until the full expression ends, which covers
// the ReadNumber call.
std::int32_t Int(std::wstring_view text, std::wstring_view section, std::wstring_view key, const wchar_t* dflt) {
    return pn::ReadNumber(std::wstring_view(GetBlockField(text, section, key, dflt)));
}

// Field `index` (from 1) of a comma-separated list, empty when missing.
std::wstring ListField(const std::wstring& list, int index) {
    // For "0,8" and index 2 the loop moves start to 2, no further comma follows, and the rest,
    // "8", is the field.
    std::size_t start = 0;
    for (int i = 1; i < index; ++i) {
        const std::size_t comma = list.find(L',', start);
        if (comma == std::wstring::npos) return {};
        start = comma + 1;
    }
    const std::size_t comma = list.find(L',', start);
    return list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
}

}  // namespace

// Counts upward from 0 and stops at the first number without a header: Block0, Block1 and Block3
// give 2, and Block3 is not read.
int CountBlockSections(std::wstring_view text) {
    std::wstring t = Replace(std::wstring(text), L"~n", L"\n");
    t = Replace(t, L"\r\n", L"\n");
    int n = 0;
    while (FindHeader(t, L"<Block" + std::to_wstring(n) + L">") != std::wstring::npos) ++n;
    return n;
}

std::wstring GetBlockField(std::wstring_view text, std::wstring_view sectionName, std::wstring_view key,
                           std::wstring_view defaultText) {
    // "~n" is the one-line form's line break, so both forms of a text read alike. The pair "\r\n"
    // has to go before the lone "\r", or each pair would turn into two line breaks.
    std::wstring t = Replace(std::wstring(text), L"~n", L"\n");
    t = Replace(t, L"\r\n", L"\n");
    t = Replace(t, L"\r", L"\n");
    const std::wstring header = L"<" + std::wstring(sectionName) + L">";
    const std::size_t at = FindHeader(t, header);
    if (at == std::wstring::npos) return std::wstring(defaultText);
    std::wstring body = t.substr(at + header.size());
    // The section runs to the next line that begins with "<", or to the end of the text.
    const std::size_t end = body.find(L"\n<");
    if (end != std::wstring::npos) body.resize(end);

    const std::wstring keyEq = std::wstring(key) + L"=";
    // The line break in front ties the key to the start of a line, so ImgPath is not found inside
    // BgImgPath, and the "=" keeps Border apart from BorderW. When a key is repeated, the first
    // line wins.
    std::size_t start = body.find(L"\n" + keyEq);
    if (start != std::wstring::npos) {
        start += 1 + keyEq.size();
    } else {
        // No line below the header has the key, so it may still stand on the header's own line, as
        // in "<Block0> Kind=1". Only spaces may come between them.
        std::size_t lead = 0;
        while (lead < body.size() && body[lead] == L' ') ++lead;
        if (body.compare(lead, keyEq.size(), keyEq) != 0) return std::wstring(defaultText);
        start = body.find(keyEq) + keyEq.size();
    }
    const std::size_t stop = body.find(L'\n', start);
    // A key written with nothing after "=" yields an empty value, not the default; the default is
    // for a missing section or key.
    std::wstring value = body.substr(start, stop == std::wstring::npos ? std::wstring::npos : stop - start);
    return std::wstring(pn::TrimSpaces(value));
}

// A record's index equals its section number, because the counted sections have no gaps.
pn::BlockArray ParseContentText(std::wstring_view text) {
    const int n = CountBlockSections(text);
    pn::BlockArray blocks(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) blocks[static_cast<std::size_t>(i)] = ReadBlock(text, i);
    return blocks;
}

// If section i is absent, each lookup falls back, and the result is a record made of the defaults
// below.
pn::BlockRecord ReadBlock(std::wstring_view text, int i) {
    pn::BlockRecord b;
    {
        const std::wstring s = L"Block" + std::to_wstring(i);
        const std::wstring type = LowerAscii(GetBlockField(text, s, L"Type", L"Paragraph"));
        // Case does not matter, so "LIST" gives 2; a name other than columns or list counts as a
        // paragraph, 0.
        b.Type = type == L"columns" ? 1 : (type == L"list" ? 2 : 0);
        // An unnamed block takes its section name, such as "Block3" for i = 3.
        b.Name = GetBlockField(text, s, L"Name", s);
        b.Kind = Int(text, s, L"Kind", L"0");
        b.ImgPath = GetBlockField(text, s, L"ImgPath", L"");
        b.ImgLayout = Int(text, s, L"ImgLayout", L"0");
        b.ImgOpacity = Int(text, s, L"ImgOpacity", L"255");
        b.LinkSub = GetBlockField(text, s, L"LinkSub", L"");
        b.ImgHideSB = Int(text, s, L"ImgHideSB", L"0");
        b.Selectable = Int(text, s, L"Selectable", L"0");
        // Opacity is held to 0..255, so 300 becomes 255 and -5 becomes 0; the background picture's
        // opacity below gets the same limits.
        if (b.ImgOpacity < 0) b.ImgOpacity = 0;
        if (b.ImgOpacity > 255) b.ImgOpacity = 255;
        b.BgImgPath = GetBlockField(text, s, L"BgImgPath", L"");
        b.BgImgLayout = Int(text, s, L"BgImgLayout", L"2");
        b.BgImgOpacity = Int(text, s, L"BgImgOpacity", L"255");
        if (b.BgImgOpacity < 0) b.BgImgOpacity = 0;
        if (b.BgImgOpacity > 255) b.BgImgOpacity = 255;
        b.Columns = Int(text, s, L"Columns", L"1");
        // A block has at least one column, even when the text says 0 or less.
        if (b.Columns < 1) b.Columns = 1;
        b.ColGap = Int(text, s, L"ColGap", L"16");
        b.MinHeight = Int(text, s, L"MinHeight", L"20");
        b.BlockSize = Int(text, s, L"BlockSize", L"0");
        b.Shadow = Int(text, s, L"Shadow", L"0");
        b.BorderW = Int(text, s, L"BorderW", L"0");
        b.Bg = pn::ParseHexColor(GetBlockField(text, s, L"Bg", L"FFFFFF"));
        b.BgTransparent = Int(text, s, L"BgTransparent", L"0");
        b.Border = pn::ParseHexColor(GetBlockField(text, s, L"Border", L"CCCCCC"));
        const std::wstring pad = GetBlockField(text, s, L"Pad", L"10,8,10,8");
        // ListField counts from 1, hence k + 1. With "Pad=5" the first entry reads "5" and the
        // other three read empty text; the default list applies only when the whole key is
        // missing.
        for (int k = 0; k < 4; ++k) b.Pad[k] = pn::ReadNumber(std::wstring_view(ListField(pad, k + 1)));
        const std::wstring margin = GetBlockField(text, s, L"Margin", L"0,8");
        for (int k = 0; k < 2; ++k) b.Margin[k] = pn::ReadNumber(std::wstring_view(ListField(margin, k + 1)));
        b.RTF = GetBlockField(text, s, L"RTF", L"{\\rtf1\\ansi }");
    }
    return b;
}

// Stops at the first field that differs and, if `what` is not null, stores its name there, for
// example "Pad[2]". On equality `what` is left untouched. A field missing from the list below is
// not compared, so a new persistent field needs an entry here and in Describe.
bool SamePersistentFields(const pn::BlockRecord& a, const pn::BlockRecord& b, std::string* what) {
#define PN_SAME(field)                              \
    if (!(a.field == b.field)) {                    \
        if (what) *what = #field;                   \
        return false;                               \
    }
    PN_SAME(Name) PN_SAME(Type) PN_SAME(Kind) PN_SAME(ImgPath) PN_SAME(ImgLayout) PN_SAME(ImgOpacity)
    PN_SAME(LinkSub) PN_SAME(ImgHideSB) PN_SAME(Selectable) PN_SAME(BgImgPath) PN_SAME(BgImgLayout)
    PN_SAME(BgImgOpacity) PN_SAME(Columns) PN_SAME(ColGap) PN_SAME(MinHeight) PN_SAME(BlockSize)
    PN_SAME(Shadow) PN_SAME(BorderW) PN_SAME(Bg) PN_SAME(BgTransparent) PN_SAME(Border) PN_SAME(Pad[0])
    PN_SAME(Pad[1]) PN_SAME(Pad[2]) PN_SAME(Pad[3]) PN_SAME(Margin[0]) PN_SAME(Margin[1]) PN_SAME(RTF)
#undef PN_SAME
    return true;
}

std::string Describe(const pn::BlockRecord& b) {
    std::string out;
    auto text = [&](const char* key, std::wstring_view v) {
        out += key;
        out += "='";
        for (wchar_t c : v) {
            if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
            else out += "\\u{" + std::to_string(static_cast<unsigned long>(c)) + "}";
        }
        out += "' ";
    };
    auto num = [&](const char* key, long long v) { out += std::string(key) + "=" + std::to_string(v) + " "; };
    text("Name", b.Name);
    num("Type", b.Type);
    num("Kind", b.Kind);
    text("ImgPath", b.ImgPath);
    num("ImgLayout", b.ImgLayout);
    num("ImgOpacity", b.ImgOpacity);
    text("LinkSub", b.LinkSub);
    num("ImgHideSB", b.ImgHideSB);
    num("Selectable", b.Selectable);
    text("BgImgPath", b.BgImgPath);
    num("BgImgLayout", b.BgImgLayout);
    num("BgImgOpacity", b.BgImgOpacity);
    num("Columns", b.Columns);
    num("ColGap", b.ColGap);
    num("MinHeight", b.MinHeight);
    num("BlockSize", b.BlockSize);
    num("Shadow", b.Shadow);
    num("BorderW", b.BorderW);
    auto color = [&](const char* key, pn::ColorRef v) {
        // Six digits at least, padded with zeros, so the value 0xFF prints as $0000FF.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06lX", static_cast<unsigned long>(v));
        out += std::string(key) + "=$" + hex + " ";
    };
    color("Bg", b.Bg);
    num("BgTransparent", b.BgTransparent);
    color("Border", b.Border);
    out += "Pad=" + std::to_string(b.Pad[0]) + "," + std::to_string(b.Pad[1]) + "," + std::to_string(b.Pad[2]) + "," +
           std::to_string(b.Pad[3]) + " ";
    out += "Margin=" + std::to_string(b.Margin[0]) + "," + std::to_string(b.Margin[1]) + " ";
    text("RTF", b.RTF);
    return out;
}

// Puts each record on its own line after the count, with its index in front, so two printed arrays
// can be compared line by line.
std::string Describe(const pn::BlockArray& blocks) {
    std::string out = std::to_string(blocks.size()) + " blocks";
    for (std::size_t i = 0; i < blocks.size(); ++i) out += "\n  [" + std::to_string(i) + "] " + Describe(blocks[i]);
    return out;
}

}  // namespace pnlit
