// Whether an author can reach every control a dialog shows: each one is
// visible, has a size, lies inside the dialog's client area (so its parent
// does not clip it) and inside the work area (so it is on the screen and not
// under the taskbar), and no other shown control covers any part of it.
#pragma once

#include "tests/support/check.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace edtest {

inline std::string ShowRect(const RECT& r) {
    char text[80];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

inline bool RectInside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A control as a failure message names it: class, text and id.
inline std::string DescribeControl(HWND control) {
    wchar_t cls[64] = {}, text[64] = {};
    GetClassNameW(control, cls, 64);
    GetWindowTextW(control, text, 64);
    std::string out;
    for (const wchar_t* p = cls; *p; ++p) out += static_cast<char>(*p < 128 ? *p : '?');
    out += " '";
    for (const wchar_t* p = text; *p; ++p) out += static_cast<char>(*p < 128 ? *p : '?');
    return out + "' id " + std::to_string(GetDlgCtrlID(control));
}

// Checks every shown child of `dialog`; returns how many there were.
inline int CheckShownControlsReachable(const char* name, HWND dialog, const RECT& work) {
    RECT client{};
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::vector<std::pair<HWND, RECT>> shown;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        RECT r{};
        GetWindowRect(c, &r);  // a closed drop-down list: its edit line only
        shown.emplace_back(c, r);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& [control, r] = shown[i];
        const std::string what = DescribeControl(control);
        ok(r.right > r.left && r.bottom > r.top && RectInside(r, client) && RectInside(r, work),
           "%s: %s at %s, client area %s, work area %s", name, what.c_str(), ShowRect(r).c_str(),
           ShowRect(client).c_str(), ShowRect(work).c_str());
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            RECT both{};
            ok(!IntersectRect(&both, &r, &shown[j].second), "%s: %s at %s and %s at %s overlap", name, what.c_str(),
               ShowRect(r).c_str(), DescribeControl(shown[j].first).c_str(), ShowRect(shown[j].second).c_str());
        }
        // What the dialog finds at the control's centre, as a click there
        // would reach it.
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dialog, &centre);
        HWND at = ChildWindowFromPointEx(dialog, centre, CWP_SKIPINVISIBLE);
        ok(at == control, "%s: at the centre of %s lies %s", name, what.c_str(),
           at ? DescribeControl(at).c_str() : "nothing");
    }
    return static_cast<int>(shown.size());
}

}  // namespace edtest
