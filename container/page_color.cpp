#include "container/page_color.h"

#include "container/system_objects.h"

namespace pn {

namespace {

constexpr POINT kSamplePoint{4, 4};
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A window that does not paint the point (or does not answer a print)
// leaves the bitmap as it was filled. A second fill tells that apart from a
// window that paints exactly the colour of the first.
constexpr COLORREF kFirstFill = RGB(0x13, 0x57, 0x9B);
constexpr COLORREF kSecondFill = RGB(0xEC, 0xA8, 0x64);
// A rectangle sits a few windows deep in a page; the walk out ends at the
// top-level window, and at this depth in any case.
constexpr int kMostWindows = 16;

bool IsColor(COLORREF c) { return (c & 0x80000000u) == 0; }  // CLR_INVALID and the like are not

// A one-pixel 32-bit bitmap in a memory context, filled and read through its
// bits, so that the colour is exact whatever the screen's depth.
class PixelCanvas {
public:
    PixelCanvas() : dc_(MakeMemoryDC(nullptr, L"page colour")) {
        if (!dc_) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 1;
        info.bmiHeader.biHeight = 1;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = MakeDibSection(info, &bits, L"page colour");
        if (!bitmap_ || !bits) return;
        bits_ = static_cast<DWORD*>(bits);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~PixelCanvas() {
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    // The colour `wnd` paints at its client point `at`, or CLR_INVALID when
    // it paints nothing there (or the bitmap could not be made).
    COLORREF PaintedBy(HWND wnd, POINT at) {
        if (!old_) return CLR_INVALID;
        const COLORREF first = PaintOver(wnd, at, kFirstFill);
        if (first != kFirstFill) return first;
        const COLORREF second = PaintOver(wnd, at, kSecondFill);
        return second == kSecondFill ? CLR_INVALID : second;
    }

private:
    COLORREF PaintOver(HWND wnd, POINT at, COLORREF fill) {
        GdiFlush();
        *bits_ = (DWORD(GetRValue(fill)) << 16) | (DWORD(GetGValue(fill)) << 8) | GetBValue(fill);
        // The window paints in its client coordinates: the origin moves so
        // that the point lands on the one pixel, as for a control that asks
        // its parent to paint its background. Whatever the window leaves
        // selected or set in the context is undone afterwards.
        const int saved = SaveDC(dc_);
        SetViewportOrgEx(dc_, -at.x, -at.y, nullptr);
        const WPARAM dc = reinterpret_cast<WPARAM>(dc_);
        // A page may draw its colour when asked to erase, or when it paints.
        SendMessageW(wnd, WM_ERASEBKGND, dc, 0);
        SendMessageW(wnd, WM_PRINTCLIENT, dc, PRF_CLIENT);
        if (saved) RestoreDC(dc_, saved);
        GdiFlush();
        const DWORD pixel = *bits_;
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    DWORD* bits_ = nullptr;
};

bool OwnThread(HWND wnd) { return GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId(); }

// The windows the rectangle lies in, from the innermost out, as far as they
// belong to this thread (a window of another thread cannot paint into a
// context of this one): the first that paints the point.
COLORREF PaintedBehind(PixelCanvas& canvas, HWND rect) {
    const HWND desktop = GetDesktopWindow();
    HWND child = rect;
    for (int depth = 0; depth < kMostWindows && (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD); ++depth) {
        const HWND wnd = GetAncestor(child, GA_PARENT);
        if (!wnd || wnd == desktop || !OwnThread(wnd)) break;
        POINT at = kSamplePoint;
        MapWindowPoints(rect, wnd, &at, 1);
        const COLORREF painted = canvas.PaintedBy(wnd, at);
        if (painted != CLR_INVALID) return painted;
        child = wnd;
    }
    return CLR_INVALID;
}

bool Contains(HWND wnd, POINT screen) {
    RECT r{};
    return IsWindowVisible(wnd) && GetWindowRect(wnd, &r) && PtInRect(&r, screen);
}

// Whether something other than the rectangle may show at its point on the
// screen: a window of its own (an earlier container's), or any top-level
// window above the rectangle's own, transparent overlays included.
bool CoveredOnScreen(HWND rect, POINT screen) {
    POINT client = kSamplePoint;
    if (ChildWindowFromPointEx(rect, client, CWP_SKIPINVISIBLE) != rect) return true;
    const HWND top = GetAncestor(rect, GA_ROOT);
    for (HWND w = top ? GetWindow(top, GW_HWNDPREV) : nullptr; w; w = GetWindow(w, GW_HWNDPREV))
        if (Contains(w, screen)) return true;
    return false;
}

COLORREF ScreenPixel(POINT screen) {
    HDC dc = BorrowDC(nullptr, L"page colour");
    if (!dc) return CLR_INVALID;
    const COLORREF color = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(nullptr, dc);
    return color;
}

}  // namespace

COLORREF SamplePageColor(HWND rect) {
    PixelCanvas canvas;
    if (OwnThread(rect)) {
        const COLORREF own = canvas.PaintedBy(rect, kSamplePoint);
        if (own != CLR_INVALID) return own;
    }
    POINT screen = kSamplePoint;
    const bool placed = ClientToScreen(rect, &screen) != FALSE;
    const COLORREF shown = placed ? ScreenPixel(screen) : CLR_INVALID;
    if (IsColor(shown) && !CoveredOnScreen(rect, screen)) return shown;
    if (OwnThread(rect)) {
        const COLORREF behind = PaintedBehind(canvas, rect);
        if (behind != CLR_INVALID) return behind;
    }
    return IsColor(shown) ? shown : kWhite;
}

}  // namespace pn
