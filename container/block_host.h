// The block host: one window per block; paints background, picture and
// border, measures text for the layout and turns clicks into host calls.
#pragma once

#include <windows.h>

namespace pn {

LRESULT CALLBACK BlockHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

}  // namespace pn
