// The subclass procedure on a host rectangle that carries a container, and
// the private commands it accepts through ContainerCommandMessage.
#pragma once

#include <windows.h>

namespace pn {

// wParam values of ContainerCommandMessage (WM_USER + 250); others do nothing.
enum ContainerCommand : WPARAM {
    kCommandHideScrollHost = 1,
    kCommandShowScrollHost = 2,  // shown, laid out, visibility refreshed
    kCommandDestroy = 3,
    kCommandFitScrollHost = 4,   // fitted to the rectangle as on WM_SIZE
};

LRESULT CALLBACK RectSubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

}  // namespace pn
