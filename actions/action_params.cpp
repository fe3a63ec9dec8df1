/*
 * Turns the raw parameter array of an action into text, and a name in that text into a window and
 * its record. The text readers build on one another, from raw to trimmed to lower-cased, and a
 * handle has to pass IsWindow before a record is looked up for it. ContainerForName hides a stale
 * record, while RetireRecord accepts one and ends it.
 */
#include "actions/action_params.h"

#include "actions/param_rules.h"
#include "container/registry.h"
#include "container/window_names.h"
#include "document/block_record.h"
#include "document/text_values.h"

namespace pn {

std::wstring ParamText(ParamArray params, int index) { return params ? ReadParamString(params, index) : L""; }

std::wstring ParamTrimmed(ParamArray params, int index) {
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

NamedContainer ContainerForName(const std::wstring& name) {
    NamedContainer found;
    found.rect = RectangleForName(name);
    if (found.rect) found.record = InstanceOf(found.rect);
    // Only pnCreateContainer, pnEditBlocks and pnDestroyAll may touch a stale
    // record (to replace or end it); for every other action it is no container.
    if (found.record && IsStaleRecord(*found.record, found.rect)) found.record = nullptr;
    return found;
}

int ResolveBlockIndex(const ContainerInstance& c, const std::wstring& text) { return FindBlockIndex(c.Blocks, text); }

bool IsStaleRecord(const ContainerInstance& c, HWND rect) {
    // A record with live windows is stale too when its RectWnd is not the window asked about.
    return !IsContainerAlive(c) || c.RectWnd != rect;
}

void RetireRecord(ContainerInstance* c, HWND rect) {
    if (!c) return;
    if (IsStaleRecord(*c, rect)) ForgetContainerWindows(*c);
    DestroyContainerInstance(c);
    RemovePropW(rect, kPropInstance);
}

}  // namespace pn
