#include "document/text_values.h"

namespace pn {
namespace {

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
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t ReadNumber(std::wstring_view text) { return ReadNumberOf(text); }
std::int32_t ReadNumber(std::string_view text) { return ReadNumberOf(text); }

std::wstring_view TrimSpaces(std::wstring_view text) {
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos) return {};
    const auto last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

std::wstring ToDecimal(std::int64_t value) { return std::to_wstring(value); }

}  // namespace pn
