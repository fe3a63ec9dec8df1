// The arithmetic of the automatic scroll, one 20 ms period at a time: the
// fractional speed, the end or the wrap of the range, and the pauses at
// chosen blocks. Window-free: the timer copies a container's fields in and
// out, and the native tests drive it tick by tick.
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <string_view>

namespace pn {

constexpr std::uint32_t kAutoScrollPeriodMs = 20;
// A thread stalled for longer catches up by this many periods at most, so
// the content never jumps by a long stretch at once.
constexpr int kMaxAutoScrollPeriods = 5;

// The fields of one container that a period reads and writes, taken along
// its orientation (the vertical ones in a vertical container).
struct AutoScrollState {
    bool scrolling = false;
    bool loop = false;
    bool hideBar = false;
    bool pausing = false;
    std::int32_t speed = 0;  // tenths of a pixel per period, 1 to 70
    std::int32_t accum = 0;  // tenths not yet scrolled, 0 to 9
    std::int32_t position = 0;
    std::int32_t painted = 0;  // where the block windows were last placed
    std::uint32_t pauseUntil = 0;
};

// What a period only reads: the extent of the content and of the view
// along the orientation, the blocks with their layout rectangles, and the
// pause settings.
struct AutoScrollTrack {
    std::int32_t range = 0;   // content length
    std::int32_t client = 0;  // view length
    bool horizontal = false;  // pause targets use LayoutLeft instead of LayoutTop
    const BlockArray* blocks = nullptr;
    std::wstring_view pauseList;
    std::int32_t pauseMs = 0;
};

// One period at tick count `now`. Returns the movement indicator along the
// orientation: 0 when nothing moved, -step after a move, 1 when a pause
// began (so the container is redrawn at the pause target).
std::int32_t AutoScrollPeriod(AutoScrollState& s, const AutoScrollTrack& t, std::uint32_t now);

// Runs `periods` periods at `now`, stopping early when the scroll ends or a
// pause holds it. Returns the indicator of the last period that moved or
// paused, 0 when none did.
std::int32_t AutoScrollPeriods(AutoScrollState& s, const AutoScrollTrack& t, std::uint32_t now, int periods);

// The clock that turns timer ticks into elapsed periods. A WM_TIMER arrives
// late or not at all while the thread is busy, so the scroll advances by the
// whole periods that passed since the last step rather than by ticks.
// `reference` is a per-container tick count; the remainder below one period
// carries over to the next tick.
//
// The reference starts half a period back, so a tick that arrives a few
// milliseconds early or late (the timer and the tick count are both coarse)
// still counts exactly one period.
std::uint32_t AutoScrollClockStart(std::uint32_t now);
// Whole periods since `reference`, at most kMaxAutoScrollPeriods; advances
// `reference` by what was counted. After a longer stall the clock starts
// afresh at `now` instead of owing the rest.
int ElapsedAutoScrollPeriods(std::uint32_t& reference, std::uint32_t now);

}  // namespace pn
