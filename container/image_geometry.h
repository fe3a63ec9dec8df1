// Window-free geometry of a block's picture: the area it is drawn into, the
// alpha of an opacity, and where each layout code puts the image.
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <optional>

namespace pn {

struct ImageRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// One drawing call: the source rectangle of the image into the destination.
struct ImageDraw {
    ImageRect Dest;
    ImageRect Source;
};

// The area a picture is drawn into, for a client rectangle of width x
// height. A background covers it all; an image block's picture stays inside
// the border and the padding, and an area with no room left keeps 1 pixel.
// Nothing (nullopt) when the rectangle itself is narrower or lower than 1.
std::optional<ImageRect> ImageDrawArea(const BlockRecord& block, int width, int height, bool background);

// opacity / 255 limited to 0 ... 1.
float OpacityAlpha(int opacity);

// Codes 0 (original size, centred), 1 (stretch), 2 (fill, cropped),
// 3 (tile), 4 (fit, letterboxed); any other code draws nothing.
bool IsDrawableLayout(int layout);

// The single drawing call of codes 0, 1, 2 and 4 for an image of
// imageWidth x imageHeight (each at least 1); nullopt for other codes.
std::optional<ImageDraw> PlaceImage(int layout, const ImageRect& area, int imageWidth, int imageHeight);

// Code 3: tiles at natural size from the area's top-left corner, rows top to
// bottom and each row left to right; edge tiles are cut, not scaled.
struct TileGrid {
    ImageRect Area;
    int ImageWidth = 1;
    int ImageHeight = 1;
    std::int64_t Columns = 0;
    std::int64_t Rows = 0;

    ImageDraw Tile(std::int64_t column, std::int64_t row) const;
};
TileGrid TileImage(const ImageRect& area, int imageWidth, int imageHeight);

// The tiles [first, last) of one direction that reach into lo ... hi (a clip
// box), so a paint of a small part of a large tiled area draws only what shows.
struct TileSpan {
    std::int64_t First = 0;
    std::int64_t Last = 0;
};
TileSpan VisibleTiles(int areaStart, int tileSize, std::int64_t count, int lo, int hi);

// The part of a client rectangle of clientWidth x clientHeight that a layout
// draws on: its drawing calls' bounding box within the client rectangle;
// nullopt when it draws nothing there. A picture rendered once into a
// bitmap of this size and put down at its position looks as if drawn there.
std::optional<ImageRect> DrawnBounds(int layout, const ImageRect& area, int imageWidth, int imageHeight,
                                     int clientWidth, int clientHeight);

}  // namespace pn
