// Module-wide state of the plug-in: the host's callbacks and the flags that
// the entry points set. Everything here is touched on the host's UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>

namespace pn {

// The host's callbacks. Every one is stdcall with 32-bit arguments; the
// results are never inspected.
using AddActionFn = int(WINAPI*)(int id, const char* name, const char* hint, const unsigned char* types,
                                 int zero, int count);
using GetVarFn = int(WINAPI*)(const char* name, char** resultCell);
using SetVarFn = int(WINAPI*)(const char* name, const char* value);
using InterfaceFn = int(WINAPI*)(int request, char** cell);
using ScriptProcessorFn = int(WINAPI*)(const char* line);

struct HostServices {
    AddActionFn AddAction = nullptr;
    GetVarFn GetVar = nullptr;
    SetVarFn SetVar = nullptr;
    InterfaceFn nbInterface = nullptr;
    ScriptProcessorFn ScriptProcessor = nullptr;
};

struct ModuleState {
    HostServices Host;
    HINSTANCE ModuleInstance = nullptr;
    bool ActionsEnabled = true;
    bool ProcessDetaching = false;
    HMODULE RichEditLibrary = nullptr;
};

ModuleState& Module();

// The instance handle for classes and windows: the DLL's own, recorded at
// attach. Code linked into a test program without attach falls back to the
// main module, which is then the one that owns the code.
HINSTANCE ModuleInstanceHandle();

// Resets the state to what attach establishes.
void ResetModuleState(HINSTANCE instance);

// The RichEdit library ("RICHEDIT50W"): loaded by initialisation and again
// whenever text windows or the editor need the class and it is not held.
void EnsureRichEditLoaded();

// Once the plug-in has windows of its own in the host's page (subclassed
// rectangles, container windows), the host unloading the library would leave
// those windows calling code that is gone. While containers exist the library
// therefore holds a reference to itself. The hold is given back only from
// inside an exported entry point, where the host's own reference is certain,
// so giving it back never unloads the code that is running.
void HoldModuleWhileWindowsExist();
void ReleaseModuleHoldIfUnused(bool windowsRemain);

}  // namespace pn
