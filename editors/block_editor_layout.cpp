// The block editor's controls: what each one is, building them where the
// layout (editors/editor_layout.h) puts them, moving them when the dialog's
// size changes, and showing the ones of the kind of block shown.
#include "editors/block_editor_controls.h"

#include "container/failure_trace.h"
#include "host/module_state.h"

#include <commctrl.h>
#include <richedit.h>

#include <iterator>
#include <string>
#include <vector>

namespace pn {

namespace {

constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kField = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kFontList = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kSlider = TBS_HORZ | TBS_NOTICKS | WS_TABSTOP;
// The dialog manager runs the editor's keys (for Tab), and a multiline
// RichEdit in a dialog passes Enter on to the default button unless it has
// ES_WANTRETURN: without it the author could not start a new line.
constexpr DWORD kEditArea =
    WS_CLIPSIBLINGS | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN;

constexpr wchar_t kStatic[] = L"STATIC";
constexpr wchar_t kBtn[] = L"BUTTON";
constexpr wchar_t kEdit[] = L"EDIT";
constexpr wchar_t kCombo[] = L"COMBOBOX";
constexpr wchar_t kRichEdit[] = L"RICHEDIT50W";

// What each control is; where it sits is the layout's (editors/editor_layout.h).
struct ControlRow {
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;  // besides WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    int id;
    HWND EditorControls::*handle;
};

using C = EditorControls;
constexpr DWORD kEdge = WS_EX_CLIENTEDGE;

// Every control in creation order, which is also the tab order.
constexpr ControlRow kControlRows[] = {
    // Row 6: moving between blocks and naming them.
    {kBtn, L"< Prev", kButton, 0, IdPrev, &C::Prev},
    {kStatic, L"", SS_CENTER, 0, IdBlockLabel, &C::BlockLabel},
    {kBtn, L"Next >", kButton, 0, IdNext, &C::Next},
    {kBtn, L"+ Add Block", kButton, 0, IdAddBlock, &C::AddBlock},
    {kBtn, L"Del Block", kButton, 0, IdDelBlock, &C::DelBlock},
    {kStatic, L"Name:", kLabel, 0, IdNameLabel, &C::NameLabel},
    {kEdit, L"", kField, kEdge, IdName, &C::Name},
    // Row 40: the kind.
    {kStatic, L"Block Kind:", kLabel, 0, IdKindLabel, &C::KindLabel},
    {kBtn, L"Text Block", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, IdKindText, &C::KindText},
    {kBtn, L"Image Block", BS_AUTORADIOBUTTON, 0, IdKindImage, &C::KindImage},
    // Row 72, text set: the edit buttons. The first control after the option
    // buttons starts a new group, so the arrow keys stay within the kinds.
    {kBtn, L"Cut", kButton | WS_GROUP, 0, IdCut, &C::Cut},
    {kBtn, L"Copy", kButton, 0, IdCopy, &C::Copy},
    {kBtn, L"Paste", kButton, 0, IdPaste, &C::Paste},
    {kBtn, L"Undo", kButton, 0, IdUndo, &C::Undo},
    {kBtn, L"Redo", kButton, 0, IdRedo, &C::Redo},
    {kBtn, L"Select All", kButton, 0, IdSelectAll, &C::SelectAll},
    // Row 72, image set: the picture file.
    {kStatic, L"PNG File:", kLabel | WS_GROUP, 0, IdPngLabel, &C::PngLabel},
    {kEdit, L"", kField, kEdge, IdPngPath, &C::PngPath},
    {kBtn, L"Browse...", kButton, 0, IdPngBrowse, &C::PngBrowse},
    // Row 106, text set: the formatting toolbar.
    {kCombo, L"", kFontList, 0, IdFontList, &C::FontList},
    {kCombo, L"", kDropList, 0, IdSizeList, &C::SizeList},
    {kBtn, L"B", kButton, 0, IdBold, &C::Bold},
    {kBtn, L"I", kButton, 0, IdItalic, &C::Italic},
    {kBtn, L"U", kButton, 0, IdUnderline, &C::Underline},
    {kBtn, L"S", kButton, 0, IdStrike, &C::Strike},
    {kBtn, L"Text Color...", kButton, 0, IdTextColor, &C::TextColor},
    {kBtn, L"Left", kButton, 0, IdAlignLeft, &C::AlignLeft},
    {kBtn, L"Center", kButton, 0, IdAlignCenter, &C::AlignCenter},
    {kBtn, L"Right", kButton, 0, IdAlignRight, &C::AlignRight},
    {kBtn, L"Justify", kButton, 0, IdAlignJustify, &C::AlignJustify},
    {kBtn, L"\x2022=", kButton, 0, IdBullets, &C::Bullets},
    {kBtn, L"1.", kButton, 0, IdNumbering, &C::Numbering},
    // Row 106, image set: layout and opacity.
    {kStatic, L"Layout:", kLabel, 0, IdImgLayoutLabel, &C::ImgLayoutLabel},
    {kCombo, L"", kDropList, 0, IdImgLayout, &C::ImgLayout},
    {kStatic, L"Opacity:", kLabel, 0, IdImgOpacityLabel, &C::ImgOpacityLabel},
    {TRACKBAR_CLASSW, L"", kSlider, 0, IdImgOpacitySlider, &C::ImgOpacitySlider},
    {kEdit, L"255", kField, kEdge, IdImgOpacityField, &C::ImgOpacityField},
    // Row 140, both sets: the block's size.
    {kStatic, L"Block Size:", kLabel, 0, IdSizeLabel, &C::SizeLabel},
    {kEdit, L"0", kField, kEdge, IdBlockSize, &C::BlockSize},
    {kStatic, L"px  (0 = auto)", kLabel, 0, IdSizeHint, &C::SizeHint},
    // Row 140, text set.
    {kBtn, L"Selectable Text", kCheck, 0, IdSelectable, &C::Selectable},
    {kBtn, L"Hide Scrollbar", kCheck, 0, IdTextHideSB, &C::TextHideSB},
    // Row 140, image set.
    {kStatic, L"On Click GoSub:", kLabel, 0, IdGoSubLabel, &C::GoSubLabel},
    {kEdit, L"", kField, kEdge, IdGoSub, &C::GoSub},
    {kStatic, L"(empty = no link)", kLabel, 0, IdGoSubHint, &C::GoSubHint},
    {kBtn, L"Hide Scrollbar", kCheck, 0, IdImgHideSB, &C::ImgHideSB},
    // Row 174, both sets: colours, border and padding; the padding's label
    // names it for the kind shown.
    {kStatic, L"Bg:", kLabel, 0, IdBgLabel, &C::BgLabel},
    {kBtn, L"Background...", kButton, 0, IdBackground, &C::Background},
    {kBtn, L"Transparent", kCheck, 0, IdTransparent, &C::Transparent},
    {kStatic, L"Border:", kLabel, 0, IdBorderLabel, &C::BorderLabel},
    {kBtn, L"Border Color...", kButton, 0, IdBorderColor, &C::BorderColor},
    {kStatic, L"Width:", kLabel, 0, IdWidthLabel, &C::WidthLabel},
    {kEdit, L"0", kField, kEdge, IdBorderW, &C::BorderW},
    {kStatic, L"Pad L/T/R/B:", kLabel, 0, IdPadLabel, &C::PadLabel},
    {kStatic, L"Inset L/T/R/B:", kLabel, 0, IdInsetLabel, &C::InsetLabel},
    {kEdit, L"10", kField, kEdge, IdPadL, &C::PadL},
    {kEdit, L"8", kField, kEdge, IdPadT, &C::PadT},
    {kEdit, L"10", kField, kEdge, IdPadR, &C::PadR},
    {kEdit, L"8", kField, kEdge, IdPadB, &C::PadB},
    // Row 206, text set: the background picture.
    {kStatic, L"Bg Image:", kLabel, 0, IdBgImgLabel, &C::BgImgLabel},
    {kEdit, L"", kField, kEdge, IdBgPath, &C::BgPath},
    {kBtn, L"Browse...", kButton, 0, IdBgBrowse, &C::BgBrowse},
    {kBtn, L"Clear", kButton, 0, IdBgClear, &C::BgClear},
    {kStatic, L"Layout:", kLabel, 0, IdBgLayoutLabel, &C::BgLayoutLabel},
    {kCombo, L"", kDropList, 0, IdBgLayout, &C::BgLayout},
    // Row 206, image set: the preview, sized with the dialog.
    {kStatic, L"Preview:", kLabel, 0, IdPreviewLabel, &C::PreviewLabel},
    {kBtn, L"", BS_GROUPBOX, 0, IdPreview, &C::Preview},
    // Row 240, text set: the background picture's opacity.
    {kStatic, L"Bg Opacity:", kLabel, 0, IdBgOpacityLabel, &C::BgOpacityLabel},
    {TRACKBAR_CLASSW, L"", kSlider, 0, IdBgOpacitySlider, &C::BgOpacitySlider},
    {kEdit, L"255", kField, kEdge, IdBgOpacityField, &C::BgOpacityField},
    // The editing area, sized with the dialog.
    {kRichEdit, L"", kEditArea, kEdge, IdEditArea, &C::EditArea},
    // The bottom right corner, placed with the dialog's size.
    {kBtn, L"OK - Save", kButton | WS_GROUP, 0, IdSave, &C::Save},
    {kBtn, L"Cancel", kButton, 0, IdCancel, &C::Cancel},
};
static_assert(std::size(kControlRows) == kEditorControlCount, "every control is built");

ControlSet SetOf(const ControlRow& row) { return PlaceOf(row.id).set; }

bool IsRichEdit(const ControlRow& row) { return row.cls == kRichEdit; }

void FillList(HWND list, const std::vector<std::wstring>& items, int selected) {
    if (!list) return;
    for (const std::wstring& item : items) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void SetUpSlider(HWND slider) {
    if (!slider) return;
    SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 255));
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 16);
    SendMessageW(slider, TBM_SETPOS, TRUE, 255);
}

