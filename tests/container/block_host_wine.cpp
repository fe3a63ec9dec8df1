// The block host in a real container: background, page colour, border and
// pictures read back from its client area; clicks on linked image blocks and
// what the host is told; the hand cursor; focus; text size requests and the
// block scroll bar; a picture on a file system that answers slowly. Calls
// panelora_core directly.
#include "container/block_host.h"
#include "container/gdiplus_binding.h"
#include "container/image_render.h"
#include "container/stamp_checks.h"
#include "container/window_names.h"
#include "tests/container/container_fixture.h"
#include "tests/container/pixel_snapshot.h"
#include "tests/container/png_writer.h"

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pntest::ContainerBox;

constexpr COLORREF kPage = RGB(20, 140, 60);

using pntest::Hex;
using pntest::Near;
using pntest::Snapshot;

// What WM_PRINTCLIENT puts on a canvas of the window's size.
void PrintClient(HWND wnd, COLORREF& centre, COLORREF& corner) {
    RECT rc{};
    GetClientRect(wnd, &rc);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
    centre = GetPixel(mem, rc.right / 2, rc.bottom / 2);
    corner = GetPixel(mem, 0, 0);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

const std::wstring& Dir() {
    static const std::wstring dir = pntest::ScratchFolder(L"pn_block_host");
    return dir;
}

std::wstring SolidPng(const wchar_t* name, std::uint32_t argb) {
    const std::wstring path = Dir() + name;
    pntest::WriteSolidPng(path, 8, 8, argb);
    return path;
}

// An image block that fills its host: no padding, stretched picture.
pn::BlockRecord Picture(const std::wstring& path, COLORREF bg) {
    pn::BlockRecord b = pntest::ImageBlock();
    b.Name = L"Pic";
    b.Pad[0] = b.Pad[1] = b.Pad[2] = b.Pad[3] = 0;
    b.ImgPath = path;
    b.ImgLayout = 1;
    b.Bg = bg;
    return b;
}

struct Probe {
    const char* where;
    int x, y;  // negative: from the right or bottom edge
    COLORREF expected;
};

void CheckProbes(const char* name, const Snapshot& s, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        const int x = p.x < 0 ? s.w() + p.x : p.x;
        const int y = p.y < 0 ? s.h() + p.y : p.y;
        const COLORREF got = s.At(x, y);
        ok(Near(got, p.expected), "%s: %s (%d,%d) of %dx%d is %s, expected %s", name, p.where, x, y, s.w(), s.h(),
           Hex(got).c_str(), Hex(p.expected).c_str());
    }
}

}  // namespace

TEST(background_page_colour_and_border) {
    constexpr COLORREF kBg = RGB(200, 40, 40), kBorder = RGB(30, 30, 200);
    struct Case {
        const char* name;
        int transparent;
        int border;
        std::vector<Probe> probes;
    } cases[] = {
        {"background colour", 0, 0, {{"centre", 40, 30, kBg}, {"corner", 0, 0, kBg}, {"far corner", -1, -1, kBg}}},
        {"transparent shows the page colour, not Bg", 1, 0, {{"centre", 40, 30, kPage}, {"corner", 0, 0, kPage}}},
        {"border of 3", 0, 3,
         {{"top-left", 0, 0, kBorder}, {"inside top-left", 2, 2, kBorder}, {"just inside", 3, 3, kBg},
          {"right edge", -3, 30, kBorder}, {"before the right edge", -4, 30, kBg}, {"bottom", 40, -1, kBorder},
          {"above the bottom", 40, -4, kBg}}},
        {"border wider than half covers the block", 0, 5000,
         {{"centre", 100, 50, kBorder}, {"corner", 0, 0, kBorder}, {"far corner", -1, -1, kBorder}}},
    };
    // One container; each case changes the block's fields and repaints it
    // (the layout is not run again, so the block keeps its size).
    ContainerBox box(200, 120, 0, 0);
    if (!box.c) return;
    pntest::KeepUncovered(box.host.page());
    box.c->PageColor = kPage;
    box.Load({Picture(L"", kBg)});
    for (const auto& c : cases) {
        pn::BlockRecord& b = box.block(0);
        b.BgTransparent = c.transparent;
        b.Border = kBorder;
        b.BorderW = c.border;
        CheckProbes(c.name, Snapshot(box.hostOf(0)), c.probes);
    }
}

