// Panelora.dll gives back every USER and GDI object it makes: none is left
// over after hundreds of page runs (a container made, filled with text,
// selectable, picture, transparent and bordered blocks, painted, scrolled,
// changed and destroyed, in both orientations and with every bar), nor after
// a long automatic scroll, during which none is held between two messages.
//
// The objects are counted by hooks of the DLL's imports (the object ledger,
// tests/support/object_ledger.h): the DLL's own windows, menus, device
// contexts, brushes, regions, fonts and bitmaps. What RichEdit and GDI+ make
// on the DLL's behalf is made by their code and not counted. On Windows,
// GetGuiResources would show the whole process; Wine answers it with 0, so
// these counts are what can show a leak here. The counts are kept to about
// a minute under Wine; ./run.sh stress counts 1,000 runs of a longer page
// script (bench/page_resources_wine.cpp). The figures are printed.
#include "container/window_names.h"
#include "host/action_table.h"
#include "tests/container/png_writer.h"
#include "tests/support/dll_page.h"
#include "tests/support/object_ledger.h"
#include "tests/support/wine_support.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using pntest::ObjectCall;
using pntest::ObjectCounts;
using pntest::ObjectLedger;

// Two small pictures in the temporary folder: one opaque, one with
// transparent pixels, so that both the copied and the blended rendition
// are made.
std::string PictureFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"panelora_object_counts";
    CreateDirectoryW(folder.c_str(), nullptr);
    pntest::WritePng(folder + L"\\solid.png", 48, 32,
                     [](int x, int y) { return 0xFF000000u | (static_cast<std::uint32_t>(x) * 5u << 16) | y * 7u; });
    pntest::WritePng(folder + L"\\holes.png", 40, 40,
                     [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xFF3060C0u : 0x00000000u; });
    return std::string(folder.begin(), folder.end());
}

// Block `i` of a content: text, a linked picture, selectable text, text
// over a picture, and text on the page colour inside a border, in turn.
std::string Block(int i, const std::string& folder) {
    const std::string head = "<Block" + std::to_string(i) + ">~nName=B" + std::to_string(i) + "~n";
    switch (i % 5) {
    case 0: return head + "RTF={\\rtf1\\ansi {\\b Bold} text " + std::to_string(i) + "\\par second line}~n~n";
    case 1: return head + "Kind=1~nImgPath=" + folder + "\\solid.png~nImgLayout=1~nBlockSize=80~nLinkSub=Show~n~n";
    case 2: return head + "Selectable=1~nRTF={\\rtf1\\ansi selectable text http://example.com}~n~n";
    case 3: return head + "BgImgPath=" + folder + "\\holes.png~nBgImgLayout=3~nRTF={\\rtf1\\ansi over a picture}~n~n";
    default: return head + "BgTransparent=1~nBorderW=2~nRTF={\\rtf1\\ansi on the page colour}~n~n";
    }
}

std::string Content(int blocks, const std::string& folder) {
    std::string text = "<Meta>~nVersion=2~n~n";
    for (int i = 0; i < blocks; ++i) text += Block(i, folder);
    return text;
}

