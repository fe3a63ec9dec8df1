// Block boxes, the scroll limit, clamping and the scroll actions' steps, the
// wheel's carried remainder and the in-view test, without windows.
#include "container/scroll_geometry.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"

#include <algorithm>
#include <climits>
#include <string>

using pntest::Show;

namespace {

// Builds a text block and overrides the values that the size calculations use. Kind 0 serves as
// the text case and kind 1 as the image case; minHeight, blockSize and border are plain ints in a
// row, so a swapped pair would still compile.
pn::BlockRecord Block(int kind, int minHeight, int blockSize, int border, bool bgImage = false) {
    pn::BlockRecord b = pntest::TextBlock();
    b.Kind = kind;
    b.MinHeight = minHeight;
    b.BlockSize = blockSize;
    b.BorderW = border;
    // Left, top, right, bottom: the text rect check below finds TextX from Pad[0] and TextY from
    // Pad[1]. The sums, 20 across and 16 down, are built into the expected numbers of the tests,
    // so changing a value here shifts them.
    b.Pad[0] = 10; b.Pad[1] = 8; b.Pad[2] = 10; b.Pad[3] = 8;
    // The two margins add up to 8, which is the 300 - 8 expected of blocks that fill the view.
    b.Margin[0] = 0; b.Margin[1] = 8;
    if (bgImage) b.BgImgPath = L"bg.png";
    return b;
}

}  // namespace

// For text blocks MinHeight and BlockSize bound the text area, and the chrome is added on top:
// text measured at 5 is raised to 20, and a border of 1 makes the block 20 + 18 = 38 high. For
// images MinHeight bounds the whole block instead: BlockSize 30 plus 16 gives 46, which is raised
// to 100 and leaves 84 inside.
TEST(vertical_block_heights) {
    // Chrome is padding 8 + 8 plus twice the border; the view is 300 high.
    struct Case {
        const char* name;
        pn::BlockRecord block;
        int measured;  // -1: no text window
        // Height of the whole block with padding and borders, but without margins.
        int height;
        int textHeight;
        // Being last with a default, it can be left out of a row. The row that sets 10 leaves 10 -
        // 8 - 16 = -14 for the image, which is raised to 1 and gives a block 17 high.
        int view = 300;
    } cases[] = {
        {"short text starts at MinHeight", Block(0, 20, 0, 1), 5, 20 + 18, 20},
        {"tall text grows", Block(0, 20, 0, 1), 90, 90 + 18, 90},
        {"BlockSize raises short text", Block(0, 20, 50, 0), 30, 50 + 16, 50},
        {"BlockSize does not cut tall text", Block(0, 20, 50, 0), 80, 80 + 16, 80},
        {"no text window keeps MinHeight", Block(0, 20, 0, 0, true), -1, 20 + 16, 20},
        {"background picture fills the view", Block(0, 20, 0, 0, true), 30, 300 - 8, 300 - 8 - 16},
        {"background picture with BlockSize is not stretched", Block(0, 20, 40, 0, true), 30, 40 + 16, 40},
        {"image fills the view less its margins", Block(1, 20, 0, 2), -1, 300 - 8, 300 - 8 - 20},
        {"image with BlockSize", Block(1, 20, 30, 2), -1, 30 + 20, 30},
        {"image never below MinHeight in total", Block(1, 100, 30, 0), -1, 100, 100 - 16},
        {"image in a view too small still gets 1", Block(1, 0, 0, 0), -1, 1 + 16, 1, 10},
    };
    for (const auto& c : cases) {
        const int view = c.view;
        const pn::BlockBox box = pn::VerticalBlockBox(c.block, 200, view, c.measured);
        ok(box.Height == c.height && box.TextHeight == c.textHeight,
           "%s: measured %d, view %d: height %d text %d, expected %d text %d", c.name, c.measured, view, box.Height,
           box.TextHeight, c.height, c.textHeight);
    }
    // A border of 3 tells apart offsets that count it once from sizes that count it twice: the
    // text starts at 10 + 3 and 8 + 3, and its width is 200 - 20 - 6 = 174, while the block keeps
    // the full 200.
    const pn::BlockBox box = pn::VerticalBlockBox(Block(0, 20, 0, 3), 200, 300, 10);
    ok(box.TextX == 13 && box.TextY == 11 && box.TextWidth == 200 - 20 - 6 && box.Width == 200,
       "text rect (%d,%d) width %d block width %d", box.TextX, box.TextY, box.TextWidth, box.Width);
}

