// What the action tests share: a stand-in host with Panelora.dll loaded, a
// page of named rectangles, content texts of fixed-size blocks, and read-only
// access to a container's record through the rectangle's "PN_INST" (the test
// is built with the same compiler and headers as the DLL).
#pragma once

#include "container/container_instance.h"
#include "demo/stand_in_host.h"
#include "host/action_table.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <string>
#include <vector>

namespace actiontest {

// One block of a fixture: image blocks without a picture have exactly the
// size they are given, so the layout's numbers are known in advance.
struct FixtureBlock {
    std::string name;
    int size;
};

// The parameter form of a content text of image blocks with no padding,
// margins or border.
inline std::string ContentParameter(const std::vector<FixtureBlock>& blocks) {
    std::string text = "<Meta>~nVersion=2~n~n";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        text += "<Block" + std::to_string(i) + ">~nName=" + blocks[i].name + "~nKind=1~nBlockSize=" +
                std::to_string(blocks[i].size) + "~nMinHeight=1~nPad=0,0,0,0~nMargin=0,0~nBorderW=0~n~n";
    }
    return text;
}

inline pn::ContainerInstance* Record(HWND rect) {
    return rect ? static_cast<pn::ContainerInstance*>(GetPropW(rect, L"PN_INST")) : nullptr;
}

inline std::string BlockNames(const pn::ContainerInstance* c) {
    if (!c) return "<no container>";
    std::string names;
    for (const pn::BlockRecord& b : c->Blocks) {
        if (!names.empty()) names += ",";
        names += pntest::Show(b.Name);
    }
    return names;
}

inline std::string HiddenFlags(const pn::ContainerInstance* c) {
    std::string flags;
    if (c)
        for (const pn::BlockRecord& b : c->Blocks) flags += b.Hidden ? '1' : '0';
    return flags;
}

// The host started and a page shown; every test makes its own.
struct Page {
    host::StandInHost h;
    bool ready = false;

    Page(int width = 700, int height = 500) {
        ready = host::StartHost(h);
        if (!ok(ready, "Panelora.dll could not be loaded (error %lu)", GetLastError())) return;
        h.CreatePage(width, height);
    }
    ~Page() {
        if (!ready) return;
        h.Exec(pn::kDestroyAll, {"*"});
        h.DestroyPage();
        h.Message(2);
        h.Unload();
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    int Exec(int id, const std::vector<std::string>& params) { return h.Exec(id, params); }

    // pnCreateContainer then pnEditBlocks, as a publication's page script does.
    pn::ContainerInstance* Build(const std::string& rect, const std::string& orientation, const std::string& bars,
                                 const std::string& gap, const std::vector<FixtureBlock>& blocks) {
        Exec(pn::kCreateContainer, {rect, orientation, bars, "0", gap});
        Exec(pn::kEditBlocks, {rect, ContentParameter(blocks)});
        return Record(h.Object(rect));
    }
};

}  // namespace actiontest
