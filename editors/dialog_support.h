// What every design-time dialog shares: sizes given at 96 dpi and scaled to
// the screen, the system's message font, a topmost window centred in the
// work area of its owner's monitor (and never larger than that work area),
// owned by the host's active window, keyboard handling by the
// dialog manager (Tab and Shift+Tab in creation order, Enter = "OK",
// Escape = "Cancel"), a bounded modal loop, and the rule that only one
// design-time dialog or editor is open at a time.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace pn {

// The screen's dots per inch; 96 when it cannot be read.
int ScreenDpi();

// A length in pixels at 96 dpi, scaled to the screen's dpi.
int ScaleToScreen(int px96);

// A new font made from the system's message font (NONCLIENTMETRICS), not the
// bold system font dialogs get by default. The caller deletes it.
HFONT CreateDialogFont();

// The window a design-time window is owned by: the calling thread's active
// window, else the foreground window.
HWND DesignTimeOwner();

// The part of the monitor of `wnd` that windows may cover: the monitor less
// its taskbar and docked bars. Without a window, the primary monitor's.
RECT WorkAreaOf(HWND wnd);

// Design-time dialogs and the block editor never nest: a second one asked
// for while one is open (the host re-entering through a message of the first
// one's loop) is not shown.
bool DesignTimeWindowOpen();

class DesignTimeScope {
public:
    DesignTimeScope();  // enters when no design-time window is open
    ~DesignTimeScope();
    DesignTimeScope(const DesignTimeScope&) = delete;
    DesignTimeScope& operator=(const DesignTimeScope&) = delete;
    bool entered() const { return entered_; }

private:
    bool entered_ = false;
};

struct DialogFrame {
    std::wstring caption;
    int clientWidth = 0;  // pixels at 96 dpi
    int clientHeight = 0;
    bool resizable = false;
    // A classic modal dialog disables its owner while it is open; only owners
    // of this thread are touched, never another process's window.
    bool disableOwner = true;
    // Opened from inside a design-time window (a settings box of the block
    // editor): it does not take the one-at-a-time guard, its opener holds it.
    bool nested = false;
};

// A modal dialog built from an in-memory template with no controls: the
// derived class creates its controls in OnCreate at 96-dpi pixel positions,
// which keeps client sizes exact in pixels rather than dialog units.
class ModalDialog {
public:
    ModalDialog() = default;
    virtual ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Shows the dialog and runs its loop until End is called, the window goes
    // or WM_QUIT arrives (posted again for the outer loop). Returns the value
    // given to End; 0 when the dialog was closed otherwise, could not be
    // created, or another design-time window is open.
    int Run(HWND owner, const DialogFrame& frame) noexcept;

    HWND window() const { return wnd_; }
    HFONT font() const { return font_; }

    // The dialog object of a window this class made, or null for any other
    // window (including another dialog's).
    static ModalDialog* FromWindow(HWND wnd);

protected:
    // Creates the controls. false closes the dialog at once (Run returns 0).
    virtual bool OnCreate() = 0;
    // "OK", Enter: the default ends with 1.
    virtual void OnOk() { End(1); }
    // "Cancel", Escape and the close box: the default ends with 0.
    virtual void OnCancel() { End(0); }
    // WM_COMMAND other than IDOK and IDCANCEL; true when handled.
    virtual bool OnCommand(int id, int code, HWND control) { return false; }
    // Any other message; set `handled` to answer it with the returned value.
    virtual INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) { return 0; }
    // A message of the loop before the dialog manager sees it; true when consumed.
    virtual bool PreTranslate(MSG& msg) { return false; }
    // The control focused when the dialog opens: by default the first tab
    // stop. An edit control given the focus this way has its text selected.
    virtual HWND InitialFocus() const;
    // Runs once the dialog is shown and focused (e.g. to move a caret).
    virtual void OnShown() {}

    void End(int result);

    // Controls in the client area at 96-dpi pixel positions, with the dialog's
    // font. Tab order is creation order.
    HWND AddControl(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h, int id,
                    DWORD exStyle = 0);
    // A one-line label, vertically centred in its box so it lines up with the
    // field of its row.
    HWND AddLabel(const std::wstring& text, int x, int y, int w, int h = 23, int id = -1);
    HWND AddEdit(int id, const std::wstring& text, int x, int y, int w, int h = 23, bool enabled = true);
    // A drop-down list (not editable); `selected` may be -1.
    HWND AddDropList(int id, std::initializer_list<const wchar_t*> items, int selected, int x, int y, int w);
    HWND AddCheckBox(int id, const std::wstring& text, bool checked, int x, int y, int w, int h = 20);
    HWND AddButton(int id, const std::wstring& text, int x, int y, int w = 80, int h = 26, bool isDefault = false);
    // "OK" (the default button) followed by "Cancel" at the bottom right of a
    // client area of the given 96-dpi size.
    void AddOkCancel(int clientWidth, int clientHeight);

    HWND Item(int id) const;
    std::wstring ItemText(int id) const;
    int SelectedIndex(int id) const;
    bool IsChecked(int id) const;

private:
    static INT_PTR CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    INT_PTR Handle(UINT msg, WPARAM wp, LPARAM lp);
    void PlaceWindow();
    void RunLoop();

    HWND wnd_ = nullptr;
    HFONT font_ = nullptr;
    DialogFrame frame_;
    int result_ = 0;
    bool ended_ = false;
    bool createFailed_ = false;
};

// The whole text of a window.
std::wstring WindowText(HWND wnd);

}  // namespace pn
