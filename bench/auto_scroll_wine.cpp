// What one tick of the automatic scroll costs, and how steadily it moves.
// First the cadence this system gives a 20 ms thread timer, with and without
// a finer system timer. Then it drives Panelora.dll through the stand-in
// host with the real 20 ms timer and prints, per scenario: the time a tick
// takes on the UI thread (the step plus the repaints it triggers, until the
// next tick) as a share of the 20 ms period, how far each tick moved, the
// speed measured against the set one, and whether the block windows
// followed every move within the same frame. Then, for contents of 30,000
// image blocks and 20,000 small text blocks in both orientations, how long
// a 300 ms message pump takes to return while they scroll by themselves.
#include "tests/support/dll_page.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT kWorkMessage = WM_APP + 17;

using pntest::Record;

// `blocks` image blocks of `size` pixels with a one-pixel grey border.
std::string Content(int blocks, int size) {
    std::vector<pntest::SizedBlock> sized;
    for (int i = 0; i < blocks; ++i) sized.push_back({"B" + std::to_string(i), size});
    pn::BlockArray records = pntest::SizedImageBlocks(sized);
    for (pn::BlockRecord& b : records) {
        b.BorderW = 1;
        b.Border = 0x808080;
    }
    return pntest::ContentParameter(records);
}

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
    static LARGE_INTEGER f{};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

double ThreadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    auto value = [](FILETIME t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

void Spin(double ms) {
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    do QueryPerformanceCounter(&now);
    while (Seconds(start, now) * 1000.0 < ms);
}

// ---- the timer's cadence -----------------------------------------------------

std::vector<double> g_timerTimes;  // ms on the counter at each callback

void CALLBACK NoteTimer(HWND, UINT, UINT_PTR, DWORD) {
    static LARGE_INTEGER start{};
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (g_timerTimes.empty()) start = now;
    g_timerTimes.push_back(Seconds(start, now) * 1000.0);
}

// The intervals of a 20 ms thread timer like the plug-in's over two seconds,
// as this system delivers them (Windows: every 31.25 ms at the default
// 15.625 ms clock; Wine: every 20 ms).
void PrintTimerCadence(const char* name) {
    g_timerTimes.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, NoteTimer);
    const DWORD end = GetTickCount() + 2000;
    MSG m;
    while (GetTickCount() < end) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        DispatchMessageW(&m);
    }
    KillTimer(nullptr, timer);
    double least = 1e9, most = 0;
    for (std::size_t i = 1; i < g_timerTimes.size(); ++i) {
        least = std::min(least, g_timerTimes[i] - g_timerTimes[i - 1]);
        most = std::max(most, g_timerTimes[i] - g_timerTimes[i - 1]);
    }
    const std::size_t n = g_timerTimes.size();
    const double mean = n > 1 ? (g_timerTimes[n - 1] - g_timerTimes[0]) / static_cast<double>(n - 1) : 0;
    std::printf("20 ms thread timer, %s: %u ticks in 2 s, interval mean %.2f ms, min %.2f, max %.2f\n", name,
                static_cast<unsigned>(n), mean, n > 1 ? least : 0.0, most);
}

// The same with the system's timer resolution raised to 1 ms, as a scroll
// could ask for while it runs. winmm is loaded here only: the plug-in does
// not import it.
void PrintTimerCadenceAtFinerResolution() {
    HMODULE winmm = LoadLibraryW(L"winmm.dll");
    using PeriodFn = UINT(WINAPI*)(UINT);
    auto begin = winmm ? reinterpret_cast<PeriodFn>(GetProcAddress(winmm, "timeBeginPeriod")) : nullptr;
    auto end = winmm ? reinterpret_cast<PeriodFn>(GetProcAddress(winmm, "timeEndPeriod")) : nullptr;
    if (!begin || !end || begin(1) != 0) {
        std::printf("20 ms thread timer with timeBeginPeriod(1): not available here\n");
    } else {
        PrintTimerCadence("with timeBeginPeriod(1)");
        end(1);
    }
    if (winmm) FreeLibrary(winmm);
}

