/*
 * Paints a block's picture or background into a device context, doing the costly decoding and
 * scaling as seldom as it can. DrawBlockImage settles the file, its stamp and the area; DrawCached
 * then looks for the decoded picture, and DrawKept for a rendition of it at this size, layout and
 * opacity, which Composite copies or blends to the target. A miss makes the entry and offers it to
 * its cache. What cannot be made or kept is drawn in a plainer way, down to DrawFromFile. Both
 * caches are shared by the blocks of all containers, so a replaced file is dropped from them and
 * its blocks are repainted wherever they are.
 */
#include "container/image_render.h"

#include "container/gdiplus_binding.h"
#include "container/image_cache.h"
#include "container/image_geometry.h"
#include "container/registry.h"
#include "container/stamp_checks.h"
#include "container/system_objects.h"
#include "host/library_lifetime.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace pn {

namespace {

// A size call that fails leaves 0, which the clamp raises to 1, the least size that PlaceImage and
// TileImage take.
void ReadSize(Picture& p) {
    UINT w = 0, h = 0;
    Gdiplus().GdipGetImageWidth(p.Image, &w);
    Gdiplus().GdipGetImageHeight(p.Image, &h);
    // A picture wider than a drawing coordinate cannot be placed anyway.
    p.Width = static_cast<int>(std::clamp<UINT>(w, 1, 0x7FFFFFFF));
    p.Height = static_cast<int>(std::clamp<UINT>(h, 1, 0x7FFFFFFF));
}

// The whole file in memory; the handle is closed before anything is decoded.
bool ReadWholeFile(const std::wstring& path, std::uint64_t expected, std::vector<BYTE>& bytes) {
    if (expected > 0x10000000) return false;  // 256 MB: no PNG a block shows
    // Sharing for write and delete as well lets other programs save over or remove the picture
    // while it is being read.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The size comes from the caller's stamp and is not asked of the file again. If the file has
    // shrunk since, say from 5000 bytes to 3000, the buffer is cut to the 3000 that came; a read
    // of nothing counts as failure.
    bytes.resize(static_cast<std::size_t>(expected));
    DWORD got = 0;
    const BOOL read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    if (!read || got == 0) return false;
    bytes.resize(got);
    return true;
}

// Decodes from memory and copies into a premultiplied bitmap of its own, so
// neither the file nor the stream stays tied to the picture (and the copy is
// the format GDI+ draws fastest).
Picture DecodeDetached(const std::wstring& path, std::uint64_t size) {
    const GdiplusBinding& gp = Gdiplus();
    Picture result;
    // A result with a null Image is the sign of failure throughout; DrawCached then turns to
    // DrawFromFile.
    if (!gp.GdipLoadImageFromStream || !gp.GdipCreateBitmapFromScan0 || !gp.GdipGetImageGraphicsContext)
        return result;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, size, bytes)) return result;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return result;
    if (void* p = GlobalLock(memory)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(p));
        GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    // TRUE hands the memory to the stream, whose last Release frees it. Only when no stream was
    // made is it still ours to free.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream)) || !stream) {
        GlobalFree(memory);
        return result;
    }
    Picture decoded;
    if (gp.GdipLoadImageFromStream(stream, &decoded.Image) == 0 && decoded.Image) {
        ReadSize(decoded);
        GpImage* copy = nullptr;
        // With no stride and no pixels given, GDI+ allocates the memory of the copy itself, so the
        // copy depends on nothing that is released below.
        if (gp.GdipCreateBitmapFromScan0(decoded.Width, decoded.Height, 0, kGpPixelFormat32bppPARGB, nullptr,
                                         &copy) == 0 && copy) {
            GpGraphics* g = nullptr;
            if (gp.GdipGetImageGraphicsContext(copy, &g) == 0 && g) {
                const bool drawn = gp.GdipDrawImageRectRectI(g, decoded.Image, 0, 0, decoded.Width, decoded.Height, 0,
                                                             0, decoded.Width, decoded.Height, kGpUnitPixel, nullptr,
                                                             nullptr, nullptr) == 0;
                gp.GdipDeleteGraphics(g);
                if (drawn) {
                    result = {copy, decoded.Width, decoded.Height};
                    // The result owns the copy now; clearing the pointer keeps the dispose below
                    // from taking it away. A copy that was not drawn is still disposed of there.
                    copy = nullptr;
                }
            }
            DisposePicture(copy);
        }
    }
    // The picture goes before its stream, because GDI+ may read from the stream for as long as the
    // picture exists.
    DisposePicture(decoded.Image);
    stream->Release();
    return result;
}

LibraryStatic<PictureCache> cache;
// When off, every paint decodes from the file and neither cache is filled.
bool cacheOn = true;

