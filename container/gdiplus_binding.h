// GDI+ is bound by name at run time: the plug-in does not import gdiplus.dll,
// so it loads (and draws no pictures) on systems without it.
#pragma once

namespace pn {

// Loads gdiplus.dll, binds its functions and starts GDI+; does nothing when
// already started. Failure leaves the binding empty.
void StartGdiplusBinding();
// Shuts GDI+ down and frees its library.
void StopGdiplusBinding();
bool GdiplusAvailable();

}  // namespace pn
