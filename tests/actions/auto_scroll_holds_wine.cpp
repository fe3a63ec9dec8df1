// The options of "[pnAutoScrollOptions]" through Panelora.dll with the real
// timer and real input: the pointer or the focus holds the scroll and its
// leaving resumes it without catching up, and "motion" follows the system's
// animation setting. The pointer is the display's own, so this program runs
// alone.
#include "container/container_instance.h"
#include "tests/actions/action_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using actiontest::FixtureBlock;
using actiontest::Page;
using actiontest::Record;

std::vector<FixtureBlock> Many(int count) {
    std::vector<FixtureBlock> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back({"Block" + std::to_string(i), 200});
    return blocks;
}

// Speed 7: 7 pixels a 20 ms tick. A resume that caught up the held time
// would move by the catch-up bound of 250 ms, 87 pixels, at once.
constexpr int kStep = 7;

struct Scroller {
    Page p;
    pn::ContainerInstance* r = nullptr;

    explicit Scroller(const char* options) {
        if (!p.ready) return;
        if (options) p.h.variables["[pnAutoScrollOptions]"] = options;
        p.h.AddRectangle("R", 10, 10, 300, 300);
        r = p.Build("R", "Vertical", "Vertical", "0", Many(40));
        // On top, so the pointer over the rectangle is over the container.
        SetWindowPos(p.h.page(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        pntest::Pump(50);
    }
    int Start() { return p.Exec(pn::kAutoScroll, {"R", "7", "Down", "0", "0"}); }
    // A new scroll on the same container without any option.
    void RestartWithoutOptions() {
        p.Exec(pn::kAutoScrollStop, {"R"});
        p.h.variables.erase("[pnAutoScrollOptions]");
        Start();
    }
    POINT CentreOnScreen() const {
        RECT rc{};
        GetWindowRect(r->ScrollHostWnd, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
};

// The pointer goes where a user's mouse would take it; the window under it
// gets the WM_MOUSEMOVE that the move produces.
void MovePointer(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    if (HWND under = WindowFromPoint(screen)) {
        POINT client = screen;
        ScreenToClient(under, &client);
        SendMessageW(under, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    }
    pntest::Pump(0);
}

POINT FarFromThePage(HWND page) {
    RECT rc{};
    GetWindowRect(page, &rc);
    return POINT{rc.right + 200, rc.bottom + 100};
}

// Holds from `hold` until `release`, then checks that the position stood
// still within one tick and that the first move after the release is one
// tick's step, not a catch-up.
void CheckHoldAndResume(const char* name, Scroller& s, const std::function<void()>& hold,
                        const std::function<void()>& release) {
    pn::ContainerInstance* r = s.r;
    ok(s.Start() == 1, "%s: pnAutoScroll returned 0", name);
    const int before = r->ScrollY;
    ok(pntest::WaitUntil([&] { return r->ScrollY > before + 20; }, 2000), "%s: no scroll before the hold (at %d)",
       name, static_cast<int>(r->ScrollY));

    hold();
    const int atHold = r->ScrollY;
    pntest::Pump(500);
    const int held = r->ScrollY;
    ok(held - atHold <= kStep && r->AutoHeld && r->AutoScrolling,
       "%s: held from %d, after 500 ms at %d (held %d, scrolling %d), expected at most %d more", name, atHold, held,
       r->AutoHeld, r->AutoScrolling, kStep);

    release();
    const bool moved = pntest::WaitUntil([&] { return r->ScrollY != held; }, 2000);
    const int first = r->ScrollY - held;
    ok(moved && first > 0 && first <= 2 * kStep, "%s: first move after the release %d pixels, expected 1 to %d",
       name, first, 2 * kStep);
    const int resumed = r->ScrollY;
    ok(pntest::WaitUntil([&] { return r->ScrollY > resumed + 40; }, 2000) && !r->AutoHeld,
       "%s: does not go on after the release (at %d, held %d)", name, static_cast<int>(r->ScrollY), r->AutoHeld);
}

// The system's "show animations" setting, put back however the test ends.
// Changed for this session only: nothing is written to the user's profile.
class AnimationSetting {
public:
    AnimationSetting() { readable_ = SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &original_, 0) != 0; }
    ~AnimationSetting() {
        if (readable_) Set(original_ != FALSE);
    }
    AnimationSetting(const AnimationSetting&) = delete;
    AnimationSetting& operator=(const AnimationSetting&) = delete;

    bool readable() const { return readable_; }
    // Sets it and tells every top-level window, as the system's own
    // settings page does. True when the setting reads back as set.
    bool Set(bool on) {
        SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(on)), 0);
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, 0, SMTO_ABORTIFHUNG, 2000,
                            &result);
        pntest::Pump(0);
        BOOL now = !on;
        SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &now, 0);
        return (now != FALSE) == on;
    }

private:
    BOOL original_ = TRUE;
    bool readable_ = false;
};

}  // namespace

