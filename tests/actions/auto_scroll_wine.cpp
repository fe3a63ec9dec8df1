// Automatic scrolling through _nbExecAction with the real 20 ms thread
// timer: speed, hidden bars, stop, the shared timer, pauses, looping, and
// the host's code-2 message and library detach while containers scroll.
#include "tests/support/dll_page.h"
#include "tests/support/wine_support.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using pntest::Record;
using pntest::SizedBlock;

// Four 200-pixel blocks, tops 0, 200, 400, 600: 800 pixels of content.
const std::vector<SizedBlock> kFour = {{"A", 200}, {"B", 200}, {"C", 200}, {"D", 200}};

std::vector<SizedBlock> Many(int count) {
    std::vector<SizedBlock> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back({"Block" + std::to_string(i), 200});
    return blocks;
}

// Counts thread-timer messages (WM_TIMER without a window) while pumping.
// The test itself starts no timer, so every one is the DLL's. (Wine hands
// the callback over in lParam as a handle of its own rather than the
// function's address, so the message cannot be matched to the DLL's code.)
struct TimerWatch {
    int ticks = 0;
    std::set<UINT_PTR> ids;
    std::vector<DWORD> times;  // tick count at each of the DLL's ticks

    static bool FromDll(const MSG& m) { return m.message == WM_TIMER && !m.hwnd; }

    void Pump(DWORD ms) {
        const DWORD start = GetTickCount();
        for (;;) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (FromDll(m)) {
                    ++ticks;
                    ids.insert(m.wParam);
                    times.push_back(GetTickCount());
                }
                TranslateMessage(&m);
                DispatchMessageW(&m);
                if (GetTickCount() - start >= ms) return;
            }
            if (GetTickCount() - start >= ms) return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }

    // Time since `since` that the scroll may have left uncounted: a gap
    // between ticks longer than the catch-up bound of 250 ms (a loaded
    // machine stalls the thread for that long) and the wait after the last
    // tick, which the next tick would have counted. `times` must hold only
    // ticks after `since` (the caller clears it first).
    DWORD Uncounted(DWORD since, DWORD now) const {
        DWORD lost = 0, previous = since;
        for (DWORD t : times) {
            if (t - previous > 250) lost += t - previous - 250;
            previous = t;
        }
        return lost + (now - previous);
    }
};

struct Page : pntest::TestPage {
    TimerWatch timers;

    Page() : TestPage(720, 420) {}

    pn::ContainerInstance* Build(const std::string& rect, int x, const std::string& orientation,
                                 const std::string& bars, const std::vector<SizedBlock>& blocks, int height = 300) {
        h.AddRectangle(rect, x, 10, 300, height);
        return DllPage::Build(rect, orientation, bars, "0", blocks);
    }
    int Start(const std::string& rect, const std::string& speed, const std::string& loop = "0",
              const std::string& hide = "0") {
        return h.Exec(pn::kAutoScroll, {rect, speed, "Down", loop, hide});
    }
    int Stop(const std::string& rect) { return h.Exec(pn::kAutoScrollStop, {rect}); }
    int Pause(const std::string& rect, const std::string& list, const std::string& ms) {
        return h.Exec(pn::kAutoScrollPause, {rect, list, ms});
    }
    // The vertical position as a script reads it.
    int ScriptPos(const std::string& rect) {
        h.Exec(pn::kGetScrollPos, {rect, "Pos", "Across"});
        return std::atoi(h.Variable("[Pos]").c_str());
    }
    bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start >= timeoutMs) return false;
            timers.Pump(5);
        }
        return true;
    }
};

bool VerticalBarShown(HWND wnd) { return (GetWindowLongW(wnd, GWL_STYLE) & WS_VSCROLL) != 0; }

int BarPosition(HWND wnd, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    GetScrollInfo(wnd, bar, &si);
    return si.nPos;
}

}  // namespace

