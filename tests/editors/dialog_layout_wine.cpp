// Every design-time dialog as it appears on screen: client size scaled with
// the screen's dpi, topmost, centred in the work area, owned by the host's
// active window, the system's message font, and no control clipped or
// overlapping another.
// The run at 144 dpi is the same program in a Wine prefix whose LogPixels is
// 144 (cmake/wine-test.sh --dpi=144, which also sets PANELORA_TEST_DPI).
// Screenshots of each dialog's client area go to screenshots/ next to the
// program for docs/images when asked for (./run.sh docs).
#include "tests/editors/dialog_driver.h"

#include "tests/editors/client_png.h"

#include "tests/support/check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace dlgtest;

namespace {

// A host that declares itself dpi-aware sees the real dpi; the dialogs follow
// whatever the host process is. Declared before any window exists. (Wine 8
// reports the prefix's LogPixels to unaware processes as well; Windows would
// report 96 to them and scale their windows as bitmaps.)
const bool g_dpiAware = SetProcessDPIAware() != FALSE;

using pntest::Dpi;
using pntest::Scaled;

LOGFONTW MessageFont() {
    NONCLIENTMETRICSW m{};
    // The call needs the structure's size to be set beforehand. Since the structure starts zeroed,
    // a failed call would return an empty face name.
    m.cbSize = sizeof m;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    return m.lfMessageFont;
}

// Measures with the font the control itself uses, so the result can be held against the control's
// own size. DT_CALCRECT computes the rectangle without drawing, and DT_NOPREFIX counts an
// ampersand as an ordinary character.
SIZE TextSize(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT rc{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The font belongs to the control and is only borrowed here, so the previous one goes back
    // into the device context before it is released.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// Returns the entry that takes the most pixels, which need not be the one with the most letters. A
// list without entries gives an empty string, which CheckDialog replaces with a sample text.
std::wstring ComboWidest(HWND combo) {
    std::wstring widest;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT takes no buffer length, so entries must stay within 127 characters plus the
        // terminator.
        wchar_t item[128] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        if (TextSize(combo, item).cx > TextSize(combo, widest).cx) widest = item;
    }
    return widest;
}

// Everything one dialog must satisfy; failures name the dialog and the control.
void CheckDialog(const char* name, HWND dlg, int w96, int h96) {
    // A client rectangle starts at 0,0, so right and bottom are the size itself. A dialog given as
    // 420x228 must measure 630x342 at 144 dpi.
    RECT client;
    GetClientRect(dlg, &client);
    ok(client.right == Scaled(w96) && client.bottom == Scaled(h96), "%s: client %ldx%ld, expected %dx%d at %d dpi",
       name, client.right, client.bottom, Scaled(w96), Scaled(h96), Dpi());

    const LONG_PTR style = GetWindowLongPtrW(dlg, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(dlg, GWL_EXSTYLE);
    ok((exStyle & WS_EX_TOPMOST) != 0, "%s: not topmost (ex style %08lx)", name, static_cast<unsigned long>(exStyle));
    // WS_CAPTION consists of two bits, so the masked value is compared with the whole mask;
    // testing for nonzero would accept a window with just a border.
    ok((style & (WS_CAPTION | WS_SYSMENU)) == (WS_CAPTION | WS_SYSMENU) &&
           !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)),
       "%s: style %08lx, expected caption and system menu only", name, static_cast<unsigned long>(style));
    ok(GetWindow(dlg, GW_OWNER) == Host().page(), "%s: owner %p, expected the active page %p", name,
       static_cast<void*>(GetWindow(dlg, GW_OWNER)), static_cast<void*>(Host().page()));
    ok(!IsWindowEnabled(Host().page()), "%s: the owner stays enabled while the modal dialog is open", name);

    // Centred in the work area (without a window manager Wine's is the whole
    // screen; editor_placement_wine checks smaller ones).
    RECT wr, work;
    GetWindowRect(dlg, &wr);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Both rectangles are in screen coordinates. Halving the sums drops a fraction for odd ones,
    // hence the tolerance of one pixel each way.
    const int dx = (wr.left + wr.right) / 2 - (work.left + work.right) / 2;
    const int dy = (wr.top + wr.bottom) / 2 - (work.top + work.bottom) / 2;
    ok(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1, "%s: centre off the work area's centre by %d,%d", name, dx, dy);

    const LOGFONTW expectedFont = MessageFont();
    std::vector<std::pair<HWND, RECT>> placed;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // Hidden controls take no part in the overlap check or in the count at the end.
        if (!IsWindowVisible(c)) continue;
        const std::wstring cls = ClassOf(c), text = Text(c);
        const std::string what = Narrow(cls + L" '" + text + L"'");
        LOGFONTW lf{};
        // A control that was never given a font leaves lf zeroed, and the comparison with the
        // message font then fails.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        ok(lstrcmpW(lf.lfFaceName, expectedFont.lfFaceName) == 0 && lf.lfHeight == expectedFont.lfHeight &&
               lf.lfWeight == expectedFont.lfWeight,
           "%s: %s font '%s' %ld/%ld, expected the message font '%s' %ld/%ld", name, what.c_str(),
           Narrow(lf.lfFaceName).c_str(), lf.lfHeight, lf.lfWeight, Narrow(expectedFont.lfFaceName).c_str(),
           expectedFont.lfHeight, expectedFont.lfWeight);

