// Visible-block tracking under Wine: strict edges, hidden blocks never in
// view, several blocks entering in one update in index order, a block that
// leaves and returns, and the event only when the author has named a
// subroutine in "[pnVisibleSub]".
#include "container/scroll_position.h"
#include "container/content_loading.h"
#include "tests/container/container_fixture.h"
#include "tests/support/call_log.h"

#include <string>

namespace {

using pntest::ContainerBox;

// Image blocks of 100 pixels without margins or padding: block i spans
// [100 i, 100 i + 100).
std::vector<pn::BlockRecord> Strip(int count) {
    std::vector<pn::BlockRecord> blocks;
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = pntest::ImageBlock();
        b.BlockSize = 100;
        b.MinHeight = 0;
        b.Margin[0] = b.Margin[1] = 0;
        for (int& p : b.Pad) p = 0;
        blocks.push_back(b);
    }
    return blocks;
}

std::string Flags(const pn::ContainerInstance& c) {
    std::string s;
    for (const pn::BlockRecord& b : c.Blocks) s += b.InView ? '1' : '0';
    return s;
}

// The calls that tell the host of blocks coming into view.
pntest::CallLog EventCalls(const host::StandInHost& h) {
    return pntest::CallsStartingWith(h.calls, {"SetVar [pnVisibleBlock]=", "Script "});
}

// What the host is told for these indices, in order: "[pnVisibleBlock]" set
// to the index, then the subroutine run.
pntest::CallLog Events(std::initializer_list<int> indices, const std::string& sub) {
    pntest::CallLog calls;
    for (int i : indices) {
        calls.push_back("SetVar [pnVisibleBlock]=" + std::to_string(i));
        calls.push_back("Script GoSub \"" + sub + "\"");
    }
    return calls;
}

}  // namespace

TEST(edges_are_strict) {
    ContainerBox box(300, 200, 0, 2, 0);
    box.Load(Strip(6));
    if (!box.c) return;
    struct Case {
        int scrollY;
        const char* flags;
    } cases[] = {{0, "110000"}, {100, "011000"}, {101, "011100"}, {199, "011100"}, {400, "000011"}};
    for (const auto& k : cases) {
        pn::ScrollTo(*box.c, pn::ScrollAxis::Vertical, k.scrollY);
        ok(Flags(*box.c) == k.flags, "ScrollY %d: in view %s, expected %s", k.scrollY, Flags(*box.c).c_str(),
           k.flags);
    }
    // A hidden block is never in view, wherever its last layout put it.
    box.block(4).Hidden = 1;
    pn::UpdateVisibleBlocks(*box.c);
    ok(Flags(*box.c) == "000001", "hidden block: %s", Flags(*box.c).c_str());
}

TEST(events_in_index_order_and_again_on_return) {
    ContainerBox box(300, 200, 0, 2, 0);
    box.host.variables["[pnVisibleSub]"] = "  OnVisible ";
    box.Load(Strip(6));
    if (!box.c) return;
    ok(box.c->VisibleSub == L"OnVisible", "VisibleSub '%s'", pntest::Show(box.c->VisibleSub).c_str());
    ok_calls("at load", EventCalls(box.host), Events({0, 1}, "OnVisible"));

    box.host.calls.clear();
    SendMessageW(box.scrollHost(), WM_VSCROLL, SB_PAGEDOWN, 0);  // 200: blocks 2 and 3 enter, 0 and 1 leave
    SendMessageW(box.scrollHost(), WM_VSCROLL, SB_LINEUP, 0);    // 180: block 1 is back
    SendMessageW(box.scrollHost(), WM_VSCROLL, SB_LINEUP, 0);    // 160: nothing new
    SendMessageW(box.scrollHost(), WM_VSCROLL, SB_LINEDOWN, 0);  // 180
    SendMessageW(box.scrollHost(), WM_VSCROLL, SB_PAGEDOWN, 0);  // 380: 4 enters, 1 and 2 leave
    SendMessageW(box.scrollHost(), WM_VSCROLL, SB_PAGEUP, 0);    // 180: 1 and 2 are back
    ok_calls("scrolling", EventCalls(box.host), Events({2, 3, 1, 4, 5, 1, 2}, "OnVisible"));
}

