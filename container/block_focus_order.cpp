/*
 * Index search and arithmetic on the arguments alone, with no state kept between calls.
 */
#include "container/block_focus_order.h"

namespace pn {

bool IsKeyboardLinkBlock(const BlockRecord& b) { return b.Kind == 1 && !b.LinkSub.empty() && !b.Hidden; }

int NextLinkBlock(const BlockArray& blocks, int from, bool backward) {
    const int count = static_cast<int>(blocks.size());
    // One step outside the array, so the first step lands on an end block.
    if (from < 0 || from >= count) from = backward ? count : -1;
    const int step = backward ? -1 : 1;
    for (int i = from + step; i >= 0 && i < count; i += step)
        if (IsKeyboardLinkBlock(blocks[static_cast<std::size_t>(i)])) return i;
    return -1;
}

std::int64_t RevealPosition(std::int64_t position, std::int64_t view, std::int64_t start, std::int64_t size) {
    if (start < position) return start;
    // Position 100, view 50: extent 140 to 160 gives 110; size 60 gives 140.
    if (start + size > position + view) return size >= view ? start : start + size - view;
    return position;
}

}  // namespace pn
