// The block editor's picture and colour settings: the opacity pairs,
// "Transparent", "Clear", the colour buttons, the file dialog and the
// preview of an image block over its background.
#include "container/gdiplus_binding.h"
#include "demo/stand_in_host.h"
#include "host/module_state.h"
#include "tests/editors/client_png.h"
#include "tests/editors/editor_driver.h"
#include "tests/support/core_host.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace edtest;

namespace {

// A tiny PNG (8-bit RGB, stored deflate blocks), written by the test so the
// preview has a real picture to decode.
std::uint32_t Crc(const std::vector<unsigned char>& data, std::size_t from) {
    // PNG wants the register to start with all bits set and to be inverted at the end. Bytes
    // before from are left out of the sum.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        c ^= data[i];
        // Handles one bit per pass, lowest first. 0 - (c & 1) is 0xFFFFFFFF when the low bit is
        // set and 0 when it is clear, so the polynomial is mixed in just for set bits, without a
        // branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// Appends the highest byte first, the order of PNG's numbers and of the Adler sum: 240 becomes 00
// 00 00 F0.
void Put32(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& body) {
    // The length counts the body alone, without the four letters of the type or the checksum.
    Put32(png, static_cast<std::uint32_t>(body.size()));
    // The checksum covers type and body but not the length, so the place where the type begins is
    // remembered here.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    // Crc runs to the end of png, so it must be worked out before its own four bytes are added; as
    // an argument of Put32 it is.
    Put32(png, Crc(png, start));
}

// Builds the whole file in memory, from rows of pixels through a zlib stream to three chunks, and
// writes it in one go. Returns false when the file cannot be opened or is written short. An
// existing file is replaced.
bool WritePng(const std::wstring& path, int w, int h, const std::function<COLORREF(int, int)>& colorAt) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with its filter type; 0 means the bytes are stored unfiltered. A row
        // therefore takes 1 + 3 * w bytes, 721 for a picture 240 pixels wide.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const COLORREF color = colorAt(x, y);
            raw.push_back(GetRValue(color));
            raw.push_back(GetGValue(color));
            raw.push_back(GetBValue(color));
        }
    }
    // The two bytes of the zlib header. Read as one number, 0x7801 is 30721 = 31 * 991; a decoder
    // rejects a header that is no multiple of 31.
    std::vector<unsigned char> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        // A stored block has a 16-bit length, so longer data is split. The 240 by 160 picture has
        // 721 * 160 = 115360 bytes and becomes blocks of 65535 and 49825.
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        // Bit 0 marks the last block, and the two bits above it are 0 for "stored". The test for
        // the end has to come before pos moves on.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        // The length goes in with its low byte first, the opposite of Put32, and is followed by
        // its complement, which the decoder compares with it.
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the raw rows, not over the blocks made from them. a starts at 1 and adds up
    // the bytes, b adds up the values of a. The black 8 by 8 picture has 200 zero bytes, so a
    // stays 1, b becomes 200 and the sum is 0x00C80001.
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(w));
    Put32(ihdr, static_cast<std::uint32_t>(h));
    // Eight bits per channel, colour type 2 for RGB without a palette or alpha, then the standard
    // compression and filter methods and no interlacing. The three bytes per pixel above depend on
    // this.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    // Binary mode matters: text mode would write each 0x0A as 0D 0A and spoil the signature
    // already.
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool written = fwrite(png.data(), 1, png.size(), f) == png.size();
    fclose(f);
    return written;
}

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    // GetTempPathW ends its answer with a backslash, so the folder name is simply added.
    std::wstring folder = std::wstring(buffer) + L"pn_editor_test";
    // On a second call the folder exists and this fails, which leaves the returned path just as
    // usable. Tests share the folder, so their file names have to differ.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// The preview is painted once and never kept, so a printed copy of the window
