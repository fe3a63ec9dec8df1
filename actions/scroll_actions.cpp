#include "actions/scroll_actions.h"

#include "actions/action_params.h"
#include "actions/param_rules.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/visibility.h"
#include "document/text_values.h"

#include <cstdint>
#include <vector>

namespace pn {
namespace {

// pnGetScrollPos and pnSetScrollPos also reach a container by its name alone
// when the host cannot resolve the rectangle.
ContainerInstance* ContainerByLookup(const std::wstring& name) {
    return FindContainer(RectangleForName(name), name);
}

// Setting a position moves windows: a record whose scroll host the host has
// destroyed (it closed the page without pnDestroyAll) holds only dead
// handles, which may by now belong to other windows.
bool HasLiveWindows(const ContainerInstance& c) { return c.ScrollHostWnd && IsWindow(c.ScrollHostWnd); }

bool IsHorizontal(const ContainerInstance& c) { return c.Orientation == 1; }

void SetHorizontalBars(ContainerInstance& c) {
    if (c.HScrollBarWnd) SetScrollPos(c.HScrollBarWnd, SB_CTL, c.ScrollX, TRUE);
    if (c.ScrollHostWnd) SetScrollPos(c.ScrollHostWnd, SB_HORZ, c.ScrollX, TRUE);
}

// The layout, repaint and visibility steps every position change ends with.
// `navigating` lets a horizontal container without a horizontal bar keep
// the position the action set.
void ShowNewPosition(ContainerInstance& c, bool navigating) {
    if (navigating) NavigatingBlocks = true;
    LayoutContainer(c);
    NavigatingBlocks = false;
    if (c.ScrollHostWnd) InvalidateRect(c.ScrollHostWnd, nullptr, TRUE);
    UpdateVisibleBlocks(c);
}

void MoveToBlock(ContainerInstance& c, int index, bool alwaysNavigating) {
    const BlockRecord& b = c.Blocks[static_cast<std::size_t>(index)];
    if (IsHorizontal(c)) {
        c.ScrollX = ClampScroll(b.LayoutLeft, ScrollLimit(c.ContentWidth, c.ClientWidth));
        SetHorizontalBars(c);
        ShowNewPosition(c, true);
    } else {
        c.ScrollY = ClampScroll(b.LayoutTop, ScrollLimit(c.ContentHeight, c.ClientHeight));
        if (c.ScrollHostWnd) SetScrollPos(c.ScrollHostWnd, SB_VERT, c.ScrollY, TRUE);
        ShowNewPosition(c, alwaysNavigating);
    }
}

std::vector<NavStop> NavigationStops(const ContainerInstance& c) {
    std::vector<NavStop> stops;
    stops.reserve(c.Blocks.size());
    for (const BlockRecord& b : c.Blocks)
        stops.push_back({IsHorizontal(c) ? b.LayoutLeft : b.LayoutTop, b.Hidden != 0});
    return stops;
}

enum class Direction { Next, Prev };

int Navigate(ParamArray params, Direction direction) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    ContainerInstance& c = *found.record;
    const std::int32_t position = IsHorizontal(c) ? c.ScrollX : c.ScrollY;
    const std::vector<NavStop> stops = NavigationStops(c);
    const int target = direction == Direction::Next ? NextBlockTarget(stops, position)
                                                    : PrevBlockTarget(stops, position);
    if (target >= 0) MoveToBlock(c, target, false);
    return 1;
}

}  // namespace

int pnGetScrollPos(ParamArray params) {
    ContainerInstance* c = ContainerByLookup(ParamText(params, 0));
    if (!c) return 0;
    const std::wstring vertical = ParamTrimmed(params, 1);
    const std::wstring horizontal = ParamTrimmed(params, 2);
    if (!vertical.empty()) SetHostVar(vertical, ToDecimal(c->ScrollY));
    if (!horizontal.empty()) SetHostVar(horizontal, ToDecimal(c->ScrollX));
    return 1;
}

int pnSetScrollPos(ParamArray params) {
    ContainerInstance* c = ContainerByLookup(ParamText(params, 0));
    if (!c || !HasLiveWindows(*c)) return 0;
    const std::wstring vertical = ParamKeyword(params, 1);
    if (!vertical.empty()) {
        c->ScrollY = ScrollTarget(ScrollAxis::Vertical, vertical, c->ScrollY,
                                  ScrollLimit(c->ContentHeight, c->ClientHeight), c->ClientHeight);
        if (c->ScrollHostWnd) SetScrollPos(c->ScrollHostWnd, SB_VERT, c->ScrollY, TRUE);
    }
    const std::wstring horizontal = ParamKeyword(params, 2);
    if (!horizontal.empty()) {
        c->ScrollX = ScrollTarget(ScrollAxis::Horizontal, horizontal, c->ScrollX,
                                  ScrollLimit(c->ContentWidth, c->ClientWidth), c->ClientWidth);
        SetHorizontalBars(*c);
    }
    ShowNewPosition(*c, false);
    return 1;
}

int pnPaneloraGoNext(ParamArray params) { return Navigate(params, Direction::Next); }

int pnPaneloraGoPrev(ParamArray params) { return Navigate(params, Direction::Prev); }

int pnPaneloraGoToBlock(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    const std::wstring text = ParamTrimmed(params, 1);
    if (text.empty()) return 0;
    const int index = ResolveBlockIndex(*found.record, text);
    if (index < 0) return 0;
    MoveToBlock(*found.record, index, true);
    return 1;
}

}  // namespace pn
