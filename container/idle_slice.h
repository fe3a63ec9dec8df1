// Work the scroll host does a few milliseconds at a time from a timer of its
// own, after the view has painted: measuring the texts beyond the view and
// giving the blocks of the margin their windows.
#pragma once

#include <windows.h>

namespace pn {

// Starts the slices of timer `id` on `wnd` unless they run; `pending` says
// whether they do. A timer that cannot be set leaves them stopped, and the
// next start tries again.
void StartIdleSlices(HWND wnd, UINT_PTR id, bool& pending);
void StopIdleSlices(HWND wnd, UINT_PTR id, bool& pending);

// Called by a slice that leaves work: the next one is due a whole period
// after this one ended, not after it began. A slice that took the period
// (a slow text, a busy machine) would otherwise find the next one due at
// once, and the host's loop would never see its queue empty.
void ScheduleNextIdleSlice(HWND wnd, UINT_PTR id);

// Whether a slice may run now. The slices of every container in the
// process take turns: the timers of several containers fall due together,
// and their slices run back to back would hold the thread for tens of
// milliseconds (a text window of the margin alone takes about 5 ms under
// Wine), which an automatic scroll's ticks and the host's input would wait
// for. A slice that is refused comes again with its timer's next period.
bool IdleSliceTurn();

// The time of one slice, from its start; its end opens the next turn.
class IdleSliceClock {
public:
    IdleSliceClock();
    ~IdleSliceClock();
    IdleSliceClock(const IdleSliceClock&) = delete;
    IdleSliceClock& operator=(const IdleSliceClock&) = delete;
    // The slice has done the few milliseconds it may.
    bool Spent() const;

private:
    LARGE_INTEGER start_{};
};

}  // namespace pn