struct Scenario {
    const char* name;
    int containers;
    int blocks;
    int ticks;
    int busyItems;  // 10 ms work items posted after each tick
};

// What moving one child window costs on this system, whoever moves it: the
// floor under a tick that moves a few windows in each container.
double ChildMoveMs() {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, parent, nullptr, nullptr,
                                 nullptr);
    constexpr int kMoves = 400;
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    for (int i = 0; i < kMoves; ++i)
        SetWindowPos(child, nullptr, 0, i % 100, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    QueryPerformanceCounter(&b);
    DestroyWindow(parent);
    return Seconds(a, b) * 1000.0 / kMoves;
}

struct Result {
    int ticks = 0;
    double tickWorkMean = 0, tickWorkMax = 0;  // ms of dispatching per tick
    double cpuPerTick = 0;                      // ms, from the thread's CPU times
    std::map<int, int> steps;                   // pixels moved per tick -> ticks
    double measuredSpeed = 0;                   // pixels per second
    int shownHosts = 0;                         // block windows near the views, moved by each moving tick
    int notFollowed = 0;                        // ticks whose move the windows did not follow
    std::map<std::string, double> byKind;       // ms per tick, by message and window class
};

std::string KindOf(const MSG& m) {
    if (m.message == WM_TIMER && !m.hwnd) return "timer callback (step)";
    wchar_t cls[64] = L"";
    if (m.hwnd) GetClassNameW(m.hwnd, cls, 64);
    std::string name;
    for (const wchar_t* p = cls; *p; ++p) name += static_cast<char>(*p < 128 ? *p : '?');
    return (m.message == WM_PAINT ? "WM_PAINT " : "message " + std::to_string(m.message) + " ") + name;
}

Result Run(const Scenario& s) {
    Result r;
    const int cols = s.containers == 1 ? 1 : 8;
    const int w = s.containers == 1 ? 300 : 140, hgt = s.containers == 1 ? 300 : 110;
    pntest::DllPage page(cols * (w + 10) + 20, ((s.containers + cols - 1) / cols) * (hgt + 10) + 20);
    if (!page.ready) {
        std::printf("  Panelora.dll could not be loaded\n");
        return r;
    }
    host::StandInHost& h = page.h;
    std::vector<pn::ContainerInstance*> records;
    for (int i = 0; i < s.containers; ++i) {
        const std::string name = "R" + std::to_string(i);
        h.AddRectangle(name, 10 + (i % cols) * (w + 10), 10 + (i / cols) * (hgt + 10), w, hgt);
        h.Exec(pn::kCreateContainer, {name, "Vertical", "Vertical", "0", "4"});
        h.Exec(pn::kEditBlocks, {name, Content(s.blocks, 60)});
        records.push_back(Record(h.Object(name)));
    }
    for (int i = 0; i < s.containers; ++i) h.Exec(pn::kAutoScroll, {"R" + std::to_string(i), "1.0", "Down", "1", "0"});
    pn::ContainerInstance* first = records.empty() ? nullptr : records[0];
    if (!first) {
        std::printf("  no container was built\n");
        return r;
    }

    std::vector<double> work;
    double current = 0;
    bool inTick = false;
    int lastPos = first->ScrollY;
    long long moved = 0;
    LARGE_INTEGER firstTick{}, lastTick{};
    const double cpuStart = ThreadCpuSeconds();
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(s.ticks) * 200 + 10000;

    MSG m;
    while (r.ticks < s.ticks && GetTickCount() < deadline) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (m.message == kWorkMessage && !m.hwnd) {
            Spin(10.0);
            continue;
        }
        const bool tick = m.message == WM_TIMER && !m.hwnd;
        if (tick && inTick) {
            // The previous tick's repaints have all run (a timer message
            // comes only when nothing else is pending): the windows must
            // stand where the position says.
            work.push_back(current);
            for (const pn::ContainerInstance* c : records)
                if (c && c->AutoScrolling && c->PaintedScrollY != c->ScrollY) {
                    ++r.notFollowed;
                    break;
                }
        }
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        TranslateMessage(&m);
        DispatchMessageW(&m);
        QueryPerformanceCounter(&b);
        if (tick) {
            current = 0;
            inTick = true;
            ++r.ticks;
            int step = first->ScrollY - lastPos;
            if (step < 0) step += first->ContentHeight;  // the loop wrapped
            ++r.steps[step];
            if (r.ticks == 1) {
                firstTick = b;
            } else {
                moved += step;
            }
            lastTick = b;
            lastPos = first->ScrollY;
            for (int i = 0; i < s.busyItems; ++i) PostThreadMessageW(GetCurrentThreadId(), kWorkMessage, 0, 0);
        }
        if (inTick) {
            current += Seconds(a, b) * 1000.0;
            r.byKind[KindOf(m)] += Seconds(a, b) * 1000.0;
        }
    }
    const double cpu = ThreadCpuSeconds() - cpuStart;
    for (const pn::ContainerInstance* c : records)
        if (c)
            for (const pn::BlockRecord& b : c->Blocks)
                if (b.HostWnd && IsWindowVisible(b.HostWnd)) ++r.shownHosts;
    const double busyCpu = static_cast<double>(r.ticks) * s.busyItems * 0.010;
    r.cpuPerTick = r.ticks ? (cpu - busyCpu) * 1000.0 / r.ticks : 0;
    if (!work.empty()) {
        double sum = 0;
        for (double v : work) sum += v;
        r.tickWorkMean = sum / static_cast<double>(work.size());
        r.tickWorkMax = *std::max_element(work.begin(), work.end());
    }
    for (auto& [kind, ms] : r.byKind) ms /= r.ticks ? r.ticks : 1;
    const double span = Seconds(firstTick, lastTick);
    r.measuredSpeed = span > 0 ? static_cast<double>(moved) / span : 0;
    return r;
}

