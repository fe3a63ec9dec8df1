// The layout under Wine: exact block rectangles in both orientations, the
// scroll bars it creates, shows, hides and ranges, text measurement, content
// that fits, and a resize across the point where the content starts to fit.
#include "tests/container/container_fixture.h"

#include <richedit.h>

namespace {

using pntest::ContainerBox;

// Position plus size instead of RECT's edges, so that an expected rectangle can be written as a
// brace list such as {0, 130, 300, 20} and a failed check can print width and height directly.
struct Rect4 {
    int x, y, w, h;
};

// The size comes from the differences of the edges, so a host scrolled to a negative position
// still reports its full width and height.
Rect4 InParent(HWND wnd) {
    const RECT r = pntest::RectInParent(wnd);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool Same(const Rect4& a, const Rect4& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Tests the window's own style bit and not IsWindowVisible, which would also be false when a
// parent is hidden. A null handle counts as not visible, so a bar that was not created can be
// passed in.
bool Visible(HWND wnd) { return wnd && (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

int Metric(int index) { return GetSystemMetrics(index); }

// Block 0: text with a border, shorter than its MinHeight. Block 1: hidden.
// Block 2: image with BlockSize and margins. Block 3: image filling the view.
std::vector<pn::BlockRecord> FourBlocks() {
    // The hidden flag of block 1 is not set here. vertical_geometry sets it, while the scroll
    // tests load the list with block 1 shown.
    std::vector<pn::BlockRecord> blocks;
    pn::BlockRecord text = pntest::TextBlock();
    text.MinHeight = 60;
    text.BorderW = 2;
    blocks.push_back(text);
    blocks.push_back(pntest::TextBlock());
    pn::BlockRecord sized = pntest::ImageBlock();
    // Block 2 gets a fixed height of 30, to which the layout adds 16 of padding. Margin[0] is the
    // space above it and Margin[1] the space below, kept unequal so that swapping them would move
    // the blocks.
    sized.BlockSize = 30;
    sized.Margin[0] = 5; sized.Margin[1] = 6;
    blocks.push_back(sized);
    blocks.push_back(pntest::ImageBlock());
    return blocks;
}

}  // namespace

// The expected tops are built by hand from the bottom of the block before. Block 0 ends at 80, and
// a margin of 8, one gap of 8 and block 2's own 5 put that block at 101. The hidden block between
// them adds neither height nor a second gap.
TEST(vertical_geometry) {
    ContainerBox box(300, 200, 0, 0, 8);
    std::vector<pn::BlockRecord> blocks = FourBlocks();
    blocks[1].Hidden = 1;
    ok(box.Load(blocks), "no container");
    // A failed check does not leave the test, so the return is what keeps the null container from
    // being used below. The other tests follow the same pattern.
    if (!box.c) return;
    const int w = box.ClientWidth();
    ok(w == 300, "mode 0 leaves the full width: %d", w);

    struct Expect {
        int top, height;
    } expected[] = {
        {0, 60 + 16 + 4},              // MinHeight plus padding and border: the starting content height
        {0, 0},                        // hidden: untouched
        {80 + 8 + 8 + 5, 30 + 16},     // previous bottom, its margin, the gap, own top margin
        {101 + 46 + 6 + 8, 200 - 8},   // fills the view less its margins
    };
    // Block 1 is left out because a hidden block gets no rectangle to compare. Its host's
    // visibility is checked after the loop instead.
    for (int i : {0, 2, 3}) {
        const pn::BlockRecord& b = box.block(i);
        const Rect4 got = InParent(box.hostOf(i));
        ok(b.LayoutTop == expected[i].top && b.LayoutHeight == expected[i].height && b.LayoutLeft == 0 &&
               b.LayoutWidth == w,
           "block %d: layout %d+%d (left %d width %d), expected %d+%d", i, b.LayoutTop, b.LayoutHeight, b.LayoutLeft,
           b.LayoutWidth, expected[i].top, expected[i].height);
        ok(Same(got, {0, expected[i].top, w, expected[i].height}) && Visible(box.hostOf(i)),
           "block %d host at (%d,%d) %dx%d", i, got.x, got.y, got.w, got.h);
    }
    ok(!Visible(box.hostOf(1)), "hidden block's host is shown");
    // The last block's top of 161, its height of 192, its bottom margin of 8 and the trailing gap
    // of 8 give 369.
    const int contentHeight = 161 + 192 + 8 + 8;
    ok(box.c->ContentHeight == contentHeight, "ContentHeight %d, expected %d (gap after the last block included)",
       box.c->ContentHeight, contentHeight);

    // The text window sits inside border and padding: 2 + 10 from the left and 2 + 8 from the top.
    // Both sides together take 24 from the width, and the height left over is the MinHeight of 60.
    const Rect4 text = InParent(box.textOf(0));
    ok(Same(text, {12, 10, w - 24, 60}), "text window at (%d,%d) %dx%d, expected (12,10) %dx60", text.x, text.y,
       text.w, text.h, w - 24);
    ok(!(GetWindowLongW(box.textOf(0), GWL_STYLE) & WS_VSCROLL), "text window shows its own bar");
}

// With MinHeight at 0 nothing props the blocks up, so LayoutHeight is the measured text plus 16 of
// vertical padding. That padding is subtracted wherever two text heights are compared as a ratio.
TEST(text_height_follows_text) {
    ContainerBox box(400, 300, 0, 2, 0);
    std::vector<pn::BlockRecord> blocks;
    for (int paragraphs : {1, 6}) {
        pn::BlockRecord b = pntest::TextBlock(pntest::Paragraphs(paragraphs));
        b.MinHeight = 0;
        blocks.push_back(b);
    }
    pn::BlockRecord wrapped = pntest::TextBlock(
        L"{\\rtf1\\ansi The quick brown fox jumps over the lazy dog and keeps running across the field.}");
    wrapped.MinHeight = 0;
    blocks.push_back(wrapped);
    ok(box.Load(blocks), "no container");
    if (!box.c) return;

    const int one = box.block(0).LayoutHeight - 16;
    const int six = box.block(1).LayoutHeight - 16;
    // Six paragraphs have to reach five times the height of one, not six, which leaves room for
    // spacing that does not grow in step with the lines. The lower limit of 5 px catches a text
    // that was not measured at all.
    ok(one > 5 && six >= 5 * one, "one paragraph %d px, six paragraphs %d px", one, six);
    const int wide = box.block(2).LayoutHeight;

    // The wide height has to be read before this call, because the resize lays the same block out
    // again and overwrites it. The narrow width must force the sentence onto more lines while the
    // one-line block keeps its height.
    box.Resize(120, 300);
    const int narrow = box.block(2).LayoutHeight;
    ok(narrow > wide, "wrapped text: %d px at 400 wide, %d px at 120 wide", wide, narrow);
    ok(box.block(0).LayoutHeight - 16 == one, "one-line text changed height on resize: %d, then %d", one,
       box.block(0).LayoutHeight - 16);
}

// A text block with a background picture is sized like an image block: with BlockSize 0 it takes
// the view's height less its margin of 8, so 192, and with BlockSize 40 it takes 40 + 16 = 56. The
// text's own height decides neither result.
TEST(background_picture_stretches_text_blocks) {
    struct Case {
        const char* name;
        int blockSize;
        int height;
    } cases[] = {{"automatic size fills the view", 0, 200 - 8}, {"BlockSize is kept", 40, 40 + 16}};
    for (const auto& k : cases) {
        ContainerBox box(300, 200, 0, 0);
        pn::BlockRecord b = pntest::TextBlock();
        b.BgImgPath = L"C:\\missing\\bg.png";
        b.BlockSize = k.blockSize;
        box.Load({b});
        if (!box.c) return;
        ok(box.block(0).LayoutHeight == k.height, "%s: height %d, expected %d", k.name, box.block(0).LayoutHeight,
           k.height);
    }
}

// Blocks run from left to right, each starting at the previous right edge plus the gap of 10: 0,
// then 0 + 200 + 10 = 210, then 420, then 420 + 20 + 10 = 450.
TEST(horizontal_geometry) {
    ContainerBox box(500, 150, 1, 0, 10);
    std::vector<pn::BlockRecord> blocks;
    // The sizes sit on both sides of a limit: 0 and 19 both give the automatic width of 200, while
    // 20 is kept as it is.
    for (int size : {0, 19, 20}) {
        pn::BlockRecord b = pntest::TextBlock();
        b.BlockSize = size;
        blocks.push_back(b);
    }
    pn::BlockRecord tall = pntest::ImageBlock();
    // Taller than the view of 150, so this block must keep 180 while its neighbours are stretched
    // to the view's height.
    tall.MinHeight = 180;
    blocks.push_back(tall);
    blocks.push_back(pntest::TextBlock());
    blocks.back().Hidden = 1;
    ok(box.Load(blocks), "no container");
    if (!box.c) return;

    struct Expect {
        int left, width, height;
    } expected[] = {{0, 200, 150}, {210, 200, 150}, {420, 20, 150}, {450, 200, 180}};
    for (int i = 0; i < 4; ++i) {
        const pn::BlockRecord& b = box.block(i);
        const Rect4 got = InParent(box.hostOf(i));
        ok(b.LayoutLeft == expected[i].left && b.LayoutWidth == expected[i].width &&
               b.LayoutHeight == expected[i].height && b.LayoutTop == 0,
           "block %d: left %d width %d height %d top %d, expected %d %d %d 0", i, b.LayoutLeft, b.LayoutWidth,
           b.LayoutHeight, b.LayoutTop, expected[i].left, expected[i].width, expected[i].height);
        ok(Same(got, {expected[i].left, 0, expected[i].width, expected[i].height}),
           "block %d host at (%d,%d) %dx%d", i, got.x, got.y, got.w, got.h);
    }
    // The last visible block ends at 450 + 200 = 650 and the trailing gap makes 660. The hidden
    // fifth block would add to this if it were counted.
    ok(box.c->ContentWidth == 660, "ContentWidth %d, expected 660 (trailing gap included, hidden block none)",
       box.c->ContentWidth);
    ok(!box.VerticalBarShown(), "the scroll host's vertical bar is shown in horizontal orientation");
    ok(!Visible(box.hostOf(4)), "hidden block shown");
}

TEST(vertical_bar_range_page_position) {
    struct Case {
        const char* name;
        int mode;
        int barSize;
    } cases[] = {{"Vertical", 2, 0}, {"Both, system metric", 3, 0}, {"Both, 25 px", 3, 25}};
    for (const auto& k : cases) {
        ContainerBox box(300, 200, 0, k.mode, 8, k.barSize);
        box.Load(FourBlocks());
        if (!box.c) return;
        // In mode 3 the horizontal bar takes its height from the view. A bar size of 0 stands for
        // the system metric; with 25 the view shrinks to 200 - 25 = 175 and the filling image to
        // 167.
        const int hb = k.mode == 3 ? (k.barSize > 0 ? k.barSize : Metric(SM_CYHSCROLL)) : 0;
        const int v = 200 - hb;
        const SCROLLINFO si = box.VerticalBar();
        // A scroll range includes both of its ends, so content of N pixels runs from 0 to N - 1.
        // The page is the height above the horizontal bar, not the full 200.
        ok(box.VerticalBarShown() && si.nMin == 0 && si.nMax == box.c->ContentHeight - 1 &&
               static_cast<int>(si.nPage) == v && si.nPos == 0,
           "%s: shown %d range %d..%d page %u pos %d, expected 0..%d page %d", k.name, box.VerticalBarShown(),
           si.nMin, si.nMax, si.nPage, si.nPos, box.c->ContentHeight - 1, v);
        // The image block fills the height above the horizontal bar.
        ok(box.block(3).LayoutHeight == v - 8, "%s: filling image %d, expected %d", k.name,
           box.block(3).LayoutHeight, v - 8);

        HWND hbar = box.c->HScrollBarWnd;
        if (k.mode == 3) {
            const Rect4 r = InParent(hbar);
            // Read after loading, because the vertical bar narrows the client area and the
            // horizontal bar must stop where that area ends.
            const int w = box.ClientWidth();
            ok(Visible(hbar) && Same(r, {0, 200 - hb, w, hb}), "%s: horizontal bar at (%d,%d) %dx%d", k.name, r.x,
               r.y, r.w, r.h);
            SCROLLINFO hs{};
            hs.cbSize = sizeof hs;
            hs.fMask = SIF_ALL;
            GetScrollInfo(hbar, SB_CTL, &hs);
            // The page asked for is the client width; with nothing to scroll
            // the system cuts it to the range's one position.
            ok(hs.nMax == 0 && hs.nPos == 0 && hs.nPage <= 1,
               "%s: vertical orientation's horizontal range %d..%d page %u", k.name, hs.nMin, hs.nMax, hs.nPage);
        } else {
            // Mode 2 may leave the bar uncreated or keep it hidden; both are accepted.
            ok(!hbar || !Visible(hbar), "%s: horizontal bar shown", k.name);
        }
    }
}

// Three blocks of 200 with no gap make 600 px in a view of 300, hence a range of 0 to 599 and a
// page of 300. The bar of 20 leaves 130 for the blocks.
TEST(horizontal_bar_hides_and_resets) {
    ContainerBox box(300, 150, 1, 1, 0, 20);
    box.Load({pntest::TextBlock(), pntest::TextBlock(), pntest::TextBlock()});
    if (!box.c) return;
    HWND hbar = box.c->HScrollBarWnd;
    const Rect4 r = InParent(hbar);
    ok(Visible(hbar) && Same(r, {0, 130, 300, 20}), "bar at (%d,%d) %dx%d", r.x, r.y, r.w, r.h);
    ok(box.block(0).LayoutHeight == 130, "blocks stand above the bar: %d", box.block(0).LayoutHeight);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hbar, SB_CTL, &si);
    ok(si.nMax == 599 && si.nPage == 300, "range %d..%d page %u", si.nMin, si.nMax, si.nPage);

    // The position is moved away from 0 first, so that the reset by mode 0 can be seen. The bar is
    // then hidden but its window is kept, which the comparison with the old handle checks.
    box.c->ScrollX = 100;
    box.c->ScrollbarMode = 0;
    pn::LayoutContainer(*box.c);
    ok(box.c->ScrollX == 0 && !Visible(hbar) && box.c->HScrollBarWnd == hbar, "mode 0: ScrollX %d, bar shown %d",
       box.c->ScrollX, Visible(hbar));
    ok(InParent(box.hostOf(0)).x == 0, "blocks placed for the old position: x %d", InParent(box.hostOf(0)).x);

    box.c->ScrollX = 100;
    // This flag is global and not part of the container, so it is cleared straight after the one
    // layout that needs it; left set, it would change the layouts of later tests. While it is set,
    // mode 0 leaves ScrollX at 100 and the first host moves to -100.
    pn::NavigatingBlocks = true;
    pn::LayoutContainer(*box.c);
    pn::NavigatingBlocks = false;
    ok(box.c->ScrollX == 100 && InParent(box.hostOf(0)).x == -100, "navigation keeps ScrollX: %d, x %d",
       box.c->ScrollX, InParent(box.hostOf(0)).x);
}

// Mode 2 gives a text block its own bar as a child of its host, unless ImgHideSB is set. Unlike
// the container's horizontal bar, this one is destroyed when the mode changes to 0, so the old
// handle must no longer be a window.
TEST(block_scroll_bars_follow_the_mode) {
    ContainerBox box(600, 160, 1, 2, 0, 15);
    std::vector<pn::BlockRecord> blocks = {pntest::TextBlock(pntest::Paragraphs(20)), pntest::TextBlock()};
    blocks[1].ImgHideSB = 1;
    box.Load(blocks);
    if (!box.c) return;
    HWND bar = reinterpret_cast<HWND>(box.block(0).BlockScrollBarWnd);
    ok(bar && GetParent(bar) == box.hostOf(0) && !box.block(1).BlockScrollBarWnd,
       "bars: block 0 %p (parent ok %d), block 1 %p", static_cast<void*>(bar), bar && GetParent(bar) == box.hostOf(0),
       static_cast<void*>(box.block(1).BlockScrollBarWnd));
    if (bar) {
        // Text at (10,8) of 200 - 20 - 15 = 165 wide; the bar to its right, as tall as the text.
        const Rect4 r = InParent(bar);
        const Rect4 t = InParent(box.textOf(0));
        ok(Same(r, {175, 8, 15, 144}) && Same(t, {10, 8, 165, 144}), "bar at (%d,%d) %dx%d, text (%d,%d) %dx%d", r.x,
           r.y, r.w, r.h, t.x, t.y, t.w, t.h);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(bar, SB_CTL, &si);
        // The page equals the text window's height, 160 less 16 of padding. Twenty paragraphs must
        // give a longer range than that, or the bar would have nothing to scroll.
        ok(si.nMax > 144 && si.nPage == 144, "twenty lines: range %d..%d page %u", si.nMin, si.nMax, si.nPage);
    }
    box.c->ScrollbarMode = 0;
    pn::LayoutContainer(*box.c);
    ok(!box.block(0).BlockScrollBarWnd && (!bar || !IsWindow(bar)), "mode 0 keeps the block bar");
    box.c->ScrollbarMode = 3;
    pn::LayoutContainer(*box.c);
    ok(box.block(0).BlockScrollBarWnd != nullptr, "mode 3 creates no block bar");
}

TEST(mode_0_clamps_scroll_y) {
    ContainerBox box(300, 200, 0, 0);
    box.Load(FourBlocks());
    if (!box.c) return;
    // The furthest valid position puts the end of the content at the bottom edge of the 200 px
    // view.
    const int limit = box.c->ContentHeight - 200;
    struct Case {
        const char* name;
        int scrollY;
        bool autoScrolling;
        int expected;
    } cases[] = {{"past the end", 5000, false, limit}, {"negative", -30, false, 0},
                 {"inside", 50, false, 50}, {"left alone while scrolling by itself", 5000, true, 5000}};
    for (const auto& k : cases) {
        box.c->ScrollY = k.scrollY;
        box.c->AutoScrolling = k.autoScrolling;
        pn::LayoutContainer(*box.c);
        // The last block stays in view at every position here.
        const int hostY = InParent(box.hostOf(3)).y;
        // LayoutTop counts from the top of the content, so the host's place in the view is that
        // value less the scroll position. At ScrollY 50 the host stands 50 px higher than its
        // LayoutTop.
        const int wantY = box.block(3).LayoutTop - k.expected;
        ok(box.c->ScrollY == k.expected, "%s: ScrollY %d, expected %d", k.name, box.c->ScrollY, k.expected);
        ok(k.autoScrolling || hostY == wantY, "%s: last block at %d, expected %d", k.name, hostY, wantY);
        ok(!box.VerticalBarShown(), "%s: mode 0 shows the bar", k.name);
    }
    box.c->AutoScrolling = false;

    // Here the content is shorter than the view, so content less view is negative. The clamp must
    // then end at 0 and not at that negative limit.
    ContainerBox fits(300, 400, 0, 0);
    fits.Load({pntest::TextBlock(), pntest::TextBlock()});
    if (!fits.c) return;
    fits.c->ScrollY = 30;
    pn::LayoutContainer(*fits.c);
    ok(fits.c->ScrollY == 0 && InParent(fits.hostOf(0)).y == 0, "everything fits: ScrollY %d, first block at %d",
       fits.c->ScrollY, InParent(fits.hostOf(0)).y);
}

TEST(content_that_fits_settles) {
    // Showing or hiding the vertical bar changes the client width, whose size
    // message lays the container out again from inside the layout.
    struct Case {
        const char* name;
        int orientation;
        int mode;
    } cases[] = {{"vertical, Vertical", 0, 2}, {"vertical, Both", 0, 3}, {"horizontal, Vertical", 1, 2},
                 {"horizontal, Both", 1, 3}, {"vertical, None", 0, 0}};
    for (const auto& k : cases) {
        ContainerBox box(300, 400, k.orientation, k.mode);
        box.Load({pntest::TextBlock(), pntest::TextBlock()});
        if (!box.c) return;
        // In vertical orientation the bar is wanted by mode alone, even when the content fits; it
        // is then shown disabled. Hiding it instead would change the client width and could set
        // off another layout.
        const bool barWanted = k.orientation == 0 && (k.mode == 2 || k.mode == 3);
        // Fits, then does not, then fits again.
        for (int height : {60, 400, 60, 400}) {
            // LayoutPasses keeps counting over the container's life, so the passes of one resize
            // are a difference. The upper limit of 8 allows nested layouts but catches a bar that
            // keeps switching on and off. LayoutRunning must be clear again afterwards.
            const int before = box.c->LayoutPasses;
            box.Resize(300, height);
            const int passes = box.c->LayoutPasses - before;
            const int w = box.ClientWidth();
            ok(passes >= 1 && passes <= 8 && !box.c->LayoutRunning, "%s, %d high: %d passes", k.name, height,
               passes);
            ok(box.VerticalBarShown() == barWanted, "%s, %d high: bar shown %d, wanted %d", k.name, height,
               box.VerticalBarShown(), barWanted);
            ok(k.orientation == 1 || box.block(0).LayoutWidth == w, "%s, %d high: blocks %d wide in a %d client",
               k.name, height, box.block(0).LayoutWidth, w);
            if (barWanted) {
                // Mode 3 loses the horizontal bar's height as well, so content that would fit the
                // full height may still need scrolling.
                const bool fits = box.c->ContentHeight <= height - (k.mode == 3 ? Metric(SM_CYHSCROLL) : 0);
                SCROLLBARINFO sbi{};
                sbi.cbSize = sizeof sbi;
                GetScrollBarInfo(box.scrollHost(), OBJID_VSCROLL, &sbi);
                // rgstate[0] describes the bar as a whole. A hidden bar must not pass for a
                // disabled one, so the invisible state is ruled out too.
                const bool disabled = (sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0 &&
                                      !(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
                ok(disabled == fits, "%s, %d high: bar disabled %d, content fits %d", k.name, height, disabled,
                   fits);
            }
        }
    }
}

TEST(scrolling_keeps_every_rectangle) {
    // The memo of measured heights and the far blocks left hidden must not
    // change what a layout that measures everything would give.
    ContainerBox box(300, 200, 0, 2, 4);
    std::vector<pn::BlockRecord> blocks;
    for (int i = 0; i < 40; ++i) {
        // Heights cycle through one, two and three paragraphs, so a height remembered for the
        // wrong neighbour would show up as a different rectangle.
        pn::BlockRecord b = pntest::TextBlock(pntest::Paragraphs(1 + i % 3));
        b.MinHeight = 0;
        blocks.push_back(b);
    }
    box.Load(blocks);
    if (!box.c) return;
    // The layout measures the texts near the view; the rest is measured
    // here, as the idle slices would, before the rectangles are compared.
    box.c->ScrollY = 900;
    // Three steps in this order: the first layout places the blocks, the measuring fills in the
    // texts it left out, and the second layout turns the complete heights into final tops.
    pn::LayoutContainer(*box.c);
    pn::MeasureAllTexts(*box.c);
    pn::LayoutContainer(*box.c);
    std::vector<std::pair<int, int>> kept;
    for (const pn::BlockRecord& b : box.c->Blocks) kept.emplace_back(b.LayoutTop, b.LayoutHeight);
    const int content = box.c->ContentHeight;

    // Drops the remembered heights and repeats the same three steps, so the second set of
    // rectangles comes from new measurements at the same starting scroll position.
    pn::ForgetTextMeasures(*box.c);
    pn::LayoutContainer(*box.c);
    pn::MeasureAllTexts(*box.c);
    pn::LayoutContainer(*box.c);
    // Holds the first block that differs, or -1 for none. A wrong height also shifts the blocks
    // after it, so the first index is the useful one to report.
    int differ = -1;
    for (int i = 0; i < 40 && differ < 0; ++i)
        if (kept[static_cast<std::size_t>(i)] != std::make_pair(box.block(i).LayoutTop, box.block(i).LayoutHeight))
            differ = i;
    ok(differ < 0 && content == box.c->ContentHeight, "block %d differs after measuring again; content %d then %d",
       differ, content, box.c->ContentHeight);

    for (int i = 0; i < 40; ++i) {
        const pn::BlockRecord& b = box.block(i);
        const int y = b.LayoutTop - box.c->ScrollY;
        const bool inView = y + b.LayoutHeight > 0 && y < 200;
        if (inView) {
            const Rect4 r = InParent(box.hostOf(i));
            ok(Visible(box.hostOf(i)) && r.y == y && r.h == b.LayoutHeight, "block %d in view: at %d+%d shown %d, "
               "expected %d+%d", i, r.y, r.h, Visible(box.hostOf(i)), y, b.LayoutHeight);
        } else if (y + b.LayoutHeight < -200 || y > 400) {
            ok(!Visible(box.hostOf(i)), "far block %d (at %d) is shown", i, y);
        }
    }
}

// Load is not called, so the container has no blocks. The sizes 7 and 9 are marks that a layout of
// this 300 by 200 box would overwrite, and an unchanged pass count shows that the call returned
// before counting.
TEST(no_blocks_no_layout) {
    ContainerBox box(300, 200, 0, 2);
    if (!box.c) return;
    box.c->ClientWidth = 7;
    box.c->ClientHeight = 9;
    const int passes = box.c->LayoutPasses;
    pn::LayoutContainer(*box.c);
    ok(box.c->ClientWidth == 7 && box.c->ClientHeight == 9 && box.c->LayoutPasses == passes,
       "an empty container was laid out: client %dx%d", box.c->ClientWidth, box.c->ClientHeight);
}
