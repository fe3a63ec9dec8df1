// The registry of live containers: creation on a host rectangle, lookup, and
// the three teardowns (clear blocks, destroy one, destroy all).
#pragma once

#include "container/container_instance.h"

#include <string>
#include <vector>

namespace pn {

void RegisterContainerClasses();
// Registers one of the library's window classes, replacing one of that name
// left behind by an earlier load of the library; a failure is traced.
// False when it was not registered now (ours already, or refused).
bool RegisterContainerClass(const wchar_t* name, WNDPROC proc, HINSTANCE instance);

// Builds a container on the rectangle (subclassed, scroll host created,
// registered); null when it cannot be built.
ContainerInstance* CreateContainerInstance(HWND rect, const std::wstring& contentText);
// By the rectangle's "PN_INST" first, then by RectName in creation order.
ContainerInstance* FindContainer(HWND rect, const std::wstring& name);
void ClearContainerBlocks(ContainerInstance& c);
// Drops the record's window handles without touching the windows: the
// scroll host does it when it is destroyed.
void ForgetWindowHandles(ContainerInstance& c);
// The handles dropped, and the rectangle given its previous procedure back
// while it still carries this record.
void ForgetContainerWindows(ContainerInstance& c);
void DestroyContainerInstance(ContainerInstance* c);
// Every live container, in creation order. While the process detaches only
// memory is released and no window function is called.
void DestroyAllContainers();
void PumpPendingMessages(int limit);

// The registry slots in order (empty slots are null): the timer, destroy-all
// and the name lookup walk them. 32 slots at first; the table grows when
// all are taken.
const std::vector<ContainerInstance*>& RegistrySlots();

// Whether the record is one of the live containers: a record may have been
// destroyed by a host call made while it was in use.
bool IsRegistered(const ContainerInstance* c);

// Successful creations minus destroys.
int LiveContainerCount();

// The record a window carries in "PN_INST", or null.
ContainerInstance* InstanceOf(HWND wnd);

}  // namespace pn