TEST(options_that_do_not_apply_change_nothing) {
    // Options on, but the pointer and the focus elsewhere and animations on:
    // the scroll runs as it does without options.
    AnimationSetting animations;
    if (animations.readable() && !animations.Set(true)) skip("the animation setting cannot be changed");
    Scroller s("hover, focus, motion, sparkle");
    if (!ok(s.r != nullptr, "no container")) return;
    MovePointer(FarFromThePage(s.p.h.page()));
    SetFocus(s.p.h.page());
    ok(s.Start() == 1 && s.r->AutoScrolling, "pnAutoScroll did not start");
    pntest::Pump(500);
    ok(s.r->ScrollY > 40 && !s.r->AutoHeld, "after 500 ms at %d (held %d)", static_cast<int>(s.r->ScrollY),
       s.r->AutoHeld);
}

TEST(pointer_over_the_container_holds_it) {
    Scroller s("Hover");
    if (!ok(s.r != nullptr, "no container")) return;
    const POINT away = FarFromThePage(s.p.h.page());
    MovePointer(away);
    CheckHoldAndResume("hover", s, [&] { MovePointer(s.CentreOnScreen()); }, [&] { MovePointer(away); });

    // Without the option the pointer holds nothing.
    MovePointer(s.CentreOnScreen());
    s.RestartWithoutOptions();
    const int from = s.r->ScrollY;
    pntest::Pump(500);
    ok(s.r->ScrollY > from + 40 && !s.r->AutoHeld, "without the option: from %d to %d in 500 ms, held %d", from,
       static_cast<int>(s.r->ScrollY), s.r->AutoHeld);
    MovePointer(away);
}

TEST(focus_inside_the_container_holds_it) {
    Scroller s("focus");
    if (!ok(s.r != nullptr, "no container")) return;
    MovePointer(FarFromThePage(s.p.h.page()));
    SetFocus(s.p.h.page());
    // A click on a block gives the container the focus; the focus going back
    // to the page releases it.
    CheckHoldAndResume(
        "focus", s,
        [&] {
            HWND block = s.r->Blocks[0].HostWnd;
            SendMessageW(block, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            SendMessageW(block, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            ok(GetFocus() == s.r->ScrollHostWnd, "the click left the focus on %p", static_cast<void*>(GetFocus()));
        },
        [&] { SetFocus(s.p.h.page()); });
}

TEST(pause_at_a_block_survives_a_hold) {
    // A hold during a pause keeps what was left of the pause.
    Scroller s("focus");
    if (!ok(s.r != nullptr, "no container")) return;
    SetFocus(s.p.h.page());
    s.p.Exec(pn::kAutoScrollPause, {"R", "Block1", "600"});
    s.Start();
    ok(pntest::WaitUntil([&] { return s.r->Pausing; }, 2000), "no pause at Block1 (at %d)",
       static_cast<int>(s.r->ScrollY));
    SetFocus(s.r->ScrollHostWnd);
    pntest::Pump(800);
    ok(s.r->Pausing && s.r->ScrollY == 200, "held in the pause: pausing %d at %d", s.r->Pausing,
       static_cast<int>(s.r->ScrollY));
    SetFocus(s.p.h.page());
    const DWORD released = GetTickCount();
    ok(pntest::WaitUntil([&] { return s.r->ScrollY > 200; }, 2000), "still at %d after the release",
       static_cast<int>(s.r->ScrollY));
    // Most of the 600 ms was left when the hold began; a pause whose clock
    // ran on during the hold would end at once.
    const DWORD rest = GetTickCount() - released;
    ok(rest >= 200, "the pause went on for %lu ms after the hold, expected most of 600", rest);
}

TEST(motion_follows_the_animation_setting) {
    AnimationSetting animations;
    if (!animations.readable() || !animations.Set(false)) {
        // A system that does not keep this setting cannot run the case.
        skip("SPI_SETCLIENTAREAANIMATION is not supported here");
        return;
    }
    Scroller s("motion");
    if (!ok(s.r != nullptr, "no container")) return;
    ok(s.Start() == 1, "pnAutoScroll returned 0 with animations off");
    pntest::Pump(300);
    ok(!s.r->AutoScrolling && s.r->ScrollY == 0, "with animations off: scrolling %d at %d", s.r->AutoScrolling,
       static_cast<int>(s.r->ScrollY));

    ok(animations.Set(true), "animations could not be turned on again");
    ok(s.Start() == 1 && s.r->AutoScrolling, "a new pnAutoScroll after turning animations on did not start");
    ok(pntest::WaitUntil([&] { return s.r->ScrollY > 20; }, 2000), "no scroll with animations on (at %d)",
       static_cast<int>(s.r->ScrollY));

    // Turning them off while it runs stops it, as pnAutoScrollStop does.
    ok(animations.Set(false), "animations could not be turned off");
    ok(pntest::WaitUntil([&] { return !s.r->AutoScrolling; }, 1000), "still scrolling after animations went off");
    const int stopped = s.r->ScrollY;
    pntest::Pump(200);
    ok(s.r->ScrollY == stopped && (GetWindowLongW(s.r->ScrollHostWnd, GWL_STYLE) & WS_VSCROLL),
       "after the stop at %d: position %d, bar shown %d", stopped, static_cast<int>(s.r->ScrollY),
       (GetWindowLongW(s.r->ScrollHostWnd, GWL_STYLE) & WS_VSCROLL) != 0);

    // A scroll without the option ignores the setting.
    s.RestartWithoutOptions();
    ok(pntest::WaitUntil([&] { return s.r->ScrollY > stopped + 20; }, 2000), "without the option: at %d",
       static_cast<int>(s.r->ScrollY));
}
