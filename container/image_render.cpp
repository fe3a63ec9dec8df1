#include "container/image_render.h"

#include "container/gdiplus_binding.h"
#include "container/image_geometry.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

namespace pn {

namespace {

// A decoded picture and its size (each at least 1).
struct Picture {
    GpImage* Image = nullptr;
    int Width = 1;
    int Height = 1;
};

void Dispose(GpImage* image) {
    if (image && Gdiplus().GdipDisposeImage) Gdiplus().GdipDisposeImage(image);
}

void ReadSize(Picture& p) {
    UINT w = 0, h = 0;
    Gdiplus().GdipGetImageWidth(p.Image, &w);
    Gdiplus().GdipGetImageHeight(p.Image, &h);
    // A picture wider than a drawing coordinate cannot be placed anyway.
    p.Width = static_cast<int>(std::clamp<UINT>(w, 1, 0x7FFFFFFF));
    p.Height = static_cast<int>(std::clamp<UINT>(h, 1, 0x7FFFFFFF));
}

struct FileStamp {
    std::uint64_t Size = 0;
    std::uint64_t Written = 0;
};

// Nothing for a missing file, a folder or an empty file.
bool StampOf(const std::wstring& path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    stamp.Size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    stamp.Written = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    return stamp.Size != 0;
}

// The whole file in memory; the handle is closed before anything is decoded.
bool ReadWholeFile(const std::wstring& path, std::uint64_t expected, std::vector<BYTE>& bytes) {
    if (expected > 0x10000000) return false;  // 256 MB: no PNG a block shows
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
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
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream)) || !stream) {
        GlobalFree(memory);
        return result;
    }
    Picture decoded;
    if (gp.GdipLoadImageFromStream(stream, &decoded.Image) == 0 && decoded.Image) {
        ReadSize(decoded);
        GpImage* copy = nullptr;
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
                    copy = nullptr;
                }
            }
            Dispose(copy);
        }
    }
    Dispose(decoded.Image);
    stream->Release();
    return result;
}

// A few decoded pictures, most recently drawn first, within a pixel budget
// that keeps a 32-bit host process comfortable (ten full-HD pictures fit).
class PictureCache {
public:
    ~PictureCache() = default;  // GDI+ is gone by then; StopGdiplusBinding released the pictures

    // The decoded picture of the file as it is now, or null.
    const Picture* Find(const std::wstring& path, const FileStamp& stamp) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->Path != path) continue;
            if (it->Stamp.Size == stamp.Size && it->Stamp.Written == stamp.Written) {
                entries_.splice(entries_.begin(), entries_, it);
                return &entries_.front().Pic;
            }
            Drop(it);  // replaced on disk: decode it again
            return nullptr;
        }
        return nullptr;
    }

    // Takes the picture; returns it, or null when it is too big to keep (the
    // caller then draws it once and disposes of it).
    const Picture* Keep(const std::wstring& path, const FileStamp& stamp, const Picture& pic) {
        const std::uint64_t pixels = std::uint64_t(pic.Width) * std::uint64_t(pic.Height);
        if (pixels > kPixelBudget) return nullptr;
        while (!entries_.empty() && (pixels_ + pixels > kPixelBudget || entries_.size() >= kMaxEntries))
            Drop(std::prev(entries_.end()));
        entries_.push_front({path, stamp, pic});
        pixels_ += pixels;
        return &entries_.front().Pic;
    }

    void Clear() {
        while (!entries_.empty()) Drop(entries_.begin());
    }

private:
    struct Entry {
        std::wstring Path;
        FileStamp Stamp;
        Picture Pic;
    };
    static constexpr std::uint64_t kPixelBudget = 24u * 1024u * 1024u;  // 96 MB at 4 bytes a pixel
    static constexpr std::size_t kMaxEntries = 32;

    void Drop(std::list<Entry>::iterator it) {
        pixels_ -= std::uint64_t(it->Pic.Width) * std::uint64_t(it->Pic.Height);
        Dispose(it->Pic.Image);
        entries_.erase(it);
    }

    std::list<Entry> entries_;
    std::uint64_t pixels_ = 0;
};

PictureCache cache;
bool cacheOn = true;

