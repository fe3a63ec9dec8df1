// Draws a PNG file into a rectangle with one of five layouts and an opacity.
#pragma once

#include "document/block_record.h"

#include <windows.h>

#include <string>

namespace pn {

// Layout codes 0 to 4 (others draw nothing), opacity 0 to 255 (outside values
// act as the nearest end). For an image block (`background` false) the area
// loses the block's border and padding; a background uses the whole area.
void DrawBlockImage(HDC dc, const RECT& area, const BlockRecord& block, const std::wstring& path, int layout,
                    int opacity, bool background);

// Decoded pictures are kept between paints, keyed by path, file size and
// modification time (checked on every draw, so a replaced file shows at the
// next paint); the file itself is read into memory and closed at once.
// Switching the cache off decodes the file on every draw (the benchmark
// compares both) and releases what it holds.
void UseDecodedImageCache(bool on);
// Releases every decoded picture; the binding's stop calls it before GDI+
// shuts down.
void ReleaseDecodedImages();

}  // namespace pn
