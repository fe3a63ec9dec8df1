// The value rules every parameter and content field is read with: the number
// rule, trimming, and decimal text. Window-free, so they build and are tested
// natively too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pn {

// Skips leading spaces and tabs, takes an optional sign, then "$" and hex
// digits, "%" and binary digits, or decimal digits, and stops at the first
// other character. No digits give 0; the low 32 bits are the result.
std::int32_t ReadNumber(std::wstring_view text);
std::int32_t ReadNumber(std::string_view text);

// Leading and trailing U+0020 removed; tabs and other white space stay.
std::wstring_view TrimSpaces(std::wstring_view text);

// Decimal text with a "-" only for negative values.
std::wstring ToDecimal(std::int64_t value);

}  // namespace pn
