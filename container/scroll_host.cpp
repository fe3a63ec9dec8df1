#include "container/scroll_host.h"

namespace pn {

LRESULT CALLBACK ScrollHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    return DefWindowProcW(wnd, msg, wp, lp);
}

void ScrollVertically(ContainerInstance&, int) {}
void ScrollHorizontally(ContainerInstance&, int) {}

}  // namespace pn
