// Reading and setting scroll positions and moving block by block, through
// _nbExecAction: keywords, clamps, page steps, the tolerance of navigation,
// its wrap rules and the horizontal container without a horizontal bar.
#include "container/layout.h"
#include "tests/actions/action_fixture.h"

#include <string>
#include <vector>

using actiontest::Page;
using actiontest::Record;

namespace {

// Four 200-pixel blocks in a 300-pixel view: tops 0, 200, 400, 600, limit 500.
const std::vector<actiontest::FixtureBlock> kFour = {{"A", 200}, {"B", 200}, {"C", 200}, {"D", 200}};

// Gives the position along the axis the container scrolls on, so one table can hold vertical and
// horizontal cases.
int Position(const pn::ContainerInstance* c) { return c->Orientation == 1 ? c->ScrollX : c->ScrollY; }

}  // namespace

// The two names after the rectangle receive the vertical and the horizontal position, in that
// order. The container stands at 120 down and 0 across, so swapped results would show.
TEST(get_scroll_pos_writes_decimal_text) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("R", 10, 10, 300, 300);
    pn::ContainerInstance* r = p.Build("R", "Vertical", "Vertical", "0", kFour);
    if (!ok(r != nullptr, "no container")) return;
    p.Exec(pn::kSetScrollPos, {"R", "120", ""});

    // The earlier calls are dropped so that the SetVar entries counted next can only come from
    // this read. An empty name and a blank one both mean that nothing is written, yet the action
    // still succeeds.
    p.h.calls.clear();
    ok(p.Exec(pn::kGetScrollPos, {"R", "", "  "}) == 1, "both names empty returned 0");
    ok_calls("empty names", pntest::CallsStartingWith(p.h.calls, {"SetVar"}), {});

    // Spaces around a name are trimmed and the brackets are optional: " Down " and "[Across]" end
    // up as [Down] and [Across].
    ok(p.Exec(pn::kGetScrollPos, {"R", " Down ", "[Across]"}) == 1, "get failed");
    ok(p.h.Variable("[Down]") == "120" && p.h.Variable("[Across]") == "0", "variables Down '%s' Across '%s'",
       p.h.Variable("[Down]").c_str(), p.h.Variable("[Across]").c_str());

    // The host no longer resolves the name: the container is found by the name it was built with.
    p.h.ForgetObject("R");
    // "bottom" is the content of 800 less the view of 300. Setting and reading both have to work
    // by name here, as a failure of either would leave 120 in the variable.
    p.Exec(pn::kSetScrollPos, {"R", "bottom", ""});
    ok(p.Exec(pn::kGetScrollPos, {"R", "Down", ""}) == 1 && p.h.Variable("[Down]") == "500",
       "by name alone: '%s', expected 500", p.h.Variable("[Down]").c_str());
    // The search by name must not settle for the one container that exists.
    ok(p.Exec(pn::kGetScrollPos, {"Other", "Down", ""}) == 0, "an unknown name found a container");
}

