// Two states the random exerciser reached when it was built with clang (whose
// walks then differed from GCC's), replayed as a publication and a reader
// reach them: a container whose horizontal bar is taller than the container
// is never scrolled by the wheel, and content that shrinks below the view
// under a vertical bar brings the view back to its end. Drives Panelora.dll
// through the stand-in host; the wheel is real input at a screen point.
#include "tests/support/dll_page.h"
#include "tests/support/wine_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A wheel notch (or several) where the pointer is: Windows sends it to the
// window under the pointer.
void WheelAt(POINT screen, int notches) {
    SetCursorPos(screen.x, screen.y);
    pntest::Pump(20);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA * notches);
    SendInput(1, &in, sizeof in);
    pntest::Pump(100);
}

POINT CentreOf(HWND wnd) {
    RECT rc{};
    GetWindowRect(wnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

std::string ScrollPos(pntest::DllPage& p, const std::string& rect) {
    p.h.variables.erase("[Y]");
    p.Exec(pn::kGetScrollPos, {rect, "Y", ""});
    return p.h.variables["[Y]"];
}

}  // namespace

TEST(a_bar_taller_than_the_container_leaves_nothing_to_scroll) {
    pntest::DllPage p(400, 200);
    if (!ok(p.ready, "the host did not start (error %lu)", p.loadError)) return;
    p.h.AddRectangle("R", 20, 20, 300, 90, RGB(255, 255, 255));
    // Both bars, 100 pixels thick, on a container 90 pixels high: the
    // horizontal bar covers the whole view, and there is no content.
    p.Exec(pn::kCreateContainer, {"R", "Vertical", "Both", "100", "8"});
    p.Exec(pn::kEditBlocks, {"R", ""});
    const pn::ContainerInstance* c = pntest::Record(p.h.Object("R"));
    if (!ok(c && c->ScrollHostWnd, "no container")) return;
    WheelAt(CentreOf(c->ScrollHostWnd), 3);
    const std::string y = ScrollPos(p, "R");
    ok(y == "0" && c->ScrollY == 0, "after the wheel: position '%s' (%d) with content %d in a %d-pixel view", y.c_str(),
       c->ScrollY, c->ContentHeight, c->ClientHeight);
}

TEST(content_that_shrinks_under_the_bar_keeps_its_end_in_view) {
    pntest::DllPage p(400, 400);
    if (!ok(p.ready, "the host did not start (error %lu)", p.loadError)) return;
    HWND rect = p.h.AddRectangle("R", 20, 20, 160, 300, RGB(255, 255, 255));
    // Image blocks without a size are as tall as the view: ten of them make
    // the content ten views long, and a lower view makes them lower.
    std::vector<pntest::SizedBlock> blocks;
    for (int i = 0; i < 10; ++i) blocks.push_back({"B" + std::to_string(i), 0});
    const pn::ContainerInstance* c = p.Build("R", "Vertical", "Vertical", "8", blocks);
    if (!ok(c && c->ScrollHostWnd, "no container")) return;
    p.Exec(pn::kSetScrollPos, {"R", "bottom", ""});
    const int endBefore = c->ScrollY, contentBefore = c->ContentHeight;

    MoveWindow(rect, 20, 20, 160, 60, TRUE);
    pntest::Pump(50);
    const int view = c->ClientHeight, limit = std::max(0, c->ContentHeight - view);
    ok(endBefore > 2000 && c->ContentHeight < contentBefore && c->ScrollY == limit,
       "at the end %d of %d, then position %d in content %d seen through %d pixels (expected %d)", endBefore,
       contentBefore, c->ScrollY, c->ContentHeight, view, limit);
    // The last block is what the view shows.
    const pn::BlockRecord& last = c->Blocks.back();
    RECT shown{}, host{};
    GetWindowRect(c->ScrollHostWnd, &host);
    if (last.HostWnd) GetWindowRect(reinterpret_cast<HWND>(last.HostWnd), &shown);
    RECT both{};
    ok(last.HostWnd && IsWindowVisible(reinterpret_cast<HWND>(last.HostWnd)) && IntersectRect(&both, &shown, &host),
       "the last block at (%ld,%ld)-(%ld,%ld) is not in the view (%ld,%ld)-(%ld,%ld)", shown.left, shown.top,
       shown.right, shown.bottom, host.left, host.top, host.right, host.bottom);
}