TEST(no_event_unless_enabled) {
    struct Case {
        const char* name;
        const char* variable;  // null: not set
        bool scripts;
    } cases[] = {
        {"variable not set", nullptr, true},
        {"empty name", "", true},
        {"name that would close the quotes", "Bad\" & Run \"x", true},
        {"host without a script service", "OnVisible", false},
    };
    for (const auto& k : cases) {
        ContainerBox box(300, 200, 0, 2, 0);
        if (k.variable) box.host.variables["[pnVisibleSub]"] = k.variable;
        if (!k.scripts) pn::Module().Host.ScriptProcessor = nullptr;
        box.Load(Strip(3));
        if (!box.c) return;
        SendMessageW(box.scrollHost(), WM_VSCROLL, SB_PAGEDOWN, 0);
        ok(box.host.scripts.empty(), "%s: %d scripts", k.name, static_cast<int>(box.host.scripts.size()));
        ok_calls(k.name, pntest::CallsStartingWith(box.host.calls, {"SetVar [pnVisibleBlock]="}), {});
        ok(Flags(*box.c) == "011", "%s: flags %s", k.name, Flags(*box.c).c_str());
    }
}

TEST(subroutine_that_destroys_the_container) {
    // The host runs the subroutine inside the event; one that ends the
    // container must not leave the tracker or the scroll host on freed memory.
    ContainerBox box(300, 200, 0, 2, 0);
    box.host.variables["[pnVisibleSub]"] = "OnVisible";
    box.Load(Strip(6));
    if (!box.c) return;
    box.host.calls.clear();
    box.host.scripts.clear();
    box.host.onScript = [&box](const std::string&) {
        if (!box.c) return;
        pn::DestroyContainerInstance(box.c);
        box.c = nullptr;
    };
    SendMessageW(box.scrollHost(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120 * 5)), 0);
    pntest::Pump(0);
    ok(!box.c && box.host.scripts.size() == 1, "%d subroutine calls after the container went",
       static_cast<int>(box.host.scripts.size()));
}

TEST(content_loading_reads_the_subroutine) {
    ContainerBox box(300, 200, 0, 2, 0);
    if (!box.c) return;
    box.host.variables["[pnVisibleSub]"] = "Seen";
    const std::wstring block = L"Kind=1\nBlockSize=150\nMinHeight=0\nPad=0,0,0,0\nMargin=0,0\n";
    pn::LoadContainerContent(*box.c, L"<Meta>\nVersion=2\n\n<Block0>\n" + block + L"\n<Block1>\n" + block +
                                         L"\n<Block2>\n" + block);
    ok(box.c->BlockCount() == 3 && Flags(*box.c) == "110", "loaded %d blocks, in view %s", box.c->BlockCount(),
       Flags(*box.c).c_str());
    ok_calls("events at load", EventCalls(box.host), Events({0, 1}, "Seen"));
}

TEST(event_names_the_rectangle) {
    // Two containers share one subroutine; each event first tells which
    // rectangle raised it.
    ContainerBox box(300, 200, 0, 2, 0);
    if (!box.c) return;
    box.host.variables["[pnVisibleSub]"] = "OnVisible";
    HWND second = box.host.AddRectangle("Rect2", 10, 10, 300, 200);
    pn::ContainerInstance* other = pn::CreateContainerInstance(second, L"");
    if (!ok(other != nullptr, "no second container")) return;
    other->RectName = L"Rect2";
    other->ScrollbarMode = 2;
    box.host.calls.clear();
    box.Load(Strip(3));
    other->Blocks = Strip(3);
    for (pn::BlockRecord& b : other->Blocks) pn::CreateBlockWindows(*other, b);
    pn::LoadVisibilitySubroutine(*other);
    pn::LayoutContainer(*other);
    pn::UpdateVisibleBlocks(*other);
    std::string log;
    for (const std::string& line : box.host.calls)
        if (line.rfind("GetVar", 0) != 0) log += line + "|";
    const std::string expected =
        "SetVar [pnVisibleRect]=Rect1|SetVar [pnVisibleBlock]=0|Script GoSub \"OnVisible\"|"
        "SetVar [pnVisibleRect]=Rect1|SetVar [pnVisibleBlock]=1|Script GoSub \"OnVisible\"|"
        "SetVar [pnVisibleRect]=Rect2|SetVar [pnVisibleBlock]=0|Script GoSub \"OnVisible\"|"
        "SetVar [pnVisibleRect]=Rect2|SetVar [pnVisibleBlock]=1|Script GoSub \"OnVisible\"|";
    ok(log == expected, "callbacks '%s', expected '%s'", log.c_str(), expected.c_str());
    pn::DestroyContainerInstance(other);
}
