#include "container/scroll_position.h"

#include "container/layout.h"
#include "container/visibility.h"

#include <algorithm>

namespace pn {

namespace {

std::int32_t& Field(ContainerInstance& c, ScrollAxis axis) {
    return axis == ScrollAxis::Vertical ? c.ScrollY : c.ScrollX;
}

// A position is exact only when the content below it, as far as the view
// reaches, is measured: the limit it is held to is then exact too.
void MeasureFor(ContainerInstance& c, ScrollAxis axis, std::int64_t position) {
    if (axis != ScrollAxis::Vertical || c.Orientation == 1) return;
    const std::int64_t at = std::max<std::int64_t>(0, std::min<std::int64_t>(position, INT32_MAX));
    MeasureTextsThrough(c, at + c.ClientHeight);
}

// The vertical view ends at the container's horizontal bar.
std::int32_t ViewLimit(const ContainerInstance& c, ScrollAxis axis) {
    return axis == ScrollAxis::Vertical ? ScrollLimit(c.ContentHeight, VisibleViewHeight(c))
                                        : ScrollLimit(c.ContentWidth, c.ClientWidth);
}

// A bar the layout has just set to the position and drawn is left alone:
// setting the same position with a redraw draws the whole bar again, which
// costs about 5 ms under Wine, a third of a wheel notch.
void SetBarPosition(HWND wnd, int bar, int position, bool drawAnyway) {
    if (!wnd) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    if (!drawAnyway && GetScrollInfo(wnd, bar, &si) && si.nPos == position) return;
    SetScrollPos(wnd, bar, position, TRUE);
}

void SetBar(ContainerInstance& c, ScrollAxis axis) {
    // The bar repaints here, at a thumb the automatic scroll has not seen;
    // one a tick left waiting is drawn in any case.
    const bool waiting = c.BarRepaintPending;
    c.BarThumbKnown = false;
    c.BarRepaintPending = false;
    if (axis == ScrollAxis::Vertical) {
        SetBarPosition(c.ScrollHostWnd, SB_VERT, c.ScrollY, waiting);
        return;
    }
    SetBarPosition(c.HScrollBarWnd, SB_CTL, c.ScrollX, waiting);
    SetBarPosition(c.ScrollHostWnd, SB_HORZ, c.ScrollX, waiting);
}

// The steps after the new positions are stored. The bars are set after the
// layout, which may still change a position (a container without the bar
// of an axis cannot be scrolled on it).
void ShowPosition(ContainerInstance& c, bool vertical, bool horizontal, ScrollKind kind) {
    {
        const NavigatingBlocksScope navigating(kind == ScrollKind::ToBlock);
        LayoutContainer(c);
    }
    if (vertical) SetBar(c, ScrollAxis::Vertical);
    if (horizontal) SetBar(c, ScrollAxis::Horizontal);
    if (c.ScrollHostWnd) InvalidateRect(c.ScrollHostWnd, nullptr, TRUE);
    // Last: the visibility event runs a host subroutine, which may destroy
    // the container.
    UpdateVisibleBlocks(c);
}

}  // namespace

void ScrollTo(ContainerInstance& c, ScrollAxis axis, std::int64_t position, ScrollKind kind) {
    MeasureFor(c, axis, position);
    Field(c, axis) = ClampScroll(position, ViewLimit(c, axis));
    ShowPosition(c, axis == ScrollAxis::Vertical, axis == ScrollAxis::Horizontal, kind);
}

void ScrollTo(ContainerInstance& c, std::optional<std::int64_t> vertical, std::optional<std::int64_t> horizontal) {
    if (vertical) MeasureFor(c, ScrollAxis::Vertical, *vertical);
    if (vertical) c.ScrollY = ClampScroll(*vertical, ViewLimit(c, ScrollAxis::Vertical));
    if (horizontal) c.ScrollX = ClampScroll(*horizontal, ViewLimit(c, ScrollAxis::Horizontal));
    ShowPosition(c, vertical.has_value(), horizontal.has_value(), ScrollKind::Scroll);
}

void ScrollBy(ContainerInstance& c, ScrollAxis axis, std::int64_t delta) {
    ScrollTo(c, axis, std::int64_t{ScrollPosition(c, axis)} + delta);
}

std::int32_t ScrollPosition(const ContainerInstance& c, ScrollAxis axis) {
    return axis == ScrollAxis::Vertical ? c.ScrollY : c.ScrollX;
}

bool StoreScrollPosition(ContainerInstance& c, ScrollAxis axis, std::int32_t position) {
    std::int32_t& field = Field(c, axis);
    if (field == position) return false;
    field = position;
    return true;
}

void ResetScrollPosition(ContainerInstance& c) {
    c.ScrollY = 0;
    c.ScrollX = 0;
}

}  // namespace pn
