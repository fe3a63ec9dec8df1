#include "editors/editor_values.h"

#include "document/content_text.h"
#include "document/text_values.h"

#include <algorithm>

namespace pn {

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
    if (w.Blocks.empty()) w.Blocks.push_back(NewEditorBlock());
    w.Current = 0;
    return w;
}

bool CanMovePrev(const WorkingCopy& w) { return w.Current > 0; }

bool CanMoveNext(const WorkingCopy& w) { return w.Current < w.Count() - 1; }

bool InsertBlockAfterCurrent(WorkingCopy& w) {
    if (w.Count() >= w.Capacity - 1) return false;
    const int j = w.Current + 1;
    w.Blocks.insert(w.Blocks.begin() + j, NewEditorBlock());
    w.Current = j;
    return true;
}

bool DropCurrentBlock(WorkingCopy& w) {
    if (w.Count() < 2) return false;
    w.Blocks.erase(w.Blocks.begin() + w.Current);
    if (w.Current >= w.Count()) w.Current = w.Count() - 1;
    return true;
}

std::wstring BlockLabelText(int index, int count) {
    return L"Block " + ToDecimal(index + 1) + L" of " + ToDecimal(count);
}

std::int32_t ClampOpacity(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 255));
}

std::int32_t OpacityFromField(std::wstring_view text) { return ClampOpacity(ReadNumber(text)); }

std::int32_t LayoutCode(std::int64_t value) {
    return value >= 1 && value <= 4 ? static_cast<std::int32_t>(value) : 0;
}

void LoadFieldsFromBlock(const BlockRecord& b, EditorFields& f) {
    f.Name = b.Name;
    f.BorderW = ToDecimal(b.BorderW);
    f.PadL = ToDecimal(b.Pad[0]);
    f.PadT = ToDecimal(b.Pad[1]);
    f.PadR = ToDecimal(b.Pad[2]);
    f.PadB = ToDecimal(b.Pad[3]);
    f.BlockSize = ToDecimal(b.BlockSize);
    f.Transparent = b.BgTransparent != 0;
    f.ImageChecked = b.Kind == 1;

    f.ImgPath = b.ImgPath;
    f.ImgOpacity = ToDecimal(b.ImgOpacity);
    f.ImgOpacitySlider = ClampOpacity(b.ImgOpacity);
    f.LinkSub = b.LinkSub;
    f.ImgHideSB = b.ImgHideSB != 0;
    f.ImgLayout = LayoutCode(b.ImgLayout);
    if (b.Kind == 1) return;

    f.Rtf = b.RTF;
    f.Selectable = b.Selectable != 0;
    f.TextHideSB = b.ImgHideSB != 0;
    f.BgImgPath = b.BgImgPath;
    f.BgImgOpacitySlider = ClampOpacity(b.BgImgOpacity);
    f.BgImgOpacity = ToDecimal(f.BgImgOpacitySlider);
    f.BgImgLayout = LayoutCode(b.BgImgLayout);
}

void StoreFieldsIntoBlock(const EditorFields& f, BlockRecord& b) {
    b.Name = std::wstring(TrimSpaces(f.Name));
    b.BorderW = ReadNumber(f.BorderW);
    b.Pad[0] = ReadNumber(f.PadL);
    b.Pad[1] = ReadNumber(f.PadT);
    b.Pad[2] = ReadNumber(f.PadR);
    b.Pad[3] = ReadNumber(f.PadB);
    b.BlockSize = ReadNumber(f.BlockSize);
    b.BgTransparent = f.Transparent ? 1 : 0;
    if (f.ImageChecked) {
        b.Kind = 1;
        b.ImgPath = std::wstring(TrimSpaces(f.ImgPath));
        b.ImgOpacity = OpacityFromField(f.ImgOpacity);
        b.ImgLayout = LayoutCode(f.ImgLayout);
        b.LinkSub = std::wstring(TrimSpaces(f.LinkSub));
        b.ImgHideSB = f.ImgHideSB ? 1 : 0;
        b.Selectable = 0;
        return;
    }
    b.Kind = 0;
    if (f.HasRtf) b.RTF = RtfOnOneLine(f.Rtf);
    b.Selectable = f.Selectable ? 1 : 0;
    b.ImgHideSB = f.TextHideSB ? 1 : 0;
    b.BgImgPath = std::wstring(TrimSpaces(f.BgImgPath));
    b.BgImgOpacity = OpacityFromField(f.BgImgOpacity);
    b.BgImgLayout = LayoutCode(f.BgImgLayout);
}

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace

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
                i += (next == L'\r' && i + 2 < rtf.size() && rtf[i + 2] == L'\n') ? 3 : 2;
                afterWord = false;
                continue;
            }
            if (IsAsciiLetter(next)) {
                out.push_back(c);
                ++i;
                while (i < rtf.size() && IsAsciiLetter(rtf[i])) out.push_back(rtf[i++]);
                if (i < rtf.size() && rtf[i] == L'-') out.push_back(rtf[i++]);
                while (i < rtf.size() && IsAsciiDigit(rtf[i])) out.push_back(rtf[i++]);
                afterWord = true;
                continue;
            }
            // A control symbol such as \' \{ \\ \~: no delimiter follows it.
            out.push_back(c);
            out.push_back(next);
            i += 2;
            afterWord = false;
            continue;
        }
        if (IsLineBreak(c)) {
            while (i < rtf.size() && IsLineBreak(rtf[i])) ++i;
            if (afterWord) out.push_back(L' ');
            afterWord = false;
            continue;
        }
        out.push_back(c);
        afterWord = false;
        ++i;
    }
    return out;
}

const std::vector<std::wstring>& EditorFontFaces() {
    static const std::vector<std::wstring> faces = {
        L"Arial",     L"Bahnschrift", L"Calibri",  L"Cambria",     L"Candara",  L"Comic Sans MS",
        L"Consolas",  L"Constantia",  L"Corbel",   L"Courier New", L"Georgia",  L"Impact",
        L"Segoe UI",  L"Tahoma",      L"Times New Roman", L"Trebuchet MS", L"Verdana"};
    return faces;
}

std::vector<std::wstring> SplitListItems(std::wstring_view text) {
    std::vector<std::wstring> items;
    std::size_t start = 0;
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

std::wstring ResolvePathVariables(std::wstring path, const std::function<std::wstring(const std::wstring&)>& lookup,
                                  int maxReplacements, std::size_t maxLength) {
    for (int done = 0; done < maxReplacements; ++done) {
        const std::size_t open = path.find(L'[');
        if (open == std::wstring::npos) break;
        const std::size_t close = path.find(L']', open + 1);
        if (close == std::wstring::npos) break;
        const std::wstring value = lookup ? lookup(path.substr(open + 1, close - open - 1)) : std::wstring();
        const std::size_t grown = path.size() - (close - open + 1) + value.size();
        if (grown > maxLength) break;
        path.replace(open, close - open + 1, value);
    }
    return path;
}

}  // namespace pn
