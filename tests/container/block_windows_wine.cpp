// Block windows only near the view: how many windows a container keeps for
// the same view whatever its length, every block in view shown at its
// rectangle, windows kept while the user works in a block, and a container
// whose block windows Windows refuses. Calls panelora_core directly.
#include "container/auto_scroll.h"
#include "container/block_windows.h"
#include "host/trace.h"
#include "tests/container/container_fixture.h"
#include "tests/support/object_ledger.h"

#include <richedit.h>

#include <string>
#include <vector>

namespace {

using pntest::ContainerBox;

BOOL CALLBACK CountOne(HWND, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

int WindowsUnder(HWND wnd) {
    int n = 0;
    EnumChildWindows(wnd, CountOne, reinterpret_cast<LPARAM>(&n));
    return n;
}

// Text blocks of one to three lines: heights that differ from block to block.
std::vector<pn::BlockRecord> TextBlocks(int count) {
    std::vector<pn::BlockRecord> blocks;
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = pntest::TextBlock(pntest::Paragraphs(1 + i % 3), i);
        b.MinHeight = 0;
        blocks.push_back(b);
    }
    return blocks;
}

// Every block whose rectangle meets the view has a shown host exactly there;
// returns the first block that has not, or -1.
int FirstMisplacedInView(ContainerBox& box) {
    const bool vertical = box.c->Orientation != 1;
    for (int i = 0; i < box.c->BlockCount(); ++i) {
        const pn::BlockRecord& b = box.block(i);
        const int at = vertical ? b.LayoutTop - box.c->ScrollY : b.LayoutLeft - box.c->ScrollX;
        const int size = vertical ? b.LayoutHeight : b.LayoutWidth;
        if (b.Hidden || at + size <= 0 || at >= (vertical ? box.c->ClientHeight : box.c->ClientWidth)) continue;
        HWND host = box.hostOf(i);
        const RECT r = pntest::RectInParent(host);
        const bool shown = host && (GetWindowLongW(host, GWL_STYLE) & WS_VISIBLE);
        const int top = vertical ? at : b.LayoutTop, left = vertical ? b.LayoutLeft : at;
        if (!shown || r.top != top || r.left != left || r.bottom - r.top != b.LayoutHeight ||
            r.right - r.left != b.LayoutWidth)
            return i;
    }
    return -1;
}

// The blocks around the view get their windows in idle slices after the
// view has painted; pumps (bounded) until they have.
bool SettleMargin(ContainerBox& box) {
    return pntest::WaitUntil([&] { return !box.c->RealisePending; }, 5000);
}

std::vector<std::wstring> g_trace;
void RecordTrace(const std::wstring& line) { g_trace.push_back(line); }


// Blocks of `size` pixels: image blocks, or text blocks of one short line.
std::vector<pn::BlockRecord> SmallBlocks(int count, int size, bool text) {
    std::vector<pn::BlockRecord> blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = text ? pntest::TextBlock(L"{\\rtf1\\ansi Line " + std::to_wstring(i) + L"}", i)
                                 : pntest::ImageBlock(i);
        b.MinHeight = 1;
        b.BlockSize = size;
        blocks.push_back(b);
    }
    return blocks;
}

// A pump meant to run `ms`; how long it took to return (it looks at the
// clock only between messages).
DWORD PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    MSG m;
    while (GetTickCount() - start < ms) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return GetTickCount() - start;
}

}  // namespace

TEST(huge_contents_scroll_by_themselves_and_the_page_answers) {
    struct Case {
        const char* name;
        int orientation;
        int mode;
        int count;
        int size;
        bool text;
    };
    const Case cases[] = {
        {"30,000 images, vertical", 0, 2, 30000, 40, false},
        {"30,000 images, horizontal", 1, 3, 30000, 40, false},
        {"20,000 small texts, horizontal", 1, 3, 20000, 20, true},
    };
    for (const Case& k : cases) {
        ContainerBox box(300, 200, k.orientation, k.mode, 4);
        if (!box.Load(SmallBlocks(k.count, k.size, k.text))) {
            ok(false, "%s: the container was not built\n", k.name);
            continue;
        }
        std::int32_t& position = k.orientation == 1 ? box.c->ScrollX : box.c->ScrollY;
        const std::int32_t before = position;
        pn::StartAutoScroll(*box.c, 70, true, false, pn::AutoScrollOptions{});
        // The figure is the benchmark's; here the pump must come back at all,
        // and the scroll must have gone on meanwhile.
        const DWORD took = PumpFor(300);
        ok(took < 5000, "%s: a 300 ms pump took %lu ms to return\n", k.name, took);
        ok(position != before, "%s: the position stayed at %d\n", k.name, before);
        const int misplaced = FirstMisplacedInView(box);
        ok(misplaced < 0, "%s: block %d in view is not shown at its rectangle\n", k.name, misplaced);
        int realised = 0;
        for (const pn::BlockRecord& b : box.c->Blocks) realised += b.HostWnd ? 1 : 0;
        ok(realised > 0 && realised < 200, "%s: %d of %d blocks have windows\n", k.name, realised, k.count);
        pn::StopAutoScroll(*box.c);
    }
}

