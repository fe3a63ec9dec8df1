// The window-free rules of the run-time actions: how their keyword and number
// parameters read and which block navigation goes to. The scroll arithmetic
// they use is the container's own (container/scroll_geometry.h).
// Keywords arrive already trimmed and lower-cased (the Win32 layer does that
// with the system's locale-aware lower-casing).
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <string>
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

// Why a parameter reads otherwise than its author wrote it, in the author's
// words, for the trace (host/reasons.h); empty when it reads as written.
// `typed` is the parameter trimmed, `keyword` the same lower-cased.
std::wstring OrientationReason(std::wstring_view keyword, std::wstring_view typed);
std::wstring ScrollbarModeReason(std::wstring_view keyword, std::wstring_view typed);
// A number parameter brought into lo ... hi: `what` names it, `zero` says
// what 0 means there (may be empty). An empty text reads as written.
std::wstring NumberReason(std::wstring_view what, std::wstring_view text, std::int32_t lo, std::int32_t hi,
                          std::wstring_view zero);
// pnShowHideBlock's third parameter: "hide" hides, anything else shows.
std::wstring ShowHideReason(std::wstring_view keyword, std::wstring_view typed);
// How a block text chose its block, when that was not by its exact name or
// a valid index (FindBlockIndex's rule); `untaken` says what happens when no
// block is chosen.
std::wstring BlockChoiceReason(const BlockArray& blocks, std::wstring_view text, std::wstring_view untaken);
// One pnSetScrollPos parameter: a word of neither axis, or one of the other
// axis, reads as 0; a number beyond 0 ... limit is held there.
std::wstring ScrollWordReason(bool vertical, std::wstring_view keyword, std::wstring_view typed, std::int32_t limit);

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
