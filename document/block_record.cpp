/*
 * Resolves a block reference to an array index, trying names before numbers.
 */
#include "document/block_record.h"

#include "document/text_values.h"

namespace pn {

int FindBlockIndex(const BlockArray& blocks, std::wstring_view text) {
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].Name == text) return static_cast<int>(i);
    // With a block named "2" at index 0, "2" has already returned 0, not 2.
    const std::int32_t n = ReadNumber(text);
    if (n >= 0 && static_cast<std::size_t>(n) < blocks.size()) return n;
    return -1;
}

}  // namespace pn
