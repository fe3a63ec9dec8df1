// The scroll host under Wine: scroll-bar requests, a thumb dragged past
// 65,535 pixels, the wheel in every mode and with partial notches, keys,
// focus, background, size, and the paint that moves blocks while the
// container scrolls by itself.
#include "container/scroll_position.h"
#include "tests/container/container_fixture.h"

namespace {

using pntest::ContainerBox;

// `count` image blocks of `size` pixels without margins or padding, so that
// block i spans [i * size, (i + 1) * size) along the orientation.
std::vector<pn::BlockRecord> Strip(int count, int size) {
    std::vector<pn::BlockRecord> blocks;
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = pntest::ImageBlock();
        b.BlockSize = size;
        b.MinHeight = 0;
        b.Margin[0] = b.Margin[1] = 0;
        for (int& p : b.Pad) p = 0;
        blocks.push_back(b);
    }
    return blocks;
}

int BarPos(HWND wnd, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    GetScrollInfo(wnd, bar, &si);
    return si.nPos;
}

bool HasUpdate(HWND wnd) { return GetUpdateRect(wnd, nullptr, FALSE) != 0; }

bool Visible(HWND wnd) { return (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// What every position change must leave behind: blocks placed for it, the
// bar's thumb on it, the in-view flags for it, and the scroll host invalid.
void CheckFollowed(ContainerBox& box, const char* name) {
    const pn::ContainerInstance& c = *box.c;
    ok(BarPos(box.scrollHost(), SB_VERT) == c.ScrollY, "%s: bar at %d, ScrollY %d", name,
       BarPos(box.scrollHost(), SB_VERT), c.ScrollY);
    for (int i = 0; i < c.BlockCount(); ++i) {
        const pn::BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
        const int y = b.LayoutTop - c.ScrollY;
        const bool inView = y + b.LayoutHeight > 0 && y < c.ClientHeight;
        ok(b.InView == (inView ? 1 : 0), "%s: block %d InView %d at %d", name, i, b.InView, y);
        if (inView)
            ok(pntest::RectInParent(box.hostOf(i)).top == y, "%s: block %d host at %ld, expected %d", name, i,
               pntest::RectInParent(box.hostOf(i)).top, y);
    }
    ok(HasUpdate(box.scrollHost()), "%s: scroll host not invalidated", name);
    pntest::Pump(0);
}

}  // namespace

TEST(scroll_bar_requests) {
    ContainerBox box(300, 200, 0, 2, 0);
    box.Load(Strip(10, 100));
    if (!box.c) return;
    struct Case {
        const char* name;
        WORD code;
        WORD thumb;
        int expected;
    } cases[] = {
        {"line down", SB_LINEDOWN, 0, 320},     {"line up", SB_LINEUP, 0, 280},
        {"page down", SB_PAGEDOWN, 0, 500},     {"page up", SB_PAGEUP, 0, 100},
        {"thumb track", SB_THUMBTRACK, 650, 650}, {"thumb position past the end", SB_THUMBPOSITION, 900, 800},
        {"top does nothing", SB_TOP, 0, 300},   {"end scroll still lays out", SB_ENDSCROLL, 0, 300},
    };
    for (const auto& k : cases) {
        pn::ScrollTo(*box.c, pn::ScrollAxis::Vertical, 300);
        pntest::Pump(0);
        const int passes = box.c->LayoutPasses;
        SendMessageW(box.scrollHost(), WM_VSCROLL, MAKEWPARAM(k.code, k.thumb), 0);
        ok(box.c->ScrollY == k.expected, "%s: ScrollY %d, expected %d", k.name, box.c->ScrollY, k.expected);
        ok(box.c->LayoutPasses > passes, "%s: no layout", k.name);
        CheckFollowed(box, k.name);
    }

    box.c->ScrollbarMode = 0;
    const int before = box.c->ScrollY;
    SendMessageW(box.scrollHost(), WM_VSCROLL, SB_PAGEDOWN, 0);
    ok(box.c->ScrollY == before, "mode 0: a bar request moved from %d to %d", before, box.c->ScrollY);
}

TEST(thumb_drag_past_65535) {
    // 400 blocks of 200 pixels: 80,000 pixels of content behind a 400-pixel
    // view, dragged with the container's own horizontal bar.
    ContainerBox box(400, 120, 1, 1, 0, 17);
    box.Load(Strip(400, 200));
    if (!box.c || !box.c->HScrollBarWnd) return;
    HWND bar = box.c->HScrollBarWnd;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const int y = 8;
    const int end = 400 - arrow - 1;
    // The bar tracks the drag in a loop of its own from the button-down on;
    // the move and the release wait in the queue for that loop.
    PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end, y));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(end, y));
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow + 3, y));
    pntest::Pump(0);
    const int limit = box.c->ContentWidth - box.c->ClientWidth;
    ok(box.c->ScrollX > 65535 && box.c->ScrollX == BarPos(bar, SB_CTL),
       "dragged to the end: ScrollX %d, bar %d, limit %d", box.c->ScrollX, BarPos(bar, SB_CTL), limit);
    ok(box.c->ScrollX >= limit - 400, "the thumb at the end left ScrollX at %d of %d", box.c->ScrollX, limit);
}

