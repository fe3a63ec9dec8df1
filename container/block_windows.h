// Which blocks have windows. A container keeps block windows (block host,
// text window, block scroll bar) only for the blocks in its view or within
// one view's extent of it; the others are laid out, measured and tracked
// from their records alone and get their windows when they come near.
#pragma once

#include "container/container_instance.h"

#include <cstdint>

namespace pn {

// Gives windows to the blocks that lie within the margin of the view
// [viewStart, viewEnd) (content coordinates along the orientation; a looping
// automatic scroll also counts the blocks it repeats after the end), places
// new ones for the current position, and destroys the windows of blocks
// beyond it. Blocks that can show (within the paint's few pixels of the
// view) get them before it returns; the rest of the margin gets them from
// the scroll host's idle timer, after the view has painted. A block that
// holds the keyboard focus or a selection keeps its windows wherever it is.
// A refused window leaves the block without it, one line in the trace per
// content, and no further creation until the next call. Uses the rectangles
// and boxes of the last layout.
void RealiseBlocksNear(ContainerInstance& c, std::int64_t viewStart, std::int64_t viewEnd);

// Takes the shown blocks' order from the rectangles of a layout that has
// just run, and which blocks have windows; the layout calls it before
// RealiseBlocksNear, which then looks only at the blocks near the view.
void NoteLaidOutBlocks(ContainerInstance& c);

// The scroll host's timer that realises the rest of the margin.
constexpr UINT_PTR kRealiseTimerId = 0x504E;
// One slice of that work: blocks of the margin get their windows for a few
// milliseconds; the timer stops when none is left.
void RealiseMarginSlice(ContainerInstance& c);

// Blocks this close to the view can show at once (the layout and the
// automatic paint show hosts this far outside it): their windows never wait
// for the idle slices.
constexpr int kShowMargin = 80;

// Gives text block `index`, about to be measured, its windows first (its
// top at `top` in content coordinates, hidden, the text window at the
// measuring height), so that its text is streamed and wrapped once, in the
// window that shows it, instead of in the measurer and then again in its own
// window. True when the block has a text window afterwards. A refusal is
// left to the realising that follows, which traces it; so are blocks of a
// content that Windows has already refused windows.
bool RealiseToMeasure(ContainerInstance& c, int index, std::int64_t top, const BlockBox& box);

// How far beyond each end of the view block windows are kept.
int RealisationMargin(const ContainerInstance& c);

// The user is working in the block: the focus is in its windows, or its
// text has a selection.
bool BlockHoldsUser(const BlockRecord& b);

}  // namespace pn
