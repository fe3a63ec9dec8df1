/*
 * Moves values between block records and an editor's controls without touching a window. A working
 * copy is made first with at least one block, and the insert and drop functions keep its current
 * index on an existing block. Loading and storing walk the same table of field rows, so a control
 * is tied to its record field in one place, while the caller's callbacks do the showing and
 * reading. The remaining functions work on text: RTF is folded onto one line before it is stored,
 * list texts are split at bars, and bracketed names in a path are replaced within two limits.
 */
#include "editors/editor_values.h"

#include "document/content_text.h"
#include "document/text_values.h"
#include "editors/editor_control_ids.h"
#include "host/library_lifetime.h"

#include <algorithm>

namespace pn {

// RTF counts font sizes in half points, so \fs22 is 11 pt. The colour table opens with an empty
// entry 0, the default colour, which makes \cf1 the black one.
const wchar_t kNewBlockRtf[] =
    L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs22\\cf1 }";

const wchar_t kEditorSizeItems[] = L"8|9|10|11|12|14|16|18|20|22|24|28|32|36|48|72";

BlockRecord NewEditorBlock() {
    BlockRecord b = DefaultBlock(0);
    b.Name.clear();
    b.BgImgLayout = 0;
    b.BgImgOpacity = 0;
    b.ColGap = 0;
    b.Margin[1] = 0;
    b.RTF = kNewBlockRtf;
    return b;
}

// Five blocks give 37. Insertion stops one short of the capacity, so 31 more can be added to those
// five.
int EditorBlockCapacity(int blockCount) { return std::max(blockCount + 32, 32); }

WorkingCopy MakeWorkingCopy(const BlockArray& blocks) {
    WorkingCopy w;
    w.Capacity = EditorBlockCapacity(static_cast<int>(blocks.size()));
    w.Blocks.reserve(static_cast<std::size_t>(w.Capacity));
    for (const BlockRecord& b : blocks) {
        BlockRecord copy = b;
        // The copy never shows in the container's windows.
        copy.HostWnd = nullptr;
        copy.TextWnd = nullptr;
        copy.BlockScrollBarWnd = nullptr;
        w.Blocks.push_back(std::move(copy));
    }
    // An empty container still gets one block, so that Current = 0 names an existing record.
    if (w.Blocks.empty()) w.Blocks.push_back(NewEditorBlock());
    w.Current = 0;
    return w;
}

bool CanMovePrev(const WorkingCopy& w) { return w.Current > 0; }

// Count() is signed, so an empty list compares with -1 and gives false instead of wrapping round.
bool CanMoveNext(const WorkingCopy& w) { return w.Current < w.Count() - 1; }

bool InsertBlockAfterCurrent(WorkingCopy& w) {
    // Keeps the count at Capacity - 1 or less: with a capacity of 32 the last insertion happens at
    // 30 blocks and leaves 31.
    if (w.Count() >= w.Capacity - 1) return false;
    const int j = w.Current + 1;
    w.Blocks.insert(w.Blocks.begin() + j, NewEditorBlock());
    w.Current = j;
    return true;
}

bool DropCurrentBlock(WorkingCopy& w) {
    if (w.Count() < 2) return false;
    w.Blocks.erase(w.Blocks.begin() + w.Current);
    // Needed only when the last block went: dropping index 2 of three leaves two, so Current
    // becomes 1. Otherwise the following block has already slid into the same index.
    if (w.Current >= w.Count()) w.Current = w.Count() - 1;
    return true;
}

std::wstring BlockLabelText(int index, int count) {
    return L"Block " + ToDecimal(index + 1) + L" of " + ToDecimal(count);
}

// Takes 64 bits so that a large value is limited before it is narrowed: 300 gives 255, -5 gives 0.
std::int32_t ClampOpacity(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 255));
}

std::int32_t OpacityFromField(std::wstring_view text) { return ClampOpacity(ReadNumber(text)); }

// A list without a selection (-1) and codes above 4 both end up as 0.
std::int32_t LayoutCode(std::int64_t value) {
    return value >= 1 && value <= 4 ? static_cast<std::int32_t>(value) : 0;
}

