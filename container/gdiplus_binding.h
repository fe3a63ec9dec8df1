// GDI+ is bound by name at run time: the plug-in does not import gdiplus.dll,
// so it loads (and draws no pictures) on systems without it.
#pragma once

#include <windows.h>

#include <objidl.h>

namespace pn {

// The flat interface's opaque objects and the few types the drawing uses.
struct GpImage;
struct GpGraphics;
struct GpImageAttributes;
using GpStatus = int;

struct GpStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GpColorMatrix {
    float m[5][5];
};

constexpr int kGpUnitPixel = 2;
constexpr int kGpInterpolationHighQualityBilinear = 6;
constexpr int kGpPixelFormat32bppPARGB = 0x000E200B;

struct GdiplusBinding {
    HMODULE Library = nullptr;
    ULONG_PTR Token = 0;

    GpStatus(WINAPI* GdiplusStartup)(ULONG_PTR*, const GpStartupInput*, void*) = nullptr;
    void(WINAPI* GdiplusShutdown)(ULONG_PTR) = nullptr;
    GpStatus(WINAPI* GdipLoadImageFromFile)(const WCHAR*, GpImage**) = nullptr;
    GpStatus(WINAPI* GdipDisposeImage)(GpImage*) = nullptr;
    GpStatus(WINAPI* GdipGetImageWidth)(GpImage*, UINT*) = nullptr;
    GpStatus(WINAPI* GdipGetImageHeight)(GpImage*, UINT*) = nullptr;
    GpStatus(WINAPI* GdipCreateFromHDC)(HDC, GpGraphics**) = nullptr;
    GpStatus(WINAPI* GdipDeleteGraphics)(GpGraphics*) = nullptr;
    GpStatus(WINAPI* GdipSetInterpolationMode)(GpGraphics*, int) = nullptr;
    GpStatus(WINAPI* GdipCreateImageAttributes)(GpImageAttributes**) = nullptr;
    GpStatus(WINAPI* GdipDisposeImageAttributes)(GpImageAttributes*) = nullptr;
    GpStatus(WINAPI* GdipSetImageAttributesColorMatrix)(GpImageAttributes*, int adjustType, BOOL enable,
                                                        const GpColorMatrix* color, const GpColorMatrix* grey,
                                                        int flags) = nullptr;
    GpStatus(WINAPI* GdipDrawImageRectRectI)(GpGraphics*, GpImage*, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy,
                                             INT sw, INT sh, int unit, const GpImageAttributes*, void* abort,
                                             void* abortData) = nullptr;

    // Bound as well for the decoded-picture cache: a file is decoded from
    // memory into a bitmap of the plug-in's own, so the cache never holds
    // the file open. Without them pictures are decoded on every paint.
    GpStatus(WINAPI* GdipLoadImageFromStream)(IStream*, GpImage**) = nullptr;
    GpStatus(WINAPI* GdipCreateBitmapFromScan0)(INT w, INT h, INT stride, INT format, BYTE* scan0,
                                                GpImage** bitmap) = nullptr;
    GpStatus(WINAPI* GdipGetImageGraphicsContext)(GpImage*, GpGraphics**) = nullptr;
};

// The binding, empty until started; read-only between start and stop.
const GdiplusBinding& Gdiplus();

// Loads gdiplus.dll, binds its functions and starts GDI+; does nothing when
// already started. Failure leaves the binding empty.
void StartGdiplusBinding();
// Releases the pictures decoded with it, shuts GDI+ down and frees its library.
void StopGdiplusBinding();
// The library is loaded and every function the drawing needs is bound.
bool GdiplusAvailable();

}  // namespace pn
