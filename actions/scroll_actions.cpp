#include "actions/scroll_actions.h"

#include "actions/action_params.h"
#include "actions/param_rules.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_position.h"
#include "document/text_values.h"
#include "host/reasons.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pn {
namespace {

// pnGetScrollPos and pnSetScrollPos also reach a container by its name alone
// when the host cannot resolve the rectangle.
ContainerInstance* ContainerByLookup(const std::wstring& name) {
    HWND rect = RectangleForName(name);
    ContainerInstance* c = FindContainer(rect, name);
    if (!c)
        GiveReason(
            rect ? L"the rectangle has no container (pnCreateContainer or pnEditBlocks makes one): nothing is done"
                 : L"the page has no object of this name, and no container was made for it: nothing is done");
    return c;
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
    if (target >= 0)
        MoveToBlock(c, target);
    else
        GiveReason(c.Blocks.empty() ? L"the container has no blocks: there is nothing to go to"
                                    : L"every block is hidden: there is nothing to go to");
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
    if (!c) return 0;
    if (!IsContainerAlive(*c)) {
        GiveReason(L"the container's windows are gone (the host destroyed them): nothing is done");
        return 0;
    }
    const std::wstring verticalWord = ParamKeyword(params, 1), horizontalWord = ParamKeyword(params, 2);
    const std::optional<std::int64_t> vertical = SetScrollTarget(*c, ScrollAxis::Vertical, verticalWord);
    const std::optional<std::int64_t> horizontal = SetScrollTarget(*c, ScrollAxis::Horizontal, horizontalWord);
    GiveReasonIfAny(
        ScrollWordReason(true, verticalWord, ParamTrimmed(params, 1), ScriptLimit(*c, ScrollAxis::Vertical)));
    GiveReasonIfAny(
        ScrollWordReason(false, horizontalWord, ParamTrimmed(params, 2), ScriptLimit(*c, ScrollAxis::Horizontal)));
    ScrollTo(*c, vertical, horizontal);
    return 1;
}

int pnPaneloraGoNext(ParamArray params) { return Navigate(params, Direction::Next); }

int pnPaneloraGoPrev(ParamArray params) { return Navigate(params, Direction::Prev); }

int pnPaneloraGoToBlock(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    const std::wstring text = ParamTrimmed(params, 1);
    if (text.empty()) {
        GiveReason(L"the block parameter is empty: nothing is done");
        return 0;
    }
    const int index = ResolveBlockIndex(*found.record, text);
    GiveReasonIfAny(BlockChoiceReason(found.record->Blocks, text, L"nothing is done"));
    if (index < 0) return 0;
    const BlockRecord& b = found.record->Blocks[static_cast<std::size_t>(index)];
    if (b.Hidden)
        GiveReason(L"block " + ToDecimal(index) + L" \"" + b.Name +
                   L"\" is hidden: the view goes to where the block was last laid out");
    MoveToBlock(*found.record, index);
    return 1;
}

}  // namespace pn
