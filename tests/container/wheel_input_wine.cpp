// The wheel, the tilt wheel, clicks and keys as a reader gives them, through
// Panelora.dll as the host loads it: real input (SendInput at screen points,
// tests/support/real_input.h), which the system routes to the window under
// the pointer, over every region of a vertical, a horizontal and a two-bar
// container: each block kind and text behaviour, a border, padding, the gap
// between blocks, the container's bars, a block's own bar and a focused
// selectable block. Each row reads the position change back from the
// record and the bars, and checks that no text window scrolled or zoomed
// by itself. The program moves the display's pointer, so it runs on a
// screen of its own (tests/CMakeLists.txt).
#include "container/container_instance.h"
#include "host/action_table.h"
#include "tests/container/png_writer.h"
#include "tests/support/dll_page.h"
#include "tests/support/real_input.h"
#include "tests/support/wine_support.h"

#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pntest::RealInput;
using pntest::Record;

constexpr int kNotch = 120;

int BarPosition(HWND wnd, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    if (!wnd || !GetScrollInfo(wnd, bar, &si)) return -1;
    return si.nPos;
}

// RTF of `count` short lines.
std::wstring Lines(int count) {
    std::wstring rtf = L"{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i) rtf += (i ? L"\\par Line " : L"Line ") + std::to_wstring(i);
    return rtf + L"}";
}

std::wstring Picture() {
    static const std::wstring path = [] {
        const std::wstring p = pntest::ScratchFolder(L"pn_wheel_input") + L"tiles.png";
        pntest::WriteSolidPng(p, 16, 16, 0xFF3A6EA5);
        return p;
    }();
    return path;
}

pn::BlockRecord Text(const wchar_t* name, int lines, int selectable = 0) {
    pn::BlockRecord b = pntest::TextBlock(Lines(lines));
    b.Name = name;
    b.Selectable = selectable;
    b.BlockSize = 150;
    return b;
}

// The block a row points at, with a border and padding wide enough to aim at.
pn::BlockRecord Framed(const wchar_t* name, int lines) {
    pn::BlockRecord b = Text(name, lines);
    b.BorderW = 6;
    b.Border = 0x6E3A1F;
    for (int& p : b.Pad) p = 12;
    return b;
}

pn::BlockRecord Image(const wchar_t* name) {
    pn::BlockRecord b = pntest::ImageBlock();
    b.Name = name;
    b.ImgPath = Picture();
    b.ImgLayout = 3;
    b.BlockSize = 150;
    return b;
}

// Text over a background picture: the transparent text window.
pn::BlockRecord SeeThrough(const wchar_t* name, int lines) {
    pn::BlockRecord b = Text(name, lines);
    b.BgImgPath = Picture();
    b.BgImgLayout = 3;
    return b;
}

// The same kinds of block in each container; the two-bar one gets texts
// taller than their blocks, so each has its own bar with a range.
pn::BlockArray Blocks(int lines) {
    return {Text(L"Lead", 8),        Framed(L"Plain", lines), Image(L"Picture"),   Text(L"Chosen", lines, 1),
            SeeThrough(L"Glass", lines), Text(L"Tail1", 10), Text(L"Tail2", 10), Text(L"Tail3", 10)};
}

enum class Region { Text, Border, Padding, Host, GapAfter, ContainerBar, BlockBar };
enum class Input { NotchDown, NotchUp, TiltRight, TiltLeft, CtrlNotchDown, KeyDown, KeyRight };

const char* ShowInput(Input in) {
    switch (in) {
    case Input::NotchDown: return "a notch down";
    case Input::NotchUp: return "a notch up";
    case Input::TiltRight: return "a tilt right";
    case Input::TiltLeft: return "a tilt left";
    case Input::CtrlNotchDown: return "Ctrl and a notch down";
    case Input::KeyDown: return "Down";
    case Input::KeyRight: return "Right";
    }
    return "?";
}