class ImageAttributes {
public:
    explicit ImageAttributes(float alpha) {
        const GdiplusBinding& gp = Gdiplus();
        // Without the object get() gives null, and the picture is drawn with its own alpha, the
        // opacity left out.
        if (gp.GdipCreateImageAttributes(&attributes_) != 0) attributes_ = nullptr;
        if (!attributes_) return;
        GpColorMatrix m{};
        // An identity matrix leaves the colours alone; the entry at [3][3] scales each pixel's
        // alpha. Opacity 128 gives 128 / 255, about 0.5, so a pixel of alpha 200 is drawn with
        // about 100.
        for (int i = 0; i < 5; ++i) m.m[i][i] = 1.0f;
        m.m[3][3] = alpha;
        gp.GdipSetImageAttributesColorMatrix(attributes_, 0, TRUE, &m, nullptr, 0);
    }
    ~ImageAttributes() {
        if (attributes_) Gdiplus().GdipDisposeImageAttributes(attributes_);
    }
    ImageAttributes(const ImageAttributes&) = delete;
    ImageAttributes& operator=(const ImageAttributes&) = delete;
    const GpImageAttributes* get() const { return attributes_; }

private:
    GpImageAttributes* attributes_ = nullptr;
};

class Graphics {
public:
    // The GDI+ object lives for one drawing on the device context; get() is null when it could not
    // be made, and the caller must test for that.
    explicit Graphics(HDC dc) {
        if (Gdiplus().GdipCreateFromHDC(dc, &graphics_) != 0) graphics_ = nullptr;
    }
    ~Graphics() {
        if (graphics_) Gdiplus().GdipDeleteGraphics(graphics_);
    }
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    GpGraphics* get() const { return graphics_; }

private:
    GpGraphics* graphics_ = nullptr;
};

void Draw(GpGraphics* g, const Picture& pic, const ImageDraw& d, const ImageAttributes& attributes, int dx = 0,
          int dy = 0) {
    // Only the destination is shifted, never the source. With a bitmap whose bounds start at (100,
    // 50), a picture placed at (120, 80) in the client area lands at (20, 30) in the bitmap.
    Gdiplus().GdipDrawImageRectRectI(g, pic.Image, d.Dest.X - dx, d.Dest.Y - dy, d.Dest.Width, d.Dest.Height,
                                     d.Source.X, d.Source.Y, d.Source.Width, d.Source.Height, kGpUnitPixel,
                                     attributes.get(), nullptr, nullptr);
}

// Tiles reaching into lo ... hi in both directions; the rest would be clipped
// away anyway, and a tall block tiled with a small picture would otherwise
// cost a call per hidden tile.
void DrawTiles(GpGraphics* g, const Picture& pic, const ImageRect& area, const ImageAttributes& attributes,
               const RECT& visible, int dx, int dy) {
    // The clip box is in the same unshifted client coordinates as the area; the shift is applied
    // only in Draw. The spans are half open: with tiles 50 wide from X = 0, a clip from 120 to 260
    // is reached by tiles 2 to 5, so First is 2 and Last is 6.
    const TileGrid grid = TileImage(area, pic.Width, pic.Height);
    const TileSpan rows = VisibleTiles(area.Y, grid.ImageHeight, grid.Rows, visible.top, visible.bottom);
    const TileSpan columns = VisibleTiles(area.X, grid.ImageWidth, grid.Columns, visible.left, visible.right);
    for (std::int64_t row = rows.First; row < rows.Last; ++row)
        for (std::int64_t column = columns.First; column < columns.Last; ++column)
            Draw(g, pic, grid.Tile(column, row), attributes, dx, dy);
}

// Every drawing call of the layout on `g`, shifted by (-dx, -dy).
void DrawLayout(GpGraphics* g, const Picture& pic, const ImageRect& area, int layout, int opacity, const RECT& visible,
                int dx, int dy) {
    Gdiplus().GdipSetInterpolationMode(g, kGpInterpolationHighQualityBilinear);
    const ImageAttributes attributes(OpacityAlpha(opacity));
    // Tiling takes one call per tile, so it alone needs the visible part; the other drawable codes
    // come down to a single call.
    if (layout == 3) {
        DrawTiles(g, pic, area, attributes, visible, dx, dy);
    } else if (const auto d = PlaceImage(layout, area, pic.Width, pic.Height)) {
        Draw(g, pic, *d, attributes, dx, dy);
    }
}

