// Blocks made in a test start from the parser's own default block, so a
// fixture spells out only what it changes and cannot drift from what a
// content text without those keys would give.
#pragma once

#include "document/block_record.h"
#include "document/content_text.h"

#include <string>
#include <vector>

namespace pntest {

inline pn::BlockRecord TextBlock(const std::wstring& rtf = L"{\\rtf1\\ansi Hello}", int index = 0) {
    pn::BlockRecord b = pn::DefaultBlock(index);
    b.RTF = rtf;
    return b;
}

inline pn::BlockRecord ImageBlock(int index = 0) {
    pn::BlockRecord b = TextBlock(L"", index);
    b.Kind = 1;
    return b;
}

// One block of a fixture whose place is known in advance: an image block
// without a picture, padding, margins or border is exactly `size` pixels.
struct SizedBlock {
    std::string name;
    int size;
};

inline pn::BlockRecord SizedImageBlock(const SizedBlock& s, int index = 0) {
    pn::BlockRecord b = pn::DefaultBlock(index);
    b.Kind = 1;
    b.Name = std::wstring(s.name.begin(), s.name.end());
    b.BlockSize = s.size;
    b.MinHeight = 1;
    for (int& p : b.Pad) p = 0;
    b.Margin[0] = b.Margin[1] = 0;
    b.BorderW = 0;
    return b;
}

inline pn::BlockArray SizedImageBlocks(const std::vector<SizedBlock>& blocks) {
    pn::BlockArray records;
    for (std::size_t i = 0; i < blocks.size(); ++i) records.push_back(SizedImageBlock(blocks[i], static_cast<int>(i)));
    return records;
}

}  // namespace pntest
