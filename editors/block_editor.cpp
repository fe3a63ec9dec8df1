// The block editor: the dialog, its working copy and the moves between blocks.
#include "editors/block_editor.h"

#include "editors/format_toolbar.h"
#include "editors/image_settings.h"
#include "host/module_state.h"

#include <commctrl.h>

#include <algorithm>

namespace pn {

namespace {

constexpr wchar_t kEditorTitle[] = L"Panelora - Block Editor v3.0";
constexpr wchar_t kMessageCaption[] = L"Panelora";

}  // namespace

BlockEditor::BlockEditor(WorkingCopy work) { s_.Work = std::move(work); }

BlockEditor* BlockEditor::FromWindow(HWND dialog) { return dynamic_cast<BlockEditor*>(ModalDialog::FromWindow(dialog)); }

BlockRecord* BlockEditor::currentBlock() {
    if (s_.Work.Blocks.empty()) return nullptr;
    return &Current();
}

bool BlockEditor::OnCreate() {
    ui_.Dialog = window();
    ui_.Font = font();
    RECT rc{};
    GetClientRect(window(), &rc);
    if (!CreateEditorControls(ui_, rc.right, rc.bottom)) return false;
    if (ui_.EditArea) {
        ui_.EditAreaPrevProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(ui_.EditArea, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorTextProc)));
    }
    return true;
}

// The first block is shown once the window is on screen, so that its
// preview is not painted over by the window's first paint.
void BlockEditor::OnShown() { ShowCurrentBlock(); }

// Enter in a field must not end the editor: only "OK - Save" saves.
void BlockEditor::OnOk() {}

// "Cancel" and the close box.
void BlockEditor::OnCancel() { End(0); }

// Escape would throw away every edit of the session, so it only closes an
// open drop-down list here.
bool BlockEditor::PreTranslate(MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return false;
    if (msg.hwnd != window() && !IsChild(window(), msg.hwnd)) return false;
    HWND focus = GetFocus();
    for (HWND combo : {focus, focus ? GetParent(focus) : nullptr})
        if (combo && (combo == ui_.FontList || combo == ui_.SizeList || combo == ui_.ImgLayout ||
                      combo == ui_.BgLayout) &&
            SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
            return false;
    return true;
}

bool BlockEditor::OnCommand(int id, int code, HWND) {
    if (s_.Quiet || s_.Done) return true;
    switch (id) {
    case IdKindText:
    case IdKindImage: return OnKindChanged();
    case IdPrev: return code == BN_CLICKED && OnPrev();
    case IdNext: return code == BN_CLICKED && OnNext();
    case IdAddBlock: return code == BN_CLICKED && OnAddBlock();
    case IdDelBlock: return code == BN_CLICKED && OnDelBlock();
    case IdSave: return code == BN_CLICKED && OnSave();
    case IdCancel: return code == BN_CLICKED && (OnCancel(), true);
    }
    return HandleFormattingCommand(*this, id, code) || HandleSettingsCommand(*this, id, code);
}

INT_PTR BlockEditor::OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
    switch (msg) {
    case WM_SIZE:
        if (wp != SIZE_MINIMIZED) LayoutEditorControls(ui_, LOWORD(lp), HIWORD(lp));
        handled = true;
        return 0;
    case WM_GETMINMAXINFO:
        LimitTrackSize(*reinterpret_cast<MINMAXINFO*>(lp));
        handled = true;
        return 0;
    case WM_HSCROLL:
        if (!s_.Quiet) handled = HandleSettingsSlider(*this, reinterpret_cast<HWND>(lp));
        return 0;
    case WM_DESTROY:
        // Before the controls go: the editing area gets its own procedure
        // back, and nothing reaches the controls through the handles.
        TearDown();
        return 0;
    }
    return 0;
}

