#include "container/settings_watch.h"

#include "container/auto_scroll_hold.h"
#include "container/failure_trace.h"
#include "container/registry.h"
#include "container/system_theme.h"
#include "container/window_names.h"
#include "host/module_state.h"

namespace pn {

namespace {

HWND g_watch = nullptr;
// Each new container tries to make the watch it lacks; a refusal writes one
// line until a watch is made again.
FailureNote g_watchRefused;

}  // namespace

HWND SettingsWatchWindow() { return g_watch && IsWindow(g_watch) ? g_watch : nullptr; }

void StartSettingsWatch() {
    if (SettingsWatchWindow()) return;
    g_watch = nullptr;
    ForgetSystemTheme();
    const HINSTANCE instance = ModuleInstanceHandle();
    RegisterContainerClass(kSettingsWatchClass, SettingsWatchProc, instance);
    // Unowned and never shown: broadcasts reach it, the taskbar and the
    // activation never do.
    g_watch = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kSettingsWatchClass, L"", WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, instance, nullptr);
    if (g_watch) {
        g_watchRefused.Succeeded();
        return;
    }
    // The containers work on; they follow no setting until the next
    // container tries again.
    g_watchRefused.Failed(L"CreateWindowExW", kSettingsWatchClass, GetLastError());
    UnregisterClassW(kSettingsWatchClass, instance);
}

void StopSettingsWatch() {
    HWND wnd = g_watch;
    g_watch = nullptr;
    ForgetSystemTheme();
    if (!wnd || !IsWindow(wnd)) return;
    // A top-level window outlives the library: left behind, the next
    // broadcast would call into freed code. While the process detaches it
    // is destroyed only from its own thread, and its class stays with it.
    if (Module().ProcessDetaching && GetWindowThreadProcessId(wnd, nullptr) != GetCurrentThreadId()) return;
    DestroyWindow(wnd);
    UnregisterClassW(kSettingsWatchClass, ModuleInstanceHandle());
}

LRESULT CALLBACK SettingsWatchProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        switch (msg) {
        case WM_SETTINGCHANGE:
            // Which setting changed is not always named (a wParam of 0, or
            // only a section name), so each follower reads its own.
            FollowAnimationSetting();
            FollowSystemTheme();
            return 0;
        case WM_SYSCOLORCHANGE:
            FollowSystemTheme();
            return 0;
        }
        return DefWindowProcW(wnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

}  // namespace pn
