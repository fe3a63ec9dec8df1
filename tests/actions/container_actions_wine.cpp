// The container actions through _nbExecAction, as a publication's scripts run
// them: results, no side effects on failure, creation parameters, filling,
// showing, hiding, removing, destroying and hiding the host's window.
#include "tests/actions/action_fixture.h"

#include <string>
#include <vector>

using actiontest::BlockNames;
using actiontest::ContentParameter;
using actiontest::HiddenFlags;
using actiontest::Page;
using actiontest::Record;
using pntest::Show;

namespace {

// Looks at direct children only, so windows nested inside a scroll host are never counted. Hidden
// children count too. The tests use it to tell one live container, which gives 1, from a leftover
// second one or none.
int ScrollHostCount(HWND rect) {
    int n = 0;
    for (HWND child = GetWindow(rect, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Starts as an empty text, so a child whose class name cannot be read compares unequal and
        // is skipped.
        wchar_t cls[64] = L"";
        GetClassNameW(child, cls, 64);
        if (std::wstring(cls) == L"PN_ScrollHost_v2") ++n;
    }
    return n;
}

// With no gap these blocks start at 0, 100 and 200 and fill 300 in all. Several expected positions
// below are computed from that, so changing a size here means recomputing them.
const std::vector<actiontest::FixtureBlock> kThree = {{"A", 100}, {"B", 100}, {"C", 100}};

}  // namespace

// The cases share one page and one rectangle without a container, and each must leave that
// rectangle bare. A case that built something would therefore also spoil the ones after it. The
// expected result is not always 0: destroying or showing where there is no container returns 1,
// while an unknown rectangle fails.
TEST(failures_return_0_and_change_nothing) {
    Page p;
    if (!p.ready) return;
    HWND bare = p.h.AddRectangle("Bare", 10, 10, 200, 200);
    struct Case {
        const char* name;
        int id;
        std::vector<std::string> params;
        int expected;
    } cases[] = {
        {"create, unknown rectangle", pn::kCreateContainer, {"Nowhere", "Vertical", "Vertical", "0", "8"}, 0},
        {"edit, unknown rectangle", pn::kEditBlocks, {"Nowhere", ContentParameter(kThree)}, 0},
        {"show/hide, no container", pn::kShowHideBlock, {"Bare", "A", "hide"}, 0},
        {"show/hide, unknown rectangle", pn::kShowHideBlock, {"Nowhere", "A", "hide"}, 0},
        {"remove, no container", pn::kRemoveBlock, {"Bare", "A"}, 0},
        {"destroy, unknown rectangle", pn::kDestroyAll, {"Nowhere"}, 0},
        {"destroy, no container", pn::kDestroyAll, {"Bare"}, 1},
        {"hide window, unknown rectangle", pn::kHideHostWindow, {"Nowhere"}, 0},
        {"show window, no container", pn::kShowHostWindow, {"Bare"}, 1},
        {"get position, no container", pn::kGetScrollPos, {"Bare", "v", "h"}, 0},
        {"set position, no container", pn::kSetScrollPos, {"Bare", "100", "100"}, 0},
        {"next, no container", pn::kGoNext, {"Bare"}, 0},
        {"previous, unknown rectangle", pn::kGoPrev, {"Nowhere"}, 0},
        {"go to block, no container", pn::kGoToBlock, {"Bare", "A"}, 0},
        {"action 0", 0, {"Bare"}, 0},
        {"action 16", 16, {"Bare"}, 0},
    };
    for (const auto& c : cases) {
        // The log is emptied before each action, so the comparison further down sees the host
        // calls of this case only.
        p.h.calls.clear();
        const int got = p.Exec(c.id, c.params);
        ok(got == c.expected, "%s: result %d, expected %d", c.name, got, c.expected);
        // Checks for a child window of any class, not just a scroll host, so a half-built
        // container is caught even when no record was kept.
        ok(!Record(bare) && GetWindow(bare, GW_CHILD) == nullptr, "%s: the bare rectangle got a container", c.name);
        // Each failure's reason asks once whether the author wants it in
        // "[pnLastError]"; unset, nothing is written. Showing the window of
        // a rectangle without a container is no slip and asks nothing.
        const pntest::CallLog asked = c.id == pn::kShowHostWindow ? pntest::CallLog{}
                                                                  : pntest::CallLog{"GetVar [pnDiagnostics]"};
        // The exemption goes by action and not by result: destroying on the bare rectangle returns
        // 1 and is still expected to ask. Calls that start with "Interface" are left out first, so
        // their number and order are free.
        ok_calls(c.name, pntest::CallsNotStartingWith(p.h.calls, {"Interface"}), asked);
    }
    ok(IsWindowVisible(p.h.page()), "a failed action hid the page");

    // A host that answers with the number of a window that no longer exists:
    // no window function may be applied to it.
    HWND dead = p.h.AddRectangle("Dead", 10, 220, 100, 100);
    DestroyWindow(dead);
    for (int id : {pn::kCreateContainer, pn::kHideHostWindow, pn::kShowHostWindow, pn::kDestroyAll}) {
        // Five cells are enough for creation, the longest parameter list among these four. A
        // destroyed rectangle counts as a failure even for the two actions that return 1 on a live
        // rectangle without a container.
        const int got = p.Exec(id, {"Dead", "", "", "", ""});
        ok(got == 0, "action %d on a destroyed rectangle returned %d", id, got);
    }
    ok(IsWindowVisible(p.h.page()), "an action on a destroyed rectangle hid the page");

    // No parameter array at all, and cells that hold 0.
    using ExecFn = int(WINAPI*)(int, char**);
    // The export is called directly because a null array has to reach it as it is. The pointer
    // type must keep the WINAPI convention, or a 32-bit call would leave the stack unbalanced.
    auto exec = reinterpret_cast<ExecFn>(p.h.Export("_nbExecAction"));
    for (int id = pn::kFirstActionId; exec && id <= pn::kLastActionId; ++id) {
        if (id == pn::kDestroyAll) continue;  // an empty target means every container
        ok(exec(id, nullptr) == 0, "action %d with no parameter array returned 1", id);
    }
    host::ParamBlock nulls({"", "", "", "", ""});
    // The cells are nulled after the block is built, so the array itself exists and only its
    // entries are missing. A null cell then acts like an empty text: creation finds no rectangle
    // and returns 0, while destroying takes it as every container and returns 1 although none
    // exists.
    for (int i = 0; i < 5; ++i) nulls.SetNull(i);
    ok(p.h.Exec(pn::kCreateContainer, nulls) == 0, "create with null cells returned 1");
    ok(p.h.Exec(pn::kDestroyAll, nulls) == 1, "destroy with a null cell (every container) returned 0");
}

// Message code 2 switches the building actions off and code 1 switches them on again. The same
// create call is made in both states, so only the code can explain the different result.
TEST(disabled_actions_leave_the_page_alone) {
    Page p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("R", 10, 10, 200, 200);
    p.h.Message(2);
    ok(p.Exec(pn::kCreateContainer, {"R", "Vertical", "Vertical", "0", "8"}) == 0, "create after code 2 returned 1");
    ok(p.Exec(pn::kEditBlocks, {"R", ContentParameter(kThree)}) == 0, "edit after code 2 returned 1");
    // Record and child windows are checked separately, since a refused action could leave one
    // without the other.
    ok(!Record(rect) && ScrollHostCount(rect) == 0, "a container was built while actions are disabled");
    // Hiding and showing the host's window still acts.
    ok(p.Exec(pn::kHideHostWindow, {"R"}) == 1 && !IsWindowVisible(p.h.page()), "hide window while disabled");
    ok(p.Exec(pn::kShowHostWindow, {"R"}) == 1 && IsWindowVisible(p.h.page()), "show window while disabled");
    p.h.Message(1);
    ok(p.Exec(pn::kCreateContainer, {"R", "Vertical", "Vertical", "0", "8"}) == 1 && Record(rect),
       "create after code 1 failed");
}

// Each case pairs the raw texts with the settings the record must hold. Words ignore case and
// surrounding spaces, and unknown words fall back to vertical with a vertical bar. Numbers are
// clamped, so a size of 500 becomes 100, a gap of 900 becomes 200 and negatives become 0. An empty
// gap gives 8, but an unreadable one such as "wide" gives 0.
TEST(create_container_reads_its_parameters) {
    Page p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("R", 10, 10, 300, 200);
    struct Case {
        const char* name;
        std::vector<std::string> params;
        // Orientation is 0 for vertical and 1 for horizontal. Mode is 0 for no bar, 1 for
        // horizontal, 2 for vertical and 3 for both.
        int orientation, mode, size, gap;
        bool verticalBar;
    } cases[] = {
        {"vertical, vertical bar", {"R", "Vertical", "Vertical", "0", "8"}, 0, 2, 0, 8, true},
        {"case and spaces", {"R", "  HORIZONTAL ", " nOnE ", "12", "4"}, 1, 0, 12, 4, false},
        {"empty texts", {"R", "", "", "", ""}, 0, 2, 0, 8, true},
        {"misspelt words", {"R", "Horizontel", "Bothe", "x", "wide"}, 0, 2, 0, 0, true},
        {"horizontal bar only", {"R", "Vertical", "Horizontal", "-5", "-3"}, 0, 1, 0, 0, false},
        {"both, clamped up", {"R", "Vertical", "Both", "500", "900"}, 0, 3, 100, 200, true},
        // A horizontal container scrolls its blocks one by one, never with the host's vertical bar.
        {"horizontal with vertical", {"R", "Horizontal", "Vertical", "0", "8"}, 1, 2, 0, 8, false},
        {"horizontal with both", {"R", "Horizontal", "Both", "0", "8"}, 1, 3, 0, 8, false},
        {"tab is not trimmed", {"R", "\tHorizontal", "Vertical", "\t7", "8"}, 0, 2, 7, 8, true},
    };
    // The container is not destroyed between cases, so each create also has to overwrite all the
    // settings of the one before it.
    for (const auto& c : cases) {
        const int result = p.Exec(pn::kCreateContainer, c.params);
        const pn::ContainerInstance* r = Record(rect);
        if (!ok(result == 1 && r, "%s: result %d, record %p", c.name, result, static_cast<const void*>(r))) continue;
        ok(r->Orientation == c.orientation && r->ScrollbarMode == c.mode && r->ScrollbarSize == c.size &&
               r->BlockGap == c.gap,
           "%s: orientation %d mode %d size %d gap %d, expected %d %d %d %d", c.name, r->Orientation,
           r->ScrollbarMode, r->ScrollbarSize, r->BlockGap, c.orientation, c.mode, c.size, c.gap);
        // The record keeps the mode that was asked for, while the window style tells what is
        // really shown. A horizontal container created with "Vertical" stores mode 2 yet has no
        // WS_VSCROLL. The container is still empty here, so the bar must be present even with
        // nothing to scroll.
        const bool bar = (GetWindowLongW(r->ScrollHostWnd, GWL_STYLE) & WS_VSCROLL) != 0;
        ok(bar == c.verticalBar, "%s: vertical bar shown %d, expected %d", c.name, bar, c.verticalBar);
        ok(r->RectName == L"R" && r->BlockCount() == 0, "%s: name '%s', %d blocks", c.name,
           Show(r->RectName).c_str(), r->BlockCount());
    }
    // Running it again over a filled container leaves one empty container.
    p.Exec(pn::kEditBlocks, {"R", ContentParameter(kThree)});
    ok(p.Exec(pn::kCreateContainer, {"R", "Vertical", "Vertical", "0", "8"}) == 1, "second create failed");
    const pn::ContainerInstance* r = Record(rect);
    ok(r && r->BlockCount() == 0 && ScrollHostCount(rect) == 1, "after a second create: %d blocks, %d scroll hosts",
       r ? r->BlockCount() : -1, ScrollHostCount(rect));
}

// Editing has two paths. On a rectangle without a container it builds one with its own defaults,
// mode 0 and gap 0, unlike the mode 2 and gap 8 that creation takes from empty texts. On an
// existing container it replaces the blocks and keeps the settings.
TEST(edit_blocks_fills_and_keeps_settings) {
    Page p;
    if (!p.ready) return;
    HWND plain = p.h.AddRectangle("Plain", 10, 10, 300, 200);
    HWND made = p.h.AddRectangle("Made", 320, 10, 300, 200);

    // Without pnCreateContainer: a vertical container with no bar and no gap.
    ok(p.Exec(pn::kEditBlocks, {"Plain", ContentParameter(kThree)}) == 1, "edit without create failed");
    const pn::ContainerInstance* r = Record(plain);
    if (ok(r != nullptr, "no container after edit without create")) {
        ok(r->Orientation == 0 && r->ScrollbarMode == 0 && r->BlockGap == 0 && r->ScrollbarSize == 0,
           "defaults: orientation %d mode %d gap %d size %d", r->Orientation, r->ScrollbarMode, r->BlockGap,
           r->ScrollbarSize);
        ok(BlockNames(r) == "A,B,C" && r->RectName == L"Plain", "blocks '%s', name '%s'", BlockNames(r).c_str(),
           Show(r->RectName).c_str());
        ok(r->Blocks[1].LayoutTop == 100 && r->Blocks[2].LayoutTop == 200, "no gap: tops %d %d",
           r->Blocks[1].LayoutTop, r->Blocks[2].LayoutTop);
    }

    p.Exec(pn::kCreateContainer, {"Made", "Horizontal", "Both", "12", "20"});
    // Kept for an identity check: editing must fill the same record, so a pointer taken before an
    // edit still points to the container afterwards.
    const pn::ContainerInstance* first = Record(made);
    p.Exec(pn::kEditBlocks, {"Made", ContentParameter(kThree)});
    ok(p.Exec(pn::kEditBlocks, {"Made", ContentParameter({{"X", 50}, {"Y", 60}})}) == 1, "second edit failed");
    r = Record(made);
    if (ok(r != nullptr && r == first, "the container was replaced by editing (%p, was %p)",
           static_cast<const void*>(r), static_cast<const void*>(first))) {
        ok(r->Orientation == 1 && r->ScrollbarMode == 3 && r->ScrollbarSize == 12 && r->BlockGap == 20,
           "settings after two edits: orientation %d mode %d size %d gap %d", r->Orientation, r->ScrollbarMode,
           r->ScrollbarSize, r->BlockGap);
        // The second edit replaces the list and does not append to it; appending would give
        // A,B,C,X,Y.
        ok(BlockNames(r) == "X,Y", "blocks after the second edit '%s', expected X,Y", BlockNames(r).c_str());
        ok(r->Blocks[1].LayoutLeft == 50 + 20, "horizontal gap: second block at %d, expected 70", r->Blocks[1].LayoutLeft);
    }

    // Empty content is a valid edit that removes the blocks. The container itself stays, with its
    // horizontal orientation.
    ok(p.Exec(pn::kEditBlocks, {"Made", ""}) == 1, "empty content returned 0");
    r = Record(made);
    ok(r && r->BlockCount() == 0 && r->Orientation == 1, "empty content: %d blocks, orientation %d",
       r ? r->BlockCount() : -1, r ? r->Orientation : -1);
}

// The host closes windows behind the plug-in's back; the record they leave
// must be replaced without touching the dead handles.
TEST(stale_records_are_replaced) {
    Page p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("R", 10, 10, 300, 200);
    // Read before any container exists, so this is the host's own procedure. Destroying a
    // container must put exactly this one back.
    const LONG_PTR hostProc = GetWindowLongPtrW(rect, GWLP_WNDPROC);

    struct Case {
        const char* name;
        int rebuild;  // the action that runs over the stale record
    } cases[] = {{"edit over a dead scroll host", pn::kEditBlocks},
                 {"create over a dead scroll host", pn::kCreateContainer}};
    for (const auto& c : cases) {
        const pn::ContainerInstance* old = p.Build("R", "Vertical", "Vertical", "8", kThree);
        if (!ok(old && old->ScrollHostWnd, "%s: no container to begin with", c.name)) continue;
        // Only the inner window goes; the rectangle and the record stay, and the record now holds
        // a dead handle.
        DestroyWindow(old->ScrollHostWnd);
        // Until it is replaced, the stale record is no container for the other actions.
        const struct {
            int id;
            std::vector<std::string> params;
        } others[] = {{pn::kShowHideBlock, {"R", "A", "hide"}}, {pn::kRemoveBlock, {"R", "A"}},
                      {pn::kSetScrollPos, {"R", "100", "100"}}, {pn::kGoNext, {"R"}},
                      {pn::kGoPrev, {"R"}},                     {pn::kGoToBlock, {"R", "B"}}};
        for (const auto& o : others)
            ok(p.Exec(o.id, o.params) == 0, "%s: action %d on the stale record returned 1", c.name, o.id);
        ok(p.Exec(pn::kShowHostWindow, {"R"}) == 1, "%s: show window on the stale record returned 0", c.name);
        const int result = c.rebuild == pn::kEditBlocks ? p.Exec(pn::kEditBlocks, {"R", ContentParameter(kThree)})
                                                         : p.Exec(pn::kCreateContainer, {"R", "", "", "", ""});
        const pn::ContainerInstance* r = Record(rect);
        ok(result == 1 && r && r->ScrollHostWnd && IsWindow(r->ScrollHostWnd) && ScrollHostCount(rect) == 1,
           "%s: result %d, live scroll host %d", c.name, result, r && r->ScrollHostWnd && IsWindow(r->ScrollHostWnd));
        // The container was built with a vertical bar, mode 2, but the edit ends with mode 0.
        // Settings survive an edit only while the scroll host lives; over a stale record the edit
        // starts afresh.
        if (c.rebuild == pn::kEditBlocks)
            ok(BlockNames(r) == "A,B,C" && r->Orientation == 0 && r->ScrollbarMode == 0,
               "%s: blocks '%s', mode %d (a replaced record has the defaults)", c.name, BlockNames(r).c_str(),
               r ? r->ScrollbarMode : -1);
        // Messages reach the rectangle through one subclass, not a loop of two.
        SendMessageW(rect, WM_SIZE, 0, MAKELPARAM(300, 200));
        // RDW_UPDATENOW makes the erase and paint messages arrive before the call returns, so a
        // procedure that calls itself in a circle would show up here and not at some later point.
        RedrawWindow(rect, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ok(p.Exec(pn::kDestroyAll, {"R"}) == 1, "%s: destroy failed", c.name);
        ok(!Record(rect) && GetWindowLongPtrW(rect, GWLP_WNDPROC) == hostProc,
           "%s: after destroy the rectangle's procedure is %s", c.name,
           GetWindowLongPtrW(rect, GWLP_WNDPROC) == hostProc ? "the host's" : "not the host's");
    }

    // The host rebuilt its page: a new rectangle under the old name.
    p.Build("R", "Vertical", "Vertical", "8", kThree);
    p.h.DestroyPage();
    p.h.CreatePage(400, 300);
    HWND fresh = p.h.AddRectangle("R", 10, 10, 300, 200);
    // The name is known again but belongs to another window. Until the new rectangle has a
    // container of its own, the action must fail and not find the old record by name.
    ok(p.Exec(pn::kSetScrollPos, {"R", "50", ""}) == 0, "set position reached the closed page's container");
    ok(p.Exec(pn::kEditBlocks, {"R", ContentParameter(kThree)}) == 1 && BlockNames(Record(fresh)) == "A,B,C",
       "new rectangle under an old name: '%s'", BlockNames(Record(fresh)).c_str());
    // The edit made a container without gaps, so 300 of content in a height of 200 can scroll by
    // 100, and 50 is within range. Having no scroll bar does not prevent setting the position.
    ok(p.Exec(pn::kSetScrollPos, {"R", "50", ""}) == 1 && Record(fresh) && Record(fresh)->ScrollY == 50,
       "set position on the new container failed");
}

// A block is found by its exact name first, otherwise the text is read as an index. "C " matches
// no name and reads as 0, so block A is hidden. An index past the end changes nothing but still
// returns 1. For the action, only "hide" hides, ignoring case and outer spaces; other words show.
TEST(show_hide_block_targets) {
    Page p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("R", 10, 10, 300, 400);
    struct Case {
        const char* name;
        const char* block;
        const char* action;
        const char* hidden;  // flags of A, B, C afterwards, from all shown
    } cases[] = {
        {"by name", "B", "hide", "010"},
        {"action in capitals with spaces", "B", "  HIDE ", "010"},
        {"trailing space acts on block 0", "C ", "hide", "100"},
        {"misspelt name acts on block 0", "Bee", "hide", "100"},
        {"index", "2", "hide", "001"},
        {"out of range does nothing", "7", "hide", "000"},
        {"show", "B", "Show", "000"},
        {"empty action shows", "B", "", "000"},
        {"0 shows", "B", "0", "000"},
        {"other word shows", "B", "hidden", "000"},
    };
    for (const auto& c : cases) {
        p.Build("R", "Vertical", "Vertical", "0", kThree);
        // Cases that show need a hidden block first, otherwise "000" would also be the result of
        // an action that did nothing.
        if (std::string(c.action) != "hide" && std::string(c.action) != "  HIDE ")
            p.Exec(pn::kShowHideBlock, {"R", "B", "hide"});  // something to show again
        const int result = p.Exec(pn::kShowHideBlock, {"R", c.block, c.action});
        const pn::ContainerInstance* r = Record(rect);
        ok(result == 1 && HiddenFlags(r) == c.hidden, "%s ('%s', '%s'): result %d, hidden %s, expected %s", c.name,
           c.block, c.action, result, HiddenFlags(r).c_str(), c.hidden);
        // With B hidden and no gap, C moves up from 200 to 100 and takes its place.
        if (r && std::string(c.hidden) == "010") {
            ok(!IsWindowVisible(r->Blocks[1].HostWnd) && r->Blocks[2].LayoutTop == 100,
               "%s: hidden block still shown or still taking space (C at %d)", c.name, r->Blocks[2].LayoutTop);
        }
    }
}

// Four blocks of 200 in a view of 300 can scroll to 800 - 300 = 500. Without D the limit is 600 -
// 300 = 300, so the position has to come back by 200 or the view would end in empty space.
TEST(hiding_the_last_block_at_the_end_pulls_the_position_back) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("R", 10, 10, 300, 300);
    pn::ContainerInstance* r = p.Build("R", "Vertical", "Vertical", "0", {{"A", 200}, {"B", 200}, {"C", 200}, {"D", 200}});
    if (!ok(r != nullptr, "no container")) return;
    p.Exec(pn::kSetScrollPos, {"R", "bottom", ""});
    ok(r->ScrollY == 500, "bottom: %d, expected 500", r->ScrollY);
    ok(p.Exec(pn::kShowHideBlock, {"R", "D", "hide"}) == 1, "hide failed");
    // The stored position and the bar are separate values and have to move together, so both are
    // read.
    ok(r->ScrollY == 300 && GetScrollPos(r->ScrollHostWnd, SB_VERT) == 300,
       "after hiding the last block: ScrollY %d, bar %d, expected 300", r->ScrollY,
       GetScrollPos(r->ScrollHostWnd, SB_VERT));
    // C starts at 400 in the layout, and 400 - 300 puts it at 100 in the view.
    ok(r->Blocks[2].LayoutTop - r->ScrollY == 100, "C drawn at %d, expected 100", r->Blocks[2].LayoutTop - r->ScrollY);

    // The same across, where the container's own bar control follows.
    p.h.AddRectangle("H", 10, 320, 300, 150);
    pn::ContainerInstance* h =
        p.Build("H", "Horizontal", "Horizontal", "0", {{"A", 200}, {"B", 200}, {"C", 200}, {"D", 200}});
    // The horizontal bar is a window of its own, which is why its position is read with SB_CTL
    // below, not from the scroll host.
    if (!ok(h && h->HScrollBarWnd, "no horizontal container with a bar")) return;
    p.Exec(pn::kSetScrollPos, {"H", "", "right"});
    ok(h->ScrollX == 500, "right: %d, expected 500", h->ScrollX);
    p.Exec(pn::kShowHideBlock, {"H", "3", "hide"});
    ok(h->ScrollX == 300 && GetScrollPos(h->HScrollBarWnd, SB_CTL) == 300,
       "after hiding the last block across: ScrollX %d, bar %d, expected 300", h->ScrollX,
       GetScrollPos(h->HScrollBarWnd, SB_CTL));
}

// Blocks are looked up as for hiding, so a misspelt name such as "Zed" reads as 0 and removes A.
// "-1" is a readable number outside the range and removes nothing. All the cases return 1.
TEST(remove_block_targets) {
    Page p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("R", 10, 10, 300, 400);
    struct Case {
        const char* name;
        const char* block;
        const char* left;
    } cases[] = {
        {"by name", "B", "A,C"},
        {"by index", "2", "A,B"},
        {"trailing space removes block 0", "C ", "B,C"},
        {"misspelt name removes block 0", "Zed", "B,C"},
        {"out of range", "7", "A,B,C"},
        {"negative", "-1", "A,B,C"},
    };
    for (const auto& c : cases) {
        // Removal is permanent, so each case needs the three blocks built anew.
        p.Build("R", "Vertical", "Vertical", "0", kThree);
        const int result = p.Exec(pn::kRemoveBlock, {"R", c.block});
        const pn::ContainerInstance* r = Record(rect);
        ok(result == 1 && BlockNames(r) == c.left, "%s ('%s'): result %d, blocks '%s', expected '%s'", c.name,
           c.block, result, BlockNames(r).c_str(), c.left);
    }
}

TEST(destroy_all_targets) {
    Page p;
    if (!p.ready) return;
    HWND a = p.h.AddRectangle("A", 10, 10, 200, 200);
    HWND b = p.h.AddRectangle("B", 220, 10, 200, 200);
    HWND bare = p.h.AddRectangle("Bare", 430, 10, 200, 200);
    // Run again before each of the first three checks, because the check before it has destroyed
    // one or both containers.
    const auto both = [&] {
        p.Build("A", "Vertical", "Vertical", "8", kThree);
        p.Build("B", "Horizontal", "Both", "8", kThree);
    };
    both();
    // Spaces around the star are ignored. The scroll hosts are counted as well, since dropping the
    // records alone would leave their windows behind.
    ok(p.Exec(pn::kDestroyAll, {" * "}) == 1 && !Record(a) && !Record(b) && ScrollHostCount(a) == 0 &&
           ScrollHostCount(b) == 0,
       "' * ' left containers: A %p, B %p", static_cast<void*>(Record(a)), static_cast<void*>(Record(b)));
    both();
    ok(p.Exec(pn::kDestroyAll, {""}) == 1 && !Record(a) && !Record(b), "empty target left containers");
    both();
    ok(p.Exec(pn::kDestroyAll, {" A "}) == 1 && !Record(a) && BlockNames(Record(b)) == "A,B,C",
       "named rectangle: A %p, B blocks '%s'", static_cast<void*>(Record(a)), BlockNames(Record(b)).c_str());
    // Relies on B having survived the check above; it is not rebuilt here.
    ok(p.Exec(pn::kDestroyAll, {"Bare"}) == 1 && BlockNames(Record(b)) == "A,B,C" && !Record(bare),
       "a rectangle without container changed something");
}

// Hiding the host's window must not take the container apart. The same record, its position and
// its blocks have to be there when the window is shown again.
TEST(hidden_host_window_comes_back_with_its_container) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("R", 10, 10, 300, 300);
    pn::ContainerInstance* r = p.Build("R", "Vertical", "Vertical", "0", {{"A", 200}, {"B", 200}, {"C", 200}});
    if (!ok(r != nullptr, "no container")) return;
    // The content is 600 high in a view of 300, so 150 lies within the limit of 300 and is not
    // clamped.
    p.Exec(pn::kSetScrollPos, {"R", "150", ""});
    ok(p.Exec(pn::kHideHostWindow, {"R"}) == 1 && !IsWindowVisible(p.h.page()), "page still visible after hide");
    ok(Record(p.h.Object("R")) == r, "hiding replaced the container");
    ok(p.Exec(pn::kShowHostWindow, {"R"}) == 1 && IsWindowVisible(p.h.page()), "page not shown again");
    ok(Record(p.h.Object("R")) == r && r->ScrollY == 150 && BlockNames(r) == "A,B,C",
       "after show: same record %d, ScrollY %d, blocks '%s'", Record(p.h.Object("R")) == r, r->ScrollY,
       BlockNames(r).c_str());
    // IsWindowVisible also requires every parent to be visible, so this covers the page and
    // rectangle too. B starts at 200, and 200 - 150 = 50 shows that the scrolled layout survived.
    ok(IsWindowVisible(r->ScrollHostWnd) && IsWindowVisible(r->Blocks[0].HostWnd) &&
           r->Blocks[1].LayoutTop - r->ScrollY == 50,
       "after show: block B drawn at %d, expected 50", r->Blocks[1].LayoutTop - r->ScrollY);
}
