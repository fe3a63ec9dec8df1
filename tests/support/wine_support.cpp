/*
 * Pumps, waits and reads pixels on the calling thread, so a test can act on its own windows while
 * they keep answering messages. Waiting for a condition or a child process alternates message
 * dispatch with short or bounded sleeps. Screenshots of windows and client areas reduce to one
 * screen rectangle, which is copied into a DIB and written as a BMP. Modal loops are driven by a
 * thread timer that finds its driver through a single global pointer. Child results travel through
 * a text file, written by one function here and parsed by its counterpart.
 */
#include "tests/support/wine_support.h"

#include "demo/stand_in_host.h"

#include <cstdio>
#include <vector>

namespace pntest {

void Pump(DWORD ms) { host::PumpMessages(ms); }

// Pumps before each check, so a condition that queued messages fulfil is seen even with a timeout
// of 0.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        Pump(0);
        if (done()) return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        if (GetTickCount() - start >= timeoutMs) return false;
        // Wakes at once for new messages, but after 5 ms at the latest, because `done` may depend
        // on something that posts no message here.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

DWORD RunChild(const std::wstring& commandLine, DWORD timeoutMs, const std::wstring& folder) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into its command line buffer, so it gets a modifiable copy.
    std::wstring command = commandLine;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi))
        return kChildNotStarted;
    CloseHandle(pi.hThread);
    const DWORD start = GetTickCount();
    DWORD code = kChildTimedOut;
    for (;;) {
        // Read once per round: the check below then guarantees that `timeoutMs - elapsed` cannot
        // wrap round to a huge wait.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) {
            TerminateProcess(pi.hProcess, kChildTimedOut);
            // TerminateProcess only starts the ending; this waits up to 5 seconds for it. `code`
            // still holds kChildTimedOut.
            WaitForSingleObject(pi.hProcess, 5000);
            break;
        }
        // WAIT_OBJECT_0 means the process ended; a waiting message gives WAIT_OBJECT_0 + 1 and
        // leads to the pump below.
        const DWORD woke = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            GetExitCodeProcess(pi.hProcess, &code);
            break;
        }
        Pump(0);
    }
    CloseHandle(pi.hProcess);
    return code;
}

std::wstring ProgramPath() {
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return self;
}

COLORREF ClientPixel(HWND wnd, int x, int y) {
    RECT rc;
    if (!GetClientRect(wnd, &rc) || x < 0 || y < 0 || x >= rc.right || y >= rc.bottom) return CLR_INVALID;
    HDC screen = GetDC(wnd);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would lose the colours.
    HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(mem),
                 PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    const COLORREF c = GetPixel(mem, x, y);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(wnd, screen);
    return c;
}

// Reads what is really displayed, so a window lying over the point gives its own colour.
COLORREF ScreenPixel(HWND wnd, int x, int y) {
    POINT pt{x, y};
    ClientToScreen(wnd, &pt);
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, pt.x, pt.y);
    ReleaseDC(nullptr, screen);
    return c;
}

