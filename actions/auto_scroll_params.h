// How the parameters of the automatic-scroll actions read: the speed, the
// loop and hide-bar flags and the pause length. Window-free and independent
// of the system's locale: a speed is always written with a decimal point.
#pragma once

#include <cstdint>
#include <string_view>

namespace pn {

// The speed parameter (trimmed) as a single-precision number. "+Infinity",
// "-Infinity" and "NaN" in any case give those values; any other text reads
// with ReadSpeed (document/text_values.h).
float ReadSpeedParameter(std::wstring_view text);

// The stored speed, in tenths of a pixel per 20 ms: the speed brought into
// 0.1 ... 7.0 (not a number counts as 0.1), times ten, rounded half up.
std::int32_t AutoSpeedFromText(std::wstring_view text);

// A loop or hide-bar flag (trimmed text): set when its integer value is not 0.
bool AutoScrollFlagFromText(std::wstring_view text);

// The pause length in milliseconds (trimmed text); negative values give 0.
std::int32_t PauseMsFromText(std::wstring_view text);

}  // namespace pn
