#include "container/block_keys.h"

#include "container/block_focus_order.h"
#include "container/block_host.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_position.h"

#include <algorithm>

namespace pn {

namespace {

bool ValidFocus(const ContainerInstance& c) {
    return c.FocusBlock >= 0 && c.FocusBlock < c.BlockCount() &&
           IsKeyboardLinkBlock(c.Blocks[static_cast<std::size_t>(c.FocusBlock)]);
}

void RepaintFocusedHost(const ContainerInstance& c) {
    if (!ValidFocus(c)) return;
    if (HWND host = c.Blocks[static_cast<std::size_t>(c.FocusBlock)].HostWnd) InvalidateRect(host, nullptr, FALSE);
}

bool StillRegistered(const ContainerInstance* c) {
    const std::vector<ContainerInstance*>& slots = RegistrySlots();
    return std::find(slots.begin(), slots.end(), c) != slots.end();
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// The block comes into view first, through the one owner of the position,
// and only then is its rectangle drawn: the block's window is the one the
// layout gives it at its new place.
void MoveBlockFocus(ContainerInstance& c, int index) {
    RepaintFocusedHost(c);
    c.FocusBlock = index;
    // Its rectangle is exact once the texts before it are measured.
    if (c.Orientation == 0) MeasureTextsOfBlock(c, index);
    const BlockRecord& b = c.Blocks[static_cast<std::size_t>(index)];
    const bool horizontal = c.Orientation != 0;
    const ScrollAxis axis = horizontal ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
    const std::int64_t position = ScrollPosition(c, axis);
    const std::int64_t target =
        horizontal ? RevealPosition(position, c.ClientWidth, b.LayoutLeft, b.LayoutWidth)
                   : RevealPosition(position, VisibleViewHeight(c), b.LayoutTop, b.LayoutHeight);
    if (target != position) {
        ScrollTo(c, axis, target, ScrollKind::ToBlock);
        // The visibility event at the end of the move runs a host subroutine,
        // which may have destroyed the container.
        if (!StillRegistered(&c)) return;
    }
    RepaintFocusedHost(c);
    // Screen readers follow the focus through this event; the block host's
    // accessibility object then reports itself as focused.
    if (ValidFocus(c))
        if (HWND host = c.Blocks[static_cast<std::size_t>(c.FocusBlock)].HostWnd)
            NotifyWinEvent(EVENT_OBJECT_FOCUS, host, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace

bool HandleBlockKey(ContainerInstance& c, WPARAM key) {
    switch (key) {
    case VK_TAB: {
        const int next = NextLinkBlock(c.Blocks, ValidFocus(c) ? c.FocusBlock : -1, ShiftDown());
        if (next < 0) {
            // Past the last block the key goes on as it did before, and the
            // next Tab starts again from the first.
            DropBlockFocus(c);
            return false;
        }
        MoveBlockFocus(c, next);
        return true;
    }
    case VK_RETURN:
    case VK_SPACE:
        if (!ValidFocus(c)) return false;
        ActivateBlock(c.Blocks[static_cast<std::size_t>(c.FocusBlock)]);
        return true;
    case VK_ESCAPE:
        if (!ValidFocus(c)) return false;
        DropBlockFocus(c);
        return true;
    default:
        return false;
    }
}

LRESULT BlockKeyDialogCodes(const ContainerInstance& c, const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return 0;
    switch (msg->wParam) {
    case VK_TAB:
        return NextLinkBlock(c.Blocks, ValidFocus(c) ? c.FocusBlock : -1, ShiftDown()) >= 0 ? DLGC_WANTTAB : 0;
    case VK_RETURN:
    case VK_ESCAPE:
        return ValidFocus(c) ? DLGC_WANTMESSAGE : 0;
    default:
        return 0;
    }
}

void DropBlockFocus(ContainerInstance& c) {
    RepaintFocusedHost(c);
    c.FocusBlock = -1;
}

bool HasBlockFocus(const ContainerInstance& c, const BlockRecord& b) {
    return ValidFocus(c) && &c.Blocks[static_cast<std::size_t>(c.FocusBlock)] == &b;
}

}  // namespace pn