// The page step is the client height less one line of 40, so a 300-pixel view moves by 260: 400
// becomes 140 and 100 becomes 360. In the 30-pixel view that would be negative, and the step is
// the whole client height instead: 100 becomes 130 or 70. "Low" exists for these two rows.
TEST(set_scroll_pos_vertical_keywords_and_clamps) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("R", 10, 10, 300, 300);
    p.h.AddRectangle("Low", 320, 10, 300, 30);
    pn::ContainerInstance* r = p.Build("R", "Vertical", "Vertical", "0", kFour);
    pn::ContainerInstance* low = p.Build("Low", "Vertical", "Vertical", "0", {{"Tall", 400}});
    if (!ok(r && low, "no containers")) return;
    struct Case {
        const char* name;
        pn::ContainerInstance* c;
        const char* rect;
        int start;
        const char* vertical;
        const char* horizontal;
        int expected;
    } cases[] = {
        {"number", r, "R", 0, "250", "", 250},
        {"top", r, "R", 300, "top", "", 0},
        {"bottom in capitals", r, "R", 0, " BOTTOM ", "", 500},
        {"up", r, "R", 300, "up", "", 260},
        {"down", r, "R", 300, "down", "", 340},
        {"down at the limit stays", r, "R", 500, "down", "", 500},
        {"pageup, client 300 steps 260", r, "R", 400, "pageup", "", 140},
        {"pagedown, client 300 steps 260", r, "R", 100, "PageDown", "", 360},
        {"pagedown, client 30 steps 30", low, "Low", 100, "pagedown", "", 130},
        {"pageup, client 30 steps 30", low, "Low", 100, "pageup", "", 70},
        {"negative", r, "R", 300, "-50", "", 0},
        {"above the limit", r, "R", 0, "9999", "", 500},
        {"horizontal word reads 0", r, "R", 300, "left", "", 0},
        {"empty keeps", r, "R", 300, "", "", 300},
        {"vertical word in the horizontal parameter", r, "R", 300, "", "bottom", 300},
    };
    for (const auto& c : cases) {
        // The start position is set through the same action. The empty horizontal parameter leaves
        // that axis alone, as an empty text means "keep", unlike an unknown word, which reads as
        // 0.
        p.Exec(pn::kSetScrollPos, {c.rect, std::to_string(c.start), ""});
        const int result = p.Exec(pn::kSetScrollPos, {c.rect, c.vertical, c.horizontal});
        // The position is read back from the window's own scroll bar as well, since the record
        // could be right while the bar was never moved.
        const int bar = GetScrollPos(c.c->ScrollHostWnd, SB_VERT);
        ok(result == 1 && c.c->ScrollY == c.expected && bar == c.expected,
           "%s: from %d with '%s','%s': result %d, ScrollY %d, bar %d, expected %d", c.name, c.start, c.vertical,
           c.horizontal, result, c.c->ScrollY, bar, c.expected);
        // Guards the row that passes "bottom" as the horizontal word: it must neither move the
        // vertical position nor leave a horizontal one behind.
        ok(c.c->ScrollX == 0, "%s: ScrollX %d in a vertical container", c.name, c.c->ScrollX);
    }
}

// The horizontal keywords follow the same arithmetic as the vertical ones: a line is 40 and a page
// is the client width less 40, so "pageleft" from 400 gives 140. "bottom" is no keyword on this
// axis and reads as 0.
TEST(set_scroll_pos_horizontal) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("Bar", 10, 10, 300, 200);
    p.h.AddRectangle("NoBar", 10, 220, 300, 200);
    // Widths 200 each, gap 0: lefts 0, 200, 400, 600; content 800, limit 500.
    pn::ContainerInstance* bar = p.Build("Bar", "Horizontal", "Horizontal", "0", kFour);
    pn::ContainerInstance* none = p.Build("NoBar", "Horizontal", "None", "0", kFour);
    // The bar's window is required up front because every row below reads its position from it.
    if (!ok(bar && none && bar->HScrollBarWnd, "no containers or no horizontal bar")) return;
    struct Case {
        const char* name;
        int start;
        const char* horizontal;
        int expected;
    } cases[] = {
        {"number", 0, "250", 250},
        {"left", 300, " Left", 0},
        {"right", 0, "right", 500},
        {"lineleft", 300, "lineleft", 260},
        {"lineright", 300, "LINERIGHT", 340},
        {"pageleft, client 300", 400, "pageleft", 140},
        {"pageright at the limit", 500, "pageright", 500},
        {"vertical word reads 0", 300, "bottom", 0},
    };
    for (const auto& c : cases) {
        p.Exec(pn::kSetScrollPos, {"Bar", "", std::to_string(c.start)});
        const int result = p.Exec(pn::kSetScrollPos, {"Bar", "", c.horizontal});
        // The horizontal bar is a control of its own, hence SB_CTL on its window, where the
        // vertical one belongs to the scroll host and is read with SB_VERT.
        const int pos = GetScrollPos(bar->HScrollBarWnd, SB_CTL);
        ok(result == 1 && bar->ScrollX == c.expected && pos == c.expected,
           "%s: from %d with '%s': result %d, ScrollX %d, bar %d, expected %d", c.name, c.start, c.horizontal,
           result, bar->ScrollX, pos, c.expected);
    }
    // Without a horizontal bar the layout that follows puts the position back
    // to 0; navigation keeps its own.
    ok(p.Exec(pn::kSetScrollPos, {"NoBar", "", "300"}) == 1 && none->ScrollX == 0,
       "set position without a bar: ScrollX %d, expected 0", none->ScrollX);
    // The three moves build on each other and must stay in this order. C starts at 400, below the
    // limit of 500, so it is reached exactly.
    ok(p.Exec(pn::kGoToBlock, {"NoBar", "C"}) == 1 && none->ScrollX == 400,
       "go to block without a bar: ScrollX %d, expected 400", none->ScrollX);
    // D starts at 600, so the move from C is cut to 500.
    ok(p.Exec(pn::kGoNext, {"NoBar"}) == 1 && none->ScrollX == 500,
       "next without a bar: ScrollX %d, expected 500 (the limit)", none->ScrollX);
    // From 500 the nearest start to the left is C at 400, which shows that the limited position,
    // not D's own start, is what the step back is measured from.
    ok(p.Exec(pn::kGoPrev, {"NoBar"}) == 1 && none->ScrollX == 400,
       "previous without a bar: ScrollX %d, expected 400", none->ScrollX);
}

