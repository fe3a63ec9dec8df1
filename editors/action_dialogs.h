// The parameter dialogs of the block and auto-scroll actions. Each is shown
// after the rectangle prompt with the confirmed name; on "OK" it writes the
// name as the first parameter and its own fields as the following ones, in
// ascending order, and returns 1. Cancel, Escape and the close box write
// nothing and return 0, as does a dialog that cannot be shown.
#pragma once

#include "host/host_bridge.h"

#include <windows.h>

#include <string>

namespace pn {

int RemoveBlockDialog(ParamArray params, const std::wstring& name, HWND owner);      // "pnRemoveBlock"
int ShowHideBlockDialog(ParamArray params, const std::wstring& name, HWND owner);    // "pnShowHideBlock"
int GoToBlockDialog(ParamArray params, const std::wstring& name, HWND owner);        // "pnPaneloraGoToBlock"
int AutoScrollDialog(ParamArray params, const std::wstring& name, HWND owner);       // "pnAutoScroll - ..."
int AutoScrollPauseDialog(ParamArray params, const std::wstring& name, HWND owner);  // "pnAutoScrollPause - ..."

}  // namespace pn
