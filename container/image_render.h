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
// modification time; the file itself is read into memory and closed at once.
// A drawing never waits for the file system to tell the size and time of a
// picture it has drawn before: those are checked off the paint path at most
// once a second (container/stamp_checks.h), so a replaced file shows within
// about a second. Switching the cache off decodes the file on every draw (the
// benchmark compares both) and releases what it holds.
void UseDecodedImageCache(bool on);
// Releases every decoded picture and forgets every file's stamp; the
// binding's stop calls it before GDI+ shuts down.
void ReleaseDecodedImages();

// Takes in finished file checks: the pictures of files found changed are
// dropped, and the block hosts showing them are invalidated. Every drawing
// does this first; a block host does it when told that a check found a change.
void ShowReplacedPictures();

}  // namespace pn
