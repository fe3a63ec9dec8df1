#include "container/block_host.h"

namespace pn {

LRESULT CALLBACK BlockHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    return DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace pn
