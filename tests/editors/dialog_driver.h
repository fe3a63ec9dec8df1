// Driving the design-time dialogs as an author does, from a thread timer
// inside their own modal loops: find a dialog by caption, find its fields by
// the label in front of them, type, choose, click and press keys.
#pragma once

#include "demo/stand_in_host.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace dlgtest {

inline std::wstring Text(HWND wnd) {
    wchar_t buffer[1024] = {};
    if (wnd) GetWindowTextW(wnd, buffer, 1024);
    return buffer;
}

inline HWND ChildWithText(HWND dlg, const std::wstring& text) {
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (Text(c) == text) return c;
    return nullptr;
}

// The control created right after a label: the field of that row.
inline HWND FieldAfter(HWND dlg, const std::wstring& label) {
    HWND l = ChildWithText(dlg, label);
    return l ? GetWindow(l, GW_HWNDNEXT) : nullptr;
}

inline std::wstring ClassOf(HWND wnd) {
    wchar_t name[64] = {};
    GetClassNameW(wnd, name, 64);
    return name;
}

// Typing replaces the selection, as it does for an author who tabbed into
// the field (its text is selected then).
inline void Type(HWND field, const std::wstring& text, bool replace = true) {
    if (replace) SendMessageW(field, EM_SETSEL, 0, -1);
    for (wchar_t c : text) SendMessageW(field, WM_CHAR, c, 1);
}

inline void Clear(HWND field) {
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_CHAR, VK_BACK, 1);
}