// Whatever is invalid paints now, as the page would before the next input.
void PaintNow(pntest::TestPage& page) {
    RedrawWindow(page.h.page(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HWND ScrollHost(pntest::TestPage& page) {
    return FindWindowExW(page.h.Object("Rect"), nullptr, pn::kScrollHostClass, nullptr);
}

// One publication's life of a container. The runs take turns at what they
// do between loading and destroying: a vertical container with both bars
// scrolled by a wheel notch (the procedure's own handling; how the input
// reaches it is another test's subject); a horizontal one, whose blocks
// have bars of their own, scrolled by action; keys and block navigation;
// a block hidden and one removed, which loads the content again.
void PageRun(pntest::TestPage& page, int run, const std::string& content) {
    const int kind = run % 4;
    const bool horizontal = kind == 1;
    page.Exec(pn::kCreateContainer,
              {"Rect", horizontal ? "Horizontal" : "Vertical", horizontal ? "Vertical" : "Both", "0", "6"});
    page.Exec(pn::kEditBlocks, {"Rect", content});
    PaintNow(page);
    HWND scroll = ScrollHost(page);
    switch (kind) {
    case 0:
        if (scroll) SendMessageW(scroll, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        break;
    case 1: page.Exec(pn::kSetScrollPos, {"Rect", "", "pageright"}); break;
    case 2:
        if (scroll) SendMessageW(scroll, WM_KEYDOWN, VK_END, 0);
        page.Exec(pn::kGoPrev, {"Rect"});
        break;
    default:
        page.Exec(pn::kShowHideBlock, {"Rect", "B2", "Hide"});
        page.Exec(pn::kRemoveBlock, {"Rect", "B3"});
        break;
    }
    PaintNow(page);
    page.Exec(pn::kDestroyAll, {"Rect"});
    pntest::Pump(0);
    // The stand-in host's log of callbacks is the host's memory.
    page.h.calls.clear();
}

void PrintCalls(ObjectLedger& ledger) {
    std::printf("  made in all: %d USER and %d GDI objects (device contexts lent included)\n", ledger.madeUser(),
                ledger.madeGdi());
    std::printf(
        "  calls made: %d CreateWindowExW, %d BeginPaint, %d GetDC, %d CreateSolidBrush, %d CreateRectRgn, "
        "%d CreateCompatibleDC, %d CreateCompatibleBitmap, %d CreateDIBSection\n",
        ledger.made(ObjectCall::CreateWindowExW), ledger.made(ObjectCall::BeginPaint), ledger.made(ObjectCall::GetDC),
        ledger.made(ObjectCall::CreateSolidBrush), ledger.made(ObjectCall::CreateRectRgn),
        ledger.made(ObjectCall::CreateCompatibleDC), ledger.made(ObjectCall::CreateCompatibleBitmap),
        ledger.made(ObjectCall::CreateDIBSection));
}

// The container at its top, with its idle work done and painted: the state
// two counts are compared in.
void SettleAtTop(pntest::TestPage& page) {
    page.Exec(pn::kSetScrollPos, {"Rect", "top", ""});
    const pn::ContainerInstance* c = pntest::Record(page.h.Object("Rect"));
    pntest::WaitUntil([c] { return !c || (!c->RealisePending && !c->MeasurePending); }, 5000);
    PaintNow(page);
}

// Runs the automatic scroll until `ms` have passed, calling `sample` about
// every 100 ms.
template <typename Sample>
void ScrollFor(pntest::TestPage& page, DWORD ms, Sample sample) {
    page.Exec(pn::kAutoScroll, {"Rect", "7.0", "Down", "1", "0"});
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        pntest::Pump(100);
        sample();
    }
    page.Exec(pn::kAutoScrollStop, {"Rect"});
}

}  // namespace

TEST(page_runs_give_back_every_object) {
    constexpr int kWarmUp = 8;  // the first runs load RichEdit and GDI+ and keep the renditions
    constexpr int kRuns = 600;
    pntest::TestPage page(420, 340);
    if (!page.ready) return;
    page.h.AddRectangle("Rect", 10, 10, 300, 200);
    ObjectLedger ledger(page.h.module());
    if (!ok(ledger.active(), "Panelora.dll's window and GDI imports could not be hooked\n")) return;
    const std::string content = Content(5, PictureFolder());

    for (int i = 0; i < kWarmUp; ++i) PageRun(page, i, content);
    const ObjectCounts before = ledger.Live();
    const int windowsBefore = ledger.made(ObjectCall::CreateWindowExW);
    const DWORD start = GetTickCount();
    for (int i = 0; i < kRuns; ++i) PageRun(page, i, content);
    const DWORD elapsed = GetTickCount() - start;
    const ObjectCounts after = ledger.Live();

    std::printf("page runs: %d in %lu ms (%.1f ms each), %d windows made\n", kRuns, static_cast<unsigned long>(elapsed),
                static_cast<double>(elapsed) / kRuns, ledger.made(ObjectCall::CreateWindowExW) - windowsBefore);
    std::printf("  Panelora's objects before: %s\n  Panelora's objects after:  %s\n", pntest::Describe(before).c_str(),
                pntest::Describe(after).c_str());
    PrintCalls(ledger);
    ok(after == before, "objects after %d page runs: %s; before: %s\n", kRuns, pntest::Describe(after).c_str(),
       pntest::Describe(before).c_str());
    // The runs did what they are meant to count.
    ok(ledger.made(ObjectCall::CreateDIBSection) > 0 && ledger.made(ObjectCall::CreateCompatibleBitmap) > 0 &&
           ledger.made(ObjectCall::CreateSolidBrush) >= kRuns,
       "the runs did not paint: %d sections, %d bitmaps, %d brushes\n", ledger.made(ObjectCall::CreateDIBSection),
       ledger.made(ObjectCall::CreateCompatibleBitmap), ledger.made(ObjectCall::CreateSolidBrush));
}

TEST(a_long_automatic_scroll_gives_back_every_object) {
    pntest::TestPage page(420, 340);
    if (!page.ready) return;
    page.h.AddRectangle("Rect", 10, 10, 300, 200);
    ObjectLedger ledger(page.h.module());
    if (!ok(ledger.active(), "Panelora.dll's window and GDI imports could not be hooked\n")) return;
    page.Exec(pn::kCreateContainer, {"Rect", "Vertical", "Vertical", "0", "6"});
    page.Exec(pn::kEditBlocks, {"Rect", Content(20, PictureFolder())});
    const pn::ContainerInstance* c = pntest::Record(page.h.Object("Rect"));
    if (!ok(c != nullptr, "no container\n")) return;
    SettleAtTop(page);

    // One whole pass first, which makes and keeps every picture's rendition.
    ScrollFor(page, 2000, [] {});
    SettleAtTop(page);
    const ObjectCounts before = ledger.Live();
    ObjectCounts most;
    int samples = 0, gdiHeld = 0;
    ScrollFor(page, 8000, [&] {
        const ObjectCounts now = ledger.Live();
        most.windows = std::max(most.windows, now.windows);
        most.lentDCs = std::max(most.lentDCs, now.lentDCs);
        if (now.Gdi() != before.Gdi()) ++gdiHeld;
        ++samples;
    });
    SettleAtTop(page);
    const ObjectCounts after = ledger.Live();

    std::printf("automatic scroll: %d samples over 8 s at 7 px a tick through %d px of content\n", samples,
                c->ContentHeight);
    std::printf(
        "  Panelora's objects before: %s\n  Panelora's objects after:  %s\n  most windows while "
        "scrolling: %d\n",
        pntest::Describe(before).c_str(), pntest::Describe(after).c_str(), most.windows);
    PrintCalls(ledger);
    ok(after == before, "objects after the scroll: %s; before: %s\n", pntest::Describe(after).c_str(),
       pntest::Describe(before).c_str());
    ok(gdiHeld == 0, "%d of %d samples found GDI objects held between messages\n", gdiHeld, samples);
    ok(most.windows <= 2 * before.windows, "up to %d windows while scrolling, %d at rest\n", most.windows,
       before.windows);
}
