// The block editor: a modal dialog over a working copy of a container's
// blocks. One BlockEditor object owns the dialog's controls and the editing
// session; the formatting toolbar, the image settings and the transfer
// between controls and records are handed it (or its controls) by the caller.
#pragma once

#include "document/block_record.h"
#include "editors/block_editor_controls.h"
#include "editors/dialog_support.h"
#include "editors/editor_values.h"

#include <windows.h>

#include <optional>

namespace pn {

// What one editing session holds besides its controls.
struct EditorSession {
    WorkingCopy Work;
    int Saved = 0;
    bool Done = false;  // closing: no handler runs any more
    int Quiet = 0;      // nonzero while the program sets controls: their handlers stay quiet
};

class BlockEditor : public ModalDialog {
public:
    explicit BlockEditor(WorkingCopy work);

    // The editor whose dialog window is `dialog`, or null.
    static BlockEditor* FromWindow(HWND dialog);

    const EditorControls& controls() const { return ui_; }
    WorkingCopy& work() { return s_.Work; }
    bool saved() const { return s_.Saved == 1; }
    // The record shown in the controls, or null.
    BlockRecord* currentBlock();
    // The edited blocks; the editor is left without any.
    BlockArray TakeBlocks() { return std::move(s_.Work.Blocks); }

    // While one lives, controls set by the program raise no handler.
    class QuietScope {
    public:
        explicit QuietScope(BlockEditor& e) : e_(e) { ++e_.s_.Quiet; }
        ~QuietScope() { --e_.s_.Quiet; }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        BlockEditor& e_;
    };

protected:
    bool OnCreate() override;
    void OnShown() override;
    void OnOk() override;
    void OnCancel() override;
    bool PreTranslate(MSG& msg) override;
    bool OnCommand(int id, int code, HWND control) override;
    INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override;

private:
    BlockRecord& Current() { return s_.Work.Blocks[static_cast<std::size_t>(s_.Work.Current)]; }
    void ShowCurrentBlock();
    void LimitTrackSize(MINMAXINFO& limits) const;
    bool OnKindChanged();
    bool OnPrev();
    bool OnNext();
    bool OnAddBlock();
    bool OnDelBlock();
    bool OnSave();
    void TearDown();

    EditorControls ui_;
    EditorSession s_;
};

// Edits `blocks` in a working copy. The edited blocks when the author saved;
// nothing on cancel or when an editor (or another design-time dialog) is
// already open, in which case nothing is shown.
std::optional<BlockArray> RunBlockEditor(HWND owner, const BlockArray& blocks);

}  // namespace pn
