// The scroll host: one window per container holding its block windows and
// scroll bars; turns bars, wheel and keys into moves of the scroll position
// (container/scroll_position.h).
#pragma once

#include "container/container_instance.h"

namespace pn {

LRESULT CALLBACK ScrollHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

}  // namespace pn