void SetUpEditArea(HWND area) {
    if (!area) return;
    SendMessageW(area, EM_SETTARGETDEVICE, 0, 0);
    SendMessageW(area, EM_AUTOURLDETECT, TRUE, 0);
    SendMessageW(area, EM_SETUNDOLIMIT, 100, 0);
    // Text without a format of its own starts as a new block's does. The
    // control's default otherwise follows the system font, which is bold
    // under Wine, so plain RTF would come in bold.
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    cf.dwEffects = CFE_AUTOCOLOR;
    cf.yHeight = 220;
    lstrcpynW(cf.szFaceName, L"Arial", LF_FACESIZE);
    SendMessageW(area, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}

void Place(HWND wnd, const LayoutBox& b) {
    if (wnd) SetWindowPos(wnd, nullptr, b.x, b.y, b.w, b.h, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND EditorControls::Item(int id) const {
    for (const ControlRow& row : kControlRows)
        if (row.id == id) return this->*row.handle;
    return nullptr;
}

bool CreateEditorControls(EditorControls& ui, int w, int h) {
    // Without the RichEdit class the dialog runs without its editing area.
    EnsureRichEditLoaded();
    ui.Placed = PlanEditorLayout(w, h, ScreenDpi(), true);
    for (const ControlRow& row : kControlRows) {
        const LayoutBox& b = ui.Placed.Of(row.id);
        HWND wnd = CreateWindowExW(row.exStyle, row.cls, row.text, WS_CHILD | WS_VISIBLE | row.style, b.x, b.y, b.w,
                                   b.h, ui.Dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                                   ModuleInstanceHandle(), nullptr);
        ui.*row.handle = wnd;
        if (!wnd) {
            const DWORD error = GetLastError();
            if (!(IsRichEdit(row) && error == ERROR_CANNOT_FIND_WND_CLASS)) {
                TraceFailure(L"CreateWindowExW", row.cls, error);
                return false;
            }
        }
        // The editor's font is given at once, so no control draws in the
        // system font first. The editing area keeps the default format it
        // is given below.
        if (wnd && ui.Font && !IsRichEdit(row))
            SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(ui.Font), FALSE);
    }
    SendMessageW(ui.KindText, BM_SETCHECK, BST_CHECKED, 0);
    FillList(ui.FontList, EditorFontFaces(), 2);
    FillList(ui.SizeList, SplitListItems(kEditorSizeItems), 4);
    FillList(ui.ImgLayout, {L"Original Size (centered)", L"Stretch", L"Fill (crop)", L"Tile", L"Fit (letterbox)"}, 0);
    FillList(ui.BgLayout, {L"Original", L"Stretch", L"Fill (crop)", L"Tile", L"Fit"}, 2);
    SetUpSlider(ui.ImgOpacitySlider);
    SetUpSlider(ui.BgOpacitySlider);
    SetUpEditArea(ui.EditArea);
    return true;
}

void LayoutEditorControls(EditorControls& ui, int w, int h) {
    const EditorLayout next = PlanEditorLayout(w, h, ScreenDpi());
    // Only what moved is moved: at the full width that is the editing area,
    // the preview, the picture row and the closing buttons.
    for (const ControlRow& row : kControlRows) {
        const LayoutBox& b = next.Of(row.id);
        if (b == ui.Placed.Of(row.id)) continue;
        Place(ui.*row.handle, b);
        if (row.id == IdEditArea && ui.EditArea) InvalidateRect(ui.EditArea, nullptr, TRUE);
    }
    ui.Placed = next;
}

void ShowKindControls(const EditorControls& ui, int isImage) {
    const ControlSet hidden = isImage ? ControlSet::Text : ControlSet::Image;
    const ControlSet shown = isImage ? ControlSet::Image : ControlSet::Text;
    auto show = [&ui](ControlSet set, int how) {
        for (const ControlRow& row : kControlRows)
            if (SetOf(row) == set && ui.*row.handle) ShowWindow(ui.*row.handle, how);
    };
    // A hidden control keeps the keyboard focus and takes the keys with it,
    // so the focus moves to the kind that is now checked.
    HWND focus = GetFocus();
    bool focusHidden = false;
    for (const ControlRow& row : kControlRows) {
        HWND wnd = ui.*row.handle;
        if (focus && SetOf(row) == hidden && wnd && (wnd == focus || IsChild(wnd, focus))) focusHidden = true;
    }
    // Hide before showing, so the two sets never overlap on screen.
    show(hidden, SW_HIDE);
    show(shown, SW_SHOW);
    HWND kind = isImage ? ui.KindImage : ui.KindText;
    if (focusHidden && kind) SetFocus(kind);
}

}  // namespace pn