struct Row {
    const char* name;
    // "V" vertical, "H" horizontal, "B" horizontal with both bars, "N"
    // vertical without bars
    const char* rect;
    const char* block;  // the block the point is on or after, or null for the container
    Region region;
    Input input;
    // A click on this block's text first (the focus goes where a reader's
    // click takes it), or null.
    const char* clickFirst;
    int dy, dx;  // the expected change of ScrollY and ScrollX
};

struct Pages {
    pntest::TestPage p{720, 540};
    RealInput input;

    Pages() {
        if (!p.ready) return;
        // Top-left of the screen, above everything, with the activation, so
        // that what lies under each point is this page and keys reach it.
        SetWindowPos(p.h.page(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
        SetForegroundWindow(p.h.page());
        p.h.AddRectangle("V", 10, 10, 260, 300);
        p.h.AddRectangle("H", 290, 10, 420, 220);
        p.h.AddRectangle("B", 290, 250, 420, 260);
        p.h.AddRectangle("N", 10, 320, 260, 200);
        Build("V", "Vertical", "Vertical", Blocks(4));
        Build("H", "Horizontal", "Horizontal", Blocks(4));
        Build("B", "Horizontal", "Both", Blocks(40));
        Build("N", "Vertical", "None", Blocks(4));
        pntest::Pump(100);
    }
    void Build(const char* rect, const char* orientation, const char* bars, const pn::BlockArray& blocks) {
        p.Exec(pn::kCreateContainer, {rect, orientation, bars, "0", "12"});
        p.Exec(pn::kEditBlocks, {rect, pntest::ContentParameter(blocks)});
    }
    pn::ContainerInstance* Container(const char* rect) { return Record(p.h.Object(rect)); }
};

bool Vertical(const pn::ContainerInstance& c) { return c.Orientation != 1; }

const pn::BlockRecord* Find(const pn::ContainerInstance& c, const char* name) {
    if (!name) return nullptr;
    const std::wstring wanted(name, name + std::char_traits<char>::length(name));
    for (const pn::BlockRecord& b : c.Blocks)
        if (b.Name == wanted) return &b;
    return nullptr;
}

RECT ScreenRect(pn::WindowHandle wnd) {
    RECT rc{};
    GetWindowRect(reinterpret_cast<HWND>(wnd), &rc);
    return rc;
}

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// Where the row's region lies on the screen now.
POINT PointOf(const pn::ContainerInstance& c, const pn::BlockRecord* b, Region region) {
    const RECT host = b ? ScreenRect(b->HostWnd) : RECT{};
    const int midY = (host.top + host.bottom) / 2;
    switch (region) {
    case Region::Text: return Centre(ScreenRect(b->TextWnd));
    case Region::Border: return POINT{host.left + b->BorderW / 2, midY};
    case Region::Padding: return POINT{host.left + b->BorderW + b->Pad[0] / 2, midY};
    case Region::Host: return Centre(host);
    case Region::GapAfter:
        if (Vertical(c)) return POINT{(host.left + host.right) / 2, host.bottom + c.BlockGap / 2};
        return POINT{host.right + c.BlockGap / 2, midY};
    case Region::BlockBar: return Centre(ScreenRect(b->BlockScrollBarWnd));
    case Region::ContainerBar:
        if (Vertical(c)) {
            const RECT sh = ScreenRect(c.ScrollHostWnd);
            return POINT{sh.right - GetSystemMetrics(SM_CXVSCROLL) / 2, (sh.top + sh.bottom) / 2};
        }
        // Off the thumb's middle, on the track beside it.
        {
            const RECT bar = ScreenRect(c.HScrollBarWnd);
            return POINT{bar.right - GetSystemMetrics(SM_CXHSCROLL) * 2, (bar.top + bar.bottom) / 2};
        }
    }
    return POINT{};
}

// Each row starts from texts at rest: what an earlier row's input did to a
// text window by itself (today's code let them scroll and zoom) is undone,
// so that every failure belongs to the row that caused it.
void PutTextsAtRest(const pn::ContainerInstance& c) {
    for (const pn::BlockRecord& b : c.Blocks) {
        auto* text = reinterpret_cast<HWND>(b.TextWnd);
        if (!text) continue;
        SendMessageW(text, EM_SETZOOM, 0, 0);
        POINT at{0, b.BlockScrollBarWnd ? BarPosition(reinterpret_cast<HWND>(b.BlockScrollBarWnd), SB_CTL) : 0};
        SendMessageW(text, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at));
    }
}

// Puts the row's block near the start of the view, with room to move both
// ways: the blocks are made so that this is never at either end.
void StartAt(Pages& pages, const char* rect, const pn::ContainerInstance& c, const pn::BlockRecord* b) {
    const bool vertical = Vertical(c);
    const int at = b ? std::max(120, (vertical ? b->LayoutTop : b->LayoutLeft) - 30) : 200;
    const std::string pos = std::to_string(at);
    pages.p.Exec(pn::kSetScrollPos, {rect, vertical ? pos : "", vertical ? "" : pos});
    PutTextsAtRest(c);
    pntest::Pump(20);
}

bool Give(RealInput& input, Input in, POINT at) {
    switch (in) {
    case Input::NotchDown: return input.Wheel(at, -kNotch);
    case Input::NotchUp: return input.Wheel(at, kNotch);
    case Input::TiltRight: return input.HorizontalWheel(at, kNotch);
    case Input::TiltLeft: return input.HorizontalWheel(at, -kNotch);
    case Input::CtrlNotchDown: return input.Wheel(at, -kNotch, VK_CONTROL);
    case Input::KeyDown: return input.MoveTo(at) && input.Key(VK_DOWN);
    case Input::KeyRight: return input.MoveTo(at) && input.Key(VK_RIGHT);
    }
    return false;
}

// What a text window did by itself: its own scroll position (0 unless the
// block's bar moved it there) and its zoom (none unless something zoomed it).
struct TextState {
    POINT scroll{};
    int zoomNumerator = 0, zoomDenominator = 0;
    int barPosition = 0;
};

TextState StateOf(const pn::BlockRecord& b) {
    TextState s;
    auto* text = reinterpret_cast<HWND>(b.TextWnd);
    if (!text) return s;
    SendMessageW(text, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&s.scroll));
    SendMessageW(text, EM_GETZOOM, reinterpret_cast<WPARAM>(&s.zoomNumerator),
                 reinterpret_cast<LPARAM>(&s.zoomDenominator));
    s.barPosition = b.BlockScrollBarWnd ? BarPosition(reinterpret_cast<HWND>(b.BlockScrollBarWnd), SB_CTL) : 0;
    return s;
}

