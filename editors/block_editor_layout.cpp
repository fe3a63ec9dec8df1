// The block editor's controls: where each one sits, which kind of block shows
// it, and what follows the dialog's size.
#include "editors/block_editor_controls.h"

#include "plugin/module_state.h"

#include <commctrl.h>
#include <richedit.h>

#include <iterator>

namespace pn {

namespace {

constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kField = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kSlider = TBS_HORZ | TBS_NOTICKS | WS_TABSTOP;

HWND g_dialog = nullptr;

// One child at 96-dpi coordinates; the editor's font is given to it at once
// so it never draws in the system font first.
HWND Make(const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y, int w, int h, DWORD ex = 0) {
    HWND wnd = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, EditorScale(x), EditorScale(y),
                               EditorScale(w), EditorScale(h), g_dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ModuleInstanceHandle(), nullptr);
    if (wnd && EditorUi().Font) SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(EditorUi().Font), FALSE);
    return wnd;
}

HWND Label(const wchar_t* text, int id, int x, int y, int w) { return Make(L"STATIC", text, kLabel, id, x, y + 4, w, 18); }
HWND Button(const wchar_t* text, int id, int x, int y, int w) { return Make(L"BUTTON", text, kButton, id, x, y, w, 26); }
HWND Check(const wchar_t* text, int id, int x, int y, int w) { return Make(L"BUTTON", text, kCheck, id, x, y + 2, w, 22); }
HWND Field(const wchar_t* text, int id, int x, int y, int w) {
    return Make(L"EDIT", text, kField, id, x, y + 2, w, 22, WS_EX_CLIENTEDGE);
}

HWND DropList(int id, int x, int y, int w, std::initializer_list<const wchar_t*> items, int selected) {
    HWND list = Make(L"COMBOBOX", L"", kDropList, id, x, y + 1, w, 300);
    for (const wchar_t* item : items) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return list;
}

HWND Slider(int id, int x, int y, int w) {
    HWND s = Make(TRACKBAR_CLASSW, L"", kSlider, id, x, y, w, 26);
    SendMessageW(s, TBM_SETRANGE, FALSE, MAKELPARAM(0, 255));
    SendMessageW(s, TBM_SETPAGESIZE, 0, 16);
    SendMessageW(s, TBM_SETPOS, TRUE, 255);
    return s;
}

