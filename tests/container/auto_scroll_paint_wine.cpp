// The screen while containers scroll by themselves, through Panelora.dll with
// the real 20 ms timer (and once on Windows' timer cadence, simulated). A
// tick scrolls the view's pixels and paints only the strip it uncovers, so
// after a run of ticks what is on screen must equal a full repaint at the
// same position (a strip left unpainted, a block torn from its background or
// content moved twice all differ), every block window must stand where the
// position places it, and clicks must land on the block that is seen there.
#include "container/container_instance.h"
#include "host/action_table.h"
#include "tests/container/pixel_snapshot.h"
#include "tests/support/dll_page.h"
#include "tests/support/wine_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using pntest::Record;

constexpr int kMargin = 80;  // blocks this far outside the view stay placed

// Text blocks of a few formatted lines on backgrounds of three colours with a
// dark border, so that every row of the view holds something a lost strip
// would show.
pn::BlockArray TextBlocks(int count) {
    static const pn::ColorRef kBackgrounds[] = {0xF0E0D0, 0xD0F0E0, 0xE0D0F0};
    pn::BlockArray blocks;
    for (int i = 0; i < count; ++i) {
        const std::wstring n = std::to_wstring(i);
        pn::BlockRecord b = pntest::TextBlock(
            L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red160\\green20\\blue20;\\red20\\green60\\blue140;}"
            L"\\f0\\fs20\\b Block " + n + L"\\b0  \\cf1 opens at nine\\cf0  and closes \\i an hour earlier\\i0  on "
            L"Fridays; \\cf2 item " + n + L"\\cf0  is at the desk.\\par\\fs16 Bags stay in the lockers.}",
            i);
        b.Name = L"T" + n;
        b.Bg = kBackgrounds[i % 3];
        b.BorderW = 1;
        b.Border = 0x404040;
        b.Margin[0] = 0;
        b.Margin[1] = 6;
        blocks.push_back(b);
    }
    return blocks;
}

// Image blocks without a picture that run a subroutine when clicked.
pn::BlockArray LinkedBlocks(int count) {
    static const pn::ColorRef kBackgrounds[] = {0x3040C0, 0x30C040, 0xC04030, 0x30C0C0};
    pn::BlockArray blocks;
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = pntest::SizedImageBlock({"L" + std::to_string(i), 70}, i);
        b.LinkSub = L"Open";
        b.Bg = kBackgrounds[i % 4];
        blocks.push_back(b);
    }
    return blocks;
}

struct Page : pntest::TestPage {
    Page() : TestPage(680, 330) {
        if (ready) pntest::KeepUncovered(h.page());
    }

    pn::ContainerInstance* Build(const std::string& rect, int x, int w, int height, const std::string& orientation,
                                 const std::string& bars, const pn::BlockArray& blocks) {
        h.AddRectangle(rect, x, 10, w, height);
        Exec(pn::kCreateContainer, {rect, orientation, bars, "0", "4"});
        Exec(pn::kEditBlocks, {rect, pntest::ContentParameter(blocks)});
        return Record(h.Object(rect));
    }

    // Pumps until `ticks` of the DLL's ticks have run and every paint they
    // caused is done (a timer message comes only when nothing else is
    // pending), calling `atTick` with each tick's number. False when the
    // ticks did not come in time.
    bool RunTicks(int ticks, const std::function<void(int)>& atTick = {}) {
        const DWORD start = GetTickCount();
        int seen = 0;
        MSG m;
        while (GetTickCount() - start < 20000u) {
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (seen >= ticks) return true;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            const bool tick = m.message == WM_TIMER && !m.hwnd;
            TranslateMessage(&m);
            DispatchMessageW(&m);
            if (tick && seen < ticks) {
                ++seen;
                if (atTick) atTick(seen);
            }
        }
        return false;
    }

