// What each exported entry point does; plugin/exports.cpp holds the exported
// wrappers that keep exceptions from crossing into the host.
#pragma once

#include "host/host_bridge.h"
#include "host/module_state.h"

namespace pn {

extern const wchar_t kPluginTitle[];
extern const wchar_t kPluginAuthor[];
extern const wchar_t kPluginDescription[];

void OnProcessAttach(HINSTANCE instance);
void OnProcessDetach();
int InitPlugIn(HWND hostWindow, char** title, char** author, char** description);
int RegisterPlugIn(AddActionFn addAction, GetVarFn getVar, SetVarFn setVar);
int RegisterInterfaceAccess(InterfaceFn lookup);
int RegisterScriptProcessor(ScriptProcessorFn run);
int HandleMessage(int code);

}  // namespace pn