// Posted, so they arrive through the dialog's own loop and its dialog manager.
// A button gets one BM_CLICK, which presses and releases it in one go: a
// press and a release posted apart lose the click when another program's
// window takes the activation in between (tests run side by side on one
// display), because the button gives up its mouse capture with it.
inline void Click(HWND target) {
    wchar_t cls[16] = L"";
    GetClassNameW(target, cls, 16);
    if (lstrcmpiW(cls, L"Button") == 0) {
        PostMessageW(target, BM_CLICK, 0, 0);
        return;
    }
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

inline void Key(HWND target, UINT vk) {
    PostMessageW(target, WM_KEYDOWN, vk, 1);
    PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

inline void CloseBox(HWND dlg) { PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }

inline void Choose(HWND list, int index) {
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

inline int Selected(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); }

inline bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

inline void SetShift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    keys[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// What the dialog does when its step comes: look, type, press.
struct Step {
    std::wstring caption;
    std::function<void(HWND dlg)> act;
};

struct Played {
    int result = -1;
    std::size_t stepsDone = 0;
    bool forcedClose = false;  // a dialog was still open at the deadline
};

inline BOOL CALLBACK CloseIfNotKept(HWND wnd, LPARAM keep) {
    if (wnd != reinterpret_cast<HWND>(keep) && IsWindowVisible(wnd)) {
        PostMessageW(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(wnd, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// Asks every visible top-level window of this thread but `keep` to close.
inline void CloseThreadDialogs(HWND keep) {
    EnumThreadWindows(GetCurrentThreadId(), CloseIfNotKept, reinterpret_cast<LPARAM>(keep));
}

// Runs `edit` (the call that opens modal dialogs) while the steps are played
// in order, each on the next visible window with its caption. A dialog still
// open at the deadline is closed, so a missing step fails the test rather
// than hanging it. The deadline is generous: each dialog that closes costs
// Wine about two seconds without a window manager, more on a loaded machine.
inline Played Play(std::vector<Step> steps, const std::function<int()>& edit, HWND page, DWORD deadlineMs = 15000) {
    Played played;
    HWND lastActed = nullptr;
    const DWORD start = GetTickCount();
    pntest::ModalDriver driver(
        [&] {
            if (GetTickCount() - start > deadlineMs) {
                played.forcedClose = true;
                CloseThreadDialogs(page);
                return true;
            }
            if (played.stepsDone >= steps.size()) return true;
            Step& step = steps[played.stepsDone];
            HWND dlg = pntest::FindTopLevel(step.caption);
            if (!dlg || dlg == lastActed) return true;
            lastActed = dlg;
            ++played.stepsDone;
            step.act(dlg);
            return true;
        },
        20, deadlineMs + 4000);
    played.result = edit();
    return played;
}

// Every cell of a parameter array as it was: the pointers and their bytes.
struct Snapshot {
    std::vector<char*> cells;
    std::vector<std::string> texts;
};

inline Snapshot Take(const host::ParamBlock& p) {
    Snapshot s;
    for (int i = 0; i < p.size(); ++i) {
        s.cells.push_back(p.cell(i));
        s.texts.push_back(p.text(i));
    }
    return s;
}

inline bool Unchanged(const Snapshot& s, const host::ParamBlock& p) {
    for (int i = 0; i < p.size(); ++i)
        if (s.cells[static_cast<std::size_t>(i)] != p.cell(i) || s.texts[static_cast<std::size_t>(i)] != p.text(i))
            return false;
    return true;
}

inline std::string Joined(const host::ParamBlock& p) {
    std::string out;
    for (int i = 0; i < p.size(); ++i) out += (i ? "|" : "") + p.text(i);
    return out;
}

// One host for the whole program: Panelora.dll loaded as the real host loads
// it, and a page window that is the active window the dialogs are owned by.
inline host::StandInHost& Host() {
    static host::StandInHost h;
    static const bool started = [] {
        const bool loaded = host::StartHost(h);
        h.CreatePage(400, 300, RGB(240, 240, 240), L"Page");
        SetForegroundWindow(h.page());
        SetActiveWindow(h.page());
        pntest::Pump(50);
        return loaded;
    }();
    (void)started;
    return h;
}

inline std::string Narrow(const std::wstring& w) { return pntest::Show(w); }

const wchar_t kPrompt[] = L"Panelora";
const wchar_t kPromptLabel[] = L"Rectangle object name:";

enum : int {
    kCreateContainer = 1, kEditBlocks = 2, kRemoveBlock = 3, kShowHideBlock = 4, kDestroyAll = 5,
    kGetScrollPos = 6, kSetScrollPos = 7, kAutoScroll = 8, kAutoScrollStop = 9, kGoNext = 10, kGoPrev = 11,
    kGoToBlock = 12, kAutoScrollPause = 13, kHideHostWindow = 14, kShowHostWindow = 15,
};

inline void PressOk(HWND dlg) { Click(ChildWithText(dlg, L"OK")); }
inline void PressCancel(HWND dlg) { Click(ChildWithText(dlg, L"Cancel")); }

// The prompt step that confirms the stored name with Enter.
inline Step ConfirmPrompt() {
    return {kPrompt, [](HWND dlg) { Key(FieldAfter(dlg, kPromptLabel), VK_RETURN); }};
}

inline Step PromptTyping(const std::wstring& name) {
    return {kPrompt, [name](HWND dlg) {
                HWND field = FieldAfter(dlg, kPromptLabel);
                Type(field, name);
                Key(field, VK_RETURN);
            }};
}

// _nbEditAction as the host calls it, from its page as the active window.
inline int Edit(int id, host::ParamBlock& params) {
    SetActiveWindow(Host().page());
    return Host().Edit(id, params);
}

inline std::string JoinTexts(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "|" : "") + texts[i];
    return out;
}

// A dialog case: what is stored, what the dialog shows (the look function
// describes its fields in one line, then acts: types, presses "OK"...), and
// what is written.
struct DialogCase {
    const char* name;
    std::vector<std::string> params;
    std::function<std::wstring(HWND)> look;
    std::wstring expectedLook;
    std::vector<std::string> expectedWritten;
};

// Each case: the prompt confirmed with Enter, then the dialog `caption`.
inline void RunDialogCases(int id, const wchar_t* caption, const std::vector<DialogCase>& cases) {
    for (const DialogCase& c : cases) {
        host::ParamBlock params(c.params);
        std::wstring seen;
        const Played played =
            Play({ConfirmPrompt(), {caption, [&](HWND dlg) { seen = c.look(dlg); }}}, [&] { return Edit(id, params); },
                 Host().page());
        ok(played.result == 1 && !played.forcedClose, "%s: result %d (expected 1), steps %d, forced close %d", c.name,
           played.result, static_cast<int>(played.stepsDone), played.forcedClose);
        ok(seen == c.expectedLook, "%s: dialog showed '%s', expected '%s'", c.name, Narrow(seen).c_str(),
           Narrow(c.expectedLook).c_str());
        const std::string expected = JoinTexts(c.expectedWritten);
        ok(Joined(params) == expected, "%s: wrote '%s', expected '%s'", c.name, Joined(params).c_str(),
           expected.c_str());
    }
}

enum class CancelBy { Button, Escape, CloseBox };

// Types into the first field (a cancelled edit must not keep it), then
// cancels the way the case says.
inline void TypeThenCancel(HWND dlg, CancelBy how) {
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (first && ClassOf(first) == L"Edit") Type(first, L"changed");
    if (how == CancelBy::Button) PressCancel(dlg);
    if (how == CancelBy::Escape) Key(first ? first : dlg, VK_ESCAPE);
    if (how == CancelBy::CloseBox) CloseBox(dlg);
}

struct CancelCase {
    const char* name;
    int id;
    const wchar_t* caption;  // null: cancelled at the prompt
    CancelBy how;
    std::vector<std::string> params;
};

// Cancelling leaves every cell as it was: same pointers, same bytes (an
// unset cell stays unset).
inline void RunCancelCases(const std::vector<CancelCase>& cases) {
    for (const CancelCase& c : cases) {
        host::ParamBlock params(c.params);
        if (params.size() > 1) params.SetNull(1);
        const Snapshot start = Take(params);
        auto cancel = [&c](HWND dlg) { TypeThenCancel(dlg, c.how); };
        std::vector<Step> steps;
        if (c.caption)
            steps = {ConfirmPrompt(), {c.caption, cancel}};
        else
            steps = {{kPrompt, cancel}};
        const Played played = Play(steps, [&] { return Edit(c.id, params); }, Host().page());
        ok(played.result == 0 && played.stepsDone == steps.size() && !played.forcedClose,
           "%s: result %d (expected 0), steps %d of %d, forced close %d", c.name, played.result,
           static_cast<int>(played.stepsDone), static_cast<int>(steps.size()), played.forcedClose);
        ok(Unchanged(start, params), "%s: parameters became '%s'", c.name, Joined(params).c_str());
    }
}

inline std::wstring Flag(bool b) { return b ? L"1" : L"0"; }
inline std::wstring Number(int n) { return std::to_wstring(n); }

}  // namespace dlgtest
