#include "container/idle_slice.h"

namespace pn {
namespace {

// How long one slice may work, and the pause between slices.
constexpr double kSliceBudgetMs = 4.0;
constexpr UINT kSlicePeriodMs = 10;
// The least time between the end of one slice and the start of the next,
// whichever containers they belong to.
constexpr double kSliceGapMs = kSlicePeriodMs / 2.0;

// When the last slice of the process ended (0 before the first).
LARGE_INTEGER g_lastSliceEnd{};

double MillisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    if (!frequency.QuadPart) return 0;
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

bool IdleSliceTurn() { return !g_lastSliceEnd.QuadPart || MillisecondsSince(g_lastSliceEnd) >= kSliceGapMs; }

void StartIdleSlices(HWND wnd, UINT_PTR id, bool& pending) {
    if (!pending && wnd && SetTimer(wnd, id, kSlicePeriodMs, nullptr)) pending = true;
}

void StopIdleSlices(HWND wnd, UINT_PTR id, bool& pending) {
    if (pending && wnd) KillTimer(wnd, id);
    pending = false;
}

void ScheduleNextIdleSlice(HWND wnd, UINT_PTR id) { SetTimer(wnd, id, kSlicePeriodMs, nullptr); }

IdleSliceClock::IdleSliceClock() { QueryPerformanceCounter(&start_); }

IdleSliceClock::~IdleSliceClock() { QueryPerformanceCounter(&g_lastSliceEnd); }

bool IdleSliceClock::Spent() const { return MillisecondsSince(start_) >= kSliceBudgetMs; }

}  // namespace pn
