#include "container/auto_scroll_step.h"

#include "document/text_values.h"

#include <algorithm>

namespace pn {
namespace {

// Tick counts wrap every 49.7 days; the signed difference stays right
// across the wrap.
bool Reached(std::uint32_t now, std::uint32_t until) { return static_cast<std::int32_t>(now - until) >= 0; }

// Whether the move from `from` to `to` passed `target` (landing on it counts,
// leaving it does not).
bool Passed(std::int64_t from, std::int64_t target, std::int64_t to, bool backwardToo) {
    if (from < target && target <= to) return true;
    return backwardToo && from > target && target >= to;
}

}  // namespace

std::int32_t AutoScrollPeriod(AutoScrollState& s, const AutoScrollTrack& t, std::uint32_t now) {
    if (!s.scrolling) return 0;
    if (s.pausing) {
        if (!Reached(now, s.pauseUntil)) return 0;
        s.pausing = false;
    }

    s.accum += s.speed;
    const std::int32_t step = s.accum / 10;
    s.accum %= 10;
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
    std::int32_t indicator = -step;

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
                const bool reached = Passed(old, target, reachedNew, !wrapped) ||
                                     Passed(old, target, position, !wrapped) ||
                                     (s.loop && old < target + range && target + range <= raw);
                if (reached) {
                    position = target;
                    painted = target;
                    s.pausing = true;
                    s.pauseUntil = now + static_cast<std::uint32_t>(t.pauseMs);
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

std::int32_t AutoScrollPeriods(AutoScrollState& s, const AutoScrollTrack& t, std::uint32_t now, int periods) {
    std::int32_t last = 0;
    for (int i = 0; i < periods && s.scrolling; ++i) {
        const std::int32_t moved = AutoScrollPeriod(s, t, now);
        if (moved != 0) last = moved;
        // A pause holds the rest of this tick, whether it began now or goes on.
        if (s.pausing) break;
    }
    return last;
}

std::uint32_t AutoScrollClockStart(std::uint32_t now) { return now - kAutoScrollPeriodMs / 2; }

int ElapsedAutoScrollPeriods(std::uint32_t& reference, std::uint32_t now) {
    const std::int32_t elapsed = static_cast<std::int32_t>(now - reference);
    if (elapsed < 0) {
        reference = AutoScrollClockStart(now);
        return 0;
    }
    const std::uint32_t periods = static_cast<std::uint32_t>(elapsed) / kAutoScrollPeriodMs;
    if (periods > static_cast<std::uint32_t>(kMaxAutoScrollPeriods)) {
        reference = AutoScrollClockStart(now);
        return kMaxAutoScrollPeriods;
    }
    reference += periods * kAutoScrollPeriodMs;
    return static_cast<int>(periods);
}

}  // namespace pn
