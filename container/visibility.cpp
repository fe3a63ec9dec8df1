#include "container/visibility.h"

#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_geometry.h"
#include "document/text_values.h"
#include "host/host_bridge.h"
#include "host/module_state.h"

#include <string>
#include <vector>

namespace pn {

namespace {

constexpr wchar_t kVisibleSubVariable[] = L"[pnVisibleSub]";
constexpr wchar_t kVisibleBlockVariable[] = L"[pnVisibleBlock]";
constexpr wchar_t kVisibleRectVariable[] = L"[pnVisibleRect]";

}  // namespace

void UpdateVisibleBlocks(ContainerInstance& c) {
    if (c.BlockCount() == 0) return;
    // Inside a layout the rectangles are half-updated; whoever started the
    // layout updates the flags once it is done.
    if (c.LayoutRunning) return;
    // The view runs along the container's orientation: a horizontal one
    // places every block at the top and scrolls sideways. Its blocks are
    // placed without measuring; in a vertical one the flags of the blocks in
    // view are exact when the view lies in the measured part, which every
    // layout sees to, and later blocks start beyond it.
    const bool horizontal = c.Orientation == 1;
    if (!horizontal) MeasureTextsThrough(c, std::int64_t{c.ScrollY} + c.ClientHeight);

    std::vector<int> entered;
    for (int i = 0; i < c.BlockCount(); ++i) {
        BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
        // A hidden block shows nothing, wherever its last layout put it.
        const bool shown = !b.Hidden &&
                           (horizontal ? BlockInView(b.LayoutLeft, b.LayoutWidth, c.ScrollX, c.ClientWidth)
                                       : BlockInView(b.LayoutTop, b.LayoutHeight, c.ScrollY, c.ClientHeight));
        const int now = shown ? 1 : 0;
        if (now && !b.InView) entered.push_back(i);
        b.InView = now;
    }
    if (entered.empty() || c.VisibleSub.empty() || !Module().Host.ScriptProcessor) return;

    // The host runs the subroutine inside the call, and it may scroll, reload
    // or destroy this container: nothing is kept across a call but the copies
    // below, and the container is looked up again before each event.
    const std::wstring sub = c.VisibleSub;
    if (!IsSendableSubroutineName(sub)) return;
    for (const int index : entered) {
        if (!IsRegistered(&c)) return;
        if (index >= c.BlockCount() || !c.Blocks[static_cast<std::size_t>(index)].InView) continue;
        // With several containers on a page, one subroutine can serve them
        // all: it is told which rectangle the block belongs to.
        SetHostVar(kVisibleRectVariable, c.RectName);
        CallHostSubroutine(kVisibleBlockVariable, std::to_wstring(index), sub);
    }
}

void LoadVisibilitySubroutine(ContainerInstance& c) {
    std::wstring name(TrimSpaces(GetHostVar(kVisibleSubVariable)));
    // A host may answer an unknown variable with its own name.
    if (name == kVisibleSubVariable) name.clear();
    c.VisibleSub = name;
}

}  // namespace pn