    // Like RunTicks, with the DLL's timer on Windows' cadence. Windows
    // fires a 20 ms thread timer at the second 15.625 ms clock interrupt
    // after the one it last fired at, every 31.25 ms; Wine fires it every
    // 20 ms. This pump simulates Windows: it holds the DLL's timer message
    // until the next such interrupt and dispatches it then (a little late,
    // as Windows' own messages are), and dispatches everything else at once.
    // `atTick` gets the tick's number after the tick ran.
    bool RunTicksOnWindowsCadence(int ticks, const std::function<void(int)>& atTick) {
        LARGE_INTEGER frequency{}, now{};
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&now);
        const double interrupt = static_cast<double>(frequency.QuadPart) * 15.625 / 1000.0;
        const LONGLONG base = now.QuadPart;
        int fired = 0;  // the interrupt the timer last fired at
        auto fireAt = [&] { return base + static_cast<LONGLONG>((fired + 2) * interrupt); };
        MSG held{};
        bool holding = false;
        int seen = 0;
        const DWORD start = GetTickCount();
        while (seen < ticks) {
            if (GetTickCount() - start > 20000u) return false;
            QueryPerformanceCounter(&now);
            const LONGLONG due = fireAt();
            if (holding && now.QuadPart >= due) {
                holding = false;
                fired += 2;
                DispatchMessageW(&held);
                ++seen;
                atTick(seen);
                continue;
            }
            MSG m;
            if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_TIMER && !m.hwnd) {
                    // Wine restarts the timer when its message is taken, so
                    // the one held is always the latest.
                    held = m;
                    holding = true;
                    continue;
                }
                TranslateMessage(&m);
                DispatchMessageW(&m);
                continue;
            }
            const double left =
                static_cast<double>(due - now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
            // The last millisecond is waited out on the counter: the
            // message wait sleeps in whole milliseconds.
            if (holding && left < 1.5) continue;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, left > 2 ? static_cast<DWORD>(left) - 1 : 1, QS_ALLINPUT);
        }
        return true;
    }
};

