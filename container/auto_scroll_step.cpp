#include "container/auto_scroll_step.h"

#include "document/text_values.h"

#include <algorithm>

namespace pn {
namespace {

// Whether the move from `from` to `to` passed `target` (landing on it counts,
// leaving it does not).
bool Passed(std::int64_t from, std::int64_t target, std::int64_t to, bool backwardToo) {
    if (from < target && target <= to) return true;
    return backwardToo && from > target && target >= to;
}

// `ms` milliseconds in counts of a clock of `frequency`, without overflow for
// any pause length and any counter's frequency.
std::int64_t Counts(std::int64_t ms, std::int64_t frequency) {
    return ms / 1000 * frequency + ms % 1000 * frequency / 1000;
}

// A speed of `speed` tenths of a pixel per 20 ms is 5 x speed pixels a
// second: in a count of the clock the scroll moves 5 x speed units of
// 1/frequency pixel.
std::int64_t UnitsPerCount(std::int32_t speed) { return std::int64_t{5} * speed; }

// The first count at which a scroll that stood at time `from` on a pixel
// and `accum` units of the next one reaches the point `distance` pixels
// ahead of that pixel.
std::int64_t ReachedAt(std::int64_t from, std::int64_t distance, std::int64_t accum, std::int64_t frequency,
                       std::int32_t speed) {
    const std::int64_t units = distance * frequency - accum;
    const std::int64_t per = UnitsPerCount(speed);
    return from + (units <= 0 ? 0 : (units + per - 1) / per);
}

}  // namespace

void StartAutoScrollClock(AutoScrollState& s, std::int64_t now) {
    s.accum = 0;
    s.clock = now;
    s.pausing = false;
    s.pauseUntil = 0;
}

std::int32_t AutoScrollFrame(AutoScrollState& s, const AutoScrollTrack& t, std::int64_t now) {
    if (!s.scrolling || t.frequency <= 0) return 0;
    std::int64_t from = s.clock;
    if (s.pausing) {
        if (now < s.pauseUntil) {
            s.clock = now;
            return 0;
        }
        // The pause ends at its time, not at the frame that finds it over.
        from = s.pauseUntil;
        s.pausing = false;
    }
    s.clock = now;
    // A clock that stood still or went back has nothing to move for.
    if (now <= from || s.speed <= 0) return 0;
    // The time beyond the bound is lost at the start of the frame, so a
    // pause met on the way begins at the time the scroll reached it.
    from = std::max(from, now - Counts(kMaxAutoScrollCatchUpMs, t.frequency));

    const std::int64_t accumBefore = s.accum;
    const std::int64_t units = accumBefore + UnitsPerCount(s.speed) * (now - from);
    const std::int64_t step = units / t.frequency;
    s.accum = units % t.frequency;
    if (step == 0) return 0;
    // A looping container without content has nothing to wrap around: it
    // would otherwise count its position up for as long as it scrolls.
    if (s.loop && t.range <= 0) return 0;

    const std::int64_t old = s.position;
    const std::int64_t range = t.range;
    const std::int64_t limit = std::max<std::int64_t>(range - t.client, 0);
    const std::int64_t raw = old + step;
    std::int64_t position = raw;
    std::int64_t painted = s.painted;
    std::int64_t reachedNew = raw;
    bool wrapped = false;

    if (s.loop) {
        if (position >= range) {
            // Content shorter than one step wraps more than once; the
            // position must still come back into the content.
            const std::int64_t laps = position / range;
            position -= laps * range;
            painted -= laps * range;
            wrapped = true;
        }
        reachedNew = position;
    } else if (raw >= limit) {
        position = limit;
        s.scrolling = false;
        s.hideBar = false;
    }
    // The catch-up bound keeps a step below a hundred pixels.
    std::int32_t indicator = -static_cast<std::int32_t>(step);

    if (!t.pauseList.empty() && t.pauseMs > 0 && t.blocks) {
        std::wstring_view rest = t.pauseList;
        for (;;) {
            const std::size_t comma = rest.find(L',');
            const std::wstring_view field = TrimSpaces(rest.substr(0, comma));
            if (field.empty()) break;  // a blank entry ends the list
            const int index = FindBlockIndex(*t.blocks, field);
            if (index >= 0) {
                const BlockRecord& b = (*t.blocks)[static_cast<std::size_t>(index)];
                const std::int64_t target = std::min<std::int64_t>(t.horizontal ? b.LayoutLeft : b.LayoutTop, limit);
                // The scroll only runs forward, so the position is behind
                // where it was only after a wrap; that span covers the whole
                // content between the two and must not count as passing it
                // backwards. What the wrap passed is the last test.
                const bool reachedAhead =
                    Passed(old, target, reachedNew, !wrapped) || Passed(old, target, position, !wrapped);
                const bool reachedWrapping = s.loop && old < target + range && target + range <= raw;
                if (reachedAhead || reachedWrapping) {
                    // The pause counts from the moment the scroll reached the
                    // target, whatever the frame's length; a target behind
                    // (a lowered one at the end) was reached at once.
                    const std::int64_t ahead = reachedWrapping && !reachedAhead ? target + range : target;
                    const std::int64_t at =
                        ReachedAt(from, std::max<std::int64_t>(ahead - old, 0), accumBefore, t.frequency, s.speed);
                    position = target;
                    painted = target;
                    s.accum = 0;
                    s.pausing = true;
                    s.pauseUntil = std::min(at, now) + Counts(t.pauseMs, t.frequency);
                    indicator = 1;
                    break;
                }
            }
            if (comma == std::wstring_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }

    s.position = SaturateToInt32(position);
    s.painted = SaturateToInt32(painted);
    return indicator;
}

void StandAutoScrollClock(AutoScrollState& s, std::int64_t from, std::int64_t to) {
    if (to <= from) return;
    s.clock += to - from;
    if (s.pausing) s.pauseUntil += to - from;
}

std::int32_t MaxAutoScrollStep(std::int32_t speed) {
    return static_cast<std::int32_t>(UnitsPerCount(std::max(speed, 0)) * kMaxAutoScrollCatchUpMs / 1000 + 1);
}

}  // namespace pn
