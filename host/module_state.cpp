/*
 * Keeps the plug-in's one shared state record and its reference to itself. That reference lives
 * outside the record, so resetting the state does not lose it.
 */
#include "host/module_state.h"

#include "host/system_library.h"

namespace pn {

ModuleState& Module() {
    static ModuleState state;
    return state;
}

HINSTANCE ModuleInstanceHandle() {
    HINSTANCE own = Module().ModuleInstance;
    return own ? own : GetModuleHandleW(nullptr);
}

void ResetModuleState(HINSTANCE instance) {
    Module() = ModuleState{};
    Module().ModuleInstance = instance;
}

void EnsureRichEditLoaded() {
    ModuleState& m = Module();
    if (m.RichEditLibrary) return;
    m.RichEditLibrary = LoadSystemLibrary(L"Msftedit.dll");
    // If both loads fail the handle stays null, so the next call tries again.
    if (!m.RichEditLibrary) m.RichEditLibrary = LoadSystemLibrary(L"riched20.dll");
}

namespace {
HMODULE g_heldModule = nullptr;
}

void HoldModuleWhileWindowsExist() {
    // At most one reference is taken, however often this is called, so a single FreeLibrary
    // balances it.
    if (g_heldModule) return;
    HMODULE self = nullptr;
    // Code linked into a program rather than the DLL holds that program,
    // which is harmless.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<LPCWSTR>(&HoldModuleWhileWindowsExist), &self))
        g_heldModule = self;
}

void ReleaseModuleHoldIfUnused(bool windowsRemain) {
    if (!g_heldModule || windowsRemain) return;
    HMODULE held = g_heldModule;
    // Cleared first, so nothing here touches module data after FreeLibrary.
    g_heldModule = nullptr;
    FreeLibrary(held);
}

}  // namespace pn
