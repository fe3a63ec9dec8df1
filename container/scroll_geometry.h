// Window-free arithmetic of the layout and the scroll position: block boxes
// in both orientations, the scroll limit, clamping and the steps of the
// scroll actions, the wheel's pixel step with its carried remainder, and the
// in-view test.
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <string_view>

namespace pn {

// `configured` when positive, otherwise the system's metric.
int ScrollbarThickness(int configured, int systemMetric);

// A block's box and the text window's rectangle inside it, in block host
// client coordinates.
struct BlockBox {
    int Width = 0;
    int Height = 0;
    int TextX = 0;
    int TextY = 0;
    int TextWidth = 1;
    int TextHeight = 1;
};

// Vertical orientation. The text width a block of `width` gives its text
// window (at least 1); measured once per width.
int VerticalTextWidth(const BlockRecord& b, int width);
// measuredText: the text window's measured height, or a negative value when
// the block has no text window. visibleHeight: the view height above the
// container's horizontal bar.
BlockBox VerticalBlockBox(const BlockRecord& b, int width, int visibleHeight, int measuredText);

// Horizontal orientation: width from BlockSize (below 20 gives 200).
int HorizontalBlockWidth(int blockSize);
// barWidth: the block scroll bar's thickness, 0 when it has none. The text
// rectangle leaves room for the bar to its right; the bar's own place is
// (BarX, TextY, barWidth, BarHeight), taken before the text rectangle is
// raised to at least 1 x 1.
struct HorizontalBox {
    BlockBox Box;
    int BarX = 0;
    int BarHeight = 0;
};
HorizontalBox HorizontalBlockBox(const BlockRecord& b, int availableHeight, int barWidth);

enum class ScrollAxis { Vertical, Horizontal };

// The step of the scroll actions' line keywords ("up", "lineright", ...).
constexpr std::int32_t kLineStep = 40;

// max(0, content - max(client, 0)), without overflow for any pair of 32-bit
// values.
std::int32_t ScrollLimit(std::int32_t content, std::int32_t client);
// A wanted position, negative raised to 0 first, then lowered to the limit.
std::int32_t ClampScroll(std::int64_t position, std::int32_t limit);
// The client extent less one line step; the whole extent when that is below 40.
std::int32_t PageStep(std::int32_t client);

// The new position for a pnSetScrollPos parameter (trimmed, lower-cased, not
// empty) on one axis: the axis's keywords, else the text's integer value;
// always within 0 ... limit. The other axis's keywords read as 0.
// Keywords arrive already lower-cased (the Win32 layer does that with the
// system's locale-aware lower-casing).
std::int32_t ScrollTarget(ScrollAxis axis, std::wstring_view keyword, std::int32_t current, std::int32_t limit,
                          std::int32_t client);

// The wheel setting that asks for a page a notch (WHEEL_PAGESCROLL).
constexpr std::uint32_t kWheelPageScroll = 0xFFFFFFFFu;
// The lines (or characters) a notch scrolls when nobody changed the setting.
constexpr std::uint32_t kDefaultWheelLines = 3;

// Pixels the scroll position moves for one wheel message of `delta` (120 per
// notch, positive towards the start: the wheel turned away from the user;
// the tilt wheel's delta, positive to the right, arrives negated). A notch
// moves the user's `lines` lines of 40/3 pixels, exactly 40 pixels at the
// default of 3, or one `page` when `lines` is kWheelPageScroll; 0 lines move
// nothing. Smaller deltas of high-resolution wheels and touchpads move in
// proportion, and what is below one pixel is carried in `remainder` (in
// 1/360 pixel) to the next message. Turning back drops the carry.
int WheelScrollPixels(std::int32_t& remainder, int delta, std::uint32_t lines = kDefaultWheelLines,
                      std::int32_t page = 0);

// The block [top, top + height) meets the view [viewTop, viewTop + viewHeight);
// touching an edge does not count.
bool BlockInView(int top, int height, int viewTop, int viewHeight);

}  // namespace pn