// would not show it; it is read back from the window's own device context
// instead. (Wine keeps what was painted in the top-level window's surface, so
// other programs' windows on the shared test display cannot change the
// reading; reading the screen would race them and the surface's flush.)
COLORREF PreviewPixel(int x, int y) {
    HDC dc = GetDC(Ui().Preview);
    // Coordinates count from the corner of the preview. A point outside it gives CLR_INVALID,
    // which equals none of the colours the tests expect.
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(Ui().Preview, dc);
    return c;
}

// Samples of the preview in the grey of "No image selected".
int TextPixels() {
    RECT r{};
    GetClientRect(Ui().Preview, &r);
    HDC dc = GetDC(Ui().Preview);
    // Counts exact matches in a box of 160 by 24 pixels around the centre, where the text stands.
    // Smoothed edges of letters have other shades and are not counted, so callers compare with
    // zero and not with a fixed number.
    int grey = 0;
    for (int y = r.bottom / 2 - 12; y < r.bottom / 2 + 12; ++y)
        for (int x = r.right / 2 - 80; x < r.right / 2 + 80; ++x)
            if (GetPixel(dc, x, y) == 0x888888) ++grey;
    ReleaseDC(Ui().Preview, dc);
    return grey;
}

}  // namespace

TEST(opacity_fields_and_sliders_stay_in_step) {
    // The image block comes first for the image opacity; Next then leads to the text block for the
    // background opacity.
    pn::ContainerInstance c = ContainerOf({NamedImage(L"I"), NamedText(L"T")});
    LRESULT sliderAt300 = -1, sliderAtText = -1;
    std::wstring fieldAt300, bgField;
    const int result = RunEditor(c, {Do([&] {
                                         Type(Ui().ImgOpacityField, L"abc");
                                         sliderAtText = SendMessageW(Ui().ImgOpacitySlider, TBM_GETPOS, 0, 0);
                                         // 300 is beyond the slider's end: the slider stops at 255
                                         // while the field keeps what was typed. The stored value
                                         // is the slider's 255.
                                         Type(Ui().ImgOpacityField, L"300");
                                         sliderAt300 = SendMessageW(Ui().ImgOpacitySlider, TBM_GETPOS, 0, 0);
                                         fieldAt300 = Text(Ui().ImgOpacityField);
                                         // The first block is left without a save, so its opacity
                                         // also has to survive the change of blocks.
                                         Click(Ui().Next);
                                         // The background slider moved as a drag moves it.
                                         SendMessageW(Ui().BgOpacitySlider, TBM_SETPOS, TRUE, 77);
                                         // TBM_SETPOS moves the thumb but tells the parent
                                         // nothing. This message is what a trackbar sends during a
                                         // drag, with the position in the high word and the
                                         // trackbar itself in lParam.
                                         SendMessageW(Ui().Dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 77),
                                                      reinterpret_cast<LPARAM>(Ui().BgOpacitySlider));
                                         bgField = Text(Ui().BgOpacityField);
                                         Click(Ui().Save);
                                     })});
    ok(sliderAtText == 0, "text that is no number put the slider at %ld", static_cast<long>(sliderAtText));
    ok(sliderAt300 == 255 && fieldAt300 == L"300", "300 typed: slider %ld field '%s'",
       static_cast<long>(sliderAt300), pntest::Show(fieldAt300).c_str());
    ok(bgField == L"77", "background slider at 77 wrote '%s'", pntest::Show(bgField).c_str());
    ok(result == 1 && c.BlockCount() == 2 && c.Blocks[0].ImgOpacity == 255 && c.Blocks[1].BgImgOpacity == 77,
       "stored opacities %d and %d", c.BlockCount() ? c.Blocks[0].ImgOpacity : -1,
       c.BlockCount() > 1 ? c.Blocks[1].BgImgOpacity : -1);
}

