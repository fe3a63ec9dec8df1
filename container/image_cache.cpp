/*
 * Keeps decoded pictures and finished renditions in two lists ordered by last use. A hit moves its
 * entry to the front, and a new entry pushes others off the back until both the pixel budget and
 * the entry limit hold. Each cache owns the GDI+ image or GDI bitmap of its entries and releases
 * it in Drop, which also keeps the running pixel sum right. Returned pointers point into the list,
 * so they last only until that entry is dropped.
 */
#include "container/image_cache.h"

#include <iterator>

namespace pn {

namespace {

// Widened before multiplying: 70000 x 70000 is 4.9 billion pixels, more than 32 bits hold.
std::uint64_t Pixels(int w, int h) { return std::uint64_t(w) * std::uint64_t(h); }

bool SameArea(const ImageRect& a, const ImageRect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

}  // namespace

void DisposePicture(GpImage* image) {
    if (image && Gdiplus().GdipDisposeImage) Gdiplus().GdipDisposeImage(image);
}

const Picture* PictureCache::Find(const std::wstring& path, const FileStamp& stamp) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->Path != path) continue;
        if (SameStamp(it->Stamp, stamp)) {
            // Splicing relinks the node without copying it, so the picture is not duplicated and
            // the iterator stays valid.
            entries_.splice(entries_.begin(), entries_, it);
            return &entries_.front().Pic;
        }
        Drop(it);  // replaced on disk: decode it again
        return nullptr;
    }
    return nullptr;
}

const Picture* PictureCache::Keep(const std::wstring& path, const FileStamp& stamp, const Picture& pic) {
    const std::uint64_t pixels = Pixels(pic.Width, pic.Height);
    // Tested before anything is evicted, so an oversized picture does not empty the cache for
    // nothing. On null the caller still owns the picture.
    if (pixels > kPixelBudget) return nullptr;
    // Twelve pictures of 1920 x 1080 come to 24,883,200 pixels and fit the budget of 25,165,824. A
    // thirteenth drops the least recently drawn one first.
    while (!entries_.empty() && (pixels_ + pixels > kPixelBudget || entries_.size() >= kMaxEntries))
        Drop(std::prev(entries_.end()));
    entries_.push_front({path, stamp, pic});
    pixels_ += pixels;
    return &entries_.front().Pic;
}

void PictureCache::Forget(const std::wstring& path) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // One match is enough: DrawCached calls Find before Keep, and Find removes an entry with
        // an older stamp, so a path has one entry.
        if (it->Path == path) {
            Drop(it);
            return;
        }
    }
}

void PictureCache::Clear() {
    while (!entries_.empty()) Drop(entries_.begin());
}

void PictureCache::Drop(std::list<Entry>::iterator it) {
    // The size is read from the entry, so this has to come before the erase.
    pixels_ -= Pixels(it->Pic.Width, it->Pic.Height);
    DisposePicture(it->Pic.Image);
    entries_.erase(it);
}

const Rendition* RenditionCache::Find(const std::wstring& path, const FileStamp& stamp, int layout, int opacity,
                                      int w, int h, const ImageRect& area) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
        // Everything that changes the pixels is part of the key. A block that is resized therefore
        // gets a new rendition, and the old one ages out.
        if (it->Path == path && SameStamp(it->Stamp, stamp) && it->Layout == layout && it->Opacity == opacity &&
            it->ClientWidth == w && it->ClientHeight == h && SameArea(it->Area, area)) {
            list_.splice(list_.begin(), list_, it);
            return &list_.front();
        }
    }
    return nullptr;
}

bool RenditionCache::Fits(const ImageRect& bounds) { return Pixels(bounds.Width, bounds.Height) <= kPixelBudget; }

const Rendition* RenditionCache::Keep(const Rendition& r) {
    // Callers ask Fits first. A rendition over the budget would push out every other entry and
    // still be stored.
    const std::uint64_t pixels = Pixels(r.Bounds.Width, r.Bounds.Height);
    while (!list_.empty() && (pixels_ + pixels > kPixelBudget || list_.size() >= kMaxEntries))
        Drop(std::prev(list_.end()));
    list_.push_front(r);
    pixels_ += pixels;
    return &list_.front();
}

void RenditionCache::Forget(const std::wstring& path) {
    for (auto it = list_.begin(); it != list_.end();) {
        // Drop erases the node, so the next position is taken beforehand. One path can have many
        // renditions, so the loop runs to the end.
        auto next = std::next(it);
        if (it->Path == path) Drop(it);
        it = next;
    }
}

void RenditionCache::Clear() {
    while (!list_.empty()) Drop(list_.begin());
}

void RenditionCache::Drop(std::list<Rendition>::iterator it) {
    pixels_ -= Pixels(it->Bounds.Width, it->Bounds.Height);
    DeleteObject(it->Bitmap);
    list_.erase(it);
}

}  // namespace pn
