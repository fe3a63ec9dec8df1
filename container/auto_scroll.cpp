#include "container/auto_scroll.h"

#include "container/auto_scroll_hold.h"
#include "container/auto_scroll_paint.h"
#include "container/auto_scroll_step.h"
#include "container/block_windows.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_position.h"

#include <algorithm>

namespace pn {
namespace {

// The one thread timer of the process, 0 while none runs.
UINT_PTR g_timer = 0;

// The performance counter's counts per second, 0 when it cannot be read. It
// can always be read on the systems the plug-in runs on; should it fail, the
// 64-bit tick count stands in, a count a millisecond.
std::int64_t CounterFrequency() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{}, now{};
        return QueryPerformanceFrequency(&f) && f.QuadPart > 0 && QueryPerformanceCounter(&now)
                   ? static_cast<std::int64_t>(f.QuadPart)
                   : std::int64_t{0};
    }();
    return frequency;
}

}  // namespace

std::int64_t AutoScrollClockFrequency() {
    const std::int64_t frequency = CounterFrequency();
    return frequency ? frequency : 1000;
}

std::int64_t AutoScrollClockNow() {
    if (!CounterFrequency()) return static_cast<std::int64_t>(GetTickCount64());
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void StartAutoScrollTimer() {
    if (g_timer) return;
    // A thread timer without a window: its WM_TIMER is dispatched to the
    // callback by whatever message loop owns the thread, the host's own or a
    // modal dialog's. A failure leaves 0, and the next start tries again.
    g_timer = SetTimer(nullptr, 0, kAutoScrollPeriodMs, AutoScrollTimerProc);
}

void StopAutoScrollTimer() {
    if (!g_timer) return;
    KillTimer(nullptr, g_timer);
    g_timer = 0;
}

bool AutoScrollTimerRunning() { return g_timer != 0; }

bool AnyContainerScrolling() {
    const std::vector<ContainerInstance*>& slots = RegistrySlots();
    return std::any_of(slots.begin(), slots.end(), [](const ContainerInstance* c) { return c && c->AutoScrolling; });
}

void StartAutoScroll(ContainerInstance& c, std::int32_t speed, bool loop, bool hideBar,
                     const AutoScrollOptions& options) {
    // A running scroll keeps its speed and flags.
    if (c.AutoScrolling) return;
    if (options.motion && !SystemShowsAnimations()) return;
    c.AutoSpeed = speed;
    c.AutoLoop = loop;
    c.AutoHideBar = hideBar;
    c.AutoScrolling = true;
    c.PaintedScrollY = c.ScrollY;
    c.PaintedScrollX = c.ScrollX;
    AutoScrollState s;
    StartAutoScrollClock(s, AutoScrollClockNow());
    c.AutoAccum = s.accum;
    c.AutoClock = s.clock;
    c.Pausing = s.pausing;
    c.PauseUntil = s.pauseUntil;
    // Later layouts keep them hidden while the scroll runs.
    if (hideBar && IsContainerAlive(c)) {
        ShowScrollBar(c.ScrollHostWnd, SB_VERT, FALSE);
        if (c.HScrollBarWnd) ShowWindow(c.HScrollBarWnd, SW_HIDE);
    }
    BeginAutoScrollHolds(c, options);
    RepaintWholeView(c);
    StartAutoScrollTimer();
}

void StopAutoScroll(ContainerInstance& c) {
    if (!c.AutoScrolling) return;
    c.AutoScrolling = false;
    if (c.Orientation == 0)
        c.PaintedScrollY = c.ScrollY;
    else
        c.PaintedScrollX = c.ScrollX;
    // A repaint still pending from the last tick would run the ordinary
    // paint over windows that the layout below is about to move.
    if (IsContainerAlive(c)) ValidateRect(c.ScrollHostWnd, nullptr);
    c.AutoHideBar = false;
    EndAutoScroll(c);
    if (!AnyContainerScrolling()) StopAutoScrollTimer();
}

void SetAutoScrollPauses(ContainerInstance& c, std::wstring blocks, std::int32_t pauseMs) {
    c.PauseList = std::move(blocks);
    c.PauseMs = pauseMs;
}

AutoScrollMove AutoScrollStep(ContainerInstance& c) {
    AutoScrollMove move;
    // A container whose page the host has destroyed stays marked and does
    // not move.
    if (!c.AutoScrolling || !IsContainerAlive(c)) return move;

    const std::int64_t now = AutoScrollClockNow();
    if (AutoScrollHeld(c, now)) return move;

    const bool vertical = c.Orientation == 0;
    // The texts ahead are measured as the scroll comes to them, not all at
    // its start, which would hold the page for seconds with a long content.
    // Measured beyond the view and the largest step, every block the step
    // can pause at or pass is at its exact place, and the content's end,
    // where a loop wraps, is exact by the time the view can reach it: until
    // then the estimated rest keeps the end beyond the measured part.
    if (vertical && !TextMeasuresComplete(c))
        MeasureTextsThrough(c, std::int64_t{c.ScrollY} + c.ClientHeight + RealisationMargin(c) +
                                   MaxAutoScrollStep(c.AutoSpeed));
    AutoScrollState s;
    s.scrolling = c.AutoScrolling;
    s.loop = c.AutoLoop;
    s.hideBar = c.AutoHideBar;
    s.pausing = c.Pausing;
    s.speed = c.AutoSpeed;
    s.accum = c.AutoAccum;
    s.position = vertical ? c.ScrollY : c.ScrollX;
    s.painted = vertical ? c.PaintedScrollY : c.PaintedScrollX;
    s.clock = c.AutoClock;
    s.pauseUntil = c.PauseUntil;

    AutoScrollTrack t;
    t.frequency = AutoScrollClockFrequency();
    t.range = vertical ? c.ContentHeight : c.ContentWidth;
    t.client = vertical ? c.ClientHeight : c.ClientWidth;
    t.horizontal = !vertical;
    t.blocks = &c.Blocks;
    t.pauseList = c.PauseList;
    t.pauseMs = c.PauseMs;

    const std::int32_t moved = AutoScrollFrame(s, t, now);

    c.AutoScrolling = s.scrolling;
    c.AutoHideBar = s.hideBar;
    c.Pausing = s.pausing;
    c.AutoAccum = s.accum;
    c.AutoClock = s.clock;
    c.PauseUntil = s.pauseUntil;
    // The position moves without a layout: the timer then scrolls the view
    // and places the block windows (ShowAutoScrollMove).
    StoreScrollPosition(c, vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal, s.position);
    if (vertical) {
        c.PaintedScrollY = s.painted;
        move.dy = moved;
    } else {
        c.PaintedScrollX = s.painted;
        move.dx = moved;
    }
    return move;
}

void EndAutoScroll(ContainerInstance& c) {
    // The ticks hid the hosts that were far from the view; the layout places
    // every block again and brings the scroll bars back.
    EndAutoScrollHolds(c);
    if (!IsContainerAlive(c)) return;
    for (BlockRecord& b : c.Blocks)
        if (b.HostWnd && !b.Hidden) ShowWindow(b.HostWnd, SW_SHOW);
    LayoutContainer(c);
}

void CALLBACK AutoScrollTimerProc(HWND, UINT, UINT_PTR, DWORD) noexcept {
    try {
        bool any = false;
        bool painted = false;
        BeginTickPaints();
        const std::vector<ContainerInstance*>& slots = RegistrySlots();
        // By index, reading the table afresh each time: ending a scroll runs
        // the layout, which sends messages to the container's windows.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            ContainerInstance* c = slots[i];
            if (!c || !c->AutoScrolling) continue;
            const AutoScrollMove move = AutoScrollStep(*c);
            if (c->AutoScrolling) {
                any = true;
                if (move.dx != 0 || move.dy != 0) {
                    ShowAutoScrollMove(*c);
                    painted = true;
                } else {
                    ShowWaitingBarThumb(*c);
                }
            } else {
                EndAutoScroll(*c);
            }
        }
        FinishTickPaints(painted);
        if (!any) StopAutoScrollTimer();
    } catch (...) {
        // Nothing may cross into the host's message loop; the next tick
        // tries again.
        FinishTickPaints(false);
    }
}

}  // namespace pn
