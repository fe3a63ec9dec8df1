// A finger pan over every kind of window in a container scrolls the
// container. Wine delivers no touch, so what Windows sends is fed instead,
// to the window under the finger (WindowFromPoint at the finger's screen
// point), as Windows addresses it:
// - WM_GESTURE, the messages of a window that does not take touch or
//   pointer input itself: GID_BEGIN, GID_PAN with GF_BEGIN at the first
//   point, GID_PAN moves, GID_PAN with GF_INERTIA as the system carries the
//   pan on after the finger lifts, GID_PAN with GF_END, GID_END. The handle
//   in lParam can only be read with GetGestureInfo, which Wine does not
//   implement, so the container's reader and closer are stand-ins here that
//   hand out each step's point and flags and count the handles released.
// - The scroll requests of the system's legacy pan support, which maps a
//   pan to WM_VSCROLL / WM_HSCROLL for the window under the finger: line
//   requests and the end, and a thumb position in the window's own range.
// The finger's point is the display's, so the program runs on a screen of
// its own (tests/CMakeLists.txt).
#include "container/scroll_input.h"
#include "tests/container/container_fixture.h"
#include "tests/container/png_writer.h"
#include "tests/support/real_input.h"

#include <richedit.h>

#include <string>
#include <vector>

namespace {

using pntest::ContainerBox;

// The gesture steps the stand-in reader hands out: lParam k is step k.
std::vector<GESTUREINFO> g_steps;
int g_reads = 0, g_closed = 0;

BOOL WINAPI ReadStep(HGESTUREINFO handle, PGESTUREINFO info) {
    const auto k = reinterpret_cast<std::size_t>(handle) - 1;
    if (!info || info->cbSize != sizeof(GESTUREINFO) || k >= g_steps.size()) return FALSE;
    ++g_reads;
    *info = g_steps[k];
    return TRUE;
}

BOOL WINAPI CloseStep(HGESTUREINFO) {
    ++g_closed;
    return TRUE;
}

// The container reads the fed steps while it lives, and the system's
// functions again however the test ends.
struct FedGestures {
    FedGestures() {
        pn::ReadGestureInfo = ReadStep;
        pn::CloseGestureInfo = CloseStep;
    }
    ~FedGestures() {
        pn::ReadGestureInfo = GetGestureInfo;
        pn::CloseGestureInfo = CloseGestureInfoHandle;
    }
    FedGestures(const FedGestures&) = delete;
    FedGestures& operator=(const FedGestures&) = delete;
};

GESTUREINFO Gesture(DWORD id, DWORD flags, POINT at) {
    GESTUREINFO g{};
    g.cbSize = sizeof g;
    g.dwID = id;
    g.dwFlags = flags;
    g.ptsLocation.x = static_cast<SHORT>(at.x);
    g.ptsLocation.y = static_cast<SHORT>(at.y);
    return g;
}

// A pan from `from` by (dx, dy) in all: three finger moves, two of inertia
// and the end. Sent to the window under the first point, which keeps the
// gesture however far the finger goes. The count of steps the container
// read and released.
struct PanResult {
    HWND target;
    int read, closed, panSteps;
};

PanResult Pan(POINT from, int dx, int dy) {
    const auto along = [&](int part) { return POINT{from.x + dx * part / 8, from.y + dy * part / 8}; };
    g_steps = {Gesture(GID_BEGIN, 0, from),
               Gesture(GID_PAN, GF_BEGIN, from),
               Gesture(GID_PAN, 0, along(2)),
               Gesture(GID_PAN, 0, along(4)),
               Gesture(GID_PAN, 0, along(5)),
               Gesture(GID_PAN, GF_INERTIA, along(7)),
               Gesture(GID_PAN, GF_INERTIA, along(8)),
               Gesture(GID_PAN, GF_END, along(8)),
               Gesture(GID_END, 0, along(8))};
    g_reads = g_closed = 0;
    HWND target = WindowFromPoint(from);
    for (std::size_t k = 0; k < g_steps.size(); ++k)
        SendMessageW(target, WM_GESTURE, g_steps[k].dwID, static_cast<LPARAM>(k + 1));
    pntest::Pump(0);
    int panSteps = 0;
    for (const GESTUREINFO& g : g_steps) panSteps += g.dwID == GID_PAN ? 1 : 0;
    return {target, g_reads, g_closed, panSteps};
}

std::wstring Picture() {
    const std::wstring path = pntest::ScratchFolder(L"pn_finger_pan") + L"tile.png";
    pntest::WriteSolidPng(path, 8, 8, 0xFF2B7A9B);
    return path;
}

// Text of each behaviour and a picture, in either orientation.
std::vector<pn::BlockRecord> Blocks() {
    std::vector<pn::BlockRecord> blocks;
    for (int i = 0; i < 12; ++i) {
        pn::BlockRecord b = pntest::TextBlock(pntest::Paragraphs(6), i);
        b.BlockSize = 150;
        if (i % 4 == 1) b.Selectable = 1;
        if (i % 4 == 2) b.BgImgPath = Picture();
        if (i % 4 == 3) {
            b.Kind = 1;
            b.ImgPath = Picture();
        }
        blocks.push_back(b);
    }
    return blocks;
}

// The middle of what the view shows of a window inside the scroll host.
POINT CentreOf(HWND wnd, HWND scrollHost) {
    RECT rc{}, view{};
    GetWindowRect(wnd, &rc);
    GetClientRect(scrollHost, &view);
    MapWindowPoints(scrollHost, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
    IntersectRect(&rc, &rc, &view);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The first block of this kind after the first two (so that the view can
// be put a little before it): "picture", "plain", "selectable" or
// "transparent"; -1 when there is none.
int BlockOfKind(ContainerBox& box, const std::string& kind) {
    for (int i = 2; i < box.c->BlockCount(); ++i) {
        const pn::BlockRecord& b = box.block(i);
        const bool transparent = !b.BgImgPath.empty();
        if (b.Kind == 1 ? kind == "picture"
                        : (kind == "plain" && !b.Selectable && !transparent) ||
                              (kind == "selectable" && b.Selectable) || (kind == "transparent" && transparent))
            return i;
    }
    return -1;
}

// Puts the view 40 pixels before block `i` and returns the window a finger
// on it touches: its text window, or its block host for a picture.
HWND ShowBlock(ContainerBox& box, int i) {
    const bool strip = box.c->Orientation == 1;
    const pn::BlockRecord& b = box.block(i);
    (strip ? box.c->ScrollX : box.c->ScrollY) = (strip ? b.LayoutLeft : b.LayoutTop) - 40;
    pn::LayoutContainer(*box.c);
    pn::UpdateVisibleBlocks(*box.c);
    pntest::Pump(20);
    return b.Kind == 1 ? box.hostOf(i) : box.textOf(i);
}

int TextScroll(HWND text) {
    POINT at{};
    SendMessageW(text, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
    return at.y;
}

}  // namespace

TEST(a_pan_over_any_window_scrolls_the_container) {
    FedGestures fed;
    struct Case {
        const char* name;
        int orientation, mode;
        const char* under;  // the kind of block under the finger, or "gap"
        int dx, dy;         // the finger's travel
        int scrollX, scrollY;  // the expected move of the content
    } cases[] = {
        {"vertical: up over plain text", 0, 2, "plain", 0, -96, 0, 96},
        {"vertical: down over selectable text", 0, 2, "selectable", 0, 64, 0, -64},
        {"vertical: up over transparent text", 0, 2, "transparent", 0, -80, 0, 80},
        {"vertical: up over a picture", 0, 2, "picture", 0, -40, 0, 40},
        {"vertical: up over the gap", 0, 2, "gap", 0, -48, 0, 48},
        {"vertical: sideways moves nothing", 0, 2, "plain", -80, 0, 0, 0},
        {"strip: left over plain text", 1, 1, "plain", -120, 0, 120, 0},
        {"strip: right over a picture", 1, 1, "picture", 72, 0, -72, 0},
        {"strip: left over transparent text", 1, 1, "transparent", -56, 8, 56, 0},
        {"no bars: nothing moves", 0, 0, "plain", 0, -96, 0, 0},
    };
    for (const auto& k : cases) {
        ContainerBox box(420, 260, k.orientation, k.mode, 10);
        if (!box.Load(Blocks())) continue;
        SetWindowPos(box.host.page(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // The view a little before the block, away from either end, so
        // that both directions can move.
        const bool gap = std::string(k.under) == "gap";
        const int i = BlockOfKind(box, gap ? "plain" : k.under);
        HWND wnd = i >= 0 ? ShowBlock(box, i) : nullptr;
        if (!ok(wnd != nullptr, "%s: block %d of the kind %s has no window", k.name, i, k.under)) continue;
        POINT finger = CentreOf(wnd, box.scrollHost());
        if (gap) {
            // Just after the block, in the gap before the next one.
            const RECT host = pntest::RectInParent(box.hostOf(i));
            finger = k.orientation == 1 ? POINT{host.right + box.c->BlockGap / 2, (host.top + host.bottom) / 2}
                                        : POINT{(host.left + host.right) / 2, host.bottom + box.c->BlockGap / 2};
            ClientToScreen(box.scrollHost(), &finger);
        }
        const int x0 = box.c->ScrollX, y0 = box.c->ScrollY;
        const PanResult pan = Pan(finger, k.dx, k.dy);
        const int movedX = box.c->ScrollX - x0, movedY = box.c->ScrollY - y0;
        ok(movedX == k.scrollX && movedY == k.scrollY,
           "%s: a pan of (%d, %d) from (%ld, %ld) over %s moved the content (%d, %d), expected (%d, %d)", k.name,
           k.dx, k.dy, finger.x, finger.y, pntest::ClassOf(pan.target).c_str(), movedX, movedY, k.scrollX,
           k.scrollY);
        // Every pan step the container took is released by it; the begin
        // and end of the gesture, and a pan it does not take, are left to
        // the default procedure, which releases them.
        const int expectedReads = k.mode == 0 ? 0 : pan.panSteps;
        ok(pan.read == expectedReads && pan.closed == expectedReads, "%s: %d steps read, %d released, expected %d",
           k.name, pan.read, pan.closed, expectedReads);
        for (int i = 0; i < box.c->BlockCount(); ++i)
            if (HWND text = box.textOf(i))
                ok(TextScroll(text) == 0, "%s: block %d's text scrolled by itself to %d", k.name, i, TextScroll(text));
    }
}

TEST(legacy_pan_requests_reach_the_scroll_host) {
    struct Case {
        const char* name;
        int orientation, mode;
        UINT msg;
        WORD codes[4];
        int count;
        int scrollX, scrollY;
    } cases[] = {
        {"vertical: three lines down and the end", 0, 2, WM_VSCROLL, {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL},
         4, 0, 60},
        {"vertical: a page up", 0, 2, WM_VSCROLL, {SB_PAGEUP, SB_ENDSCROLL}, 2, 0, -260},
        {"vertical: a thumb position in the text's own range moves nothing", 0, 2, WM_VSCROLL,
         {SB_THUMBPOSITION, SB_ENDSCROLL}, 2, 0, 0},
        {"strip: two lines right", 1, 1, WM_HSCROLL, {SB_LINERIGHT, SB_LINERIGHT, SB_ENDSCROLL}, 3, 40, 0},
        {"strip: vertical requests move nothing", 1, 1, WM_VSCROLL, {SB_LINEDOWN, SB_ENDSCROLL}, 2, 0, 0},
    };
    for (const auto& k : cases) {
        ContainerBox box(420, 260, k.orientation, k.mode, 10);
        if (!box.Load(Blocks())) continue;
        SetWindowPos(box.host.page(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        const int i = BlockOfKind(box, "plain");
        HWND text = i >= 0 ? ShowBlock(box, i) : nullptr;
        if (!ok(text != nullptr, "%s: no plain text in the view", k.name)) continue;
        const POINT finger = CentreOf(text, box.scrollHost());
        HWND target = WindowFromPoint(finger);
        const int x0 = box.c->ScrollX, y0 = box.c->ScrollY;
        for (int i = 0; i < k.count; ++i) SendMessageW(target, k.msg, MAKEWPARAM(k.codes[i], 40), 0);
        pntest::Pump(0);
        const int movedX = box.c->ScrollX - x0, movedY = box.c->ScrollY - y0;
        ok(movedX == k.scrollX && movedY == k.scrollY && TextScroll(text) == 0,
           "%s: %d requests to %s moved the content (%d, %d), expected (%d, %d); the text scrolled to %d", k.name,
           k.count, pntest::ClassOf(target).c_str(), movedX, movedY, k.scrollX, k.scrollY, TextScroll(text));
    }
}
