#include "container/scroll_host.h"

#include "container/auto_scroll.h"
#include "container/auto_scroll_hold.h"
#include "container/block_colors.h"
#include "container/block_keys.h"
#include "container/block_windows.h"
#include "container/idle_slice.h"
#include "container/auto_scroll_paint.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_geometry.h"
#include "container/scroll_input.h"
#include "container/scroll_position.h"
#include "container/system_objects.h"
#include "container/system_theme.h"
#include "container/visibility.h"
#include "container/window_names.h"
#include "container/window_records.h"

namespace pn {

namespace {

constexpr int kBarLineStep = 20;
constexpr int kKeyLineStep = 40;

// The thumb position of a drag. The message carries only 16 bits, which
// content taller than 65,535 pixels outgrows, so the bar's own 32-bit track
// position is taken; it stands for the message only when its low 16 bits are
// the message's (a message not sent by the bar's own tracking keeps its value).
int ThumbPosition(HWND wnd, int bar, WPARAM wp) {
    const int fromMessage = HIWORD(wp);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    if (wnd && GetScrollInfo(wnd, bar, &si) && (si.nTrackPos & 0xFFFF) == fromMessage) return si.nTrackPos;
    return fromMessage;
}

int BarDelta(WPARAM wp, int page, int trackPosition, int position) {
    switch (LOWORD(wp)) {
    case SB_LINEUP: return -kBarLineStep;
    case SB_LINEDOWN: return kBarLineStep;
    case SB_PAGEUP: return -page;
    case SB_PAGEDOWN: return page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return trackPosition - position;
    default: return 0;
    }
}

LRESULT OnVScroll(ContainerInstance& c, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!VerticalAllowed(c)) return DefWindowProcW(wnd, msg, wp, lp);
    const WORD code = LOWORD(wp);
    const bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
    // The thumb stands for a share of the content height, which is exact
    // only once every text is measured.
    if (thumb) MeasureAllTexts(c);
    const int track = thumb ? ThumbPosition(wnd, SB_VERT, wp) : 0;
    ScrollBy(c, ScrollAxis::Vertical, BarDelta(wp, c.ClientHeight, track, c.ScrollY));
    return 0;
}

LRESULT OnHScroll(ContainerInstance& c, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!HorizontalAllowed(c)) return DefWindowProcW(wnd, msg, wp, lp);
    const WORD code = LOWORD(wp);
    auto* control = reinterpret_cast<HWND>(lp);
    int track = 0;
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        track = control ? ThumbPosition(control, SB_CTL, wp) : ThumbPosition(wnd, SB_HORZ, wp);
    ScrollBy(c, ScrollAxis::Horizontal, BarDelta(wp, c.ClientWidth, track, c.ScrollX));
    return 0;
}

LRESULT OnKeyDown(ContainerInstance& c, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The block keys may run a host subroutine that destroys the container.
    if (HandleBlockKey(c, wp)) return 0;
    int vertical = 0;
    int horizontal = 0;
    if (VerticalAllowed(c)) {
        switch (wp) {
        case VK_UP: vertical = -kKeyLineStep; break;
        case VK_DOWN: vertical = kKeyLineStep; break;
        case VK_PRIOR: vertical = -(c.ClientHeight - kKeyLineStep); break;
        case VK_NEXT: vertical = c.ClientHeight - kKeyLineStep; break;
        case VK_HOME: vertical = -c.ContentHeight; break;
        case VK_END:
            // The end is where the last text ends.
            MeasureAllTexts(c);
            vertical = c.ContentHeight;
            break;
        default: break;
        }
    }
    if (HorizontalAllowed(c)) {
        if (wp == VK_LEFT) horizontal = -kKeyLineStep;
        if (wp == VK_RIGHT) horizontal = kKeyLineStep;
    }
    if (vertical != 0) {
        ScrollBy(c, ScrollAxis::Vertical, vertical);
    } else if (horizontal != 0) {
        ScrollBy(c, ScrollAxis::Horizontal, horizontal);
    } else {
        return DefWindowProcW(wnd, msg, wp, lp);
    }
    return 0;
}