TEST(vertical_thumb_drag_past_65535) {
    // The same through the scroll host's own vertical bar, in its non-client
    // area: the button-down starts the system's tracking loop, which reads the
    // queued move and release in client coordinates.
    ContainerBox box(300, 200, 0, 2, 0);
    box.Load(Strip(400, 200));
    if (!box.c) return;
    HWND sh = box.scrollHost();
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int x = box.ClientWidth() + GetSystemMetrics(SM_CXVSCROLL) / 2;
    POINT down{x, arrow + 3};
    ClientToScreen(sh, &down);
    PostMessageW(sh, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 200 - arrow - 1));
    PostMessageW(sh, WM_LBUTTONUP, 0, MAKELPARAM(x, 200 - arrow - 1));
    SendMessageW(sh, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(down.x, down.y));
    pntest::Pump(0);
    const int limit = box.c->ContentHeight - box.c->ClientHeight;
    ok(box.c->ScrollY > 65535 && box.c->ScrollY == BarPos(sh, SB_VERT) && box.c->ScrollY >= limit - 400,
       "dragged to the end: ScrollY %d, bar %d, limit %d", box.c->ScrollY, BarPos(sh, SB_VERT), limit);
}

TEST(wheel_in_each_mode) {
    struct Case {
        const char* name;
        int orientation;
        int mode;
        int deltas[4];
        int count;
        int scrollY, scrollX;
    } cases[] = {
        {"Vertical: a notch down", 0, 2, {-120}, 1, 340, 0},
        {"Both: a notch up", 0, 3, {120}, 1, 260, 0},
        {"Vertical: touchpad quarters", 0, 2, {-30, -30, -30, -30}, 4, 340, 0},
        {"Vertical: tiny deltas", 0, 2, {-1, -1, -1}, 3, 301, 0},
        {"None: nothing moves", 0, 0, {-120}, 1, 300, 0},
        {"Horizontal bar, vertical blocks: ScrollY stays", 0, 1, {-120}, 1, 300, 0},
        {"Horizontal bar, horizontal blocks: ScrollX moves", 1, 1, {-120, -120}, 2, 300, 80},
    };
    for (const auto& k : cases) {
        ContainerBox box(300, 200, k.orientation, k.mode, 0);
        box.Load(Strip(10, 100));
        if (!box.c) return;
        // Set directly: mode 0 and the horizontal layout leave it alone.
        box.c->ScrollY = 300;
        int moved = 0;
        for (int i = 0; i < k.count; ++i) {
            const int before = box.c->ScrollY + box.c->ScrollX;
            SendMessageW(box.scrollHost(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(k.deltas[i])),
                         MAKELPARAM(100, 100));
            if (box.c->ScrollY + box.c->ScrollX != before) ++moved;
        }
        ok(box.c->ScrollY == k.scrollY && box.c->ScrollX == k.scrollX, "%s: ScrollY %d ScrollX %d, expected %d %d",
           k.name, box.c->ScrollY, box.c->ScrollX, k.scrollY, k.scrollX);
        if (k.deltas[0] == -30)
            ok(moved == 4, "%s: %d of 4 partial notches moved the content", k.name, moved);
        if (k.orientation == 0 && k.scrollY == 300) {
            // The visible-block update runs in every mode, mode 0 included.
            ok(box.block(2).InView == 0 && box.block(3).InView == 1, "%s: InView of blocks 2 and 3: %d %d", k.name,
               box.block(2).InView, box.block(3).InView);
        }
        if (k.mode >= 2) CheckFollowed(box, k.name);
    }
}

