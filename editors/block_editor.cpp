// The block editor: the dialog, its working copy and the moves between blocks.
#include "editors/block_editor.h"

#include "document/content_text.h"
#include "editors/block_editor_controls.h"
#include "editors/dialog_support.h"
#include "editors/format_toolbar.h"
#include "editors/image_settings.h"
#include "host/module_state.h"

#include <commctrl.h>

namespace pn {

namespace {

EditorControls g_ui;
EditorSession* g_session = nullptr;

constexpr wchar_t kEditorTitle[] = L"Panelora - Block Editor v3.0";
constexpr wchar_t kMessageCaption[] = L"Panelora";

class BlockEditorDialog : public ModalDialog {
public:
    explicit BlockEditorDialog(EditorSession& session) : s_(session) {}

protected:
    bool OnCreate() override {
        g_ui.Dialog = window();
        g_ui.Font = font();
        RECT rc{};
        GetClientRect(window(), &rc);
        CreateEditorControls(window(), rc.right, rc.bottom);
        if (g_ui.EditArea) {
            g_ui.EditAreaPrevProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                g_ui.EditArea, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorTextProc)));
        }
        return true;
    }

    // The first block is shown once the window is on screen, so that its
    // preview is not painted over by the window's first paint.
    void OnShown() override { ShowCurrentBlock(); }

    // Enter in a field must not end the editor: only "OK - Save" saves.
    void OnOk() override {}
    // "Cancel" and the close box.
    void OnCancel() override { End(0); }

    // Escape would throw away every edit of the session, so it only closes an
    // open drop-down list here.
    bool PreTranslate(MSG& msg) override {
        if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return false;
        if (msg.hwnd != window() && !IsChild(window(), msg.hwnd)) return false;
        HWND focus = GetFocus();
        for (HWND combo : {focus, focus ? GetParent(focus) : nullptr})
            if (combo && (combo == g_ui.FontList || combo == g_ui.SizeList || combo == g_ui.ImgLayout ||
                          combo == g_ui.BgLayout) &&
                SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
                return false;
        return true;
    }

    bool OnCommand(int id, int code, HWND) override {
        if (s_.Loading || s_.Done) return true;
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
        return HandleFormattingCommand(id, code) || HandleSettingsCommand(id, code);
    }

    INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
        switch (msg) {
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) LayoutEditorControls(LOWORD(lp), HIWORD(lp));
            handled = true;
            return 0;
        case WM_HSCROLL:
            if (!s_.Loading) handled = HandleSettingsSlider(reinterpret_cast<HWND>(lp));
            return 0;
        case WM_DESTROY:
            // Before the controls go: the editing area gets its own procedure
            // back, and nothing reaches the controls through the handles.
            TearDown();
            return 0;
        }
        return 0;
    }

private:
    BlockRecord& Current() { return s_.Work.Blocks[static_cast<std::size_t>(s_.Work.Current)]; }

    void ShowCurrentBlock() {
        const BlockRecord& b = Current();
        LoadBlockIntoEditor(b, s_.Work.Current, s_.Work.Count());
        if (g_ui.Background) EnableWindow(g_ui.Background, b.BgTransparent ? FALSE : TRUE);
        ShowKindControls(b.Kind == 1);
        if (b.Kind == 1) DrawImagePreview(b.ImgPath, b.ImgLayout, b.ImgOpacity, b.Bg, b.BgTransparent);
    }

    bool OnKindChanged() {
        const bool image = Checked(g_ui.KindImage);
        ShowKindControls(image);
        if (image) RedrawPreviewFromControls();
        return true;
    }

    bool OnPrev() {
        if (!CanMovePrev(s_.Work)) return true;
        StoreEditorIntoBlock(Current());
        --s_.Work.Current;
        ShowCurrentBlock();
        return true;
    }

    bool OnNext() {
        if (!CanMoveNext(s_.Work)) return true;
        StoreEditorIntoBlock(Current());
        ++s_.Work.Current;
        ShowCurrentBlock();
        return true;
    }

    bool OnAddBlock() {
        if (s_.Work.Count() >= s_.Work.Capacity - 1) return true;  // full: silently nothing
        StoreEditorIntoBlock(Current());
        InsertBlockAfterCurrent(s_.Work);
        LoadBlockIntoEditor(Current(), s_.Work.Current, s_.Work.Count());
        if (g_ui.Background) EnableWindow(g_ui.Background, TRUE);
        ResetEditorFormat(g_ui.EditArea);
        SyncFormattingToolbar(g_ui.EditArea);
        ShowKindControls(0);
        return true;
    }

    bool OnDelBlock() {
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

    bool OnSave() {
        StoreEditorIntoBlock(Current());
        s_.Saved = 1;
        s_.Done = true;
        End(1);
        return true;
    }

    void TearDown() {
        s_.Done = true;
        if (g_ui.EditArea && g_ui.EditAreaPrevProc)
            SetWindowLongPtrW(g_ui.EditArea, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_ui.EditAreaPrevProc));
        g_ui = EditorControls{};
    }

    EditorSession& s_;
};

}  // namespace

EditorControls& EditorUi() { return g_ui; }

EditorSession* CurrentEditorSession() { return g_session; }

BlockRecord* CurrentEditorBlock() {
    if (!g_session || g_session->Work.Blocks.empty()) return nullptr;
    return &g_session->Work.Blocks[static_cast<std::size_t>(g_session->Work.Current)];
}

int RunBlockEditor(HWND owner, ContainerInstance& scratch) {
    // A second request while an editor (or any design-time dialog) is open
    // would take over the open editor's module-wide handles.
    if (DesignTimeWindowOpen() || g_session) return 0;
    try {
        EditorSession session;
        session.Work = MakeWorkingCopy(scratch.Blocks);
        EnsureRichEditLoaded();
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);

        g_session = &session;
        int result = 0;
        {
            BlockEditorDialog dialog(session);
            DialogFrame frame;
            frame.caption = kEditorTitle;
            frame.clientWidth = 820;
            frame.clientHeight = 766;
            frame.resizable = true;
            // The host's windows stay usable while the editor is open.
            frame.disableOwner = false;
            result = dialog.Run(owner, frame);
        }
        g_session = nullptr;
        g_ui = EditorControls{};
        if (result != 1 || session.Saved != 1) return 0;

        // The text first: should it fail, the container keeps its blocks.
        std::wstring text = SerializeContentText(session.Work.Blocks);
        scratch.Blocks.swap(session.Work.Blocks);
        scratch.ContentText.swap(text);
        return 1;
    } catch (...) {
        g_session = nullptr;
        g_ui = EditorControls{};
        return 0;
    }
}

}  // namespace pn
