// The block editor's controls: where each one sits, which kind of block shows
// it, and what follows the dialog's size.
#include "editors/block_editor_controls.h"

#include "container/failure_trace.h"
#include "host/module_state.h"

#include <commctrl.h>
#include <richedit.h>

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

// Which kind of block shows a control.
enum class Shown : unsigned char { Both, Text, Image };

struct ControlRow {
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;  // besides WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    int id;
    int x, y, w, h;  // pixels at 96 dpi
    Shown set;
    HWND EditorControls::*handle;
};

using C = EditorControls;
constexpr DWORD kEdge = WS_EX_CLIENTEDGE;

// Every control in creation order, which is also the tab order. Within a row
// labels sit 4 pixels, check boxes and fields 2 pixels and lists 1 pixel
// below the row's top, so that their text lines up with the buttons'.
constexpr ControlRow kControlRows[] = {
    // Row 6: moving between blocks and naming them.
    {kBtn, L"< Prev", kButton, 0, IdPrev, 6, 6, 70, 26, Shown::Both, &C::Prev},
    {kStatic, L"", SS_CENTER, 0, IdBlockLabel, 80, 10, 110, 18, Shown::Both, &C::BlockLabel},
    {kBtn, L"Next >", kButton, 0, IdNext, 194, 6, 70, 26, Shown::Both, &C::Next},
    {kBtn, L"+ Add Block", kButton, 0, IdAddBlock, 270, 6, 96, 26, Shown::Both, &C::AddBlock},
    {kBtn, L"Del Block", kButton, 0, IdDelBlock, 372, 6, 84, 26, Shown::Both, &C::DelBlock},
    {kStatic, L"Name:", kLabel, 0, IdNameLabel, 468, 10, 44, 18, Shown::Both, &C::NameLabel},
    {kEdit, L"", kField, kEdge, IdName, 514, 8, 296, 22, Shown::Both, &C::Name},
    // Row 40: the kind.
    {kStatic, L"Block Kind:", kLabel, 0, IdKindLabel, 6, 44, 80, 18, Shown::Both, &C::KindLabel},
    {kBtn, L"Text Block", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, IdKindText, 90, 42, 100, 22, Shown::Both,
     &C::KindText},
    {kBtn, L"Image Block", BS_AUTORADIOBUTTON, 0, IdKindImage, 196, 42, 110, 22, Shown::Both, &C::KindImage},
    // Row 72, text set: the edit buttons. The first control after the option
    // buttons starts a new group, so the arrow keys stay within the kinds.
    {kBtn, L"Cut", kButton | WS_GROUP, 0, IdCut, 6, 72, 80, 26, Shown::Text, &C::Cut},
    {kBtn, L"Copy", kButton, 0, IdCopy, 92, 72, 80, 26, Shown::Text, &C::Copy},
    {kBtn, L"Paste", kButton, 0, IdPaste, 178, 72, 80, 26, Shown::Text, &C::Paste},
    {kBtn, L"Undo", kButton, 0, IdUndo, 264, 72, 80, 26, Shown::Text, &C::Undo},
    {kBtn, L"Redo", kButton, 0, IdRedo, 350, 72, 80, 26, Shown::Text, &C::Redo},
    {kBtn, L"Select All", kButton, 0, IdSelectAll, 436, 72, 80, 26, Shown::Text, &C::SelectAll},
    // Row 72, image set: the picture file.
    {kStatic, L"PNG File:", kLabel | WS_GROUP, 0, IdPngLabel, 6, 76, 62, 18, Shown::Image, &C::PngLabel},
    {kEdit, L"", kField, kEdge, IdPngPath, 72, 74, 594, 22, Shown::Image, &C::PngPath},
    {kBtn, L"Browse...", kButton, 0, IdPngBrowse, 672, 72, 138, 26, Shown::Image, &C::PngBrowse},
    // Row 106, text set: the formatting toolbar.
    {kCombo, L"", kFontList, 0, IdFontList, 6, 107, 164, 300, Shown::Text, &C::FontList},
    {kCombo, L"", kDropList, 0, IdSizeList, 176, 107, 56, 300, Shown::Text, &C::SizeList},
    {kBtn, L"B", kButton, 0, IdBold, 238, 106, 34, 26, Shown::Text, &C::Bold},
    {kBtn, L"I", kButton, 0, IdItalic, 274, 106, 34, 26, Shown::Text, &C::Italic},
    {kBtn, L"U", kButton, 0, IdUnderline, 310, 106, 34, 26, Shown::Text, &C::Underline},
    {kBtn, L"S", kButton, 0, IdStrike, 346, 106, 34, 26, Shown::Text, &C::Strike},
    {kBtn, L"Text Color...", kButton, 0, IdTextColor, 386, 106, 90, 26, Shown::Text, &C::TextColor},
    {kBtn, L"Left", kButton, 0, IdAlignLeft, 482, 106, 58, 26, Shown::Text, &C::AlignLeft},
    {kBtn, L"Center", kButton, 0, IdAlignCenter, 542, 106, 64, 26, Shown::Text, &C::AlignCenter},
    {kBtn, L"Right", kButton, 0, IdAlignRight, 608, 106, 58, 26, Shown::Text, &C::AlignRight},
    {kBtn, L"Justify", kButton, 0, IdAlignJustify, 668, 106, 64, 26, Shown::Text, &C::AlignJustify},
    {kBtn, L"\x2022=", kButton, 0, IdBullets, 738, 106, 36, 26, Shown::Text, &C::Bullets},
    {kBtn, L"1.", kButton, 0, IdNumbering, 776, 106, 36, 26, Shown::Text, &C::Numbering},
    // Row 106, image set: layout and opacity.
    {kStatic, L"Layout:", kLabel, 0, IdImgLayoutLabel, 6, 110, 50, 18, Shown::Image, &C::ImgLayoutLabel},
    {kCombo, L"", kDropList, 0, IdImgLayout, 60, 107, 200, 300, Shown::Image, &C::ImgLayout},
    {kStatic, L"Opacity:", kLabel, 0, IdImgOpacityLabel, 272, 110, 56, 18, Shown::Image, &C::ImgOpacityLabel},
    {TRACKBAR_CLASSW, L"", kSlider, 0, IdImgOpacitySlider, 330, 104, 300, 26, Shown::Image, &C::ImgOpacitySlider},
    {kEdit, L"255", kField, kEdge, IdImgOpacityField, 636, 108, 60, 22, Shown::Image, &C::ImgOpacityField},
    // Row 140, both sets: the block's size.
    {kStatic, L"Block Size:", kLabel, 0, IdSizeLabel, 6, 144, 70, 18, Shown::Both, &C::SizeLabel},
    {kEdit, L"0", kField, kEdge, IdBlockSize, 80, 142, 60, 22, Shown::Both, &C::BlockSize},
    {kStatic, L"px  (0 = auto)", kLabel, 0, IdSizeHint, 146, 144, 100, 18, Shown::Both, &C::SizeHint},
    // Row 140, text set.
    {kBtn, L"Selectable Text", kCheck, 0, IdSelectable, 260, 142, 130, 22, Shown::Text, &C::Selectable},
    {kBtn, L"Hide Scrollbar", kCheck, 0, IdTextHideSB, 400, 142, 130, 22, Shown::Text, &C::TextHideSB},
    // Row 140, image set.
    {kStatic, L"On Click GoSub:", kLabel, 0, IdGoSubLabel, 260, 144, 100, 18, Shown::Image, &C::GoSubLabel},
    {kEdit, L"", kField, kEdge, IdGoSub, 362, 142, 200, 22, Shown::Image, &C::GoSub},
    {kStatic, L"(empty = no link)", kLabel, 0, IdGoSubHint, 568, 144, 116, 18, Shown::Image, &C::GoSubHint},
    {kBtn, L"Hide Scrollbar", kCheck, 0, IdImgHideSB, 690, 142, 120, 22, Shown::Image, &C::ImgHideSB},
    // Row 174, both sets: colours, border and padding; the padding's label
    // names it for the kind shown.
    {kStatic, L"Bg:", kLabel, 0, IdBgLabel, 6, 178, 24, 18, Shown::Both, &C::BgLabel},
    {kBtn, L"Background...", kButton, 0, IdBackground, 32, 174, 100, 26, Shown::Both, &C::Background},
    {kBtn, L"Transparent", kCheck, 0, IdTransparent, 138, 176, 100, 22, Shown::Both, &C::Transparent},
    {kStatic, L"Border:", kLabel, 0, IdBorderLabel, 244, 178, 48, 18, Shown::Both, &C::BorderLabel},
    {kBtn, L"Border Color...", kButton, 0, IdBorderColor, 294, 174, 104, 26, Shown::Both, &C::BorderColor},
    {kStatic, L"Width:", kLabel, 0, IdWidthLabel, 406, 178, 44, 18, Shown::Both, &C::WidthLabel},
    {kEdit, L"0", kField, kEdge, IdBorderW, 452, 176, 40, 22, Shown::Both, &C::BorderW},
    {kStatic, L"Pad L/T/R/B:", kLabel, 0, IdPadLabel, 500, 178, 100, 18, Shown::Text, &C::PadLabel},
    {kStatic, L"Inset L/T/R/B:", kLabel, 0, IdInsetLabel, 500, 178, 100, 18, Shown::Image, &C::InsetLabel},
    {kEdit, L"10", kField, kEdge, IdPadL, 604, 176, 46, 22, Shown::Both, &C::PadL},
    {kEdit, L"8", kField, kEdge, IdPadT, 656, 176, 46, 22, Shown::Both, &C::PadT},
    {kEdit, L"10", kField, kEdge, IdPadR, 708, 176, 46, 22, Shown::Both, &C::PadR},
    {kEdit, L"8", kField, kEdge, IdPadB, 760, 176, 46, 22, Shown::Both, &C::PadB},
    // Row 206, text set: the background picture.
    {kStatic, L"Bg Image:", kLabel, 0, IdBgImgLabel, 6, 210, 64, 18, Shown::Text, &C::BgImgLabel},
    {kEdit, L"", kField, kEdge, IdBgPath, 72, 208, 420, 22, Shown::Text, &C::BgPath},
    {kBtn, L"Browse...", kButton, 0, IdBgBrowse, 498, 206, 80, 26, Shown::Text, &C::BgBrowse},
    {kBtn, L"Clear", kButton, 0, IdBgClear, 584, 206, 60, 26, Shown::Text, &C::BgClear},
    {kStatic, L"Layout:", kLabel, 0, IdBgLayoutLabel, 652, 210, 50, 18, Shown::Text, &C::BgLayoutLabel},
    {kCombo, L"", kDropList, 0, IdBgLayout, 704, 207, 106, 300, Shown::Text, &C::BgLayout},
    // Row 208, image set: the preview, sized with the dialog.
    {kStatic, L"Preview:", kLabel, 0, IdPreviewLabel, 6, 208, 60, 16, Shown::Image, &C::PreviewLabel},
    {kBtn, L"", BS_GROUPBOX, 0, IdPreview, 6, 226, 0, 0, Shown::Image, &C::Preview},
    // Row 240, text set: the background picture's opacity.
    {kStatic, L"Bg Opacity:", kLabel, 0, IdBgOpacityLabel, 6, 244, 70, 18, Shown::Text, &C::BgOpacityLabel},
    {TRACKBAR_CLASSW, L"", kSlider, 0, IdBgOpacitySlider, 80, 238, 300, 26, Shown::Text, &C::BgOpacitySlider},
    {kEdit, L"255", kField, kEdge, IdBgOpacityField, 386, 242, 60, 22, Shown::Text, &C::BgOpacityField},
    // The editing area, sized with the dialog.
    {kRichEdit, L"", kEditArea, kEdge, IdEditArea, 6, 274, 0, 0, Shown::Text, &C::EditArea},
    // The bottom right corner, placed with the dialog's size.
    {kBtn, L"OK - Save", kButton | WS_GROUP, 0, IdSave, 0, 0, 90, 30, Shown::Both, &C::Save},
    {kBtn, L"Cancel", kButton, 0, IdCancel, 0, 0, 90, 26, Shown::Both, &C::Cancel},
};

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

