// The eight entry points the host calls. Each one catches everything at its
// edge: a failure inside the plug-in becomes the documented result, never an
// exception unwinding into the host.
#include "actions/dispatcher.h"
#include "container/registry.h"
#include "editors/edit_action.h"
#include "host/library_lifetime.h"
#include "plugin/entry_points.h"

using namespace pn;

namespace {
// Called on the way out of the entry points that can destroy containers.
void ReleaseHoldWhenNoContainers() { ReleaseModuleHoldIfUnused(LiveContainerCount() > 0); }
}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept {
    // A detach with `reserved` set is the end of the process: its other
    // threads are gone, DLLs this one calls may be unloaded already, and the
    // memory goes with the process. Nothing is called and nothing freed; the
    // flag keeps the C runtime's destruction of module-wide objects, which
    // follows, from freeing anything either. A detach by FreeLibrary has
    // `reserved` null and tears down as usual.
    if (reason == DLL_PROCESS_DETACH && reserved) {
        SetProcessEnding(true);
        return TRUE;
    }
    try {
        if (reason == DLL_PROCESS_ATTACH) OnProcessAttach(instance);
        else if (reason == DLL_PROCESS_DETACH) OnProcessDetach();
    } catch (...) {
    }
    return TRUE;
}

int WINAPI _nbInitPlugIn(HWND hostWindow, char** title, char** author, char** description) noexcept {
    try {
        return InitPlugIn(hostWindow, title, author, description);
    } catch (...) {
        return 0;
    }
}

int WINAPI _nbRegisterPlugIn(AddActionFn addAction, int, GetVarFn getVar, SetVarFn setVar) noexcept {
    try {
        return RegisterPlugIn(addAction, getVar, setVar);
    } catch (...) {
        return 0;
    }
}

int WINAPI _nbRegisterInterfaceAccess(InterfaceFn lookup) noexcept {
    try {
        return RegisterInterfaceAccess(lookup);
    } catch (...) {
        return 0;
    }
}

int WINAPI _nbRegisterScriptProcessor(ScriptProcessorFn run) noexcept {
    try {
        return RegisterScriptProcessor(run);
    } catch (...) {
        return 0;
    }
}

int WINAPI _nbMessage(int code, int) noexcept {
    try {
        const int result = HandleMessage(code);
        ReleaseHoldWhenNoContainers();
        return result;
    } catch (...) {
        return 0;
    }
}

int WINAPI _nbEditAction(int id, ParamArray params) noexcept {
    try {
        const int result = EditActionParameters(id, params);
        ReleaseHoldWhenNoContainers();
        return result;
    } catch (...) {
        return 0;
    }
}

int WINAPI _nbExecAction(int id, ParamArray params) noexcept {
    try {
        const int result = DispatchAction(id, params);
        ReleaseHoldWhenNoContainers();
        return result;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
