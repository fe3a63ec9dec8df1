#include "container/idle_slice.h"

namespace pn {
namespace {

// How long one slice may work, and the pause between slices.
constexpr double kSliceBudgetMs = 4.0;
constexpr UINT kSlicePeriodMs = 10;

}  // namespace

void StartIdleSlices(HWND wnd, UINT_PTR id, bool& pending) {
    if (!pending && wnd && SetTimer(wnd, id, kSlicePeriodMs, nullptr)) pending = true;
}

void StopIdleSlices(HWND wnd, UINT_PTR id, bool& pending) {
    if (pending && wnd) KillTimer(wnd, id);
    pending = false;
}

void ScheduleNextIdleSlice(HWND wnd, UINT_PTR id) { SetTimer(wnd, id, kSlicePeriodMs, nullptr); }

IdleSliceClock::IdleSliceClock() { QueryPerformanceCounter(&start_); }

bool IdleSliceClock::Spent() const {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    if (!frequency.QuadPart) return false;
    return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart) >=
           kSliceBudgetMs;
}

}  // namespace pn
