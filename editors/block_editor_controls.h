// The open block editor's state: its control handles and working copy. Only
// one editor exists at a time; the formatting toolbar, the image settings and
// the editing area's subclass procedure reach the controls through here.
// Everything is set when the dialog is built and cleared when it closes.
#pragma once

#include "editors/dialog_support.h"
#include "editors/editor_values.h"

#include <windows.h>

namespace pn {

// Command identifiers of the editor's controls.
enum EditorControlId : int {
    IdPrev = 1001, IdBlockLabel, IdNext, IdAddBlock, IdDelBlock, IdNameLabel, IdName,
    IdKindLabel, IdKindText, IdKindImage,
    IdCut, IdCopy, IdPaste, IdUndo, IdRedo, IdSelectAll,
    IdPngLabel, IdPngPath, IdPngBrowse,
    IdFontList, IdSizeList, IdBold, IdItalic, IdUnderline, IdStrike, IdTextColor,
    IdAlignLeft, IdAlignCenter, IdAlignRight, IdAlignJustify, IdBullets, IdNumbering,
    IdImgLayoutLabel, IdImgLayout, IdImgOpacityLabel, IdImgOpacitySlider, IdImgOpacityField,
    IdSizeLabel, IdBlockSize, IdSizeHint, IdSelectable, IdTextHideSB,
    IdGoSubLabel, IdGoSub, IdGoSubHint, IdImgHideSB,
    IdBgLabel, IdBackground, IdTransparent, IdBorderLabel, IdBorderColor, IdWidthLabel, IdBorderW,
    IdPadLabel, IdInsetLabel, IdPadL, IdPadT, IdPadR, IdPadB,
    IdBgImgLabel, IdBgPath, IdBgBrowse, IdBgClear, IdBgLayoutLabel, IdBgLayout,
    IdBgOpacityLabel, IdBgOpacitySlider, IdBgOpacityField,
    IdPreviewLabel, IdPreview, IdEditArea, IdSave, IdCancel,
    IdLastControl
};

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
    HWND Pad[4] = {nullptr, nullptr, nullptr, nullptr};
    HWND BgImgLabel = nullptr, BgPath = nullptr, BgBrowse = nullptr, BgClear = nullptr;
    HWND BgLayoutLabel = nullptr, BgLayout = nullptr;
    HWND BgOpacityLabel = nullptr, BgOpacitySlider = nullptr, BgOpacityField = nullptr;
    HWND PreviewLabel = nullptr, Preview = nullptr;
    HWND EditArea = nullptr;
    HWND Save = nullptr, Cancel = nullptr;

    WNDPROC EditAreaPrevProc = nullptr;  // put back before the dialog goes
    HFONT Font = nullptr;                // the message font the controls use
};

struct EditorSession {
    WorkingCopy Work;
    int Saved = 0;
    bool Done = false;
    int Loading = 0;  // nonzero while the program sets controls: their handlers stay quiet
};

// The open editor's controls; all handles null when no editor is open.
EditorControls& EditorUi();
// The open editor's session, or null.
EditorSession* CurrentEditorSession();
// The record shown in the controls, or null.
BlockRecord* CurrentEditorBlock();

// Pixels at 96 dpi scaled to the screen's density.
inline int EditorScale(int pixels) { return ScaleToScreen(pixels); }

// Builds every control of the dialog at its place (client size w x h).
void CreateEditorControls(HWND dialog, int w, int h);
// Moves what follows the client size.
void LayoutEditorControls(int w, int h);

void ShowKindControls(int isImage);
void LoadBlockIntoEditor(const BlockRecord& block, int index, int count);
void StoreEditorIntoBlock(BlockRecord& block);

// Small helpers shared by the editor's files (WindowText comes from the
// dialog support).
bool Checked(HWND wnd);
void SetChecked(HWND wnd, bool checked);
int ListSelection(HWND list);

}  // namespace pn
