// Where a picture goes: the drawing area, the opacity's alpha, each layout's
// rectangles, tiling and the clip-box tile range, without windows.
#include "container/block_scroll.h"
#include "container/image_geometry.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <climits>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The paddings come in the order left, top, right, bottom, matching indexes 0 to 3 of Pad; a test
// that swapped two of them would expect the wrong origin. Fields not set here keep the defaults of
// BlockRecord.
pn::BlockRecord Framed(int padL, int padT, int padR, int padB, int border) {
    pn::BlockRecord b;
    b.Pad[0] = padL; b.Pad[1] = padT; b.Pad[2] = padR; b.Pad[3] = padB;
    b.BorderW = border;
    return b;
}

// Compares all four numbers exactly, with no tolerance, so a result that is one pixel off through
// different rounding fails the case.
bool Same(const pn::ImageRect& a, const pn::ImageRect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

}  // namespace

// The first row takes both paddings and twice the border off each side length: 200 - 16 - 4 = 180
// wide and 100 - 12 - 4 = 84 high, starting at (10 + 2, 8 + 2). When nothing is left, as in 50 -
// 200 - 10, the size is held at 1 while the origin still moves to 100 + 5. In the last row the x
// sum passes INT_MAX and must stop there, while INT_MIN + INT_MAX is -1 and fits.
TEST(drawing_area) {
    struct Case {
        const char* name;
        pn::BlockRecord block;
        int w, h;
        bool background;
        bool drawn;
        // Rows that expect nothing drawn leave this empty; the loop moves on before it would be
        // compared.
        pn::ImageRect area;
    } cases[] = {
        {"image inside padding and border", Framed(10, 8, 6, 4, 2), 200, 100, false, true, {12, 10, 200 - 16 - 4, 100 - 12 - 4}},
        {"background ignores padding and border", Framed(10, 8, 6, 4, 2), 200, 100, true, true, {0, 0, 200, 100}},
        {"no room left keeps one pixel", Framed(100, 100, 100, 100, 5), 50, 40, false, true, {105, 105, 1, 1}},
        {"zero width draws nothing", Framed(0, 0, 0, 0, 0), 0, 40, false, false, {}},
        {"zero height background draws nothing", Framed(0, 0, 0, 0, 0), 40, 0, true, false, {}},
        {"hostile padding saturates", Framed(INT_MAX, INT_MIN, INT_MIN, 0, INT_MAX), 10, 10, false, true,
         {INT_MAX, INT_MIN + INT_MAX, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto area = pn::ImageDrawArea(c.block, c.w, c.h, c.background);
        // The extra test of area is needed because ok also passes when nothing was expected and
        // nothing came back, and the optional must not be dereferenced then.
        if (!ok(area.has_value() == c.drawn, "%s: %dx%d background %d: drawn %d, expected %d", c.name, c.w, c.h,
                c.background, area.has_value(), c.drawn) || !area)
            continue;
        ok(Same(*area, c.area), "%s: area (%d,%d %dx%d), expected (%d,%d %dx%d)", c.name, area->X, area->Y,
           area->Width, area->Height, c.area.X, c.area.Y, c.area.Width, c.area.Height);
    }
}

// Opacity is limited to 0..255 and then divided by 255, so -1 gives 0 and 300 gives 1. The floats
// are compared exactly: 128 has to give the same value as 128.0f / 255.0f.
TEST(opacity_alpha) {
    struct Case {
        int opacity;
        float alpha;
    } cases[] = {{0, 0.0f}, {128, 128.0f / 255.0f}, {255, 1.0f}, {-1, 0.0f}, {300, 1.0f}, {INT_MIN, 0.0f}, {INT_MAX, 1.0f}};
    for (const auto& c : cases) {
        const float a = pn::OpacityAlpha(c.opacity);
        ok(a == c.alpha, "opacity %d: alpha %f, expected %f", c.opacity, a, c.alpha);
    }
}

// Fit takes the smaller of the two ratios and fill the larger: for 100x50 in 300x300 these are 3
// and 6, giving 300x150 at y (300 - 150) / 2 = 75, and 600x300 at x (300 - 600) / 2 = -150. In the
// rounding row the ratio is 10 / 3, so the height 6.67 becomes 7 and the offset 1.5 is cut to 1.
TEST(single_image_layouts) {
    struct Case {
        const char* name;
        int layout;
        pn::ImageRect area;
        int iw, ih;
        // Dest is in the coordinates of the area, source in pixels of the picture. Unscaled
        // pictures larger than the area have both cut to the same size, so no scaling creeps in.
        pn::ImageRect dest, source;
    } cases[] = {
        {"original size centred", 0, {0, 0, 300, 300}, 100, 50, {100, 125, 100, 50}, {0, 0, 100, 50}},
        {"fit scales by 3", 4, {0, 0, 300, 300}, 100, 50, {0, 75, 300, 150}, {0, 0, 100, 50}},
        {"fill scales by 6 past the area", 2, {0, 0, 300, 300}, 100, 50, {-150, 0, 600, 300}, {0, 0, 100, 50}},
        {"original larger than the area shows its top-left", 0, {0, 0, 300, 200}, 400, 400, {0, 0, 300, 200},
         {0, 0, 300, 200}},
        {"stretch", 1, {0, 0, 300, 200}, 400, 400, {0, 0, 300, 200}, {0, 0, 400, 400}},
        {"offsets follow the area's origin", 0, {12, 10, 300, 300}, 100, 50, {112, 135, 100, 50}, {0, 0, 100, 50}},
        {"odd remainder halves toward zero", 0, {0, 0, 11, 11}, 4, 4, {3, 3, 4, 4}, {0, 0, 4, 4}},
        {"fit rounds to nearest", 4, {0, 0, 10, 10}, 3, 2, {0, 1, 10, 7}, {0, 0, 3, 2}},
        {"zero image size counts as 1", 0, {0, 0, 10, 10}, 0, 0, {4, 4, 1, 1}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto d = pn::PlaceImage(c.layout, c.area, c.iw, c.ih);
        if (!ok(d.has_value(), "%s: code %d drew nothing", c.name, c.layout) || !d) continue;
        ok(Same(d->Dest, c.dest) && Same(d->Source, c.source),
           "%s: code %d, %dx%d in (%d,%d %dx%d): dest (%d,%d %dx%d) source (%d,%d %dx%d), expected dest (%d,%d "
           "%dx%d) source (%d,%d %dx%d)",
           c.name, c.layout, c.iw, c.ih, c.area.X, c.area.Y, c.area.Width, c.area.Height, d->Dest.X, d->Dest.Y,
           d->Dest.Width, d->Dest.Height, d->Source.X, d->Source.Y, d->Source.Width, d->Source.Height, c.dest.X,
           c.dest.Y, c.dest.Width, c.dest.Height, c.source.X, c.source.Y, c.source.Width, c.source.Height);
    }
    // Code 3 is the tiling layout, which has no single rectangle, so PlaceImage has to refuse it
    // just like the unknown codes.
    for (int layout : {-1, 3, 5, INT_MAX}) {
        ok(!pn::PlaceImage(layout, {0, 0, 10, 10}, 4, 4), "code %d placed a single image", layout);
    }
    // Code 3 is absent from this list, unlike the one above, because tiles are drawn even though
    // they are not placed as a single image.
    for (int layout : {-1, 5, 100}) ok(!pn::IsDrawableLayout(layout), "code %d counted as drawable", layout);
    // A picture far wider than it is high, filled into a tall area, scales
    // beyond any coordinate: the size saturates instead of overflowing.
    const auto huge = pn::PlaceImage(2, {0, 0, 1, 1000000}, 1000000, 1);
    // The larger ratio is 1000000, which would make the width 10^12, far past an int. The message
    // tests huge again because its arguments are evaluated even when the check passes.
    ok(huge && huge->Dest.Width == INT_MAX, "huge fill: width %d, expected %d", huge ? huge->Dest.Width : 0, INT_MAX);
}

TEST(tiles) {
    // Counts round up so that a partly filled tile is included: 150 / 64 gives 3 columns, the last
    // starting at 128 and 22 wide, and 100 / 64 gives 2 rows, the last 36 high.
    const pn::TileGrid grid = pn::TileImage({0, 0, 150, 100}, 64, 64);
    ok(grid.Columns == 3 && grid.Rows == 2, "150x100 by 64: %lldx%lld tiles, expected 3x2",
       static_cast<long long>(grid.Columns), static_cast<long long>(grid.Rows));
    struct Tile {
        int col, row;
        pn::ImageRect dest;
    } expected[] = {
        {0, 0, {0, 0, 64, 64}},  {1, 0, {64, 0, 64, 64}},  {2, 0, {128, 0, 22, 64}},
        {0, 1, {0, 64, 64, 36}}, {1, 1, {64, 64, 64, 36}}, {2, 1, {128, 64, 22, 36}},
    };
    for (const auto& t : expected) {
        const pn::ImageDraw d = grid.Tile(t.col, t.row);
        // Edge tiles are cut, so the source is the tile's own size from the
        // image's top-left corner.
        ok(Same(d.Dest, t.dest) && Same(d.Source, {0, 0, t.dest.Width, t.dest.Height}),
           "tile (%d,%d): dest (%d,%d %dx%d) source (%d,%d %dx%d), expected dest (%d,%d %dx%d)", t.col, t.row,
           d.Dest.X, d.Dest.Y, d.Dest.Width, d.Dest.Height, d.Source.X, d.Source.Y, d.Source.Width, d.Source.Height,
           t.dest.X, t.dest.Y, t.dest.Width, t.dest.Height);
    }
    // An area of exactly one tile must not gain an empty second column or row, and the tile has to
    // start at the area's origin rather than at (0,0).
    const pn::TileGrid shifted = pn::TileImage({5, 7, 64, 64}, 64, 64);
    const pn::ImageDraw only = shifted.Tile(0, 0);
    ok(shifted.Columns == 1 && shifted.Rows == 1 && Same(only.Dest, {5, 7, 64, 64}),
       "exact fit at (5,7): %lldx%lld tiles, first at (%d,%d %dx%d)", static_cast<long long>(shifted.Columns),
       static_cast<long long>(shifted.Rows), only.Dest.X, only.Dest.Y, only.Dest.Width, only.Dest.Height);
}

TEST(drawn_bounds) {
    struct Case {
        const char* name;
        int layout;
        pn::ImageRect area;
        int iw, ih, cw, ch;
        bool drawn;
        pn::ImageRect bounds;
    } cases[] = {
        {"centred picture covers itself only", 0, {0, 0, 300, 300}, 100, 50, 300, 300, true, {100, 125, 100, 50}},
        {"fill is cut to the client, not the area", 2, {10, 10, 280, 280}, 100, 50, 300, 300, true, {0, 10, 300, 280}},
        {"tiles cover the area", 3, {4, 4, 150, 100}, 64, 64, 200, 200, true, {4, 4, 150, 100}},
        {"area beyond the client", 1, {250, 10, 1, 1}, 8, 8, 200, 200, false, {}},
        {"other codes draw nothing", 5, {0, 0, 10, 10}, 8, 8, 10, 10, false, {}},
    };
    for (const auto& c : cases) {
        const auto b = pn::DrawnBounds(c.layout, c.area, c.iw, c.ih, c.cw, c.ch);
        if (!ok(b.has_value() == c.drawn, "%s: drawn %d, expected %d", c.name, b.has_value(), c.drawn) || !b) continue;
        ok(Same(*b, c.bounds), "%s: bounds (%d,%d %dx%d), expected (%d,%d %dx%d)", c.name, b->X, b->Y, b->Width,
           b->Height, c.bounds.X, c.bounds.Y, c.bounds.Width, c.bounds.Height);
    }
}

// Ranges are half-open: the first tile rounds down, the end rounds up, and both stay within
// 0..count. For the area starting at -50 with tiles of 20, the clip 0..15 lies 50..65 into the
// area, giving 2 and 4. When nothing is visible both ends are equal, so a loop over the range does
// no work.
TEST(visible_tile_range) {
    // Input: the area's start, the tile size, the tile count and the clip's
    // two ends; expected: the first tile and the one past the last.
    using Span = std::pair<long long, long long>;
    const pntest::Case<std::tuple<int, int, long long, int, int>, Span> cases[] = {
        {"clip covers everything", {0, 64, 3, -10, 500}, {0, 3}},
        {"clip inside the second tile", {0, 64, 3, 70, 80}, {1, 2}},
        {"clip across a tile edge", {0, 64, 3, 60, 70}, {0, 2}},
        {"clip ends on a tile edge", {0, 64, 3, 0, 64}, {0, 1}},
        {"clip before the area", {100, 10, 5, 0, 50}, {0, 0}},
        {"clip after the area", {0, 10, 5, 60, 90}, {5, 5}},
        {"empty clip", {0, 10, 5, 20, 20}, {2, 2}},
        {"one-pixel tiles of a tall area", {0, 1, 1000000, 500, 520}, {500, 520}},
        {"area starting left of the clip", {-50, 20, 10, 0, 15}, {2, 4}},
    };
    // The parameters follow the order of the tuple in the table, and the result is repacked as the
    // pair type of its expected column.
    check_cases(cases, [](int start, int size, long long count, int lo, int hi) {
        const pn::TileSpan s = pn::VisibleTiles(start, size, count, lo, hi);
        return Span{s.First, s.Last};
    });
}

// The highest position is maximum - page, here 500 - 150 = 350, not the maximum itself. A line
// moves by 20 and a page by the page size, so 340 + 150 stops at 350. When the page exceeds the
// range the limit is negative (100 - 300), and the minimum has to win.
TEST(block_scroll_positions) {
    using R = pn::BlockScrollRequest;
    const pn::BlockScrollState bar{100, 0, 500, 150};  // position, minimum, maximum, page
    struct Case {
        const char* name;
        pn::BlockScrollState state;
        R request;
        // Read for the Thumb request; the rows with other requests pass 0, and their expected
        // positions do not depend on it.
        int thumb;
        int expected;
    } cases[] = {
        {"line down", bar, R::LineDown, 0, 120},
        {"line up", bar, R::LineUp, 0, 80},
        {"page down", bar, R::PageDown, 0, 250},
        {"page down at the end stays at maximum - page", {340, 0, 500, 150}, R::PageDown, 0, 350},
        {"page up from the top stays at minimum", {10, 0, 500, 150}, R::PageUp, 0, 0},
        {"thumb within range", bar, R::Thumb, 200, 200},
        {"thumb past the limit", bar, R::Thumb, 499, 350},
        {"bottom goes to maximum - page", bar, R::Bottom, 0, 350},
        {"top", bar, R::Top, 0, 0},
        {"other codes keep the position", bar, R::Other, 0, 100},
        {"page larger than the range pins 0", {0, 0, 100, 300}, R::PageDown, 0, 0},
    };
    for (const auto& c : cases) {
        const int got = pn::BlockScrollTarget(c.state, c.request, c.thumb);
        ok(got == c.expected, "%s: pos %lld range %lld..%lld page %lld thumb %d: %d, expected %d", c.name,
           static_cast<long long>(c.state.Position), static_cast<long long>(c.state.Minimum),
           static_cast<long long>(c.state.Maximum), static_cast<long long>(c.state.Page), c.thumb, got, c.expected);
    }
    // The index is the Windows scroll code, from SB_LINEUP (0) to SB_ENDSCROLL (8). Thumb stands
    // twice because SB_THUMBPOSITION and SB_THUMBTRACK are treated alike, and the end-of-scroll
    // code maps to Other, which keeps the position.
    const R codes[] = {R::LineUp, R::LineDown, R::PageUp, R::PageDown, R::Thumb, R::Thumb, R::Top, R::Bottom, R::Other};
    // The bound has to match the length of codes, so a code added to the array needs it raised
    // too.
    for (unsigned code = 0; code < 9; ++code)
        ok(pn::ToBlockScrollRequest(code) == codes[code], "scroll code %u mapped to %d", code,
           static_cast<int>(pn::ToBlockScrollRequest(code)));
}
