// The automatic scroll: one process-wide 20 ms thread timer advancing every
// container that scrolls by itself, by the time a high-resolution clock
// shows since its last tick.
#pragma once

#include "container/auto_scroll_options.h"
#include "container/container_instance.h"

#include <cstdint>
#include <string>

namespace pn {

// Starts a container scrolling by itself: `speed` in tenths of a pixel per
// 20 ms (1 to 70), wrapping at the end when `loop`, its scroll bars hidden
// while it runs when `hideBar`. Resets a pause in progress but keeps the
// pause settings, and starts the timer. A container already scrolling keeps
// its speed and flags. The options add holds (pointer, focus) and keep a
// scroll with `motion` from starting while the system shows no animations.
void StartAutoScroll(ContainerInstance& c, std::int32_t speed, bool loop, bool hideBar,
                     const AutoScrollOptions& options = {});
// Stops it where it is: the blocks and scroll bars come back as the layout
// places them, and the timer stops when no container scrolls any more.
// Nothing happens to a container that is not scrolling.
void StopAutoScroll(ContainerInstance& c);
// The blocks to pause at (comma-separated names or indices) and the pause
// length; they take effect at the next tick, also while a scroll runs.
void SetAutoScrollPauses(ContainerInstance& c, std::wstring blocks, std::int32_t pauseMs);

void StartAutoScrollTimer();
void StopAutoScrollTimer();
bool AutoScrollTimerRunning();
// Whether any registered container scrolls by itself.
bool AnyContainerScrolling();

// The timer's callback: steps every scrolling container in slot order and
// stops the timer when none scrolls any more.
void CALLBACK AutoScrollTimerProc(HWND wnd, UINT msg, UINT_PTR id, DWORD time) noexcept;

// Movement of one step: non-zero when the container moved (or began a
// pause) horizontally or vertically.
struct AutoScrollMove {
    int dx = 0;
    int dy = 0;
};
// Advances the container for the time since its last step.
AutoScrollMove AutoScrollStep(ContainerInstance& c);

// The automatic scroll's clock: QueryPerformanceCounter's count, and its
// counts per second.
std::int64_t AutoScrollClockNow();
std::int64_t AutoScrollClockFrequency();
// Puts a container whose scroll has ended back to its normal state: block
// hosts shown (unless hidden), the layout run, the scroll bars back.
void EndAutoScroll(ContainerInstance& c);

}  // namespace pn