// Every text window of the container scrolled only as its block's bar says
// and zoomed not at all.
void CheckTextsStill(const char* row, const pn::ContainerInstance& c) {
    for (const pn::BlockRecord& b : c.Blocks) {
        if (!b.TextWnd) continue;
        const TextState s = StateOf(b);
        ok(s.scroll.y == s.barPosition && s.scroll.x == 0 && s.zoomNumerator == s.zoomDenominator,
           "%s: block %s's text scrolled to (%ld, %ld) with its bar at %d, zoom %d/%d", row,
           pntest::Show(b.Name).c_str(), s.scroll.x, s.scroll.y, s.barPosition, s.zoomNumerator,
           s.zoomDenominator);
    }
}

void RunRow(Pages& pages, const Row& r) {
    pn::ContainerInstance* c = pages.Container(r.rect);
    if (!ok(c != nullptr, "%s: no container %s", r.name, r.rect)) return;
    const pn::BlockRecord* b = Find(*c, r.block);
    if (r.block && !ok(b && b->HostWnd, "%s: block %s has no windows", r.name, r.block)) return;
    if (r.clickFirst) {
        StartAt(pages, r.rect, *c, Find(*c, r.clickFirst));
        const pn::BlockRecord* target = Find(*c, r.clickFirst);
        const POINT at = PointOf(*c, target, target && target->TextWnd ? Region::Text : Region::Host);
        ok(pages.input.Click(at), "%s: the click at (%ld, %ld) over %s was not handled", r.name, at.x, at.y,
           pntest::WindowAt(at).c_str());
    }
    StartAt(pages, r.rect, *c, b);
    b = Find(*c, r.block);
    if (r.block && !ok(b && b->HostWnd, "%s: block %s has no windows at the start", r.name, r.block)) return;
    const POINT at = PointOf(*c, b, r.region);
    const std::string under = pntest::WindowAt(at);
    const int y0 = c->ScrollY, x0 = c->ScrollX;

    const bool handled = Give(pages.input, r.input, at);
    pntest::Pump(20);
    ok(handled, "%s: %s at (%ld, %ld) over %s was not handled here", r.name, ShowInput(r.input), at.x, at.y,
       under.c_str());
    const int dy = c->ScrollY - y0, dx = c->ScrollX - x0;
    ok(dy == r.dy && dx == r.dx, "%s: %s at (%ld, %ld) over %s (went to %s): moved (%d, %d), expected (%d, %d)",
       r.name, ShowInput(r.input), at.x, at.y, under.c_str(), pages.input.lastTargetClass().c_str(), dy, dx, r.dy,
       r.dx);
    if (c->ScrollbarMode == 0) {
        // No bar to follow.
    } else if (Vertical(*c)) {
        ok(BarPosition(c->ScrollHostWnd, SB_VERT) == c->ScrollY, "%s: the bar at %d, ScrollY %d", r.name,
           BarPosition(c->ScrollHostWnd, SB_VERT), c->ScrollY);
    } else {
        ok(BarPosition(c->HScrollBarWnd, SB_CTL) == c->ScrollX, "%s: the bar at %d, ScrollX %d", r.name,
           BarPosition(c->HScrollBarWnd, SB_CTL), c->ScrollX);
    }
    CheckTextsStill(r.name, *c);
}

}  // namespace

