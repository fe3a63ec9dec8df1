#include "container/auto_scroll_hold.h"

#include "container/auto_scroll.h"
#include "container/auto_scroll_step.h"
#include "container/failure_trace.h"
#include "container/registry.h"

#include <vector>

namespace pn {

namespace {

bool InsideContainer(const ContainerInstance& c, HWND wnd) {
    return wnd && c.ScrollHostWnd && (wnd == c.ScrollHostWnd || IsChild(c.ScrollHostWnd, wnd));
}

bool PointerOverContainer(const ContainerInstance& c) {
    POINT pt{};
    if (!GetCursorPos(&pt)) return false;
    return InsideContainer(c, WindowFromPoint(pt));
}

void TrackLeave(HWND wnd) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = wnd;
    TrackMouseEvent(&tme);
}

}  // namespace

bool SystemShowsAnimations() {
    BOOL on = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) return true;
    return on != FALSE;
}

void BeginAutoScrollHolds(ContainerInstance& c, const AutoScrollOptions& options) {
    c.HoldOnHover = options.hover;
    c.HoldOnFocus = options.focus;
    c.StopWithoutMotion = options.motion;
    c.AutoHeld = false;
    c.PointerInside = false;
    if (!c.HoldOnHover || !IsContainerAlive(c)) return;
    // The pointer may rest on the container already; without a move no
    // WM_MOUSEMOVE would tell.
    POINT pt{};
    if (!GetCursorPos(&pt)) return;
    HWND under = WindowFromPoint(pt);
    if (!InsideContainer(c, under)) return;
    c.PointerInside = true;
    TrackLeave(under);
}

void EndAutoScrollHolds(ContainerInstance& c) {
    c.HoldOnHover = false;
    c.HoldOnFocus = false;
    c.StopWithoutMotion = false;
    c.AutoHeld = false;
    c.PointerInside = false;
}

bool AutoScrollHeld(ContainerInstance& c, std::int64_t now) {
    // A leave can go unreported (the pointer leaving from a scroll bar, whose
    // messages the container does not see), so a hold by the pointer is
    // confirmed at every tick.
    if (c.PointerInside && !PointerOverContainer(c)) c.PointerInside = false;
    const bool held = (c.HoldOnHover && c.PointerInside) || (c.HoldOnFocus && InsideContainer(c, GetFocus()));
    if (held == c.AutoHeld) return held;
    c.AutoHeld = held;
    if (held) {
        c.AutoHeldSince = now;
        return true;
    }
    // Time stood still from the tick that found the hold to this one.
    AutoScrollState s;
    s.clock = c.AutoClock;
    s.pausing = c.Pausing;
    s.pauseUntil = c.PauseUntil;
    StandAutoScrollClock(s, c.AutoHeldSince, now);
    c.AutoClock = s.clock;
    c.PauseUntil = s.pauseUntil;
    return false;
}

void NotePointerMove(ContainerInstance& c, HWND wnd) {
    if (!c.AutoScrolling || !c.HoldOnHover) return;
    c.PointerInside = true;
    // Moving onto a child window counts as leaving this one; the child's own
    // WM_MOUSEMOVE arms the tracking there.
    TrackLeave(wnd);
}

void NotePointerLeave(ContainerInstance& c) {
    if (!c.HoldOnHover) return;
    c.PointerInside = PointerOverContainer(c);
}

void FollowAnimationSetting() {
    if (SystemShowsAnimations()) return;
    const std::vector<ContainerInstance*>& slots = RegistrySlots();
    // By index, reading the table afresh: a stop runs the layout.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ContainerInstance* c = slots[i];
        if (c && c->AutoScrolling && c->StopWithoutMotion) StopAutoScroll(*c);
    }
}

}  // namespace pn
