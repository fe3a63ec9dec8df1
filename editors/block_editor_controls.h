// The block editor's controls: their handles, where each one is built, which
// kind of block shows it, and the moves of one block between them and its
// record. The editor object (block_editor.h) owns one set of these.
#pragma once

#include "editors/dialog_support.h"
#include "editors/editor_control_ids.h"
#include "editors/editor_layout.h"
#include "editors/editor_values.h"

#include <windows.h>

namespace pn {

class BlockEditor;

struct EditorControls {
    HWND Dialog = nullptr;
    HWND Prev = nullptr, BlockLabel = nullptr, Next = nullptr, AddBlock = nullptr, DelBlock = nullptr;
    HWND NameLabel = nullptr, Name = nullptr;
    HWND KindLabel = nullptr, KindText = nullptr, KindImage = nullptr;
    HWND Cut = nullptr, Copy = nullptr, Paste = nullptr, Undo = nullptr, Redo = nullptr, SelectAll = nullptr;
    HWND PngLabel = nullptr, PngPath = nullptr, PngBrowse = nullptr;
    HWND FontList = nullptr, SizeList = nullptr;
    HWND Bold = nullptr, Italic = nullptr, Underline = nullptr, Strike = nullptr, TextColor = nullptr;
    HWND AlignLeft = nullptr, AlignCenter = nullptr, AlignRight = nullptr, AlignJustify = nullptr;
    HWND Bullets = nullptr, Numbering = nullptr;
    HWND ImgLayoutLabel = nullptr, ImgLayout = nullptr;
    HWND ImgOpacityLabel = nullptr, ImgOpacitySlider = nullptr, ImgOpacityField = nullptr;
    HWND SizeLabel = nullptr, BlockSize = nullptr, SizeHint = nullptr;
    HWND Selectable = nullptr, TextHideSB = nullptr;
    HWND GoSubLabel = nullptr, GoSub = nullptr, GoSubHint = nullptr, ImgHideSB = nullptr;
    HWND BgLabel = nullptr, Background = nullptr, Transparent = nullptr;
    HWND BorderLabel = nullptr, BorderColor = nullptr, WidthLabel = nullptr, BorderW = nullptr;
    HWND PadLabel = nullptr, InsetLabel = nullptr;
    HWND PadL = nullptr, PadT = nullptr, PadR = nullptr, PadB = nullptr;
    HWND BgImgLabel = nullptr, BgPath = nullptr, BgBrowse = nullptr, BgClear = nullptr;
    HWND BgLayoutLabel = nullptr, BgLayout = nullptr;
    HWND BgOpacityLabel = nullptr, BgOpacitySlider = nullptr, BgOpacityField = nullptr;
    HWND PreviewLabel = nullptr, Preview = nullptr;
    HWND EditArea = nullptr;
    HWND Save = nullptr, Cancel = nullptr;

    WNDPROC EditAreaPrevProc = nullptr;  // put back before the dialog goes
    HFONT Font = nullptr;                // the message font the controls use
    EditorLayout Placed;                 // where the controls were put last

    // The control with command identifier `id`; null when it was not built.
    HWND Item(int id) const;
};

// Builds every control of `ui.Dialog` at its place (client size w x h).
// False, with one trace line, when Windows refused one (a process at its
// window quota): the editor then closes at once. Without the RichEdit class
// the editor runs without its editing area, and that is no refusal.
bool CreateEditorControls(EditorControls& ui, int w, int h);
// Moves what follows the client size: on a client narrower than the
// editor's full width, every row is laid out again.
void LayoutEditorControls(EditorControls& ui, int w, int h);

void ShowKindControls(const EditorControls& ui, int isImage);

// Fills the controls from one record of the working copy and, for a text
// block, brings the formatting toolbar up to date; the controls' handlers
// stay quiet meanwhile.
void LoadBlockIntoEditor(BlockEditor& editor, const BlockRecord& block, int index, int count);
// Reads the controls back into one record of the working copy.
void StoreEditorIntoBlock(const EditorControls& ui, BlockRecord& block);

// Small helpers shared by the editor's files (WindowText comes from the
// dialog support).
bool Checked(HWND wnd);
void SetChecked(HWND wnd, bool checked);
int ListSelection(HWND list);

}  // namespace pn
