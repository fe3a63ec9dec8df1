/*
 * Reads action parameters as text and turns a rectangle's name into its window and container
 * record. The lookups build on one another: the host answers the name, the answer must be a real
 * window, and the record on it is dropped when stale. ContainerForName gives the reason for a
 * failure itself, so a caller only tests both fields and returns.
 */
#include "actions/action_params.h"

#include "actions/param_rules.h"
#include "container/registry.h"
#include "container/window_names.h"
#include "document/block_record.h"
#include "document/text_values.h"
#include "host/module_state.h"
#include "host/reasons.h"

namespace pn {

std::wstring ParamText(ParamArray params, int index) { return params ? ReadParamString(params, index) : L""; }

std::wstring ParamTrimmed(ParamArray params, int index) {
    // TrimSpaces works on a view of the temporary text, so the copy is made in this same
    // expression, before that text is gone.
    return std::wstring(TrimSpaces(ParamText(params, index)));
}

std::wstring ParamKeyword(ParamArray params, int index) {
    std::wstring text = ParamTrimmed(params, index);
    if (!text.empty()) CharLowerW(text.data());
    return text;
}

HWND RectangleForName(const std::wstring& name) {
    HWND wnd = GetObjectHWND(name);
    return wnd && IsWindow(wnd) ? wnd : nullptr;
}

HWND NamedRectangle(const std::wstring& name) {
    HWND rect = RectangleForName(name);
    if (!rect) GiveReason(L"the page has no object of this name: nothing is done");
    return rect;
}

bool ActionsAllowed() {
    if (Module().ActionsEnabled) return true;
    GiveReason(
        L"actions that make containers or start scrolling are stopped by the host (its message 2, until "
        L"its message 1): nothing is done");
    return false;
}

NamedContainer ContainerForName(const std::wstring& name) {
    NamedContainer found;
    found.rect = NamedRectangle(name);
    if (!found.rect) return found;
    found.record = InstanceOf(found.rect);
    // Only pnCreateContainer, pnEditBlocks and pnDestroyAll may touch a stale
    // record (to replace or end it); for every other action it is no container.
    if (found.record && IsStaleRecord(*found.record, found.rect)) found.record = nullptr;
    if (!found.record)
        GiveReason(L"the rectangle has no container (pnCreateContainer or pnEditBlocks makes one): nothing is done");
    return found;
}

int ResolveBlockIndex(const ContainerInstance& c, const std::wstring& text) { return FindBlockIndex(c.Blocks, text); }

bool IsStaleRecord(const ContainerInstance& c, HWND rect) {
    return !IsContainerAlive(c) || c.RectWnd != rect;
}

void RetireRecord(ContainerInstance* c, HWND rect) {
    if (!c) return;
    // Staleness is judged while the record still exists. The property goes last and through rect,
    // since c must not be used once destroyed.
    if (IsStaleRecord(*c, rect)) ForgetContainerWindows(*c);
    DestroyContainerInstance(c);
    RemovePropW(rect, kPropInstance);
}

}  // namespace pn