// The author cannot make the editor smaller than its rows can be laid out
// in, unless the work area itself is smaller: then it may be as large as the
// work area, which is the size it opens at.
void BlockEditor::LimitTrackSize(MINMAXINFO& limits) const {
    if (!window()) return;
    const ClientSize least = EditorMinimumClient(ScreenDpi());
    RECT rc{0, 0, least.w, least.h};
    AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_EXSTYLE)));
    const RECT work = WorkAreaOf(window());
    limits.ptMinTrackSize.x = std::min<LONG>(rc.right - rc.left, work.right - work.left);
    limits.ptMinTrackSize.y = std::min<LONG>(rc.bottom - rc.top, work.bottom - work.top);
}

void BlockEditor::ShowCurrentBlock() {
    const BlockRecord& b = Current();
    LoadBlockIntoEditor(*this, b, s_.Work.Current, s_.Work.Count());
    if (ui_.Background) EnableWindow(ui_.Background, b.BgTransparent ? FALSE : TRUE);
    ShowKindControls(ui_, b.Kind == 1);
    if (b.Kind == 1) DrawImagePreview(ui_, b.ImgPath, b.ImgLayout, b.ImgOpacity, b.Bg, b.BgTransparent);
}

bool BlockEditor::OnKindChanged() {
    const bool image = Checked(ui_.KindImage);
    ShowKindControls(ui_, image);
    if (image) RedrawPreviewFromControls(*this);
    return true;
}

bool BlockEditor::OnPrev() {
    if (!CanMovePrev(s_.Work)) return true;
    StoreEditorIntoBlock(ui_, Current());
    --s_.Work.Current;
    ShowCurrentBlock();
    return true;
}

bool BlockEditor::OnNext() {
    if (!CanMoveNext(s_.Work)) return true;
    StoreEditorIntoBlock(ui_, Current());
    ++s_.Work.Current;
    ShowCurrentBlock();
    return true;
}

bool BlockEditor::OnAddBlock() {
    if (s_.Work.Count() >= s_.Work.Capacity - 1) return true;  // full: silently nothing
    StoreEditorIntoBlock(ui_, Current());
    InsertBlockAfterCurrent(s_.Work);
    LoadBlockIntoEditor(*this, Current(), s_.Work.Current, s_.Work.Count());
    if (ui_.Background) EnableWindow(ui_.Background, TRUE);
    ResetEditorFormat(ui_.EditArea);
    SyncFormattingToolbar(*this);
    ShowKindControls(ui_, 0);
    return true;
}

bool BlockEditor::OnDelBlock() {
    if (s_.Work.Count() < 2) {
        MessageBoxW(window(), L"Cannot delete the last block.", kMessageCaption, MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (MessageBoxW(window(), L"Delete this block?", kMessageCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;
    if (s_.Done) return true;  // the editor was closed while the question was open
    DropCurrentBlock(s_.Work);
    ShowCurrentBlock();
    return true;
}

bool BlockEditor::OnSave() {
    StoreEditorIntoBlock(ui_, Current());
    s_.Saved = 1;
    s_.Done = true;
    End(1);
    return true;
}

void BlockEditor::TearDown() {
    s_.Done = true;
    if (ui_.EditArea && ui_.EditAreaPrevProc)
        SetWindowLongPtrW(ui_.EditArea, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ui_.EditAreaPrevProc));
    ui_ = EditorControls{};
}

std::optional<BlockArray> RunBlockEditor(HWND owner, const BlockArray& blocks) {
    // A second request while an editor (or any design-time dialog) is open
    // is not shown: design-time windows never nest.
    if (DesignTimeWindowOpen()) return std::nullopt;
    try {
        BlockEditor editor(MakeWorkingCopy(blocks));
        EnsureRichEditLoaded();
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);

        DialogFrame frame;
        frame.caption = kEditorTitle;
        frame.clientWidth = 820;
        frame.clientHeight = 766;
        frame.resizable = true;
        // The host's windows stay usable while the editor is open.
        frame.disableOwner = false;
        if (editor.Run(owner, frame) != 1 || !editor.saved()) return std::nullopt;
        return editor.TakeBlocks();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace pn