TEST(scrolls_at_the_set_speed) {
    struct Case {
        const char* name;
        const char* speed;
        int tenths;
    } cases[] = {{"1.0", "1.0", 10}, {"3.5", "3.5", 35}, {"0.25 stored as 0.3", "0.25", 3}};
    for (const auto& c : cases) {
        Page p;
        if (!p.ready) return;
        pn::ContainerInstance* r = p.Build("R", 10, "Vertical", "Vertical", Many(30));
        if (!ok(r != nullptr, "%s: no container", c.name)) continue;
        p.timers.times.clear();
        const DWORD start = GetTickCount();
        ok(p.Start("R", c.speed) == 1, "%s: pnAutoScroll returned 0", c.name);
        ok(r->AutoScrolling && r->AutoSpeed == c.tenths, "%s: scrolling %d at %d tenths, expected %d", c.name,
           r->AutoScrolling, static_cast<int>(r->AutoSpeed), c.tenths);
        p.timers.Pump(1500);
        const int pos = p.ScriptPos("R");
        const DWORD now = GetTickCount();
        const DWORD elapsed = now - start;
        // The scroll moves for the time since its last tick, so the position
        // follows the clock even when timer messages come late; only a stall
        // past the catch-up bound loses time. Tenths per 20 ms: a pixel is
        // 200 / tenths milliseconds.
        const DWORD counted = elapsed - p.timers.Uncounted(start, now);
        const int most = static_cast<int>(elapsed * c.tenths / 200);
        const int least = static_cast<int>(counted * c.tenths / 200);
        const int tolerance = 2 + most / 20;
        ok(pos > 0 && pos >= least - tolerance && pos <= most + tolerance,
           "%s: %lu ms (%lu counted) at %d tenths per 20 ms: position %d, expected %d to %d +- %d", c.name,
           elapsed, counted, c.tenths, pos, least, most, tolerance);
        ok(pos == r->ScrollY, "%s: pnGetScrollPos %d but ScrollY %d", c.name, pos, static_cast<int>(r->ScrollY));
    }
}

TEST(hide_bar_and_stop_keep_the_position) {
    struct Case {
        const char* name;
        const char* orientation;
        const char* bars;
    } cases[] = {{"vertical", "Vertical", "Vertical"}, {"horizontal", "Horizontal", "Horizontal"}};
    for (const auto& c : cases) {
        Page p;
        if (!p.ready) return;
        pn::ContainerInstance* r = p.Build("R", 10, c.orientation, c.bars, Many(10));
        if (!ok(r != nullptr, "%s: no container", c.name)) continue;
        const bool vertical = r->Orientation == 0;
        const HWND host = r->ScrollHostWnd;
        auto barShown = [&] { return vertical ? VerticalBarShown(host) : IsWindowVisible(r->HScrollBarWnd) != 0; };
        if (!ok(barShown(), "%s: the bar is not shown before the scroll", c.name)) continue;

        p.Start("R", "7", "0", "1");
        ok(!barShown(), "%s: the bar is still shown after pnAutoScroll with hide bar 1", c.name);
        p.timers.Pump(300);
        ok(!barShown(), "%s: the bar came back while scrolling", c.name);

        ok(p.Stop("R") == 1, "%s: pnAutoScrollStop returned 0", c.name);
        const int stopped = vertical ? r->ScrollY : r->ScrollX;
        ok(stopped > 0, "%s: did not move before the stop", c.name);
        ok(barShown() && !r->AutoHideBar && !r->AutoScrolling, "%s: after the stop bar %d hide %d scrolling %d",
           c.name, barShown(), r->AutoHideBar, r->AutoScrolling);
        p.timers.Pump(200);
        const int later = vertical ? r->ScrollY : r->ScrollX;
        const int bar = vertical ? BarPosition(host, SB_VERT) : BarPosition(r->HScrollBarWnd, SB_CTL);
        ok(later == stopped && bar == stopped, "%s: stopped at %d, then position %d bar %d", c.name, stopped, later,
           bar);
        // The block windows are back at their layout places.
        const HWND first = r->Blocks[1].HostWnd;
        const RECT placed = pntest::RectInParent(first);
        const int offset = vertical ? placed.top : placed.left;
        const int layoutStart = vertical ? r->Blocks[1].LayoutTop : r->Blocks[1].LayoutLeft;
        ok(offset == layoutStart - stopped, "%s: block 1 at %d, expected %d", c.name, offset,
           layoutStart - stopped);
        ok(p.Stop("R") == 1, "%s: a second stop returned 0", c.name);
    }
}

