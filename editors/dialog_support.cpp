#include "editors/dialog_support.h"

#include "container/failure_trace.h"
#include "container/system_objects.h"
#include "host/module_state.h"

#include <algorithm>

namespace pn {

namespace {

bool g_designTimeWindowOpen = false;

bool OwnedByThisThread(HWND wnd) { return wnd && GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId(); }

}  // namespace

int ScreenDpi() {
    HDC screen = BorrowDC(nullptr, L"screen dpi");
    if (!screen) return 96;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int ScaleToScreen(int px96) { return MulDiv(px96, ScreenDpi(), 96); }

HFONT CreateDialogFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return MakeFont(metrics.lfMessageFont, L"dialog font");
    // Without the metrics the stock GUI font is still lighter than the system font.
    LOGFONTW fallback{};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback))
        return MakeFont(fallback, L"dialog font");
    return nullptr;
}

HWND DesignTimeOwner() {
    HWND active = GetActiveWindow();
    return active ? active : GetForegroundWindow();
}

bool DesignTimeWindowOpen() { return g_designTimeWindowOpen; }

DesignTimeScope::DesignTimeScope() {
    if (g_designTimeWindowOpen) return;
    g_designTimeWindowOpen = true;
    entered_ = true;
}

DesignTimeScope::~DesignTimeScope() {
    if (entered_) g_designTimeWindowOpen = false;
}

