// The demo host: loads Panelora.dll the way the authoring application does,
// initialises and registers it, and lists what the plug-in registered.
#include "demo/stand_in_host.h"

#include <cstdio>

int main() {
    host::StandInHost h;
    if (!h.Load(L"Panelora.dll")) {
        std::printf("Panelora.dll could not be loaded (error %lu)\n", GetLastError());
        return 1;
    }
    h.Init(nullptr);
    h.RegisterAll();
    std::printf("Loaded %ls\n%ls\n\nRegistered actions:\n", h.title.c_str(), h.description.c_str());
    for (const host::RegisteredAction& a : h.actions) {
        std::printf("  %2d  %-22s %d parameter(s), types", a.id, a.name.c_str(), a.count);
        for (unsigned char t : a.types) std::printf(" %u", t);
        std::printf("\n");
    }
    h.Message(2);
    h.Unload();
    return 0;
}
