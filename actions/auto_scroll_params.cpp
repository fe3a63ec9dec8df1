/*
 * Turns script texts into the numbers the automatic scroll works with, bringing unusable values to
 * a limit instead of reporting them. AutoSpeedFromText reads through ReadSpeedParameter, which
 * picks out three special words before ReadSpeed gets the text.
 */
#include "actions/auto_scroll_params.h"

#include "document/text_values.h"

#include <cmath>
#include <limits>

namespace pn {
namespace {

// Folds only A to Z, so the result is the same in every locale.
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

}  // namespace

float ReadSpeedParameter(std::wstring_view text) {
    text = TrimSpaces(text);
    if (EqualsIgnoringCase(text, L"+infinity")) return std::numeric_limits<float>::infinity();
    if (EqualsIgnoringCase(text, L"-infinity")) return -std::numeric_limits<float>::infinity();
    if (EqualsIgnoringCase(text, L"nan")) return std::numeric_limits<float>::quiet_NaN();
    return ReadSpeed(text);
}

std::int32_t AutoSpeedFromText(std::wstring_view text) {
    float speed = ReadSpeedParameter(text);
    // NaN needs its own test: comparisons with it are false, so neither limit would catch it, and
    // converting it to an integer is undefined. The infinities simply end at 7.0 and 0.1.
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
