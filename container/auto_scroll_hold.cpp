#include "container/auto_scroll_hold.h"

#include "container/auto_scroll.h"
#include "container/auto_scroll_step.h"
#include "container/failure_trace.h"
#include "container/registry.h"
#include "container/window_names.h"
#include "host/module_state.h"

#include <vector>

namespace pn {

namespace {

HWND g_settingsWatch = nullptr;
// Every scroll started with "motion" tries to make the watch it lacks.
FailureNote g_settingsWatchRefused;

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

bool AutoScrollHeld(ContainerInstance& c, std::uint32_t now) {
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
    c.AutoClock = AutoScrollClockStart(now);
    if (c.Pausing) c.PauseUntil += now - c.AutoHeldSince;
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

void WatchAnimationSetting() {
    if (g_settingsWatch && IsWindow(g_settingsWatch)) return;
    RegisterContainerClasses();
    g_settingsWatch = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kSettingsWatchClass, L"", WS_POPUP, 0, 0,
                                      0, 0, nullptr, nullptr, ModuleInstanceHandle(), nullptr);
    if (g_settingsWatch)
        g_settingsWatchRefused.Succeeded();
    else
        g_settingsWatchRefused.Failed(L"CreateWindowExW", kSettingsWatchClass, GetLastError());
}

void StopWatchingAnimationSetting() {
    HWND wnd = g_settingsWatch;
    g_settingsWatch = nullptr;
    if (!wnd || !IsWindow(wnd)) return;
    // A top-level window outlives the library: left behind, the next
    // broadcast would call into freed code. While the process detaches it
    // is destroyed only from its own thread.
    if (Module().ProcessDetaching && GetWindowThreadProcessId(wnd, nullptr) != GetCurrentThreadId()) return;
    DestroyWindow(wnd);
}

namespace {

void StopScrollsWithoutMotion() {
    if (SystemShowsAnimations()) return;
    const std::vector<ContainerInstance*>& slots = RegistrySlots();
    // By index, reading the table afresh: a stop runs the layout, and the
    // last stop destroys this very window with the timer.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ContainerInstance* c = slots[i];
        if (c && c->AutoScrolling && c->StopWithoutMotion) StopAutoScroll(*c);
    }
}

}  // namespace

LRESULT CALLBACK SettingsWatchProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        if (msg == WM_SETTINGCHANGE) {
            StopScrollsWithoutMotion();
            return 0;
        }
        return DefWindowProcW(wnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

}  // namespace pn
