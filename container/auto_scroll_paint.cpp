#include "container/auto_scroll_paint.h"

#include "container/block_windows.h"
#include "document/text_values.h"

#include <cstdint>

namespace pn {
namespace {

// Blocks this far outside the view are kept placed and shown too, so that a
// step (35 pixels at most, with the catch-up) never brings a hidden window
// into view.
constexpr int kCullMargin = 80;

bool VerticalBarAllowed(const ContainerInstance& c) { return c.ScrollbarMode == 2 || c.ScrollbarMode == 3; }

bool IsShown(HWND wnd) { return (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// Where a block's window belongs along the orientation at the current
// position, or false when it is too far from the view to be shown. A looping
// scroll shows the blocks that left at the start again after the end.
bool PlaceNearView(const ContainerInstance& c, const BlockRecord& b, int& place) {
    const bool vertical = c.Orientation == 0;
    const std::int64_t scroll = vertical ? c.ScrollY : c.ScrollX;
    const std::int64_t size = vertical ? b.LayoutHeight : b.LayoutWidth;
    const std::int64_t content = vertical ? c.ContentHeight : c.ContentWidth;
    const std::int64_t client = vertical ? c.ClientHeight : c.ClientWidth;
    std::int64_t pos = (vertical ? std::int64_t{b.LayoutTop} : std::int64_t{b.LayoutLeft}) - scroll;
    if (pos + size < -kCullMargin && c.AutoLoop && content > 0) pos += content;
    if (pos + size < -kCullMargin || pos > client + kCullMargin) return false;
    place = SaturateToInt32(pos);
    return true;
}

// Moves a scroll bar's position and repaints the bar only when its thumb
// moved. A long content moves the thumb by one pixel every few dozen pixels
// of scrolling, and repainting the bar on every tick cost about as much as
// the rest of the tick.
void SetBarPosition(HWND wnd, int bar, int position) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    const LONG object = bar == SB_VERT ? OBJID_VSCROLL : bar == SB_HORZ ? OBJID_HSCROLL : OBJID_CLIENT;
    SCROLLBARINFO before{};
    before.cbSize = sizeof before;
    if (!GetScrollBarInfo(wnd, object, &before) || !GetScrollInfo(wnd, bar, &si)) {
        si.nPos = position;
        SetScrollInfo(wnd, bar, &si, TRUE);
        return;
    }
    const int previous = si.nPos;
    si.nPos = position;
    SetScrollInfo(wnd, bar, &si, FALSE);
    SCROLLBARINFO after{};
    after.cbSize = sizeof after;
    if (GetScrollBarInfo(wnd, object, &after) && after.xyThumbTop == before.xyThumbTop &&
        after.xyThumbBottom == before.xyThumbBottom)
        return;
    // The bar repaints when its position changes: step back and set it again.
    si.nPos = previous;
    SetScrollInfo(wnd, bar, &si, FALSE);
    si.nPos = position;
    SetScrollInfo(wnd, bar, &si, TRUE);
}

void MoveBarThumb(const ContainerInstance& c) {
    if (c.Orientation == 0) {
        if (VerticalBarAllowed(c)) SetBarPosition(c.ScrollHostWnd, SB_VERT, c.ScrollY);
    } else if (c.HScrollBarWnd) {
        SetBarPosition(c.HScrollBarWnd, SB_CTL, c.ScrollX);
    }
}

// The part of the scroll host that scrolls: its client area above the
// horizontal bar while the bar shows. A hidden bar uncovers the blocks
// behind it, which scroll with the rest.
RECT ScrolledArea(const ContainerInstance& c) {
    RECT rc{};
    GetClientRect(c.ScrollHostWnd, &rc);
    if (c.HScrollBarWnd && IsShown(c.HScrollBarWnd)) {
        RECT bar{};
        GetWindowRect(c.HScrollBarWnd, &bar);
        POINT topLeft{bar.left, bar.top};
        ScreenToClient(c.ScrollHostWnd, &topLeft);
        if (topLeft.y < rc.bottom) rc.bottom = topLeft.y;
    }
    return rc;
}

}  // namespace

void PlaceBlocksNearView(ContainerInstance& c, bool redraw) {
    HWND wnd = c.ScrollHostWnd;
    const bool vertical = c.Orientation == 0;
    // Blocks coming near get their windows before anything is moved.
    const std::int64_t start = vertical ? c.ScrollY : c.ScrollX;
    RealiseBlocksNear(c, start, start + (vertical ? c.ClientHeight : c.ClientWidth));
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    // Few windows change in a tick: the ones that came near the view or left it.
    HDWP batch = BeginDeferWindowPos(4);
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (redraw ? 0 : SWP_NOREDRAW);
    auto apply = [&](HWND host, int x, int y, UINT how) {
        if (batch) batch = DeferWindowPos(batch, host, nullptr, x, y, 0, 0, how);
        if (!batch) SetWindowPos(host, nullptr, x, y, 0, 0, how);
    };
    // Only blocks with windows are placed, and those are the blocks near the
    // view (and any that hold the user): the walk does not grow with the
    // content. By index: placing a window sends it messages.
    for (std::size_t k = 0; k < c.RealisedBlocks.size(); ++k) {
        const auto i = static_cast<std::size_t>(c.RealisedBlocks[k]);
        if (i >= c.Blocks.size()) continue;
        BlockRecord& b = c.Blocks[i];
        auto* host = reinterpret_cast<HWND>(b.HostWnd);
        if (b.Hidden || !host) continue;
        const bool shown = IsShown(host);
        int place = 0;
        if (!PlaceNearView(c, b, place)) {
            if (shown) apply(host, 0, 0, flags | SWP_NOMOVE | SWP_HIDEWINDOW);
            continue;
        }
        const int x = vertical ? 0 : place;
        const int y = vertical ? place : 0;
        if (shown) {
            // A window the scroll carried is in its place already; asking the
            // window manager to move it anyway is a round trip per block.
            RECT now{};
            if (GetWindowRect(host, &now) && now.left - origin.x == x && now.top - origin.y == y) continue;
            apply(host, x, y, flags);
        } else {
            apply(host, x, y, flags | SWP_SHOWWINDOW);
        }
    }
    if (batch) EndDeferWindowPos(batch);
}

void ShowAutoScrollMove(ContainerInstance& c) {
    if (!IsContainerAlive(c)) return;
    HWND wnd = c.ScrollHostWnd;
    const bool vertical = c.Orientation == 0;
    std::int32_t& painted = vertical ? c.PaintedScrollY : c.PaintedScrollX;
    const std::int32_t position = vertical ? c.ScrollY : c.ScrollX;
    const std::int64_t delta = std::int64_t{painted} - position;
    painted = position;
    if (delta == 0) {
        RepaintWholeView(c);
    } else {
        const int d = SaturateToInt32(delta);
        const RECT area = ScrolledArea(c);
        // A hidden horizontal bar lies in the scrolled area, and the scroll
        // carries every child window that meets it, hidden or not: the bar
        // is put back.
        HWND bar = c.HScrollBarWnd && !IsShown(c.HScrollBarWnd) ? c.HScrollBarWnd : nullptr;
        RECT barBefore{};
        if (bar) GetWindowRect(bar, &barBefore);
        // The pixels and the child windows move together, so that neither a
        // block nor its text is ever painted at a place the other has left;
        // what the step uncovers is invalidated in the scroll host and in
        // every window in the strip.
        ScrollWindowEx(wnd, vertical ? 0 : d, vertical ? d : 0, &area, &area, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        if (bar) {
            RECT barAfter{};
            GetWindowRect(bar, &barAfter);
            if (barAfter.left != barBefore.left || barAfter.top != barBefore.top) {
                POINT topLeft{barBefore.left, barBefore.top};
                ScreenToClient(wnd, &topLeft);
                SetWindowPos(bar, nullptr, topLeft.x, topLeft.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            }
        }
        // The scroll moved only the windows that met the view; those in the
        // margin, and all of them when a loop wrapped, are placed here.
        PlaceBlocksNearView(c, true);
    }
    MoveBarThumb(c);
    // The strip is painted now rather than after every other container's
    // tick, so the uncovered pixels are on screen for as short as can be.
    UpdateWindow(wnd);
}

void FinishTickPaints() {
    // Asking for the queue's state lets the window system count the thread
    // as idle. Wine pushes a thread's painted pixels to the display when it
    // waits for messages, and at every EndPaint of a thread that has not
    // waited for 50 ms; once a tick ran late the next timer message is
    // always waiting, and each of the tick's paints would push every window
    // of the process, which keeps the ticks late. Windows composes on its
    // own and only answers. QS_TIMER names no input or paint, so nothing is
    // dispatched here; the timer's own message is dispatched as before.
    GetQueueStatus(QS_TIMER);
}

void RepaintWholeView(ContainerInstance& c) {
    if (!IsContainerAlive(c)) return;
    PlaceBlocksNearView(c, false);
    // No erase: the paint fills what it is asked to, and erasing first would
    // flash the page colour under every block.
    RedrawWindow(c.ScrollHostWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
}

LRESULT PaintWhileAutoScrolling(ContainerInstance& c, HWND wnd) {
    // A position the view does not show yet (set without a tick) is caught up
    // by painting everything at it.
    const bool vertical = c.Orientation == 0;
    std::int32_t& painted = vertical ? c.PaintedScrollY : c.PaintedScrollX;
    const std::int32_t position = vertical ? c.ScrollY : c.ScrollX;
    if (painted != position) {
        painted = position;
        RepaintWholeView(c);
        MoveBarThumb(c);
    }
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(wnd, &ps);
    if (dc) {
        HBRUSH brush = CreateSolidBrush(c.PageColor);
        if (brush) {
            FillRect(dc, &ps.rcPaint, brush);
            DeleteObject(brush);
        }
    }
    EndPaint(wnd, &ps);
    return 0;
}

}  // namespace pn
