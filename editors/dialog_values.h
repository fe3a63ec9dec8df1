// The value rules of the parameter dialogs: how a stored parameter text picks
// a dialog's initial choice, and how a field's text becomes the parameter
// text written back. Window-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pn {

constexpr int kMaxScrollbarWidth = 100;
constexpr int kMaxBlockGap = 200;

// The parameter without surrounding spaces, or `fallback` when that is empty.
std::wstring TrimmedOr(std::wstring_view text, std::wstring_view fallback);

// Keyword tests: the text without surrounding spaces, compared without
// regard to the case of ASCII letters.
bool MatchesKeyword(std::wstring_view text, std::wstring_view keyword);

// Container setup: orientation list entry (0 "Vertical", 1 "Horizontal") and
// scroll bar list entry (0 "None", 1 "Horizontal", 2 "Vertical", 3 "Both").
int OrientationChoice(std::wstring_view parameter);
int ScrollbarChoice(std::wstring_view parameter);
const wchar_t* OrientationText(int choice);  // "Vertical" for anything but 1
const wchar_t* ScrollbarText(int choice);    // "Vertical" for anything outside 0..3

// A field read with the number rule (after trimming) and limited to lo..hi.
std::int32_t ClampedNumber(std::wstring_view field, std::int32_t lo, std::int32_t hi);

// Auto-scroll speed: the field read with ReadSpeed (document/text_values.h),
// limited to 0.1 .. 7.0 and written with exactly one decimal.
std::wstring SpeedParameterText(std::wstring_view field);

// Auto-scroll direction list entry: 1 "Right" exactly when the parameter is
// "right", otherwise 0 "Down".
int DirectionChoice(std::wstring_view parameter);
// A check box parameter: checked when its number is not 0.
bool FlagIsSet(std::wstring_view parameter);

// Show/hide list entry: 0 "Show" exactly when the parameter is "show",
// otherwise 1 "Hide" (the empty text too).
int ShowHideChoice(std::wstring_view parameter);

// Pause length in milliseconds: the number rule, negative values raised to 0.
std::wstring PauseLengthText(std::wstring_view field);

}  // namespace pn
