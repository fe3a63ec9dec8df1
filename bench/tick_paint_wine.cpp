// What one tick of the automatic scroll costs with containers of realistic text
// blocks, next to the floor of scrolling the same area. Drives Panelora.dll
// through the stand-in host with the real 20 ms timer, 400 x 400 containers of
// 100 blocks of about 1 KB of RTF each (written by the rich-text control's own
// stream-out, as the block editor stores it), speed 1.0, loop on, and prints
// per case:
//   - ticks per second (50 is every period),
//   - the UI thread's busy time per tick (dispatching, from one tick to the next),
//   - the CPU per tick of this process, of the Wine server and of the X server
//     (read from their /proc entries through Wine's Z: drive, where readable),
//   - after the run: block windows not at their layout places, and the pixels
//     that differ from a full repaint at the same position (tearing, lost strips).
// The floor: a plain 400 x 400 window with the same content drawn into it
// once, scrolled by the step with ScrollWindowEx and the strip painted.
// The case marked "not composited" clears WS_EX_COMPOSITED on the scroll hosts.
//
// Usage: bench_tick_paint_wine.exe [--quick] [--containers N] [--wineserver-pid N] [--xvfb-pid N]
// (--containers N: only the text case of N containers and its floor)
#include "container/container_instance.h"
#include "demo/stand_in_host.h"
#include "document/rtf_stream.h"
#include "host/action_table.h"
#include "tests/support/wine_support.h"

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 400;          // container width and height
constexpr int kBlocks = 100;
constexpr int kPeriodMs = 20;
constexpr int kNearMargin = 80;     // the plug-in keeps blocks this near the view placed

// ---- time and CPU ---------------------------------------------------------------

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
    static LARGE_INTEGER f{};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

double FileTimeSeconds(FILETIME t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

double ThreadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}

// A whole small file, or "" when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0 && text.size() < 1 << 20) text.append(buf, got);
    CloseHandle(f);
    return text;
}

std::string ProcPath(DWORD pid, const char* leaf) { return "Z:\\proc\\" + std::to_string(pid) + "\\" + leaf; }

// utime + stime of a Unix process, from /proc/<pid>/stat; < 0 when unreadable.
double UnixCpuSeconds(DWORD pid) {
    if (!pid) return -1;
    const std::string stat = ReadSmallFile(ProcPath(pid, "stat"));
    const std::size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    // Fields after the name: state(3) ... utime(14) stime(15).
    const char* p = stat.c_str() + close + 1;
    double fields[16] = {};
    int n = 3;
    for (const char* q = p; *q && n <= 15;) {
        while (*q == ' ') ++q;
        if (!*q) break;
        char* end = nullptr;
        const double v = std::strtod(q, &end);
        if (end == q) {  // the state letter
            while (*q && *q != ' ') ++q;
        } else {
            q = end;
        }
        fields[n < 16 ? n : 15] = v;
        ++n;
    }
    if (n <= 15) return -1;
    return (fields[14] + fields[15]) / 100.0;  // USER_HZ is 100 on Linux
}