TEST(pictures_in_the_block) {
    pn::StartGdiplusBinding();
    constexpr COLORREF kBg = RGB(250, 250, 250), kBorder = RGB(0, 0, 0);
    const std::wstring blue = SolidPng(L"blue.png", 0xFF0000FF);
    const std::wstring yellow = SolidPng(L"yellow.png", 0xFFFFFF00);
    {
        ContainerBox box(200, 120, 0, 0);
        if (!box.c) return;
        pn::BlockRecord both = Picture(blue, kBg);
        both.BgImgPath = yellow;  // an image block shows its image only
        both.Border = kBorder;
        both.BorderW = 2;
        pntest::KeepUncovered(box.host.page());
        box.Load({both});
        CheckProbes("image block with a background picture", Snapshot(box.hostOf(0)),
                    {{"centre", 60, 40, RGB(0, 0, 255)}, {"border", 0, 0, kBorder}, {"border", -1, -1, kBorder}});

        // Without GDI+ the block paints everything but the picture.
        pn::StopGdiplusBinding();
        CheckProbes("image block without GDI+", Snapshot(box.hostOf(0)),
                    {{"centre", 60, 40, kBg}, {"border", 0, 0, kBorder}});
        pn::StartGdiplusBinding();
    }
    {
        // A text block's background picture reaches the transparent text
        // window through WM_PRINTCLIENT, without the border.
        ContainerBox box(200, 120, 0, 0);
        if (!box.c) return;
        pn::BlockRecord text = pntest::TextBlock();
        text.BgImgPath = yellow;
        text.BgImgLayout = 1;
        text.Bg = kBg;
        text.Border = kBorder;
        text.BorderW = 4;
        box.Load({text});
        COLORREF centre = 0, corner = 0;
        PrintClient(box.hostOf(0), centre, corner);
        ok(Near(centre, RGB(255, 255, 0), 8) && Near(corner, RGB(255, 255, 0), 40),
           "text block WM_PRINTCLIENT: centre %s corner %s, expected the yellow picture and no border",
           Hex(centre).c_str(), Hex(corner).c_str());
        pn::StopGdiplusBinding();
        PrintClient(box.hostOf(0), centre, corner);
        ok(Near(centre, kBg), "text block WM_PRINTCLIENT without GDI+: centre %s, expected the background %s",
           Hex(centre).c_str(), Hex(kBg).c_str());
        pn::StartGdiplusBinding();
    }
}