TEST(transparent_shows_the_checkerboard_and_disables_background) {
    pn::BlockRecord b = NamedImage(L"I");
    b.Bg = RGB(200, 30, 30);
    pn::ContainerInstance c = ContainerOf({b});
    struct Seen {
        BOOL enabled;
        COLORREF first, second;
    } plain{}, checked{}, unchecked{};
    // The points lie 12 pixels apart near the corner, away from anything drawn in the centre. On
    // the checkerboard they fall on a white and a grey square; on a plain background they have the
    // same colour.
    auto look = [](Seen& s) {
        s.enabled = IsWindowEnabled(Ui().Background);
        s.first = PreviewPixel(3, 3);
        s.second = PreviewPixel(15, 3);
    };
    RunEditor(c, {Do([&] {
                      look(plain);
                      Click(Ui().Transparent);
                      look(checked);
                      // The second click has to bring back the record's own colour, so checking
                      // the box must not overwrite Bg.
                      Click(Ui().Transparent);
                      look(unchecked);
                      Click(Ui().Cancel);
                  })});
    struct Row {
        const char* name;
        // A reference: the rows read the three snapshots that the script filled in, so those must
        // outlive the table.
        const Seen& s;
        BOOL enabled;
        COLORREF first, second;
    } rows[] = {
        {"opened", plain, TRUE, RGB(200, 30, 30), RGB(200, 30, 30)},
        {"Transparent checked", checked, FALSE, 0xFFFFFF, 0xCCCCCC},
        {"Transparent unchecked", unchecked, TRUE, RGB(200, 30, 30), RGB(200, 30, 30)},
    };
    // Both flags are compared with 0 first, because a true BOOL may be any value other than 0.
    for (const auto& r : rows)
        ok((r.s.enabled != 0) == (r.enabled != 0) && r.s.first == r.first && r.s.second == r.second,
           "%s: Background... enabled %d, pixels %06lX %06lX; expected %d, %06lX %06lX", r.name, r.s.enabled,
           r.s.first, r.s.second, r.enabled, r.first, r.second);
}

TEST(clear_empties_only_the_background_path) {
    pn::BlockRecord b = NamedText(L"T");
    b.BgImgPath = L"C:\\bg.png";
    // Layout and opacity belong to the same picture but have to come through Clear and Save
    // unchanged.
    b.BgImgLayout = 3;
    b.BgImgOpacity = 100;
    pn::ContainerInstance c = ContainerOf({b});
    const int result = RunEditor(c, {Do([] {
                                         Click(Ui().BgClear);
                                         Click(Ui().Save);
                                     })});
    ok(result == 1 && c.Blocks[0].BgImgPath.empty() && c.Blocks[0].BgImgLayout == 3 && c.Blocks[0].BgImgOpacity == 100,
       "after Clear: path '%s' layout %d opacity %d", pntest::Show(c.Blocks[0].BgImgPath).c_str(),
       c.Blocks[0].BgImgLayout, c.Blocks[0].BgImgOpacity);
}