TEST(windows_follow_the_view_not_the_document) {
    struct Case {
        const char* name;
        int orientation;
        int mode;  // horizontal: both bars, so every block has its own bar too
    };
    const Case cases[] = {{"vertical", 0, 2}, {"horizontal", 1, 3}};
    const int lengths[2] = {60, 600};
    for (const Case& k : cases) {
        int counts[2][2] = {};
        for (int n = 0; n < 2; ++n) {
            ContainerBox box(300, 200, k.orientation, k.mode, 4);
            if (!box.Load(TextBlocks(lengths[n]))) continue;
            // The same views in both lengths: the start, and further on at a
            // place the short container reaches too.
            const int positions[2] = {0, 1500};
            for (int p = 0; p < 2; ++p) {
                (k.orientation == 1 ? box.c->ScrollX : box.c->ScrollY) = positions[p];
                pn::LayoutContainer(*box.c);
                ok(SettleMargin(box), "%s, %d blocks at %d: the margin did not fill\n", k.name, lengths[n],
                   positions[p]);
                counts[n][p] = WindowsUnder(box.scrollHost());
                const int misplaced = FirstMisplacedInView(box);
                ok(misplaced < 0, "%s, %d blocks at %d: block %d in view is not shown at its rectangle\n", k.name,
                   lengths[n], positions[p], misplaced);
            }
            int realised = 0;
            for (const pn::BlockRecord& b : box.c->Blocks) realised += b.HostWnd ? 1 : 0;
            ok(realised < 40, "%s: %d of %d blocks have windows\n", k.name, realised, lengths[n]);
        }
        for (int p = 0; p < 2; ++p)
            ok(counts[0][p] == counts[1][p] && counts[0][p] > 0, "%s, view %d: %d windows for 60 blocks, %d for 600\n",
               k.name, p, counts[0][p], counts[1][p]);
    }
}

TEST(rectangles_do_not_depend_on_which_blocks_have_windows) {
    // Scrolled down and back, every block is where a fresh layout at the
    // top puts it, with the content height unchanged.
    ContainerBox fresh(300, 200, 0, 2, 4);
    ContainerBox scrolled(300, 200, 0, 2, 4);
    if (!fresh.Load(TextBlocks(120)) || !scrolled.Load(TextBlocks(120))) return;
    for (int y : {2500, 800, 4000, 0}) {
        scrolled.c->ScrollY = y;
        pn::LayoutContainer(*scrolled.c);
    }
    // Each layout measured the texts near its own view; the rest is
    // measured here, as the idle slices would, before they are compared.
    pn::MeasureAllTexts(*fresh.c);
    pn::MeasureAllTexts(*scrolled.c);
    int differ = -1;
    for (int i = 0; i < 120 && differ < 0; ++i)
        if (fresh.block(i).LayoutTop != scrolled.block(i).LayoutTop ||
            fresh.block(i).LayoutHeight != scrolled.block(i).LayoutHeight)
            differ = i;
    ok(differ < 0 && fresh.c->ContentHeight == scrolled.c->ContentHeight,
       "block %d differs; content %d fresh, %d after scrolling\n", differ, fresh.c->ContentHeight,
       scrolled.c->ContentHeight);
}

