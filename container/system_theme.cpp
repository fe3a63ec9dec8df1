/*
 * Keeps one cached copy of the contrast flag and two system colours, filled at first use and
 * compared with a fresh reading when a setting changes. Only a difference, or a cache not yet
 * filled, repaints the registered containers. Forgetting clears just the `read` flag, so the old
 * colours stay stored but are not used.
 */
#include "container/system_theme.h"

#include "container/container_instance.h"
#include "container/registry.h"
#include "container/text_windows.h"

#include <windows.h>

namespace pn {

namespace {

struct ThemeState {
    ThemeColors colors;
    bool read = false;
};

ThemeState& State() {
    static ThemeState state;
    return state;
}

ThemeColors ReadTheme() {
    ThemeColors theme;
    theme.HighContrast = ReadHighContrast();
    theme.Window = GetSysColor(COLOR_WINDOW);
    theme.WindowFrame = GetSysColor(COLOR_WINDOWFRAME);
    return theme;
}

void RepaintInTheme(ContainerInstance& c) {
    if (!IsContainerAlive(c)) return;
    for (BlockRecord& b : c.Blocks) {
        HWND text = b.TextWnd;
        if (!text) continue;
        ApplyTextBackground(c, b);
        SendMessageW(text, WM_SYSCOLORCHANGE, 0, 0);
    }
    // Only marks the scroll host and its children, frames included; they paint when their paint
    // messages come.
    RedrawWindow(c.ScrollHostWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace

bool SystemHighContrast() {
    HIGHCONTRASTW hc{};
    // Windows rejects the structure unless its size is set first.
    hc.cbSize = sizeof hc;
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0)) return false;
    return (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

HighContrastReader ReadHighContrast = SystemHighContrast;

const ThemeColors& CurrentTheme() {
    ThemeState& s = State();
    if (!s.read) {
        s.colors = ReadTheme();
        s.read = true;
    }
    return s.colors;
}

void FollowSystemTheme() {
    ThemeState& s = State();
    const ThemeColors now = ReadTheme();
    if (s.read && now == s.colors) return;
    // Stored before the loop, because ApplyTextBackground picks its colours through CurrentTheme.
    s.colors = now;
    s.read = true;
    for (ContainerInstance* c : RegistrySlots())
        if (c) RepaintInTheme(*c);
}

void ForgetSystemTheme() { State().read = false; }

}  // namespace pn
