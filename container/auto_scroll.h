// The automatic scroll: one process-wide 20 ms thread timer advancing every
// container that scrolls by itself.
#pragma once

#include "container/container_instance.h"

namespace pn {

void StartAutoScrollTimer();
void StopAutoScrollTimer();
bool AutoScrollTimerRunning();

// The timer's callback: steps every scrolling container in slot order and
// stops the timer when none scrolls any more.
void CALLBACK AutoScrollTimerProc(HWND wnd, UINT msg, UINT_PTR id, DWORD time) noexcept;

// Movement of one step: non-zero when the container moved (or began a
// pause) horizontally or vertically.
struct AutoScrollMove {
    int dx = 0;
    int dy = 0;
};
// Advances the container by the whole periods elapsed since its last step.
AutoScrollMove AutoScrollStep(ContainerInstance& c);
// Asks the scroll host and its children to repaint without erasing; the
// scroll host's paint moves the block windows.
void RedrawContainer(ContainerInstance& c);
// Puts a container whose scroll has ended back to its normal state: block
// hosts shown (unless hidden), the layout run, the scroll bars back.
void EndAutoScroll(ContainerInstance& c);

}  // namespace pn
