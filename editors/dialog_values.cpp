#include "editors/dialog_values.h"

#include "document/text_values.h"

#include <cmath>

namespace pn {
namespace {

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

std::wstring TrimmedOr(std::wstring_view text, std::wstring_view fallback) {
    const std::wstring_view trimmed = TrimSpaces(text);
    return std::wstring(trimmed.empty() ? fallback : trimmed);
}

bool MatchesKeyword(std::wstring_view text, std::wstring_view keyword) {
    const std::wstring_view trimmed = TrimSpaces(text);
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
    return value < lo ? lo : value > hi ? hi : value;
}

float ReadSpeed(std::wstring_view field) {
    // Read by hand rather than with the C library, whose decimal point follows
    // the process locale (the host's), and which would also accept "inf" and
    // "nan": a NaN passes every clamp and would be written as text.
    std::size_t i = 0;
    while (i < field.size() && (field[i] == L' ' || field[i] == L'\t')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == L'+' || field[i] == L'-')) negative = field[i++] == L'-';
    double mantissa = 0;
    int exponent = 0, significant = 0;
    bool digits = false;
    for (; i < field.size() && IsDigit(field[i]); ++i) {
        digits = true;
        if (significant < 18) {
            mantissa = mantissa * 10 + (field[i] - L'0');
            if (mantissa > 0) ++significant;
        } else {
            ++exponent;
        }
    }
    if (i < field.size() && field[i] == L'.') {
        for (++i; i < field.size() && IsDigit(field[i]); ++i) {
            digits = true;
            if (significant < 18) {
                mantissa = mantissa * 10 + (field[i] - L'0');
                --exponent;
                if (mantissa > 0) ++significant;
            }
        }
    }
    if (!digits) return 0.0f;
    if (i < field.size() && (field[i] == L'e' || field[i] == L'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < field.size() && (field[j] == L'+' || field[j] == L'-')) expNegative = field[j++] == L'-';
        if (j < field.size() && IsDigit(field[j])) {
            int e = 0;
            for (; j < field.size() && IsDigit(field[j]); ++j)
                if (e < 10000) e = e * 10 + (field[j] - L'0');
            exponent += expNegative ? -e : e;
        }
    }
    if (mantissa == 0) return 0.0f;
    if (exponent > 400) exponent = 400;
    if (exponent < -400) exponent = -400;
    const double value = mantissa * std::pow(10.0, exponent);
    // Beyond the float range the value saturates: the clamp then applies.
    const double limited = value > 3.0e38 ? 3.0e38 : value;
    return static_cast<float>(negative ? -limited : limited);
}

std::wstring SpeedParameterText(std::wstring_view field) {
    float speed = ReadSpeed(TrimSpaces(field));
    if (speed < 0.1f) speed = 0.1f;
    if (speed > 7.0f) speed = 7.0f;
    // Tenths rounded half away from zero from the float's exact value, so the
    // text does not depend on a C library's printf rounding.
    const int tenths = static_cast<int>(std::floor(static_cast<double>(speed) * 10.0 + 0.5));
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
