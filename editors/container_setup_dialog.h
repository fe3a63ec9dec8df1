// The design-time dialog of pnCreateContainer: rectangle, orientation,
// scroll bars, scroll bar width and block gap.
#pragma once

#include "host/host_bridge.h"

#include <windows.h>

namespace pn {

// Asks for the rectangle, then shows "pnCreateContainer - Container Setup".
// 1 when the five parameters were written, 0 (nothing written) otherwise.
int ContainerSetupDialog(ParamArray params, HWND owner);

}  // namespace pn
