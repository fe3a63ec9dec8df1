#include "actions/scroll_actions.h"

#include "actions/action_params.h"
#include "actions/param_rules.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_position.h"
#include "document/text_values.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pn {
namespace {

// pnGetScrollPos and pnSetScrollPos also reach a container by its name alone
// when the host cannot resolve the rectangle.
ContainerInstance* ContainerByLookup(const std::wstring& name) {
    return FindContainer(RectangleForName(name), name);
}

bool IsHorizontal(const ContainerInstance& c) { return c.Orientation == 1; }

// A script's positions stop where the client area ends, also where the
// container's horizontal bar covers the bottom of it.
std::int32_t ScriptLimit(const ContainerInstance& c, ScrollAxis axis) {
    return axis == ScrollAxis::Vertical ? ScrollLimit(c.ContentHeight, c.ClientHeight)
                                        : ScrollLimit(c.ContentWidth, c.ClientWidth);
}

void MoveToBlock(ContainerInstance& c, int index) {
    const BlockRecord& b = c.Blocks[static_cast<std::size_t>(index)];
    const ScrollAxis axis = IsHorizontal(c) ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
    // The block's start is exact once the texts before it are measured, and
    // the limit it is held to once the view below it is.
    MeasureTextsOfBlock(c, index);
    if (!IsHorizontal(c)) MeasureTextsThrough(c, std::int64_t{b.LayoutTop} + c.ClientHeight);
    const std::int32_t start = IsHorizontal(c) ? b.LayoutLeft : b.LayoutTop;
    ScrollTo(c, axis, ClampScroll(start, ScriptLimit(c, axis)), ScrollKind::ToBlock);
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
    int target = -1;
    for (;;) {
        const std::vector<NavStop> stops = NavigationStops(c);
        target = direction == Direction::Next ? NextBlockTarget(stops, position) : PrevBlockTarget(stops, position);
        // A choice made among estimated starts (a block not measured yet, or
        // none, which wraps) is made again once they are exact.
        if (TextMeasuresComplete(c) || (target >= 0 && target < c.MeasuredBlocks)) break;
        const int measured = c.MeasuredBlocks;
        if (target >= 0)
            MeasureTextsOfBlock(c, target);
        else
            MeasureAllTexts(c);
        // Nothing to measure with (a record without its windows): the
        // estimate is all there is.
        if (c.MeasuredBlocks == measured) break;
    }
    if (target >= 0) MoveToBlock(c, target);
    return 1;
}

// The new position for one pnSetScrollPos parameter, none when it is empty.
std::optional<std::int64_t> SetScrollTarget(ContainerInstance& c, ScrollAxis axis, const std::wstring& keyword) {
    if (keyword.empty()) return std::nullopt;
    const std::int32_t client = axis == ScrollAxis::Vertical ? c.ClientHeight : c.ClientWidth;
    for (;;) {
        const std::int64_t target = ScrollTarget(axis, keyword, ScrollPosition(c, axis), ScriptLimit(c, axis), client);
        // "bottom", or a position near the estimated end, is exact only once
        // the texts that far are measured; each round measures further.
        const std::int64_t viewEnd = target + client;
        if (axis != ScrollAxis::Vertical || IsHorizontal(c) || MeasuredThrough(c, viewEnd)) return target;
        const int measured = c.MeasuredBlocks;
        MeasureTextsThrough(c, viewEnd);
        if (c.MeasuredBlocks == measured) return target;
    }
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
    // Setting a position moves windows, which a record whose page the host
    // has closed no longer has.
    if (!c || !IsContainerAlive(*c)) return 0;
    const std::optional<std::int64_t> vertical = SetScrollTarget(*c, ScrollAxis::Vertical, ParamKeyword(params, 1));
    const std::optional<std::int64_t> horizontal =
        SetScrollTarget(*c, ScrollAxis::Horizontal, ParamKeyword(params, 2));
    ScrollTo(*c, vertical, horizontal);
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
    MoveToBlock(*found.record, index);
    return 1;
}

}  // namespace pn
