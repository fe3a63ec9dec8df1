// Moving RTF into and out of RichEdit windows through the stream messages.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pn {

extern const wchar_t kEmptyRtf[];  // "{\rtf1\ansi }"

// Replaces the window's whole content and sets the event mask to
// ENM_REQUESTRESIZE. Does nothing for a null window or an empty RTF.
void StreamRtfIn(HWND wnd, std::wstring_view rtf);
// The editor's variant: an empty RTF shows an empty document, and the text
// wraps at the window's width.
void SetEditorRtf(HWND wnd, std::wstring_view rtf);
// The window's whole content as RTF; kEmptyRtf when nothing can be read.
std::wstring StreamRtfOut(HWND wnd);

}  // namespace pn
