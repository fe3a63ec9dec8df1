// The GDI objects, lent device contexts and menus the plug-in makes, each
// through the system call of the same kind, with one trace line when Windows
// refuses it (a process at its 10,000 GDI or 10,000 USER objects gets no
// more) and none for its repeats until that call succeeds again: a paint
// refused its brush at every frame writes one line. `what` tells in the line
// what the object was for. The caller owns what it gets and copes with null:
// a paint without its brush paints nothing, and still ends its paint.
#pragma once

#include <windows.h>

namespace pn {

HBRUSH MakeSolidBrush(COLORREF color, const wchar_t* what) noexcept;
HRGN MakeRectRegion(const RECT& rect, const wchar_t* what) noexcept;
HDC MakeMemoryDC(HDC like, const wchar_t* what) noexcept;
HBITMAP MakeCompatibleBitmap(HDC like, int width, int height, const wchar_t* what) noexcept;
// A DIB section of `info`, its pixels in `bits` (null when refused).
HBITMAP MakeDibSection(const BITMAPINFO& info, void** bits, const wchar_t* what) noexcept;
HFONT MakeFont(const LOGFONTW& font, const wchar_t* what) noexcept;
// GetDC: the window's (or with null the screen's) context, given back with
// ReleaseDC.
HDC BorrowDC(HWND wnd, const wchar_t* what) noexcept;
HMENU MakePopupMenu(const wchar_t* what) noexcept;

}  // namespace pn
