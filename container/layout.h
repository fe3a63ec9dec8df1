// Measures and places a container's blocks and sets its scroll bars.
#pragma once

#include "container/container_instance.h"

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

// Places the windows of one block that has them for the current position,
// as the last layout sized it.
void PlaceBlockWindows(ContainerInstance& c, int index);

}  // namespace pn