class ImageAttributes {
public:
    explicit ImageAttributes(float alpha) {
        const GdiplusBinding& gp = Gdiplus();
        if (gp.GdipCreateImageAttributes(&attributes_) != 0) attributes_ = nullptr;
        if (!attributes_) return;
        GpColorMatrix m{};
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

void Draw(GpGraphics* g, const Picture& pic, const ImageDraw& d, const ImageAttributes& attributes) {
    Gdiplus().GdipDrawImageRectRectI(g, pic.Image, d.Dest.X, d.Dest.Y, d.Dest.Width, d.Dest.Height, d.Source.X,
                                     d.Source.Y, d.Source.Width, d.Source.Height, kGpUnitPixel, attributes.get(),
                                     nullptr, nullptr);
}

void DrawTiles(HDC dc, GpGraphics* g, const Picture& pic, const ImageRect& area, const ImageAttributes& attributes) {
    const TileGrid grid = TileImage(area, pic.Width, pic.Height);
    // Tiles outside the clip box would be clipped away anyway; a tall block
    // tiled with a small picture would otherwise cost a call per hidden tile.
    std::int64_t firstRow = 0, lastRow = grid.Rows, firstColumn = 0, lastColumn = grid.Columns;
    RECT clip{};
    if (GetClipBox(dc, &clip) != ERROR) {
        const TileSpan rows = VisibleTiles(area.Y, grid.ImageHeight, grid.Rows, clip.top, clip.bottom);
        const TileSpan columns = VisibleTiles(area.X, grid.ImageWidth, grid.Columns, clip.left, clip.right);
        firstRow = rows.First;
        lastRow = rows.Last;
        firstColumn = columns.First;
        lastColumn = columns.Last;
    }
    for (std::int64_t row = firstRow; row < lastRow; ++row)
        for (std::int64_t column = firstColumn; column < lastColumn; ++column)
            Draw(g, pic, grid.Tile(column, row), attributes);
}

void DrawPicture(HDC dc, const Picture& pic, const ImageRect& area, int layout, int opacity) {
    Graphics graphics(dc);
    if (!graphics.get()) return;
    Gdiplus().GdipSetInterpolationMode(graphics.get(), kGpInterpolationHighQualityBilinear);
    const ImageAttributes attributes(OpacityAlpha(opacity));
    if (layout == 3) {
        DrawTiles(dc, graphics.get(), pic, area, attributes);
    } else if (const auto d = PlaceImage(layout, area, pic.Width, pic.Height)) {
        Draw(graphics.get(), pic, *d, attributes);
    }
}

void DrawFromFile(HDC dc, const std::wstring& path, const ImageRect& area, int layout, int opacity) {
    Picture pic;
    if (Gdiplus().GdipLoadImageFromFile(path.c_str(), &pic.Image) != 0) pic.Image = nullptr;
    if (!pic.Image) return;
    ReadSize(pic);
    DrawPicture(dc, pic, area, layout, opacity);
    Dispose(pic.Image);
}

void DrawCached(HDC dc, const std::wstring& path, const FileStamp& stamp, const ImageRect& area, int layout,
                int opacity) {
    if (const Picture* kept = cache.Find(path, stamp)) {
        DrawPicture(dc, *kept, area, layout, opacity);
        return;
    }
    const Picture fresh = DecodeDetached(path, stamp.Size);
    if (!fresh.Image) {
        // Not decodable from memory (or the extra functions are missing):
        // the plain way still draws what GDI+ can read from the file.
        DrawFromFile(dc, path, area, layout, opacity);
        return;
    }
    if (const Picture* kept = cache.Keep(path, stamp, fresh)) {
        DrawPicture(dc, *kept, area, layout, opacity);
        return;
    }
    DrawPicture(dc, fresh, area, layout, opacity);
    Dispose(fresh.Image);
}

}  // namespace

void DrawBlockImage(HDC dc, const RECT& rect, const BlockRecord& block, const std::wstring& path, int layout,
                    int opacity, bool background) {
    if (!dc || !GdiplusAvailable()) return;
    const bool own = path.empty();
    const std::wstring& file = own ? block.ImgPath : path;
    if (own) {
        layout = block.ImgLayout;
        opacity = block.ImgOpacity;
    }
    if (file.empty() || !IsDrawableLayout(layout)) return;
    FileStamp stamp;
    if (!StampOf(file, stamp)) return;
    const auto area = ImageDrawArea(block, rect.right - rect.left, rect.bottom - rect.top, background);
    if (!area) return;
    if (cacheOn)
        DrawCached(dc, file, stamp, *area, layout, opacity);
    else
        DrawFromFile(dc, file, *area, layout, opacity);
}

void UseDecodedImageCache(bool on) {
    cacheOn = on;
    if (!on) cache.Clear();
}

void ReleaseDecodedImages() { cache.Clear(); }

}  // namespace pn