TEST(hostile_values_do_not_overflow) {
    // Doubling this border already exceeds an int, so the sums must be formed in a wider type or
    // saturate before they are narrowed.
    pn::BlockRecord b = Block(0, INT_MAX, INT_MAX, INT_MAX);
    // Opposite extremes on different sides, so that both a negative and a positive padding go
    // through the same calculation.
    b.Pad[0] = INT_MIN; b.Pad[3] = INT_MAX;
    const pn::BlockBox v = pn::VerticalBlockBox(b, 200, 300, INT_MAX);
    // The height must saturate at INT_MAX instead of wrapping to a negative number, and the text
    // rect must keep at least one pixel each way.
    ok(v.Height == INT_MAX && v.TextWidth >= 1 && v.TextHeight >= 1, "vertical: height %d text %dx%d", v.Height,
       v.TextWidth, v.TextHeight);
    const pn::HorizontalBox h = pn::HorizontalBlockBox(b, 300, 17);
    ok(h.Box.TextWidth >= 1 && h.Box.TextHeight >= 1, "horizontal: text %dx%d", h.Box.TextWidth, h.Box.TextHeight);
    ok(pn::VerticalTextWidth(b, 200) >= 1, "text width below 1");
}

// A BlockSize below 20, negative ones included, selects the default width of 200; from 20 on it is
// the width itself. The rows 19 and 20 pin that boundary.
TEST(horizontal_blocks) {
    struct Case {
        int blockSize;
        int width;
    } widths[] = {{0, 200}, {19, 200}, {-5, 200}, {20, 20}, {350, 350}};
    for (const auto& c : widths)
        ok(pn::HorizontalBlockWidth(c.blockSize) == c.width, "BlockSize %d: width %d, expected %d", c.blockSize,
           pn::HorizontalBlockWidth(c.blockSize), c.width);

    // The bar takes its 17 pixels from the text: 200 - 22 - 17 = 161. It starts where the text
    // ends, at 11 + 161 = 172, and ends at 189, leaving 11 for the right padding and border. Its
    // height is 150 less the vertical chrome of 18.
    const pn::HorizontalBox withBar = pn::HorizontalBlockBox(Block(0, 20, 0, 1), 150, 17);
    ok(withBar.Box.Height == 150 && withBar.Box.TextWidth == 200 - 22 - 17 && withBar.BarX == 11 + 161 &&
           withBar.BarHeight == 150 - 18,
       "with bar: height %d text width %d bar x %d height %d", withBar.Box.Height, withBar.Box.TextWidth,
       withBar.BarX, withBar.BarHeight);
    // MinHeight wins over the available 50 and here counts the chrome, unlike for vertical text
    // blocks: the block is 80 high and its text 80 - 16 = 64.
    const pn::HorizontalBox low = pn::HorizontalBlockBox(Block(0, 80, 0, 0), 50, 0);
    ok(low.Box.Height == 80 && low.Box.TextHeight == 64, "MinHeight above the available height: %d text %d",
       low.Box.Height, low.Box.TextHeight);
}

TEST(scroll_clamp_and_thickness) {
    struct Case {
        // Wider than int so that the clamp sees the full value. The low 32 bits of 1LL << 40 are
        // zero, so narrowing before clamping would give 0 instead of the limit 400.
        long long position;
        int content, client, expected;
    } cases[] = {{-5, 500, 100, 0}, {450, 500, 100, 400}, {200, 500, 100, 200},
                 {50, 80, 100, 0},  {1LL << 40, 500, 100, 400}};
    for (const auto& c : cases) {
        // The limit comes from ScrollLimit, so content of 80 in a client of 100 gives limit 0 and
        // pulls position 50 back to 0.
        const int got = pn::ClampScroll(c.position, pn::ScrollLimit(c.content, c.client));
        ok(got == c.expected, "clamp %lld in %d/%d: %d, expected %d", c.position, c.content, c.client, got,
           c.expected);
    }
    // Zero and negative settings fall back to the second argument; a positive setting is used as
    // it is.
    ok(pn::ScrollbarThickness(0, 17) == 17 && pn::ScrollbarThickness(-3, 17) == 17 &&
           pn::ScrollbarThickness(30, 17) == 30,
       "thickness");
}

