// The keyboard's way through a container's linked image blocks, and how far
// the view moves to show the block it reaches. Window-free.
#pragma once

#include "document/block_record.h"

#include <cstdint>

namespace pn {

// A block the keyboard can reach: a shown image block that runs a subroutine.
bool IsKeyboardLinkBlock(const BlockRecord& b);

// The next such block after `from` in display order (the blocks' order), or
// before it when `backward`; `from` -1 (or any index that is not a block)
// starts at the first or the last. -1 when there is none in that direction.
int NextLinkBlock(const BlockArray& blocks, int from, bool backward);

// The view position along one axis that shows the extent `start` ...
// `start` + `size`, moved as little as possible from `position` for a view
// of `view` pixels: a block that does not fit shows its start.
std::int64_t RevealPosition(std::int64_t position, std::int64_t view, std::int64_t start, std::int64_t size);

}  // namespace pn
