// The two caches behind image drawing: decoded pictures keyed by path and
// stamp, and renditions (a picture as one layout draws it into one block,
// kept as a bitmap). Both hold a few entries, most recently drawn first,
// within a pixel budget that keeps a 32-bit host process comfortable.
#pragma once

#include "container/gdiplus_binding.h"
#include "container/image_geometry.h"
#include "container/stamp_table.h"

#include <windows.h>

#include <cstdint>
#include <list>
#include <string>

namespace pn {

// A decoded picture and its size (each at least 1).
struct Picture {
    GpImage* Image = nullptr;
    int Width = 1;
    int Height = 1;
};

void DisposePicture(GpImage* image);

class PictureCache {
public:
    ~PictureCache() = default;  // GDI+ is gone by then; StopGdiplusBinding released the pictures

    // The decoded picture of the file as it is now, or null; an entry of an
    // older stamp of the path goes.
    const Picture* Find(const std::wstring& path, const FileStamp& stamp);
    // Takes the picture; returns it, or null when it is too big to keep (the
    // caller then draws it once and disposes of it).
    const Picture* Keep(const std::wstring& path, const FileStamp& stamp, const Picture& pic);
    void Forget(const std::wstring& path);
    void Clear();

private:
    struct Entry {
        std::wstring Path;
        FileStamp Stamp;
        Picture Pic;
    };
    static constexpr std::uint64_t kPixelBudget = 24u * 1024u * 1024u;  // 96 MB at 4 bytes a pixel: ten full-HD pictures
    static constexpr std::size_t kMaxEntries = 32;

    void Drop(std::list<Entry>::iterator it);

    std::list<Entry> entries_;
    std::uint64_t pixels_ = 0;
};

// A picture as one layout draws it into one block: premultiplied pixels of
// the part of the client area it covers, composited with AlphaBlend at the
// next paints. Scaling a large picture with high-quality filtering is what
// costs, so it is done once per size instead of on every paint.
struct Rendition {
    std::wstring Path;
    FileStamp Stamp;
    int Layout = 0;
    int Opacity = 0;  // 0 ... 255
    int ClientWidth = 0, ClientHeight = 0;
    ImageRect Area;
    ImageRect Bounds;
    HBITMAP Bitmap = nullptr;
    bool Opaque = false;  // every pixel covered at full alpha: a plain copy will do
};

class RenditionCache {
public:
    const Rendition* Find(const std::wstring& path, const FileStamp& stamp, int layout, int opacity, int w, int h,
                          const ImageRect& area);
    // Whether a rendition of `bounds` fits the budget at all.
    static bool Fits(const ImageRect& bounds);
    // Takes the rendition and its bitmap; older entries make room.
    const Rendition* Keep(const Rendition& r);
    void Forget(const std::wstring& path);
    void Clear();

private:
    static constexpr std::uint64_t kPixelBudget = 8u * 1024u * 1024u;  // 32 MB
    static constexpr std::size_t kMaxEntries = 64;

    void Drop(std::list<Rendition>::iterator it);

    std::list<Rendition> list_;
    std::uint64_t pixels_ = 0;
};

}  // namespace pn
