// The window-free rules of the run-time actions: how their keyword and number
// parameters read and which block navigation goes to. The scroll arithmetic
// they use is the container's own (container/scroll_geometry.h).
// Keywords arrive already trimmed and lower-cased (the Win32 layer does that
// with the system's locale-aware lower-casing).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pn {

// A block counts as after or before the current position only beyond this.
constexpr std::int32_t kNavigationTolerance = 4;
constexpr std::int32_t kDefaultBlockGap = 8;

// 1 for "horizontal", else 0 (vertical).
std::int32_t OrientationFromKeyword(std::wstring_view keyword);
// "none" 0, "horizontal" 1, "vertical" 2, "both" 3; anything else 2.
std::int32_t ScrollbarModeFromKeyword(std::wstring_view keyword);
// The scroll-bar thickness parameter (trimmed text), limited to 0 ... 100.
std::int32_t ScrollbarSizeFromText(std::wstring_view text);
// The gap parameter (trimmed text): empty gives 8; limited to 0 ... 200.
std::int32_t BlockGapFromText(std::wstring_view text);

// What navigation knows of a block: where it starts along the container's
// orientation and whether it is hidden.
struct NavStop {
    std::int32_t start;
    bool hidden;
};

// The block pnPaneloraGoNext goes to from `position`: the first visible block
// starting more than the tolerance after it, else the first visible block
// (wrap); -1 when every block is hidden.
int NextBlockTarget(const std::vector<NavStop>& stops, std::int32_t position);
// The mirror for pnPaneloraGoPrev: the last visible block starting more than
// the tolerance before `position`, else the last visible block.
int PrevBlockTarget(const std::vector<NavStop>& stops, std::int32_t position);

}  // namespace pn
