// Measures and places a container's blocks and sets its scroll bars.
#pragma once

#include "container/container_instance.h"
#include "container/idle_slice.h"

#include <cstdint>

namespace pn {

// Set around the layout of a move to a block, so that a horizontal
// container without a horizontal bar keeps the position the move set.
extern bool NavigatingBlocks;

// Sets NavigatingBlocks for its lifetime and puts the earlier value back
// however the scope is left: an exception out of the layout must not leave
// every later layout keeping positions it should put back to 0.
class NavigatingBlocksScope {
public:
    explicit NavigatingBlocksScope(bool navigating) : earlier_(NavigatingBlocks) { NavigatingBlocks = navigating; }
    ~NavigatingBlocksScope() { NavigatingBlocks = earlier_; }
    NavigatingBlocksScope(const NavigatingBlocksScope&) = delete;
    NavigatingBlocksScope& operator=(const NavigatingBlocksScope&) = delete;

private:
    bool earlier_;
};

// Safe at any time; does nothing without a scroll host or blocks. Called
// from inside itself (a size change during a layout), it only notes that
// one more pass is wanted, which the running call makes when it is done.
void LayoutContainer(ContainerInstance& c);

// The container's horizontal bar is wanted (scroll-bar modes 1 and 3).
bool WantsHorizontalBar(const ContainerInstance& c);
// The height of the view above the container's horizontal bar in vertical
// orientation; the client height otherwise.
int VisibleViewHeight(const ContainerInstance& c);

// Texts are measured once per width. Code that changes a block's text or
// format calls this so the next layout measures them all again.
void ForgetTextMeasures(ContainerInstance& c);

// Text heights in vertical orientation are measured in block order: the
// layout measures as far as the view and the margin around it reach, gives
// the rest estimated heights (which only the content height and the bar
// show), and the scroll host's idle timer measures the rest a slice at a
// time. Whatever reads a figure that depends on a later block (the content
// height, a block's rectangle, a position near the end) measures as far as
// it needs first, with the calls below.

// Every block has its exact rectangle and the content height is exact.
bool TextMeasuresComplete(const ContainerInstance& c);
// The blocks are exactly placed at least up to `contentEnd` (content
// coordinates): a position p with p + view height below it is exact, and so
// is the scroll limit as seen from it.
bool MeasuredThrough(const ContainerInstance& c, std::int64_t contentEnd);
// Measure in block order until MeasuredThrough(contentEnd) holds, until
// block `index` has its exact rectangle, or until everything is measured.
// They update the content height but neither the bars nor the windows:
// callers lay out afterwards (every scroll does). Blocks beyond the
// measured part keep the rectangles the last layout estimated.
void MeasureTextsThrough(ContainerInstance& c, std::int64_t contentEnd);
void MeasureTextsOfBlock(ContainerInstance& c, int index);
void MeasureAllTexts(ContainerInstance& c);

// The scroll host's timer that measures the rest in idle slices.
constexpr UINT_PTR kMeasureTimerId = 0x504D;
// One slice: a few milliseconds of measuring, then the bar's new range; the
// timer stops when everything is measured.
void MeasureTextSlice(ContainerInstance& c);

// The margin's idle slice: measures on, in block order, through the margin
// of the view the last realising was for, giving the text blocks there their
// windows first and measuring them in those, until `clock` is spent (at least
// one block). True when the margin is measured.
bool MeasureMarginSlice(ContainerInstance& c, const IdleSliceClock& clock);

// Places the windows of one block that has them for the current position,
// as the last layout sized it.
void PlaceBlockWindows(ContainerInstance& c, int index);

}  // namespace pn