TEST(keys) {
    ContainerBox box(300, 200, 0, 2, 0);
    box.Load(Strip(10, 100));
    if (!box.c) return;
    struct Case {
        const char* name;
        WPARAM key;
        int start;
        int expected;
    } cases[] = {
        {"down", VK_DOWN, 300, 340},       {"up", VK_UP, 300, 260},
        {"page down", VK_NEXT, 300, 460},  {"page up", VK_PRIOR, 300, 140},
        {"end", VK_END, 300, 800},         {"home", VK_HOME, 500, 0},
        {"page down at the end", VK_NEXT, 800, 800}, {"left has no bar here", VK_LEFT, 300, 300},
    };
    for (const auto& k : cases) {
        pn::ScrollTo(*box.c, pn::ScrollAxis::Vertical, k.start);
        pntest::Pump(0);
        SendMessageW(box.scrollHost(), WM_KEYDOWN, k.key, 0);
        ok(box.c->ScrollY == k.expected, "%s from %d: ScrollY %d, expected %d", k.name, k.start, box.c->ScrollY,
           k.expected);
        if (k.key != VK_LEFT) CheckFollowed(box, k.name);
    }

    // With both bars the last rows of the content must not stay under the
    // horizontal bar: the end is the content height less the height above it.
    ContainerBox both(300, 200, 0, 3, 0, 20);
    both.Load(Strip(10, 100));
    if (!both.c) return;
    SendMessageW(both.scrollHost(), WM_KEYDOWN, VK_END, 0);
    SendMessageW(both.scrollHost(), WM_VSCROLL, SB_PAGEDOWN, 0);
    ok(both.c->ScrollY == 1000 - 180 && BarPos(both.scrollHost(), SB_VERT) == 820,
       "Both bars, end: ScrollY %d bar %d, expected 820", both.c->ScrollY, BarPos(both.scrollHost(), SB_VERT));

    ContainerBox wide(300, 200, 1, 1, 0);
    wide.Load(Strip(10, 100));
    if (!wide.c) return;
    SendMessageW(wide.scrollHost(), WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(wide.scrollHost(), WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(wide.scrollHost(), WM_KEYDOWN, VK_LEFT, 0);
    SendMessageW(wide.scrollHost(), WM_KEYDOWN, VK_DOWN, 0);
    ok(wide.c->ScrollX == 40 && wide.c->ScrollY == 0 && BarPos(wide.c->HScrollBarWnd, SB_CTL) == 40,
       "horizontal keys: ScrollX %d ScrollY %d bar %d", wide.c->ScrollX, wide.c->ScrollY,
       BarPos(wide.c->HScrollBarWnd, SB_CTL));
}

TEST(focus_dialog_code_size_background) {
    ContainerBox box(300, 200, 0, 2, 0);
    box.Load(Strip(1, 50));
    if (!box.c) return;
    HWND sh = box.scrollHost();
    ok(SendMessageW(sh, WM_GETDLGCODE, 0, 0) == (DLGC_WANTARROWS | DLGC_WANTCHARS), "dialog code 0x%lx",
       static_cast<long>(SendMessageW(sh, WM_GETDLGCODE, 0, 0)));

    SetForegroundWindow(box.host.page());
    SetFocus(box.host.page());
    SendMessageW(sh, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 150));
    ok(GetFocus() == sh, "focus on %p after a click, expected the scroll host %p", static_cast<void*>(GetFocus()),
       static_cast<void*>(sh));

    // Below the only block the page colour shows.
    const COLORREF pixel = pntest::ClientPixel(sh, 100, 150);
    ok(pixel == box.c->PageColor, "background 0x%06lX, page colour 0x%06lX", static_cast<unsigned long>(pixel),
       static_cast<unsigned long>(box.c->PageColor));

    const int passes = box.c->LayoutPasses;
    SetWindowPos(sh, nullptr, 0, 0, 250, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    ok(box.c->ClientWidth == 250 - barWidth && box.c->ClientHeight == 180 && box.c->LayoutPasses > passes &&
           box.block(0).LayoutWidth == 250 - barWidth,
       "resized to 250x180: client %dx%d, block %d wide, laid out %d", box.c->ClientWidth, box.c->ClientHeight,
       box.block(0).LayoutWidth, box.c->LayoutPasses > passes);
}

TEST(automatic_scrolling_paint) {
    struct Case {
        const char* name;
        bool loop;
        int scrollY;
        int shownAt[10];  // -999: hidden
    } cases[] = {
        {"moves near blocks, hides far ones", false, 150,
         {-150, -50, 50, 150, 250, -999, -999, -999, -999, -999}},
        {"a loop repeats the first blocks after the end", true, 900,
         {100, 200, -999, -999, -999, -999, -999, -999, -100, 0}},
    };
    for (const auto& k : cases) {
        ContainerBox box(300, 200, 0, 2, 0);
        box.Load(Strip(10, 100));
        if (!box.c) return;
        HWND sh = box.scrollHost();
        box.c->AutoScrolling = true;
        box.c->AutoLoop = k.loop;
        box.c->PaintedScrollY = 0;
        box.c->ScrollY = k.scrollY;
        RedrawWindow(sh, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        for (int i = 0; i < 10; ++i) {
            const bool shown = Visible(box.hostOf(i));
            const long top = pntest::RectInParent(box.hostOf(i)).top;
            if (k.shownAt[i] == -999) {
                ok(!shown, "%s: block %d shown at %ld", k.name, i, top);
            } else {
                ok(shown && top == k.shownAt[i], "%s: block %d at %ld shown %d, expected %d", k.name, i, top, shown,
                   k.shownAt[i]);
            }
        }
        // A looping scroll runs past the bar's last position, where the thumb stays.
        const int thumb = k.scrollY < 800 ? k.scrollY : 800;
        ok(box.c->PaintedScrollY == k.scrollY && BarPos(sh, SB_VERT) == thumb, "%s: painted %d bar %d, expected %d",
           k.name, box.c->PaintedScrollY, BarPos(sh, SB_VERT), thumb);
        box.c->AutoScrolling = false;
    }
}

namespace {

// The colours on screen down (or across) the middle of a scroll bar.
std::vector<COLORREF> BarStrip(HWND wnd, LONG object) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    std::vector<COLORREF> colors;
    if (!GetScrollBarInfo(wnd, object, &info)) return colors;
    const RECT bar = info.rcScrollBar;  // screen coordinates
    const bool vertical = bar.bottom - bar.top > bar.right - bar.left;
    HDC screen = GetDC(nullptr);
    const int n = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    for (int i = 0; i < n; ++i) {
        const int x = vertical ? (bar.left + bar.right) / 2 : bar.left + i;
        const int y = vertical ? bar.top + i : (bar.top + bar.bottom) / 2;
        colors.push_back(GetPixel(screen, x, y));
    }
    ReleaseDC(nullptr, screen);
    return colors;
}

// The bar that shows a container's position: the scroll host's own vertical
// bar, or the horizontal bar control.
struct PositionBar {
    HWND wnd;
    LONG object;
    int bar;

    explicit PositionBar(const ContainerBox& box)
        : wnd(box.c->Orientation == 0 ? box.scrollHost() : box.c->HScrollBarWnd),
          object(box.c->Orientation == 0 ? OBJID_VSCROLL : OBJID_CLIENT),
          bar(box.c->Orientation == 0 ? SB_VERT : SB_CTL) {}

    std::vector<COLORREF> OnScreen() const { return BarStrip(wnd, object); }
    // The bar as a full repaint of it draws it.
    std::vector<COLORREF> Repainted() const {
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        pntest::Pump(50);
        return BarStrip(wnd, object);
    }
};

}  // namespace

// The bar is repainted only when its thumb moves: after many small steps
// it must show what a full repaint of it shows. (The horizontal bar is a
// child window, which the tick's repaint of all children redraws anyway.)
TEST(automatic_scrolling_bar_shows_the_position) {
    struct Case {
        const char* name;
        int orientation;
        int mode;
    } cases[] = {{"vertical", 0, 2}, {"horizontal", 1, 1}};
    for (const auto& k : cases) {
        ContainerBox box(300, 200, k.orientation, k.mode, 0);
        box.Load(Strip(30, 100));
        if (!box.c) return;
        const bool vertical = k.orientation == 0;
        HWND sh = box.scrollHost();
        const PositionBar bar(box);
        pntest::Pump(50);
        const std::vector<COLORREF> start = bar.OnScreen();
        box.c->AutoScrolling = true;
        int& position = vertical ? box.c->ScrollY : box.c->ScrollX;
        int& painted = vertical ? box.c->PaintedScrollY : box.c->PaintedScrollX;
        for (int pos = 1; pos <= 1500; pos += 3) {
            position = pos;
            RedrawWindow(sh, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            if (!ok(painted == pos, "%s: painted %d at %d", k.name, painted, pos)) break;
        }
        pntest::Pump(50);
        const std::vector<COLORREF> shown = bar.OnScreen();
        box.c->AutoScrolling = false;
        const std::vector<COLORREF> fresh = bar.Repainted();
        ok(!shown.empty() && shown != start, "%s: the bar looks as it did at the start", k.name);
        ok(shown == fresh, "%s: the bar on screen differs from a full repaint of it (%d pixels)", k.name,
           static_cast<int>(shown.size()));
        ok(BarPos(bar.wnd, bar.bar) == 1498, "%s: bar at %d, expected 1498", k.name, BarPos(bar.wnd, bar.bar));
    }
}

// Wheel notches, pages and keys move the thumb on screen to where a full
// repaint of the bar draws it: the bar the layout has drawn at the new
// position is not drawn a second time, and never skipped.
TEST(scrolling_by_hand_draws_the_thumb_where_it_belongs) {
    struct Case {
        const char* name;
        int orientation;
        int mode;
        UINT msg;
        WPARAM wp;
    } cases[] = {
        {"wheel, vertical", 0, 2, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120))},
        {"page down, vertical", 0, 2, WM_VSCROLL, SB_PAGEDOWN},
        {"Down key, vertical", 0, 3, WM_KEYDOWN, VK_DOWN},
        {"wheel, horizontal", 1, 1, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120))},
        {"Right key, horizontal", 1, 3, WM_KEYDOWN, VK_RIGHT},
    };
    for (const auto& k : cases) {
        ContainerBox box(300, 200, k.orientation, k.mode, 0);
        box.Load(Strip(12, 100));
        if (!box.c) return;
        const bool vertical = k.orientation == 0;
        HWND sh = box.scrollHost();
        const PositionBar bar(box);
        pntest::Pump(50);
        const std::vector<COLORREF> start = bar.OnScreen();
        for (int i = 0; i < 3; ++i) {
            SendMessageW(sh, k.msg, k.wp, k.msg == WM_MOUSEWHEEL ? MAKELPARAM(100, 100) : 0);
            pntest::Pump(20);
        }
        const std::vector<COLORREF> shown = bar.OnScreen();
        const std::vector<COLORREF> fresh = bar.Repainted();
        ok((vertical ? box.c->ScrollY : box.c->ScrollX) > 0, "%s: nothing moved", k.name);
        ok(!shown.empty() && shown != start, "%s: the thumb on screen did not move", k.name);
        ok(shown == fresh, "%s: the bar on screen differs from a full repaint of it", k.name);
    }
}
