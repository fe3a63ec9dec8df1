/*
 * Turns block settings and view sizes into block rectangles, and scroll requests into positions.
 * Sums are mostly taken in 64 bits and saturated on the way back to 32, so extreme settings end at
 * a limit instead of wrapping. A scroll first gets its limit from the content and client extents,
 * then has the wanted position clamped to it. No state is kept here: the wheel's carry lives with
 * the caller, one per wheel direction.
 */
#include "container/scroll_geometry.h"

#include "document/text_values.h"

#include <algorithm>

namespace pn {

int ScrollbarThickness(int configured, int systemMetric) { return configured > 0 ? configured : systemMetric; }

namespace {

// Pad runs left, top, right, bottom, so 1 and 3 are the vertical pair.
std::int64_t VerticalChrome(const BlockRecord& b) {
    return std::int64_t{b.Pad[1]} + b.Pad[3] + 2 * std::int64_t{b.BorderW};
}

}  // namespace

int VerticalTextWidth(const BlockRecord& b, int width) {
    const std::int64_t tw = std::int64_t{width} - b.Pad[0] - b.Pad[2] - 2 * std::int64_t{b.BorderW};
    return SaturateToInt32(std::max<std::int64_t>(tw, 1));
}

BlockBox VerticalBlockBox(const BlockRecord& b, int width, int visibleHeight, int measuredText) {
    const std::int64_t chrome = VerticalChrome(b);
    // What fills the view: the visible height less the block's margins and chrome.
    const std::int64_t fill = std::int64_t{visibleHeight} - b.Margin[0] - b.Margin[1] - chrome;

    std::int64_t content = b.MinHeight;
    if (b.Kind == 1) {
        // Kind 1 ignores the measured text and, at this point, MinHeight too.
        content = b.BlockSize > 0 ? std::int64_t{b.BlockSize} : std::max<std::int64_t>(fill, 1);
    } else if (measuredText >= 0) {
        if (measuredText > content) content = measuredText;
        // With a view of 600, margins of 10 and 10 and chrome of 20, fill is 560; block and
        // margins together then take exactly 600.
        if (!b.BgImgPath.empty() && b.BlockSize == 0 && fill > content) content = fill;
    }
    // A floor, not a fixed size: with BlockSize 300, text of 120 gives 300 and text of 400 stays
    // 400.
    if (b.BlockSize > 0 && content < b.BlockSize) content = b.BlockSize;

    std::int64_t height = content + chrome;
    // Here MinHeight is held against the whole box, chrome included. Kind 1 with BlockSize 50,
    // chrome 10 and MinHeight 100 comes to 60 and is raised to 100.
    if (height < b.MinHeight) height = b.MinHeight;

    BlockBox box;
    box.Width = width;
    box.Height = SaturateToInt32(height);
    box.TextX = SaturateToInt32(std::int64_t{b.Pad[0]} + b.BorderW);
    box.TextY = SaturateToInt32(std::int64_t{b.Pad[1]} + b.BorderW);
    box.TextWidth = VerticalTextWidth(b, width);
    // Taken back from the final height, so a raise to MinHeight reaches the text: 90 in that
    // example, not 50.
    box.TextHeight = SaturateToInt32(std::max<std::int64_t>(height - chrome, 1));
    return box;
}

int HorizontalBlockWidth(int blockSize) { return blockSize < 20 ? 200 : blockSize; }

HorizontalBox HorizontalBlockBox(const BlockRecord& b, int availableHeight, int barWidth) {
    HorizontalBox out;
    BlockBox& box = out.Box;
    box.Width = HorizontalBlockWidth(b.BlockSize);
    box.Height = availableHeight < b.MinHeight ? b.MinHeight : availableHeight;
    const std::int64_t border2 = 2 * std::int64_t{b.BorderW};
    box.TextX = SaturateToInt32(std::int64_t{b.Pad[0]} + b.BorderW);
    box.TextY = SaturateToInt32(std::int64_t{b.Pad[1]} + b.BorderW);
    // Width 200, side pads of 10, border 1 and a bar of 17 leave 161. The text starts at 11, so
    // the bar sits at 172 and ends at 189, just inside the right border and pad.
    const std::int64_t tw = std::int64_t{box.Width} - b.Pad[0] - b.Pad[2] - border2 - barWidth;
    const std::int64_t th = std::int64_t{box.Height} - b.Pad[1] - b.Pad[3] - border2;
    // The bar takes the text height before the at-least-1 rule, as it is placed.
    out.BarX = SaturateToInt32(box.TextX + tw);
    out.BarHeight = SaturateToInt32(th);
    box.TextWidth = SaturateToInt32(std::max<std::int64_t>(tw, 1));
    box.TextHeight = SaturateToInt32(std::max<std::int64_t>(th, 1));
    return out;
}

std::int32_t ScrollLimit(std::int32_t content, std::int32_t client) {
    // A view of no height (a container's bar thicker than the container)
    // shows none of the content; it scrolls as far as the content is long
    // and no further.
    const std::int64_t limit = static_cast<std::int64_t>(content) - std::max<std::int32_t>(client, 0);
    if (limit <= 0) return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(limit, INT32_MAX));
}