void DrawPicture(HDC dc, const Picture& pic, const ImageRect& area, int layout, int opacity) {
    Graphics graphics(dc);
    if (!graphics.get()) return;
    // Everything counts as visible when the clip box cannot be read. Halving the limits keeps
    // differences within an int: 1073741823 - (-1073741824) is exactly INT_MAX.
    RECT visible{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    if (GetClipBox(dc, &visible) == ERROR) visible = RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    DrawLayout(graphics.get(), pic, area, layout, opacity, visible, 0, 0);
}

void DrawFromFile(HDC dc, const std::wstring& path, const ImageRect& area, int layout, int opacity) {
    Picture pic;
    // GDI+ can keep the file open as long as the picture exists, so this one is disposed of before
    // the paint returns.
    if (Gdiplus().GdipLoadImageFromFile(path.c_str(), &pic.Image) != 0) pic.Image = nullptr;
    if (!pic.Image) return;
    ReadSize(pic);
    DrawPicture(dc, pic, area, layout, opacity);
    DisposePicture(pic.Image);
}

// Renders the layout's covered part into a bitmap of its own; false when
// it cannot be rendered (the caller then draws directly).
bool Render(const Picture& pic, int layout, int opacity, const ImageRect& area, Rendition& r) {
    // The caller must have filled in r.Bounds; this sets Bitmap and Opaque. On success the caller
    // owns the bitmap.
    const ImageRect& bounds = r.Bounds;
    void* bits = nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bounds.Width;
    // A negative height puts the top row first in memory, matching the positive stride handed to
    // GDI+ below. At 32 bits a pixel rows need no padding, so the stride is just Width * 4.
    bi.bmiHeader.biHeight = -bounds.Height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    r.Bitmap = MakeDibSection(bi, &bits, L"picture");
    if (!r.Bitmap) return false;
    // GDI+ draws straight into the section's zeroed (transparent) pixels.
    const GdiplusBinding& gp = Gdiplus();
    GpImage* target = nullptr;
    bool drawn = false;
    if (gp.GdipCreateBitmapFromScan0(bounds.Width, bounds.Height, bounds.Width * 4, kGpPixelFormat32bppPARGB,
                                     static_cast<BYTE*>(bits), &target) == 0 && target) {
        GpGraphics* g = nullptr;
        if (gp.GdipGetImageGraphicsContext(target, &g) == 0 && g) {
            // Bounds in client coordinates act as the clip box, so tiles outside the bitmap are
            // skipped; passing the same corner as the shift moves the drawing to the bitmap's
            // origin.
            const RECT visible{bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height};
            DrawLayout(g, pic, area, layout, opacity, visible, bounds.X, bounds.Y);
            gp.GdipDeleteGraphics(g);
            drawn = true;
        }
        DisposePicture(target);
        // Pending GDI work must be finished before the section's pixels are read directly.
        GdiFlush();
        const auto* px = static_cast<const std::uint32_t*>(bits);
        const std::uint64_t pixels = std::uint64_t(bounds.Width) * std::uint64_t(bounds.Height);
        // The top byte is alpha: 0xFF204060 passes, while a single 0x80102030 makes the whole
        // rendition one that Composite must blend.
        r.Opaque = std::all_of(px, px + pixels, [](std::uint32_t v) { return (v >> 24) == 0xFF; });
    }
    if (!drawn) {
        DeleteObject(r.Bitmap);
        r.Bitmap = nullptr;
    }
    return drawn;
}

LibraryStatic<RenditionCache> renditions;

bool Composite(HDC dc, const Rendition& r) {
    HDC mem = MakeMemoryDC(dc, L"picture");
    if (!mem) return false;
    HGDIOBJ old = SelectObject(mem, r.Bitmap);
    // The constant alpha stays at 255 because Render has already worked the opacity into the
    // pixels; giving it here too would apply it twice.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Blending an opaque picture gives its own pixels; copying them is far cheaper.
    const BOOL done = r.Opaque ? BitBlt(dc, r.Bounds.X, r.Bounds.Y, r.Bounds.Width, r.Bounds.Height, mem, 0, 0, SRCCOPY)
                               : GdiAlphaBlend(dc, r.Bounds.X, r.Bounds.Y, r.Bounds.Width, r.Bounds.Height, mem, 0, 0,
                                               r.Bounds.Width, r.Bounds.Height, blend);
    // The bitmap belongs to the cache and is used again, so it is taken out of the memory DC
    // before that is deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    return done != FALSE;
}

void DrawKept(HDC dc, const Picture& pic, const std::wstring& path, const FileStamp& stamp, int w, int h,
              const ImageRect& area, int layout, int opacity) {
    // The opacity is part of the cache key. OpacityAlpha limits it in any case, so without the
    // clamp 255 and 300 would keep two renditions of the same look.
    opacity = std::clamp(opacity, 0, 255);
    const auto bounds = DrawnBounds(layout, area, pic.Width, pic.Height, w, h);
    if (!bounds) return;
    const Rendition* r = renditions->Find(path, stamp, layout, opacity, w, h, area);
    // Asked before rendering, so that no large bitmap is made only to be turned away.
    if (!r && RenditionCache::Fits(*bounds)) {
        // The values follow the order of Rendition's fields; a field added or moved there must be
        // matched here.
        Rendition made{path, stamp, layout, opacity, w, h, area, *bounds, nullptr, false};
        if (Render(pic, layout, opacity, area, made)) r = renditions->Keep(made);
    }
    // Without a rendition, or when putting it down fails, the decoded picture is scaled straight
    // onto the target.
    if (r && Composite(dc, *r)) return;
    DrawPicture(dc, pic, area, layout, opacity);
}

void DrawCached(HDC dc, const std::wstring& path, const FileStamp& stamp, int w, int h, const ImageRect& area,
                int layout, int opacity) {
    // The pointer leads into the cache's own entry. It holds through DrawKept, which changes the
    // renditions but not this cache.
    if (const Picture* kept = cache->Find(path, stamp)) {
        DrawKept(dc, *kept, path, stamp, w, h, area, layout, opacity);
        return;
    }
    // With no decoded picture for this stamp, the file may have changed; renditions from an older
    // stamp would only take up the budget.
    renditions->Forget(path);
    const Picture fresh = DecodeDetached(path, stamp.Size);
    if (!fresh.Image) {
        // Not decodable from memory (or the extra functions are missing):
        // the plain way still draws what GDI+ can read from the file.
        DrawFromFile(dc, path, area, layout, opacity);
        return;
    }
    // Keep takes over the picture when it returns an entry. When it returns null the picture is
    // still ours, so it is drawn once and disposed of below.
    if (const Picture* kept = cache->Keep(path, stamp, fresh)) {
        DrawKept(dc, *kept, path, stamp, w, h, area, layout, opacity);
        return;
    }
    DrawPicture(dc, fresh, area, layout, opacity);
    DisposePicture(fresh.Image);
}

// right - left without overflow; only the size of the rectangle is used.
int Extent(LONG from, LONG to) {
    // The subtraction is done in 64 bits. A rectangle from 300 to 100 gives -200, raised to 0, and
    // ImageDrawArea then finds nothing to draw on.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{to} - from, 0, INT_MAX));
}

}  // namespace