std::vector<std::string> NulSeparated(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\0') {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

std::string Env(const char* name) {
    char buf[1024];
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// The Wine server of this prefix and the X server of this display, found by
// their /proc entries: the Wine server by the WINEPREFIX it was started
// with, the X server by the display on its command line.
void FindServers(DWORD& wineserver, DWORD& xserver) {
    const std::string prefix = Env("WINEPREFIX");
    const std::string display = Env("DISPLAY");
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<DWORD> wineservers;
    do {
        const char* name = fd.cFileName;
        if (!*name || std::strspn(name, "0123456789") != std::strlen(name)) continue;
        const DWORD pid = static_cast<DWORD>(std::strtoul(name, nullptr, 10));
        std::string comm = ReadSmallFile(ProcPath(pid, "comm"));
        while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\r')) comm.pop_back();
        if (comm.rfind("wineserver", 0) == 0 && !wineserver) {  // Debian names it wineserver32 or wineserver64
            wineservers.push_back(pid);
            if (!prefix.empty())
                for (const std::string& e : NulSeparated(ReadSmallFile(ProcPath(pid, "environ"))))
                    if (e == "WINEPREFIX=" + prefix) wineserver = pid;
        } else if (comm == "Xvfb" && !xserver && !display.empty()) {
            for (const std::string& a : NulSeparated(ReadSmallFile(ProcPath(pid, "cmdline"))))
                if (a == display) xserver = pid;
        }
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    if (!wineserver && wineservers.size() == 1) wineserver = wineservers[0];
}

DWORD g_wineserver = 0;
DWORD g_xserver = 0;

struct CpuMark {
    LARGE_INTEGER wall{};
    double process = 0, thread = 0, wineserver = -1, xserver = -1;
};

CpuMark Mark() {
    CpuMark m;
    QueryPerformanceCounter(&m.wall);
    m.process = ProcessCpuSeconds();
    m.thread = ThreadCpuSeconds();
    m.wineserver = UnixCpuSeconds(g_wineserver);
    m.xserver = UnixCpuSeconds(g_xserver);
    return m;
}

// ---- content ------------------------------------------------------------------

HMODULE LoadRichEdit() {
    if (HMODULE m = LoadLibraryW(L"msftedit.dll")) return m;
    return LoadLibraryW(L"riched20.dll");
}

void AddRun(HWND edit, const wchar_t* text, const wchar_t* face, int twips, DWORD effects, COLORREF color) {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR;
    wcsncpy(cf.szFaceName, face, LF_FACESIZE - 1);
    cf.yHeight = twips;
    cf.dwEffects = effects;
    cf.crTextColor = color;
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

// One text block's RTF as the rich-text control writes it: formatted
// paragraphs (a heading, body text with bold, italic and coloured runs, a
// second font) streamed out, with its line breaks turned into spaces as the
// content text stores them. `variant` changes the words so blocks differ.
std::string BlockRtf(int variant) {
    HWND edit = CreateWindowExW(0, L"RICHEDIT50W", L"", WS_POPUP | ES_MULTILINE, 0, 0, 380, 400, nullptr, nullptr,
                                nullptr, nullptr);
    if (!edit)
        edit = CreateWindowExW(0, RICHEDIT_CLASSW, L"", WS_POPUP | ES_MULTILINE, 0, 0, 380, 400, nullptr, nullptr,
                               nullptr, nullptr);
    if (!edit) return "{\\rtf1\\ansi Block " + std::to_string(variant) + "}";
    const std::wstring n = std::to_wstring(variant);
    AddRun(edit, (L"Section " + n + L": opening hours\r").c_str(), L"Arial", 280, CFE_BOLD, RGB(0x1F, 0x3A, 0x6E));
    AddRun(edit, L"The reading room opens at ", L"Times New Roman", 220, 0, RGB(0, 0, 0));
    AddRun(edit, L"nine o'clock", L"Times New Roman", 220, CFE_BOLD, RGB(0, 0, 0));
    AddRun(edit, L" on weekdays and closes ", L"Times New Roman", 220, 0, RGB(0, 0, 0));
    AddRun(edit, L"an hour earlier", L"Times New Roman", 220, CFE_ITALIC, RGB(0xA0, 0x20, 0x20));
    AddRun(edit, (L" on the first Friday of each month. Visitors with item " + n +
                  L" on their list should ask at the desk.\r")
                     .c_str(),
           L"Times New Roman", 220, 0, RGB(0, 0, 0));
    AddRun(edit, L"Note: ", L"Arial", 200, CFE_BOLD | CFE_UNDERLINE, RGB(0x20, 0x70, 0x20));
    AddRun(edit, L"bags and coats stay in the lockers by the entrance; ", L"Arial", 200, CFE_ITALIC,
           RGB(0x40, 0x40, 0x40));
    AddRun(edit, L"pencils only", L"Arial", 200, CFE_BOLD | CFE_ITALIC, RGB(0x40, 0x40, 0x40));
    AddRun(edit, L" near the older volumes.", L"Arial", 200, 0, RGB(0x40, 0x40, 0x40));
    std::wstring rtf = pn::StreamRtfOut(edit);
    DestroyWindow(edit);
    std::string out;
    for (wchar_t ch : rtf) {
        if (ch == L'\0') continue;  // the stream's terminator, if it came along
        if (ch == L'\r' || ch == L'\n') {
            if (out.empty() || out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(ch < 128 ? ch : '?');
        }
    }
    return out;
}

std::string TextContent(const std::vector<std::string>& rtfs) {
    std::string text = "<Meta>~nVersion=2~n~n";
    for (int i = 0; i < kBlocks; ++i)
        text += "<Block" + std::to_string(i) + ">~nName=T" + std::to_string(i) +
                "~nKind=0~nMinHeight=20~nPad=10,8,10,8~nMargin=0,8~nBorderW=1~nBorder=C0C0C0~nRTF=" +
                rtfs[static_cast<std::size_t>(i) % rtfs.size()] + "~n~n";
    return text;
}

// The blocks of the existing automatic-scroll benchmark: image blocks without
// a picture, 60 pixels tall.
std::string ImageContent() {
    std::string text = "<Meta>~nVersion=2~n~n";
    for (int i = 0; i < kBlocks; ++i)
        text += "<Block" + std::to_string(i) + ">~nName=B" + std::to_string(i) +
                "~nKind=1~nBlockSize=60~nMinHeight=1~nPad=0,0,0,0~nMargin=0,0~nBorderW=1~nBorder=808080~n~n";
    return text;
}

// ---- pixels -------------------------------------------------------------------

using Capture = pntest::ClientPixels;

int DifferingPixels(const Capture& a, const Capture& b) {
    if (a.w != b.w || a.h != b.h || a.bits.size() != b.bits.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.bits.size(); ++i)
        if ((a.bits[i] & 0xFFFFFF) != (b.bits[i] & 0xFFFFFF)) ++n;
    return n;
}

// Dispatches until nothing of this thread is pending (a timer message comes
// only when nothing else is), bounded.
void Drain(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG m;
    while (GetTickCount() < end && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// ---- the product and the floor ---------------------------------------------------

enum class Way { Product, Floor };

const char* WayName(Way w) { return w == Way::Product ? "product" : "floor"; }

// One container as the bench drives it (the plug-in's record is only read).
struct Track {
    pn::ContainerInstance* c = nullptr;
    HWND wnd = nullptr;      // the scroll host, or the floor's plain window
    int pos = 0;             // the floor's own position
    DWORD clock = 0;
    long long moved = 0;
    HDC picture = nullptr;   // the floor's content, drawn once
    HBITMAP pictureBitmap = nullptr;
    int pictureHeight = 0;
};

std::vector<Track> g_tracks;
Way g_way = Way::Product;
std::map<int, int> g_steps;  // pixels per tick of the first track -> ticks

int Position(const Track& t) { return g_way == Way::Product ? (t.c ? t.c->ScrollY : 0) : t.pos; }

int Content(const Track& t) { return g_way == Way::Floor ? t.pictureHeight : t.c->ContentHeight; }

// Where a block's window belongs at a position, as the plug-in places it
// while scrolling by itself, or false when it is kept hidden.
bool BlockPlace(const pn::ContainerInstance& c, const pn::BlockRecord& b, int pos, int& y) {
    long long top = static_cast<long long>(b.LayoutTop) - pos;
    if (top + b.LayoutHeight < -kNearMargin && c.ContentHeight > 0) top += c.ContentHeight;
    if (top + b.LayoutHeight < -kNearMargin || top > c.ClientHeight + kNearMargin) return false;
    y = static_cast<int>(top);
    return true;
}

bool Shown(HWND w) { return (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0; }

int TopIn(HWND child, POINT origin) {
    RECT r{};
    GetWindowRect(child, &r);
    return r.top - origin.y;
}

void CALLBACK BenchTick(HWND, UINT, UINT_PTR, DWORD) {
    const DWORD now = GetTickCount();
    for (std::size_t i = 0; i < g_tracks.size(); ++i) {
        Track& t = g_tracks[i];
        // Speed 1.0 is one pixel per 20 ms period, late periods made up.
        const int step = static_cast<int>((now - t.clock) / kPeriodMs);
        if (step <= 0) {
            if (i == 0) ++g_steps[0];
            continue;
        }
        t.clock += static_cast<DWORD>(step) * kPeriodMs;
        t.pos += step;
        const int content = Content(t);
        if (content > 0 && t.pos >= content) t.pos -= content;
        t.moved += step;
        if (i == 0) ++g_steps[step];
        RECT rc{};
        GetClientRect(t.wnd, &rc);
        ScrollWindowEx(t.wnd, 0, -step, &rc, &rc, nullptr, nullptr, SW_INVALIDATE);
        UpdateWindow(t.wnd);
    }
}

// The floor's window: content drawn once from a picture; each tick paints
// only the strip the scroll uncovered, from the same picture.
LRESULT CALLBACK FloorProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        for (Track& t : g_tracks)
            if (t.wnd == wnd && t.picture && t.pictureHeight > 0) {
                const RECT& r = ps.rcPaint;
                for (int y = r.top; y < r.bottom;) {
                    const int src = (t.pos + y) % t.pictureHeight;
                    const int rows = std::min<int>(r.bottom - y, t.pictureHeight - src);
                    BitBlt(dc, r.left, y, r.right - r.left, rows, t.picture, r.left, src, SRCCOPY);
                    y += rows;
                }
            }
        EndPaint(wnd, &ps);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

// ---- one case -----------------------------------------------------------------

struct Case {
    std::string name;
    Way way;
    int containers;
    bool text;           // text blocks, else the image blocks
    bool composited;     // the scroll hosts keep WS_EX_COMPOSITED
};

struct Figures {
    int ticks = 0;
    double seconds = 0;
    double busyMs = 0, tickMs = 0, paintMs = 0, threadMs = 0, processMs = 0, wineserverMs = -1, xserverMs = -1;
    double measuredSpeed = 0;
    int misplaced = -1, checks = 0, tornChecks = 0, worstPixels = 0;
    int blockHeight = 0, contentHeight = 0;
    std::string steps;
    bool built = false;
};

double PerTickMs(double a, double b, int ticks) { return a < 0 || b < 0 || ticks <= 0 ? -1 : (b - a) * 1000.0 / ticks; }

// Block windows of every container not where the plug-in's layout puts them.
int Misplaced() {
    int n = 0;
    for (const Track& t : g_tracks) {
        if (!t.c) continue;
        POINT origin{0, 0};
        ClientToScreen(t.wnd, &origin);
        for (const pn::BlockRecord& b : t.c->Blocks) {
            auto* host = static_cast<HWND>(b.HostWnd);
            if (b.Hidden || !host) continue;
            int y = 0;
            if (!BlockPlace(*t.c, b, Position(t), y)) continue;
            if (!Shown(host) || TopIn(host, origin) != y) ++n;
        }
    }
    return n;
}

// Runs the pump for `seconds`: ticks are the timer messages without a window
// (the plug-in's and the bench's are both thread timers).
void Pump(double seconds, Figures& f) {
    const CpuMark start = Mark();
    LARGE_INTEGER firstTick{}, now{};
    double busy = 0, tickBusy = 0, paintBusy = 0;
    bool counting = false;
    int firstPos = g_tracks.empty() ? 0 : Position(g_tracks[0]);
    long long moved = 0;
    int lastPos = firstPos;
    MSG m;
    for (;;) {
        QueryPerformanceCounter(&now);
        if (Seconds(start.wall, now) >= seconds) break;
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        const bool tick = m.message == WM_TIMER && !m.hwnd;
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        TranslateMessage(&m);
        DispatchMessageW(&m);
        QueryPerformanceCounter(&b);
        if (counting) {
            busy += Seconds(a, b);
            if (tick)
                tickBusy += Seconds(a, b);
            else if (m.message == WM_PAINT)
                paintBusy += Seconds(a, b);
        }
        if (tick) {
            if (!counting) {
                counting = true;
                firstTick = a;
            } else {
                ++f.ticks;
            }
            if (g_way == Way::Product && !g_tracks.empty()) {
                int step = Position(g_tracks[0]) - lastPos;
                if (step < 0) step += Content(g_tracks[0]);
                moved += step;
                ++g_steps[step];
                lastPos = Position(g_tracks[0]);
            }
        }
    }
    const CpuMark end = Mark();
    f.seconds = Seconds(firstTick, end.wall);
    const int ticks = f.ticks;
    f.busyMs = ticks ? busy * 1000.0 / ticks : 0;
    f.tickMs = ticks ? tickBusy * 1000.0 / ticks : 0;
    f.paintMs = ticks ? paintBusy * 1000.0 / ticks : 0;
    f.threadMs = PerTickMs(start.thread, end.thread, ticks);
    f.processMs = PerTickMs(start.process, end.process, ticks);
    f.wineserverMs = PerTickMs(start.wineserver, end.wineserver, ticks);
    f.xserverMs = PerTickMs(start.xserver, end.xserver, ticks);
    if (g_way == Way::Floor && !g_tracks.empty()) moved = g_tracks[0].moved;
    const double span = Seconds(start.wall, end.wall);
    f.measuredSpeed = span > 0 ? static_cast<double>(moved) / span : 0;
}

// After the timed run, a few ticks each compared with a full repaint at the
// same position: a difference is a strip not painted, a block torn from its
// background, or content moved twice.
void Check(Figures& f, int count) {
    if (g_tracks.empty()) return;
    HWND wnd = g_tracks[0].wnd;
    for (int i = 0; i < count; ++i) {
        // Let one tick run and its paints finish.
        const DWORD end = GetTickCount() + 500;
        MSG m;
        bool ticked = false;
        while (GetTickCount() < end) {
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (ticked) break;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
                continue;
            }
            if (m.message == WM_TIMER && !m.hwnd) ticked = true;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        const int misplaced = Misplaced();
        f.misplaced = std::max(f.misplaced, misplaced);
        const Capture before = pntest::ClientOnScreen(wnd);
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const Capture after = pntest::ClientOnScreen(wnd);
        const int diff = DifferingPixels(before, after);
        ++f.checks;
        if (diff != 0) ++f.tornChecks;
        f.worstPixels = std::max(f.worstPixels, diff);
    }
}

std::string StepText() {
    std::string s;
    for (const auto& [px, n] : g_steps) s += " " + std::to_string(px) + "px x" + std::to_string(n);
    return s;
}

pn::ContainerInstance* Record(HWND rect) {
    return rect ? static_cast<pn::ContainerInstance*>(GetPropW(rect, L"PN_INST")) : nullptr;
}

Figures RunFloor(int windows, double seconds, const Capture& content, int contentHeight) {
    Figures f;
    g_way = Way::Floor;
    g_steps.clear();
    g_tracks.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TickPaintFloor";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    const int cols = std::min(windows, 3);
    const int rows = (windows + cols - 1) / cols;
    HWND page = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                cols * (kSide + 10) + 10, rows * (kSide + 10) + 10, nullptr, nullptr, nullptr,
                                nullptr);
    const DWORD now = GetTickCount();
    g_tracks.resize(static_cast<std::size_t>(windows));
    for (int i = 0; i < windows; ++i) {
        Track& t = g_tracks[static_cast<std::size_t>(i)];
        t.wnd = CreateWindowExW(0, L"TickPaintFloor", L"", WS_CHILD | WS_VISIBLE, 10 + (i % cols) * (kSide + 10),
                                10 + (i / cols) * (kSide + 10), kSide, kSide, page, nullptr, nullptr, nullptr);
        t.clock = now;
        // The content: the container's pixels repeated to its content height.
        HDC screen = GetDC(t.wnd);
        t.picture = CreateCompatibleDC(screen);
        t.pictureHeight = std::max(contentHeight, kSide);
        t.pictureBitmap = CreateCompatibleBitmap(screen, kSide, t.pictureHeight);
        SelectObject(t.picture, t.pictureBitmap);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = content.w;
        bi.bmiHeader.biHeight = -content.h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        for (int y = 0; y < t.pictureHeight && content.h > 0; y += content.h)
            SetDIBitsToDevice(t.picture, 0, y, content.w, content.h, 0, 0, 0, content.h, content.bits.data(), &bi,
                              DIB_RGB_COLORS);
        ReleaseDC(t.wnd, screen);
    }
    UpdateWindow(page);
    Drain(500);
    f.built = true;
    const UINT_PTR timer = SetTimer(nullptr, 0, kPeriodMs, BenchTick);
    for (Track& t : g_tracks) t.clock = GetTickCount();
    Pump(seconds, f);
    f.steps = StepText();
    Check(f, 3);
    f.misplaced = 0;
    KillTimer(nullptr, timer);
    for (Track& t : g_tracks) {
        DeleteDC(t.picture);
        DeleteObject(t.pictureBitmap);
    }
    g_tracks.clear();
    DestroyWindow(page);
    Drain(200);
    return f;
}

Figures RunCase(const Case& k, double seconds, const std::string& textContent, Capture* firstContent) {
    Figures f;
    g_way = k.way;
    g_steps.clear();
    g_tracks.clear();
    host::StandInHost h;
    if (!host::StartHost(h)) {
        std::printf("  Panelora.dll could not be loaded\n");
        return f;
    }
    // At most three containers a row; the rows beyond the screen are still
    // real windows with real paints, only off the screen.
    const int cols = std::min(k.containers, 3);
    const int rows = (k.containers + cols - 1) / cols;
    h.CreatePage(cols * (kSide + 10) + 20, rows * (kSide + 10) + 40);
    const std::string content = k.text ? textContent : ImageContent();
    for (int i = 0; i < k.containers; ++i) {
        const std::string name = "R" + std::to_string(i);
        h.AddRectangle(name, 10 + (i % cols) * (kSide + 10), 10 + (i / cols) * (kSide + 10), kSide, kSide);
        h.Exec(pn::kCreateContainer, {name, "Vertical", "Vertical", "0", "4"});
        h.Exec(pn::kEditBlocks, {name, content});
        Track t;
        t.c = Record(h.Object(name));
        if (!t.c || !t.c->ScrollHostWnd) {
            std::printf("  container %s was not built\n", name.c_str());
            h.Exec(pn::kDestroyAll, {"*"});
            h.DestroyPage();
            h.Unload();
            return f;
        }
        t.wnd = t.c->ScrollHostWnd;
        if (!k.composited)
            SetWindowLongPtrW(t.wnd, GWL_EXSTYLE, GetWindowLongPtrW(t.wnd, GWL_EXSTYLE) & ~WS_EX_COMPOSITED);
        g_tracks.push_back(t);
    }
    host::PumpMessages(300);
    Drain(2000);
    f.built = true;
    f.contentHeight = g_tracks[0].c->ContentHeight;
    if (!g_tracks[0].c->Blocks.empty()) f.blockHeight = g_tracks[0].c->Blocks[0].LayoutHeight;
    if (firstContent) *firstContent = pntest::ClientOnScreen(g_tracks[0].wnd);

    for (int i = 0; i < k.containers; ++i) h.Exec(pn::kAutoScroll, {"R" + std::to_string(i), "1.0", "Down", "1", "0"});
    Pump(seconds, f);
    f.steps = StepText();
    Check(f, 5);
    g_tracks.clear();
    h.Exec(pn::kDestroyAll, {"*"});
    h.DestroyPage();
    h.Message(2);
    h.Unload();
    Drain(200);
    return f;
}

void PrintOutside(const char* label, double ms) {
    if (ms < 0)
        std::printf(" %s n/a", label);
    else
        std::printf(" %s %.2f", label, ms);
}

void Print(const Case& k, const Figures& f, double floorTotal) {
    std::printf("%s: %s, %d container(s) x %d %s blocks%s\n", k.name.c_str(), WayName(k.way), k.containers, kBlocks,
                k.way == Way::Floor ? "drawn" : k.text ? "text" : "image",
                k.composited ? "" : ", scroll hosts not composited");
    if (!f.built) return;
    const double tps = f.seconds > 0 ? f.ticks / f.seconds : 0;
    std::printf("  ticks per second %.1f (%d ticks in %.2f s); measured speed %.1f px/s of 50\n", tps, f.ticks,
                f.seconds, f.measuredSpeed);
    std::printf("  UI thread busy per tick %.2f ms (%.0f%% of 20 ms); thread CPU per tick %.2f ms\n", f.busyMs,
                f.busyMs * 5.0, f.threadMs);
    std::printf("  of the busy time: in the timer callback %.2f ms, in queued WM_PAINT %.2f ms, in the rest %.2f ms\n",
                f.tickMs, f.paintMs, f.busyMs - f.tickMs - f.paintMs);
    std::printf("  CPU per tick, ms:");
    PrintOutside("process", f.processMs);
    PrintOutside("wineserver", f.wineserverMs);
    PrintOutside("Xvfb", f.xserverMs);
    if (f.wineserverMs >= 0 && f.xserverMs >= 0) {
        const double total = f.processMs + f.wineserverMs + f.xserverMs;
        std::printf(" = %.2f", total);
        if (floorTotal > 0) std::printf(" (%.1f x the floor)", total / floorTotal);
    }
    std::printf("\n  pixels moved per tick (first container):%s\n", f.steps.c_str());
    if (k.way != Way::Floor) {
        std::printf("  after the run: %d block window(s) not at the layout place; %d of %d ticks differ from a full "
                    "repaint (worst %d pixels)\n",
                    f.misplaced, f.tornChecks, f.checks, f.worstPixels);
    } else {
        std::printf("  after the run: %d of %d ticks differ from a full repaint (worst %d pixels)\n", f.tornChecks,
                    f.checks, f.worstPixels);
    }
    std::fflush(stdout);
}

double Total(const Figures& f) {
    if (f.wineserverMs < 0 || f.xserverMs < 0) return f.processMs;
    return f.processMs + f.wineserverMs + f.xserverMs;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    int only = 0;  // text cases of this many containers only, and no others
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick")) quick = true;
        if (!std::strcmp(argv[i], "--containers") && i + 1 < argc) only = std::atoi(argv[++i]);
        if (!std::strcmp(argv[i], "--wineserver-pid") && i + 1 < argc)
            g_wineserver = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
        if (!std::strcmp(argv[i], "--xvfb-pid") && i + 1 < argc)
            g_xserver = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
    }
    const double seconds = quick ? 1.5 : 4.0;
    DWORD foundWs = 0, foundX = 0;
    if (!g_wineserver || !g_xserver) FindServers(foundWs, foundX);
    if (!g_wineserver) g_wineserver = foundWs;
    if (!g_xserver) g_xserver = foundX;
    std::printf("wineserver pid %lu: %s; Xvfb pid %lu: %s\n", static_cast<unsigned long>(g_wineserver),
                UnixCpuSeconds(g_wineserver) >= 0 ? "CPU readable" : "CPU cannot be read (n/a below)",
                static_cast<unsigned long>(g_xserver),
                UnixCpuSeconds(g_xserver) >= 0 ? "CPU readable" : "CPU cannot be read (n/a below)");

    LoadRichEdit();
    std::vector<std::string> rtfs;
    for (int v = 0; v < 4; ++v) rtfs.push_back(BlockRtf(v + 1));
    std::printf("text block RTF: %zu bytes (written by the rich-text control's stream-out)\n", rtfs[0].size());
    const std::string textContent = TextContent(rtfs);
    std::printf("screen %d x %d; containers %d x %d, three a row\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), kSide, kSide);
    std::fflush(stdout);

    std::vector<Case> cases;
    std::vector<int> counts = {1, 4, 8, 32};
    if (only > 0) counts = {only};
    for (int n : counts) {
        if (quick && n > 4 && !only) continue;
        cases.push_back({"text", Way::Product, n, true, true});
    }
    if (!only) {
        cases.push_back({"image", Way::Product, 1, false, true});
        if (!quick) cases.push_back({"composited?", Way::Product, 1, true, false});
    } else if (!quick) {
        cases.push_back({"composited?", Way::Product, only, true, false});
    }

    // The first case yields the content the floor draws.
    Capture firstContent;
    int contentHeight = 0;
    std::map<int, double> floorTotals;
    bool floorDone = false;
    for (const Case& k : cases) {
        const bool firstOfCount = k.text && k.composited;
        if (firstOfCount && floorDone) {
            const Figures ff = RunFloor(k.containers, seconds, firstContent, contentHeight);
            floorTotals[k.containers] = Total(ff);
            Print({"floor", Way::Floor, k.containers, true, true}, ff, 0);
        }
        const Figures f = RunCase(k, seconds, textContent, floorDone ? nullptr : &firstContent);
        if (!floorDone) {
            contentHeight = f.contentHeight;
            std::printf("(one text block is %d px tall, a container's content %d px)\n", f.blockHeight,
                        f.contentHeight);
            const Figures ff = RunFloor(k.containers, seconds, firstContent, contentHeight);
            floorTotals[k.containers] = Total(ff);
            Print({"floor", Way::Floor, k.containers, true, true}, ff, 0);
            floorDone = true;
        }
        Print(k, f, floorTotals.count(k.containers) ? floorTotals[k.containers] : 0);
    }
    return 0;
}
