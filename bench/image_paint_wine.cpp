// A container showing ten image blocks of 1920 x 1080 PNG pictures: the time
// of one full repaint per layout code, decoding every picture on every paint
// and with the decoded-picture cache, each as a ratio to the 20 ms tick of
// automatic scrolling, and the memory the cache takes.
#include "container/gdiplus_binding.h"
#include "container/image_render.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/text_windows.h"
#include "demo/stand_in_host.h"
#include "host/module_state.h"

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times full repaints of one container under different image layouts, first without and then with
// the decoded-picture cache. main starts the GDI+ binding, has WritePicture make the PNG files,
// fills the container's block records by hand, creates their windows and lays them out. FrameMs
// then forces synchronous repaints while main switches the layout code and the cache between
// calls. The binding must be running before the pictures are written and stay up until the
// container is destroyed.
constexpr int kBlocks = 10;
// FrameMs returns the mean over this many repaints, so a decode that happens only in the first one
// is spread over all eight.
constexpr int kFrames = 8;
constexpr double kTickMs = 20.0;
constexpr int kImageWidth = 1920, kImageHeight = 1080;

// Milliseconds from the performance counter, whose frequency is fixed while the system runs and so
// is asked for once. At 10,000,000 counts a second, 25,000 counts make 2.5 ms. Only differences
// between two calls mean anything.
double Now() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void Pump() { host::PumpMessages(0); }