TEST(runs_to_the_end_and_puts_the_bar_back) {
    Page p;
    if (!p.ready) return;
    pn::ContainerInstance* r = p.Build("R", 10, "Vertical", "Vertical", kFour);
    if (!ok(r != nullptr, "no container")) return;
    const int limit = r->ContentHeight - r->ClientHeight;
    p.h.Exec(pn::kSetScrollPos, {"R", std::to_string(limit - 40), ""});
    p.Start("R", "7", "0", "1");
    ok(p.WaitFor([&] { return !r->AutoScrolling; }, 3000), "the scroll did not end (at %d of %d)",
       static_cast<int>(r->ScrollY), limit);
    ok(r->ScrollY == limit && !r->AutoHideBar && VerticalBarShown(r->ScrollHostWnd),
       "ended at %d (expected %d), hide bar %d, bar shown %d", static_cast<int>(r->ScrollY), limit, r->AutoHideBar,
       VerticalBarShown(r->ScrollHostWnd));
    ok(BarPosition(r->ScrollHostWnd, SB_VERT) == limit, "bar position %d, expected %d",
       BarPosition(r->ScrollHostWnd, SB_VERT), limit);
    // The first tick that finds no scrolling container stops the timer.
    p.timers.Pump(60);
    p.timers.ticks = 0;
    p.timers.Pump(200);
    ok(p.timers.ticks == 0, "%d timer ticks after the scroll ended", p.timers.ticks);
}

TEST(two_containers_share_one_timer) {
    Page p;
    if (!p.ready) return;
    pn::ContainerInstance* a = p.Build("A", 10, "Vertical", "Vertical", Many(20));
    pn::ContainerInstance* b = p.Build("B", 330, "Vertical", "Vertical", Many(20));
    if (!ok(a && b, "no containers")) return;
    p.Start("A", "2");
    p.Start("B", "2");
    // A loaded machine paints slowly and delivers fewer ticks: wait for a
    // few, within a bound.
    p.WaitFor([&] { return p.timers.ticks >= 2; }, 3000);
    ok(p.timers.ids.size() == 1 && p.timers.ticks >= 2, "%d timers, %d ticks, expected one timer ticking",
       static_cast<int>(p.timers.ids.size()), p.timers.ticks);

    p.Stop("A");
    const int aStopped = a->ScrollY, bBefore = b->ScrollY;
    p.timers.ticks = 0;
    p.WaitFor([&] { return p.timers.ticks >= 2 && b->ScrollY > bBefore; }, 3000);
    ok(p.timers.ticks >= 2 && b->ScrollY > bBefore && a->ScrollY == aStopped,
       "one stopped: %d ticks, B %d -> %d, A %d -> %d", p.timers.ticks, bBefore, static_cast<int>(b->ScrollY),
       aStopped, static_cast<int>(a->ScrollY));

    p.Stop("B");
    p.timers.Pump(60);
    p.timers.ticks = 0;
    p.timers.Pump(200);
    ok(p.timers.ticks == 0, "%d ticks after both stopped", p.timers.ticks);

    // A new start brings the timer back.
    p.Start("A", "2");
    p.timers.ticks = 0;
    p.timers.Pump(200);
    ok(p.timers.ticks >= 2, "%d ticks after a new start", p.timers.ticks);
}

TEST(start_on_a_scrolling_container_changes_nothing) {
    Page p;
    if (!p.ready) return;
    pn::ContainerInstance* r = p.Build("R", 10, "Vertical", "Vertical", Many(10));
    if (!ok(r != nullptr, "no container")) return;
    p.Start("R", "1.0", "0", "0");
    p.timers.Pump(100);
    ok(p.Start("R", "7", "1", "1") == 1, "the second pnAutoScroll returned 0");
    ok(r->AutoSpeed == 10 && !r->AutoLoop && !r->AutoHideBar && VerticalBarShown(r->ScrollHostWnd),
       "second start took over: speed %d loop %d hide %d", static_cast<int>(r->AutoSpeed), r->AutoLoop,
       r->AutoHideBar);

    struct Case {
        const char* name;
        std::vector<std::string> params;
    } refused[] = {{"unknown rectangle", {"Nope", "1", "Down", "0", "0"}}, {"no parameters", {}}};
    for (const auto& c : refused)
        ok(p.h.Exec(pn::kAutoScroll, c.params) == 0, "%s: pnAutoScroll returned 1", c.name);
    p.h.AddRectangle("Bare", 330, 10, 100, 100);
    ok(p.Start("Bare", "1") == 0 && p.Stop("Bare") == 0 && p.Pause("Bare", "A", "100") == 0,
       "a rectangle without a container was accepted");
    ok(p.Stop("Nope") == 0 && p.Pause("Nope", "A", "100") == 0, "an unknown rectangle was accepted");
}

