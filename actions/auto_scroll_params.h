// How the parameters of the automatic-scroll actions read: the speed, the
// loop and hide-bar flags and the pause length. Window-free and independent
// of the system's locale: a speed is always written with a decimal point.
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Why these read otherwise than written, for the trace; empty when they read
// as written. Texts are trimmed; `keyword` is the direction lower-cased.
std::wstring SpeedReason(std::wstring_view text);
std::wstring DirectionReason(std::wstring_view keyword, std::wstring_view typed, bool horizontal);
// `what` names the flag ("loop"), `off` what 0 means for it.
std::wstring FlagReason(std::wstring_view what, std::wstring_view text, std::wstring_view off);
std::wstring PauseLengthReason(std::wstring_view text);
// The pause list read as the scroll reads it at every tick: an entry that
// chooses a block by neither its name nor a valid index, and the entries an
// empty one hides. Nothing when the container has no blocks yet.
std::vector<std::wstring> PauseListReasons(std::wstring_view list, const BlockArray& blocks);
// The words of "[pnAutoScrollOptions]" that are none of hover, focus, motion.
std::vector<std::wstring> UnknownAutoScrollOptions(std::wstring_view text);

}  // namespace pn
