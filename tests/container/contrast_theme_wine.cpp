// Contrast themes: with the theme on and the dark system colours it brings,
// every text of a container is readable (text pixels stand out from a
// background in the window colour, borders in the frame colour), colours
// written in the RTF stay, pictures are still drawn; the container follows
// the theme and the colours while it lives, both ways. And the settings
// watch that follows them lives exactly as long as the containers do.
// Calls panelora_core directly.
//
// This program changes the system colours and the contrast theme. It runs on
// an Xvfb screen and a wineserver of its own (see tests/CMakeLists.txt), so
// no other test sees them, and puts both back on every path: a scope guard
// restores them in its destructor, and a restore at exit catches a path that
// never reaches it. Both are changed for the session only, never written to
// the user's profile, so even a crash leaves nothing behind once that
// wineserver ends.
#include "container/gdiplus_binding.h"
#include "container/settings_watch.h"
#include "container/system_theme.h"
#include "container/window_names.h"
#include "tests/container/container_fixture.h"
#include "tests/container/pixel_snapshot.h"
#include "tests/container/png_writer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pntest::ContainerBox;
using pntest::Hex;
using pntest::Near;

// The system colours a contrast theme sets that the container follows.
constexpr int kIndices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_WINDOWFRAME};
constexpr int kColourCount = 3;

struct Colours {
    COLORREF window, text, frame;
};

Colours CurrentColours() {
    return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWFRAME)};
}

// Wine keeps no contrast theme: SPI_SETHIGHCONTRAST fails (Wine 8.0 answers
// ERROR_INVALID_SPI_VALUE) and SPI_GETHIGHCONTRAST always answers off.
// Where the set does not read back, the test simulates the theme: the
// library's reader of the flag answers this value instead, and the test
// broadcasts WM_SETTINGCHANGE with SPI_SETHIGHCONTRAST to every top-level
// window, as Windows does when a theme is turned on or off, so the flag
// reaches the container by the path Windows' own change takes. The system
// colours are real on both.
bool g_simulatedContrast = false;
bool SimulatedContrast() { return g_simulatedContrast; }

struct Saved {
    bool changed = false;
    COLORREF colours[kColourCount] = {};
    HIGHCONTRASTW contrast{};
    bool contrastSet = false;  // the real theme was changed
};
Saved g_saved;

bool ReadContrast(HIGHCONTRASTW& hc) {
    hc = HIGHCONTRASTW{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) != FALSE;
}

void BroadcastContrastChange() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

void RestoreSystem() {
    if (!g_saved.changed) return;
    g_saved.changed = false;
    if (g_saved.contrastSet)
        SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof g_saved.contrast, &g_saved.contrast, SPIF_SENDCHANGE);
    g_saved.contrastSet = false;
    if (pn::ReadHighContrast == SimulatedContrast) {
        g_simulatedContrast = false;
        pn::ReadHighContrast = pn::SystemHighContrast;
        BroadcastContrastChange();
    }
    SetSysColors(kColourCount, kIndices, g_saved.colours);
}

// The theme and the colours as they were when the guard was made, put back
// when it goes and, failing that, at exit.
class SystemThemeGuard {
public:
    SystemThemeGuard() {
        static const bool atExit = std::atexit(RestoreSystem) == 0;
        (void)atExit;
        for (int i = 0; i < kColourCount; ++i) g_saved.colours[i] = GetSysColor(kIndices[i]);
        ReadContrast(g_saved.contrast);
    }
    ~SystemThemeGuard() {
        RestoreSystem();
        pntest::Pump(50);
    }
    SystemThemeGuard(const SystemThemeGuard&) = delete;
    SystemThemeGuard& operator=(const SystemThemeGuard&) = delete;

    Colours original() const { return {g_saved.colours[0], g_saved.colours[1], g_saved.colours[2]}; }
    bool simulated() const { return pn::ReadHighContrast == SimulatedContrast; }

