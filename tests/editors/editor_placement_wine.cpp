// The block editor and the design-time dialogs on screens too small for the
// editor: each opens centred in the work area of its owner's monitor, never
// larger than that work area, with every control inside both the work area
// and its client area, every control that the text block and the image
// block show reachable (visible, not covered by another, not clipped), and
// "OK - Save" and "Cancel" can be clicked where they are drawn. Runs on the
// test display, and again on Xvfb screens of 1024 x 768, 1366 x 768 and
// 1920 x 1080 at 96 and 144 dpi (cmake/wine-test.sh --screen=WxH [--dpi=N],
// which sets PANELORA_TEST_SCREEN and PANELORA_TEST_DPI). At 1024 x 768 and
// 144 dpi the editor is narrower than its rows and lays them out again.
#include "container/container_instance.h"
#include "editors/block_editor.h"
#include "editors/block_editor_controls.h"
#include "editors/rect_prompt.h"
#include "tests/editors/client_png.h"
#include "tests/editors/control_reach.h"
#include "tests/editors/editor_driver.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const bool g_dpiAware = SetProcessDPIAware() != FALSE;

using pntest::Dpi;
using pntest::Scaled;

using edtest::DescribeControl;
using edtest::RectInside;
using edtest::ShowRect;

// Without a window manager Wine's work area is the whole screen, so a taskbar
// along the bottom edge is simulated by setting the work area. (Under Wine
// the setting lasts for this process only; on Windows it would change the
// desktop's work area for every program.)
RECT SimulateTaskbar() {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - Scaled(40)};
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
    RECT now{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &now, 0);
    ok(EqualRect(&now, &work), "work area %s after setting %s", ShowRect(now).c_str(), ShowRect(work).c_str());
    return now;
}

// The host's page: the window the dialogs are owned by.
HWND OwnerWindow() {
    static HWND owner = CreateWindowExW(0, L"STATIC", L"Host page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                        Scaled(400), Scaled(300), nullptr, nullptr, GetModuleHandleW(nullptr),
                                        nullptr);
    SetActiveWindow(owner);
    return owner;
}

// The window's size, where it is, and every control of it (shown or hidden)
// inside the work area and the client area.
void CheckPlacement(const char* name, HWND dlg, const RECT& work, int client96W, int client96H) {
    RECT full{0, 0, Scaled(client96W), Scaled(client96H)};
    AdjustWindowRectEx(&full, static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_EXSTYLE)));
    const int workW = work.right - work.left, workH = work.bottom - work.top;
    const int wantW = std::min<int>(full.right - full.left, workW), wantH = std::min<int>(full.bottom - full.top, workH);
    RECT wr{};
    GetWindowRect(dlg, &wr);
    ok(wr.right - wr.left == wantW && wr.bottom - wr.top == wantH && RectInside(wr, work),
       "%s: window %s, expected %dx%d inside the work area %s at %d dpi", name, ShowRect(wr).c_str(), wantW, wantH,
       ShowRect(work).c_str(), Dpi());
    const int dx = (wr.left + wr.right) - (work.left + work.right), dy = (wr.top + wr.bottom) - (work.top + work.bottom);
    ok(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1, "%s: window %s not centred in the work area %s", name,
       ShowRect(wr).c_str(), ShowRect(work).c_str());

    RECT client{};
    GetClientRect(dlg, &client);
    MapWindowPoints(dlg, nullptr, reinterpret_cast<POINT*>(&client), 2);
    int controls = 0;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++controls) {
        RECT r{};
        GetWindowRect(c, &r);
        ok(RectInside(r, client) && RectInside(r, work), "%s: %s at %s, client area %s, work area %s", name,
           DescribeControl(c).c_str(), ShowRect(r).c_str(), ShowRect(client).c_str(), ShowRect(work).c_str());
    }
    ok(controls >= 3, "%s: only %d controls", name, controls);
}

// Every control a kind of block shows can be reached, and its editing area
// (or preview) keeps room for a few lines of text.
void CheckKindReachable(const char* name, const char* kind, const pn::EditorControls& ui, HWND area, const RECT& work) {
    const std::string where = std::string(name) + ", " + kind;
    const int shown = edtest::CheckShownControlsReachable(where.c_str(), ui.Dialog, work);
    RECT r{};
    GetWindowRect(area, &r);
    ok(shown >= 40 && r.bottom - r.top >= Scaled(48), "%s: %d controls shown, %s %s, at least %d high", where.c_str(),
       shown, DescribeControl(area).c_str(), ShowRect(r).c_str(), Scaled(48));
    // ./run.sh docs keeps the text block's picture of the 1024 x 768 screen
    // at 144 dpi, where the editor lays its rows out again.
    const char* screen = std::getenv("PANELORA_TEST_SCREEN");
    if (screen && area == ui.EditArea) {
        const std::string file = std::string("block_editor_text_") + screen + "_" + std::to_string(Dpi()) + "dpi";
        ok(pntest::SaveScreenshot(ui.Dialog, std::wstring(file.begin(), file.end())), "%s: no screenshot %s",
           where.c_str(), file.c_str());
    }
}