TEST(scroll_limit_and_page_step) {
    ok(pn::ScrollLimit(1000, 300) == 700 && pn::ScrollLimit(100, 300) == 0, "limits %d %d",
       pn::ScrollLimit(1000, 300), pn::ScrollLimit(100, 300));
    // A content height the layout left negative must not overflow.
    ok(pn::ScrollLimit(INT_MAX, INT_MIN) == INT_MAX && pn::ScrollLimit(INT_MIN, INT_MAX) == 0,
       "extreme limits %d %d", pn::ScrollLimit(INT_MAX, INT_MIN), pn::ScrollLimit(INT_MIN, INT_MAX));
    // A view of no height (a bar thicker than the container) shows nothing: it
    // scrolls as far as the content is long, and no further.
    ok(pn::ScrollLimit(0, -10) == 0 && pn::ScrollLimit(100, -10) == 100, "limits without a view %d %d",
       pn::ScrollLimit(0, -10), pn::ScrollLimit(100, -10));
    // From a client of 80 on, a page leaves 40 pixels of overlap, so the step drops from 79 at
    // client 79 to 40 at client 80. Smaller clients step by their full size, and zero or negative
    // ones come back unchanged.
    struct Case {
        int client, page;
    } pages[] = {{30, 30}, {40, 40}, {79, 79}, {80, 40}, {300, 260}, {0, 0}, {-10, -10}};
    for (const auto& c : pages)
        ok(pn::PageStep(c.client) == c.page, "page step of client %d: %d, expected %d", c.client,
           pn::PageStep(c.client), c.page);
}

// The result is an absolute position within 0 and the limit, not a distance. Line words move by 40
// and page words by PageStep: pageup from 500 with client 300 goes to 500 - 260 = 240. A word of
// the other axis yields 0 and does not keep the current position, and stepping down from INT_MAX
// must not wrap.
TEST(scroll_targets_by_keyword_and_number) {
    using pn::ScrollAxis;
    struct Case {
        const char* name;
        ScrollAxis axis;
        const wchar_t* keyword;
        int current, limit, client, expected;
    } cases[] = {
        {"top", ScrollAxis::Vertical, L"top", 300, 700, 300, 0},
        {"bottom", ScrollAxis::Vertical, L"bottom", 0, 700, 300, 700},
        {"up", ScrollAxis::Vertical, L"up", 100, 700, 300, 60},
        {"up near the start", ScrollAxis::Vertical, L"up", 10, 700, 300, 0},
        {"down", ScrollAxis::Vertical, L"down", 100, 700, 300, 140},
        {"down at the limit stays", ScrollAxis::Vertical, L"down", 700, 700, 300, 700},
        {"pageup, client 300", ScrollAxis::Vertical, L"pageup", 500, 700, 300, 240},
        {"pageup, client 30", ScrollAxis::Vertical, L"pageup", 500, 700, 30, 470},
        {"pagedown, client 300", ScrollAxis::Vertical, L"pagedown", 100, 700, 300, 360},
        {"number", ScrollAxis::Vertical, L"250", 0, 700, 300, 250},
        {"negative number", ScrollAxis::Vertical, L"-50", 300, 700, 300, 0},
        {"above the limit", ScrollAxis::Vertical, L"5000", 0, 700, 300, 700},
        {"nothing to scroll", ScrollAxis::Vertical, L"bottom", 0, 0, 300, 0},
        {"horizontal word on the vertical axis", ScrollAxis::Vertical, L"left", 300, 700, 300, 0},
        {"right on the vertical axis", ScrollAxis::Vertical, L"right", 300, 700, 300, 0},
        {"left", ScrollAxis::Horizontal, L"left", 300, 900, 400, 0},
        {"right", ScrollAxis::Horizontal, L"right", 0, 900, 400, 900},
        {"lineleft", ScrollAxis::Horizontal, L"lineleft", 300, 900, 400, 260},
        {"lineright", ScrollAxis::Horizontal, L"lineright", 300, 900, 400, 340},
        {"pageleft", ScrollAxis::Horizontal, L"pageleft", 500, 900, 400, 140},
        {"pageright, client 20", ScrollAxis::Horizontal, L"pageright", 500, 900, 20, 520},
        {"vertical word on the horizontal axis", ScrollAxis::Horizontal, L"bottom", 300, 900, 400, 0},
        {"down on the horizontal axis", ScrollAxis::Horizontal, L"down", 300, 900, 400, 0},
        {"down from near INT_MAX", ScrollAxis::Vertical, L"down", INT_MAX, INT_MAX, 300, INT_MAX},
    };
    for (const auto& c : cases) {
        const int got = pn::ScrollTarget(c.axis, c.keyword, c.current, c.limit, c.client);
        ok(got == c.expected, "%s: '%s' from %d (limit %d, client %d) gave %d, expected %d", c.name,
           Show(c.keyword).c_str(), c.current, c.limit, c.client, got, c.expected);
    }
}

