// The block editor's rich-text commands: character and paragraph formats of
// the editing area's selection, the toolbar that shows them, the edit
// buttons, the editing area's context menu and the colour dialog.
#pragma once

#include <windows.h>

#include <string>

namespace pn {

class BlockEditor;

// Sets the selection's character format; a size of 0 or less, a colour below
// 0 and an empty face are left out of the record (the mask decides).
void ApplyCharFormat(HWND wnd, DWORD mask, DWORD effects, int points, const std::wstring& face, long long color);
// The selection's effect bits as the control reports them; 0 without a window.
DWORD GetSelectionEffects(HWND wnd);
void ApplyAlignment(HWND wnd, WORD alignment);
// 0 removes bullets and numbering, 1 sets bullets, 2 sets numbers 1., 2., ...
void ApplyListStyle(HWND wnd, int style);
// The whole content in the default format (Arial 11 pt, automatic colour,
// left), the caret at the start.
void ResetEditorFormat(HWND wnd);
// The font and size lists and the ten captions from the editing area's
// selection.
void SyncFormattingToolbar(BlockEditor& editor);
// Installed on the editing area: the context menu, and the toolbar catching
// up after a key release or a click. The editor is found through the area's
// parent, the editor's dialog.
LRESULT CALLBACK EditorTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
// The chosen colour (0x00BBGGRR), or -1 when cancelled or failed.
long long PickColor(HWND owner, COLORREF initial);

// The toolbar's and edit buttons' handlers; true when `id` was one of them.
bool HandleFormattingCommand(BlockEditor& editor, int id, int code);

}  // namespace pn
