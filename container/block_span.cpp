/*
 * Lists the shown blocks in array order, noting whether their starts and ends ever go back, and
 * uses that to find the blocks meeting a stretch by binary search. The order holds indices, so
 * both calls need the same array and orientation.
 */
#include "container/block_span.h"

#include <algorithm>

namespace pn {
namespace {

std::int64_t Start(const BlockRecord& b, bool vertical) { return vertical ? b.LayoutTop : b.LayoutLeft; }

std::int64_t End(const BlockRecord& b, bool vertical) {
    return Start(b, vertical) + (vertical ? b.LayoutHeight : b.LayoutWidth);
}

}  // namespace

BlockOrder ShownBlockOrder(const BlockArray& blocks, bool vertical) {
    BlockOrder order;
    order.Indices.reserve(blocks.size());
    const BlockRecord* last = nullptr;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BlockRecord& b = blocks[i];
        if (b.Hidden) continue;
        // Both edges count: the search below finds its first bound by ends and its second by
        // starts.
        if (last && (Start(b, vertical) < Start(*last, vertical) || End(b, vertical) < End(*last, vertical)))
            order.Sorted = false;
        order.Indices.push_back(static_cast<std::int32_t>(i));
        last = &b;
    }
    return order;
}

bool ExtentMeets(std::int64_t start, std::int64_t size, std::int64_t from, std::int64_t to) {
    return start + size >= from && start <= to;
}

OrderSpan BlocksMeeting(const BlockArray& blocks, const BlockOrder& order, bool vertical, std::int64_t from,
                        std::int64_t to) {
    const std::vector<std::int32_t>& ix = order.Indices;
    if (!order.Sorted) return {0, ix.size()};
    const auto block = [&](std::int32_t i) -> const BlockRecord& { return blocks[static_cast<std::size_t>(i)]; };
    // With blocks at 0 to 100, 100 to 250 and 250 to 300, the stretch 100 to 200 gives {0, 2}: the
    // first block's end touches 100, which is enough.
    const auto first = std::partition_point(ix.begin(), ix.end(),
                                            [&](std::int32_t i) { return End(block(i), vertical) < from; });
    const auto last =
        std::partition_point(first, ix.end(), [&](std::int32_t i) { return Start(block(i), vertical) <= to; });
    return {static_cast<std::size_t>(first - ix.begin()), static_cast<std::size_t>(last - ix.begin())};
}

}  // namespace pn
