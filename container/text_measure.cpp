#include "container/text_measure.h"

#include "container/failure_trace.h"
#include "document/rtf_stream.h"
#include "host/module_state.h"

#include <richedit.h>

namespace pn {

namespace {

// The block text window's style, size at creation and measuring height
// (container/text_windows.cpp and container/layout.cpp): the control wraps,
// and shows or hides its own bar, by these, so the measuring window shares
// them to report the same heights.
constexpr DWORD kTextStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY;
constexpr int kCreatedSize = 80;
constexpr UINT kMoveFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;

constexpr wchar_t kPropMeasurer[] = L"PN_MEASURER";  // TextMeasurer*: the measuring parent

LRESULT CALLBACK MeasureParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        auto* m = static_cast<TextMeasurer*>(GetPropW(wnd, kPropMeasurer));
        if (m && msg == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lp);
            if (header && header->code == EN_REQUESTRESIZE) {
                const RECT& rc = reinterpret_cast<const REQRESIZE*>(lp)->rc;
                m->Report(rc.bottom - rc.top);
                return 0;
            }
        }
        return DefWindowProcW(wnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

// What the control reads as RTF; anything else it takes as plain text.
bool IsRtf(std::wstring_view text) { return text.rfind(L"{\\rtf", 0) == 0 || text.rfind(L"{\\urtf", 0) == 0; }

// Every measurement that finds no measuring window tries to make one; a
// refusal is traced once until one is made.
FailureNote g_measurerRefused;

HWND CreateMeasuringText(HWND parent) {
    // A process that Windows refuses windows measures nothing (the heights
    // are then -1) instead of failing.
    HWND text = CreateWindowExW(0, L"RICHEDIT50W", L"", kTextStyle, 0, 0, kCreatedSize, kCreatedSize, parent, nullptr,
                                ModuleInstanceHandle(), nullptr);
    if (!text)
        text = CreateWindowExW(0, RICHEDIT_CLASSW, L"", kTextStyle, 0, 0, kCreatedSize, kCreatedSize, parent, nullptr,
                               ModuleInstanceHandle(), nullptr);
    if (!text) {
        g_measurerRefused.Failed(L"CreateWindowExW", L"RICHEDIT50W, " RICHEDIT_CLASSW L" (measuring)", GetLastError());
        return nullptr;
    }
    g_measurerRefused.Succeeded();
    // What a block's text window is given before its text; the background
    // colour is left out, it does not change the text's height.
    SendMessageW(text, EM_AUTOURLDETECT, TRUE, 0);
    SendMessageW(text, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    SendMessageW(text, EM_SHOWSCROLLBAR, SB_VERT, FALSE);
    SendMessageW(text, EM_SHOWSCROLLBAR, SB_HORZ, FALSE);
    // Wrapping at the window's width is a lasting mode: set once here, it
    // holds for every text streamed in later, and a new width wraps again by
    // itself. Setting it at every measurement would wrap every text twice.
    SendMessageW(text, EM_SETTARGETDEVICE, 0, 0);
    // Thousands of texts pass through this one window: keep no undo history
    // of them.
    SendMessageW(text, EM_SETUNDOLIMIT, 0, 0);
    return text;
}

}  // namespace

TextMeasurer::~TextMeasurer() { DestroyWindows(); }

bool TextMeasurer::MakeWindows() {
    if (text_) return true;
    if (!parent_) {
        // A message-only window: never shown, never in the host's window
        // lists, and a stock class, so nothing is left registered when the
        // library goes.
        parent_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ModuleInstanceHandle(),
                                  nullptr);
        if (!parent_) {
            g_measurerRefused.Failed(L"CreateWindowExW", L"STATIC (measuring)", GetLastError());
            return false;
        }
        // The property goes on first, so the procedure never runs without it.
        SetPropW(parent_, kPropMeasurer, this);
        parentProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MeasureParentProc)));
    }
    // The class goes with the library; make sure it is there before each use.
    EnsureRichEditLoaded();
    text_ = CreateMeasuringText(parent_);
    loaded_.clear();
    filled_ = false;
    return text_ != nullptr;
}

void TextMeasurer::DestroyWindows() {
    if (text_ && IsWindow(text_)) DestroyWindow(text_);
    text_ = nullptr;
    if (parent_ && IsWindow(parent_)) {
        // Unsubclass, remove the property, destroy.
        if (parentProc_) SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentProc_));
        RemovePropW(parent_, kPropMeasurer);
        DestroyWindow(parent_);
    }
    parent_ = nullptr;
    parentProc_ = nullptr;
    loaded_.clear();
    filled_ = false;
}

bool TextMeasurer::MakeReady() {
    if (text_ && !IsWindow(text_)) text_ = nullptr;  // destroyed with its thread's windows
    return MakeWindows();
}

int TextMeasurer::Height(std::wstring_view rtf, int textWidth) {
    if (text_ && !IsWindow(text_)) text_ = nullptr;  // destroyed with its thread's windows
    // A block without text never gets a stream, and text that is not RTF is
    // read as plain text in the format the window had before: only a window
    // that never held text measures those as the block's own window does.
    const bool needsNewWindow = rtf.empty() || !IsRtf(rtf);
    if (needsNewWindow && filled_ && text_ && rtf != loaded_) {
        DestroyWindow(text_);
        text_ = nullptr;
    }
    if (!MakeWindows()) return 0;
    if (!rtf.empty() && (!filled_ || rtf != loaded_)) {
        loaded_ = rtf;
        filled_ = true;
        // The text goes in with the bars off and already at the measuring
        // size, so it is wrapped once instead of at a new window's width
        // first; the heights are the same (the test compares them).
        SetWindowPos(text_, nullptr, 0, 0, textWidth > 0 ? textWidth : 1, kTextMeasureHeight, kMoveFlags);
        SendMessageW(text_, EM_SHOWSCROLLBAR, SB_VERT, FALSE);
        SendMessageW(text_, EM_SHOWSCROLLBAR, SB_HORZ, FALSE);
        StreamRtfIn(text_, rtf);
    }
    return Measure(textWidth);
}

int TextMeasurer::Measure(int textWidth) {
    SetWindowPos(text_, nullptr, 0, 0, textWidth > 0 ? textWidth : 1, kTextMeasureHeight, kMoveFlags);
    reported_ = 0;
    SendMessageW(text_, EM_REQUESTRESIZE, 0, 0);
    return reported_;
}

}  // namespace pn