const std::vector<FieldRow>& EditorFieldRows() {
    using K = FieldKind;
    using S = FieldSet;
    using B = BlockRecord;
    // Two rows may name the same field. ImgHideSB has a check box in the image set and one in the
    // text set, and the set decides which of them is stored. Each opacity has a field row and a
    // slider row, of which only the field is stored.
    static const LibraryStatic<std::vector<FieldRow>> rows(std::vector<FieldRow>{
        {IdName, &B::Name, K::Text, S::Both},
        {IdBorderW, &B::BorderW, K::Number, S::Both},
        {IdPadL, FieldRef::Pad(0), K::Number, S::Both},
        {IdPadT, FieldRef::Pad(1), K::Number, S::Both},
        {IdPadR, FieldRef::Pad(2), K::Number, S::Both},
        {IdPadB, FieldRef::Pad(3), K::Number, S::Both},
        {IdBlockSize, &B::BlockSize, K::Number, S::Both},
        {IdTransparent, &B::BgTransparent, K::Check, S::Both},

        {IdPngPath, &B::ImgPath, K::Text, S::Image},
        {IdImgOpacityField, &B::ImgOpacity, K::Opacity, S::Image},
        {IdImgOpacitySlider, &B::ImgOpacity, K::OpacitySlider, S::Image},
        {IdGoSub, &B::LinkSub, K::Text, S::Image},
        {IdImgHideSB, &B::ImgHideSB, K::Check, S::Image},
        {IdImgLayout, &B::ImgLayout, K::Layout, S::Image},

        {IdSelectable, &B::Selectable, K::Check, S::Text},
        {IdTextHideSB, &B::ImgHideSB, K::Check, S::Text},
        {IdBgPath, &B::BgImgPath, K::Text, S::Text},
        {IdBgOpacityField, &B::BgImgOpacity, K::LimitedOpacity, S::Text},
        {IdBgOpacitySlider, &B::BgImgOpacity, K::OpacitySlider, S::Text},
        {IdBgLayout, &B::BgImgLayout, K::Layout, S::Text},
    });
    return rows.get();
}

namespace {

// Fills either the text or the state and leaves the other at its default. A stored opacity of 300
// shows as "300" through Opacity but as "255" through LimitedOpacity; the slider stands at 255 in
// both cases.
ControlValue ShownValue(const FieldRow& row, const BlockRecord& b) {
    ControlValue v;
    switch (row.kind) {
    case FieldKind::Text: v.text = row.field.Text(b); break;
    case FieldKind::Number:
    case FieldKind::Opacity: v.text = ToDecimal(row.field.Number(b)); break;
    case FieldKind::Check: v.state = row.field.Number(b) != 0 ? 1 : 0; break;
    case FieldKind::Layout: v.state = LayoutCode(row.field.Number(b)); break;
    case FieldKind::LimitedOpacity: v.text = ToDecimal(ClampOpacity(row.field.Number(b))); break;
    case FieldKind::OpacitySlider: v.state = ClampOpacity(row.field.Number(b)); break;
    }
    return v;
}

void StoreValue(const FieldRow& row, const ControlValue& v, BlockRecord& b) {
    switch (row.kind) {
    case FieldKind::Text: row.field.Text(b) = std::wstring(TrimSpaces(v.text)); break;
    case FieldKind::Number: row.field.Number(b) = ReadNumber(v.text); break;
    case FieldKind::Check: row.field.Number(b) = v.state ? 1 : 0; break;
    case FieldKind::Layout: row.field.Number(b) = LayoutCode(v.state); break;
    case FieldKind::Opacity:
    case FieldKind::LimitedOpacity: row.field.Number(b) = OpacityFromField(v.text); break;
    // The slider's row comes after its field's row and names the same member, so storing it would
    // overwrite the number just read from the field.
    case FieldKind::OpacitySlider: break;
    }
}

}  // namespace

void LoadFieldsFromBlock(const BlockRecord& block,
                         const std::function<void(const FieldRow&, const ControlValue&)>& show) {
    // Only Kind 1 counts as an image; every other value is shown as text.
    const bool image = block.Kind == 1;
    for (const FieldRow& row : EditorFieldRows())
        if (row.set != FieldSet::Text || !image) show(row, ShownValue(row, block));
}

void StoreFieldsIntoBlock(const std::function<ControlValue(const FieldRow&)>& read, bool image,
                          const std::optional<std::wstring>& rtf, BlockRecord& block) {
    const FieldSet own = image ? FieldSet::Image : FieldSet::Text;
    for (const FieldRow& row : EditorFieldRows())
        if (row.set == FieldSet::Both || row.set == own) StoreValue(row, read(row), block);
    block.Kind = image ? 1 : 0;
    // The Selectable row belongs to the text set and was skipped above, so without this an image
    // block would keep an earlier value. A text block for which no RTF was passed keeps the RTF it
    // had.
    if (image)
        block.Selectable = 0;
    else if (rtf)
        block.RTF = RtfOnOneLine(*rtf);
}

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace

