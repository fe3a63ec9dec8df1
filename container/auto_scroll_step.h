// The arithmetic of the automatic scroll: how far a frame moves for the time
// since the last one, the fraction below a pixel, the end or the wrap of the
// range, and the pauses at chosen blocks. Window-free: the time is a count of
// a high-resolution counter with its frequency (the timer reads
// QueryPerformanceCounter; the native tests count microseconds), so any
// timer cadence can be driven frame by frame.
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <string_view>

namespace pn {

// The timer's interval, and the period in which the speed is given: `speed`
// tenths of a pixel every 20 ms, that is 5 x speed pixels a second.
constexpr std::uint32_t kAutoScrollPeriodMs = 20;
// A frame moves for at most this much time since the last one: a thread
// stalled for longer loses the rest rather than jumping by a long stretch
// at once. A stall of 200 ms (and the timer's wait after it) is still caught
// up in full; at the top speed the bound is a step of 87 pixels.
constexpr std::int64_t kMaxAutoScrollCatchUpMs = 250;

// The fields of one container that a frame reads and writes, taken along
// its orientation (the vertical ones in a vertical container). Times are
// counts of the clock whose frequency the track gives.
struct AutoScrollState {
    bool scrolling = false;
    bool loop = false;
    bool hideBar = false;
    bool pausing = false;
    std::int32_t speed = 0;  // tenths of a pixel per 20 ms period, 1 to 70
    // The part of a pixel not yet scrolled, in 1/frequency pixel: 0 up to
    // frequency - 1. Kept from frame to frame, so that what a frame moves
    // follows the time exactly whatever the frames' cadence.
    std::int64_t accum = 0;
    std::int32_t position = 0;
    std::int32_t painted = 0;  // where the block windows were last placed
    std::int64_t clock = 0;    // the time up to which the scroll has moved
    std::int64_t pauseUntil = 0;
};

// What a frame only reads: the clock's frequency, the extent of the content
// and of the view along the orientation, the blocks with their layout
// rectangles, and the pause settings.
struct AutoScrollTrack {
    std::int64_t frequency = 1000000;  // clock counts per second
    std::int32_t range = 0;            // content length
    std::int32_t client = 0;           // view length
    bool horizontal = false;           // pause targets use LayoutLeft instead of LayoutTop
    const BlockArray* blocks = nullptr;
    std::wstring_view pauseList;
    std::int32_t pauseMs = 0;
};

// The state of a scroll that starts at `now`: nothing of a pixel carried,
// no pause.
void StartAutoScrollClock(AutoScrollState& s, std::int64_t now);

// One frame at time `now`: the scroll moves for the time since `clock` (or
// since the end of a pause that ended meanwhile, exactly at its end), at
// most kMaxAutoScrollCatchUpMs of it. A pause target met on the way stops
// the position on it; the pause begins when the scroll reached it, lasts
// `pauseMs` and holds the rest of the frame. Returns the movement indicator
// along the orientation: 0 when nothing moved, -step after a move, 1 when a
// pause began (so the container is redrawn at the pause target).
std::int32_t AutoScrollFrame(AutoScrollState& s, const AutoScrollTrack& t, std::int64_t now);

// Time stood still from `from` to `to` (a hold): the scroll goes on from
// where it was, and a pause in progress keeps what was left of it.
void StandAutoScrollClock(AutoScrollState& s, std::int64_t from, std::int64_t to);

// The most pixels one frame can move at `speed`: what the catch-up bound
// allows, and a pixel of the carried fraction.
std::int32_t MaxAutoScrollStep(std::int32_t speed);

}  // namespace pn
