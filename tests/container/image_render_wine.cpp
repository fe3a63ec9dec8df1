// DrawBlockImage on a memory canvas: where each layout puts a PNG the test
// writes itself, the opacity blend, files that cannot be drawn, replaced and
// deleted files, and drawing without GDI+. Calls panelora_core directly.
#include "container/gdiplus_binding.h"
#include "container/image_render.h"
#include "tests/container/png_writer.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);

// A 32-bit DIB section selected into a memory DC, filled with paper white.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bmp_);
        Clear();
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Clear() {
        RECT rc{0, 0, w_, h_};
        HBRUSH brush = CreateSolidBrush(kPaper);
        FillRect(dc_, &rc, brush);
        DeleteObject(brush);
        GdiFlush();
    }
    HDC dc() const { return dc_; }
    RECT rect() const { return {0, 0, w_, h_}; }
    COLORREF At(int x, int y) const {
        GdiFlush();
        const auto* p = static_cast<const BYTE*>(bits_) + (static_cast<std::size_t>(y) * w_ + x) * 4;
        return RGB(p[2], p[1], p[0]);
    }

private:
    int w_, h_;
    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// RRGGBB, the order people read colours in.
std::string Hex(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

const std::wstring& Dir() {
    static const std::wstring dir = pntest::ScratchFolder(L"pn_image_render");
    return dir;
}

// Quadrant colours tell which part of the picture landed where.
constexpr std::uint32_t kRedA = 0xFFFF0000, kBlueA = 0xFF0000FF, kGreenA = 0xFF00FF00, kBlackA = 0xFF000000;
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0), kBlack = RGB(0, 0, 0);

std::wstring Quadrants(const wchar_t* name, int w, int h) {
    const std::wstring path = Dir() + name;
    pntest::WritePng(path, w, h, [w, h](int x, int y) {
        const bool right = x >= w / 2, bottom = y >= h / 2;
        return bottom ? (right ? kBlackA : kGreenA) : (right ? kBlueA : kRedA);
    });
    return path;
}

// An image block with the picture, no padding and no border.
pn::BlockRecord ImageBlock(const std::wstring& path, int layout, int opacity = 255) {
    pn::BlockRecord b;
    b.Kind = 1;
    b.ImgPath = path;
    b.ImgLayout = layout;
    b.ImgOpacity = opacity;
    return b;
}

struct Probe {
    int x, y;
    COLORREF expected;
};

}  // namespace