TEST(pause_settings_before_and_after_the_start) {
    struct Case {
        const char* name;
        bool before;
    } cases[] = {{"set before the start", true}, {"set while scrolling", false}};
    for (const auto& c : cases) {
        Page p;
        if (!p.ready) return;
        pn::ContainerInstance* r = p.Build("R", 10, "Vertical", "Vertical", kFour);
        if (!ok(r != nullptr, "%s: no container", c.name)) continue;
        p.h.Exec(pn::kSetScrollPos, {"R", "170", ""});
        if (c.before) ok(p.Pause("R", "  B , D ", "3000") == 1, "%s: pnAutoScrollPause returned 0", c.name);
        p.Start("R", "1.0");
        if (!c.before) ok(p.Pause("R", "  B , D ", "3000") == 1, "%s: pnAutoScrollPause returned 0", c.name);
        ok(r->PauseList == L"B , D" && r->PauseMs == 3000, "%s: stored '%s' %d", c.name,
           pntest::Show(r->PauseList).c_str(), static_cast<int>(r->PauseMs));

        // At 50 pixels a second B's top (200) is reached after about 0.6 s.
        ok(p.WaitFor([&] { return r->Pausing; }, 2000), "%s: no pause (at %d)", c.name,
           static_cast<int>(r->ScrollY));
        const DWORD paused = GetTickCount();
        ok(r->ScrollY == 200, "%s: paused at %d, expected 200", c.name, static_cast<int>(r->ScrollY));
        p.timers.Pump(2500);
        // A loaded machine can return from the pump late; only a check made
        // inside the 3 s means anything.
        const DWORD checkedAt = GetTickCount() - paused;
        ok(checkedAt >= 2990 || (r->Pausing && r->ScrollY == 200 && p.ScriptPos("R") == 200),
           "%s: after %lu ms pausing %d at %d", c.name, checkedAt, r->Pausing, static_cast<int>(r->ScrollY));
        ok(p.WaitFor([&] { return r->ScrollY > 200; }, 1500), "%s: still at %d after the pause", c.name,
           static_cast<int>(r->ScrollY));
        const DWORD held = GetTickCount() - paused;
        // The pause ends at the first tick after 3 s; a loaded machine may
        // deliver that tick late.
        ok(held >= 2950 && held <= 3600, "%s: held %lu ms, expected 3000", c.name, held);

        // The settings survive a stop and a new start; the pause in progress does not.
        p.Stop("R");
        p.Start("R", "1.0");
        ok(r->PauseList == L"B , D" && r->PauseMs == 3000 && !r->Pausing, "%s: after restart '%s' %d pausing %d",
           c.name, pntest::Show(r->PauseList).c_str(), static_cast<int>(r->PauseMs), r->Pausing);
    }
}

TEST(negative_pause_length_turns_pauses_off) {
    Page p;
    if (!p.ready) return;
    pn::ContainerInstance* r = p.Build("R", 10, "Vertical", "Vertical", kFour);
    if (!ok(r != nullptr, "no container")) return;
    p.h.Exec(pn::kSetScrollPos, {"R", "190", ""});
    ok(p.Pause("R", "B", "-100") == 1 && r->PauseMs == 0, "pause length %d, expected 0",
       static_cast<int>(r->PauseMs));
    p.Start("R", "2.0");
    ok(p.WaitFor([&] { return r->ScrollY > 230; }, 2000) && !r->Pausing, "at %d pausing %d",
       static_cast<int>(r->ScrollY), r->Pausing);
}

