// Visibility events as a publication sees them through the actions: a hidden
// block never comes into view, and a horizontal container tests its blocks
// along its own axis, so only the blocks in its view are reported.
#include "tests/actions/action_fixture.h"

#include <string>
#include <vector>

using actiontest::Page;
using actiontest::Record;

namespace {

// The calls that tell the host of blocks coming into view.
pntest::CallLog EventCalls(const host::StandInHost& h) {
    return pntest::CallsStartingWith(h.calls, {"SetVar [pnVisibleBlock]=", "Script "});
}

pntest::CallLog Events(const std::vector<int>& indices, const std::string& sub) {
    pntest::CallLog calls;
    for (int i : indices) {
        calls.push_back("SetVar [pnVisibleBlock]=" + std::to_string(i));
        calls.push_back("Script GoSub \"" + sub + "\"");
    }
    return calls;
}

// Blocks of 100 pixels named B0, B1, ...
std::vector<pntest::SizedBlock> Hundreds(int count) {
    std::vector<pntest::SizedBlock> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back({"B" + std::to_string(i), 100});
    return blocks;
}

// The blocks of 100 pixels, laid side by side from 0, that a view of
// [from, from + width) shows at least a pixel of.
std::vector<int> InView(int from, int width, int count) {
    std::vector<int> shown;
    for (int i = 0; i < count; ++i)
        if (100 * i + 100 > from && 100 * i < from + width) shown.push_back(i);
    return shown;
}

}  // namespace

TEST(hidden_block_never_comes_into_view) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("V", 10, 10, 300, 300);
    p.h.variables["[pnVisibleSub]"] = "Seen";
    pn::ContainerInstance* c = p.Build("V", "Vertical", "Vertical", "0", Hundreds(10));
    if (!ok(c != nullptr && c->ClientHeight == 300, "container %p, client height %d", static_cast<void*>(c),
            c ? c->ClientHeight : -1))
        return;
    ok_calls("at load", EventCalls(p.h), Events({0, 1, 2}, "Seen"));

    // Block 5 hidden: the view from block 4 on shows 4, 6 and 7, and 5, with
    // the place its last layout gave it inside that view, is not among them.
    p.h.calls.clear();
    ok(p.Exec(pn::kShowHideBlock, {"V", "B5", "Hide"}) == 1, "hiding B5 failed");
    ok(p.Exec(pn::kGoToBlock, {"V", "B4"}) == 1, "going to B4 failed");
    ok(c->ScrollY == 400, "ScrollY %d, expected 400", c->ScrollY);
    ok_calls("hide 5, go to 4", EventCalls(p.h), Events({4, 6, 7}, "Seen"));
    ok(!c->Blocks[5].InView, "the hidden block counts as in view");

    // Shown again where the view is, it comes into view then, and only it.
    p.h.calls.clear();
    ok(p.Exec(pn::kShowHideBlock, {"V", "B5", "Show"}) == 1, "showing B5 failed");
    ok_calls("show 5", EventCalls(p.h), Events({5}, "Seen"));
}

TEST(horizontal_container_reports_the_blocks_in_its_view) {
    Page p(900, 400);
    if (!p.ready) return;
    constexpr int kBlocks = 10000;
    p.h.AddRectangle("H", 10, 10, 650, 200);
    p.h.variables["[pnVisibleSub]"] = "Strip";
    pn::ContainerInstance* c = p.Build("H", "Horizontal", "Horizontal", "0", Hundreds(kBlocks));
    if (!ok(c != nullptr && c->BlockCount() == kBlocks, "container with %d blocks", c ? c->BlockCount() : -1)) return;
    const int width = c->ClientWidth;
    ok(width == 650, "client width %d, expected 650", width);
    // Before, every block of the strip was "in view" at its first update:
    // one subroutine call per block.
    ok_calls("first update", EventCalls(p.h), Events(InView(0, width, kBlocks), "Strip"));

    struct Step {
        const char* name;
        int scrollX;
        std::vector<int> entered;
    } steps[] = {
        {"to 1000", 1000, InView(1000, width, kBlocks)},
        {"60 further: one block enters at the right", 1060, {17}},
        {"to the end", 100 * kBlocks - width, InView(100 * kBlocks - width, width, kBlocks)},
    };
    for (const Step& s : steps) {
        p.h.calls.clear();
        ok(p.Exec(pn::kSetScrollPos, {"H", "", std::to_string(s.scrollX)}) == 1, "%s: scroll failed", s.name);
        ok(c->ScrollX == s.scrollX, "%s: ScrollX %d, expected %d", s.name, c->ScrollX, s.scrollX);
        ok_calls(s.name, EventCalls(p.h), Events(s.entered, "Strip"));
    }
}