void Print(const Scenario& s, const Result& r, bool speedFigures) {
    std::printf("%s: %d container(s) x %d blocks, %d ticks%s\n", s.name, s.containers, s.blocks, r.ticks,
                s.busyItems ? (", busy: " + std::to_string(s.busyItems) + " x 10 ms of work posted after each tick")
                                  .c_str()
                            : "");
    std::printf("  tick work on the UI thread: mean %.2f ms (%.1f%% of the 20 ms tick), max %.2f ms\n",
                r.tickWorkMean, r.tickWorkMean * 5.0, r.tickWorkMax);
    std::printf("  of which, per tick:");
    for (const auto& [kind, ms] : r.byKind)
        if (ms >= 0.01) std::printf(" [%s %.2f ms]", kind.c_str(), ms);
    std::printf("\n");
    std::printf("  thread CPU per tick (busy work excluded): %.2f ms (%.1f%% of the tick)\n", r.cpuPerTick,
                r.cpuPerTick * 5.0);
    std::printf("  block windows near the views (each tick that moves moves them all): %d\n", r.shownHosts);
    if (speedFigures) {
        std::printf("  pixels moved per tick:");
        for (const auto& [px, n] : r.steps) std::printf(" %d px x %d", px, n);
        std::printf("\n  ticks that moved: %d, ticks that moved nothing: %d\n",
                    r.ticks - (r.steps.count(0) ? r.steps.at(0) : 0), r.steps.count(0) ? r.steps.at(0) : 0);
        std::printf("  measured speed %.2f px/s, set 50.00 px/s (%+.2f%%)\n", r.measuredSpeed,
                    (r.measuredSpeed / 50.0 - 1.0) * 100.0);
    }
    std::printf("  ticks whose move the windows did not follow in the same frame: %d\n", r.notFollowed);
}

// ---- huge contents ---------------------------------------------------------

// `count` blocks of `size` pixels: image blocks, or text blocks of one short
// line each.
std::string HugeContent(int count, int size, bool text) {
    std::vector<pntest::SizedBlock> sized;
    for (int i = 0; i < count; ++i) sized.push_back({"H" + std::to_string(i), size});
    pn::BlockArray records = pntest::SizedImageBlocks(sized);
    if (text)
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].Kind = 0;
            records[i].RTF = L"{\\rtf1\\ansi Line " + std::to_wstring(i) + L"}";
        }
    return pntest::ContentParameter(records);
}