// Runs the target rules through the real actions, where the scroll limit joins in. In R the last
// block starts at 600 but the view stops at 500, so a next block always remains and "next" stays
// at 500 instead of wrapping. In Fit the last start equals the limit of 200, so nothing follows
// and "next" goes to 0.
TEST(navigation_tolerance_and_wrap) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("R", 10, 10, 300, 300);
    p.h.AddRectangle("Fit", 320, 10, 300, 300);
    p.h.AddRectangle("H", 10, 320, 300, 200);
    pn::ContainerInstance* r = p.Build("R", "Vertical", "Vertical", "0", kFour);
    // Tops 0, 100, 200; content 500, limit 200: the last block starts at the limit.
    pn::ContainerInstance* fit = p.Build("Fit", "Vertical", "Vertical", "0", {{"A", 100}, {"B", 100}, {"C", 300}});
    pn::ContainerInstance* h = p.Build("H", "Horizontal", "Horizontal", "0", kFour);
    if (!ok(r && fit && h, "no containers")) return;
    struct Case {
        const char* name;
        const char* rect;
        pn::ContainerInstance* c;
        int start;
        int action;
        int expected;
    } cases[] = {
        {"3 px before a block skips it", "R", r, 197, pn::kGoNext, 400},
        {"5 px before a block takes it", "R", r, 195, pn::kGoNext, 200},
        {"next block beyond the limit stops at the limit", "R", r, 400, pn::kGoNext, 500},
        {"at the limit the next call stays there", "R", r, 500, pn::kGoNext, 500},
        {"previous from the limit", "R", r, 500, pn::kGoPrev, 400},
        {"3 px after a block skips it backwards", "R", r, 203, pn::kGoPrev, 0},
        {"5 px after a block takes it", "R", r, 205, pn::kGoPrev, 200},
        {"previous at 0 wraps to the last block, limited", "R", r, 0, pn::kGoPrev, 500},
        {"next wraps when no block starts after", "Fit", fit, 200, pn::kGoNext, 0},
        {"horizontal next", "H", h, 0, pn::kGoNext, 200},
        {"horizontal 3 px tolerance", "H", h, 197, pn::kGoNext, 400},
        {"horizontal previous wraps", "H", h, 0, pn::kGoPrev, 500},
    };
    for (const auto& c : cases) {
        const bool horizontal = c.c->Orientation == 1;
        // The start goes into the parameter of the container's own axis, and the other one stays
        // empty so that it is not touched.
        p.Exec(pn::kSetScrollPos, {c.rect, horizontal ? "" : std::to_string(c.start),
                                   horizontal ? std::to_string(c.start) : ""});
        // Read before the move and checked with the result, because a start that was clamped or
        // ignored could still lead to the expected end, for instance 400 from both 195 and 197 if
        // the tolerance were wrong.
        const int before = Position(c.c);
        const int result = p.Exec(c.action, {c.rect});
        const int bar = horizontal ? GetScrollPos(c.c->HScrollBarWnd, SB_CTL) : GetScrollPos(c.c->ScrollHostWnd, SB_VERT);
        ok(before == c.start && result == 1 && Position(c.c) == c.expected && bar == c.expected,
           "%s: from %d (set %d): result %d, position %d, bar %d, expected %d", c.name, c.start, before, result,
           Position(c.c), bar, c.expected);
    }

    // Hidden blocks are passed over; with all of them hidden nothing moves.
    p.Exec(pn::kSetScrollPos, {"R", "0", ""});
    // Hiding B closes the space it took: C moves up from 400 to 200, and that is the position
    // expected next.
    p.Exec(pn::kShowHideBlock, {"R", "B", "hide"});
    ok(p.Exec(pn::kGoNext, {"R"}) == 1 && r->ScrollY == 200, "next over hidden B: %d, expected 200 (C's top)",
       r->ScrollY);
    // B is hidden already, so these three leave no visible block.
    for (const char* name : {"A", "C", "D"}) p.Exec(pn::kShowHideBlock, {"R", name, "hide"});
    // Taken only after the hiding, since the layout may itself move the position once the content
    // has shrunk. Only the two navigation calls are to be judged.
    const int stay = r->ScrollY;
    // Having no target is not a failure: both actions still return 1.
    ok(p.Exec(pn::kGoNext, {"R"}) == 1 && p.Exec(pn::kGoPrev, {"R"}) == 1 && r->ScrollY == stay,
       "all hidden: position %d, expected %d", r->ScrollY, stay);
}