bool Shown(HWND wnd) { return (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// Where a block belongs along the orientation at the container's position,
// or false when it is too far from the view to be shown.
bool ExpectedPlace(const pn::ContainerInstance& c, const pn::BlockRecord& b, int& place) {
    const bool vertical = c.Orientation == 0;
    const int size = vertical ? b.LayoutHeight : b.LayoutWidth;
    const int client = vertical ? c.ClientHeight : c.ClientWidth;
    int pos = (vertical ? b.LayoutTop - c.ScrollY : b.LayoutLeft - c.ScrollX);
    if (pos + size < -kMargin && c.AutoLoop) pos += vertical ? c.ContentHeight : c.ContentWidth;
    place = pos;
    return pos + size >= -kMargin && pos <= client + kMargin;
}

// Everything a tick must leave behind, checked on a container that scrolls:
// the block windows in their places, the bar's thumb on the position, and
// the screen as a full repaint at the position paints it.
void CheckView(const pn::ContainerInstance& c, const std::string& name) {
    const bool vertical = c.Orientation == 0;
    int misplaced = 0;
    std::string first;
    for (std::size_t i = 0; i < c.Blocks.size(); ++i) {
        const pn::BlockRecord& b = c.Blocks[i];
        auto* host = static_cast<HWND>(b.HostWnd);
        if (b.Hidden || !host) continue;
        int place = 0;
        const bool nearView = ExpectedPlace(c, b, place);
        const RECT r = pntest::RectInParent(host);
        const int at = vertical ? r.top : r.left;
        if (nearView ? (Shown(host) && at == place) : !Shown(host)) continue;
        if (misplaced++ == 0)
            first = "block " + std::to_string(i) + " shown " + std::to_string(Shown(host)) + " at " +
                    std::to_string(at) + ", expected " + (nearView ? std::to_string(place) : "hidden");
    }
    ok(misplaced == 0, "%s: at %d, %d block window(s) out of place, first %s", name.c_str(),
       vertical ? c.ScrollY : c.ScrollX, misplaced, first.c_str());

    // The horizontal bar, shown or hidden, stays along the bottom edge: the
    // scroll must not carry it away with the blocks. (Wine's ScrollWindowEx
    // with SW_SCROLLCHILDREN moves every child that meets the scrolled
    // rectangle, hidden ones too; a hidden bar lies inside it.)
    if (c.HScrollBarWnd) {
        RECT client{};
        GetClientRect(c.ScrollHostWnd, &client);
        const RECT r = pntest::RectInParent(c.HScrollBarWnd);
        ok(r.left == 0 && r.bottom == client.bottom,
           "%s: horizontal bar at (%ld, %ld)-(%ld, %ld), expected its bottom at %ld", name.c_str(), r.left, r.top,
           r.right, r.bottom, client.bottom);
    }

    HWND barWnd = vertical ? c.ScrollHostWnd : c.HScrollBarWnd;
    const int bar = vertical ? SB_VERT : SB_CTL;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (barWnd && (vertical ? c.ScrollbarMode >= 2 : c.HScrollBarWnd != nullptr) && GetScrollInfo(barWnd, bar, &si)) {
        // A looping scroll runs past the bar's last position, where the thumb stays.
        const int last = si.nMax - static_cast<int>(si.nPage) + 1;
        const int expected = std::min(vertical ? c.ScrollY : c.ScrollX, last);
        ok(si.nPos == expected, "%s: bar at %d, expected %d", name.c_str(), si.nPos, expected);
    }

    // The whole scroll host as the rectangle shows it, its bar included: a
    // thumb left where an earlier tick drew it differs too.
    HWND rect = GetParent(c.ScrollHostWnd);
    const pntest::ClientPixels seen = pntest::ClientOnScreen(rect);
    RedrawWindow(c.ScrollHostWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const pntest::ClientPixels fresh = pntest::ClientOnScreen(rect);
    if (!ok(!seen.bits.empty() && seen.w == fresh.w && seen.h == fresh.h, "%s: no pixels read (%dx%d, %dx%d)",
            name.c_str(), seen.w, seen.h, fresh.w, fresh.h))
        return;
    int differing = 0, fx = -1, fy = -1;
    for (int y = 0; y < seen.h; ++y)
        for (int x = 0; x < seen.w; ++x)
            if (seen.At(x, y) != fresh.At(x, y) && differing++ == 0) {
                fx = x;
                fy = y;
            }
    ok(differing == 0, "%s: at %d, %d pixels differ from a full repaint, first (%d, %d): %s on screen, %s repainted",
       name.c_str(), vertical ? c.ScrollY : c.ScrollX, differing, fx, fy,
       differing ? pntest::Hex(seen.At(fx, fy)).c_str() : "", differing ? pntest::Hex(fresh.At(fx, fy)).c_str() : "");
}

}  // namespace

TEST(screen_matches_a_full_repaint_after_ticks) {
    struct Case {
        const char* name;
        const char* orientation;
        const char* bars;
        const char* speed;
        const char* loop;
        const char* hide;
        const char* startAt;  // a pnSetScrollPos argument, "" for the top
        const char* pauseAt;  // a pause block, "" for none
        int ticks;
    } cases[] = {
        {"one pixel a tick", "Vertical", "Vertical", "1.0", "1", "0", "", "", 40},
        {"3.7 pixels a tick", "Vertical", "Vertical", "3.7", "1", "0", "", "", 40},
        {"through the loop's wrap", "Vertical", "Vertical", "7", "1", "0", "bottom", "", 60},
        {"bars hidden", "Vertical", "Both", "2", "1", "1", "", "", 40},
        {"horizontal", "Horizontal", "Horizontal", "2.5", "1", "0", "", "", 40},
        {"through a pause", "Vertical", "Vertical", "3", "1", "0", "", "T1", 60},
    };
    for (const auto& k : cases) {
        Page p;
        if (!p.ready) return;
        const bool horizontal = k.orientation[0] == 'H';
        pn::BlockArray blocks = TextBlocks(horizontal ? 12 : 10);
        if (horizontal)
            for (pn::BlockRecord& b : blocks) b.BlockSize = 150;
        pn::ContainerInstance* c = p.Build("R", 10, 300, 260, k.orientation, k.bars, blocks);
        if (!ok(c != nullptr, "%s: no container", k.name)) continue;
        if (*k.startAt) p.Exec(pn::kSetScrollPos, {"R", k.startAt, ""});
        if (*k.pauseAt) p.Exec(pn::kAutoScrollPause, {"R", k.pauseAt, "200"});
        const int start = horizontal ? c->ScrollX : c->ScrollY;
        p.Exec(pn::kAutoScroll, {"R", k.speed, horizontal ? "Right" : "Down", k.loop, k.hide});
        bool paused = false, moved = false;
        const bool ran = p.RunTicks(k.ticks, [&](int) {
            paused = paused || c->Pausing;
            moved = moved || (horizontal ? c->ScrollX : c->ScrollY) != start;
        });
        ok(ran, "%s: %d ticks did not come", k.name, k.ticks);
        ok(c->AutoScrolling && moved, "%s: scrolling %d, moved %d from %d", k.name, c->AutoScrolling, moved, start);
        if (*k.pauseAt) ok(paused && !c->Pausing, "%s: paused %d, still pausing %d", k.name, paused, c->Pausing);
        CheckView(*c, k.name);
    }
}

// On Windows' timer cadence (simulated: see RunTicksOnWindowsCadence) every
// tick moves by the time since the last one on the scroll's own clock, so a
// 31.25 ms tick at speed 7.0 moves 10 or 11 pixels, never 7 or 14 as whole
// 20 ms periods of the tick count gave; pauses end at their time, and the
// screen still matches a full repaint.
TEST(ticks_on_windows_timer_cadence) {
    struct Case {
        const char* name;
        const char* speed;
        const char* startAt;  // a pnSetScrollPos argument, "" for the top
        const char* pauseAt;  // a pause block, "" for none
        int ticks;
    } cases[] = {
        {"7.0 through the loop's wrap", "7", "bottom", "", 60},
        {"2.5 through a pause", "2.5", "", "T1", 64},
    };
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    const double countsPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;
    for (const auto& k : cases) {
        Page p;
        if (!p.ready) return;
        pn::ContainerInstance* c = p.Build("R", 10, 300, 260, "Vertical", "Vertical", TextBlocks(10));
        if (!ok(c != nullptr, "%s: no container", k.name)) continue;
        if (*k.startAt) p.Exec(pn::kSetScrollPos, {"R", k.startAt, ""});
        if (*k.pauseAt) {
            // 8 pixels before the block: at 125 px/s the third tick reaches it.
            p.Exec(pn::kSetScrollPos, {"R", std::to_string(c->Blocks[1].LayoutTop - 8), ""});
            p.Exec(pn::kAutoScrollPause, {"R", k.pauseAt, "200"});
        }
        p.Exec(pn::kAutoScroll, {"R", k.speed, "Down", "1", "0"});
        const double pxPerCount = 5.0 * c->AutoSpeed / static_cast<double>(frequency.QuadPart);

        std::int64_t clock = c->AutoClock, pauseEnd = 0;
        int position = c->ScrollY, pauses = 0, worstTick = 0, worstMoved = 0;
        double worst = 0, worstExpected = 0, intervals = 0, offClock = 0;
        std::string wrong;
        std::map<int, int> steps;  // pixels a tick moved -> ticks
        const bool ran = p.RunTicksOnWindowsCadence(k.ticks, [&](int tick) {
            LARGE_INTEGER now{};
            QueryPerformanceCounter(&now);
            // The scroll's clock is the counter this test reads.
            offClock = std::max(offClock, std::fabs(static_cast<double>(now.QuadPart - c->AutoClock)) / countsPerMs);
            int moved = c->ScrollY - position;
            if (moved < 0) moved += c->ContentHeight;  // the loop wrapped
            const std::int64_t elapsed = c->AutoClock - clock;
            intervals += static_cast<double>(elapsed) / countsPerMs;
            if (c->Pausing && pauseEnd != c->PauseUntil) {
                // A pause begins in this tick and lasts 200 ms from when the
                // scroll reached the block, inside the tick.
                const double rest = static_cast<double>(c->PauseUntil - c->AutoClock) / countsPerMs;
                if (rest > 200.0 || rest < 200.0 - static_cast<double>(elapsed) / countsPerMs - 0.01)
                    wrong = "a pause that began at tick " + std::to_string(tick) + " ends " + std::to_string(rest) +
                            " ms after it";
                pauseEnd = c->PauseUntil;
                ++pauses;
            } else if (c->Pausing) {
                if (moved != 0 && wrong.empty()) wrong = "moved " + std::to_string(moved) + " px in the pause";
            } else {
                // A tick that ends a pause moves for the time since its end.
                const std::int64_t from = pauseEnd > clock ? pauseEnd : clock;
                const double expected = static_cast<double>(c->AutoClock - from) * pxPerCount;
                if (std::fabs(moved - expected) > worst) {
                    worst = std::fabs(moved - expected);
                    worstTick = tick;
                    worstMoved = moved;
                    worstExpected = expected;
                }
            }
            ++steps[moved];
            clock = c->AutoClock;
            position = c->ScrollY;
        });
        ok(ran, "%s: %d ticks did not come", k.name, k.ticks);
        const double mean = intervals / k.ticks;
        std::string stepText;
        for (const auto& [px, n] : steps) stepText += " " + std::to_string(px) + " px x " + std::to_string(n);
        std::printf("  %s: ticks %.2f ms apart, worst tick %.2f px off speed x time; moved%s\n", k.name, mean, worst,
                    stepText.c_str());
        ok(mean > 30.0 && mean < 40.0 && offClock < 50.0,
           "%s: ticks %.2f ms apart on the scroll's clock (31.25 simulated), its clock %.1f ms off the counter",
           k.name, mean, offClock);
        ok(worst < 1.0, "%s: tick %d moved %d px for %.2f px of time (%.2f px off, at most 1 allowed)", k.name,
           worstTick, worstMoved, worstExpected, worst);
        if (*k.pauseAt)
            ok(pauses == 1 && wrong.empty() && !c->Pausing, "%s: %d pauses, still pausing %d; %s", k.name, pauses,
               c->Pausing, wrong.c_str());
        CheckView(*c, k.name);
    }
}

// The page is covered, moved or resized, or the container's rectangle
// resized, while two containers on it scroll.
TEST(two_containers_with_their_page_disturbed) {
    struct Case {
        const char* name;
        std::function<void(Page&, bool)> disturb;  // false: undo
    } cases[] = {
        {"page covered",
         [](Page& p, bool on) {
             static HWND cover = nullptr;
             if (on) {
                 RECT r{};
                 GetWindowRect(p.h.page(), &r);
                 cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE,
                                         r.left + 60, r.top + 80, 420, 120, nullptr, nullptr, nullptr, nullptr);
             } else if (cover) {
                 DestroyWindow(cover);
                 cover = nullptr;
             }
         }},
        {"page moved",
         [](Page& p, bool on) {
             RECT r{};
             GetWindowRect(p.h.page(), &r);
             SetWindowPos(p.h.page(), nullptr, r.left + (on ? 37 : -37), r.top + (on ? -23 : 23), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"page shrunk and grown",
         [](Page& p, bool on) {
             RECT r{};
             GetWindowRect(p.h.page(), &r);
             SetWindowPos(p.h.page(), nullptr, 0, 0, r.right - r.left + (on ? -250 : 250),
                          r.bottom - r.top + (on ? -100 : 100), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"rectangle resized",
         [](Page& p, bool on) {
             SetWindowPos(p.h.Object("A"), nullptr, 0, 0, on ? 260 : 300, on ? 220 : 260,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
    };
    for (const auto& k : cases) {
        Page p;
        if (!p.ready) return;
        pn::ContainerInstance* a = p.Build("A", 10, 300, 260, "Vertical", "Vertical", TextBlocks(10));
        pn::ContainerInstance* b = p.Build("B", 330, 300, 260, "Vertical", "Both", TextBlocks(8));
        if (!ok(a && b, "%s: no containers", k.name)) continue;
        p.Exec(pn::kAutoScroll, {"A", "1.3", "Down", "1", "0"});
        p.Exec(pn::kAutoScroll, {"B", "2.1", "Down", "1", "1"});
        const bool ran = p.RunTicks(45, [&](int tick) {
            if (tick == 10) k.disturb(p, true);
            if (tick == 25) k.disturb(p, false);
        });
        ok(ran, "%s: the ticks did not come", k.name);
        CheckView(*a, std::string(k.name) + ", A");
        CheckView(*b, std::string(k.name) + ", B");
    }
}

// Containers that scroll alike move their thumbs on the same ticks, and a
// tick repaints only some of their bars; every thumb still reaches the
// screen a few ticks later, and the bars then match a full repaint.
TEST(thumbs_of_containers_scrolling_alike_reach_the_screen) {
    Page p;
    if (!p.ready) return;
    const char* names[] = {"A", "B", "C"};
    pn::ContainerInstance* c[3] = {};
    for (int i = 0; i < 3; ++i) c[i] = p.Build(names[i], 10 + i * 220, 200, 260, "Vertical", "Vertical", TextBlocks(10));
    if (!ok(c[0] && c[1] && c[2], "no containers")) return;
    for (const char* name : names) p.Exec(pn::kAutoScroll, {name, "1.5", "Down", "1", "0"});
    int waited = 0;
    auto anyWaiting = [&] { return c[0]->BarRepaintPending || c[1]->BarRepaintPending || c[2]->BarRepaintPending; };
    ok(p.RunTicks(40, [&](int) { waited += anyWaiting() ? 1 : 0; }), "the ticks did not come");
    // Alike from the first tick, so some thumb had to wait.
    ok(waited > 0, "no thumb ever waited for a later tick");
    int more = 0;
    while (anyWaiting() && more < 12 && p.RunTicks(1)) ++more;
    if (!ok(!anyWaiting(), "thumbs still waiting %d ticks after the run", more)) return;
    for (int i = 0; i < 3; ++i) CheckView(*c[i], names[i]);
}

// Containers that start scrolling as soon as they are loaded still measure
// their texts and give the blocks around their views windows between the
// ticks: their idle work takes turns and comes to an end.
TEST(idle_work_of_containers_scrolling_together_ends) {
    Page p;
    if (!p.ready) return;
    const char* names[] = {"A", "B", "C"};
    pn::ContainerInstance* c[3] = {};
    for (int i = 0; i < 3; ++i) {
        c[i] = p.Build(names[i], 10 + i * 220, 200, 260, "Vertical", "Vertical", TextBlocks(60));
        if (c[i]) p.Exec(pn::kAutoScroll, {names[i], "2", "Down", "1", "0"});
    }
    if (!ok(c[0] && c[1] && c[2], "no containers")) return;
    auto idle = [&] {
        for (const pn::ContainerInstance* k : c)
            if (k->MeasurePending || k->RealisePending) return false;
        return true;
    };
    int ticks = 0;
    while (!idle() && ticks < 1500 && p.RunTicks(1)) ++ticks;
    ok(idle(), "idle work still pending after %d ticks", ticks);
    for (int i = 0; i < 3; ++i) {
        ok(c[i]->AutoScrolling, "%s: the scroll stopped", names[i]);
        CheckView(*c[i], names[i]);
    }
}

// A click where a linked block is seen lands on that block while the
// container scrolls, also after the loop wrapped.
TEST(linked_block_clicked_while_scrolling) {
    Page p;
    if (!p.ready) return;
    pn::ContainerInstance* c = p.Build("R", 10, 300, 260, "Vertical", "Vertical", LinkedBlocks(8));
    if (!ok(c != nullptr, "no container")) return;
    p.Exec(pn::kSetScrollPos, {"R", "bottom", ""});
    p.Exec(pn::kAutoScroll, {"R", "4.5", "Down", "1", "0"});
    int clicks = 0;
    p.RunTicks(70, [&](int tick) {
        if (tick % 10 != 0) return;
        // The block under the view's point (150, 130), by the layout.
        int expected = -1;
        for (std::size_t i = 0; i < c->Blocks.size(); ++i) {
            int place = 0;
            if (ExpectedPlace(*c, c->Blocks[i], place) && place <= 130 && 130 < place + c->Blocks[i].LayoutHeight)
                expected = static_cast<int>(i);
        }
        POINT pt{150, 130};
        ClientToScreen(c->ScrollHostWnd, &pt);
        HWND under = WindowFromPoint(pt);
        ScreenToClient(under, &pt);
        p.h.scripts.clear();
        SendMessageW(under, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageW(under, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        const std::string clicked = p.h.Variable("[pnClickedBlock]");
        const std::string want = expected >= 0 ? "L" + std::to_string(expected) : "<none>";
        ok(clicked == want && p.h.scripts.size() == 1, "tick %d at %d: clicked '%s' (%u scripts), expected '%s'",
           tick, c->ScrollY, clicked.c_str(), static_cast<unsigned>(p.h.scripts.size()), want.c_str());
        ++clicks;
    });
    ok(clicks == 7, "%d clicks made, expected 7", clicks);
    CheckView(*c, "after the clicks");
}