void Place(HWND wnd, int x, int y, int w, int h) {
    if (wnd) SetWindowPos(wnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CreateEditorControls(HWND dialog, int w, int h) {
    EditorControls& ui = EditorUi();
    g_dialog = dialog;

    // Row 6: moving between blocks and naming them.
    ui.Prev = Button(L"< Prev", IdPrev, 6, 6, 70);
    ui.BlockLabel = Make(L"STATIC", L"", SS_CENTER, IdBlockLabel, 80, 10, 110, 18);
    ui.Next = Button(L"Next >", IdNext, 194, 6, 70);
    ui.AddBlock = Button(L"+ Add Block", IdAddBlock, 270, 6, 96);
    ui.DelBlock = Button(L"Del Block", IdDelBlock, 372, 6, 84);
    ui.NameLabel = Label(L"Name:", IdNameLabel, 468, 6, 44);
    ui.Name = Field(L"", IdName, 514, 6, 296);

    // Row 40: the kind.
    ui.KindLabel = Label(L"Block Kind:", IdKindLabel, 6, 40, 80);
    ui.KindText = Make(L"BUTTON", L"Text Block", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, IdKindText, 90, 42,
                       100, 22);
    ui.KindImage = Make(L"BUTTON", L"Image Block", BS_AUTORADIOBUTTON, IdKindImage, 196, 42, 110, 22);
    SendMessageW(ui.KindText, BM_SETCHECK, BST_CHECKED, 0);

    // Row 72, text set: the edit buttons. The first control after the option
    // buttons starts a new group, so the arrow keys stay within the kinds.
    ui.Cut = Make(L"BUTTON", L"Cut", kButton | WS_GROUP, IdCut, 6, 72, 80, 26);
    ui.Copy = Button(L"Copy", IdCopy, 92, 72, 80);
    ui.Paste = Button(L"Paste", IdPaste, 178, 72, 80);
    ui.Undo = Button(L"Undo", IdUndo, 264, 72, 80);
    ui.Redo = Button(L"Redo", IdRedo, 350, 72, 80);
    ui.SelectAll = Button(L"Select All", IdSelectAll, 436, 72, 80);
    // Row 72, image set: the picture file.
    ui.PngLabel = Make(L"STATIC", L"PNG File:", kLabel | WS_GROUP, IdPngLabel, 6, 76, 62, 18);
    ui.PngPath = Field(L"", IdPngPath, 72, 72, 594);
    ui.PngBrowse = Button(L"Browse...", IdPngBrowse, 672, 72, 138);

    // Row 106, text set: the formatting toolbar.
    ui.FontList = Make(L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, IdFontList, 6,
                       107, 164, 300);
    for (const std::wstring& face : EditorFontFaces())
        SendMessageW(ui.FontList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    SendMessageW(ui.FontList, CB_SETCURSEL, 2, 0);
    ui.SizeList = Make(L"COMBOBOX", L"", kDropList, IdSizeList, 176, 107, 56, 300);
    for (const std::wstring& size : SplitListItems(kEditorSizeItems))
        SendMessageW(ui.SizeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size.c_str()));
    SendMessageW(ui.SizeList, CB_SETCURSEL, 4, 0);
    ui.Bold = Button(L"B", IdBold, 238, 106, 34);
    ui.Italic = Button(L"I", IdItalic, 274, 106, 34);
    ui.Underline = Button(L"U", IdUnderline, 310, 106, 34);
    ui.Strike = Button(L"S", IdStrike, 346, 106, 34);
    ui.TextColor = Button(L"Text Color...", IdTextColor, 386, 106, 90);
    ui.AlignLeft = Button(L"Left", IdAlignLeft, 482, 106, 58);
    ui.AlignCenter = Button(L"Center", IdAlignCenter, 542, 106, 64);
    ui.AlignRight = Button(L"Right", IdAlignRight, 608, 106, 58);
    ui.AlignJustify = Button(L"Justify", IdAlignJustify, 668, 106, 64);
    ui.Bullets = Button(L"\x2022=", IdBullets, 738, 106, 36);
    ui.Numbering = Button(L"1.", IdNumbering, 776, 106, 36);
    // Row 106, image set: layout and opacity.
    ui.ImgLayoutLabel = Label(L"Layout:", IdImgLayoutLabel, 6, 106, 50);
    ui.ImgLayout = DropList(IdImgLayout, 60, 106, 200,
                            {L"Original Size (centered)", L"Stretch", L"Fill (crop)", L"Tile", L"Fit (letterbox)"}, 0);
    ui.ImgOpacityLabel = Label(L"Opacity:", IdImgOpacityLabel, 272, 106, 56);
    ui.ImgOpacitySlider = Slider(IdImgOpacitySlider, 330, 104, 300);
    ui.ImgOpacityField = Field(L"255", IdImgOpacityField, 636, 106, 60);

    // Row 140, both sets: the block's size.
    ui.SizeLabel = Label(L"Block Size:", IdSizeLabel, 6, 140, 70);
    ui.BlockSize = Field(L"0", IdBlockSize, 80, 140, 60);
    ui.SizeHint = Label(L"px  (0 = auto)", IdSizeHint, 146, 140, 100);
    // Row 140, text set.
    ui.Selectable = Check(L"Selectable Text", IdSelectable, 260, 140, 130);
    ui.TextHideSB = Check(L"Hide Scrollbar", IdTextHideSB, 400, 140, 130);
    // Row 140, image set.
    ui.GoSubLabel = Label(L"On Click GoSub:", IdGoSubLabel, 260, 140, 100);
    ui.GoSub = Field(L"", IdGoSub, 362, 140, 200);
    ui.GoSubHint = Label(L"(empty = no link)", IdGoSubHint, 568, 140, 116);
    ui.ImgHideSB = Check(L"Hide Scrollbar", IdImgHideSB, 690, 140, 120);

    // Row 174, both sets: colours, border and padding.
    ui.BgLabel = Label(L"Bg:", IdBgLabel, 6, 174, 24);
    ui.Background = Button(L"Background...", IdBackground, 32, 174, 100);
    ui.Transparent = Check(L"Transparent", IdTransparent, 138, 174, 100);
    ui.BorderLabel = Label(L"Border:", IdBorderLabel, 244, 174, 48);
    ui.BorderColor = Button(L"Border Color...", IdBorderColor, 294, 174, 104);
    ui.WidthLabel = Label(L"Width:", IdWidthLabel, 406, 174, 44);
    ui.BorderW = Field(L"0", IdBorderW, 452, 174, 40);
    ui.PadLabel = Label(L"Pad L/T/R/B:", IdPadLabel, 500, 174, 100);
    ui.InsetLabel = Label(L"Inset L/T/R/B:", IdInsetLabel, 500, 174, 100);
    const wchar_t* pads[4] = {L"10", L"8", L"10", L"8"};
    for (int k = 0; k < 4; ++k) ui.Pad[k] = Field(pads[k], IdPadL + k, 604 + k * 52, 174, 46);

    // Row 206, text set: the background picture.
    ui.BgImgLabel = Label(L"Bg Image:", IdBgImgLabel, 6, 206, 64);
    ui.BgPath = Field(L"", IdBgPath, 72, 206, 420);
    ui.BgBrowse = Button(L"Browse...", IdBgBrowse, 498, 206, 80);
    ui.BgClear = Button(L"Clear", IdBgClear, 584, 206, 60);
    ui.BgLayoutLabel = Label(L"Layout:", IdBgLayoutLabel, 652, 206, 50);
    ui.BgLayout = DropList(IdBgLayout, 704, 206, 106, {L"Original", L"Stretch", L"Fill (crop)", L"Tile", L"Fit"}, 2);
    // Row 208, image set: the preview.
    ui.PreviewLabel = Make(L"STATIC", L"Preview:", kLabel, IdPreviewLabel, 6, 208, 60, 16);
    ui.Preview = Make(L"BUTTON", L"", BS_GROUPBOX, IdPreview, 6, 226, 0, 0);

    // Row 240, text set: the background picture's opacity.
    ui.BgOpacityLabel = Label(L"Bg Opacity:", IdBgOpacityLabel, 6, 240, 70);
    ui.BgOpacitySlider = Slider(IdBgOpacitySlider, 80, 238, 300);
    ui.BgOpacityField = Field(L"255", IdBgOpacityField, 386, 240, 60);

    // The editing area. Without the RichEdit class the dialog runs without it.
    // The dialog manager runs the editor's keys (for Tab), and a multiline
    // RichEdit in a dialog passes Enter on to the default button unless it
    // has ES_WANTRETURN: without it the author could not start a new line.
    EnsureRichEditLoaded();
    ui.EditArea = CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT50W", L"",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                                      ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                                  EditorScale(6), EditorScale(274), 0, 0, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdEditArea)), ModuleInstanceHandle(),
                                  nullptr);
    if (ui.EditArea) {
        SendMessageW(ui.EditArea, EM_SETTARGETDEVICE, 0, 0);
        SendMessageW(ui.EditArea, EM_AUTOURLDETECT, TRUE, 0);
        SendMessageW(ui.EditArea, EM_SETUNDOLIMIT, 100, 0);
        // Text without a format of its own starts as a new block's does. The
        // control's default otherwise follows the system font, which is bold
        // under Wine, so plain RTF would come in bold.
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
        cf.dwEffects = CFE_AUTOCOLOR;
        cf.yHeight = 220;
        lstrcpynW(cf.szFaceName, L"Arial", LF_FACESIZE);
        SendMessageW(ui.EditArea, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    }

    ui.Save = Make(L"BUTTON", L"OK - Save", kButton | WS_GROUP, IdSave, 0, 0, 90, 30);
    ui.Cancel = Button(L"Cancel", IdCancel, 0, 0, 90);
    LayoutEditorControls(w, h);
    // The picture row keeps its first places until the dialog is resized,
    // unless the work area made the editor narrower than those places need.
    if (w >= EditorScale(820)) {
        Place(ui.PngPath, EditorScale(72), EditorScale(74), EditorScale(594), EditorScale(22));
        Place(ui.PngBrowse, EditorScale(672), EditorScale(72), EditorScale(138), EditorScale(26));
    }
}

void LayoutEditorControls(int w, int h) {
    EditorControls& ui = EditorUi();
    const int s6 = EditorScale(6);
    Place(ui.EditArea, s6, EditorScale(274), w - EditorScale(12), h - EditorScale(324));
    if (ui.EditArea) InvalidateRect(ui.EditArea, nullptr, TRUE);
    Place(ui.Save, w - EditorScale(194), h - EditorScale(40), EditorScale(90), EditorScale(30));
    Place(ui.Cancel, w - EditorScale(96), h - EditorScale(40), EditorScale(90), EditorScale(30));
    Place(ui.Preview, s6, EditorScale(226), w - EditorScale(20), h - EditorScale(276));
    Place(ui.PngPath, EditorScale(72), EditorScale(74), w - EditorScale(216), EditorScale(22));
    Place(ui.PngBrowse, w - EditorScale(144), EditorScale(72), EditorScale(138), EditorScale(26));
}

void ShowKindControls(int isImage) {
    const EditorControls& ui = EditorUi();
    const HWND textSet[] = {ui.EditArea,  ui.FontList,   ui.SizeList,  ui.Bold,          ui.Italic,
                            ui.Underline, ui.Strike,     ui.TextColor, ui.AlignLeft,     ui.AlignCenter,
                            ui.AlignRight, ui.AlignJustify, ui.Bullets, ui.Numbering,    ui.Cut,
                            ui.Copy,      ui.Paste,      ui.Undo,      ui.Redo,          ui.SelectAll,
                            ui.PadLabel,  ui.Selectable, ui.TextHideSB, ui.BgImgLabel,   ui.BgPath,
                            ui.BgBrowse,  ui.BgClear,    ui.BgLayoutLabel, ui.BgLayout,  ui.BgOpacityLabel,
                            ui.BgOpacitySlider, ui.BgOpacityField};
    const HWND imageSet[] = {ui.PngLabel,   ui.PngPath,         ui.PngBrowse,       ui.ImgLayoutLabel,
                             ui.ImgLayout,  ui.ImgOpacityLabel, ui.ImgOpacityField, ui.ImgOpacitySlider,
                             ui.PreviewLabel, ui.Preview,       ui.InsetLabel,      ui.GoSubLabel,
                             ui.GoSub,      ui.GoSubHint,       ui.ImgHideSB};
    auto show = [](const HWND* set, std::size_t n, int how) {
        for (std::size_t k = 0; k < n; ++k)
            if (set[k]) ShowWindow(set[k], how);
    };
    // A hidden control keeps the keyboard focus and takes the keys with it,
    // so the focus moves to the kind that is now checked.
    auto holds = [](const HWND* set, std::size_t n, HWND wnd) {
        for (std::size_t k = 0; k < n; ++k)
            if (set[k] && (set[k] == wnd || IsChild(set[k], wnd))) return true;
        return false;
    };
    HWND focus = GetFocus();
    const bool focusHidden = focus && (isImage ? holds(textSet, std::size(textSet), focus)
                                               : holds(imageSet, std::size(imageSet), focus));
    // Hide before showing, so the two sets never overlap on screen.
    if (isImage) {
        show(textSet, std::size(textSet), SW_HIDE);
        show(imageSet, std::size(imageSet), SW_SHOW);
    } else {
        show(imageSet, std::size(imageSet), SW_HIDE);
        show(textSet, std::size(textSet), SW_SHOW);
    }
    HWND kind = isImage ? ui.KindImage : ui.KindText;
    if (focusHidden && kind) SetFocus(kind);
}

}  // namespace pn