// The action is stricter than the block lookup beneath it. It trims the name, so "  B " finds B,
// and it refuses an empty one, where the lookup alone would give block 0. An unknown word still
// reads as 0 and goes to the first block.
TEST(go_to_block_targets) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("R", 10, 10, 300, 300);
    pn::ContainerInstance* r = p.Build("R", "Vertical", "Vertical", "0", kFour);
    if (!ok(r != nullptr, "no container")) return;
    struct Case {
        const char* name;
        const char* block;
        int result;
        int expected;  // ScrollY afterwards, from 300
    } cases[] = {
        {"name with spaces around", "  B ", 1, 200},
        {"index 1 is the second block", "1", 1, 200},
        {"last block is limited", "D", 1, 500},
        {"neither name nor number goes to block 0", "Nothing", 1, 0},
        {"-1", "-1", 0, 300},
        {"equal to the block count", "4", 0, 300},
        {"empty", "   ", 0, 300},
    };
    for (const auto& c : cases) {
        // Every row starts from 300, which is no block's top, so a refused target can be told from
        // one that moved.
        p.Exec(pn::kSetScrollPos, {"R", "300", ""});
        const int result = p.Exec(pn::kGoToBlock, {"R", c.block});
        ok(result == c.result && r->ScrollY == c.expected, "%s ('%s'): result %d, ScrollY %d, expected %d %d",
           c.name, c.block, result, r->ScrollY, c.result, c.expected);
    }
    // A hidden block is still a target: it goes where the layout last put it.
    p.Exec(pn::kShowHideBlock, {"R", "C", "hide"});
    // The position goes back to 0 so that the 300 expected next can only come from the move. With
    // C hidden the content is 600 and the view 300, which leaves a limit of 300.
    p.Exec(pn::kSetScrollPos, {"R", "0", ""});
    ok(p.Exec(pn::kGoToBlock, {"R", "C"}) == 1 && r->ScrollY == 300,
       "hidden C: ScrollY %d, expected 300 (its old top 400, limited to 300 once C is hidden)", r->ScrollY);
}