// Copies the text piece by piece and remembers whether a control word was written last, since only
// then does a line break carry meaning. "\b", a break and "Text" become "\b Text", while "ab", a
// break and "cd" become "abcd".
std::wstring RtfOnOneLine(std::wstring_view rtf) {
    while (!rtf.empty() && rtf.back() == L'\0') rtf.remove_suffix(1);
    std::wstring out;
    out.reserve(rtf.size());
    bool afterWord = false;  // the last thing written is a control word without its delimiter
    std::size_t i = 0;
    while (i < rtf.size()) {
        const wchar_t c = rtf[i];
        if (c == L'\\' && i + 1 < rtf.size()) {
            const wchar_t next = rtf[i + 1];
            if (IsLineBreak(next)) {
                out.append(L"\\par ");
                // A CR LF pair after the backslash is one paragraph mark, so all three characters
                // are skipped; a single CR or LF makes it two.
                i += (next == L'\r' && i + 2 < rtf.size() && rtf[i + 2] == L'\n') ? 3 : 2;
                afterWord = false;
                continue;
            }
            if (IsAsciiLetter(next)) {
                out.push_back(c);
                ++i;
                while (i < rtf.size() && IsAsciiLetter(rtf[i])) out.push_back(rtf[i++]);
                // The sign and the digits belong to the control word. "\li-360", a break and "5"
                // must become "\li-360 5"; joined together they would read as -3605.
                if (i < rtf.size() && rtf[i] == L'-') out.push_back(rtf[i++]);
                while (i < rtf.size() && IsAsciiDigit(rtf[i])) out.push_back(rtf[i++]);
                afterWord = true;
                continue;
            }
            // A control symbol such as \' \{ \\ \~: no delimiter follows it.
            out.push_back(c);
            out.push_back(next);
            // The pair is consumed together, so the second backslash of an escaped backslash is
            // not taken for the start of a control word.
            i += 2;
            afterWord = false;
            continue;
        }
        if (IsLineBreak(c)) {
            while (i < rtf.size() && IsLineBreak(rtf[i])) ++i;
            // A run of breaks yields one space at most: the first ends the word and the rest mean
            // nothing.
            if (afterWord) out.push_back(L' ');
            afterWord = false;
            continue;
        }
        out.push_back(c);
        // A space copied here is already the word's delimiter; a break after it must not add a
        // second one, which would be visible text.
        afterWord = false;
        ++i;
    }
    return out;
}

const std::vector<std::wstring>& EditorFontFaces() {
    static const LibraryStatic<std::vector<std::wstring>> faces(std::vector<std::wstring>{
        L"Arial",     L"Bahnschrift", L"Calibri",  L"Cambria",     L"Candara",  L"Comic Sans MS",
        L"Consolas",  L"Constantia",  L"Corbel",   L"Courier New", L"Georgia",  L"Impact",
        L"Segoe UI",  L"Tahoma",      L"Times New Roman", L"Trebuchet MS", L"Verdana"});
    return faces.get();
}

std::vector<std::wstring> SplitListItems(std::wstring_view text) {
    std::vector<std::wstring> items;
    std::size_t start = 0;
    // The bound lets start equal the size, as after "8|"; the search then finds nothing, the field
    // is empty and the loop ends.
    while (start <= text.size()) {
        std::size_t bar = text.find(L'|', start);
        if (bar == std::wstring_view::npos) bar = text.size();
        if (bar == start) break;  // the first empty field ends the list
        items.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return items;
}

std::wstring ToolbarCaption(std::wstring_view plain, bool active) {
    std::wstring caption(plain);
    return active ? L"[" + caption + L"]" : caption;
}

// Takes the first "[" and the first "]" after it. With A standing for "C:\p", "[A]\x.png" has 9
// characters, loses 3 and gains 4, giving the 10 of "C:\p\x.png". Without a lookup the name is
// replaced by nothing.
std::wstring ResolvePathVariables(std::wstring path, const std::function<std::wstring(const std::wstring&)>& lookup,
                                  int maxReplacements, std::size_t maxLength) {
    for (int done = 0; done < maxReplacements; ++done) {
        const std::size_t open = path.find(L'[');
        if (open == std::wstring::npos) break;
        const std::size_t close = path.find(L']', open + 1);
        if (close == std::wstring::npos) break;
        const std::wstring value = lookup ? lookup(path.substr(open + 1, close - open - 1)) : std::wstring();
        const std::size_t grown = path.size() - (close - open + 1) + value.size();
        // Tested before the replacement, so a value that is too long leaves its bracketed name in
        // the path and ends the work.
        if (grown > maxLength) break;
        path.replace(open, close - open + 1, value);
    }
    return path;
}

}  // namespace pn
