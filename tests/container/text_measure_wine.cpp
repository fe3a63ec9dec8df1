// The text measurer against the block text windows: for every fixture and
// width, the height the measurer gives must be the height the layout measured
// through the block's own text window. Calls panelora_core directly.
#include "container/text_measure.h"
#include "tests/container/container_fixture.h"
#include "tests/container/png_writer.h"
#include "tests/support/object_ledger.h"

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Hex(const std::vector<std::uint8_t>& bytes) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A 4 x 2 PNG shown at 40 x 20 points.
std::wstring PngPicture() {
    const std::vector<std::uint8_t> png =
        pntest::EncodePng(4, 2, [](int x, int y) { return (x + y) % 2 ? 0xFFFF0000u : 0xFF0000FFu; });
    return L"{\\pict\\pngblip\\picw4\\pich2\\picwgoal800\\pichgoal400 " + Hex(png) + L"}";
}

// A metafile drawn by GDI: a rectangle and an ellipse in a 200 x 100 window.
std::wstring MetafilePicture() {
    HDC dc = CreateMetaFileW(nullptr);
    if (!dc) return L"";
    SetWindowExtEx(dc, 200, 100, nullptr);
    Rectangle(dc, 0, 0, 200, 100);
    Ellipse(dc, 20, 10, 180, 90);
    HMETAFILE mf = CloseMetaFile(dc);
    std::vector<std::uint8_t> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(mf);
    return L"{\\pict\\wmetafile8\\picw5292\\pich2646\\picwgoal1500\\pichgoal750 " + Hex(bytes) + L"}";
}

std::wstring ManyParagraphs(int count, const wchar_t* word) {
    std::wstring rtf = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < count; ++i) rtf += std::wstring(i ? L"\\par " : L"") + word + L" " + std::to_wstring(i);
    return rtf + L"}";
}

const wchar_t kLongParagraph[] =
    L"{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Segoe UI;}}"
    L"{\\colortbl ;\\red192\\green0\\blue0;} \\viewkind4\\uc1 \\pard\\sa200\\sl276\\slmult1\\f0\\fs20\\lang9 "
    L"A long paragraph wraps into as many lines as its width asks for, \\b with bold words\\b0 , "
    L"\\i italic ones\\i0  and \\cf1 a coloured run\\cf0 , until every word of it has found its place "
    L"on one of the lines; averyveryverylongwordwithoutanybreakinsideitatall ends it.\\par }";

struct Fixture {
    const char* name;
    std::wstring rtf;
};

std::vector<Fixture> Fixtures() {
    return {
        {"empty", L""},
        {"one line", L"{\\rtf1\\ansi Hello}"},
        {"no RTF header", L"Plain words that are not RTF at all"},
        {"many paragraphs", ManyParagraphs(40, L"Paragraph")},
        // Taller than the window the layout measures in.
        {"taller than the measuring box", ManyParagraphs(900, L"Line")},
        {"long paragraph", kLongParagraph},
        {"fonts and sizes",
         L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier "
         L"New;}}\\f0\\fs16 small serif \\f1\\fs36 large sans \\par \\f2\\fs72 Huge\\par \\f1\\fs12 tiny "
         L"\\f0\\fs28\\b\\i bold italic\\par}"},
        {"paragraph spacing and indents",
         L"{\\rtf1\\ansi\\pard\\sb240\\sa360\\li720\\ri360 Indented and spaced text that wraps somewhere"
         L"\\par\\pard\\qc\\sl480\\slmult1 Centred with double line spacing\\par}"},
        {"table",
         L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\trowd\\trgaph108\\cellx1500\\cellx3000\\cellx4500"
         L"\\intbl One\\cell Two words here\\cell Three\\cell\\row\\trowd\\trgaph108\\cellx1500\\cellx3000"
         L"\\cellx4500\\intbl A longer cell text that wraps inside its cell\\cell B\\cell C\\cell\\row"
         L"\\pard After the table\\par}"},
        {"png picture", L"{\\rtf1\\ansi Before " + PngPicture() + L" after\\par}"},
        {"metafile picture", L"{\\rtf1\\ansi " + MetafilePicture() + L"\\par Caption}"},
        {"link", L"{\\rtf1\\ansi See http://example.com/a/long/path/that/might/wrap for more}"},
        {"empty paragraphs", L"{\\rtf1\\ansi \\par\\par\\par}"},
    };
}

const int kWidths[] = {1, 37, 120, 301, 640};

struct Expected {
    std::string fixture;
    int width;
    int height;
};