// Clicks a button where it is drawn: the window at its centre must be the
// button itself, and it gets the mouse messages a click there sends.
bool ClickWhereDrawn(const char* name, HWND button) {
    RECT r{};
    GetWindowRect(button, &r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND hit = WindowFromPoint(centre);
    ok(hit == button, "%s: at the centre %ld,%ld of %s lies %s", name, centre.x, centre.y,
       DescribeControl(button).c_str(), hit ? DescribeControl(hit).c_str() : "nothing");
    if (hit != button) return false;
    POINT local = centre;
    ScreenToClient(button, &local);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    return true;
}

}  // namespace

TEST(screen_has_the_size_and_dpi_the_run_asks_for) {
    const char* dpi = std::getenv("PANELORA_TEST_DPI");
    ok(g_dpiAware && Dpi() == (dpi ? std::atoi(dpi) : 96), "screen dpi %d, expected %s", Dpi(), dpi ? dpi : "96");
    if (const char* screen = std::getenv("PANELORA_TEST_SCREEN")) {
        char actual[32];
        std::snprintf(actual, sizeof actual, "%dx%d", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        ok(std::string(actual) == screen, "screen %s, expected %s", actual, screen);
    }
}

TEST(block_editor_fits_the_work_area_and_its_buttons_can_be_clicked) {
    const RECT work = SimulateTaskbar();
    struct Case {
        const char* name;
        bool save;
        int expected;
    } cases[] = {{"Cancel", false, 0}, {"OK - Save", true, 1}};
    for (const Case& c : cases) {
        pn::ContainerInstance container;
        int step = 0;
        bool clicked = false;
        int result = -1;
        {
            pntest::ModalDriver driver(
                [&] {
                    const pn::EditorControls& ui = edtest::Ui();
                    if (!ui.Dialog || !IsWindowVisible(ui.Dialog)) return true;
                    switch (step++) {
                    case 0:  // the text block's controls
                        CheckPlacement(c.name, ui.Dialog, work, 820, 766);
                        CheckKindReachable(c.name, "text block", ui, ui.EditArea, work);
                        SendMessageW(ui.KindImage, BM_CLICK, 0, 0);
                        return true;
                    case 1:  // the image block's controls
                        ok(IsWindowVisible(ui.Preview), "%s: the image controls are not shown", c.name);
                        CheckPlacement(c.name, ui.Dialog, work, 820, 766);
                        CheckKindReachable(c.name, "image block", ui, ui.Preview, work);
                        clicked = ClickWhereDrawn(c.name, c.save ? ui.Save : ui.Cancel);
                        return true;
                    default:  // the click closes the editor; until then the driver waits
                        return true;
                    }
                },
                50, 15000);
            result = pn::RunBlockEditor(OwnerWindow(), container.Blocks) ? 1 : 0;
            ok(!driver.timedOut(), "%s: the editor did not close", c.name);
        }
        ok(clicked && result == c.expected, "%s: clicked %d, result %d, expected %d", c.name, clicked, result,
           c.expected);
    }
}

TEST(parameter_dialog_fits_the_work_area_and_ok_can_be_clicked) {
    const RECT work = SimulateTaskbar();
    bool clicked = false;
    pn::RectanglePick pick;
    {
        pntest::ModalDriver driver(
            [&] {
                HWND dlg = pntest::FindTopLevel(L"Panelora");
                if (!dlg || clicked) return true;  // until the click closes it
                CheckPlacement("rectangle prompt", dlg, work, 300, 108);
                edtest::CheckShownControlsReachable("rectangle prompt", dlg, work);
                clicked = ClickWhereDrawn("rectangle prompt", GetDlgItem(dlg, IDOK));
                return true;
            },
            50, 10000);
        pick = pn::PickRectangle(L"Rectangle1", OwnerWindow());
        ok(!driver.timedOut(), "the rectangle prompt did not close");
    }
    ok(clicked && pick.given && pick.name == L"Rectangle1", "clicked %d, given %d", clicked, pick.given);
}