namespace {

// Two thousand short text blocks. The first fifty, which the first view and
// its margin measure, are one line each; after them every third block has
// four, so an estimate made from the first view is short of the real end.
pn::BlockArray ManyTextBlocks() {
    pn::BlockArray blocks;
    for (int i = 0; i < 2000; ++i) {
        std::wstring rtf = L"{\\rtf1\\ansi Block " + std::to_wstring(i);
        // The taller blocks start at 51 and follow at 54, 57 and so on, so B60, used as a pause
        // target further down, is one of them.
        if (i >= 50 && i % 3 == 0) rtf += L"\\par two\\par three\\par four";
        pn::BlockRecord b = pntest::TextBlock(rtf + L"}", i);
        // The name carries the index, so a case can address a far block directly, as with B1500 or
        // B1999.
        b.Name = L"B" + std::to_wstring(i);
        blocks.push_back(b);
    }
    return blocks;
}

// Measuring runs from the first block onwards, so one count describes how far it has come. A null
// container counts as not measured, which lets a wait or a check use this without a test of its
// own.
bool Measured(const pn::ContainerInstance* c) { return c && c->MeasuredBlocks >= c->BlockCount(); }

// Dispatches everything but timer messages, so that every window paints
// and no idle slice runs.
void PumpAllButTimers() {
    // The message range is split around WM_TIMER, so timer messages stay in the queue instead of
    // being removed and lost. The loop has a fixed bound because windows that keep posting
    // messages to each other would otherwise hold the test forever.
    MSG m;
    for (int i = 0; i < 10000; ++i) {
        if (!PeekMessageW(&m, nullptr, 0, WM_TIMER - 1, PM_REMOVE) &&
            !PeekMessageW(&m, nullptr, WM_TIMER + 1, 0xFFFFFFFFu, PM_REMOVE))
            return;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// cbSize has to be filled in before the call, or GetScrollInfo fails and the structure stays zero.
SCROLLINFO Bar(const pn::ContainerInstance* c) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(c->ScrollHostWnd, SB_VERT, &si);
    return si;
}

}  // namespace

// A container of many texts paints before they are all measured, and what a
// script or the user reaches right after the load is what a fully measured
// container gives.
TEST(lazy_measuring_gives_the_exact_figures) {
    // Full is measured to the end first and serves as the reference. Lazy gets the same content,
    // gap and size, so any difference between the two comes from measuring late.
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("Lazy", 10, 10, 300, 300);
    p.h.AddRectangle("Full", 320, 10, 300, 300);
    const std::string content = actiontest::ContentParameter(ManyTextBlocks());
    p.Exec(pn::kCreateContainer, {"Full", "Vertical", "Vertical", "0", "4"});
    p.Exec(pn::kEditBlocks, {"Full", content});
    pn::ContainerInstance* full = Record(p.h.Object("Full"));
    if (!ok(full != nullptr, "no Full container")) return;
    // The idle slices measure the rest; the bar then has the exact range.
    ok(pntest::WaitUntil([&] { return Measured(full); }, 120000), "measured %d of %d blocks after two minutes",
       full->MeasuredBlocks, full->BlockCount());
    // The expected height is rebuilt from the blocks themselves: height, the margins before and
    // after, and the gap of 4 given at creation, which also counts after the last block. The bar's
    // range starts at 0 and includes its maximum, hence sum - 1.
    int sum = 0;
    for (const pn::BlockRecord& b : full->Blocks) sum += b.LayoutHeight + b.Margin[0] + b.Margin[1] + 4;
    const SCROLLINFO fullBar = Bar(full);
    ok(full->ContentHeight == sum && fullBar.nMax == sum - 1, "content %d, bar max %d, the blocks sum to %d",
       full->ContentHeight, fullBar.nMax, sum);

    p.Exec(pn::kCreateContainer, {"Lazy", "Vertical", "Vertical", "0", "4"});
    struct Case {
        const char* name;
        int action;
        std::vector<std::string> params;  // after the rectangle
        UINT message;                      // sent to the scroll host instead when not 0
        WPARAM wp;
    } cases[] = {
        {"set bottom", pn::kSetScrollPos, {"bottom", ""}, 0, 0},
        {"set beyond the end", pn::kSetScrollPos, {"9999999", ""}, 0, 0},
        {"set inside", pn::kSetScrollPos, {"20000", ""}, 0, 0},
        {"go to a far block", pn::kGoToBlock, {"B1500"}, 0, 0},
        {"go to the last block", pn::kGoToBlock, {"B1999"}, 0, 0},
        {"go next", pn::kGoNext, {}, 0, 0},
        {"go prev wraps to the end", pn::kGoPrev, {}, 0, 0},
        {"End key", 0, {}, WM_KEYDOWN, VK_END},
        {"page down key", 0, {}, WM_KEYDOWN, VK_NEXT},
        {"thumb dragged far", 0, {}, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40000)},
    };
    pn::ContainerInstance* lazy = nullptr;
    for (const Case& k : cases) {
        // A fresh load: only the first view and its margin are measured.
        p.Exec(pn::kEditBlocks, {"Lazy", content});
        // The record is looked up again after each load, so no pointer from before the load is
        // used.
        lazy = Record(p.h.Object("Lazy"));
        if (!ok(lazy != nullptr, "%s: no Lazy container", k.name)) return;
        // The case is worth something only if blocks are still unmeasured here. If the load
        // measured them all, both containers would agree trivially.
        ok(!Measured(lazy), "%s: all %d blocks measured by the load", k.name, lazy->BlockCount());
        // Full is not loaded again, so it still stands where the last case left it. Relative moves
        // such as "go next" and page down compare only if both start from the top.
        p.Exec(pn::kSetScrollPos, {"Full", "top", ""});
        for (const char* rect : {"Lazy", "Full"}) {
            // A row with a message imitates the user at the scroll host, and its action and
            // parameters are not used. SendMessageW returns after the message was handled, so the
            // positions can be read right away.
            if (k.message) {
                SendMessageW(Record(p.h.Object(rect))->ScrollHostWnd, k.message, k.wp, 0);
                continue;
            }
            // The rectangle comes first in every action. For "go next" and "go prev" the rest is
            // empty and the list is the rectangle alone.
            std::vector<std::string> params = {rect};
            params.insert(params.end(), k.params.begin(), k.params.end());
            p.Exec(k.action, params);
        }
        p.Exec(pn::kGetScrollPos, {"Lazy", "LazyY", ""});
        p.Exec(pn::kGetScrollPos, {"Full", "FullY", ""});
        // The position is compared as a script sees it and as the record holds it. "Go prev" from
        // the top has to wrap to the last block, so even that relative move needs the real end and
        // not the estimate.
        ok(p.h.Variable("[LazyY]") == p.h.Variable("[FullY]") && lazy->ScrollY == full->ScrollY,
           "%s: position %s, fully measured %s", k.name, p.h.Variable("[LazyY]").c_str(),
           p.h.Variable("[FullY]").c_str());
        // What the view shows is exactly placed, and so is every block the
        // move had to measure.
        for (int i = 0; i < lazy->MeasuredBlocks; ++i) {
            // A block's top is the sum of all that lies before it, so only the measured blocks
            // from the start onwards can be compared. Later ones still have estimated places.
            const pn::BlockRecord& a = lazy->Blocks[static_cast<std::size_t>(i)];
            const pn::BlockRecord& b = full->Blocks[static_cast<std::size_t>(i)];
            // The loop ends at the first difference, since one wrong height shifts every block
            // after it and would fill the output with the same error.
            if (!ok(a.LayoutTop == b.LayoutTop && a.LayoutHeight == b.LayoutHeight && a.InView == b.InView,
                    "%s: block %d at %d+%d in view %d, fully measured %d+%d in view %d", k.name, i, a.LayoutTop,
                    a.LayoutHeight, a.InView, b.LayoutTop, b.LayoutHeight, b.InView))
                break;
        }
        // The measured part has to reach past the lower edge of the view, or the user would see
        // blocks at estimated places. A fully measured container is exempt, as its end may be the
        // edge of the view.
        ok(lazy->MeasuredExtent > lazy->ScrollY + lazy->ClientHeight || Measured(lazy),
           "%s: the view at %d+%d reaches beyond the measured part (%lld)", k.name, lazy->ScrollY,
           lazy->ClientHeight, static_cast<long long>(lazy->MeasuredExtent));
        // The content height and the bar's range are exact only once every block is measured.
        // After a move that stops early they remain estimates, so they are not compared.
        if (Measured(lazy)) {
            const SCROLLINFO bar = Bar(lazy);
            ok(lazy->ContentHeight == full->ContentHeight && bar.nMax == fullBar.nMax && bar.nPos == lazy->ScrollY,
               "%s: content %d, bar max %d pos %d; fully measured %d, %d", k.name, lazy->ContentHeight, bar.nMax,
               bar.nPos, full->ContentHeight, fullBar.nMax);
        }
    }

