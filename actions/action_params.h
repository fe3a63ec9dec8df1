// Reading an action's parameters and finding the container and block they
// name: the lookups every run-time action shares.
#pragma once

#include "container/container_instance.h"
#include "host/host_bridge.h"

#include <string>

namespace pn {

// The parameter as the host gave it (a null cell reads as empty text).
std::wstring ParamText(ParamArray params, int index);
// Leading and trailing spaces removed (tabs kept).
std::wstring ParamTrimmed(ParamArray params, int index);
// Trimmed and lower-cased with the system's locale-aware lower-casing, so a
// keyword matches whatever the case of its letters and the spaces around it.
std::wstring ParamKeyword(ParamArray params, int index);

// The window the host resolves `name` to, or null. A number that is not a
// window (a closed page, a host that answers with garbage) counts as none, so
// no window function is ever applied to it.
HWND RectangleForName(const std::wstring& name);

// RectangleForName for an action that needs the rectangle: when there is
// none, the action's reason says so.
HWND NamedRectangle(const std::wstring& name);

// Whether actions that create containers or start scrolling may run (the
// host's message 2 stops them until its message 1); the reason when not.
bool ActionsAllowed();

// The rectangle the host knows by `name`, and the live container on it (a
// stale record counts as none). When either is missing, the action's reason
// says which.
struct NamedContainer {
    HWND rect = nullptr;
    ContainerInstance* record = nullptr;
};
NamedContainer ContainerForName(const std::wstring& name);

// The block a script names: exact name first, then a valid index; -1 if none.
int ResolveBlockIndex(const ContainerInstance& c, const std::wstring& text);

// A record whose windows the host has destroyed (it closed the page) or that
// belongs to another window must not be used.
bool IsStaleRecord(const ContainerInstance& c, HWND rect);

// Destroys the record on `rect` and removes its "PN_INST". A stale record has
// its dead handles forgotten first, so that no window function reaches them.
void RetireRecord(ContainerInstance* c, HWND rect);

}  // namespace pn
