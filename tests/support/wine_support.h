// Helpers for tests that drive real windows under Wine: bounded message
// pumping, waiting, pixels, screenshots and driving modal dialogs.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pntest {

// Dispatches pending messages of this thread for up to `ms` milliseconds.
void Pump(DWORD ms = 0);

// Pumps until `done` holds or `timeoutMs` passes; returns whether it held.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 2000);

// The colour of a client pixel as the window paints it (printed into a
// memory bitmap with WM_PRINT/PrintWindow-like painting of its tree), or
// CLR_INVALID.
COLORREF ClientPixel(HWND wnd, int x, int y);

// The on-screen colour at a client point of the window, read from the screen DC.
COLORREF ScreenPixel(HWND wnd, int x, int y);

// Writes what the window shows on screen to a 24-bit BMP file.
bool SaveWindowBitmap(HWND wnd, const std::wstring& path);
// The same for the window's client area only.
bool SaveClientBitmap(HWND wnd, const std::wstring& path);
// The same for a rectangle of the screen.
bool SaveScreenBitmap(const RECT& screenRect, const std::wstring& path);

// The pixels of a window's client area as they are on screen now, read from
// its top-level window without asking anything to repaint; empty when they
// cannot be read. Rows run top down, each pixel 0x00RRGGBB as a 32-bit DIB
// holds it.
struct ClientPixels {
    std::vector<DWORD> bits;
    int w = 0, h = 0;
    COLORREF At(int x, int y) const {
        const DWORD p = bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};
ClientPixels ClientOnScreen(HWND wnd);

// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND wnd);

// The screen's dots per inch, and a length at 96 dpi scaled to them. A test
// that wants the real figure declares itself dpi-aware before any window.
inline int Dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}
inline int Scaled(int px) { return MulDiv(px, Dpi(), 96); }

// Runs `step` from a thread timer every `periodMs` while a modal loop (a
// dialog, a message box) owns the thread; the step returns false when done.
// Stops by itself after `timeoutMs`, so a dialog that never closes cannot
// hang the test run: the caller's modal call then returns and the test fails.
class ModalDriver {
public:
    ModalDriver(std::function<bool()> step, UINT periodMs = 50, DWORD timeoutMs = 10000);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;
    bool timedOut() const { return timedOut_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::function<bool()> step_;
    UINT_PTR timer_ = 0;
    DWORD deadline_ = 0;
    bool timedOut_ = false;
    bool running_ = false;
};

// Runs another program to its end (a command line and, when not empty, the
// folder it starts in), dispatching this thread's messages while it runs:
// a program that talks to this one's windows needs them answered. Returns
// its exit code; one still running after `timeoutMs` is ended and gives
// kChildTimedOut, one that cannot start kChildNotStarted.
constexpr DWORD kChildTimedOut = 0xEE000001;
constexpr DWORD kChildNotStarted = 0xEE000002;
DWORD RunChild(const std::wstring& commandLine, DWORD timeoutMs, const std::wstring& folder = L"");

// This program's own file.
std::wstring ProgramPath();

// What a child process found, one "key=value" line each in a file the
// parent names and reads back once the child has ended. Writing to a file
// that cannot be opened writes nothing; reading one gives an empty report.
using ChildReport = std::map<std::string, std::string>;
void WriteChildReport(const std::wstring& path, const ChildReport& report);
ChildReport ReadChildReport(const std::wstring& path);

// A visible top-level window of this process with the given caption, or null.
HWND FindTopLevel(const std::wstring& caption);

// Closes every top-level window of this thread whose caption matches: what a
// driver does when its deadline passes.
void CloseDialogs(const std::wstring& caption);

}  // namespace pntest
