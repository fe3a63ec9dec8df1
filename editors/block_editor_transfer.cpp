// Moving one block between the editor's controls and its working-copy
// record, row by row through the transfer table (editor_values.h).
#include "editors/block_editor.h"

#include "document/rtf_stream.h"
#include "editors/format_toolbar.h"

#include <commctrl.h>
#include <richedit.h>

#include <optional>

namespace pn {

namespace {

void SetText(HWND wnd, const std::wstring& text) {
    if (wnd) SetWindowTextW(wnd, text.c_str());
}

ControlValue ReadControl(HWND wnd, FieldKind kind) {
    ControlValue v;
    switch (kind) {
    case FieldKind::Check: v.state = Checked(wnd) ? 1 : 0; break;
    case FieldKind::Layout: v.state = ListSelection(wnd); break;
    case FieldKind::OpacitySlider: break;  // never stored: its field is
    default: v.text = WindowText(wnd); break;
    }
    return v;
}

void WriteControl(HWND wnd, FieldKind kind, const ControlValue& v) {
    if (!wnd) return;
    switch (kind) {
    case FieldKind::Check: SetChecked(wnd, v.state != 0); break;
    case FieldKind::Layout: SendMessageW(wnd, CB_SETCURSEL, static_cast<WPARAM>(v.state), 0); break;
    case FieldKind::OpacitySlider: SendMessageW(wnd, TBM_SETPOS, TRUE, v.state); break;
    default: SetText(wnd, v.text); break;
    }
}

}  // namespace

bool Checked(HWND wnd) { return wnd && SendMessageW(wnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND wnd, bool checked) {
    if (wnd) SendMessageW(wnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int ListSelection(HWND list) { return list ? static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)) : -1; }

void LoadBlockIntoEditor(BlockEditor& editor, const BlockRecord& block, int index, int count) {
    const EditorControls& ui = editor.controls();
    // Setting the controls raises their change notifications; the handlers
    // ignore them while this runs.
    BlockEditor::QuietScope quiet(editor);
    const bool image = block.Kind == 1;
    SetText(ui.BlockLabel, BlockLabelText(index, count));
    SetChecked(ui.KindImage, image);
    SetChecked(ui.KindText, !image);
    LoadFieldsFromBlock(block, [&ui](const FieldRow& row, const ControlValue& v) {
        WriteControl(ui.Item(row.control), row.kind, v);
    });
    // An image block leaves the text set as it was, the editing area too.
    if (image) return;
    if (ui.EditArea) {
        SetEditorRtf(ui.EditArea, block.RTF);
        if (block.BgTransparent)
            SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 1, 0);
        else
            SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(block.Bg));
    }
    SyncFormattingToolbar(editor);
}

void StoreEditorIntoBlock(const EditorControls& ui, BlockRecord& block) {
    const bool image = Checked(ui.KindImage);
    // Without the editing area a text block keeps its RTF.
    std::optional<std::wstring> rtf;
    if (!image && ui.EditArea) rtf = StreamRtfOut(ui.EditArea);
    StoreFieldsIntoBlock([&ui](const FieldRow& row) { return ReadControl(ui.Item(row.control), row.kind); }, image,
                         rtf, block);
}

}  // namespace pn
