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
    if (m.RichEditLibrary) return;
    m.RichEditLibrary = LoadLibraryW(L"Msftedit.dll");
    if (!m.RichEditLibrary) m.RichEditLibrary = LoadLibraryW(L"riched20.dll");
}

}  // namespace pn
