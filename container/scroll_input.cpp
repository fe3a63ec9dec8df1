#include "container/scroll_input.h"

#include "container/layout.h"
#include "container/pan_step.h"
#include "container/registry.h"
#include "container/scroll_geometry.h"
#include "container/scroll_position.h"
#include "container/visibility.h"
#include "container/window_records.h"

#include <optional>

namespace pn {

GestureInfoReader ReadGestureInfo = GetGestureInfo;
GestureInfoCloser CloseGestureInfo = CloseGestureInfoHandle;

namespace {

// What a notch scrolls, read at each message: the user changes it in the
// system's settings at any time, and the change's message reaches top-level
// windows only. The read costs far less than the scroll it leads to.
UINT WheelSetting(UINT action) {
    UINT value = kDefaultWheelLines;
    return SystemParametersInfoW(action, 0, &value, 0) ? value : kDefaultWheelLines;
}

// Ctrl+wheel asks for a zoom, and so does a pinch on a touchpad or a touch
// screen, which the system sends as Ctrl+wheel. A block's text zooming on
// its own would leave its layout behind, and the container has no zoom of
// its own, so the message goes on to the page.
bool AsksForZoom(WPARAM wp) { return (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) != 0; }

LRESULT OnWheel(ContainerInstance& c, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (AsksForZoom(wp)) return DefWindowProcW(wnd, msg, wp, lp);
    const int delta = GET_WHEEL_DELTA_WPARAM(wp);
    const UINT lines = WheelSetting(SPI_GETWHEELSCROLLLINES);
    if (c.ScrollbarMode == 1) {
        ScrollBy(c, ScrollAxis::Horizontal, WheelScrollPixels(c.WheelRemainder, delta, lines, c.ClientWidth));
    } else if (VerticalAllowed(c)) {
        ScrollBy(c, ScrollAxis::Vertical, WheelScrollPixels(c.WheelRemainder, delta, lines, VisibleViewHeight(c)));
    } else {
        // Nothing moves, but the visible blocks are brought up to date as
        // after every wheel message.
        c.WheelRemainder = 0;
        if (c.ScrollHostWnd) InvalidateRect(c.ScrollHostWnd, nullptr, TRUE);
        UpdateVisibleBlocks(c);
    }
    return 0;
}

LRESULT OnTilt(ContainerInstance& c, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // A container that does not scroll sideways leaves the tilt to the page.
    if (!HorizontalAllowed(c)) return DefWindowProcW(wnd, msg, wp, lp);
    // Positive to the right, where the wheel's positive is towards the start.
    const int delta = -GET_WHEEL_DELTA_WPARAM(wp);
    const UINT chars = WheelSetting(SPI_GETWHEELSCROLLCHARS);
    ScrollBy(c, ScrollAxis::Horizontal, WheelScrollPixels(c.TiltRemainder, delta, chars, c.ClientWidth));
    return 0;
}

// Left to the default procedure, a finger pan would come back as scroll
// requests for the bars of the window under the finger. Taken here, the
// content follows the finger pixel for pixel on both axes, and goes on with
// the inertia the system adds after the finger lifts (GF_INERTIA).
LRESULT OnGesture(ContainerInstance& c, HWND wnd, WPARAM wp, LPARAM lp) {
    // The gesture's begin and end, and every other gesture, belong to the
    // default procedure; so does a pan of a container that scrolls on
    // neither axis.
    if (wp != GID_PAN || (!VerticalAllowed(c) && !HorizontalAllowed(c)))
        return DefWindowProcW(wnd, WM_GESTURE, wp, lp);
    auto* handle = reinterpret_cast<HGESTUREINFO>(lp);
    GESTUREINFO info{};
    info.cbSize = sizeof info;
    if (!ReadGestureInfo(handle, &info)) return DefWindowProcW(wnd, WM_GESTURE, wp, lp);
    // Handled here, so the handle is this procedure's to release.
    CloseGestureInfo(handle);
    const PanMove move = PanStep(c.Pan, (info.dwFlags & GF_BEGIN) != 0, (info.dwFlags & GF_END) != 0,
                                 info.ptsLocation.x, info.ptsLocation.y);
    std::optional<std::int64_t> vertical, horizontal;
    if (move.Dy != 0 && VerticalAllowed(c)) vertical = std::int64_t{c.ScrollY} + move.Dy;
    if (move.Dx != 0 && HorizontalAllowed(c)) horizontal = std::int64_t{c.ScrollX} + move.Dx;
    // One move for both axes: the visibility event at its end may destroy
    // the container.
    if (vertical || horizontal) ScrollTo(c, vertical, horizontal);
    return 0;
}

LRESULT CALLBACK BarProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        const WNDPROC previous = PreviousProcOf(wnd);
        if (!previous) return DefWindowProcW(wnd, msg, wp, lp);
        if (IsScrollInput(msg)) return PassScrollInput(ContainerRecordOf(GetParent(wnd)), wnd, msg, wp, lp);
        // A handle may name another window once this one is gone.
        if (msg == WM_NCDESTROY) {
            DetachPreviousProc(wnd);
            ForgetWindowRecords(wnd);
        }
        return CallWindowProcW(previous, wnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

}  // namespace

void PassBarInputToScrollHost(HWND bar) {
    if (!bar || PreviousProcOf(bar)) return;
    // The property goes on first, so the new procedure never runs without it.
    AttachPreviousProc(bar, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(bar, GWLP_WNDPROC)));
    SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BarProc));
}

bool IsScrollInput(UINT msg) { return msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL || msg == WM_GESTURE; }

LRESULT OnScrollInput(ContainerInstance& c, HWND scrollHost, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEWHEEL: return OnWheel(c, scrollHost, msg, wp, lp);
    case WM_MOUSEHWHEEL: return OnTilt(c, scrollHost, msg, wp, lp);
    case WM_GESTURE: return OnGesture(c, scrollHost, wp, lp);
    default: return DefWindowProcW(scrollHost, msg, wp, lp);
    }
}

LRESULT PassScrollInput(const ContainerInstance* c, HWND from, UINT msg, WPARAM wp, LPARAM lp) {
    if (!c || !IsContainerAlive(*c)) return DefWindowProcW(from, msg, wp, lp);
    return SendMessageW(c->ScrollHostWnd, msg, wp, lp);
}

LRESULT PassTextScrollRequest(const ContainerInstance* c, UINT msg, WPARAM wp) {
    switch (LOWORD(wp)) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        if (c && IsContainerAlive(*c)) return SendMessageW(c->ScrollHostWnd, msg, LOWORD(wp), 0);
        return 0;
    default: return 0;
    }
}

}  // namespace pn
