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
// Whether the rule above finds a digit in the text: "12px" and " -$1F" have
// a number, "px", "$", "- 5" and the empty text none (they read as 0).
bool HasNumber(std::wstring_view text);

// Leading and trailing U+0020 removed; tabs and other white space stay.
std::wstring_view TrimSpaces(std::wstring_view text);

// Decimal text with a "-" only for negative values.
std::wstring ToDecimal(std::int64_t value);

// A 64-bit value brought into 32 bits, saturating at either end. Values
// from the content text reach the layout unclamped (negative padding, huge
// minimum heights), so sums are formed in 64 bits and brought back with this.
std::int32_t SaturateToInt32(std::int64_t value);

// A speed text as a single-precision number, the same in every locale:
// leading white space, a sign, then decimal digits with a point and an
// exponent, read as far as they form a number and rounded to the nearest
// float. Only a digit or a point may start the number, so words such as
// "inf" read as 0, as does a text without a number; beyond the float range
// the value is infinite, below it 0.
float ReadSpeed(std::wstring_view text);

}  // namespace pn