    // Turns the theme on or off, then sets the colours (SetSysColors tells
    // every top-level window with WM_SYSCOLORCHANGE and repaints them).
    // `flagToo` false leaves the theme as it is and changes the colours only.
    // Colours the system has already are not set again, so that a change of
    // the theme alone sends no WM_SYSCOLORCHANGE.
    void Apply(bool on, const Colours& colours, bool flagToo = true) {
        g_saved.changed = true;
        if (flagToo) SetContrast(on);
        const Colours now = CurrentColours();
        if (now.window != colours.window || now.text != colours.text || now.frame != colours.frame) {
            const COLORREF values[kColourCount] = {colours.window, colours.text, colours.frame};
            SetSysColors(kColourCount, kIndices, values);
        }
        pntest::Pump(100);
    }

private:
    void SetContrast(bool on) {
        if (!simulated()) {
            HIGHCONTRASTW hc = g_saved.contrast;
            hc.cbSize = sizeof hc;
            hc.dwFlags = on ? (hc.dwFlags | HCF_HIGHCONTRASTON) : (hc.dwFlags & ~HCF_HIGHCONTRASTON);
            const BOOL set = SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof hc, &hc, SPIF_SENDCHANGE);
            if (set) g_saved.contrastSet = true;
            HIGHCONTRASTW now{};
            const bool read = ReadContrast(now);
            if (set && read && ((now.dwFlags & HCF_HIGHCONTRASTON) != 0) == on) return;
            pn::ReadHighContrast = SimulatedContrast;
        }
        g_simulatedContrast = on;
        BroadcastContrastChange();
    }
};

constexpr COLORREF kPage = RGB(20, 140, 60);
constexpr COLORREF kOwnBg = RGB(255, 240, 160);
constexpr COLORREF kOwnBorder = RGB(128, 128, 128);
constexpr COLORREF kRtfRed = RGB(255, 0, 0);
constexpr COLORREF kPicture = RGB(200, 0, 200);
constexpr int kOwnBorderW = 4;

const wchar_t kBigText[] = L"{\\rtf1\\ansi\\fs40 WWWWWW}";
const wchar_t kRedText[] = L"{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs40 WWWWWW}";

enum class Look { Default, OwnColours, PageColoured, Selectable, RedInRtf, BackgroundPicture };

struct BlockCase {
    const char* name;
    Look look;
};
const BlockCase kBlocks[] = {
    {"default colours", Look::Default},
    {"its own Bg and Border", Look::OwnColours},
    {"BgTransparent", Look::PageColoured},
    {"selectable", Look::Selectable},
    {"red written in its RTF", Look::RedInRtf},
    {"background picture", Look::BackgroundPicture},
};

pn::BlockRecord MakeBlock(Look look, int index, const std::wstring& picture) {
    pn::BlockRecord b = pntest::TextBlock(look == Look::RedInRtf ? kRedText : kBigText, index);
    b.BlockSize = 44;
    b.MinHeight = 1;
    switch (look) {
    case Look::OwnColours:
        b.Bg = kOwnBg;
        b.Border = kOwnBorder;
        b.BorderW = kOwnBorderW;
        break;
    case Look::PageColoured: b.BgTransparent = 1; break;
    case Look::Selectable: b.Selectable = 1; break;
    case Look::BackgroundPicture:
        b.BgImgPath = picture;
        b.BgImgLayout = 1;  // stretched over the block
        break;
    default: break;
    }
    return b;
}

// How far apart two colours are, summed over the channels.
int Distance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

struct Phase {
    const char* name;
    bool on;
    Colours colours;
};

