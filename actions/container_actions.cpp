#include "actions/container_actions.h"

#include "actions/action_params.h"
#include "actions/load_reasons.h"
#include "actions/param_rules.h"
#include "container/content_loading.h"
#include "container/failure_trace.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_position.h"
#include "container/visibility.h"
#include "container/window_names.h"
#include "document/content_text.h"
#include "host/module_state.h"
#include "host/reasons.h"
#include "host/trace.h"

#include <cstdint>
#include <new>
#include <utility>

namespace pn {
namespace {

void TraceCreateParameter(ParamArray params, const std::wstring& name) {
    const char* cell = params ? params[0] : nullptr;
    TraceLine(L"== EXEC pnCreateContainer ==  Param0 ptr=" + HexValue(reinterpret_cast<std::uintptr_t>(cell)) +
              L" bytes: " + HexDumpText(cell));
    TraceLine(L"  Param0 decoded as '" + name + L"'");
}

// Hiding a block shortens the content; a position past the new end would
// show empty space, so it comes back to the limit and the bar follows. True
// when it moved: the move has then updated the view.
bool KeepScrollInRange(ContainerInstance& c) {
    const bool vertical = c.Orientation == 0;
    const ScrollAxis axis = vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
    const std::int32_t limit =
        vertical ? ScrollLimit(c.ContentHeight, c.ClientHeight) : ScrollLimit(c.ContentWidth, c.ClientWidth);
    if (ScrollPosition(c, axis) <= limit) return false;
    ScrollTo(c, axis, limit);
    return true;
}

// The content parameter decoded and prepared; false, with one trace line,
// when the process cannot hold it. The parameter is widened once and decoded
// in that same copy, so that the peak is as low as it can be.
bool PrepareEditedContent(ParamArray params, PreparedContent& content) {
    std::size_t characters = 0;
    try {
        std::wstring parameter = ParamText(params, 1);
        characters = parameter.size();
        // Decoded where it stands: the parameter's copy becomes the text.
        content = PrepareContentParameter(std::move(parameter));
        return true;
    } catch (const std::bad_alloc&) {
    }
    content = PreparedContent();
    // The large copies are gone by now, so the line has room; without it the
    // line is dropped.
    try {
        const std::wstring what = characters
                                      ? L"out of memory for a content of " + ToDecimal(characters) + L" characters"
                                      : std::wstring(L"out of memory for the content parameter");
        TraceFailure(L"pnEditBlocks", what.c_str(), ERROR_NOT_ENOUGH_MEMORY);
        CountAsReason(L"pnEditBlocks failed: " + what + L", error=" + ToDecimal(ERROR_NOT_ENOUGH_MEMORY) +
                      L": the container keeps what it showed");
    } catch (const std::bad_alloc&) {
    }
    return false;
}

HWND TopWindowOf(HWND wnd) {
    HWND top = GetAncestor(wnd, GA_ROOT);
    return top ? top : wnd;
}

// What the creation parameters are read as, where that is not what was written.
void GiveCreationReasons(ParamArray params) {
    for (const std::wstring& reason : {
             OrientationReason(ParamKeyword(params, 1), ParamTrimmed(params, 1)),
             ScrollbarModeReason(ParamKeyword(params, 2), ParamTrimmed(params, 2)),
             NumberReason(L"scroll-bar width", ParamTrimmed(params, 3), 0, 100, L"the system's width"),
             NumberReason(L"gap", ParamTrimmed(params, 4), 0, 200, L""),
         })
        GiveReasonIfAny(reason);
}

}  // namespace

int pnCreateContainer(ParamArray params) {
    if (!ActionsAllowed()) return 0;
    const std::wstring name = ParamText(params, 0);
    TraceCreateParameter(params, name);
    HWND rect = NamedRectangle(name);
    if (!rect) return 0;
    const std::int32_t orientation = OrientationFromKeyword(ParamKeyword(params, 1));
    const std::int32_t mode = ScrollbarModeFromKeyword(ParamKeyword(params, 2));
    GiveCreationReasons(params);

    RetireRecord(InstanceOf(rect), rect);
    ContainerInstance* c = CreateContainerInstance(rect, L"");
    if (!c) return 0;
    c->RectName = name;
    c->Orientation = orientation;
    c->ScrollbarMode = mode;
    c->ScrollbarSize = ScrollbarSizeFromText(ParamTrimmed(params, 3));
    c->BlockGap = BlockGapFromText(ParamTrimmed(params, 4));
    if (c->ScrollHostWnd) {
        const bool vertical = c->Orientation == 0 && (c->ScrollbarMode == 2 || c->ScrollbarMode == 3);
        ShowScrollBar(c->ScrollHostWnd, SB_VERT, vertical ? TRUE : FALSE);
    }
    return 1;
}

int pnEditBlocks(ParamArray params) {
    if (!ActionsAllowed()) return 0;
    const std::wstring name = ParamText(params, 0);
    HWND rect = NamedRectangle(name);
    if (!rect) return 0;

    // Everything that grows with the content is made before the container is
    // touched: a content that does not fit leaves the old one showing.
    PreparedContent content;
    if (!PrepareEditedContent(params, content)) return 0;
    // Checked once, here, as it loads: painting never looks at it again.
    GiveContentReasons(content.Text, content.Blocks);

    ContainerInstance* c = InstanceOf(rect);
    if (c && IsStaleRecord(*c, rect)) {
        RetireRecord(c, rect);
        c = nullptr;
    }
    if (c) {
        ClearContainerBlocks(*c);
    } else {
        c = CreateContainerInstance(rect, L"");
        if (!c) return 0;
    }
    c->RectName = name;
    InstallContent(*c, std::move(content));
    return 1;
}

int pnShowHideBlock(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    ContainerInstance& c = *found.record;
    const std::wstring word = ParamKeyword(params, 2);
    const bool hide = word == L"hide";
    const std::wstring block = ParamText(params, 1);
    const int index = ResolveBlockIndex(c, block);
    GiveReasonIfAny(BlockChoiceReason(c.Blocks, block, L"nothing is done"));
    GiveReasonIfAny(ShowHideReason(word, ParamTrimmed(params, 2)));
    if (index < 0) return 1;
    c.Blocks[static_cast<std::size_t>(index)].Hidden = hide ? 1 : 0;
    LayoutContainer(c);
    if (KeepScrollInRange(c)) return 1;
    UpdateVisibleBlocks(c);
    if (c.ScrollHostWnd) InvalidateRect(c.ScrollHostWnd, nullptr, TRUE);
    return 1;
}

int pnRemoveBlock(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    const std::wstring block = ParamText(params, 1);
    const int index = ResolveBlockIndex(*found.record, block);
    GiveReasonIfAny(BlockChoiceReason(found.record->Blocks, block, L"nothing is done"));
    if (index >= 0) RemoveBlockAndReload(*found.record, index);
    return 1;
}

int pnDestroyAll(ParamArray params) {
    const std::wstring target = ParamTrimmed(params, 0);
    if (target.empty() || target == L"*") {
        DestroyAllContainers();
        return 1;
    }
    HWND rect = NamedRectangle(target);
    if (!rect) return 0;
    if (!InstanceOf(rect)) GiveReason(L"the rectangle has no container: nothing to destroy");
    RetireRecord(InstanceOf(rect), rect);
    return 1;
}

int pnHideHostWindow(ParamArray params) {
    HWND rect = NamedRectangle(ParamText(params, 0));
    if (!rect) return 0;
    ShowWindow(TopWindowOf(rect), SW_HIDE);
    return 1;
}

int pnShowHostWindow(ParamArray params) {
    const std::wstring name = ParamText(params, 0);
    HWND rect = NamedRectangle(name);
    if (!rect) return 0;
    HWND top = TopWindowOf(rect);
    ShowWindow(top, SW_SHOW);
    SetForegroundWindow(top);
    ContainerInstance* c = FindContainer(rect, name);
    // A record found by name may be one whose windows the host has destroyed.
    if (!c || !IsContainerAlive(*c)) return 1;
    ShowWindow(c->ScrollHostWnd, SW_SHOW);
    LayoutContainer(*c);
    UpdateVisibleBlocks(*c);
    if (c->ScrollHostWnd)
        RedrawWindow(c->ScrollHostWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 1;
}

}  // namespace pn
