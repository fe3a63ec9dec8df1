/*
 * Keeps one shared state object, loads RichEdit on demand and can fix the module in memory until
 * the process ends.
 */
#include "plugin/module_state.h"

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
    // A held handle is reused, so repeated calls add no further references to the library.
    if (m.RichEditLibrary) return;
    m.RichEditLibrary = LoadLibraryW(L"Msftedit.dll");
    if (!m.RichEditLibrary) m.RichEditLibrary = LoadLibraryW(L"riched20.dll");
}

void PinModuleWhileWindowsExist() {
    // Stays false when the pin fails, so a later call tries again; after a success FreeLibrary
    // cannot unload the module.
    static bool pinned = false;
    if (pinned) return;
    HMODULE self = nullptr;
    // Code linked into a program rather than a DLL pins that program, which
    // is harmless.
    pinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                reinterpret_cast<LPCWSTR>(&PinModuleWhileWindowsExist), &self) != FALSE;
}

}  // namespace pn