// A window's rectangle in the client coordinates of one of its ancestors.
RECT RectIn(HWND wnd, HWND ancestor) {
    RECT rc{};
    GetWindowRect(wnd, &rc);
    MapWindowPoints(nullptr, ancestor, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// What one block shows on screen, read from the scroll host's pixels.
void CheckBlock(const Phase& ph, const BlockCase& k, ContainerBox& box, int i, const pntest::ClientPixels& px) {
    const RECT host = RectIn(box.hostOf(i), box.scrollHost());
    const RECT text = RectIn(box.textOf(i), box.scrollHost());
    const pn::BlockRecord& b = box.block(i);
    const int hostMid = (host.top + host.bottom) / 2;
    const bool transparentText = k.look == Look::BackgroundPicture;

    COLORREF fill = ph.colours.window;
    if (!ph.on) fill = b.BgTransparent ? kPage : static_cast<COLORREF>(b.Bg);
    if (transparentText) fill = kPicture;  // the picture covers the fill
    // Inside the padding, past any border.
    const COLORREF padding = px.At(host.left + b.BorderW + 3, hostMid);
    ok(Near(padding, fill, 8), "%s, %s: the block's background at its padding is %s, expected %s", ph.name, k.name,
       Hex(padding).c_str(), Hex(fill).c_str());
    if (b.BorderW > 0) {
        const COLORREF border = ph.on ? ph.colours.frame : static_cast<COLORREF>(b.Border);
        const COLORREF got = px.At(host.left + 1, hostMid);
        ok(got == border, "%s, %s: the border is %s, expected %s", ph.name, k.name, Hex(got).c_str(),
           Hex(border).c_str());
    }

    // The text window's own background, below and right of its one line.
    const COLORREF behind = px.At(text.right - 3, text.bottom - 3);
    if (!transparentText)
        ok(behind == fill, "%s, %s: the text's background is %s, expected %s", ph.name, k.name, Hex(behind).c_str(),
           Hex(fill).c_str());
    // The first line: its text must stand out from what lies behind it.
    const COLORREF textColour = k.look == Look::RedInRtf ? kRtfRed : ph.colours.text;
    int differ = 0, inTextColour = 0;
    for (int y = text.top; y < text.top + 30 && y < text.bottom; ++y)
        for (int x = text.left; x < text.left + 150 && x < text.right; ++x) {
            const COLORREF p = px.At(x, y);
            if (Distance(p, behind) > 120) ++differ;
            if (Distance(p, textColour) < 60) ++inTextColour;
        }
    ok(differ >= 40 && inTextColour >= 20,
       "%s, %s: of the first line, %d pixels stand out from the background %s and %d are in the text colour %s; "
       "expected at least 40 and 20",
       ph.name, k.name, differ, Hex(behind).c_str(), inTextColour, Hex(textColour).c_str());
}

void CheckContainer(const Phase& ph, ContainerBox& box) {
    const pntest::ClientPixels px = pntest::ClientOnScreen(box.scrollHost());
    if (!ok(px.w > 0, "%s: the container's pixels cannot be read", ph.name)) return;
    for (int i = 0; i < static_cast<int>(std::size(kBlocks)); ++i) {
        if (!ok(box.hostOf(i) && box.textOf(i), "%s, %s: the block has no windows", ph.name, kBlocks[i].name))
            continue;
        CheckBlock(ph, kBlocks[i], box, i, px);
    }
    // Between the first two blocks: the container's own fill.
    const RECT first = RectIn(box.hostOf(0), box.scrollHost());
    const COLORREF gap = px.At(first.left + 20, first.bottom + 3);
    const COLORREF expected = ph.on ? ph.colours.window : kPage;
    ok(gap == expected, "%s: between the blocks %s, expected %s", ph.name, Hex(gap).c_str(), Hex(expected).c_str());
}

}  // namespace

TEST(the_settings_watch_lives_with_the_containers) {
    const HINSTANCE instance = pn::ModuleInstanceHandle();
    auto watches = [] {
        int n = 0;
        for (HWND w = FindWindowExW(nullptr, nullptr, pn::kSettingsWatchClass, nullptr); w;
             w = FindWindowExW(nullptr, w, pn::kSettingsWatchClass, nullptr))
            ++n;
        return n;
    };
    auto classRegistered = [instance] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        return GetClassInfoExW(instance, pn::kSettingsWatchClass, &wc) != FALSE;
    };
    ok(watches() == 0 && !classRegistered(), "before any container: %d watches, class registered %d", watches(),
       classRegistered());
    for (int round = 1; round <= 2; ++round) {
        ContainerBox box(200, 100, 0, 0);
        if (!ok(box.c != nullptr, "round %d: no container", round)) return;
        HWND watch = pn::SettingsWatchWindow();
        ok(watch && watches() == 1 && classRegistered() && !IsWindowVisible(watch) && !GetParent(watch),
           "round %d, one container: watch %p, %d watches, class registered %d, visible %d, parent %p", round,
           static_cast<void*>(watch), watches(), classRegistered(), IsWindowVisible(watch),
           static_cast<void*>(GetParent(watch)));
        HWND second = box.host.AddRectangle("Rect2", 10, 10, 80, 40);
        pn::ContainerInstance* other = pn::CreateContainerInstance(second, L"");
        ok(other && watches() == 1 && pn::SettingsWatchWindow() == watch,
           "round %d, two containers: %d watches, the same one %d", round, watches(),
           pn::SettingsWatchWindow() == watch);
        pn::DestroyContainerInstance(other);
        ok(watches() == 1 && IsWindow(watch), "round %d: the watch went with a container while another lives", round);
        pn::DestroyContainerInstance(box.c);
        box.c = nullptr;
        ok(watches() == 0 && !IsWindow(watch) && !classRegistered() && !pn::SettingsWatchWindow(),
           "round %d, the last container gone: %d watches, class registered %d", round, watches(), classRegistered());
    }
}