TEST(preview_path_uses_the_host_variable) {
    host::StandInHost h;
    pntest::ConnectHost();
    pn::StartGdiplusBinding();
    const std::wstring folder = TempFolder();
    // A blue picture with a lighter band across its middle.
    const bool written = WritePng(folder + L"\\pic.png", 240, 160, [](int, int y) {
        return y >= 60 && y < 100 ? RGB(120, 200, 250) : RGB(20, 120, 220);
    });
    ok(written, "could not write the test picture");
    // The variable is entered with its brackets, in the form in which the path below uses it.
    h.variables["[Folder]"] = pntest::Show(folder);
    pn::BlockRecord b = NamedImage(L"Banner", L"[Folder]\\pic.png");
    b.Bg = 0xFFFFFF;
    pn::ContainerInstance c = ContainerOf({b});
    int withVariable = -1, withoutVariable = -1;
    COLORREF corner = 0;
    const int result = RunEditor(c, {Do([&] {
                                         // Read before anything is typed, so this shows the path
                                         // from the record being resolved when the editor opens.
                                         withVariable = TextPixels();
                                         RECT r{};
                                         GetClientRect(Ui().Preview, &r);
                                         // Centred at its own size: its top-left corner.
                                         corner = PreviewPixel((r.right - 240) / 2 + 5, (r.bottom - 160) / 2 + 5);
                                         // The host knows no such variable, so the path names no
                                         // file and the grey text must come back.
                                         Type(Ui().PngPath, L"[Nobody]\\pic.png");
                                         withoutVariable = TextPixels();
                                         // Goes back to the good path for the screenshot and for
                                         // Save.
                                         Type(Ui().PngPath, L"[Folder]\\pic.png");
                                         pntest::Pump(150);  // the screenshot is taken from the screen
                                         ok(pntest::SaveScreenshot(Ui().Dialog, L"block_editor_image"), "screenshot block_editor_image not written");
                                         Click(Ui().Save);
                                     })});
    // A path that names no file shows "No image selected"; the resolved one
    // names the picture, which is drawn instead of the text.
    ok(withoutVariable > 0 && withVariable == 0, "grey text pixels: resolved path %d (expected 0), unresolved %d",
       withVariable, withoutVariable);
    // Decoding needs GDI+, so the colour counts just where it is available. The sample lies in row
    // 5 of the picture, above the band that starts at row 60, hence the darker blue.
    ok(!pn::GdiplusAvailable() || corner == RGB(20, 120, 220), "picture corner %06lX, expected %06lX", corner,
       static_cast<COLORREF>(RGB(20, 120, 220)));
    // The record keeps the variable as typed; the resolved folder serves the preview and is not
    // stored.
    ok(result == 1 && c.Blocks[0].ImgPath == L"[Folder]\\pic.png", "stored path '%s'",
       pntest::Show(c.Blocks[0].ImgPath).c_str());
    // The host services are state of the whole module. They are emptied so that the next test does
    // not start with the host of this one, which ends here.
    pn::Module().Host = pn::HostServices{};
}

TEST(colour_buttons_write_the_current_block_at_once) {
    pn::BlockRecord b = NamedImage(L"I");
    b.Bg = 0xFFFFFF;
    b.Border = 0;
    pn::ContainerInstance c = ContainerOf({b, NamedText(L"T")});
    // Makes a step that waits for the colour dialog, fills in the three fields and confirms. It
    // captures by value because it runs long after pick has returned and its parameters are gone.
    auto pick = [](int r, int g, int bl) {
        return Step([=] {
            HWND dlg = OtherDialog();
            if (!dlg) return false;
            SetDlgItemTextW(dlg, 706, std::to_wstring(r).c_str());
            SetDlgItemTextW(dlg, 707, std::to_wstring(g).c_str());
            SetDlgItemTextW(dlg, 708, std::to_wstring(bl).c_str());
            // Posted, so that the step has returned before the dialog begins to close.
            PostMessageW(dlg, WM_COMMAND, IDOK, 0);
            return true;
        });
    };
    pn::ColorRef bgAtOnce = 0, borderAtOnce = 0;
    COLORREF previewPixel = 0, areaColour = 0;
    const int result = RunEditor(
        c, {PostClick(&pn::EditorControls::Background), pick(12, 34, 56), WaitClosed(), Do([&] {
                // Read while the editor is still open: the colour has to be in the record and in
                // the preview as soon as the dialog is gone, not at Save.
                bgAtOnce = Work().Blocks[0].Bg;
                previewPixel = PreviewPixel(3, 3);
            }),
            PostClick(&pn::EditorControls::BorderColor), pick(200, 100, 50), WaitClosed(), Do([&] {
                borderAtOnce = Work().Blocks[0].Border;
                // From here on the text block is current, so the next Background pick belongs to
                // Blocks[1] and must leave Blocks[0] alone.
                Click(Ui().Next);
            }),
            PostClick(&pn::EditorControls::Background), pick(1, 2, 3), WaitClosed(), Do([&] {
                // The editing area takes the new background at once.
                SendMessageW(Ui().EditArea, EM_SETSEL, 0, 0);
                // Sets the very colour that is expected, so when the check holds, this reading
                // changes nothing in the area.
                areaColour = static_cast<COLORREF>(SendMessageW(Ui().EditArea, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)));
                Click(Ui().Save);
            })});
    // Printed values have blue first: RGB(12, 34, 56) appears as 38220C.
    ok(bgAtOnce == RGB(12, 34, 56) && previewPixel == RGB(12, 34, 56),
       "Background...: record %06X, preview %06lX, expected %06X", bgAtOnce, previewPixel,
       static_cast<unsigned>(RGB(12, 34, 56)));
    ok(borderAtOnce == RGB(200, 100, 50), "Border Color...: record %06X", borderAtOnce);
    // EM_SETBKGNDCOLOR answers with the colour it replaces.
    ok(areaColour == RGB(1, 2, 3), "editing area background was %06lX", areaColour);
    ok(result == 1 && c.Blocks[0].Bg == RGB(12, 34, 56) && c.Blocks[0].Border == RGB(200, 100, 50) &&
           c.Blocks[1].Bg == RGB(1, 2, 3),
       "saved colours %06X %06X %06X", c.Blocks[0].Bg, c.Blocks[0].Border, c.Blocks[1].Bg);
}

