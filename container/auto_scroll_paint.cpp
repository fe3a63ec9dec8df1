#include "container/auto_scroll_paint.h"

#include "container/block_colors.h"
#include "container/block_windows.h"
#include "container/system_objects.h"
#include "container/system_theme.h"
#include "document/text_values.h"

#include <cstdint>

namespace pn {
namespace {

// Blocks this far outside the view are kept placed and shown too, so that a
// step never brings a hidden window into view: a step is a few pixels, and
// even at the top speed stays within the margin after a stall of up to
// 228 ms. Only a longer stall, up to the catch-up bound's 87 pixels, brings
// a window in from beyond it; the placing step then shows and paints it.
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

// Bar repaints that the tick being painted may still make, or -1 outside a
// tick. Under Wine repainting a scroll bar costs about 5 ms (it is the one
// expensive part of a tick), and containers that scroll alike move their
// thumbs on the same tick: eight of them made a tick of 40 ms and lost the
// next. A thumb that has to wait moves on a later tick.
int g_barRepaintsLeft = -1;
constexpr int kBarRepaintsPerTick = 1;
// A thumb never waits longer than this many ticks, whatever the others do.
constexpr int kBarRepaintMaxWaits = 8;

// Moves a scroll bar's position and repaints the bar only when its thumb
// moved. A long content moves the thumb by one pixel every few dozen pixels
// of scrolling, and repainting the bar on every tick cost about as much as
// the rest of the tick. The thumb on screen is remembered, so a tick that
// does not move it asks the bar only once.
void SetBarPosition(ContainerInstance& c, HWND wnd, int bar, int position) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    const LONG object = bar == SB_VERT ? OBJID_VSCROLL : bar == SB_HORZ ? OBJID_HSCROLL : OBJID_CLIENT;
    int previous = c.BarThumbPos;
    SCROLLBARINFO before{};
    before.cbSize = sizeof before;
    if (c.BarThumbKnown) {
        before.xyThumbTop = c.BarThumbTop;
        before.xyThumbBottom = c.BarThumbBottom;
    } else if (!GetScrollBarInfo(wnd, object, &before) || !GetScrollInfo(wnd, bar, &si)) {
        si.nPos = position;
        SetScrollInfo(wnd, bar, &si, TRUE);
        c.BarRepaintPending = false;
        return;
    } else {
        previous = si.nPos;
    }
    si.nPos = position;
    SetScrollInfo(wnd, bar, &si, FALSE);
    SCROLLBARINFO after{};
    after.cbSize = sizeof after;
    const bool known = GetScrollBarInfo(wnd, object, &after) != FALSE;
    if (known && !c.BarRepaintPending && after.xyThumbTop == before.xyThumbTop &&
        after.xyThumbBottom == before.xyThumbBottom) {
        c.BarThumbKnown = true;
        c.BarThumbPos = position;
        return;
    }
    if (known && g_barRepaintsLeft == 0 && c.BarRepaintWaits < kBarRepaintMaxWaits) {
        // The screen keeps the thumb remembered above until a later tick.
        if (!c.BarRepaintPending) c.BarRepaintWaits = 0;
        c.BarRepaintPending = true;
        ++c.BarRepaintWaits;
        c.BarThumbKnown = true;
        return;
    }
    if (g_barRepaintsLeft > 0) --g_barRepaintsLeft;
    c.BarRepaintPending = false;
    c.BarThumbKnown = known;
    c.BarThumbPos = position;
    c.BarThumbTop = after.xyThumbTop;
    c.BarThumbBottom = after.xyThumbBottom;
    // The bar repaints only when its position changes: step to another one
    // and back.
    si.nPos = previous != position ? previous : position > 0 ? position - 1 : position + 1;
    SetScrollInfo(wnd, bar, &si, FALSE);
    si.nPos = position;
    SetScrollInfo(wnd, bar, &si, TRUE);
}

void MoveBarThumb(ContainerInstance& c) {
    if (c.Orientation == 0) {
        if (VerticalBarAllowed(c)) SetBarPosition(c, c.ScrollHostWnd, SB_VERT, c.ScrollY);
    } else if (c.HScrollBarWnd) {
        SetBarPosition(c, c.HScrollBarWnd, SB_CTL, c.ScrollX);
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

// Calls `visit(host, rect)` for the shown window of every realised block,
// with its rectangle in the scroll host's client coordinates. By index:
// moving a window sends it messages.
template <typename Visit>
void ForEachShownHost(const ContainerInstance& c, Visit visit) {
    POINT origin{0, 0};
    ClientToScreen(c.ScrollHostWnd, &origin);
    for (std::size_t k = 0; k < c.RealisedBlocks.size(); ++k) {
        const auto i = static_cast<std::size_t>(c.RealisedBlocks[k]);
        if (i >= c.Blocks.size()) continue;
        auto* host = reinterpret_cast<HWND>(c.Blocks[i].HostWnd);
        if (c.Blocks[i].Hidden || !host || !IsShown(host)) continue;
        RECT r{};
        GetWindowRect(host, &r);
        OffsetRect(&r, -origin.x, -origin.y);
        visit(host, r);
    }
}

// Moves every shown block window that meets the view or the margin around
// it by the step: the windows a step leaves in their places, which is all of
// them but the ones that come near the view or leave it.
void CarryBlocksNearView(const ContainerInstance& c, const RECT& area, int dx, int dy) {
    RECT nearView = area;
    if (c.Orientation == 0)
        InflateRect(&nearView, 0, kCullMargin);
    else
        InflateRect(&nearView, kCullMargin, 0);
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS;
    ForEachShownHost(c, [&](HWND host, const RECT& r) {
        RECT dummy{};
        if (IntersectRect(&dummy, &r, &nearView)) SetWindowPos(host, nullptr, r.left + dx, r.top + dy, 0, 0, flags);
    });
}

// The uncovered strip was invalidated in the scroll host and in the block
// windows on it. Where a block window covers the strip, the block paints
// every pixel of it, so the scroll host need not paint there first: most
// ticks then paint one block window and not the scroll host at all.
void LeaveCoveredStripToBlocks(const ContainerInstance& c, const RECT& area) {
    const RECT none{};
    HRGN covered = MakeRectRegion(none, L"strip under blocks");
    HRGN one = MakeRectRegion(none, L"strip under blocks");
    if (!covered || !one) {
        if (covered) DeleteObject(covered);
        if (one) DeleteObject(one);
        return;
    }
    bool any = false;
    ForEachShownHost(c, [&](HWND, RECT r) {
        if (!IntersectRect(&r, &r, &area)) return;
        SetRectRgn(one, r.left, r.top, r.right, r.bottom);
        CombineRgn(covered, covered, one, RGN_OR);
        any = true;
    });
    if (any) RedrawWindow(c.ScrollHostWnd, nullptr, covered, RDW_VALIDATE | RDW_NOCHILDREN);
    DeleteObject(one);
    DeleteObject(covered);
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
    const RECT area = ScrolledArea(c);
    // Few windows change in a tick: the ones that came near the view or left it.
    HDWP batch = BeginDeferWindowPos(4);
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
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
        RECT now{};
        GetWindowRect(host, &now);
        OffsetRect(&now, -origin.x, -origin.y);
        RECT dummy{};
        // Redrawing costs the window server a few more round trips, and a
        // window that is out of the view both before and after it changes
        // has nothing to show.
        const bool seenBefore = shown && IntersectRect(&dummy, &now, &area);
        int place = 0;
        if (!PlaceNearView(c, b, place)) {
            if (shown) apply(host, 0, 0, (redraw && seenBefore ? flags & ~SWP_NOREDRAW : flags) | SWP_NOMOVE | SWP_HIDEWINDOW);
            continue;
        }
        const int x = vertical ? 0 : place;
        const int y = vertical ? place : 0;
        // A window the scroll carried is in its place already; asking the
        // window manager to move it anyway is a round trip per block.
        if (shown && now.left == x && now.top == y) continue;
        RECT then = now;
        OffsetRect(&then, x - now.left, y - now.top);
        const bool seen = seenBefore || IntersectRect(&dummy, &then, &area);
        const UINT how = redraw && seen ? flags & ~SWP_NOREDRAW : flags;
        apply(host, x, y, shown ? how : how | SWP_SHOWWINDOW);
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
        // The block windows near the view move first, without redrawing and
        // without copying their pixels; the scroll then moves the pixels of
        // the view, the blocks' with them, and invalidates what it uncovers
        // in the scroll host and in every window now on the strip. Neither a
        // block nor its text is ever painted at a place the other has left.
        // (Wine's SW_SCROLLCHILDREN does the same moves but cost more per
        // tick, and carried the hidden horizontal bar along.)
        CarryBlocksNearView(c, area, vertical ? 0 : d, vertical ? d : 0);
        ScrollWindowEx(wnd, vertical ? 0 : d, vertical ? d : 0, &area, &area, nullptr, nullptr,
                       SW_INVALIDATE | SW_ERASE);
        // Blocks that came near the view or left it, and all of them when a
        // loop wrapped, are placed here.
        PlaceBlocksNearView(c, true);
        LeaveCoveredStripToBlocks(c, area);
    }
    MoveBarThumb(c);
    // The strip is painted now rather than after every other container's
    // tick, so the uncovered pixels are on screen for as short as can be.
    UpdateWindow(wnd);
}

void BeginTickPaints() { g_barRepaintsLeft = kBarRepaintsPerTick; }

void ShowWaitingBarThumb(ContainerInstance& c) {
    if (c.BarRepaintPending && IsContainerAlive(c)) MoveBarThumb(c);
}

void FinishTickPaints(bool painted) {
    g_barRepaintsLeft = -1;
    if (!painted) return;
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
    c.BarThumbKnown = false;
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
        HBRUSH brush = MakeSolidBrush(ChoosePageFill(c.PageColor, CurrentTheme()), L"page colour");
        if (brush) {
            FillRect(dc, &ps.rcPaint, brush);
            DeleteObject(brush);
        }
    }
    EndPaint(wnd, &ps);
    return 0;
}

}  // namespace pn
