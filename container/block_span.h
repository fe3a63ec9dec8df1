// Which of a container's laid-out blocks meet a stretch of its content, found
// without walking every block. Window-free.
#pragma once

#include "document/block_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pn {

// The shown blocks in layout order, by index. The layout places them one
// after the other, so their starts and ends along the orientation never go
// back, and a search finds the ones near a view; negative margins can break
// that order, and then `Sorted` is false.
struct BlockOrder {
    std::vector<std::int32_t> Indices;
    bool Sorted = true;
};

// From the rectangles of the last layout; hidden blocks are left out (their
// rectangles are those of an older layout).
BlockOrder ShownBlockOrder(const BlockArray& blocks, bool vertical);

// An extent meets the stretch from ... to when its end reaches `from` and its
// start is not past `to`.
bool ExtentMeets(std::int64_t start, std::int64_t size, std::int64_t from, std::int64_t to);

// Positions [Begin, End) in `order.Indices`: every block that meets from ...
// to lies in it. A sorted order gives exactly those blocks; an unsorted one
// gives all of them, and the caller tests each.
struct OrderSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
};
OrderSpan BlocksMeeting(const BlockArray& blocks, const BlockOrder& order, bool vertical, std::int64_t from,
                        std::int64_t to);

}  // namespace pn