TEST(layouts_land_where_the_geometry_says) {
    pn::StartGdiplusBinding();
    const std::wstring wide = Quadrants(L"wide.png", 100, 50);
    const std::wstring big = Quadrants(L"big.png", 400, 400);
    const std::wstring tile = Quadrants(L"tile.png", 64, 64);
    struct Case {
        const char* name;
        std::wstring path;
        int layout;
        int w, h;
        std::vector<Probe> probes;
    } cases[] = {
        {"code 0 unscaled at (100,125)", wide, 0, 300, 300,
         {{102, 127, kRed}, {197, 172, kBlack}, {98, 127, kPaper}, {102, 123, kPaper}, {202, 172, kPaper},
          {197, 177, kPaper}}},
        {"code 4 scaled by 3 at (0,75)", wide, 4, 300, 300,
         {{3, 78, kRed}, {296, 221, kBlack}, {150, 70, kPaper}, {150, 230, kPaper}, {140, 140, kRed}}},
        {"code 2 scaled by 6, centred and cut", wide, 2, 300, 300,
         // 600 x 300 at (-150, 0): the quadrant boundary falls at x 150, y 150.
         // Probes keep a few source pixels away from boundaries and edges,
         // which bilinear scaling by 6 blurs.
         {{3, 3, kRed}, {120, 120, kRed}, {180, 120, kBlue}, {120, 180, kGreen}, {280, 280, kBlack}}},
        {"code 1 stretched", wide, 1, 300, 200, {{3, 3, kRed}, {296, 3, kBlue}, {3, 196, kGreen}, {296, 196, kBlack}}},
        {"code 0 larger than the area shows its top-left 300 x 200", big, 0, 300, 200,
         {{3, 3, kRed}, {196, 196, kRed}, {204, 3, kBlue}, {296, 196, kBlue}}},
        {"code 3 tiles cut at the edges, not scaled", tile, 3, 150, 100,
         // Right column 22 wide and bottom row 36 high: both show the
         // picture's top-left part only.
         {{3, 3, kRed}, {60, 3, kBlue}, {67, 67, kRed}, {131, 3, kRed}, {147, 3, kRed}, {147, 84, kRed},
          {3, 84, kRed}, {147, 97, kGreen}, {60, 60, kBlack}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(c.w, c.h);
        pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(c.path, c.layout), L"", -1, -1, false);
        for (const Probe& p : c.probes) {
            const COLORREF got = canvas.At(p.x, p.y);
            ok(Near(got, p.expected, 8), "%s: pixel (%d,%d) %s, expected %s", c.name, p.x, p.y,
               Hex(got).c_str(), Hex(p.expected).c_str());
        }
    }
}

TEST(area_rule_and_arguments) {
    pn::StartGdiplusBinding();
    const std::wstring red = Dir() + L"red.png";
    pntest::WriteSolidPng(red, 8, 8, kRedA);
    pn::BlockRecord framed = ImageBlock(red, 1);
    framed.Pad[0] = 10; framed.Pad[1] = 6; framed.Pad[2] = 4; framed.Pad[3] = 2;
    framed.BorderW = 3;
    Canvas canvas(100, 60);

    // An image block's picture stays inside border and padding. Stretching
    // blurs the outermost source pixel into the paper (GDI+ interpolates
    // against the transparent outside), so the red probes keep off the edges.
    pn::DrawBlockImage(canvas.dc(), canvas.rect(), framed, L"", -1, -1, false);
    const Probe inside[] = {{24, 20, kRed}, {80, 42, kRed}, {12, 30, kPaper}, {50, 8, kPaper}, {93, 30, kPaper},
                            {50, 55, kPaper}};
    for (const Probe& p : inside) {
        const COLORREF got = canvas.At(p.x, p.y);
        ok(Near(got, p.expected), "framed image: pixel (%d,%d) %s, expected %s", p.x, p.y,
           Hex(got).c_str(), Hex(p.expected).c_str());
    }
    // A background, given as arguments, covers everything; the block's
    // own picture fields are then not used.
    canvas.Clear();
    pn::BlockRecord text = framed;
    text.Kind = 0;
    text.ImgPath = L"C:\\nowhere.png";
    pn::DrawBlockImage(canvas.dc(), canvas.rect(), text, red, 1, 255, true);
    ok(Near(canvas.At(14, 9), kRed) && Near(canvas.At(86, 50), kRed), "background corners %s %s",
       Hex(canvas.At(14, 9)).c_str(), Hex(canvas.At(86, 50)).c_str());

    // No room left inside padding: one pixel at the area's origin.
    canvas.Clear();
    pn::BlockRecord cramped = ImageBlock(red, 1);
    cramped.Pad[0] = 20; cramped.Pad[1] = 30; cramped.Pad[2] = 90; cramped.Pad[3] = 90;
    pn::DrawBlockImage(canvas.dc(), canvas.rect(), cramped, L"", -1, -1, false);
    ok(Near(canvas.At(20, 30), kRed) && Near(canvas.At(21, 30), kPaper) && Near(canvas.At(20, 31), kPaper),
       "cramped: (20,30) %s (21,30) %s (20,31) %s, expected one red pixel",
       Hex(canvas.At(20, 30)).c_str(), Hex(canvas.At(21, 30)).c_str(),
       Hex(canvas.At(20, 31)).c_str());
}

TEST(opacity_blends) {
    pn::StartGdiplusBinding();
    const std::wstring red = Dir() + L"red_opacity.png";
    pntest::WriteSolidPng(red, 16, 16, kRedA);
    struct Case {
        const char* name;
        int opacity;
        COLORREF expected;
    } cases[] = {
        {"opaque", 255, kRed},
        {"half", 128, RGB(255, 127, 127)},  // white + 128/255 of red
        {"transparent", 0, kPaper},
        {"below 0 acts as 0", -40, kPaper},
        {"above 255 acts as 255", 1000, kRed},
    };
    for (const auto& c : cases) {
        Canvas canvas(40, 40);
        pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(red, 1, c.opacity), L"", -1, -1, false);
        const COLORREF got = canvas.At(20, 20);
        ok(Near(got, c.expected), "%s: opacity %d gives %s, expected %s", c.name, c.opacity,
           Hex(got).c_str(), Hex(c.expected).c_str());
    }
}

TEST(undrawable_pictures_leave_the_area_alone) {
    pn::StartGdiplusBinding();
    const std::wstring red = Dir() + L"red_plain.png";
    pntest::WriteSolidPng(red, 8, 8, kRedA);
    const std::wstring empty = Dir() + L"empty.png";
    pntest::WriteFileBytes(empty, {});
    const std::wstring junk = Dir() + L"junk.png";
    pntest::WriteFileBytes(junk, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    std::vector<std::uint8_t> truncated = pntest::EncodePng(32, 32, [](int, int) { return kRedA; });
    truncated.resize(truncated.size() / 2);
    const std::wstring cut = Dir() + L"cut.png";
    pntest::WriteFileBytes(cut, truncated);
    const std::wstring folder = Dir() + L"folder.png";
    CreateDirectoryW(folder.c_str(), nullptr);
    struct Case {
        const char* name;
        std::wstring path;
        int layout;
    } cases[] = {
        {"layout 5", red, 5},
        {"layout -1", red, -1},
        {"missing file", Dir() + L"missing.png", 1},
        {"empty file", empty, 1},
        {"not an image", junk, 1},
        {"truncated PNG", cut, 1},
        {"folder", folder, 1},
        {"empty path", L"", 1},
    };
    for (const auto& c : cases) {
        Canvas canvas(20, 20);
        pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(c.path, c.layout), L"", -1, -1, false);
        // A truncated file may decode partly on some systems; only its top
        // rows could show, so the bottom corner is the probe.
        const COLORREF got = canvas.At(19, 19);
        ok(Near(got, kPaper, 0), "%s: layout %d drew %s", c.name, c.layout, Hex(got).c_str());
    }
    Canvas none(0, 0);
    pn::DrawBlockImage(none.dc(), RECT{0, 0, 0, 0}, ImageBlock(red, 1), L"", -1, -1, false);
    Canvas tiny(4, 4);
    pn::DrawBlockImage(tiny.dc(), RECT{5, 5, 2, 9}, ImageBlock(red, 1), L"", -1, -1, false);
    ok(Near(tiny.At(0, 0), kPaper, 0), "a rectangle of negative width drew %s",
       Hex(tiny.At(0, 0)).c_str());
}

