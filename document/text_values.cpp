/*
 * Turns text into numbers and numbers back into text, with each function working on its argument
 * alone and keeping no state between calls. Both ReadNumber overloads run one template, while
 * HasNumber walks the same spaces, sign and base prefix in its own code, so a change to that
 * prefix must be made in both. ReadSpeed scans only the start itself and leaves the digits to
 * std::from_chars.
 */
#include "document/text_values.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace pn {
namespace {

// 99 lies above every base used here, so the caller's one comparison with the base rejects both
// non-digits and digits too large for it, such as "7" after "%".
int DigitValue(unsigned c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return 99;
}

template <typename Char>
std::int32_t ReadNumberOf(std::basic_string_view<Char> text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == Char(' ') || text[i] == Char('\t'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) {
        negative = text[i] == Char('-');
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == Char('$')) {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == Char('%')) {
        base = 2;
        ++i;
    }
    // Unsigned arithmetic wraps, which is exactly "the low 32 bits".
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        const int digit = DigitValue(c);
        if (digit >= static_cast<int>(base)) break;
        // "4294967297" wraps to 1, and "$FFFFFFFF" comes back as -1.
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    // Negating while still unsigned keeps "-2147483648" free of signed overflow.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t ReadNumber(std::wstring_view text) { return ReadNumberOf(text); }
std::int32_t ReadNumber(std::string_view text) { return ReadNumberOf(text); }

bool HasNumber(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    unsigned base = 10;
    // The index moves past the prefix only when there is one; "%2" then fails, as 2 is not below
    // base 2.
    if (i < text.size() && (text[i] == L'$' || text[i] == L'%')) base = text[i++] == L'$' ? 16 : 2;
    return i < text.size() && DigitValue(static_cast<unsigned>(text[i])) < static_cast<int>(base);
}

std::wstring_view TrimSpaces(std::wstring_view text) {
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos) return {};
    const auto last = text.find_last_not_of(L' ');
    // The result points into the caller's characters and must not outlive them. For "  a b " first
    // is 2 and last is 4, giving 3 characters.
    return text.substr(first, last - first + 1);
}

std::wstring ToDecimal(std::int64_t value) { return std::to_wstring(value); }

std::int32_t SaturateToInt32(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lo, hi));
}

float ReadSpeed(std::wstring_view text) {
    const auto isWhiteSpace = [](wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); };
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i])) ++i;
    bool negative = false;
    // std::from_chars accepts no "+", so the sign is taken here and applied at the end.
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    // The parser below would also take "inf" and "nan", and the C library's
    // own would follow the process locale (the host's) for the decimal point.
    if (i >= text.size() || !(isDigit(text[i]) || text[i] == L'.')) return 0.0f;

    std::string ascii;
    // Stopping at the first non-ASCII character keeps the narrowing cast lossless.
    for (; i < text.size() && text[i] < 0x80; ++i) ascii.push_back(static_cast<char>(text[i]));
    float value = 0.0f;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value,
                                              std::chars_format::general);
    // std::from_chars leaves value untouched on this error, so the result is chosen here: "1e60"
    // becomes infinity, "1e-60" becomes 0.
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a float: which one the exponent tells.
        const std::size_t e = ascii.find_first_of("eE");
        const bool tiny = e != std::string::npos && e + 1 < ascii.size() && ascii[e + 1] == '-';
        value = tiny ? 0.0f : std::numeric_limits<float>::infinity();
    } else if (error != std::errc()) {
        value = 0.0f;  // "." alone, or a point without digits
    }
    return negative ? -value : value;
}

}  // namespace pn
