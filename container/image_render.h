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

}  // namespace pn
