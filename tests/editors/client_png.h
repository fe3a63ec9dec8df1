// Screenshots of a window's client area for docs/images, written as PNG files
// to screenshots/ next to the program when PANELORA_SCREENSHOTS is set
// (./run.sh docs sets it and runs the tests that take them one at a time).
// The client area only: without a window manager (Xvfb) no frame is drawn,
// and the window rectangle would show a black band. The PNG encoder is
// GDI+'s, whose start-up may run a thread with a hidden window of its own in
// the test process; a test run without screenshots keeps it out.
#pragma once

#include "demo/page_script.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace pntest {

inline bool ScreenshotsWanted() { return std::getenv("PANELORA_SCREENSHOTS") != nullptr; }

// True when the file was written or none was asked for.
inline bool SaveScreenshot(HWND wnd, const std::wstring& name) {
    if (!ScreenshotsWanted()) return true;
    CreateDirectoryW(L"screenshots", nullptr);
    return demo::SaveWindowPng(wnd, L"screenshots\\" + name + L".png");
}

}  // namespace pntest
