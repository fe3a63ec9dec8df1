// The block editor's picture and colour settings: the file dialogs, the
// opacity slider and field pairs, the colour buttons, "Transparent" and the
// preview of an image block over its background.
#pragma once

#include <windows.h>

#include <string>

namespace pn {

class BlockEditor;
struct EditorControls;

// Paints the preview area now (it is not kept: a later repaint of the area
// does not bring it back). Host variables in the path are resolved first.
void DrawImagePreview(const EditorControls& ui, const std::wstring& path, int layout, int opacity,
                      COLORREF background, int transparent);
// The preview from what the image controls hold now.
void RedrawPreviewFromControls(BlockEditor& editor);

// The standard open-file dialog for PNG pictures; the empty text when
// cancelled.
std::wstring BrowseForPng(HWND owner, const std::wstring& title, const std::wstring& current);

// The settings controls' handlers; true when `id` was one of them.
bool HandleSettingsCommand(BlockEditor& editor, int id, int code);
// A slider reported a move (WM_HSCROLL); true when it was one of the editor's.
bool HandleSettingsSlider(BlockEditor& editor, HWND slider);

}  // namespace pn