// With line scrolling, a delta of 1 is worth lines * 40 / 360 pixel, so -100 at 3 lines is 12000 /
// 360: 33 pixels and 120 parts left over. The remainder has the sign of the delta, opposite to the
// movement. Turning back discards it: -61 leaves -120, and the following 1 then starts from zero
// and leaves 120.
TEST(wheel_keeps_the_remainder) {
    // Passed in place of a line count, it makes a notch move by the page argument: half a notch of
    // 301 is 150.5 pixels, so 150 move and 180 parts stay.
    constexpr std::uint32_t kPage = pn::kWheelPageScroll;
    struct Case {
        const char* name;
        int deltas[6];
        // Only this many entries of deltas are sent; the rest of the array is zero.
        int count;
        std::uint32_t lines;  // the user's setting
        int page;
        int totalPixels;
        int remainderAfter;  // in 1/360 pixel
    } cases[] = {
        {"one notch down", {-120}, 1, 3, 0, 40, 0},
        {"one notch up", {120}, 1, 3, 0, -40, 0},
        {"two notches in one message", {-240}, 1, 3, 0, 80, 0},
        {"four touchpad quarters make a notch", {-30, -30, -30, -30}, 4, 3, 0, 40, 0},
        {"tiny deltas add up", {-1, -1, -1}, 3, 3, 0, 1, 0},
        {"half a notch then turning back drops the carry", {-61, 1}, 2, 3, 0, 20, 120},
        {"odd delta carries the fraction", {-100}, 1, 3, 0, 33, -120},
        {"6 lines: 80 a notch", {-120}, 1, 6, 0, 80, 0},
        {"1 line: 40/3 a notch, three make 40", {-120, -120, -120}, 3, 1, 0, 40, 0},
        {"1 line up", {120, 120}, 2, 1, 0, -26, 240},
        {"0 lines scroll nothing", {-120, -120}, 2, 0, 300, 0, 0},
        {"a page a notch", {-120}, 1, kPage, 300, 300, 0},
        {"half a notch of a page", {-60}, 1, kPage, 301, 150, -180},
        {"a page of nothing", {-120}, 1, kPage, -5, 0, 0},
        {"a huge setting is capped", {-120}, 1, 0xFFFFFFFEu, 0, 1333333, -120},
        {"a delta beyond 16 bits is taken as the most it can be", {-1000000}, 1, 3, 0, 10922, -240},
        {"a page of INT_MAX saturates", {-32768}, 1, kPage, INT_MAX, INT_MAX, -168},
    };
    for (const auto& c : cases) {
        // Starts at zero for each row and is then updated by every call of that row, which is how
        // three deltas of -1 add up to one pixel.
        std::int32_t remainder = 0;
        int total = 0;
        for (int i = 0; i < c.count; ++i) {
            const int step = pn::WheelScrollPixels(remainder, c.deltas[i], c.lines, c.page);
            // A step can be INT_MAX by itself, so the sum is formed in long long and clamped
            // before it is narrowed.
            total = static_cast<int>(std::clamp<long long>(static_cast<long long>(total) + step, INT_MIN, INT_MAX));
        }
        ok(total == c.totalPixels && remainder == c.remainderAfter,
           "%s: %d messages from %d, %u lines, page %d: moved %d (remainder %d), expected %d (%d)", c.name, c.count,
           c.deltas[0], c.lines, c.page, total, static_cast<int>(remainder), c.totalPixels, c.remainderAfter);
    }
}

// A block counts as in view when its bottom is greater than the view's top and its top is less
// than the view's bottom. An empty block at 150 passes, since 150 > 100 and 150 < 300, so height
// zero is no reason to reject it.
TEST(in_view_edges_are_strict) {
    struct Case {
        const char* name;
        int top, height, viewTop, viewHeight;
        bool expected;
    } cases[] = {
        {"bottom on the view top", 0, 100, 100, 200, false},
        {"top on the view bottom", 300, 50, 100, 200, false},
        {"one pixel inside at the top", 0, 101, 100, 200, true},
        {"one pixel inside at the bottom", 299, 50, 100, 200, true},
        {"covers the view", 0, 1000, 100, 200, true},
        {"empty block inside", 150, 0, 100, 200, true},
        {"huge values", INT_MAX - 1, 10, INT_MAX - 5, 100, true},
    };
    for (const auto& c : cases) {
        // In the last row both top + height and viewTop + viewHeight exceed INT_MAX, so the
        // comparison has to use wider sums.
        const bool got = pn::BlockInView(c.top, c.height, c.viewTop, c.viewHeight);
        ok(got == c.expected, "%s: block %d+%d view %d+%d: %d, expected %d", c.name, c.top, c.height, c.viewTop,
           c.viewHeight, got, c.expected);
    }
}
