// The block reader of the content text, fed one line at a time, so that the
// parameter decoder can read each line as it writes it instead of reading the
// whole decoded text again. Window-free.
#pragma once

#include "document/block_record.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace pn {

// Reads block sections from the lines of an LF-only text, given in order
// without their LF. A section's body ends before the next line that starts
// with "<"; in it the first line that starts with a key and "=" gives that
// key's value, and a key found on no line may stand right after the header
// on the header's own line. Sections are read in text order and put in
// number order at the end, when the count of consecutive numbers from 0 is
// known. The lines must stay where they are until Finish: the header line of
// the open section is read again when the section ends.
class BlockSectionReader {
public:
    // `textSize`: the length of the text, or more; it bounds the header
    // numbers worth keeping (a block count can never reach them).
    // With a `source`, every line given is a run of it, and each block's
    // rich text becomes a slice of it instead of a copy; the source may grow
    // or shrink at its end meanwhile, as long as the lines given stay.
    explicit BlockSectionReader(std::size_t textSize, TextSlice::Source source = nullptr);
    void Line(std::wstring_view line);
    // The blocks; empty when the text had no section for block 0.
    BlockArray Finish();

private:
    static constexpr int kKeys = 24;
    void Take(std::wstring_view line);
    void FinishSection();
    TextSlice RunOfSource(std::wstring_view value) const;

    std::vector<BlockRecord> records_;  // in the order of their headers
    std::vector<std::size_t> slotOf_;   // block number -> index in records_
    std::size_t largestNumber_;
    std::size_t current_;
    long currentNumber_ = 0;
    bool found_[kKeys] = {};
    int nextKey_ = 0;
    std::wstring_view headerRest_;
    TextSlice::Source source_;
};

}  // namespace pn