// What a block's own text window reports: placed at the text width and
// 10,000 pixels high, wrapping at its width and asked for its size; the block
// host stores the reply in "PN_MeasH" before EM_REQUESTRESIZE returns.
int TextWindowHeight(HWND text, int textWidth) {
    SetWindowPos(text, nullptr, 10, 10, textWidth, 10000, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessageW(text, EM_SETTARGETDEVICE, 0, 0);
    SetPropW(text, L"PN_MeasH", nullptr);
    SendMessageW(text, EM_REQUESTRESIZE, 0, 0);
    const int height = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(text, L"PN_MeasH")));
    RemovePropW(text, L"PN_MeasH");
    return height;
}

// Every fixture a block of one container at the width that gives its text
// `textWidth`: each block's own text window, made as content loading makes
// it, against the height the layout then keeps for the block.
std::vector<Expected> MeasureWithTextWindows(const std::vector<Fixture>& fixtures, int textWidth) {
    std::vector<Expected> out;
    // The test blocks' padding is 10 on either side; no bar takes width.
    pntest::ContainerBox box(textWidth + 20, 300, 0, 0);
    if (!ok(box.c != nullptr, "width %d: no container\n", textWidth)) return out;
    for (const Fixture& f : fixtures) box.c->Blocks.push_back(pntest::TextBlock(f.rtf));
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        pn::CreateBlockWindows(*box.c, box.c->Blocks[i]);
        HWND text = box.textOf(static_cast<int>(i));
        if (!ok(text != nullptr, "%s: no text window at width %d\n", fixtures[i].name, textWidth)) continue;
        out.push_back({fixtures[i].name, textWidth, TextWindowHeight(text, textWidth)});
    }
    // The layout measures what its view needs; the rest, as the idle slices
    // would, here.
    pn::LayoutContainer(*box.c);
    pn::MeasureAllTexts(*box.c);
    for (const Expected& e : out) {
        std::size_t i = 0;
        while (i < fixtures.size() && e.fixture != fixtures[i].name) ++i;
        const auto& memo = box.c->LayoutMemos[i];
        ok(memo.TextWidth == textWidth && memo.TextHeight == e.height,
           "%s: the layout measured %d at width %d, its text window %d at width %d\n", e.fixture.c_str(),
           memo.TextHeight, memo.TextWidth, e.height, textWidth);
    }
    return out;
}

}  // namespace

TEST(measured_heights_equal_the_text_windows) {
    const std::vector<Fixture> fixtures = Fixtures();
    std::vector<Expected> cases;
    for (int width : kWidths)
        for (const Expected& e : MeasureWithTextWindows(fixtures, width)) cases.push_back(e);
    ok(cases.size() == fixtures.size() * (sizeof kWidths / sizeof kWidths[0]), "%u cases measured, expected %u\n",
       static_cast<unsigned>(cases.size()),
       static_cast<unsigned>(fixtures.size() * (sizeof kWidths / sizeof kWidths[0])));

    auto rtfOf = [&](const std::string& name) -> const std::wstring& {
        for (const Fixture& f : fixtures)
            if (name == f.name) return f.rtf;
        return fixtures[0].rtf;
    };
    // One measurer for everything, in two orders: what one text leaves
    // behind in the window must not change the next one's height.
    pn::TextMeasurer measurer;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const Expected& e = cases[round == 0 ? k : cases.size() - 1 - k];
            const int actual = measurer.Height(rtfOf(e.fixture), e.width);
            ok(actual == e.height && actual > 0, "%s order, %s at width %d: measured %d, text window %d\n",
               round == 0 ? "table" : "reverse", e.fixture.c_str(), e.width, actual, e.height);
        }
    }
    // The same text at each width in turn: only the wrap changes.
    for (const Fixture& f : fixtures) {
        for (const Expected& e : cases) {
            if (e.fixture != f.name) continue;
            const int actual = measurer.Height(f.rtf, e.width);
            ok(actual == e.height, "width after width, %s at width %d: measured %d, text window %d\n", f.name, e.width,
               actual, e.height);
        }
    }
}