void DrawBlockImage(HDC dc, const RECT& rect, const BlockRecord& block, const std::wstring& path, int layout,
                    int opacity, bool background) {
    // Painting and the editor's preview call this from window procedures; a
    // failure (memory for a large picture, say) only loses the picture.
    try {
        if (!dc || !GdiplusAvailable()) return;
        // An empty path means the block's own picture, and then the layout and opacity passed in
        // are replaced by the block's.
        const bool own = path.empty();
        const std::wstring& file = own ? block.ImgPath : path;
        if (own) {
            layout = block.ImgLayout;
            opacity = block.ImgOpacity;
        }
        if (file.empty() || !IsDrawableLayout(layout)) return;
        // Done before the lookup, so that entries of files found to have changed are gone when
        // this paint asks for them.
        ShowReplacedPictures();
        const FileStamp stamp = PictureStamp(file, static_cast<HWND>(block.HostWnd));
        if (!stamp.Drawable) return;
        const int w = Extent(rect.left, rect.right), h = Extent(rect.top, rect.bottom);
        const auto area = ImageDrawArea(block, w, h, background);
        if (!area) return;
        if (cacheOn)
            DrawCached(dc, file, stamp, w, h, *area, layout, opacity);
        else
            DrawFromFile(dc, file, *area, layout, opacity);
    } catch (...) {
    }
}

void UseDecodedImageCache(bool on) {
    cacheOn = on;
    // Turning the caches off also frees what they hold; turning them on again fills them as paints
    // come.
    if (!on) ReleaseDecodedImages();
}

void ReleaseDecodedImages() {
    // This has to run while GDI+ is still up, since the decoded pictures are its objects;
    // StopGdiplusBinding therefore calls it first.
    renditions->Clear();
    cache->Clear();
    ForgetPictureStamps();
}

void ShowReplacedPictures() {
    for (const std::wstring& path : TakeChangedPictures()) {
        // Both caches drop the path before any window is invalidated, so the repaints cannot find
        // the old picture.
        renditions->Forget(path);
        cache->Forget(path);
        for (const ContainerInstance* c : RegistrySlots()) {
            if (!c) continue;
            for (const BlockRecord& b : c->Blocks) {
                // A block without a window has nothing to repaint; it reads the new file when it
                // is first painted.
                if (!b.HostWnd || (b.ImgPath != path && b.BgImgPath != path)) continue;
                // A text block's transparent text window shows the background
                // picture too.
                RedrawWindow(static_cast<HWND>(b.HostWnd), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            }
        }
    }
}

}  // namespace pn
