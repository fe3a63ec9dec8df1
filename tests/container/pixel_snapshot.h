// Reading back what a window painted: its client area copied from its own DC
// after a synchronous repaint, colours shown as RRGGBB.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pntest {

inline std::string Hex(COLORREF c) {
    if (c == CLR_INVALID) return "<none>";
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

inline bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
    if (a == CLR_INVALID || b == CLR_INVALID) return a == b;
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Pixels are read from the window's own DC, so nothing of another test
// program's windows (ctest runs them side by side on one display) may cover
// it: the page goes topmost, low on the screen, away from centred dialogs.
inline void KeepUncovered(HWND page) {
    SetWindowPos(page, HWND_TOPMOST, 0, 680, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

class Snapshot {
public:
    explicit Snapshot(HWND wnd) {
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT rc{};
        GetClientRect(wnd, &rc);
        w_ = rc.right;
        h_ = rc.bottom;
        if (w_ <= 0 || h_ <= 0) return;
        pixels_.resize(static_cast<std::size_t>(w_) * h_);
        HDC src = GetDC(wnd);
        HDC mem = CreateCompatibleDC(src);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w_;
        bi.bmiHeader.biHeight = -h_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, w_, h_, src, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const BYTE*>(bits);
        for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = RGB(p[4 * i + 2], p[4 * i + 1], p[4 * i]);
        SelectObject(mem, old);
        DeleteObject(dib);
        DeleteDC(mem);
        ReleaseDC(wnd, src);
    }
    int w() const { return w_; }
    int h() const { return h_; }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return CLR_INVALID;
        return pixels_[static_cast<std::size_t>(y) * w_ + x];
    }

private:
    int w_ = 0, h_ = 0;
    std::vector<COLORREF> pixels_;
};

}  // namespace pntest
