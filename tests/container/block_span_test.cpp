// Finding the blocks near a view from the layout order: hidden blocks with
// the rectangles of an older layout, touching edges, empty stretches, both
// orientations, and an order that negative margins have put out of sequence.
#include "container/block_span.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Extent {
    int start, size;
    bool hidden = false;
};

pn::BlockArray Blocks(const std::vector<Extent>& extents, bool vertical) {
    pn::BlockArray blocks;
    for (const Extent& e : extents) {
        pn::BlockRecord b = pntest::TextBlock();
        (vertical ? b.LayoutTop : b.LayoutLeft) = e.start;
        (vertical ? b.LayoutHeight : b.LayoutWidth) = e.size;
        b.Hidden = e.hidden ? 1 : 0;
        blocks.push_back(b);
    }
    return blocks;
}

// The blocks in the span that meet the stretch, as "1,2,3", and the span's
// length, which for a sorted order holds nothing else.
std::string Found(const pn::BlockArray& blocks, const pn::BlockOrder& order, bool vertical, long long from,
                  long long to, std::size_t& spanLength) {
    const pn::OrderSpan span = pn::BlocksMeeting(blocks, order, vertical, from, to);
    spanLength = span.End - span.Begin;
    std::string out;
    for (std::size_t k = span.Begin; k < span.End; ++k) {
        const pn::BlockRecord& b = blocks[static_cast<std::size_t>(order.Indices[k])];
        const long long start = vertical ? b.LayoutTop : b.LayoutLeft;
        const long long size = vertical ? b.LayoutHeight : b.LayoutWidth;
        if (pn::ExtentMeets(start, size, from, to)) out += (out.empty() ? "" : ",") + std::to_string(order.Indices[k]);
    }
    return out;
}

}  // namespace

TEST(blocks_meeting_a_stretch) {
    // Blocks 100 long with gaps of 10: 0-100, 110-210, 220-320, 330-430.
    const std::vector<Extent> row = {{0, 100}, {110, 100}, {220, 100}, {330, 100}};
    // The second block hidden, with an old rectangle lying in the middle of the fourth.
    const std::vector<Extent> hiddenStale = {{0, 100}, {350, 100, true}, {110, 100}, {220, 100}};
    // A negative margin pulls the third block back over the second.
    const std::vector<Extent> overlapping = {{0, 100}, {110, 100}, {60, 100}, {330, 100}};
    struct Case {
        const char* name;
        std::vector<Extent> extents;
        long long from, to;
        const char* expected;
        bool sorted;
    } cases[] = {
        {"inside one block", row, 20, 80, "0", true},
        {"across a gap", row, 90, 120, "0,1", true},
        {"in a gap only", row, 101, 109, "", true},
        {"touching both edges", row, 100, 110, "0,1", true},
        {"before everything", row, -500, -1, "", true},
        {"after everything", row, 431, 900, "", true},
        {"everything", row, -10, 1000, "0,1,2,3", true},
        {"hidden block with an old rectangle left out", hiddenStale, 340, 400, "", true},
        {"the shown blocks around a hidden one", hiddenStale, 90, 230, "0,2,3", true},
        {"out of order: every block is tested", overlapping, 50, 70, "0,2", false},
        {"no blocks", {}, 0, 100, "", true},
        {"all hidden", {{0, 100, true}, {110, 100, true}}, 0, 300, "", true},
    };
    for (const bool vertical : {true, false}) {
        for (const Case& k : cases) {
            const pn::BlockArray blocks = Blocks(k.extents, vertical);
            const pn::BlockOrder order = pn::ShownBlockOrder(blocks, vertical);
            std::size_t spanLength = 0;
            const std::string found = Found(blocks, order, vertical, k.from, k.to, spanLength);
            const std::size_t expectedCount = found.empty() ? 0 : std::count(found.begin(), found.end(), ',') + 1;
            ok(found == k.expected, "%s (%s): %lld..%lld found '%s', expected '%s'", k.name,
                  vertical ? "vertical" : "horizontal", k.from, k.to, found.c_str(), k.expected);
            ok(order.Sorted == k.sorted, "%s: sorted %d, expected %d", k.name, order.Sorted, k.sorted);
            if (order.Sorted)
                ok(spanLength == expectedCount, "%s: the span holds %zu blocks, %zu of them meet the stretch",
                      k.name, spanLength, expectedCount);
        }
    }
}


