// Moving one block between the editor's controls and its working-copy record.
#include "editors/block_editor_controls.h"

#include "document/rtf_stream.h"
#include "editors/format_toolbar.h"

#include <commctrl.h>
#include <richedit.h>

namespace pn {

namespace {

// The controls' values; the editing area's RTF only when asked, since
// streaming it out is the one costly read.
EditorFields ReadFields(bool withRtf) {
    const EditorControls& ui = EditorUi();
    EditorFields f;
    f.Name = WindowText(ui.Name);
    f.BorderW = WindowText(ui.BorderW);
    f.PadL = WindowText(ui.Pad[0]);
    f.PadT = WindowText(ui.Pad[1]);
    f.PadR = WindowText(ui.Pad[2]);
    f.PadB = WindowText(ui.Pad[3]);
    f.BlockSize = WindowText(ui.BlockSize);
    f.Transparent = Checked(ui.Transparent);
    f.ImageChecked = Checked(ui.KindImage);
    f.ImgPath = WindowText(ui.PngPath);
    f.ImgOpacity = WindowText(ui.ImgOpacityField);
    f.ImgLayout = ListSelection(ui.ImgLayout);
    f.LinkSub = WindowText(ui.GoSub);
    f.ImgHideSB = Checked(ui.ImgHideSB);
    f.Selectable = Checked(ui.Selectable);
    f.TextHideSB = Checked(ui.TextHideSB);
    f.BgImgPath = WindowText(ui.BgPath);
    f.BgImgOpacity = WindowText(ui.BgOpacityField);
    f.BgImgLayout = ListSelection(ui.BgLayout);
    f.HasRtf = ui.EditArea != nullptr;
    if (withRtf && f.HasRtf) f.Rtf = StreamRtfOut(ui.EditArea);
    return f;
}

void SetText(HWND wnd, const std::wstring& text) {
    if (wnd) SetWindowTextW(wnd, text.c_str());
}

void SetSlider(HWND slider, int position) {
    if (slider) SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

void SetListSelection(HWND list, int index) {
    if (list) SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace

bool Checked(HWND wnd) { return wnd && SendMessageW(wnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND wnd, bool checked) {
    if (wnd) SendMessageW(wnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int ListSelection(HWND list) { return list ? static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)) : -1; }

void LoadBlockIntoEditor(const BlockRecord& block, int index, int count) {
    EditorControls& ui = EditorUi();
    EditorSession* session = CurrentEditorSession();
    // Setting the controls raises their change notifications; the handlers
    // ignore them while this runs.
    if (session) ++session->Loading;
    EditorFields f = ReadFields(false);
    LoadFieldsFromBlock(block, f);

    SetText(ui.Name, f.Name);
    SetText(ui.BorderW, f.BorderW);
    SetText(ui.Pad[0], f.PadL);
    SetText(ui.Pad[1], f.PadT);
    SetText(ui.Pad[2], f.PadR);
    SetText(ui.Pad[3], f.PadB);
    SetText(ui.BlockSize, f.BlockSize);
    SetChecked(ui.Transparent, f.Transparent);
    SetText(ui.BlockLabel, BlockLabelText(index, count));
    SetChecked(ui.KindImage, f.ImageChecked);
    SetChecked(ui.KindText, !f.ImageChecked);
    SetText(ui.PngPath, f.ImgPath);
    SetText(ui.ImgOpacityField, f.ImgOpacity);
    SetSlider(ui.ImgOpacitySlider, f.ImgOpacitySlider);
    SetText(ui.GoSub, f.LinkSub);
    SetChecked(ui.ImgHideSB, f.ImgHideSB);
    SetListSelection(ui.ImgLayout, f.ImgLayout);

    if (!f.ImageChecked) {
        if (ui.EditArea) {
            SetEditorRtf(ui.EditArea, block.RTF);
            if (block.BgTransparent)
                SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 1, 0);
            else
                SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(block.Bg));
        }
        SetChecked(ui.Selectable, f.Selectable);
        SetChecked(ui.TextHideSB, f.TextHideSB);
        SetText(ui.BgPath, f.BgImgPath);
        SetText(ui.BgOpacityField, f.BgImgOpacity);
        SetSlider(ui.BgOpacitySlider, f.BgImgOpacitySlider);
        SetListSelection(ui.BgLayout, f.BgImgLayout);
        SyncFormattingToolbar(ui.EditArea);
    }
    if (session) --session->Loading;
}

void StoreEditorIntoBlock(BlockRecord& block) {
    const EditorControls& ui = EditorUi();
    const bool image = Checked(ui.KindImage);
    StoreFieldsIntoBlock(ReadFields(!image), block);
}

}  // namespace pn
