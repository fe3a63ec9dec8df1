// Text heights without a window per block: one hidden RichEdit window, made
// and filled like a block's text window, answers for every block in turn.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pn {

// How tall a text window is while it is measured: its text never reaches
// the bottom, so the control neither shows its own bar nor wraps again for
// one.
constexpr int kTextMeasureHeight = 10000;

// Windows belong to the thread that makes them: a measurer is made, used and
// destroyed on one thread (the host's UI thread). Its window is made at the
// first measurement and kept until the measurer goes.
class TextMeasurer {
public:
    TextMeasurer() = default;
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // The height a block's text window reports for `rtf` when the layout
    // measures it at `textWidth` (EN_REQUESTRESIZE), or 0 when no measuring
    // window could be made. An empty `rtf` is an empty text window, as a
    // block without text has.
    int Height(std::wstring_view rtf, int textWidth);

    // Makes the measuring windows now, before they are needed; false when
    // Windows refused them.
    bool MakeReady();

    // The measuring windows exist (for tests and benchmarks that count windows).
    bool HasWindow() const { return text_ != nullptr; }

    // Drops the windows without destroying them: while the process detaches
    // no window may be touched, and they go with the process.
    void Abandon() {
        parent_ = nullptr;
        text_ = nullptr;
    }

    // Called by the measuring window's parent with the reported height.
    void Report(int height) { reported_ = height; }

private:
    bool MakeWindows();
    void DestroyWindows();
    int Measure(int textWidth);

    HWND parent_ = nullptr;  // message-only: receives the text window's notifications
    HWND text_ = nullptr;
    WNDPROC parentProc_ = nullptr;
    // What the text window holds, so that measuring the same text at another
    // width only wraps it again.
    std::wstring loaded_;
    bool filled_ = false;  // anything was ever streamed into the window
    int reported_ = 0;
};

}  // namespace pn
