// What screen readers find on a linked image block: an accessibility object
// that reports a link with the block's name, wrapping the standard object
// the system makes for the window. The accessibility library is loaded when
// a reader first asks, so the plug-in imports nothing for it.
#pragma once

#include <windows.h>

namespace pn {

// The answer to WM_GETOBJECT for OBJID_CLIENT on the linked block host
// `wnd`, with the message's wParam; 0 when none can be made, and the caller
// answers as for any other window.
LRESULT LinkAccessibleResult(HWND wnd, WPARAM wp);

// Runs a reader's call that one of COM's threads sent to a block host
// (BlockAccessibleCallMessage, the call in lParam), when it is one.
void RunForwardedAccessibleCall(LPARAM call);

}  // namespace pn
