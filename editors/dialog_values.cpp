/*
 * Converts between the parameter texts of the dialogs and what their controls show. The Choice
 * functions turn a stored text into a list index through MatchesKeyword, and the Text functions
 * turn an index or a field back into a text to store. Numeric fields are trimmed, parsed and then
 * limited. The functions share no state, and unrecognised input falls to a default entry instead
 * of reporting an error.
 */
#include "editors/dialog_values.h"

#include "document/text_values.h"

#include <cmath>

namespace pn {
namespace {

// Folds only A to Z and leaves other characters alone, so the result does not depend on the
// locale.
wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

std::wstring TrimmedOr(std::wstring_view text, std::wstring_view fallback) {
    const std::wstring_view trimmed = TrimSpaces(text);
    // The fallback is copied as given; only the text is trimmed.
    return std::wstring(trimmed.empty() ? fallback : trimmed);
}

bool MatchesKeyword(std::wstring_view text, std::wstring_view keyword) {
    const std::wstring_view trimmed = TrimSpaces(text);
    // Equal lengths keep keyword[i] in range below and stop a mere prefix from matching.
    if (trimmed.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < trimmed.size(); ++i)
        if (AsciiLower(trimmed[i]) != AsciiLower(keyword[i])) return false;
    return true;
}

int OrientationChoice(std::wstring_view parameter) { return MatchesKeyword(parameter, L"horizontal") ? 1 : 0; }

int ScrollbarChoice(std::wstring_view parameter) {
    if (MatchesKeyword(parameter, L"none")) return 0;
    if (MatchesKeyword(parameter, L"horizontal")) return 1;
    if (MatchesKeyword(parameter, L"both")) return 3;
    // Both "vertical" and an empty or unknown text end here.
    return 2;
}

const wchar_t* OrientationText(int choice) { return choice == 1 ? L"Horizontal" : L"Vertical"; }

const wchar_t* ScrollbarText(int choice) {
    switch (choice) {
    case 0: return L"None";
    case 1: return L"Horizontal";
    case 3: return L"Both";
    }
    return L"Vertical";
}

std::int32_t ClampedNumber(std::wstring_view field, std::int32_t lo, std::int32_t hi) {
    const std::int32_t value = ReadNumber(TrimSpaces(field));
    // Expects lo <= hi.
    return value < lo ? lo : value > hi ? hi : value;
}

std::wstring SpeedParameterText(std::wstring_view field) {
    float speed = ReadSpeed(TrimSpaces(field));
    if (speed < 0.1f) speed = 0.1f;
    if (speed > 7.0f) speed = 7.0f;
    // Tenths rounded half away from zero from the float's exact value, so the
    // text does not depend on a C library's printf rounding.
    const int tenths = static_cast<int>(std::floor(static_cast<double>(speed) * 10.0 + 0.5));
    // After the limits tenths runs from 1 to 70, so one digit stands on each side of the point:
    // 2.25 gives 23 and "2.3", 7 gives 70 and "7.0".
    std::wstring text = std::to_wstring(tenths / 10);
    text += L'.';
    text += static_cast<wchar_t>(L'0' + tenths % 10);
    return text;
}

int DirectionChoice(std::wstring_view parameter) { return MatchesKeyword(parameter, L"right") ? 1 : 0; }

bool FlagIsSet(std::wstring_view parameter) { return ReadNumber(TrimSpaces(parameter)) != 0; }

int ShowHideChoice(std::wstring_view parameter) { return MatchesKeyword(parameter, L"show") ? 0 : 1; }

std::wstring PauseLengthText(std::wstring_view field) {
    const std::int32_t ms = ReadNumber(TrimSpaces(field));
    return ToDecimal(ms < 0 ? 0 : ms);
}

}  // namespace pn
