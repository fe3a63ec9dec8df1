#include "container/registry.h"

#include "container/window_names.h"

namespace pn {

namespace {
std::vector<ContainerInstance*> g_live;
}

void RegisterContainerClasses() {}
ContainerInstance* CreateContainerInstance(HWND, const std::wstring&) { return nullptr; }
ContainerInstance* FindContainer(HWND, const std::wstring&) { return nullptr; }
void ClearContainerBlocks(ContainerInstance&) {}
void ForgetContainerWindows(ContainerInstance&) {}
void DestroyContainerInstance(ContainerInstance*) {}
void DestroyAllContainers() {}
void PumpPendingMessages(int) {}
const std::vector<ContainerInstance*>& RegistrySlots() { return g_live; }
ContainerInstance* InstanceOf(HWND wnd) { return static_cast<ContainerInstance*>(GetPropW(wnd, kPropInstance)); }

}  // namespace pn
