// The content text reader written the slow, literal way: every field of
// every block is found by a fresh search of the whole text, after a fresh
// line-end normalisation. Kept only as an oracle for the one-pass reader in
// the tests, the fuzzers and the benchmark.
#pragma once

#include "document/block_record.h"

#include <string>
#include <string_view>

namespace pnlit {

int CountBlockSections(std::wstring_view text);
std::wstring GetBlockField(std::wstring_view text, std::wstring_view sectionName, std::wstring_view key,
                           std::wstring_view defaultText);
pn::BlockArray ParseContentText(std::wstring_view text);
// One block's fields, each looked up by its own search: the inner step of
// ParseContentText.
pn::BlockRecord ReadBlock(std::wstring_view text, int index);

// The persistent fields of two blocks are equal; on a difference `what`
// names the first field that differs.
bool SamePersistentFields(const pn::BlockRecord& a, const pn::BlockRecord& b, std::string* what = nullptr);

// Every persistent field on one line, for failure messages and comparisons.
std::string Describe(const pn::BlockRecord& b);
std::string Describe(const pn::BlockArray& blocks);

}  // namespace pnlit
