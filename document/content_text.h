// The content text: a "<Meta>" header and one "<Block" n ">" section of
// key=value lines per block, and its one-line parameter form in which every
// line end is written "~n". Window-free.
#pragma once

#include "document/block_record.h"

#include <string>
#include <string_view>

namespace pn {

std::wstring SerializeContentText(const BlockArray& blocks);

// The blocks of a content text (LF line ends, as content loading prepares it).
// Empty when the text has no section for block 0.
BlockArray ParseContentText(std::wstring_view text);
// The same, but a text too large to hold throws std::bad_alloc instead of
// giving no blocks, so that content loading can tell the two apart.
BlockArray ReadContentBlocks(std::wstring_view text);
// ReadContentBlocks for a text that holds no CR and no "~n", as content
// loading makes sure (see NormalizeContentLineEnds): it reads the text once
// without looking for line ends to normalise.
BlockArray ReadNormalContentBlocks(std::wstring_view text);
// The same, with each block's rich text a slice of `text` instead of a copy.
BlockArray ReadNormalContentBlocks(const TextSlice::Source& text);

int CountBlockSections(std::wstring_view text);
std::wstring GetBlockField(std::wstring_view text, std::wstring_view sectionName, std::wstring_view key,
                           std::wstring_view defaultText);

std::wstring EncodeContentParameter(std::wstring_view text);
// Takes the parameter by value: a caller that gives its copy up has it
// decoded where it stands, without a second copy of the text.
std::wstring DecodeContentParameter(std::wstring parameter);

// A parameter decoded and read as content loading reads it: Text is
// DecodeContentParameter(parameter), Blocks what ReadNormalContentBlocks
// gives for Text with its line ends normalised. One pass in the common case
// of a text without CR or a left "~N"; throws std::bad_alloc when the blocks
// cannot be held.
// The blocks' rich texts are slices of Text when it was read in one pass.
struct DecodedContent {
    TextSlice Text;
    BlockArray Blocks;
};
DecodedContent ReadContentParameter(std::wstring parameter);

// What content loading does before parsing: "~n" or "~N", CR LF and lone CR
// all become LF.
std::wstring NormalizeContentLineEnds(std::wstring_view text);
// True when NormalizeContentLineEnds would give the text back unchanged (no
// CR, no "~n" or "~N"), so that a large text need not be copied for it.
bool ContentLineEndsNormal(std::wstring_view text);

// The text half of removing block `index` from a serialized content text: its
// section cut out and the remaining sections renumbered from 0.
std::wstring RemoveBlockSection(std::wstring_view serialized, int index);

// The keys of a block section, in the order the writer emits them.
constexpr int kContentKeyCount = 24;
std::wstring_view ContentKeyName(int key);
// The key's index in that order, -1 for no key (keys are case-sensitive).
// `guess`, the index expected, is tried first.
int ContentKeyIndex(std::wstring_view name, int guess = -1);

// The number of the "<Block" n ">" header that `line` starts with (n in
// decimal, without leading zeros), with *headerEnd just after its ">"; -1
// when the line starts with no such header.
long BlockHeaderNumber(std::wstring_view line, std::size_t* headerEnd);

ColorRef ParseHexColor(std::wstring_view text);
std::wstring ColorToHex(ColorRef color);

// A block with every persistent field at the parser's default, named for
// block number `index`.
BlockRecord DefaultBlock(int index);

}  // namespace pn