void Place(HWND wnd, int x, int y, int w, int h) {
    if (wnd) SetWindowPos(wnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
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
    for (const ControlRow& row : kControlRows) {
        HWND wnd = CreateWindowExW(row.exStyle, row.cls, row.text, WS_CHILD | WS_VISIBLE | row.style,
                                   EditorScale(row.x), EditorScale(row.y), EditorScale(row.w), EditorScale(row.h),
                                   ui.Dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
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

    LayoutEditorControls(ui, w, h);
    // The picture row keeps its first places until the dialog is resized,
    // unless the work area made the editor narrower than those places need.
    if (w >= EditorScale(820)) {
        Place(ui.PngPath, EditorScale(72), EditorScale(74), EditorScale(594), EditorScale(22));
        Place(ui.PngBrowse, EditorScale(672), EditorScale(72), EditorScale(138), EditorScale(26));
    }
    return true;
}

void LayoutEditorControls(const EditorControls& ui, int w, int h) {
    const int s6 = EditorScale(6);
    Place(ui.EditArea, s6, EditorScale(274), w - EditorScale(12), h - EditorScale(324));
    if (ui.EditArea) InvalidateRect(ui.EditArea, nullptr, TRUE);
    Place(ui.Save, w - EditorScale(194), h - EditorScale(40), EditorScale(90), EditorScale(30));
    Place(ui.Cancel, w - EditorScale(96), h - EditorScale(40), EditorScale(90), EditorScale(30));
    Place(ui.Preview, s6, EditorScale(226), w - EditorScale(20), h - EditorScale(276));
    Place(ui.PngPath, EditorScale(72), EditorScale(74), w - EditorScale(216), EditorScale(22));
    Place(ui.PngBrowse, w - EditorScale(144), EditorScale(72), EditorScale(138), EditorScale(26));
}

void ShowKindControls(const EditorControls& ui, int isImage) {
    const Shown hidden = isImage ? Shown::Text : Shown::Image;
    const Shown shown = isImage ? Shown::Image : Shown::Text;
    auto show = [&ui](Shown set, int how) {
        for (const ControlRow& row : kControlRows)
            if (row.set == set && ui.*row.handle) ShowWindow(ui.*row.handle, how);
    };
    // A hidden control keeps the keyboard focus and takes the keys with it,
    // so the focus moves to the kind that is now checked.
    HWND focus = GetFocus();
    bool focusHidden = false;
    for (const ControlRow& row : kControlRows) {
        HWND wnd = ui.*row.handle;
        if (focus && row.set == hidden && wnd && (wnd == focus || IsChild(wnd, focus))) focusHidden = true;
    }
    // Hide before showing, so the two sets never overlap on screen.
    show(hidden, SW_HIDE);
    show(shown, SW_SHOW);
    HWND kind = isImage ? ui.KindImage : ui.KindText;
    if (focusHidden && kind) SetFocus(kind);
}

}  // namespace pn
