#include "actions/auto_scroll_params.h"

#include "document/text_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace pn {
namespace {

bool EqualsIgnoringCase(std::wstring_view text, std::wstring_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t a = text[i], b = word[i];
        if (a >= L'A' && a <= L'Z') a = static_cast<wchar_t>(a - L'A' + L'a');
        if (b >= L'A' && b <= L'Z') b = static_cast<wchar_t>(b - L'A' + L'a');
        if (a != b) return false;
    }
    return true;
}

bool IsWhiteSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

float ReadSpeedValue(std::wstring_view text) {
    text = TrimSpaces(text);
    if (EqualsIgnoringCase(text, L"+infinity")) return std::numeric_limits<float>::infinity();
    if (EqualsIgnoringCase(text, L"-infinity")) return -std::numeric_limits<float>::infinity();
    if (EqualsIgnoringCase(text, L"nan")) return std::numeric_limits<float>::quiet_NaN();

    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    // Only a digit or a point may start the number: the parser below would
    // also take words such as "inf", which the speed text does not know.
    if (i >= text.size() || !(IsDigit(text[i]) || text[i] == L'.')) return 0.0f;

    std::string ascii;
    for (; i < text.size() && text[i] < 0x80; ++i) ascii.push_back(static_cast<char>(text[i]));
    float value = 0.0f;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value,
                                              std::chars_format::general);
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

std::int32_t AutoSpeedFromText(std::wstring_view text) {
    float speed = ReadSpeedValue(text);
    if (std::isnan(speed) || speed < 0.1f) speed = 0.1f;
    if (speed > 7.0f) speed = 7.0f;
    // Rounded from the single-precision value, so 2.35 (stored just below)
    // gives 23 while 2.45 gives 25.
    const auto tenths = static_cast<std::int32_t>(static_cast<double>(speed) * 10.0 + 0.5);
    return tenths < 1 ? 1 : tenths > 70 ? 70 : tenths;
}

bool AutoScrollFlagFromText(std::wstring_view text) { return ReadNumber(TrimSpaces(text)) != 0; }

std::int32_t PauseMsFromText(std::wstring_view text) {
    const std::int32_t ms = ReadNumber(TrimSpaces(text));
    return ms < 0 ? 0 : ms;
}

}  // namespace pn
