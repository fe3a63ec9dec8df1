/*
 * Turns keywords and number texts into container settings and picks the block navigation goes to.
 * The two navigation functions scan the stops from opposite ends, skip hidden ones and keep the
 * first visible one they meet as the wrap target.
 */
#include "actions/param_rules.h"

#include "document/text_values.h"

#include <algorithm>

namespace pn {

std::int32_t OrientationFromKeyword(std::wstring_view keyword) { return keyword == L"horizontal" ? 1 : 0; }

std::int32_t ScrollbarModeFromKeyword(std::wstring_view keyword) {
    if (keyword == L"none") return 0;
    if (keyword == L"horizontal") return 1;
    if (keyword == L"both") return 3;
    return 2;  // "vertical", and every empty or misspelt text
}

std::int32_t ScrollbarSizeFromText(std::wstring_view text) { return std::clamp(ReadNumber(text), 0, 100); }

std::int32_t BlockGapFromText(std::wstring_view text) {
    if (text.empty()) return kDefaultBlockGap;
    return std::clamp(ReadNumber(text), 0, 200);
}

int NextBlockTarget(const std::vector<NavStop>& stops, std::int32_t position) {
    // 64 bits keep the sum from overflowing near the largest position. From position 100, a block
    // at 104 is passed over and one at 105 is taken.
    const std::int64_t beyond = static_cast<std::int64_t>(position) + kNavigationTolerance;
    int firstVisible = -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i].hidden) continue;
        if (firstVisible < 0) firstVisible = static_cast<int>(i);
        if (stops[i].start > beyond) return static_cast<int>(i);
    }
    return firstVisible;
}

int PrevBlockTarget(const std::vector<NavStop>& stops, std::int32_t position) {
    const std::int64_t before = static_cast<std::int64_t>(position) - kNavigationTolerance;
    int lastVisible = -1;
    // The index is tested before it is lowered, so the unsigned counter still reaches 0 and an
    // empty list skips the loop.
    for (std::size_t i = stops.size(); i-- > 0;) {
        if (stops[i].hidden) continue;
        if (lastVisible < 0) lastVisible = static_cast<int>(i);
        if (stops[i].start < before) return static_cast<int>(i);
    }
    return lastVisible;
}

}  // namespace pn
