// Window-free arithmetic of a block's own scroll bar (horizontal containers
// scroll a tall text inside its block with it).
#pragma once

#include <cstdint>

namespace pn {

enum class BlockScrollRequest { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, Other };

// The request of a scroll bar code (SB_LINEUP = 0 ... SB_BOTTOM = 7).
BlockScrollRequest ToBlockScrollRequest(unsigned code);

struct BlockScrollState {
    std::int64_t Position = 0;
    std::int64_t Minimum = 0;
    std::int64_t Maximum = 0;
    std::int64_t Page = 0;
};

// The new position: a line is 20 pixels, a page the bar's page; the result
// stays within minimum ... maximum - page (the end never below 0).
int BlockScrollTarget(const BlockScrollState& bar, BlockScrollRequest request, int thumb);

}  // namespace pn
