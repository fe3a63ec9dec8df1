// The block host: one window per block; paints background, picture and
// border, measures text for the layout and turns clicks into host calls.
#pragma once

#include "document/block_record.h"

#include <windows.h>

namespace pn {

LRESULT CALLBACK BlockHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

// What a click on the block runs: for a linked image block, "[pnClickedBlock]"
// set to its name and its subroutine, when the host has its script service
// and the name may be sent. The subroutine may destroy the block's container,
// so callers touch nothing of it afterwards.
void ActivateBlock(const BlockRecord& b);

// True when the window's client area fills it, as a block host's does and a
// text window's without bars. The block windows answer the frame paint of
// such a window themselves: the default procedure draws nothing there but
// takes a window DC for it, and under Wine the next move of the block drops
// that DC again at three round trips to the window server; an automatic
// scroll paints and moves blocks on every tick.
bool FrameIsEmpty(HWND wnd);

}  // namespace pn
