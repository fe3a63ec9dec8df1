/*
 * Takes the plug-in through its life in the host: attach resets the shared state, initialisation
 * prepares GDI+ and RichEdit, registration stores the callbacks, and message 2 or detach destroys
 * the containers. The steps meet only in the state behind Module(). Attach has to come first,
 * since its reset would wipe callbacks stored earlier. The handlers that return a result give 0 on
 * each path.
 */
#include "plugin/entry_points.h"

#include "container/gdiplus_binding.h"
#include "container/registry.h"
#include "host/trace.h"
#include "plugin/action_registration.h"

#include <cstdint>

namespace pn {

const wchar_t kPluginTitle[] = L"Panelora";
const wchar_t kPluginAuthor[] = L"The Panelora developers";
const wchar_t kPluginDescription[] =
    L"Panelora v3.1 - Scrollable content container for VisualNEO Win. Supports rich text blocks (RTF, paragraphs, "
    L"lists, columns), image blocks (PNG with layout and opacity), auto-scroll, themes, block visibility events, and "
    L"link callbacks.";

namespace {
std::wstring Address(const void* p) { return HexValue(reinterpret_cast<std::uintptr_t>(p)); }

void StoreHostString(char** out, const wchar_t* text) {
    // A null cell is skipped; otherwise the caller gets the block, or null when the allocation
    // failed.
    if (out) *out = MakeHostString(text);
}
}  // namespace

void OnProcessAttach(HINSTANCE instance) {
    ResetModuleState(instance);
    // Thread attach and detach notices are switched off, as DllMain acts on process notices only.
    DisableThreadLibraryCalls(instance);
}

void OnProcessDetach() {
    // Both flags are set before the containers go, so code run by their destruction already sees
    // them.
    Module().ProcessDetaching = true;
    Module().ActionsEnabled = false;
    DestroyAllContainers();
}

int InitPlugIn(HWND hostWindow, char** title, char** author, char** description) {
    TraceLine(L"======== _nbInitPlugIn ========  hWnd=" + Address(hostWindow));
    TraceLine(L"  boundary build = ANSI");
    StartGdiplusBinding();
    EnsureRichEditLoaded();
    StoreHostString(title, kPluginTitle);
    StoreHostString(author, kPluginAuthor);
    StoreHostString(description, kPluginDescription);
    return 0;
}

int RegisterPlugIn(AddActionFn addAction, GetVarFn getVar, SetVarFn setVar) {
    TraceLine(L"======== _nbRegisterPlugIn ========  AddAction=" + Address(reinterpret_cast<void*>(addAction)) +
              L" GetVar=" + Address(reinterpret_cast<void*>(getVar)) + L" SetVar=" +
              Address(reinterpret_cast<void*>(setVar)));
    HostServices& host = Module().Host;
    // Stored before RegisterActions runs, because RegisterAction reads AddAction from the module
    // state and not from an argument.
    host.AddAction = addAction;
    host.GetVar = getVar;
    host.SetVar = setVar;
    if (addAction) RegisterActions();
    return 0;
}

int RegisterInterfaceAccess(InterfaceFn lookup) {
    TraceLine(L"_nbRegisterInterfaceAccess  *Proc=" + Address(reinterpret_cast<void*>(lookup)));
    Module().Host.nbInterface = lookup;
    return 0;
}

int RegisterScriptProcessor(ScriptProcessorFn run) {
    Module().Host.ScriptProcessor = run;
    return 0;
}

int HandleMessage(int code) {
    switch (code) {
    case 1:
        Module().ActionsEnabled = true;
        break;
    case 2:
        Module().ActionsEnabled = false;
        // The containers are destroyed before the GDI+ binding stops, so it is not withdrawn from
        // under them.
        DestroyAllContainers();
        StopGdiplusBinding();
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace pn
