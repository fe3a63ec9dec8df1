// A hidden top-level window that follows the system's settings for the
// containers: WM_SETTINGCHANGE and WM_SYSCOLORCHANGE reach top-level windows
// only, never the child windows a container is made of. It lives while any
// container does; its class is registered when it is made and unregistered
// when it is destroyed.
#pragma once

#include <windows.h>

namespace pn {

// Makes the watch unless it is there. The theme is read afresh, since
// nothing watched it before.
void StartSettingsWatch();
// Destroys the watch and unregisters its class: the last container is gone.
void StopSettingsWatch();
// The watch window, or null.
HWND SettingsWatchWindow();

LRESULT CALLBACK SettingsWatchProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

}  // namespace pn
