/*
 * Connects a RichEdit editing area with its formatting toolbar in both directions.
 * HandleFormattingCommand turns a control's notification into a character format, a paragraph
 * format or an editing message for the area. SyncFormattingToolbar goes the other way: it reads
 * the format at the selection and sets the lists and button captions while the editor is quiet, so
 * that the lists' notifications apply nothing. EditorTextProc stands in front of the area's
 * previous window procedure, runs that synchronisation after mouse and key releases, and answers
 * the right button with its own menu.
 */
#include "editors/format_toolbar.h"

#include "container/system_objects.h"
#include "document/text_values.h"
#include "editors/block_editor.h"

#include <commdlg.h>
#include <richedit.h>

#include <cwchar>

namespace pn {

namespace {

// The record sizes the control expects; both are fixed by the RichEdit ABI.
static_assert(sizeof(CHARFORMAT2W) == 116, "CHARFORMAT2W layout");
static_assert(sizeof(PARAFORMAT2) == 188, "PARAFORMAT2 layout");

// Numbering starts at 1 because TrackPopupMenu returns 0 when nothing was chosen.
enum ContextMenuId : UINT { MenuUndo = 1, MenuCut, MenuCopy, MenuPaste, MenuSelectAll };

CHARFORMAT2W ReadCharFormat(HWND wnd) {
    CHARFORMAT2W cf{};
    // RichEdit tells the versions of this structure apart by cbSize, so it has to be set before
    // the message is sent.
    cf.cbSize = sizeof cf;
    cf.dwMask = 0xFFFFFFFF;
    SendMessageW(wnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
}

PARAFORMAT2 ReadParaFormat(HWND wnd) {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = 0xFFFFFFFF;
    SendMessageW(wnd, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf;
}

// Paragraph formats reach every paragraph the selection touches, so a caret without a selection is
// enough.
void SetParaFormat(HWND wnd, PARAFORMAT2& pf) {
    SendMessageW(wnd, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
}

void FocusEditArea(const EditorControls& ui) {
    if (ui.EditArea) SetFocus(ui.EditArea);
}

std::wstring ListItemText(HWND list, int index) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length < 0) return {};
    // One character more than the length, for the NUL that CB_GETLBTEXT writes; the resize below
    // takes it off again, and an error leaves an empty text.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// The first item equal to `text`, compared exactly; CB_FINDSTRINGEXACT would
// ignore case.
int FindExactItem(HWND list, const std::wstring& text) {
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int k = 0; k < count; ++k)
        if (ListItemText(list, k) == text) return k;
    // CB_SETCURSEL takes -1 as "no selection", so callers can pass this result straight on.
    return -1;
}

// The text a list shows after a change: during CBN_SELCHANGE the edit part
// still holds the previous text, so a new selection is read from its item.
std::wstring ChangedListText(HWND list, int code) {
    if (code == CBN_SELCHANGE) {
        const int sel = ListSelection(list);
        if (sel >= 0) return ListItemText(list, sel);
    }
    // CBN_EDITCHANGE arrives after the edit part has been updated, so the window text is current
    // in that case.
    return WindowText(list);
}

void SetCaption(HWND button, const wchar_t* plain, bool active) {
    if (!button) return;
    const std::wstring caption = ToolbarCaption(plain, active);
    // The toolbar is synchronised after every key release in the area; comparing first spares the
    // buttons a repaint when nothing changed.
    if (WindowText(button) != caption) SetWindowTextW(button, caption.c_str());
}

void ToggleEffect(const EditorControls& ui, DWORD bit) {
    HWND area = ui.EditArea;
    if (!area) return;
    const DWORD effects = GetSelectionEffects(area);
    // For these four effects the CFM_ mask bit and the CFE_ effect bit have the same value, so one
    // argument serves as both. Bold on a bold selection sends the mask with effects 0, which
    // clears bold and leaves the other effects alone.
    ApplyCharFormat(area, bit, (effects & bit) ? 0 : bit, 0, L"", -1);
    FocusEditArea(ui);
}

void ToggleList(BlockEditor& editor, WORD numbering) {
    HWND area = editor.controls().EditArea;
    if (!area) return;
    const PARAFORMAT2 pf = ReadParaFormat(area);
    // The numbering values 1 and 2 are also ApplyListStyle's styles. Pressing the button of the
    // present list passes 0 and removes it; pressing the other one switches over directly.
    ApplyListStyle(area, pf.wNumbering == numbering ? 0 : numbering);
    SyncFormattingToolbar(editor);
    FocusEditArea(editor.controls());
}

// The focus stays in the list, because CBN_EDITCHANGE comes while a name is still being typed.
void OnFontList(const EditorControls& ui, int code) {
    if (code != CBN_SELCHANGE && code != CBN_EDITCHANGE) return;
    const std::wstring face = ChangedListText(ui.FontList, code);
    if (!face.empty()) ApplyCharFormat(ui.EditArea, CFM_FACE, 0, 0, face, -1);
}

void OnSizeList(const EditorControls& ui, int code) {
    if (code != CBN_SELCHANGE && code != CBN_EDITCHANGE) return;
    HWND list = ui.SizeList;
    const std::wstring text = ChangedListText(list, code);
    const int points = ReadNumber(text);
    if (points < 1) return;
    ApplyCharFormat(ui.EditArea, CFM_SIZE, 0, points, L"", -1);
    // The focus moves only once the text matches an item. Typing "14" first applies 1 pt, which
    // kEditorSizeItems lacks, so the typing can go on; "14" matches and the focus goes to the
    // text.
    if (FindExactItem(list, text) >= 0) FocusEditArea(ui);
}

void OnTextColor(const EditorControls& ui) {
    const long long color = PickColor(ui.Dialog, 0);
    // The colour dialog ran a message loop: the editor may have closed, and
    // its handles with it.
    if (color >= 0) ApplyCharFormat(ui.EditArea, CFM_COLOR, 0, 0, L"", color);
    FocusEditArea(ui);
}

void SendToArea(const EditorControls& ui, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    if (!ui.EditArea) return;
    SendMessageW(ui.EditArea, msg, wp, lp);
    FocusEditArea(ui);
}

void Align(const EditorControls& ui, WORD alignment) {
    ApplyAlignment(ui.EditArea, alignment);
    FocusEditArea(ui);
}

// The saved procedure belongs to the editor's present area only. With no editor, or for another
// window, the message goes to DefWindowProcW instead.
LRESULT CallPrevious(const BlockEditor* editor, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC prev = editor && editor->controls().EditArea == wnd ? editor->controls().EditAreaPrevProc : nullptr;
    return prev ? CallWindowProcW(prev, wnd, msg, wp, lp) : DefWindowProcW(wnd, msg, wp, lp);
}

// The context menu: no item is ever greyed, and the caret stays where it was
// because the button press never reaches the control.
void ShowContextMenu(HWND wnd) {
    POINT at{};
    GetCursorPos(&at);
    HMENU menu = MakePopupMenu(L"editing menu");
    if (!menu) return;
    AppendMenuW(menu, MF_STRING, MenuUndo, L"Undo");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, MenuCut, L"Cut");
    AppendMenuW(menu, MF_STRING, MenuCopy, L"Copy");
    AppendMenuW(menu, MF_STRING, MenuPaste, L"Paste");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, MenuSelectAll, L"Select All");
    // TPM_RETURNCMD hands the choice back as the result instead of posting WM_COMMAND; a cancelled
    // menu gives 0, which matches no case below.
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, wnd, nullptr));
    DestroyMenu(menu);
    // The menu ran its own message loop, during which the area may have been destroyed. The menu
    // is freed before this test, so both paths release it.
    if (!IsWindow(wnd)) return;
    switch (chosen) {
    case MenuUndo: SendMessageW(wnd, WM_UNDO, 0, 0); break;
    case MenuCut: SendMessageW(wnd, WM_CUT, 0, 0); break;
    case MenuCopy: SendMessageW(wnd, WM_COPY, 0, 0); break;
    case MenuPaste: SendMessageW(wnd, WM_PASTE, 0, 0); break;
    case MenuSelectAll: SendMessageW(wnd, EM_SETSEL, 0, -1); break;
    }
}

}  // namespace