    // The first paint comes before the measuring: the load's view paints,
    // and only the idle slices measure the rest.
    p.Exec(pn::kEditBlocks, {"Lazy", content});
    // Timers are held back from here until the painting has been checked. A wait that lets them
    // run would start the idle slices and spoil the order this part is about.
    lazy = Record(p.h.Object("Lazy"));
    if (!ok(lazy != nullptr, "no Lazy container after the last load")) return;
    PumpAllButTimers();
    RECT dirty{};
    // GetUpdateRect returns zero when nothing is left to paint. The first block must have its
    // window too, as an empty host with nothing to draw would pass the first half alone.
    ok(!GetUpdateRect(lazy->ScrollHostWnd, &dirty, FALSE) && lazy->Blocks[0].HostWnd != nullptr,
       "the view did not paint (update rect %ld,%ld-%ld,%ld)", dirty.left, dirty.top, dirty.right, dirty.bottom);
    ok(lazy->MeasuredBlocks > 0 && !Measured(lazy), "%d of %d blocks measured when the view had painted",
       lazy->MeasuredBlocks, lazy->BlockCount());
    // Timers run again here, and the idle slices finish the work with no scroll or script call to
    // push them.
    ok(pntest::WaitUntil([&] { return Measured(lazy); }, 120000), "idle slices measured %d of %d blocks",
       lazy->MeasuredBlocks, lazy->BlockCount());
    const SCROLLINFO bar = Bar(lazy);
    ok(lazy->ContentHeight == full->ContentHeight && bar.nMax == fullBar.nMax,
       "after the idle slices: content %d, bar max %d; fully measured %d, %d", lazy->ContentHeight, bar.nMax,
       full->ContentHeight, fullBar.nMax);
    // Every block is compared this time. InView is left out because Full still stands where the
    // last case dragged it, while Lazy was only just loaded.
    for (int i = 0; i < lazy->BlockCount(); ++i) {
        const pn::BlockRecord& a = lazy->Blocks[static_cast<std::size_t>(i)];
        const pn::BlockRecord& b = full->Blocks[static_cast<std::size_t>(i)];
        if (!ok(a.LayoutTop == b.LayoutTop && a.LayoutHeight == b.LayoutHeight,
                "after the idle slices: block %d at %d+%d, fully measured %d+%d", i, a.LayoutTop, a.LayoutHeight,
                b.LayoutTop, b.LayoutHeight))
            break;
    }
}

