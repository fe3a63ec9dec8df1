/*
 * Works out where a picture goes, using numbers only and no window or GDI+ call. ImageDrawArea
 * gives the rectangle to draw into. PlaceImage then gives the one drawing call of layouts 0, 1, 2
 * and 4, while TileImage and VisibleTiles give the grid of layout 3 and the part of it worth
 * drawing. DrawnBounds cuts the result to the client area to size a rendition. Sums are formed in
 * 64 bits and saturated, since paddings may hold extreme values.
 */
#include "container/image_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pn {

namespace {

// Padding and border come from the content text unclamped, so sums are
// formed in 64 bits and brought back to the range of a drawing coordinate.
int Saturate(std::int64_t v) {
    // Clamping comes before the cast, which would otherwise wrap a large sum to an unrelated
    // coordinate.
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

int RoundSaturate(float v) {
    const double d = std::round(static_cast<double>(v));
    // Written as a negated >= so that NaN, which fails every comparison, ends here too and never
    // reaches the cast, where it would be undefined.
    if (!(d >= static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (d > static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

// (extent - size) / 2 from start, halving toward zero.
int Centre(int start, int extent, int size) {
    // An image larger than the extent gets a negative offset: start 0, extent 100 and size 200
    // give -50, so both ends are cut equally. An odd rest loses its half, so extent 5 and size 8
    // give -1.
    return Saturate(std::int64_t{start} + (std::int64_t{extent} - size) / 2);
}

ImageDraw Scaled(const ImageRect& area, int iw, int ih, float s) {
    // One factor for both sides keeps the proportions. The source is the whole image, and whatever
    // lies outside the area is left to clipping.
    const int w = RoundSaturate(static_cast<float>(iw) * s);
    const int h = RoundSaturate(static_cast<float>(ih) * s);
    return {{Centre(area.X, area.Width, w), Centre(area.Y, area.Height, h), w, h}, {0, 0, iw, ih}};
}

}  // namespace

std::optional<ImageRect> ImageDrawArea(const BlockRecord& block, int width, int height, bool background) {
    if (width < 1 || height < 1) return std::nullopt;
    if (background) return ImageRect{0, 0, width, height};
    const std::int64_t b = block.BorderW;
    const std::int64_t left = block.Pad[0], top = block.Pad[1], right = block.Pad[2], bottom = block.Pad[3];
    // The border counts on both sides: width 200, paddings 10 and 20 and border 2 leave 166,
    // starting at x = 12. With no room left the size becomes 1, so the later scale factors stay
    // above zero.
    const std::int64_t aw = std::int64_t{width} - left - right - 2 * b;
    const std::int64_t ah = std::int64_t{height} - top - bottom - 2 * b;
    return ImageRect{Saturate(left + b), Saturate(top + b), Saturate(std::max<std::int64_t>(aw, 1)),
                     Saturate(std::max<std::int64_t>(ah, 1))};
}

float OpacityAlpha(int opacity) {
    const float alpha = static_cast<float>(opacity) / 255.0f;
    // Values outside the range are accepted: -5 gives 0 and 300 gives 1.
    return std::clamp(alpha, 0.0f, 1.0f);
}

bool IsDrawableLayout(int layout) { return layout >= 0 && layout <= 4; }

std::optional<ImageDraw> PlaceImage(int layout, const ImageRect& area, int imageWidth, int imageHeight) {
    // At least 1, because the sizes are divisors just below.
    const int iw = std::max(imageWidth, 1);
    const int ih = std::max(imageHeight, 1);
    const float sx = static_cast<float>(area.Width) / static_cast<float>(iw);
    const float sy = static_cast<float>(area.Height) / static_cast<float>(ih);
    switch (layout) {
    case 0: {
        // Larger than the area: its top-left part, centring a size that fits.
        const int w = std::min(iw, area.Width);
        // Source and destination get the same size, so nothing is scaled. An image of 300 in an
        // area of 200 shows its first 200 pixels.
        const int h = std::min(ih, area.Height);
        return ImageDraw{{Centre(area.X, area.Width, w), Centre(area.Y, area.Height, h), w, h}, {0, 0, w, h}};
    }
    case 1: return ImageDraw{area, {0, 0, iw, ih}};
    // The larger factor covers the area and the smaller one fits inside it. For a 100 x 100 image
    // in a 200 x 100 area the factors are 2 and 1: code 2 draws 200 x 200 starting 50 above the
    // area, and code 4 draws 100 x 100 starting 50 to its right.
    case 2: return Scaled(area, iw, ih, std::max(sx, sy));
    case 4: return Scaled(area, iw, ih, std::min(sx, sy));
    }
    return std::nullopt;
}

TileGrid TileImage(const ImageRect& area, int imageWidth, int imageHeight) {
    TileGrid g;
    g.Area = area;
    g.ImageWidth = std::max(imageWidth, 1);
    g.ImageHeight = std::max(imageHeight, 1);
    const auto count = [](int extent, int step) -> std::int64_t {
        // Rounds up so that a cut tile at the edge counts: an extent of 250 with a step of 100
        // gives 3.
        return extent <= 0 ? 0 : (std::int64_t{extent} + step - 1) / step;
    };
    g.Columns = count(area.Width, g.ImageWidth);
    g.Rows = count(area.Height, g.ImageHeight);
    return g;
}

ImageDraw TileGrid::Tile(std::int64_t column, std::int64_t row) const {
    const std::int64_t tx = Area.X + column * ImageWidth;
    const std::int64_t ty = Area.Y + row * ImageHeight;
    const std::int64_t right = std::int64_t{Area.X} + Area.Width;
    const std::int64_t bottom = std::int64_t{Area.Y} + Area.Height;
    // The last tile gets only what is left: with a width of 250 and tiles of 100, column 2 starts
    // at 200 and is 50 wide. The source is cut alike, so the tile is not squeezed. Column and row
    // must lie inside the grid, or the size would drop to zero or below.
    const int tw = Saturate(std::min<std::int64_t>(ImageWidth, right - tx));
    const int th = Saturate(std::min<std::int64_t>(ImageHeight, bottom - ty));
    return {{Saturate(tx), Saturate(ty), tw, th}, {0, 0, tw, th}};
}

TileSpan VisibleTiles(int areaStart, int tileSize, std::int64_t count, int lo, int hi) {
    const std::int64_t step = std::max(tileSize, 1);
    const auto index = [&](std::int64_t coordinate) {
        const std::int64_t d = coordinate - areaStart;
        // Floor division, so coordinates before the area give index -1 and below.
        return d >= 0 ? d / step : -((-d + step - 1) / step);
    };
    TileSpan span;
    span.First = std::clamp<std::int64_t>(index(lo), 0, count);
    // `hi` is exclusive, so the last tile is the one holding hi - 1. With an area from 10, three
    // tiles of 100 and a clip of 110 ... 210, the indexes are 1 and 1, which gives the span [1,
    // 2).
    span.Last = std::clamp<std::int64_t>(index(std::int64_t{hi} - 1) + 1, span.First, count);
    // An empty clip inside a tile would otherwise still yield that tile: 50 ... 50 gives index 0
    // at both ends and a span of one.
    if (hi <= lo) span.Last = span.First;
    return span;
}

std::optional<ImageRect> DrawnBounds(int layout, const ImageRect& area, int imageWidth, int imageHeight,
                                     int clientWidth, int clientHeight) {
    ImageRect covered = area;
    // Tiles fill the area exactly, so the area itself is their bounding box. The other layouts may
    // draw less than the area or reach beyond it.
    if (layout != 3) {
        const auto d = PlaceImage(layout, area, imageWidth, imageHeight);
        if (!d) return std::nullopt;
        covered = d->Dest;
    }
    const std::int64_t left = std::max<std::int64_t>(covered.X, 0);
    const std::int64_t top = std::max<std::int64_t>(covered.Y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{covered.X} + covered.Width, clientWidth);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{covered.Y} + covered.Height, clientHeight);
    // Touching edges count as nothing drawn, so a returned rectangle is at least 1 x 1 and can be
    // used as a bitmap size.
    if (right <= left || bottom <= top) return std::nullopt;
    return ImageRect{Saturate(left), Saturate(top), Saturate(right - left), Saturate(bottom - top)};
}

}  // namespace pn
