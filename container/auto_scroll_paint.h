// What the screen does while a container scrolls by itself: a tick moves the
// scroll host's pixels and its block windows together by the whole-pixel
// step, so that only the strip the step uncovers is painted, then places the
// block windows the move did not reach.
#pragma once

#include "container/container_instance.h"

namespace pn {

// Brings the screen from the painted position to the current one after a
// tick moved the container: the view scrolled by the difference, the blocks
// near the view placed, the bar's thumb moved. A tick that began a pause
// leaves no difference to scroll by (the step puts the painted position on
// the pause target), so everything is placed and repainted instead.
void ShowAutoScrollMove(ContainerInstance& c);

// The whole view painted afresh at the current position, the blocks near it
// placed first. Ticks keep the pixels on screen and paint only what they
// uncover, so a scroll starts from a view painted at its position; a pause
// that begins, and a position set without a tick, repaint it too.
void RepaintWholeView(ContainerInstance& c);

// After it every block window near the view (80 pixels either side of it,
// a looping scroll's repeated first blocks included) is shown at the place
// the position gives it, and every other one is hidden. With `redraw` a
// window that moves or appears repaints what of it is in view; without it
// the caller repaints the whole view.
void PlaceBlocksNearView(ContainerInstance& c, bool redraw);

// A timer tick begins: from here to FinishTickPaints the bars of all
// containers share a small number of thumb repaints, and a thumb that moved
// beyond them is repainted on a later tick (ShowWaitingBarThumb).
void BeginTickPaints();

// Repaints a bar whose thumb moved on an earlier tick while the other
// containers' bars took the repaints, when this tick still has one.
void ShowWaitingBarThumb(ContainerInstance& c);

// Ends a tick: the paints of every container go to the screen together,
// once per tick rather than once per window, when `painted`.
void FinishTickPaints(bool painted);

// The scroll host's WM_PAINT while the container scrolls by itself.
LRESULT PaintWhileAutoScrolling(ContainerInstance& c, HWND wnd);

}  // namespace pn