// RichEdit changes only what `mask` names. The other arguments have values that leave their field
// at zero: 0 points, an empty face and colour -1. Heights are in twips, a twentieth of a point, so
// 11 points become 220.
void ApplyCharFormat(HWND wnd, DWORD mask, DWORD effects, int points, const std::wstring& face, long long color) {
    if (!wnd) return;
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    if (points > 0) cf.yHeight = points * 20;
    if (color >= 0) cf.crTextColor = static_cast<COLORREF>(color);
    // Copies at most 31 characters; the zeroed structure supplies the terminating NUL for a longer
    // name.
    if (!face.empty()) wcsncpy(cf.szFaceName, face.c_str(), LF_FACESIZE - 1);
    SendMessageW(wnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

DWORD GetSelectionEffects(HWND wnd) {
    if (!wnd) return 0;
    return ReadCharFormat(wnd).dwEffects;
}

void ApplyAlignment(HWND wnd, WORD alignment) {
    if (!wnd) return;
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    // With this bit alone in the mask, lists and indents of the paragraphs stay as they are.
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = alignment;
    SetParaFormat(wnd, pf);
}

// Style 1 gives bullets and 2 gives numbers; any other value removes the list.
void ApplyListStyle(HWND wnd, int style) {
    if (!wnd) return;
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    switch (style) {
    case 1:
        pf.dwMask = PFM_NUMBERING | PFM_OFFSET;
        pf.wNumbering = PFN_BULLET;
        // The offset is in twips and indents the lines after the first: 360 is a quarter of an
        // inch.
        pf.dxOffset = 360;
        break;
    case 2:
        pf.dwMask = PFM_NUMBERING | PFM_OFFSET | PFM_NUMBERINGSTART | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB;
        pf.wNumbering = 2;  // PFN_ARABIC
        pf.wNumberingStart = 1;
        pf.wNumberingStyle = 0x200;  // PFNS_PERIOD: 1., 2., ...
        pf.wNumberingTab = 0;
        pf.dxOffset = 360;
        break;
    default:
        // Removing the list also takes back the indent it was given.
        pf.dwMask = PFM_NUMBERING | PFM_OFFSET | PFM_STARTINDENT;
        pf.wNumbering = 0;
        pf.dxOffset = 0;
        pf.dxStartIndent = 0;
        break;
    }
    SetParaFormat(wnd, pf);
}

void ResetEditorFormat(HWND wnd) {
    if (!wnd) return;
    // The character format below goes to the selection, so the whole text is selected first; the
    // last message puts the caret back at the start.
    SendMessageW(wnd, EM_SETSEL, 0, -1);
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    // With CFM_COLOR in the mask, this bit selects the system's text colour and crTextColor is
    // ignored. The bits for bold, italic, underline and strikeout are in the mask but zero here,
    // which clears them.
    cf.dwEffects = CFE_AUTOCOLOR;
    cf.yHeight = 220;
    wcsncpy(cf.szFaceName, L"Arial", LF_FACESIZE - 1);
    SendMessageW(wnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_LEFT;
    SetParaFormat(wnd, pf);
    SendMessageW(wnd, EM_SETSEL, 0, 0);
}

void SyncFormattingToolbar(BlockEditor& editor) {
    const EditorControls& ui = editor.controls();
    HWND wnd = ui.EditArea;
    if (!wnd) return;
    const CHARFORMAT2W cf = ReadCharFormat(wnd);
    const PARAFORMAT2 pf = ReadParaFormat(wnd);
    // From twips to whole points: 220 gives 11, and 210 (10.5 pt) gives 10.
    const int points = static_cast<int>(cf.yHeight / 20);
    wchar_t faceBuffer[LF_FACESIZE] = {};
    wcsncpy(faceBuffer, cf.szFaceName, LF_FACESIZE - 1);
    const std::wstring face = faceBuffer;

    // The lists change from here without their handlers applying anything.
    BlockEditor::QuietScope quiet(editor);
    if (ui.FontList) {
        const int item = FindExactItem(ui.FontList, face);
        // Passing -1 clears the selection and the edit part, so a face missing from the list is
        // written into the edit part afterwards, not before.
        SendMessageW(ui.FontList, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        if (item < 0) SetWindowTextW(ui.FontList, face.c_str());
    }
    // A size the list lacks, such as 13, gives -1 and empties the shown size; a height below one
    // point leaves the list untouched.
    if (ui.SizeList && points >= 1)
        SendMessageW(ui.SizeList, CB_SETCURSEL, static_cast<WPARAM>(FindExactItem(ui.SizeList, ToDecimal(points))), 0);

    const DWORD e = cf.dwEffects;
    SetCaption(ui.Bold, L"B", (e & CFE_BOLD) != 0);
    SetCaption(ui.Italic, L"I", (e & CFE_ITALIC) != 0);
    SetCaption(ui.Underline, L"U", (e & CFE_UNDERLINE) != 0);
    SetCaption(ui.Strike, L"S", (e & CFE_STRIKEOUT) != 0);
    SetCaption(ui.AlignLeft, L"Left", pf.wAlignment == PFA_LEFT);
    SetCaption(ui.AlignCenter, L"Center", pf.wAlignment == PFA_CENTER);
    SetCaption(ui.AlignRight, L"Right", pf.wAlignment == PFA_RIGHT);
    SetCaption(ui.AlignJustify, L"Justify", pf.wAlignment == PFA_JUSTIFY);
    // The escape is the bullet character; "=" is no hexadecimal digit and therefore ends it.
    SetCaption(ui.Bullets, L"\x2022=", pf.wNumbering == PFN_BULLET);
    SetCaption(ui.Numbering, L"1.", pf.wNumbering == 2);
}

// Exceptions must not pass through the system's message dispatch, so they are caught here and the
// message counts as handled.
LRESULT CALLBACK EditorTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        BlockEditor* editor = BlockEditor::FromWindow(GetParent(wnd));
        switch (msg) {
        case WM_RBUTTONDOWN: ShowContextMenu(wnd); return 0;
        // DefWindowProcW turns a right button release into WM_CONTEXTMENU; the menu has already
        // been shown on the press, so the release stops here.
        case WM_RBUTTONUP: return 0;
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_KEYUP: {
            // The previous procedure goes first: it moves the caret or the selection, and the
            // toolbar has to show the format at the new place.
            const LRESULT result = CallPrevious(editor, wnd, msg, wp, lp);
            if (editor && editor->controls().EditArea == wnd) SyncFormattingToolbar(*editor);
            return result;
        }
        }
        return CallPrevious(editor, wnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

// The result is wider than a COLORREF so that -1 can stand for "no colour": black is 0 and must
// remain a valid choice. Cancelling and a failure of the dialog both give -1.
long long PickColor(HWND owner, COLORREF initial) {
    // A fresh table every time: custom colours are not remembered.
    COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = initial;
    cc.lpCustColors = custom;
    // CC_RGBINIT makes the dialog start from rgbResult, which it would otherwise ignore.
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&cc)) return -1;
    return static_cast<long long>(cc.rgbResult);
}

// True means that the id belongs to the toolbar, even if this notification does nothing; only a
// foreign id gives false. Buttons act on BN_CLICKED alone, while the two lists receive the code
// and pick their own notifications.
bool HandleFormattingCommand(BlockEditor& editor, int id, int code) {
    const EditorControls& ui = editor.controls();
    const bool clicked = code == BN_CLICKED;
    switch (id) {
    case IdFontList: OnFontList(ui, code); return true;
    case IdSizeList: OnSizeList(ui, code); return true;
    case IdBold: if (clicked) ToggleEffect(ui, CFE_BOLD); return true;
    case IdItalic: if (clicked) ToggleEffect(ui, CFE_ITALIC); return true;
    case IdUnderline: if (clicked) ToggleEffect(ui, CFE_UNDERLINE); return true;
    case IdStrike: if (clicked) ToggleEffect(ui, CFE_STRIKEOUT); return true;
    case IdTextColor: if (clicked) OnTextColor(ui); return true;
    case IdAlignLeft: if (clicked) Align(ui, PFA_LEFT); return true;
    case IdAlignCenter: if (clicked) Align(ui, PFA_CENTER); return true;
    case IdAlignRight: if (clicked) Align(ui, PFA_RIGHT); return true;
    case IdAlignJustify: if (clicked) Align(ui, PFA_JUSTIFY); return true;
    case IdBullets: if (clicked) ToggleList(editor, PFN_BULLET); return true;
    case IdNumbering: if (clicked) ToggleList(editor, 2); return true;
    case IdCut: if (clicked) SendToArea(ui, WM_CUT); return true;
    case IdCopy: if (clicked) SendToArea(ui, WM_COPY); return true;
    case IdPaste: if (clicked) SendToArea(ui, WM_PASTE); return true;
    case IdUndo: if (clicked) SendToArea(ui, WM_UNDO); return true;
    case IdRedo: if (clicked) SendToArea(ui, EM_REDO); return true;
    case IdSelectAll: if (clicked) SendToArea(ui, EM_SETSEL, 0, -1); return true;
    }
    return false;
}

}  // namespace pn