// The automatic scroll starts on a container that is still measuring
// without measuring it all first, and a pause beyond the part the load
// measured stops at the block's exact place.
TEST(automatic_scroll_measures_ahead_of_itself) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("Lazy", 10, 10, 300, 300);
    p.h.AddRectangle("Full", 320, 10, 300, 300);
    const std::string content = actiontest::ContentParameter(ManyTextBlocks());
    for (const char* rect : {"Full", "Lazy"}) {
        p.Exec(pn::kCreateContainer, {rect, "Vertical", "Vertical", "0", "4"});
        p.Exec(pn::kEditBlocks, {rect, content});
    }
    pn::ContainerInstance* full = Record(p.h.Object("Full"));
    pn::ContainerInstance* lazy = Record(p.h.Object("Lazy"));
    if (!ok(full && lazy, "no containers")) return;
    // Going to the bottom needs the exact end, so it measures all of Full in one call. That gives
    // the reference figures without waiting for idle slices, which would measure Lazy as well.
    p.Exec(pn::kSetScrollPos, {"Full", "bottom", ""});
    if (!ok(Measured(full), "bottom left %d of %d blocks unmeasured", full->BlockCount() - full->MeasuredBlocks,
            full->BlockCount()))
        return;
    // B60 lies beyond what the load measured, so its place there is only an
    // estimate until the scroll comes near it.
    const int target = full->Blocks[60].LayoutTop;
    // This is the premise of the test: had the load already measured B60, stopping at the right
    // place would prove nothing about measuring during the scroll.
    ok(lazy->MeasuredExtent < target, "the load measured through %lld, beyond B60 at %d",
       static_cast<long long>(lazy->MeasuredExtent), target);
    // The pause is registered before the scroll starts, while the place of B60 is still an
    // estimate. It therefore has to follow the block when the measuring corrects its top.
    p.Exec(pn::kAutoScrollPause, {"Lazy", "B60", "5000"});
    ok(p.Exec(pn::kAutoScroll, {"Lazy", "7", "Down", "1", "0"}) == 1, "pnAutoScroll returned 0");
    // Checked straight after the start and before any message is dispatched, so only the action
    // itself can have measured anything.
    ok(!Measured(lazy), "the start measured all %d blocks", lazy->BlockCount());
    // At 7 pixels a tick the scroll reaches B60 after about five seconds.
    // The idle slices would measure far ahead of it in that time; they are
    // held back, so that only the scroll itself measures what it comes to.
    const DWORD start = GetTickCount();
    MSG m;
    // Ends at the pause or after 20 seconds, so a scroll that never stops fails the check below
    // instead of hanging. The unsigned subtraction stays right even if the tick count wraps in
    // between.
    while (!lazy->Pausing && GetTickCount() - start < 20000) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Waits up to 5 milliseconds for new input, so that an empty queue does not turn into
            // a busy loop.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        // The message has been removed already, so skipping it drops that slice. Window and timer
        // id are both compared, so the other timers, which the scroll depends on, still get
        // through.
        if (m.message == WM_TIMER && m.hwnd == lazy->ScrollHostWnd && m.wParam == pn::kMeasureTimerId) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    ok(lazy->Pausing, "no pause; at %d", lazy->ScrollY);
    // The match must be exact. Steps of 7 pixels need not land on the top of B60, so the last step
    // has to be cut short at the block.
    ok(lazy->ScrollY == target, "paused at %d, B60 is at %d", lazy->ScrollY, target);
    // With the idle slices held back, the scroll alone must have measured everything down to the
    // lower edge of the view.
    ok(lazy->MeasuredExtent > lazy->ScrollY + lazy->ClientHeight || Measured(lazy),
       "the view at %d+%d reaches beyond the measured part (%lld)", lazy->ScrollY, lazy->ClientHeight,
       static_cast<long long>(lazy->MeasuredExtent));
    p.Exec(pn::kAutoScrollStop, {"Lazy"});
}