LRESULT OnSize(ContainerInstance& c, LPARAM lp) {
    c.ClientWidth = LOWORD(lp);
    c.ClientHeight = HIWORD(lp);
    LayoutContainer(c);
    UpdateVisibleBlocks(c);
    return 0;
}

void FillWithPageColor(const ContainerInstance& c, HDC dc, const RECT& rc) {
    HBRUSH brush = MakeSolidBrush(ChoosePageFill(c.PageColor, CurrentTheme()), L"page colour");
    if (!brush) return;
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

LRESULT OnEraseBackground(const ContainerInstance& c, HWND wnd, HDC dc) {
    // While scrolling by itself the paint below covers everything; erasing
    // first would flash the page colour under every moved block.
    if (c.AutoScrolling) return 1;
    RECT rc{};
    GetClientRect(wnd, &rc);
    FillWithPageColor(c, dc, rc);
    return 1;
}

// The host can destroy the page, and this window and the block windows in it
// with it, while the record lives on. The record forgets them here, so that
// every handle it holds is a live window of its own.
LRESULT OnNcDestroy(ContainerInstance& c, HWND wnd, WPARAM wp, LPARAM lp) {
    DetachRecords(wnd);
    ForgetWindowRecords(wnd);
    if (c.ScrollHostWnd == wnd) ForgetWindowHandles(c);
    return DefWindowProcW(wnd, WM_NCDESTROY, wp, lp);
}

LRESULT Dispatch(ContainerInstance& c, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_VSCROLL: return OnVScroll(c, wnd, msg, wp, lp);
    case WM_HSCROLL: return OnHScroll(c, wnd, msg, wp, lp);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_GESTURE: return OnScrollInput(c, wnd, msg, wp, lp);
    case WM_KEYDOWN: return OnKeyDown(c, wnd, msg, wp, lp);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | BlockKeyDialogCodes(c, reinterpret_cast<const MSG*>(lp));
    case WM_KILLFOCUS: DropBlockFocus(c); break;
    case WM_MOUSEMOVE: NotePointerMove(c, wnd); break;
    case WM_MOUSELEAVE: NotePointerLeave(c); break;
    case WM_LBUTTONDOWN: SetFocus(wnd); break;
    case WM_SIZE: return OnSize(c, lp);
    case WM_ERASEBKGND: return OnEraseBackground(c, wnd, reinterpret_cast<HDC>(wp));
    case WM_PAINT:
        if (c.AutoScrolling) return PaintWhileAutoScrolling(c, wnd);
        break;
    case WM_TIMER:
        // While containers scroll by themselves, their slices take turns
        // between the ticks.
        if ((wp == kRealiseTimerId || wp == kMeasureTimerId) && AutoScrollTimerRunning() && !IdleSliceTurn())
            return 0;
        if (wp == kRealiseTimerId) {
            RealiseMarginSlice(c);
            return 0;
        }
        if (wp == kMeasureTimerId) {
            MeasureTextSlice(c);
            return 0;
        }
        break;
    case WM_NCDESTROY: return OnNcDestroy(c, wnd, wp, lp);
    default: break;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace

LRESULT CALLBACK ScrollHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        ContainerInstance* c = InstanceOf(wnd);
        if (!c) return DefWindowProcW(wnd, msg, wp, lp);
        return Dispatch(*c, wnd, msg, wp, lp);
    } catch (...) {
        // Nothing reaches the host; a paint that failed half-way must still be
        // validated, or WM_PAINT would come back forever.
        if (msg == WM_PAINT) ValidateRect(wnd, nullptr);
        return msg == WM_ERASEBKGND ? 1 : 0;
    }
}

}  // namespace pn