bool SaveScreenBitmap(const RECT& rc, const std::wstring& path) {
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A positive height stores the rows bottom up, the order a BMP file uses, so the bits are
    // written unchanged.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    const bool copied = BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY) != FALSE;
    // GDI may batch drawing; the copy must be finished before the bits are read directly.
    GdiFlush();
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + imageSize;
    bi.bmiHeader.biSizeImage = imageSize;
    bool written = false;
    if (FILE* f = _wfopen(path.c_str(), L"wb")) {
        written = fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
                  fwrite(bits, 1, imageSize, f) == imageSize;
        fclose(f);
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return copied && written;
}

bool SaveWindowBitmap(HWND wnd, const std::wstring& path) {
    RECT rc;
    return GetWindowRect(wnd, &rc) && SaveScreenBitmap(rc, path);
}

// Under Wine on a display without a window manager (Xvfb) nobody draws the
// frame and caption, which come out black in a copy of the whole window.
bool SaveClientBitmap(HWND wnd, const std::wstring& path) {
    RECT rc;
    if (!GetClientRect(wnd, &rc)) return false;
    // The rectangle is passed as two points, its top left and bottom right corners.
    MapWindowPoints(wnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    return SaveScreenBitmap(rc, path);
}

RECT RectInParent(HWND wnd) {
    RECT rc{};
    GetWindowRect(wnd, &rc);
    // For a window with no parent or owner GetParent gives null, which is also HWND_DESKTOP, so
    // the result stays in screen coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(wnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

namespace {
// The timer callback receives no pointer of ours, so it finds the driver here; the one constructed
// last gets the ticks.
ModalDriver* g_driver = nullptr;
}

ModalDriver::ModalDriver(std::function<bool()> step, UINT periodMs, DWORD timeoutMs)
    : step_(std::move(step)), deadline_(GetTickCount() + timeoutMs) {
    g_driver = this;
    // Without a window the timer belongs to the thread, and whichever loop dispatches its
    // messages, a modal one included, calls Tick.
    timer_ = SetTimer(nullptr, 0, periodMs, &ModalDriver::Tick);
}

ModalDriver::~ModalDriver() {
    if (timer_) KillTimer(nullptr, timer_);
    if (g_driver == this) g_driver = nullptr;
}

void CALLBACK ModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* d = g_driver;
    // A step that pumps messages can bring Tick in again; `running_` keeps the step from being
    // nested.
    if (!d || d->running_ || !d->timer_) return;
    // The signed difference survives a wrap: with the deadline at 0x10 and the time at 0xFFFFFFF0
    // it is -32, so not yet due.
    if (static_cast<LONG>(GetTickCount() - d->deadline_) >= 0) {
        d->timedOut_ = true;
        KillTimer(nullptr, d->timer_);
        d->timer_ = 0;
        // Whatever is modal now gets Escape and a close request.
        HWND active = GetActiveWindow();
        if (active) {
            // Posted rather than sent, so that Tick returns first and the modal loop takes both
            // messages itself.
            PostMessageW(active, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(active, WM_CLOSE, 0, 0);
        }
        return;
    }
    d->running_ = true;
    const bool more = d->step_();
    d->running_ = false;
    if (!more && d->timer_) {
        KillTimer(nullptr, d->timer_);
        d->timer_ = 0;
    }
}

namespace {
// Serves both searches: `found` keeps the first visible match, `all` also the hidden ones.
struct FindData {
    std::wstring caption;
    HWND found = nullptr;
    std::vector<HWND> all;
};

BOOL CALLBACK FindProc(HWND wnd, LPARAM lp) {
    auto* data = reinterpret_cast<FindData*>(lp);
    wchar_t text[512];
    GetWindowTextW(wnd, text, 512);
    if (data->caption == text) {
        if (!data->found && IsWindowVisible(wnd)) data->found = wnd;
        data->all.push_back(wnd);
    }
    return TRUE;
}
}  // namespace

HWND FindTopLevel(const std::wstring& caption) {
    FindData data{caption};
    EnumThreadWindows(GetCurrentThreadId(), FindProc, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

void CloseDialogs(const std::wstring& caption) {
    FindData data{caption};
    EnumThreadWindows(GetCurrentThreadId(), FindProc, reinterpret_cast<LPARAM>(&data));
    // Closing starts only once the enumeration is over, and posting does not wait for a window to
    // react.
    for (HWND wnd : data.all) PostMessageW(wnd, WM_CLOSE, 0, 0);
}

ClientPixels ClientOnScreen(HWND wnd) {
    ClientPixels cap;
    RECT rc{};
    GetClientRect(wnd, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return cap;
    HWND top = GetAncestor(wnd, GA_ROOT);
    POINT at{0, 0};
    // The client origin in the top-level window's coordinates, where the copy below starts
    // reading.
    MapWindowPoints(wnd, top, &at, 1);
    HDC src = GetDC(top);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.right;
    // A negative height puts the top row first, so pixel (3, 2) of a 100 wide area is at index
    // 203; 32-bit rows need no padding.
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(src, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(src);
    if (dib && mem && bits) {
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, rc.right, rc.bottom, src, at.x, at.y, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const DWORD*>(bits);
        // Copied out because the DIB owns `bits`, which go with it when it is deleted.
        cap.bits.assign(p, p + static_cast<std::size_t>(rc.right) * static_cast<std::size_t>(rc.bottom));
        cap.w = rc.right;
        cap.h = rc.bottom;
        SelectObject(mem, old);
    }
    if (mem) DeleteDC(mem);
    if (dib) DeleteObject(dib);
    ReleaseDC(top, src);
    return cap;
}

void WriteChildReport(const std::wstring& path, const ChildReport& report) {
    FILE* f = _wfopen(path.c_str(), L"w");
    if (!f) return;
    for (const auto& [key, value] : report) std::fprintf(f, "%s=%s\n", key.c_str(), value.c_str());
    std::fclose(f);
}

ChildReport ReadChildReport(const std::wstring& path) {
    ChildReport report;
    FILE* f = _wfopen(path.c_str(), L"r");
    if (!f) return report;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c"; a line without one is
        // skipped, and a repeated key keeps its last value.
        const std::size_t eq = text.find('=');
        if (eq != std::string::npos) report[text.substr(0, eq)] = text.substr(eq + 1);
    }
    std::fclose(f);
    return report;
}

}  // namespace pntest