        RECT r = pntest::RectInParent(c);
        ok(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom,
           "%s: %s at (%ld,%ld)-(%ld,%ld) leaves the client area %ldx%ld", name, what.c_str(), r.left, r.top, r.right,
           r.bottom, client.right, client.bottom);
        // Comparing only with the controls already placed covers each pair once. Rectangles
        // exclude their right and bottom edges, so a control ending at x = 100 and another
        // starting there do not overlap.
        for (const auto& other : placed) {
            RECT overlap;
            ok(!IntersectRect(&overlap, &r, &other.second), "%s: %s overlaps '%s'", name, what.c_str(),
               Narrow(Text(other.first)).c_str());
        }
        placed.push_back({c, r});

        RECT inner;
        // The client area leaves out the control's border, so room is what the text can really
        // use.
        GetClientRect(c, &inner);
        const int room = inner.right, height = inner.bottom;
        int needed = 0;
        // A combo box's own text is just the current choice; the widest entry has to fit too,
        // since the user may pick it.
        const std::wstring measured = cls == L"ComboBox" ? ComboWidest(c) : text;
        // An empty control is measured with a sample that has a tall letter and a descender, so
        // its height is still checked.
        const SIZE size = TextSize(c, measured.empty() ? L"Ag" : measured);
        const LONG_PTR cs = GetWindowLongPtrW(c, GWL_STYLE);
        if (cls == L"Static") needed = size.cx;
        // The low four bits of a button's style hold its type, a number rather than separate
        // flags, so they are masked and compared as a whole. A check box needs room for its mark
        // beside the text, other buttons for a margin.
        if (cls == L"Button" && (cs & 0x0F) == BS_AUTOCHECKBOX) needed = size.cx + GetSystemMetrics(SM_CXMENUCHECK) + Scaled(4);
        if (cls == L"Button" && (cs & 0x0F) != BS_AUTOCHECKBOX) needed = size.cx + Scaled(8);
        // The drop-down arrow is taken to be as wide as a vertical scroll bar.
        if (cls == L"ComboBox") needed = size.cx + GetSystemMetrics(SM_CXVSCROLL) + Scaled(6);
        if (cls == L"Edit") needed = 0;  // a field scrolls its text
        ok(needed <= room, "%s: %s needs %d px, has %d", name, what.c_str(), needed, room);
        ok(size.cy <= height, "%s: %s text is %ld px high, the control %d", name, what.c_str(), size.cy, height);
    }
    // A dialog with no visible controls would pass the loop without a single check, so a minimum
    // is required here.
    ok(placed.size() >= 3, "%s: only %d visible controls", name, static_cast<int>(placed.size()));
}

void Screenshot(HWND dlg, const std::wstring& slug) {
    if (!pntest::ScreenshotsWanted()) return;
    // Repaints the dialog and its children before returning, so the picture does not depend on
    // paint messages still waiting.
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pntest::Pump(30);
    // The dpi in the name keeps runs at 96 and 144 from overwriting each other's pictures, as in
    // dialog_go_to_block_144dpi.
    const std::wstring name = L"dialog_" + slug + L"_" + std::to_wstring(Dpi()) + L"dpi";
    ok(pntest::SaveScreenshot(dlg, name), "screenshot %s not written", Narrow(name).c_str());
}

}  // namespace