// A photograph-like picture (smooth gradients with some noise, so the PNG
// encoder compresses it as it would a real one), written with GDI+'s own
// PNG encoder.
bool WritePicture(const std::wstring& path, int seed) {
    using CreateFn = pn::GpStatus(WINAPI*)(INT, INT, INT, INT, BYTE*, pn::GpImage**);
    using SaveFn = pn::GpStatus(WINAPI*)(pn::GpImage*, const WCHAR*, const CLSID*, const void*);
    const pn::GdiplusBinding& gp = pn::Gdiplus();
    // The save function is looked up by name in the library the binding has loaded. The step
    // through void* lets a generic function pointer be cast to the exact signature.
    auto save = reinterpret_cast<SaveFn>(reinterpret_cast<void*>(GetProcAddress(gp.Library, "GdipSaveImageToFile")));
    auto create = reinterpret_cast<CreateFn>(reinterpret_cast<void*>(gp.GdipCreateBitmapFromScan0));
    if (!save || !create) return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kImageWidth) * kImageHeight);
    std::uint32_t noise = 0x12345678u + static_cast<std::uint32_t>(seed);
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x) {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The seed sets
            // the starting value, so every picture gets its own noise, the same on each run.
            noise = noise * 1664525u + 1013904223u;
            // Uses high bits because the low bits of such a generator repeat after short periods.
            // The result is 0 to 7.
            const std::uint32_t n = (noise >> 28) & 7u;
            // Red rises from left to right: x = 960 gives 127 plus the noise. The mask holds the
            // sum to one byte, so it cannot spill into the alpha bits when the channels are
            // joined.
            const std::uint32_t r = (static_cast<std::uint32_t>(x * 255 / kImageWidth) + n) & 0xFF;
            const std::uint32_t g = (static_cast<std::uint32_t>(y * 255 / kImageHeight) + n) & 0xFF;
            // Flat within a picture and different between them: seeds 0 to 9 give 0 to 225.
            const std::uint32_t b = static_cast<std::uint32_t>(seed * 25) & 0xFF;
            pixels[static_cast<std::size_t>(y) * kImageWidth + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    pn::GpImage* bitmap = nullptr;
    constexpr INT kPixelFormat32bppARGB = 0x26200A;
    // The bitmap uses the pixel buffer in place instead of copying it, so the vector has to
    // outlive the bitmap. The stride is 1920 * 4 = 7680 bytes a row, and status 0 means success.
    if (create(kImageWidth, kImageHeight, kImageWidth * 4, kPixelFormat32bppARGB,
               reinterpret_cast<BYTE*>(pixels.data()), &bitmap) != 0 || !bitmap)
        return false;
    // This identifier selects the encoder; GDI+ does not go by the file name's extension.
    const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    const bool saved = save(bitmap, path.c_str(), &png, nullptr) == 0;
    gp.GdipDisposeImage(bitmap);
    return saved;
}

double FrameMs(HWND scrollHost) {
    // RDW_UPDATENOW makes each repaint finish inside the call, so the clock covers the painting
    // itself and not just the invalidation. RDW_ALLCHILDREN brings in the block windows below the
    // scroll host.
    const double start = Now();
    for (int i = 0; i < kFrames; ++i)
        RedrawWindow(scrollHost, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return (Now() - start) / kFrames;
}

double WorkingSetMb() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return 0;
    return static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace

int main() {
    pn::StartGdiplusBinding();
    if (!pn::GdiplusAvailable()) {
        std::printf("gdiplus.dll not available\n");
        return 1;
    }
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    // GetTempPathW returns a path ending in a backslash, so the folder name can be appended
    // directly.
    const std::wstring dir = std::wstring(tmp) + L"pn_image_bench\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    std::vector<std::wstring> files;
    for (int i = 0; i < kBlocks; ++i) {
        files.push_back(dir + L"photo" + std::to_wstring(i) + L".png");
        if (!WritePicture(files.back(), i)) {
            std::printf("could not write the pictures\n");
            return 1;
        }
    }
    // Only the first picture's size is read, for the heading line; the zeroed structure makes it
    // print 0 if the query fails.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(files[0].c_str(), GetFileExInfoStandard, &data);

    host::StandInHost h;
    h.CreatePage(1040, 940);
    HWND rect = h.AddRectangle("Rect1", 10, 10, 1000, 900);
    pn::ContainerInstance* c = pn::CreateContainerInstance(rect, L"");
    if (!c) return 1;
    c->BlockGap = 4;
    // Sized once before the loop, so the references taken to its elements are not invalidated by
    // the vector growing.
    c->Blocks.resize(kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
        pn::BlockRecord& b = c->Blocks[static_cast<std::size_t>(i)];
        b.Name = L"Photo" + std::to_wstring(i);
        b.Kind = 1;
        b.ImgPath = files[static_cast<std::size_t>(i)];
        b.ImgOpacity = 255;
        b.BlockSize = 70;  // all ten in view at once
        b.Pad[0] = b.Pad[1] = b.Pad[2] = b.Pad[3] = 4;
        b.Margin[1] = 4;
        b.Bg = 0xFFFFFF;
        pn::CreateBlockWindows(*c, b);
    }
    // Runs once all blocks have their windows; the pump after it handles queued messages before
    // any frame is timed.
    pn::LayoutContainer(*c);
    Pump();

    std::printf("ten %dx%d PNG image blocks (%lu KB each) in a 1000x900 container, %d frames each\n", kImageWidth,
                kImageHeight, static_cast<unsigned long>(data.nFileSizeLow / 1024), kFrames);
    // Gives the cost of windows and backgrounds alone, a floor to compare the picture timings
    // with.
    for (pn::BlockRecord& b : c->Blocks) b.ImgLayout = 5;  // draws no picture
    const double bare = FrameMs(c->ScrollHostWnd);
    std::printf("the same blocks without pictures: %.2f ms a frame, %.2f of a tick\n", bare, bare / kTickMs);
    std::printf("%-22s %12s %8s %12s %8s %9s\n", "layout", "decode ms", "/tick", "cached ms", "/tick", "speed-up");
    // Indexed by the layout code, so order and length must match the loop from 0 to 4.
    const char* names[] = {"0 original, centred", "1 stretch", "2 fill (crop)", "3 tile", "4 fit (letterbox)"};
    for (int layout = 0; layout <= 4; ++layout) {
        for (pn::BlockRecord& b : c->Blocks) b.ImgLayout = layout;
        // The uncached pass goes first and the cache is switched off again for each layout,
        // because the previous round left it on. With 60 ms plain and 5 ms cached, the row shows
        // 3.00 and 0.25 of a tick and a speed-up of 12.0x.
        pn::UseDecodedImageCache(false);
        const double plain = FrameMs(c->ScrollHostWnd);
        pn::UseDecodedImageCache(true);
        // The result is dropped so that the decoding stays out of the cached figure measured next.
        FrameMs(c->ScrollHostWnd);  // decodes once into the cache
        const double cached = FrameMs(c->ScrollHostWnd);
        std::printf("%-22s %12.2f %8.2f %12.2f %8.2f %8.1fx\n", names[layout], plain, plain / kTickMs, cached,
                    cached / kTickMs, cached > 0 ? plain / cached : 0.0);
    }
    // Must be read while the cache is still on from the last layout; the second reading follows
    // the switch-off, and the gap between them indicates what the cache held.
    const double withCache = WorkingSetMb();
    pn::UseDecodedImageCache(false);
    const double withoutCache = WorkingSetMb();
    std::printf("working set: %.1f MB with the ten pictures cached, %.1f MB after releasing them\n", withCache,
                withoutCache);

    // The container goes before its host page, and GDI+ stops after both. The files are deleted
    // before the folder because RemoveDirectoryW accepts only an empty one.
    pn::DestroyContainerInstance(c);
    h.DestroyPage();
    pn::StopGdiplusBinding();
    for (const std::wstring& f : files) DeleteFileW(f.c_str());
    RemoveDirectoryW(dir.c_str());
    return 0;
}