// The blocks that show once a layout is done are measured in their own text
// windows, which the layout makes for them first: each fixture alone in a
// container, so that its block shows, at every width. The heights are the
// measurer's, and the window ends at the box the height gave, not at the
// height it was measured at.
TEST(blocks_measured_in_their_own_windows_get_the_measurers_heights) {
    std::vector<Fixture> fixtures = Fixtures();
    for (int lines = 1; lines <= 3; ++lines) fixtures.push_back({"short lines", pntest::Paragraphs(lines)});
    pn::TextMeasurer measurer;
    for (int width : kWidths) {
        pntest::ContainerBox box(width + 20, 300, 0, 0);
        if (!ok(box.c != nullptr, "width %d: no container\n", width)) continue;
        for (const Fixture& f : fixtures) {
            pn::ClearContainerBlocks(*box.c);
            box.Load({pntest::TextBlock(f.rtf)});
            HWND text = box.textOf(0);
            const pn::ContainerInstance::LayoutMemo& memo = box.c->LayoutMemos[0];
            const int expected = measurer.Height(f.rtf, width);
            ok(text != nullptr && memo.TextWidth == width && memo.TextHeight == expected,
               "%s at width %d: measured %d at width %d in window %p, the measurer %d\n", f.name, width,
               memo.TextHeight, memo.TextWidth, (void*)text, expected);
            if (!text) continue;
            const RECT r = pntest::RectInParent(text);
            // Windows stops a window's size at 32,767 pixels.
            const int placedHeight = std::min(memo.Box.TextHeight, 32767);
            ok(r.left == memo.Box.TextX && r.top == memo.Box.TextY && r.right - r.left == memo.Box.TextWidth &&
                   r.bottom - r.top == placedHeight,
               "%s at width %d: text window at %ld,%ld %ldx%ld, its box %d,%d %dx%d\n", f.name, width, r.left, r.top,
               r.right - r.left, r.bottom - r.top, memo.Box.TextX, memo.Box.TextY, memo.Box.TextWidth,
               memo.Box.TextHeight);
        }
    }
}

TEST(measurer_makes_its_window_once_and_takes_it_away) {
    HWND window = nullptr;
    {
        pn::TextMeasurer measurer;
        ok(!measurer.HasWindow(), "a new measurer already has a window\n");
        measurer.Height(L"{\\rtf1\\ansi one}", 100);
        measurer.Height(L"{\\rtf1\\ansi two}", 200);
        ok(measurer.HasWindow(), "no measuring window after measuring\n");
        // The test makes no other message-only window.
        window = FindWindowExW(HWND_MESSAGE, nullptr, L"STATIC", nullptr);
        ok(window != nullptr, "no message-only parent found\n");
    }
    ok(!IsWindow(window), "the measuring parent %p outlived its measurer\n", (void*)window);
}

namespace {

// A process that Windows refuses every rich-text window, the measurer's
// and the blocks' own (simulated through this program's imports, which the
// linked-in container code calls).
bool RichEditWindow(const pntest::ObjectRequest& r) {
    return r.call == pntest::ObjectCall::CreateWindowExW && r.windowClass &&
           (lstrcmpiW(r.windowClass, L"RICHEDIT50W") == 0 || lstrcmpiW(r.windowClass, RICHEDIT_CLASSW) == 0);
}

}  // namespace

TEST(refused_measuring_windows_lay_texts_out_without_text) {
    pntest::ContainerBox box(300, 200, 0, 2, 4);
    if (!box.c) return;
    std::vector<pn::BlockRecord> blocks;
    for (int i = 0; i < 30; ++i) blocks.push_back(pntest::TextBlock(pntest::Paragraphs(1 + i % 4)));
    int refusedTexts = 0;
    {
        pntest::ObjectLedger ledger(GetModuleHandleW(nullptr));
        ok(ledger.active(), "the program's window calls could not be hooked\n");
        ledger.refuse = RichEditWindow;
        box.Load(blocks);
        pn::MeasureAllTexts(*box.c);
        pn::LayoutContainer(*box.c);
        refusedTexts = ledger.refused(pntest::ObjectCall::CreateWindowExW);
    }

    const bool measuringWindow = box.c->Measurer && box.c->Measurer->HasWindow();
    ok(refusedTexts > 0 && !measuringWindow, "%d rich-text windows refused, measuring window %d\n", refusedTexts,
       measuringWindow);
    ok(box.c->MeasuredBlocks == 30, "%d of 30 blocks measured\n", box.c->MeasuredBlocks);
    const int width = box.c->ClientWidth;
    const int view = pn::VisibleViewHeight(*box.c);
    for (int i = 0; i < 30; ++i) {
        const pn::BlockRecord& b = box.block(i);
        const int expected = pn::VerticalBlockBox(b, width, view, -1).Height;
        ok(b.LayoutHeight == expected && box.c->LayoutMemos[static_cast<std::size_t>(i)].TextHeight == -1,
           "block %d: %d high (text %d), a text block without a text window is %d\n", i, b.LayoutHeight,
           box.c->LayoutMemos[static_cast<std::size_t>(i)].TextHeight, expected);
    }
}
