// The scroll host: one window per container holding its block windows and
// scroll bars; turns bars, wheel and keys into scroll positions.
#pragma once

#include "container/container_instance.h"

namespace pn {

LRESULT CALLBACK ScrollHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

void ScrollVertically(ContainerInstance& c, int delta);
void ScrollHorizontally(ContainerInstance& c, int delta);

}  // namespace pn
