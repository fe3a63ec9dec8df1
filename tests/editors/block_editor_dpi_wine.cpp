// The block editor's size, places and font at the screen's dpi. Runs at 96
// dpi and again at 144 (cmake/wine-test.sh --dpi=144).
#include "container/container_instance.h"
#include "editors/block_editor.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <cstdlib>
#include <string>

namespace {

// A namespace-scope initializer runs before the test body, so awareness is set before the editor
// creates its windows. Set later, Windows would report and scale sizes as for an unaware process.
// The stored result is checked at the start of the test.
const bool g_dpiAware = SetProcessDPIAware() != FALSE;

using pntest::Dpi;
using pntest::Scaled;

}  // namespace

TEST(editor_scales_with_the_screen_and_uses_the_message_font) {
    const char* wanted = std::getenv("PANELORA_TEST_DPI");
    // Without the variable the run must be at 96 dpi. Checking the dpi itself matters because the
    // later expectations go through Scaled, and would also hold at a dpi the run was not meant
    // for.
    ok(g_dpiAware && Dpi() == (wanted ? std::atoi(wanted) : 96), "screen dpi %d, expected %s", Dpi(),
       wanted ? wanted : "96");

    pn::ContainerInstance c;
    RECT client{}, area{}, save{}, frame{};
    LONG style = 0, exStyle = 0;
    LOGFONTW used{}, message{};
    wchar_t title[64] = {};
    {
        // RunBlockEditor does not return until the dialog closes, so the measuring is done by this
        // callback while it runs. Returning true asks for another try, false ends the driver's
        // work.
        pntest::ModalDriver driver(
            [&] {
                const pn::BlockEditor* editor =
                    pn::BlockEditor::FromWindow(pntest::FindTopLevel(L"Panelora - Block Editor v3.0"));
                if (!editor) return true;  // not on screen yet
                const pn::EditorControls& ui = editor->controls();
                GetClientRect(ui.Dialog, &client);
                GetWindowRect(ui.Dialog, &frame);
                area = pntest::RectInParent(ui.EditArea);
                save = pntest::RectInParent(ui.Save);
                style = GetWindowLongW(ui.Dialog, GWL_STYLE);
                exStyle = GetWindowLongW(ui.Dialog, GWL_EXSTYLE);
                GetWindowTextW(ui.Dialog, title, 64);
                HFONT font = reinterpret_cast<HFONT>(SendMessageW(ui.Name, WM_GETFONT, 0, 0));
                // With no font set, used stays zeroed and its empty face name fails the comparison
                // at the end.
                if (font) GetObjectW(font, sizeof used, &used);
                // Cancel comes after the measuring, since the window handles are gone once the
                // dialog closes. The checks below work on the copies.
                SendMessageW(ui.Cancel, BM_CLICK, 0, 0);
                return false;
            },
            30, 15000);
        // The left operand runs the editor to its end, so timedOut() is read after the driver has
        // finished.
        ok(!pn::RunBlockEditor(nullptr, c.Blocks) && !driver.timedOut(), "editor did not close by Cancel");
    }
    NONCLIENTMETRICSW metrics{};
    // SystemParametersInfoW takes the structure's size from cbSize and fails if it is not set
    // first.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    message = metrics.lfMessageFont;

    ok(std::wstring(title) == L"Panelora - Block Editor v3.0", "title '%s'", pntest::Show(std::wstring(title)).c_str());
    ok((style & WS_THICKFRAME) && (style & WS_SYSMENU) && !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) &&
           (exStyle & WS_EX_TOPMOST),
       "style 0x%lX ex 0x%lX: resizable, close box, no minimize or maximize, topmost", style, exStyle);
    // The editor is never taller than the work area: at 144 dpi it does not
    // fit a 1024-pixel screen, and then it fills the work area's height and
    // the rows below follow the height it got (editor_placement_wine checks
    // the placement on other screens).
    const bool cut = frame.top == 0 && frame.bottom - frame.top >= GetSystemMetrics(SM_CYSCREEN) - 32;
    ok(client.right == Scaled(820) && (client.bottom == Scaled(766) || (cut && client.bottom < Scaled(766))),
       "client %ldx%ld (window top %ld height %ld), expected %dx%d at %d dpi", client.right, client.bottom, frame.top,
       frame.bottom - frame.top, Scaled(820), Scaled(766), Dpi());
    // The rows are checked against the measured client size, so they hold for a cut window too.
    // With Scaled leaving numbers unchanged, a 766 high client gives an editing area of 766 - 324
    // = 442, ending at 274 + 442 = 716, 50 above the bottom.
    const int w = client.right, h = client.bottom;
    ok(area.left == Scaled(6) && area.top == Scaled(274) && area.right - area.left == w - Scaled(12) &&
           area.bottom - area.top == h - Scaled(324),
       "editing area %ld,%ld %ldx%ld at %d dpi", area.left, area.top, area.right - area.left, area.bottom - area.top,
       Dpi());
    // The button runs from w - 194 to w - 104 before scaling.
    ok(save.left == w - Scaled(194) && save.top == h - Scaled(40) && save.right - save.left == Scaled(90),
       "OK - Save at %ld,%ld width %ld at %d dpi", save.left, save.top, save.right - save.left, Dpi());
    ok(std::wstring(used.lfFaceName) == message.lfFaceName && used.lfHeight == message.lfHeight,
       "controls use '%s' %ld, the message font is '%s' %ld", pntest::Show(std::wstring(used.lfFaceName)).c_str(),
       used.lfHeight, pntest::Show(std::wstring(message.lfFaceName)).c_str(), message.lfHeight);
}