TEST(clicks_on_linked_image_blocks) {
    struct Case {
        const char* name;
        int kind;
        std::wstring link;
        bool scripts;
        bool reported;
    } cases[] = {
        {"linked image block", 1, L"ShowDetails", true, true},
        {"without the script service", 1, L"ShowDetails", false, false},
        {"image block without a link", 1, L"", true, false},
        {"text block with a link", 0, L"ShowDetails", true, false},
        {"name with a quote", 1, L"A\" : Run \"calc", true, false},
        {"name with a line break", 1, L"A\r\nRun calc", true, false},
        {"name with a control character", 1, L"A\x01" L"B", true, false},
    };
    ContainerBox box(200, 240, 0, 0);
    if (!box.c) return;
    box.Load({Picture(L"", RGB(255, 255, 255)), pntest::TextBlock()});
    const pn::ScriptProcessorFn scripts = pn::Module().Host.ScriptProcessor;
    for (const auto& c : cases) {
        const int index = c.kind == 1 ? 0 : 1;
        pn::BlockRecord& b = box.block(index);
        b.Name = L"Logo";
        b.LinkSub = c.link;
        pn::Module().Host.ScriptProcessor = c.scripts ? scripts : nullptr;
        box.host.scripts.clear();
        box.host.variables.clear();
        const LRESULT result = SendMessageW(box.hostOf(index), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        const std::string variable = box.host.Variable("[pnClickedBlock]");
        const std::string script = box.host.scripts.empty() ? "" : box.host.scripts.back();
        if (c.reported) {
            ok(result == 0 && variable == "Logo" && box.host.scripts.size() == 1 && script == "GoSub \"ShowDetails\"",
               "%s: result %ld, variable '%s', %u scripts, last '%s'; expected Logo and GoSub \"ShowDetails\"", c.name,
               static_cast<long>(result), variable.c_str(), static_cast<unsigned>(box.host.scripts.size()),
               script.c_str());
        } else {
            ok(variable.empty() && box.host.scripts.empty(), "%s: variable '%s', %u scripts, last '%s'; expected none",
               c.name, variable.c_str(), static_cast<unsigned>(box.host.scripts.size()), script.c_str());
        }
    }
    pn::Module().Host.ScriptProcessor = scripts;
}

TEST(a_subroutine_that_destroys_the_container) {
    ContainerBox box(200, 120, 0, 0);
    if (!box.c) return;
    pn::BlockRecord b = Picture(L"", RGB(255, 255, 255));
    b.Name = L"Logo";
    b.LinkSub = L"Leave";
    box.Load({b, b});
    HWND host = box.hostOf(0);
    // The host runs the subroutine inside the script call; here it destroys
    // every container, this block's record and window included.
    box.host.onScript = [&box](const std::string&) {
        pn::DestroyAllContainers();
        box.c = nullptr;
    };
    const LRESULT result = SendMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    box.host.onScript = nullptr;
    ok(result == 0 && !IsWindow(host) && box.host.scripts.size() == 1 && box.host.Variable("[pnClickedBlock]") == "Logo",
       "result %ld, window alive %d, %u scripts, variable '%s'", static_cast<long>(result), IsWindow(host) != 0,
       static_cast<unsigned>(box.host.scripts.size()), box.host.Variable("[pnClickedBlock]").c_str());
    pntest::Pump(0);
}

TEST(cursor_and_focus) {
    ContainerBox box(200, 200, 0, 0);
    if (!box.c) return;
    pn::BlockRecord linked = Picture(L"", RGB(255, 255, 255));
    linked.LinkSub = L"Go";
    pn::BlockRecord plain = linked;
    plain.LinkSub.clear();
    box.Load({linked, plain});
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
    struct Case {
        const char* name;
        int block;
        HCURSOR expected;
    } cases[] = {{"linked image block", 0, hand}, {"image block without a link", 1, arrow}};
    for (const auto& c : cases) {
        SetCursor(nullptr);
        HWND host = box.hostOf(c.block);
        const LRESULT result = SendMessageW(host, WM_SETCURSOR, reinterpret_cast<WPARAM>(host),
                                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        ok(GetCursor() == c.expected && (c.expected != hand || result == 1),
           "%s: cursor %p (hand %p, arrow %p), result %ld", c.name, static_cast<void*>(GetCursor()),
           static_cast<void*>(hand), static_cast<void*>(arrow), static_cast<long>(result));
    }
    SetFocus(box.host.page());
    SendMessageW(box.hostOf(1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ok(GetFocus() == box.scrollHost(), "focus after a click: %p, expected the scroll host %p",
       static_cast<void*>(GetFocus()), static_cast<void*>(box.scrollHost()));
}

TEST(size_requests_reach_the_text_window) {
    ContainerBox box(300, 200, 0, 2);
    if (!box.c) return;
    box.Load({pntest::TextBlock(pntest::Paragraphs(1)), pntest::TextBlock(pntest::Paragraphs(12))});
    const auto measure = [&](int i) {
        HWND text = box.textOf(i);
        RemovePropW(text, pn::kPropMeasuredHeight);
        SendMessageW(text, EM_REQUESTRESIZE, 0, 0);
        return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(text, pn::kPropMeasuredHeight)));
    };
    const int one = measure(0), twelve = measure(1);
    ok(one > 0 && twelve > 6 * one, "requested heights: one line %d, twelve lines %d", one, twelve);

    // A notification built by hand carries its height through unchanged.
    REQRESIZE request{};
    request.nmhdr.hwndFrom = box.textOf(0);
    request.nmhdr.code = EN_REQUESTRESIZE;
    request.rc = RECT{0, 7, 100, 7 + 321};
    SendMessageW(box.hostOf(0), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    const auto stored = reinterpret_cast<INT_PTR>(GetPropW(box.textOf(0), pn::kPropMeasuredHeight));
    ok(stored == 321, "hand-made request: stored %ld, expected 321", static_cast<long>(stored));
}

TEST(block_scroll_bar) {
    // Horizontal orientation with mode 2 gives each text block its own bar.
    ContainerBox box(600, 160, 1, 2, 0, 15);
    if (!box.c) return;
    box.Load({pntest::TextBlock(pntest::Paragraphs(40))});
    HWND bar = reinterpret_cast<HWND>(box.block(0).BlockScrollBarWnd);
    HWND text = box.textOf(0);
    if (!ok(bar && text, "bar %p text %p", static_cast<void*>(bar), static_cast<void*>(text))) return;

    SendMessageW(text, EM_REQUESTRESIZE, 0, 0);
    const int requested = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(text, pn::kPropMeasuredHeight)));
    RECT client{};
    GetClientRect(text, &client);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &si);
    ok(si.nMin == 0 && si.nMax == requested && static_cast<int>(si.nPage) == client.bottom && requested > client.bottom,
       "bar range %d..%d page %u, expected 0..%d page %ld", si.nMin, si.nMax, si.nPage, requested, client.bottom);
    const int limit = si.nMax - static_cast<int>(si.nPage);

    struct Step {
        const char* name;
        WPARAM request;
        int expected;  // -1: the limit
    } steps[] = {
        {"line down", SB_LINEDOWN, 20},
        {"page down", SB_PAGEDOWN, 20 + static_cast<int>(si.nPage)},
        {"bottom", SB_BOTTOM, -1},
        {"page down at the end", SB_PAGEDOWN, -1},
        {"line up", SB_LINEUP, limit - 20},
        {"top", SB_TOP, 0},
        {"line up at the top", SB_LINEUP, 0},
        {"thumb dragged past the end", MAKEWPARAM(SB_THUMBTRACK, 60000), -1},
        {"thumb released inside", MAKEWPARAM(SB_THUMBPOSITION, 30), 30},
        {"other codes keep the position", SB_ENDSCROLL, 30},
    };
    for (const auto& s : steps) {
        const int expected = s.expected < 0 ? limit : s.expected;
        SendMessageW(box.hostOf(0), WM_VSCROLL, s.request, reinterpret_cast<LPARAM>(bar));
        SCROLLINFO now{};
        now.cbSize = sizeof now;
        now.fMask = SIF_POS;
        GetScrollInfo(bar, SB_CTL, &now);
        POINT shown{};
        SendMessageW(text, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&shown));
        // The text may settle a few pixels off a requested position (it
        // scrolls by whole display lines on some systems); the bar is exact.
        ok(now.nPos == expected && std::abs(shown.y - expected) <= 20, "%s: bar at %d, text at %ld, expected %d",
           s.name, now.nPos, shown.y, expected);
    }

    // A text taller than 65,535 pixels: the message's 16-bit thumb position
    // would wrap, so a real drag of the thumb must still reach the end. The
    // button-down starts the bar's own tracking loop, which reads the queued
    // move and release.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 200000;
    si.nPage = 100;
    si.nPos = 0;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    SCROLLBARINFO sbi{};
    sbi.cbSize = sizeof sbi;
    GetScrollBarInfo(bar, OBJID_CLIENT, &sbi);
    RECT barRect{};
    GetClientRect(bar, &barRect);
    const int x = barRect.right / 2;
    const int thumbY = (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
    PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, barRect.bottom - 1));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, barRect.bottom - 1));
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, thumbY));
    pntest::Pump(0);
    SCROLLINFO dragged{};
    dragged.cbSize = sizeof dragged;
    dragged.fMask = SIF_POS;
    GetScrollInfo(bar, SB_CTL, &dragged);
    ok(dragged.nPos == 200000 - 100, "thumb dragged to the end of a 200,000 pixel range: %d, expected %d (thumb at %d)",
       dragged.nPos, 200000 - 100, thumbY);
}

