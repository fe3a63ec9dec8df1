#include "container/rect_subclass.h"

#include "container/layout.h"
#include "container/registry.h"
#include "container/visibility.h"
#include "container/window_names.h"

namespace pn {

namespace {

// The rectangle's own procedure. A missing one, or this procedure itself,
// would lose the message or recurse, so the default procedure stands in.
LRESULT CallPrevious(WNDPROC prev, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!prev || prev == RectSubclassProc) return DefWindowProcW(wnd, msg, wp, lp);
    return CallWindowProcW(prev, wnd, msg, wp, lp);
}

void FitScrollHost(ContainerInstance& c, int width, int height) {
    MoveWindow(c.ScrollHostWnd, 0, 0, width, height, TRUE);
    c.ClientHeight = height;
    c.ClientWidth = width;
    LayoutContainer(c);
    UpdateVisibleBlocks(c);
}

void FitScrollHostToClient(ContainerInstance& c) {
    RECT rc{};
    GetClientRect(c.RectWnd, &rc);
    FitScrollHost(c, rc.right, rc.bottom);
}

// A move without a size change, or a collapse to nothing, leaves the layout
// as it is.
void OnWindowPosChanged(ContainerInstance& c) {
    RECT rc{};
    GetClientRect(c.RectWnd, &rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0) return;
    if (width == c.ClientWidth && height == c.ClientHeight) return;
    FitScrollHost(c, width, height);
}

void OnCommand(ContainerInstance& c, WPARAM code) {
    switch (code) {
    case kCommandHideScrollHost:
        if (IsContainerAlive(c)) ShowWindow(c.ScrollHostWnd, SW_HIDE);
        break;
    case kCommandShowScrollHost:
        if (IsContainerAlive(c)) ShowWindow(c.ScrollHostWnd, SW_SHOW);
        LayoutContainer(c);
        UpdateVisibleBlocks(c);
        break;
    case kCommandDestroy:
        DestroyContainerInstance(&c);  // c is gone from here on
        break;
    case kCommandFitScrollHost:
        if (IsContainerAlive(c)) FitScrollHostToClient(c);
        break;
    default:
        break;
    }
}

}  // namespace

LRESULT CALLBACK RectSubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        ContainerInstance* c = InstanceOf(wnd);
        if (!c) return DefWindowProcW(wnd, msg, wp, lp);
        // Taken now: the layout and the visibility event can run host script
        // that destroys the container before the message is passed on.
        const WNDPROC prev = c->PrevRectProc;
        switch (msg) {
        case WM_ERASEBKGND:
            CallPrevious(prev, wnd, msg, wp, lp);
            return 1;
        case WM_SIZE:
            if (IsContainerAlive(*c)) FitScrollHostToClient(*c);
            return CallPrevious(prev, wnd, msg, wp, lp);
        case WM_WINDOWPOSCHANGED:
            if (IsContainerAlive(*c)) OnWindowPosChanged(*c);
            return CallPrevious(prev, wnd, msg, wp, lp);
        case ContainerCommandMessage:
            OnCommand(*c, wp);
            return 0;
        }
        return CallPrevious(prev, wnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

}  // namespace pn