std::wstring WindowText(HWND wnd) {
    if (!wnd) return {};
    const int length = GetWindowTextLengthW(wnd);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(wnd, &text[0], length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

ModalDialog::~ModalDialog() {
    if (wnd_ && IsWindow(wnd_)) DestroyWindow(wnd_);
    if (font_) DeleteObject(font_);
}

namespace {

// Disables a classic modal dialog's owner for as long as the dialog runs and
// enables it again on every way out, a failure included.
class OwnerDisabled {
public:
    OwnerDisabled(HWND owner, bool wanted) {
        if (wanted && OwnedByThisThread(owner) && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            owner_ = owner;
        }
    }
    ~OwnerDisabled() { Restore(); }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;
    void Restore() {
        if (owner_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
        owner_ = nullptr;
    }

private:
    HWND owner_ = nullptr;
};

}  // namespace

int ModalDialog::Run(HWND owner, const DialogFrame& frame) noexcept {
    if (wnd_) return 0;  // already running: a dialog object is not re-entrant
    try {
        DesignTimeScope scope;
        if (!frame.nested && !scope.entered()) return 0;

        frame_ = frame;
        result_ = 0;
        ended_ = false;
        createFailed_ = false;
        if (font_) DeleteObject(font_);
        font_ = CreateDialogFont();

        // DLGTEMPLATE, then empty menu, class and title arrays; no controls.
        // WORD storage keeps the DWORD alignment the template needs.
        alignas(4) WORD buffer[32] = {};
        auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(buffer);
        tmpl->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (frame.resizable ? WS_THICKFRAME : 0);
        tmpl->cdit = 0;

        wnd_ = CreateDialogIndirectParamW(ModuleInstanceHandle(), tmpl, owner, &ModalDialog::Proc,
                                          reinterpret_cast<LPARAM>(this));
        if (!wnd_) {
            TraceFailure(L"CreateDialogIndirectParamW", frame.caption.c_str(), GetLastError());
            return 0;
        }
        if (!createFailed_) {
            SetWindowPos(wnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            OwnerDisabled disabled(owner, frame.disableOwner);
            ShowWindow(wnd_, SW_SHOW);
            SetForegroundWindow(wnd_);
            if (GetDlgItem(wnd_, IDOK)) SendMessageW(wnd_, DM_SETDEFID, IDOK, 0);
            if (HWND first = InitialFocus()) SendMessageW(wnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
            OnShown();
            RunLoop();
            // The owner is enabled before the dialog goes, so that Windows
            // hands the activation back to it rather than to another
            // application.
            disabled.Restore();
        }
        if (IsWindow(wnd_)) DestroyWindow(wnd_);
        wnd_ = nullptr;
        DeleteObject(font_);
        font_ = nullptr;
        return ended_ && !createFailed_ ? result_ : 0;
    } catch (...) {
        if (wnd_ && IsWindow(wnd_)) DestroyWindow(wnd_);
        wnd_ = nullptr;
        return 0;
    }
}

void ModalDialog::RunLoop() {
    while (!ended_ && IsWindow(wnd_)) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // The application is quitting: leave as cancelled and let the
            // outer loop see the request too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (PreTranslate(msg)) continue;
        if (IsDialogMessageW(wnd_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ModalDialog::End(int result) {
    // The loop stops after the current message; Run destroys the window.
    result_ = result;
    ended_ = true;
}

ModalDialog* ModalDialog::FromWindow(HWND wnd) {
    // Only a window whose dialog procedure is ours holds a ModalDialog.
    if (!wnd || GetWindowLongPtrW(wnd, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&ModalDialog::Proc)) return nullptr;
    return reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(wnd, DWLP_USER));
}

INT_PTR CALLBACK ModalDialog::Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    ModalDialog* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<ModalDialog*>(lp);
        SetWindowLongPtrW(wnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
        if (self) self->wnd_ = wnd;
    } else {
        self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(wnd, DWLP_USER));
    }
    if (!self) return FALSE;
    try {
        return self->Handle(msg, wp, lp);
    } catch (...) {
        // Nothing is written after a failure: the dialog ends as cancelled.
        if (msg == WM_INITDIALOG) self->createFailed_ = true;
        self->End(0);
        return TRUE;
    }
}

INT_PTR ModalDialog::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowTextW(wnd_, frame_.caption.c_str());
        PlaceWindow();
        if (!OnCreate()) createFailed_ = true;
        return FALSE;  // the focus is set once the dialog is shown
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (ended_) return TRUE;
        if (id == IDOK && HIWORD(wp) == BN_CLICKED) {
            OnOk();
            return TRUE;
        }
        if (id == IDCANCEL && HIWORD(wp) == BN_CLICKED) {
            OnCancel();
            return TRUE;
        }
        return OnCommand(id, HIWORD(wp), reinterpret_cast<HWND>(lp)) ? TRUE : FALSE;
    }
    case WM_CLOSE:
        if (!ended_) OnCancel();
        return TRUE;
    }
    bool handled = false;
    const INT_PTR result = OnMessage(msg, wp, lp, handled);
    if (handled) SetWindowLongPtrW(wnd_, DWLP_MSGRESULT, result);
    return handled ? TRUE : FALSE;
}

RECT WorkAreaOf(HWND wnd) {
    HMONITOR monitor = wnd ? MonitorFromWindow(wnd, MONITOR_DEFAULTTOPRIMARY)
                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (monitor && GetMonitorInfoW(monitor, &info)) work = info.rcWork;
    // SPI_GETWORKAREA is the primary monitor's work area. Windows keeps it and
    // GetMonitorInfo in step; Wine reports a work area set through
    // SPI_SETWORKAREA only here, so for the primary monitor both are heeded.
    RECT primary{};
    if ((info.dwFlags & MONITORINFOF_PRIMARY) && SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0)) {
        RECT both{};
        if (IntersectRect(&both, &work, &primary)) work = both;
    }
    return work;
}

void ModalDialog::PlaceWindow() {
    RECT rc{0, 0, ScaleToScreen(frame_.clientWidth), ScaleToScreen(frame_.clientHeight)};
    AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongPtrW(wnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(wnd_, GWL_EXSTYLE)));
    const RECT work = WorkAreaOf(GetWindow(wnd_, GW_OWNER));
    const int workW = work.right - work.left, workH = work.bottom - work.top;
    // Centred in the work area of the owner's monitor, so that no row ends up
    // under the taskbar or off the screen. A window larger than the work area
    // opens at its size: the controls follow the client size it gets.
    const int w = std::min<int>(rc.right - rc.left, workW), h = std::min<int>(rc.bottom - rc.top, workH);
    const int x = work.left + (workW - w) / 2, y = work.top + (workH - h) / 2;
    SetWindowPos(wnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND ModalDialog::InitialFocus() const { return GetNextDlgTabItem(wnd_, nullptr, FALSE); }

HWND ModalDialog::AddControl(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h,
                             int id, DWORD exStyle) {
    HWND control = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, ScaleToScreen(x),
                                   ScaleToScreen(y), ScaleToScreen(w), ScaleToScreen(h), wnd_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ModuleInstanceHandle(), nullptr);
    if (!control) {
        // A dialog short of a control would take answers it cannot show:
        // it closes at once as cancelled, and the first refusal is traced.
        if (!createFailed_) TraceFailure(L"CreateWindowExW", cls, GetLastError());
        createFailed_ = true;
        return nullptr;
    }
    if (font_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

HWND ModalDialog::AddLabel(const std::wstring& text, int x, int y, int w, int h, int id) {
    return AddControl(L"STATIC", text, SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, x, y, w, h, id);
}

HWND ModalDialog::AddEdit(int id, const std::wstring& text, int x, int y, int w, int h, bool enabled) {
    return AddControl(L"EDIT", text, WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | (enabled ? 0 : WS_DISABLED), x, y, w, h,
                      id, WS_EX_CLIENTEDGE);
}

HWND ModalDialog::AddDropList(int id, std::initializer_list<const wchar_t*> items, int selected, int x, int y, int w) {
    // The height given to a drop-down list is that of the open list.
    HWND list = AddControl(L"COMBOBOX", L"", WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST, x, y, w, 200, id);
    if (!list) return nullptr;
    for (const wchar_t* item : items) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return list;
}

HWND ModalDialog::AddCheckBox(int id, const std::wstring& text, bool checked, int x, int y, int w, int h) {
    HWND box = AddControl(L"BUTTON", text, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, x, y, w, h, id);
    if (box) SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return box;
}

HWND ModalDialog::AddButton(int id, const std::wstring& text, int x, int y, int w, int h, bool isDefault) {
    return AddControl(L"BUTTON", text, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, w, h, id);
}

void ModalDialog::AddOkCancel(int clientWidth, int clientHeight) {
    const int w = 80, h = 26, margin = 12, gap = 8;
    const int y = clientHeight - margin - h;
    const int cancelX = clientWidth - margin - w;
    AddButton(IDOK, L"OK", cancelX - gap - w, y, w, h, true);
    AddButton(IDCANCEL, L"Cancel", cancelX, y, w, h);
}

HWND ModalDialog::Item(int id) const { return GetDlgItem(wnd_, id); }

std::wstring ModalDialog::ItemText(int id) const { return WindowText(Item(id)); }

int ModalDialog::SelectedIndex(int id) const {
    return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
}

bool ModalDialog::IsChecked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace pn
