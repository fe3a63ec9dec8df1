/*
 * Turns a scroll bar code into a request, and the request into a new position, from the passed
 * numbers alone. Codes outside 0 to 7 become Other, which moves nothing but still goes through the
 * limits.
 */
#include "container/block_scroll.h"

#include <algorithm>
#include <limits>

namespace pn {

BlockScrollRequest ToBlockScrollRequest(unsigned code) {
    switch (code) {
    case 0: return BlockScrollRequest::LineUp;
    case 1: return BlockScrollRequest::LineDown;
    case 2: return BlockScrollRequest::PageUp;
    case 3: return BlockScrollRequest::PageDown;
    case 4:  // SB_THUMBPOSITION
    case 5: return BlockScrollRequest::Thumb;  // SB_THUMBTRACK
    case 6: return BlockScrollRequest::Top;
    case 7: return BlockScrollRequest::Bottom;
    }
    return BlockScrollRequest::Other;
}

int BlockScrollTarget(const BlockScrollState& bar, BlockScrollRequest request, int thumb) {
    constexpr std::int64_t kLine = 20;
    std::int64_t pos = bar.Position;
    switch (request) {
    case BlockScrollRequest::LineUp: pos -= kLine; break;
    case BlockScrollRequest::LineDown: pos += kLine; break;
    case BlockScrollRequest::PageUp: pos -= bar.Page; break;
    case BlockScrollRequest::PageDown: pos += bar.Page; break;
    case BlockScrollRequest::Thumb: pos = thumb; break;
    case BlockScrollRequest::Top: pos = bar.Minimum; break;
    case BlockScrollRequest::Bottom: pos = bar.Maximum; break;
    case BlockScrollRequest::Other: break;
    }
    // The last position is where the final page begins: with Maximum 500 and Page 120, Bottom
    // first sets 500 and ends at 380.
    const std::int64_t limit = std::max<std::int64_t>(bar.Maximum - bar.Page, 0);
    if (pos < bar.Minimum) pos = bar.Minimum;
    // Tested after the minimum, so this limit wins when the minimum lies above it.
    if (pos > limit) pos = limit;
    // 64-bit sums of 32-bit inputs; bring the result back into range.
    pos = std::clamp<std::int64_t>(pos, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(pos);
}

}  // namespace pn