TEST(every_region_scrolls_the_container) {
    Pages pages;
    if (!pages.p.ready || !ok(pages.input.ready(), "no message hook")) return;
    using R = Region;
    using I = Input;
    const Row rows[] = {
        // A vertical container with its vertical bar: the wheel moves
        // ScrollY wherever the pointer is; the tilt wheel and Ctrl+wheel
        // move nothing.
        {"V plain text", "V", "Plain", R::Text, I::NotchDown, nullptr, 40, 0},
        {"V plain text, up", "V", "Plain", R::Text, I::NotchUp, nullptr, -40, 0},
        {"V border", "V", "Plain", R::Border, I::NotchDown, nullptr, 40, 0},
        {"V padding", "V", "Plain", R::Padding, I::NotchDown, nullptr, 40, 0},
        {"V picture", "V", "Picture", R::Host, I::NotchDown, nullptr, 40, 0},
        {"V picture, up", "V", "Picture", R::Host, I::NotchUp, nullptr, -40, 0},
        {"V selectable text", "V", "Chosen", R::Text, I::NotchDown, nullptr, 40, 0},
        {"V transparent text", "V", "Glass", R::Text, I::NotchDown, nullptr, 40, 0},
        {"V gap after the picture", "V", "Picture", R::GapAfter, I::NotchDown, nullptr, 40, 0},
        {"V bar", "V", nullptr, R::ContainerBar, I::NotchDown, nullptr, 40, 0},
        {"V focused selectable text", "V", "Chosen", R::Text, I::NotchDown, "Chosen", 40, 0},
        {"V plain text, a selectable block focused", "V", "Plain", R::Text, I::NotchUp, "Chosen", -40, 0},
        {"V tilt over text", "V", "Plain", R::Text, I::TiltRight, nullptr, 0, 0},
        {"V Ctrl+wheel over text", "V", "Plain", R::Text, I::CtrlNotchDown, nullptr, 0, 0},
        {"V Ctrl+wheel over the picture", "V", "Picture", R::Host, I::CtrlNotchDown, nullptr, 0, 0},
        {"V Down after a click on plain text", "V", "Plain", R::Text, I::KeyDown, "Plain", 40, 0},
        // A horizontal strip with its horizontal bar: the wheel and the tilt
        // wheel both move ScrollX.
        {"H plain text", "H", "Plain", R::Text, I::NotchDown, nullptr, 0, 40},
        {"H plain text, tilt right", "H", "Plain", R::Text, I::TiltRight, nullptr, 0, 40},
        {"H plain text, tilt left", "H", "Plain", R::Text, I::TiltLeft, nullptr, 0, -40},
        {"H border, tilt", "H", "Plain", R::Border, I::TiltRight, nullptr, 0, 40},
        {"H padding, tilt", "H", "Plain", R::Padding, I::TiltRight, nullptr, 0, 40},
        {"H picture", "H", "Picture", R::Host, I::NotchUp, nullptr, 0, -40},
        {"H picture, tilt", "H", "Picture", R::Host, I::TiltRight, nullptr, 0, 40},
        {"H selectable text", "H", "Chosen", R::Text, I::NotchDown, nullptr, 0, 40},
        {"H selectable text, tilt", "H", "Chosen", R::Text, I::TiltRight, nullptr, 0, 40},
        {"H transparent text", "H", "Glass", R::Text, I::NotchDown, nullptr, 0, 40},
        {"H transparent text, tilt", "H", "Glass", R::Text, I::TiltLeft, nullptr, 0, -40},
        {"H gap, tilt", "H", "Picture", R::GapAfter, I::TiltRight, nullptr, 0, 40},
        {"H bar", "H", nullptr, R::ContainerBar, I::NotchDown, nullptr, 0, 40},
        {"H bar, tilt", "H", nullptr, R::ContainerBar, I::TiltRight, nullptr, 0, 40},
        {"H focused selectable text, tilt", "H", "Chosen", R::Text, I::TiltRight, "Chosen", 0, 40},
        {"H Right after a click on the picture", "H", "Picture", R::Host, I::KeyRight, "Picture", 0, 40},
        // Both bars on a horizontal strip: the tilt wheel moves ScrollX; the
        // wheel moves ScrollY, which a horizontal layout does not use, so
        // nothing moves, and no text scrolls inside its block by itself.
        {"B plain text, tilt", "B", "Plain", R::Text, I::TiltRight, nullptr, 0, 40},
        {"B plain text", "B", "Plain", R::Text, I::NotchDown, nullptr, 0, 0},
        {"B block bar, tilt", "B", "Plain", R::BlockBar, I::TiltRight, nullptr, 0, 40},
        {"B block bar", "B", "Plain", R::BlockBar, I::NotchDown, nullptr, 0, 0},
        {"B picture, tilt", "B", "Picture", R::Host, I::TiltLeft, nullptr, 0, -40},
        {"B selectable text, tilt", "B", "Chosen", R::Text, I::TiltRight, nullptr, 0, 40},
        {"B selectable text", "B", "Chosen", R::Text, I::NotchDown, nullptr, 0, 0},
        {"B transparent text, tilt", "B", "Glass", R::Text, I::TiltRight, nullptr, 0, 40},
        {"B gap, tilt", "B", "Chosen", R::GapAfter, I::TiltRight, nullptr, 0, 40},
        {"B container bar, tilt", "B", nullptr, R::ContainerBar, I::TiltRight, nullptr, 0, 40},
        {"B focused selectable text, tilt", "B", "Chosen", R::Text, I::TiltLeft, "Chosen", 0, -40},
        // Without bars nothing moves, whatever lies under the pointer.
        {"N plain text", "N", "Plain", R::Text, I::NotchDown, nullptr, 0, 0},
        {"N picture, tilt", "N", "Picture", R::Host, I::TiltRight, nullptr, 0, 0},
        {"N gap", "N", "Picture", R::GapAfter, I::NotchUp, nullptr, 0, 0},
    };
    for (const Row& r : rows) RunRow(pages, r);
}