// Guards the meaning of the layout checks: they scale their expected sizes by the measured dpi, so
// a run meant for 144 that really had 96 could pass without testing any scaling.
TEST(screen_has_the_dpi_the_run_asks_for) {
    const char* wanted = std::getenv("PANELORA_TEST_DPI");
    // Text that is not a number becomes 0 and fails the comparison instead of falling back to 96.
    const int expected = wanted ? std::atoi(wanted) : 96;
    ok(g_dpiAware && Dpi() == expected, "screen dpi %d (aware %d), expected %d (LogPixels of the prefix)", Dpi(),
       g_dpiAware, expected);
}

// Each dialog is opened through the host, checked while its modal loop runs, photographed if
// wanted, and cancelled, so the expected result is 0. The sizes in the table are client sizes at
// 96 dpi.
TEST(each_dialog_scaled_topmost_centred_in_the_message_font_and_unclipped) {
    struct Case {
        const char* slug;
        int id;
        std::vector<std::string> params;
        const wchar_t* caption;
        int w, h;
    } cases[] = {
        {"rectangle_prompt", 5, {"Rectangle1"}, L"Panelora", 300, 108},
        {"container_setup", 1, {"Rectangle1", "Vertical", "Both", "0", "8"}, L"pnCreateContainer - Container Setup",
         420, 228},
        {"remove_block", 3, {"Rectangle1", "Block2"}, L"pnRemoveBlock", 320, 110},
        {"show_hide_block", 4, {"Rectangle1", "Block2", "Hide"}, L"pnShowHideBlock", 340, 130},
        {"go_to_block", 12, {"Rectangle1", "MyTitle"}, L"pnPaneloraGoToBlock", 340, 130},
        {"auto_scroll", 8, {"Rectangle1", "1.0", "Down", "1", "0"}, L"pnAutoScroll - Auto-scroll Setup", 380, 228},
        {"auto_scroll_pause", 13, {"Rectangle1", "Block2,Block4", "3000"}, L"pnAutoScrollPause - Pause at Blocks",
         400, 210},
    };
    for (const auto& c : cases) {
        host::ParamBlock params(c.params);
        auto check = [&](HWND dlg) {
            CheckDialog(c.slug, dlg, c.w, c.h);
            // Widens the slug character by character, which is right for plain ASCII names like
            // these.
            Screenshot(dlg, std::wstring(c.slug, c.slug + std::strlen(c.slug)));
            // Click only posts its message, so the Cancel button still exists when the next line
            // looks for it. The close box is therefore used just for a dialog that has no such
            // button.
            Click(ChildWithText(dlg, L"Cancel") ? ChildWithText(dlg, L"Cancel") : dlg);
            if (!ChildWithText(dlg, L"Cancel")) CloseBox(dlg);
        };
        std::vector<Step> steps;
        // For action 5 the rectangle prompt is itself the dialog under test. The others show it
        // first, and it must be confirmed before their own dialog opens.
        if (c.id == 5)
            steps = {{c.caption, check}};
        else
            steps = {{L"Panelora", [](HWND d) { Key(FieldAfter(d, L"Rectangle object name:"), VK_RETURN); }},
                     {c.caption, check}};
        // Host().Edit is called directly here, without the helper that activates the page, and the
        // dialogs take the active window as their owner.
        SetActiveWindow(Host().page());
        const Played played = Play(steps, [&] { return Host().Edit(c.id, params); }, Host().page());
        // Checked after the edit has returned, since CheckDialog requires the opposite while the
        // dialog is open.
        ok(IsWindowEnabled(Host().page()), "%s: the owner is left disabled after the dialog closed", c.slug);
        ok(played.stepsDone == steps.size() && !played.forcedClose && played.result == 0,
           "%s: steps %d of %d, forced close %d, result %d", c.slug, static_cast<int>(played.stepsDone),
           static_cast<int>(steps.size()), played.forcedClose, played.result);
    }
}