TEST(looping_repeats_the_first_blocks_below_the_end) {
    Page p;
    if (!p.ready) return;
    pn::ContainerInstance* r = p.Build("R", 10, "Vertical", "Vertical", kFour);
    if (!ok(r != nullptr, "no container")) return;
    const int length = r->ContentHeight;
    p.h.Exec(pn::kSetScrollPos, {"R", "bottom", ""});
    p.Start("R", "7", "1", "1");

    // Past the last reachable position: block A (top 0) has left the top and
    // is placed one content length lower, right below D.
    const bool past = p.WaitFor([&] { return r->ScrollY > 660 && r->PaintedScrollY == r->ScrollY; }, 3000);
    if (ok(past, "never got past 660 with the windows placed (at %d, painted %d)", static_cast<int>(r->ScrollY),
           static_cast<int>(r->PaintedScrollY))) {
        const int pos = r->ScrollY;
        const RECT a = pntest::RectInParent(r->Blocks[0].HostWnd);
        const RECT d = pntest::RectInParent(r->Blocks[3].HostWnd);
        ok(a.top == length - pos && IsWindowVisible(r->Blocks[0].HostWnd),
           "at %d: block A at %ld visible %d, expected %d", pos, a.top, IsWindowVisible(r->Blocks[0].HostWnd),
           length - pos);
        ok(d.top == 600 - pos, "at %d: block D at %ld, expected %d", pos, d.top, 600 - pos);
    }
    // The position wraps at the whole content length and keeps going.
    ok(p.WaitFor([&] { return r->ScrollY < 100; }, 3000), "no wrap (at %d of %d)", static_cast<int>(r->ScrollY),
       length);
    ok(r->AutoScrolling && !VerticalBarShown(r->ScrollHostWnd), "after the wrap scrolling %d bar shown %d",
       r->AutoScrolling, VerticalBarShown(r->ScrollHostWnd));
    p.timers.Pump(100);
    ok(r->ScrollY >= 0 && r->ScrollY < 300, "after the wrap at %d", static_cast<int>(r->ScrollY));
}

TEST(looping_without_content_does_not_move) {
    Page p;
    if (!p.ready) return;
    pn::ContainerInstance* r = p.Build("R", 10, "Vertical", "Vertical", {});
    if (!ok(r != nullptr, "no container")) return;
    p.Start("R", "7", "1", "0");
    p.timers.Pump(300);
    ok(r->AutoScrolling && r->ScrollY == 0 && p.ScriptPos("R") == 0, "empty looping container at %d",
       static_cast<int>(r->ScrollY));
}

TEST(code_2_while_scrolling_stops_the_timer) {
    Page p;
    if (!p.ready) return;
    ok(p.Build("A", 10, "Vertical", "Vertical", Many(10)) && p.Build("B", 330, "Vertical", "Vertical", Many(10)),
       "no containers");
    p.Start("A", "3", "1", "1");
    p.Start("B", "3");
    p.timers.Pump(100);
    ok(p.h.Message(2) == 0, "_nbMessage(2) did not return 0");
    ok(!Record(p.h.Object("A")) && !Record(p.h.Object("B")), "containers left after code 2");
    p.timers.ticks = 0;
    p.timers.Pump(200);
    ok(p.timers.ticks == 0, "%d timer ticks after code 2", p.timers.ticks);
    ok(p.Start("A", "3") == 0, "pnAutoScroll after code 2 returned 1");
}

TEST(page_closed_while_scrolling) {
    // The host closes the page under a scrolling container: the ticks must
    // not touch the dead windows, and code 2 still stops the timer.
    Page p;
    if (!p.ready) return;
    ok(p.Build("R", 10, "Vertical", "Vertical", Many(10)) != nullptr, "no container");
    p.Start("R", "3", "1", "1");
    p.timers.Pump(100);
    p.h.DestroyPage();
    p.timers.ticks = 0;
    p.timers.Pump(200);
    ok(p.Stop("R") == 0, "pnAutoScrollStop found a container on a closed page");
    p.h.Message(2);
    p.timers.Pump(60);
    p.timers.ticks = 0;
    p.timers.Pump(200);
    ok(p.timers.ticks == 0, "%d timer ticks after code 2", p.timers.ticks);
}

// Runs this program again as a child that leaves two containers scrolling
// when it exits, so the library detaches with the timer running.
TEST(detach_while_scrolling) {
    if (std::strstr(GetCommandLineA(), "--as-child")) {
        Page* p = new Page;  // never destroyed: the process ends with it
        if (!p->ready) return;
        pn::ContainerInstance* r = p->Build("A", 10, "Vertical", "Vertical", Many(10));
        p->Build("B", 330, "Vertical", "Vertical", Many(10));
        p->Start("A", "3", "1", "1");
        p->Start("B", "3");
        p->WaitFor([&] { return r && r->ScrollY > 0; }, 3000);
        ok(r && r->ScrollY > 0, "the child's container did not scroll");
        return;
    }
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = std::string("\"") + self + "\" detach_while_scrolling --as-child 1";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!ok(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi),
            "could not start the child (error %lu)", GetLastError()))
        return;
    const DWORD waited = WaitForSingleObject(pi.hProcess, 30000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ok(waited == WAIT_OBJECT_0 && code == 0, "child ended with wait %lu exit code 0x%lx, expected 0", waited, code);
}
