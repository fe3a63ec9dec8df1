// Command identifiers of the block editor's controls, in creation order.
// Plain numbers, so that the window-free transfer rules can name controls.
#pragma once

namespace pn {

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

}  // namespace pn
