/*
 * Passes the result of each creating call through Noted, which tells the note for that call
 * whether it worked and returns the handle unchanged, null included. The notes belong to the
 * system call, not to the caller, so one refused brush silences later refusals of other brushes
 * until a brush is made.
 */
#include "container/system_objects.h"

#include "container/failure_trace.h"

namespace pn {
namespace {

// The result of a creating call, its failure traced once per refusal.
template <typename Handle>
Handle Noted(Handle made, FailureNote& note, const wchar_t* call, const wchar_t* what) noexcept {
    if (made) {
        note.Succeeded();
    } else {
        // The error code is read before any other system call here can overwrite it.
        note.Failed(call, what, GetLastError());
    }
    return made;
}

FailureNote g_brushes, g_regions, g_memoryDCs, g_bitmaps, g_sections, g_fonts, g_lentDCs, g_menus;

}  // namespace

HBRUSH MakeSolidBrush(COLORREF color, const wchar_t* what) noexcept {
    return Noted(CreateSolidBrush(color), g_brushes, L"CreateSolidBrush", what);
}

HRGN MakeRectRegion(const RECT& rect, const wchar_t* what) noexcept {
    return Noted(CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom), g_regions, L"CreateRectRgn", what);
}

HDC MakeMemoryDC(HDC like, const wchar_t* what) noexcept {
    return Noted(CreateCompatibleDC(like), g_memoryDCs, L"CreateCompatibleDC", what);
}

HBITMAP MakeCompatibleBitmap(HDC like, int width, int height, const wchar_t* what) noexcept {
    // `like` should be a window or screen context: a fresh memory context holds a 1x1 monochrome
    // bitmap, so the result would be monochrome too.
    return Noted(CreateCompatibleBitmap(like, width, height), g_bitmaps, L"CreateCompatibleBitmap", what);
}

HBITMAP MakeDibSection(const BITMAPINFO& info, void** bits, const wchar_t* what) noexcept {
    *bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    // A section without pixels counts as refused, so a caller that gets a handle can write to
    // `bits`.
    if (section && !*bits) {
        DeleteObject(section);
        section = nullptr;
    }
    return Noted(section, g_sections, L"CreateDIBSection", what);
}

HFONT MakeFont(const LOGFONTW& font, const wchar_t* what) noexcept {
    return Noted(CreateFontIndirectW(&font), g_fonts, L"CreateFontIndirectW", what);
}

HDC BorrowDC(HWND wnd, const wchar_t* what) noexcept { return Noted(GetDC(wnd), g_lentDCs, L"GetDC", what); }

HMENU MakePopupMenu(const wchar_t* what) noexcept {
    return Noted(CreatePopupMenu(), g_menus, L"CreatePopupMenu", what);
}

}  // namespace pn