TEST(replaced_and_deleted_files) {
    pn::StartGdiplusBinding();
    const std::wstring path = Dir() + L"changing.png";
    Canvas canvas(20, 20);
    const auto draw = [&] {
        canvas.Clear();
        pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(path, 1), L"", -1, -1, false);
        return canvas.At(10, 10);
    };
    // A drawing takes the file's last known size and time; the file is
    // checked again within about a second, so a change shows by then.
    const auto drawnSoon = [&](COLORREF want, int tolerance) {
        COLORREF got = CLR_INVALID;
        pntest::WaitUntil([&] {
            got = draw();
            return Near(got, want, tolerance);
        }, 3000);
        return got;
    };
    ok(pntest::WriteSolidPng(path, 8, 8, kRedA), "write the first picture");
    COLORREF got = draw();
    ok(Near(got, kRed), "first picture %s, expected red", Hex(got).c_str());
    // The same size, new pixels: only the file's time tells them apart.
    ok(pntest::WriteSolidPng(path, 8, 8, kBlueA), "the file is not held open: it can be rewritten");
    got = drawnSoon(kBlue, 3);
    ok(Near(got, kBlue), "rewritten picture %s, expected blue", Hex(got).c_str());
    ok(pntest::WriteSolidPng(path, 16, 4, kGreenA), "rewrite with another size");
    got = drawnSoon(kGreen, 3);
    ok(Near(got, kGreen), "resized picture %s, expected green", Hex(got).c_str());
    ok(DeleteFileW(path.c_str()) != 0, "the picture shown can be deleted (error %lu)", GetLastError());
    got = drawnSoon(kPaper, 0);
    ok(Near(got, kPaper, 0), "deleted picture still drawn: %s", Hex(got).c_str());
}

TEST(cache_off_draws_the_same) {
    pn::StartGdiplusBinding();
    const std::wstring path = Quadrants(L"uncached.png", 100, 50);
    pn::UseDecodedImageCache(false);
    Canvas canvas(300, 300);
    pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(path, 4), L"", -1, -1, false);
    pn::UseDecodedImageCache(true);
    ok(Near(canvas.At(3, 78), kRed, 8) && Near(canvas.At(296, 221), kBlack, 8) && Near(canvas.At(150, 70), kPaper),
       "uncached fit: %s %s %s", Hex(canvas.At(3, 78)).c_str(),
       Hex(canvas.At(296, 221)).c_str(), Hex(canvas.At(150, 70)).c_str());
    ok(DeleteFileW(path.c_str()) != 0, "an uncached draw does not hold the file (error %lu)", GetLastError());
}

TEST(without_gdiplus_nothing_is_drawn) {
    const std::wstring red = Dir() + L"red_stop.png";
    pntest::WriteSolidPng(red, 8, 8, kRedA);
    pn::StartGdiplusBinding();
    Canvas canvas(20, 20);
    pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(red, 1), L"", -1, -1, false);  // cached now
    ok(pn::GdiplusAvailable() && Near(canvas.At(5, 5), kRed), "started: %s",
       Hex(canvas.At(5, 5)).c_str());

    pn::StopGdiplusBinding();
    pn::StopGdiplusBinding();  // a second stop changes nothing
    canvas.Clear();
    pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(red, 1), L"", -1, -1, false);
    ok(!pn::GdiplusAvailable() && !pn::Gdiplus().Library && Near(canvas.At(5, 5), kPaper, 0),
       "stopped: available %d, pixel %s", pn::GdiplusAvailable(), Hex(canvas.At(5, 5)).c_str());

    pn::StartGdiplusBinding();
    pn::StartGdiplusBinding();  // a second start keeps the first
    canvas.Clear();
    pn::DrawBlockImage(canvas.dc(), canvas.rect(), ImageBlock(red, 1), L"", -1, -1, false);
    ok(Near(canvas.At(5, 5), kRed), "started again: %s", Hex(canvas.At(5, 5)).c_str());
    pn::StopGdiplusBinding();
}