TEST(browse_fills_the_png_path_and_cancel_keeps_it) {
    const std::wstring folder = TempFolder();
    const std::wstring chosen = folder + L"\\chosen.png";
    // The file chosen later really exists, in case the dialog insists on that. start.png is not
    // written by this test, which needs just its name.
    ok(WritePng(chosen, 8, 8, [](int, int) { return RGB(0, 0, 0); }), "could not write the test picture");
    pn::ContainerInstance c = ContainerOf({NamedImage(L"I", folder + L"\\start.png")});
    std::wstring title, presetName, afterCancel, afterOk;
    const int result = RunEditor(
        c, {PostClick(&pn::EditorControls::PngBrowse),
            [&] {
                // The dialog appears some time after the posted click; false asks for another try
                // until it is there.
                HWND dlg = OtherDialog();
                if (!dlg) return false;
                title = pn::WindowText(dlg);
                wchar_t name[MAX_PATH] = {};
                GetDlgItemTextW(dlg, 0x47C, name, MAX_PATH);  // the file name box
                presetName = name;
                PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            WaitClosed(), Do([&] { afterCancel = Text(Ui().PngPath); }), PostClick(&pn::EditorControls::PngBrowse),
            [&] {
                HWND dlg = OtherDialog();
                if (!dlg) return false;
                // A full path makes the choice independent of the folder in which the dialog
                // happened to open.
                SetDlgItemTextW(dlg, 0x47C, chosen.c_str());
                PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                return true;
            },
            WaitClosed(), Do([&] {
                afterOk = Text(Ui().PngPath);
                Click(Ui().Save);
            })});
    ok(title == L"Select PNG Image", "dialog title '%s'", pntest::Show(title).c_str());
    // Of the path in the field, just the file name is preset, without the folder.
    ok(presetName == L"start.png", "preset file name '%s'", pntest::Show(presetName).c_str());
    ok(afterCancel == folder + L"\\start.png", "cancel changed the path to '%s'", pntest::Show(afterCancel).c_str());
    // Windows ignores case in file names and the dialog may return another spelling, so both
    // comparisons ignore it too.
    ok(_wcsicmp(afterOk.c_str(), chosen.c_str()) == 0 && result == 1 && _wcsicmp(c.Blocks[0].ImgPath.c_str(), chosen.c_str()) == 0,
       "chosen path '%s', stored '%s', expected '%s'", pntest::Show(afterOk).c_str(),
       pntest::Show(c.Blocks[0].ImgPath).c_str(), pntest::Show(chosen).c_str());
}