// How long a message pump meant to run 300 ms takes to return while the
// container scrolls by itself: it checks the time only between messages, so
// a long tick or paint delays it.
double PumpReturnMs(double& tickMs, int& ticks) {
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    MSG m;
    for (;;) {
        QueryPerformanceCounter(&now);
        if (Seconds(start, now) * 1000.0 >= 300.0) break;
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        const bool tick = m.message == WM_TIMER && !m.hwnd;
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        TranslateMessage(&m);
        DispatchMessageW(&m);
        QueryPerformanceCounter(&b);
        if (tick) {
            tickMs += Seconds(a, b) * 1000.0;
            ++ticks;
        }
    }
    return Seconds(start, now) * 1000.0;
}

void RunHuge(const char* name, int count, int size, bool text, bool horizontal) {
    pntest::DllPage page(440, 440);
    if (!page.ready) {
        std::printf("  Panelora.dll could not be loaded\n");
        return;
    }
    host::StandInHost& h = page.h;
    h.AddRectangle("R", 10, 10, 400, 400);
    h.Exec(pn::kCreateContainer, {"R", horizontal ? "Horizontal" : "Vertical", "Both", "0", "4"});
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    h.Exec(pn::kEditBlocks, {"R", HugeContent(count, size, text)});
    QueryPerformanceCounter(&b);
    pn::ContainerInstance* c = Record(h.Object("R"));
    if (!c) {
        std::printf("%s: the container was not built\n", name);
        return;
    }
    h.Exec(pn::kAutoScroll, {"R", "7.0", "Down", "1", "0"});
    const std::int32_t before = horizontal ? c->ScrollX : c->ScrollY;
    double worst = 0, sum = 0, tickMs = 0;
    int ticks = 0;
    constexpr int kPumps = 5;
    for (int i = 0; i < kPumps; ++i) {
        const double ms = PumpReturnMs(tickMs, ticks);
        worst = std::max(worst, ms);
        sum += ms;
    }
    const std::int32_t after = horizontal ? c->ScrollX : c->ScrollY;
    int realised = 0;
    for (const pn::BlockRecord& blk : c->Blocks)
        if (blk.HostWnd) ++realised;
    std::printf("%s: %d %s blocks of %d px, %s; content loaded in %.0f ms\n", name, count, text ? "text" : "image",
                size, horizontal ? "horizontal" : "vertical", Seconds(a, b) * 1000.0);
    std::printf("  a 300 ms message pump returned after: mean %.1f ms, worst %.1f ms of %d (400 ms allowed)\n",
                sum / kPumps, worst, kPumps);
    std::printf("  scrolled %d px meanwhile at 350 px/s; %d ticks, %.2f ms each in the timer callback; blocks with "
                "windows: %d\n",
                after - before, ticks, ticks ? tickMs / ticks : 0.0, realised);
    h.Exec(pn::kAutoScrollStop, {"R"});
}

}  // namespace

int main() {
    std::printf("one child-window move on this system: %.3f ms\n", ChildMoveMs());
    PrintTimerCadence("as the system gives it");
    PrintTimerCadenceAtFinerResolution();
    const Scenario scenarios[] = {
        {"idle, one container", 1, 100, 500, 0},
        {"idle, 32 containers", 32, 50, 100, 0},
        {"busy thread, one container", 1, 100, 500, 3},
    };
    for (const Scenario& s : scenarios) {
        const Result r = Run(s);
        Print(s, r, s.containers == 1);
        std::fflush(stdout);
    }
    RunHuge("huge, images", 30000, 40, false, false);
    RunHuge("huge, images", 30000, 40, false, true);
    RunHuge("huge, small texts", 20000, 20, true, false);
    RunHuge("huge, small texts", 20000, 20, true, true);
    std::fflush(stdout);
    return 0;
}
