/*
 * Looks up the GDI+ functions by name when the plug-in runs and keeps their addresses in one
 * shared table that the drawing code reads. The start fills a local copy, starts GDI+ with it and
 * stores it last; the stop goes the other way, pictures first, then GDI+, then the library. A
 * function the library lacks stays null in the table, so drawing asks GdiplusAvailable before it
 * calls through it.
 */
#include "container/gdiplus_binding.h"

#include "container/failure_trace.h"
#include "container/image_render.h"
#include "host/system_library.h"

namespace pn {

namespace {

GdiplusBinding binding;

template <typename Fn>
void Bind(HMODULE library, Fn& slot, const char* name) {
    // A name the library does not export gives null, which is what the later tests look for.
    slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

const GdiplusBinding& Gdiplus() { return binding; }

void StartGdiplusBinding() {
    // Library marks a binding already made; loading again would overwrite the token that the
    // shutdown needs.
    if (binding.Library) return;
    HMODULE library = LoadSystemLibrary(L"gdiplus.dll");
    if (!library) {
        TraceFailure(L"LoadLibraryExW", L"gdiplus.dll", GetLastError());
        return;
    }
    GdiplusBinding b;
    b.Library = library;
    Bind(library, b.GdiplusStartup, "GdiplusStartup");
    Bind(library, b.GdiplusShutdown, "GdiplusShutdown");
    Bind(library, b.GdipLoadImageFromFile, "GdipLoadImageFromFile");
    Bind(library, b.GdipDisposeImage, "GdipDisposeImage");
    Bind(library, b.GdipGetImageWidth, "GdipGetImageWidth");
    Bind(library, b.GdipGetImageHeight, "GdipGetImageHeight");
    Bind(library, b.GdipCreateFromHDC, "GdipCreateFromHDC");
    Bind(library, b.GdipDeleteGraphics, "GdipDeleteGraphics");
    Bind(library, b.GdipSetInterpolationMode, "GdipSetInterpolationMode");
    Bind(library, b.GdipCreateImageAttributes, "GdipCreateImageAttributes");
    Bind(library, b.GdipDisposeImageAttributes, "GdipDisposeImageAttributes");
    Bind(library, b.GdipSetImageAttributesColorMatrix, "GdipSetImageAttributesColorMatrix");
    Bind(library, b.GdipDrawImageRectRectI, "GdipDrawImageRectRectI");
    Bind(library, b.GdipLoadImageFromStream, "GdipLoadImageFromStream");
    Bind(library, b.GdipCreateBitmapFromScan0, "GdipCreateBitmapFromScan0");
    Bind(library, b.GdipGetImageGraphicsContext, "GdipGetImageGraphicsContext");
    if (b.GdiplusStartup) {
        const GpStartupInput input;
        const GpStatus status = b.GdiplusStartup(&b.Token, &input, nullptr);
        if (status != 0) TraceFailure(L"GdiplusStartup", L"gdiplus.dll", status);
    } else {
        TraceFailure(L"GetProcAddress", L"GdiplusStartup", ERROR_PROC_NOT_FOUND);
    }
    binding = b;
}

void StopGdiplusBinding() {
    // Decoded pictures are GDI+ objects: they go before GDI+ does.
    ReleaseDecodedImages();
    // Token stays 0 unless a startup gave one, so a shutdown is sent only for a startup that
    // happened. It must come before FreeLibrary, which may unmap the code it runs.
    if (binding.Token && binding.GdiplusShutdown) {
        binding.GdiplusShutdown(binding.Token);
        binding.Token = 0;
    }
    if (binding.Library) FreeLibrary(binding.Library);
    // The pointers lead into the freed library; clearing them also lets a later start bind again.
    binding = GdiplusBinding{};
}

bool GdiplusAvailable() {
    const GdiplusBinding& b = binding;
    // The three functions that decode from memory are left out: DecodeDetached tests them itself,
    // and pictures are drawn straight from the file without them.
    return b.Library && b.GdipLoadImageFromFile && b.GdipDisposeImage && b.GdipGetImageWidth &&
           b.GdipGetImageHeight && b.GdipCreateFromHDC && b.GdipDeleteGraphics && b.GdipSetInterpolationMode &&
           b.GdipCreateImageAttributes && b.GdipDisposeImageAttributes && b.GdipSetImageAttributesColorMatrix &&
           b.GdipDrawImageRectRectI;
}

}  // namespace pn
