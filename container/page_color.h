// The colour of the host page under a container, which the scroll host
// paints around the blocks and transparent blocks show through.
#pragma once

#include <windows.h>

namespace pn {

// What the page shows at client point (4, 4) of the host rectangle, taken
// before any of the container's windows cover it.
//
// The screen alone is no witness: a tooltip, another program's window or a
// screen reader's focus box over the rectangle at that moment would give
// its own colour. So the rectangle is first asked to paint that point into a
// one-pixel bitmap as it paints itself (WM_ERASEBKGND, then WM_PRINTCLIENT),
// and what it paints is the colour. A rectangle that paints nothing there
// (it lets the page show through, or it paints only into the context of its
// own WM_PAINT) is read from the screen while nothing covers the point;
// when something does, the windows the rectangle lies in are asked to paint
// the point in the same way, from the innermost out, and the screen is read
// only when none of them paints it either. When neither a print nor the
// screen gives a colour (nothing prints and the rectangle is off the
// screen), the colour is white.
COLORREF SamplePageColor(HWND rect);

}  // namespace pn