namespace {

// A picture file on a share that answers slowly: its stamp query is held
// until the test lets it go. Runs on the checking thread, so it keeps to
// interlocked counters and an event.
struct SlowShare {
    std::wstring path;
    HANDLE release = nullptr;
    volatile LONG started = 0;
    volatile LONG ended = 0;
    volatile LONG asked = 0;  // queries of the path, held or not
};
SlowShare slowShare;

pn::FileStamp HeldQuery(const std::wstring& path) {
    if (path != slowShare.path) return pn::QueryFileStamp(path);
    InterlockedIncrement(&slowShare.asked);
    InterlockedIncrement(&slowShare.started);
    WaitForSingleObject(slowShare.release, 10000);  // bounded: a stuck test fails instead of hanging
    const pn::FileStamp stamp = pn::QueryFileStamp(path);
    InterlockedIncrement(&slowShare.ended);
    return stamp;
}

pn::FileStamp CountedQuery(const std::wstring& path) {
    if (path == slowShare.path) InterlockedIncrement(&slowShare.asked);
    return pn::QueryFileStamp(path);
}

}  // namespace

TEST(paints_never_wait_for_a_picture_check) {
    pn::StartGdiplusBinding();
    constexpr COLORREF kBg = RGB(250, 250, 250), kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0);
    slowShare.path = SolidPng(L"on_a_slow_share.png", 0xFF0000FF);
    slowShare.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        ContainerBox box(200, 120, 0, 0);
        if (!box.c) return;
        pntest::KeepUncovered(box.host.page());
        box.Load({Picture(slowShare.path, kBg)});
        HWND block = box.hostOf(0);
        // The path's first check is made by its first paint, which reads the
        // file anyway.
        CheckProbes("first paint", Snapshot(block), {{"centre", 60, 40, kBlue}});

        pn::SetFileStampQuery(&HeldQuery);
        // Replaced while its share stops answering (same size, new write time).
        pntest::WriteSolidPng(slowShare.path, 8, 8, 0xFFFF0000);
        // Paint as automatic scrolling does, for well over the check interval.
        int paints = 0;
        DWORD slowest = 0;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 1500) {
            const DWORD before = GetTickCount();
            RedrawWindow(block, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            slowest = std::max<DWORD>(slowest, GetTickCount() - before);
            ++paints;
            pntest::Pump(20);
        }
        ok(slowShare.started == 1 && slowShare.ended == 0,
           "while the share is slow: %ld checks started, %ld ended, expected one held check", slowShare.started,
           slowShare.ended);
        ok(paints >= 20, "%d paints in 1.5 s while the check was held (slowest %lu ms)", paints, slowest);
        // Until its check reports, the block shows the picture it knows.
        CheckProbes("while the check is held", Snapshot(block), {{"centre", 60, 40, kBlue}});

        // The share answers: the change is found, and the block repaints
        // with the new picture without anyone asking it to.
        SetEvent(slowShare.release);
        ok(pntest::WaitUntil([] { return slowShare.ended == 1; }, 5000), "the held check ended");
        COLORREF shown = CLR_INVALID;
        const bool repainted = pntest::WaitUntil([&] {
            shown = pntest::ScreenPixel(block, 60, 40);
            return Near(shown, kRed);
        }, 3000);
        ok(repainted, "after the check: the block shows %s, expected the replaced picture %s", Hex(shown).c_str(),
           Hex(kRed).c_str());

        // With a share that answers at once, a block painted without a break
        // has its picture checked about once a second.
        pn::SetFileStampQuery(&CountedQuery);
        slowShare.asked = 0;
        const DWORD from = GetTickCount();
        while (GetTickCount() - from < 2500) {
            RedrawWindow(block, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            pntest::Pump(20);
        }
        const DWORD elapsed = GetTickCount() - from;
        const LONG asked = slowShare.asked;
        ok(asked >= 1 && asked <= static_cast<LONG>(elapsed / pn::kStampCheckIntervalMs) + 1,
           "%ld checks in %lu ms of painting, expected at most one a second", asked, elapsed);
        pn::SetFileStampQuery(nullptr);
    }
    CloseHandle(slowShare.release);
    slowShare.release = nullptr;
}