namespace {

// The user's wheel settings, put back however the test ends. Set for this
// session only: nothing is written to the user's profile.
class WheelSettings {
public:
    WheelSettings() {
        readable_ = SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines_, 0) &&
                    SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars_, 0);
    }
    ~WheelSettings() {
        if (!readable_) return;
        Set(lines_, chars_);
    }
    WheelSettings(const WheelSettings&) = delete;
    WheelSettings& operator=(const WheelSettings&) = delete;
    bool readable() const { return readable_; }
    // True when both read back as set.
    static bool Set(UINT lines, UINT chars) {
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
        SystemParametersInfoW(SPI_SETWHEELSCROLLCHARS, chars, nullptr, 0);
        UINT l = 0, c = 0;
        return SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &l, 0) && l == lines &&
               SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &c, 0) && c == chars;
    }

private:
    bool readable_ = false;
    UINT lines_ = 3, chars_ = 3;
};

}  // namespace

TEST(a_notch_follows_the_users_setting) {
    Pages pages;
    if (!pages.p.ready || !ok(pages.input.ready(), "no message hook")) return;
    WheelSettings settings;
    if (!ok(settings.readable(), "the wheel settings cannot be read")) return;
    struct SettingRow {
        const char* name;
        const char* rect;
        const char* block;
        Region region;
        UINT lines, chars;
        Input input;
        int notches;
        int moved;  // along the axis that moves: ScrollY for V, ScrollX for H
    } rows[] = {
        {"3 lines (the default): 40 px a notch", "V", "Plain", Region::Text, 3, 3, Input::NotchDown, 2, 80},
        {"6 lines", "V", "Plain", Region::Text, 6, 3, Input::NotchDown, 1, 80},
        {"1 line: 40/3 px, the fraction carried", "V", "Plain", Region::Text, 1, 3, Input::NotchDown, 3, 40},
        {"1 line, up", "V", "Picture", Region::Host, 1, 3, Input::NotchUp, 3, -40},
        {"a page a notch: the view's height", "V", "Plain", Region::Text, WHEEL_PAGESCROLL, 3, Input::NotchDown, 1,
         300},
        {"0 lines: the wheel scrolls nothing", "V", "Plain", Region::Text, 0, 3, Input::NotchDown, 2, 0},
        {"6 characters for the tilt wheel", "H", "Plain", Region::Text, 3, 6, Input::TiltRight, 1, 80},
        {"1 character, tilted 3 times", "H", "Picture", Region::Host, 3, 1, Input::TiltLeft, 3, -40},
        {"the lines setting leaves the tilt wheel alone", "H", "Plain", Region::Text, 9, 3, Input::TiltRight, 1, 40},
        {"the lines setting moves a strip's wheel", "H", "Glass", Region::Text, 6, 3, Input::NotchDown, 1, 80},
    };
    for (const auto& r : rows) {
        if (!ok(WheelSettings::Set(r.lines, r.chars), "%s: the settings %u lines, %u characters did not take",
                r.name, r.lines, r.chars))
            continue;
        pn::ContainerInstance* c = pages.Container(r.rect);
        if (!ok(c != nullptr, "%s: no container", r.name)) continue;
        StartAt(pages, r.rect, *c, Find(*c, r.block));
        const POINT at = PointOf(*c, Find(*c, r.block), r.region);
        const int before = Vertical(*c) ? c->ScrollY : c->ScrollX;
        int handled = 0;
        for (int i = 0; i < r.notches; ++i) handled += Give(pages.input, r.input, at) ? 1 : 0;
        pntest::Pump(20);
        const int moved = (Vertical(*c) ? c->ScrollY : c->ScrollX) - before;
        ok(handled == r.notches && moved == r.moved,
           "%s: %d x %s over %s (%d handled) moved %d, expected %d", r.name, r.notches, ShowInput(r.input),
           pntest::WindowAt(at).c_str(), handled, moved, r.moved);
    }
}