TEST(a_block_in_use_keeps_its_windows) {
    struct Case {
        const char* name;
        bool select;  // a selection, else the focus
    };
    for (const Case& k : {Case{"selection", true}, Case{"focus", false}}) {
        ContainerBox box(300, 200, 0, 2, 4);
        std::vector<pn::BlockRecord> blocks = TextBlocks(200);
        blocks[0].Selectable = 1;
        if (!box.Load(blocks)) continue;
        HWND text = box.textOf(0);
        if (!ok(text != nullptr, "%s: block 0 has no text window\n", k.name)) continue;
        if (k.select) {
            SendMessageW(text, EM_SETSEL, 0, 4);
        } else {
            SetFocus(text);
        }
        box.c->ScrollY = 3000;
        pn::LayoutContainer(*box.c);
        ok(box.textOf(0) == text && IsWindow(text), "%s: block 0 lost its text window %p (now %p)\n", k.name,
           (void*)text, (void*)box.textOf(0));
        ok(box.hostOf(1) == nullptr, "%s: block 1, as far away, still has windows\n", k.name);
        box.c->ScrollY = 0;
        pn::LayoutContainer(*box.c);
        DWORD start = 0, end = 0;
        SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (k.select)
            ok(start == 0 && end == 4, "%s: selection %lu-%lu after scrolling back, expected 0-4\n", k.name, start,
               end);
        else
            ok(GetFocus() == text, "%s: focus on %p after scrolling back, expected %p\n", k.name, (void*)GetFocus(),
               (void*)text);
        ok(FirstMisplacedInView(box) < 0, "%s: a block in view is misplaced\n", k.name);
        SetFocus(nullptr);
    }
}

TEST(refused_windows_leave_one_trace_line_and_a_working_container) {
    ContainerBox reference(300, 200, 0, 2, 4);
    if (!reference.Load(TextBlocks(80)) || !SettleMargin(reference)) return;

    ContainerBox box(300, 200, 0, 2, 4);
    if (!box.c) return;
    g_trace.clear();
    pn::SetTraceSink(&RecordTrace);
    // A process at its window quota, which Wine does not enforce (simulated
    // through this program's imports, which the linked-in container code
    // calls): while the scroll host has six windows under it, room for three
    // blocks' host and text window, the next window is refused with the
    // error Windows gives then; destroyed windows give their place back.
    pntest::ObjectLedger ledger(GetModuleHandleW(nullptr));
    ok(ledger.active(), "the program's window calls could not be hooked\n");
    HWND root = box.scrollHost();
    ledger.refuse = [root](const pntest::ObjectRequest& r) {
        return r.call == pntest::ObjectCall::CreateWindowExW && WindowsUnder(root) >= 6;
    };
    box.Load(TextBlocks(80));
    // Away and back: far blocks give their windows back before near ones
    // are made, so the blocks at the top get them again.
    for (int y : {100, 40, 900, 0}) {
        box.c->ScrollY = y;
        pn::LayoutContainer(*box.c);
    }
    SendMessageW(box.scrollHost(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    SettleMargin(box);
    ledger.refuse = nullptr;
    pn::SetTraceSink(nullptr);

    const std::wstring expected = L"CreateWindowExW failed: PN_BlockHost_v2, error=";
    const std::wstring line = g_trace.empty() ? L"" : g_trace.front();
    ok(g_trace.size() == 1 && line.compare(0, expected.size(), expected) == 0, "%u trace lines, first '%s'\n",
       (unsigned)g_trace.size(), pntest::Show(line).c_str());
    int realised = 0;
    for (int i = 0; i < box.c->BlockCount(); ++i) realised += box.hostOf(i) ? 1 : 0;
    ok(realised == 3 && box.textOf(0) && box.textOf(2), "%d blocks have windows, expected the first 3\n", realised);
    // Both measured to the end, as their idle slices would.
    pn::MeasureAllTexts(*reference.c);
    pn::MeasureAllTexts(*box.c);
    ok(box.c->ContentHeight == reference.c->ContentHeight,
       "content height %d with refused windows, %d without\n", box.c->ContentHeight, reference.c->ContentHeight);
    for (int i = 0; i < 3; ++i) {
        const RECT r = pntest::RectInParent(box.hostOf(i));
        ok(r.top == box.block(i).LayoutTop && r.bottom - r.top == box.block(i).LayoutHeight,
           "block %d at %ld+%ld, expected %d+%d\n", i, r.top, r.bottom - r.top, box.block(i).LayoutTop,
           box.block(i).LayoutHeight);
    }

    // Once windows can be made again, the next layout realises the rest.
    pn::LayoutContainer(*box.c);
    SettleMargin(box);
    ok(FirstMisplacedInView(box) < 0, "after the quota: block %d in view is misplaced\n", FirstMisplacedInView(box));
}