TEST(a_contrast_theme_keeps_every_text_readable) {
    pn::StartGdiplusBinding();
    const std::wstring picture = pntest::ScratchFolder(L"pn_contrast") + L"back.png";
    if (!ok(pntest::WriteSolidPng(picture, 8, 8, 0xFFC800C8u), "cannot write %s", pntest::Show(picture).c_str()))
        return;
    SystemThemeGuard guard;
    const Colours original = guard.original();
    // A dark theme, as the dark contrast themes set them: black window,
    // white text, a yellow frame.
    const Phase phases[] = {
        {"theme on, dark colours", true, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)}},
        // The colours alone change (WM_SYSCOLORCHANGE only).
        {"other colours within the theme", true, {RGB(0, 0, 128), RGB(255, 255, 0), RGB(0, 255, 0)}},
        // Back to what the user had, while the container lives.
        {"theme off, colours back", false, original},
        // The theme alone changes (WM_SETTINGCHANGE only), on light colours:
        // the blocks' own colours still give way.
        {"theme on, the user's colours", true, original},
    };
    guard.Apply(phases[0].on, phases[0].colours);
    if (guard.simulated()) skip("SPI_SETHIGHCONTRAST does not read back here: the flag is simulated");
    ok(pn::ReadHighContrast() && CurrentColours().window == phases[0].colours.window,
       "the theme reads %d, the window colour %s", pn::ReadHighContrast(), Hex(CurrentColours().window).c_str());

    // Built while the theme is on.
    ContainerBox box(300, 480, 0, 0);
    if (!ok(box.c != nullptr, "no container")) return;
    SetWindowPos(box.host.page(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    box.c->PageColor = kPage;
    std::vector<pn::BlockRecord> blocks;
    for (int i = 0; i < static_cast<int>(std::size(kBlocks)); ++i)
        blocks.push_back(MakeBlock(kBlocks[i].look, i, picture));
    if (!ok(box.Load(std::move(blocks)), "the blocks did not load")) return;
    pntest::Pump(200);
    CheckContainer(phases[0], box);

    for (std::size_t p = 1; p < std::size(phases); ++p) {
        const Phase& ph = phases[p];
        const bool flagChanges = ph.on != phases[p - 1].on;
        guard.Apply(ph.on, ph.colours, flagChanges);
        pntest::Pump(200);
        ok(pn::ReadHighContrast() == ph.on, "%s: the theme reads %d", ph.name, pn::ReadHighContrast());
        CheckContainer(ph, box);
    }
}