std::int32_t ClampScroll(std::int64_t position, std::int32_t limit) {
    if (position < 0) position = 0;
    if (position > limit) position = limit;
    return static_cast<std::int32_t>(position);
}

// 600 gives 560 and 80 gives 40, but 79 would leave 39 and so moves the full 79.
std::int32_t PageStep(std::int32_t client) { return client - kLineStep < kLineStep ? client : client - kLineStep; }

std::int32_t ScrollTarget(ScrollAxis axis, std::wstring_view keyword, std::int32_t current, std::int32_t limit,
                          std::int32_t client) {
    const bool vertical = axis == ScrollAxis::Vertical;
    const std::int64_t now = current;
    const std::int64_t page = PageStep(client);
    std::int64_t wanted;
    if (keyword == (vertical ? L"top" : L"left"))
        wanted = 0;
    else if (keyword == (vertical ? L"bottom" : L"right"))
        wanted = limit;
    else if (keyword == (vertical ? L"up" : L"lineleft"))
        wanted = now - kLineStep;
    else if (keyword == (vertical ? L"down" : L"lineright"))
        wanted = now + kLineStep;
    else if (keyword == (vertical ? L"pageup" : L"pageleft"))
        wanted = now - page;
    else if (keyword == (vertical ? L"pagedown" : L"pageright"))
        wanted = now + page;
    else
        wanted = ReadNumber(keyword);
    // Steps may overshoot either end until here: "up" from 20 wants -20 and gets 0.
    return ClampScroll(wanted, limit);
}

int WheelScrollPixels(std::int32_t& remainder, int delta, std::uint32_t lines, std::int32_t page) {
    // One notch in thirds of a pixel, so that a line of 40/3 pixels is whole.
    // No setting a person can choose comes near the cap, which keeps every
    // product below within 64 bits.
    constexpr std::int64_t kMostLines = 100000;
    const std::int64_t notch = lines == kWheelPageScroll
                                   ? std::int64_t{std::max(page, 0)} * 3
                                   : std::min<std::int64_t>(lines, kMostLines) * 40;
    // The message carries 16 bits of delta.
    const std::int64_t d = std::clamp(delta, -32768, 32767);
    // An old carry of the opposite sign would swallow part of the first movement back.
    if ((remainder > 0 && d < 0) || (remainder < 0 && d > 0)) remainder = 0;
    const std::int64_t total = std::int64_t{remainder} + d * notch;
    // Delta times thirds of a pixel per 120 makes the unit 1/360 pixel. At 3 lines a delta of 120
    // totals 14400, or 40 pixels; a delta of 1 adds 120, so every third message moves one pixel.
    // The remainder keeps the total's sign, which the direction test above relies on.
    remainder = static_cast<std::int32_t>(total % 360);
    // Negated because a positive delta moves towards the start, which lowers the position.
    return SaturateToInt32(-(total / 360));
}

bool BlockInView(int top, int height, int viewTop, int viewHeight) {
    const std::int64_t bottom = std::int64_t{top} + height;
    const std::int64_t viewBottom = std::int64_t{viewTop} + viewHeight;
    // Both comparisons are strict: a block from 0 to 100 is out of a view starting at 100. A block
    // of no height counts when it lies strictly inside the view.
    return bottom > viewTop && top < viewBottom;
}

}  // namespace pn
