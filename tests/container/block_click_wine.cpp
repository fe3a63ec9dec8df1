// Linked image blocks and pictures through Panelora.dll as the host loads it:
// a click runs the block's subroutine, also one that destroys every
// container from inside the call; pictures stop with _nbMessage code 2 and
// come back only with the next initialisation.
#include "container/container_instance.h"
#include "host/action_table.h"
#include "tests/actions/action_fixture.h"
#include "tests/container/pixel_snapshot.h"
#include "tests/container/png_writer.h"

#include <string>

namespace {

using actiontest::Page;
using actiontest::Record;
using pntest::Hex;
using pntest::Near;

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }  // ASCII paths only

// One linked image block that shows the picture stretched over its whole
// client area, on a white background.
std::string LinkedPicture(const std::wstring& png) {
    // ~n separates the fields, and a doubled one closes a section. Padding, margin and border are
    // zero so that the picture and the client area coincide.
    return "<Meta>~nVersion=2~n~n<Block0>~nName=Logo~nKind=1~nImgPath=" + Narrow(png) +
           "~nImgLayout=1~nImgOpacity=255~nLinkSub=Details~nBg=FFFFFF~nBlockSize=80~nPad=0,0,0,0~nMargin=0,0~n"
           "BorderW=0~n~n";
}

// Gives null when the rectangle has no container record or the record holds no block, so check the
// result before sending messages to it. The handle is good only as long as that block's window
// exists.
HWND HostOfFirstBlock(HWND rect) {
    pn::ContainerInstance* c = Record(rect);
    return c && !c->Blocks.empty() ? static_cast<HWND>(c->Blocks[0].HostWnd) : nullptr;
}

std::wstring Picture() {
    const std::wstring path = pntest::ScratchFolder(L"pn_block_click") + L"blue.png";
    pntest::WriteSolidPng(path, 8, 8, 0xFF0000FF);
    return path;
}

COLORREF Centre(HWND wnd) {
    const pntest::Snapshot s(wnd);
    return s.At(s.w() / 2, s.h() / 2);
}

constexpr COLORREF kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

}  // namespace

TEST(click_runs_the_subroutine) {
    Page p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("R", 10, 10, 300, 200);
    p.Exec(pn::kCreateContainer, {"R", "0", "0", "0", "0"});
    p.Exec(pn::kEditBlocks, {"R", LinkedPicture(Picture())});
    HWND block = HostOfFirstBlock(rect);
    if (!ok(block != nullptr, "no block host")) return;
    // Drops the scripts recorded while the container was set up, so that the count of 1 belongs to
    // the click.
    p.h.scripts.clear();
    // SendMessageW returns only after the block has handled the message, so the variable and the
    // script can be checked straight away.
    SendMessageW(block, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ok(p.h.Variable("[pnClickedBlock]") == "Logo" && p.h.scripts.size() == 1 &&
           p.h.scripts[0] == "GoSub \"Details\"",
       "variable '%s', %u scripts, first '%s'", p.h.Variable("[pnClickedBlock]").c_str(),
       static_cast<unsigned>(p.h.scripts.size()), p.h.scripts.empty() ? "" : p.h.scripts[0].c_str());
}

TEST(subroutine_that_destroys_every_container) {
    Page p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("R", 10, 10, 300, 200);
    p.Exec(pn::kCreateContainer, {"R", "0", "0", "0", "0"});
    p.Exec(pn::kEditBlocks, {"R", LinkedPicture(Picture())});
    HWND block = HostOfFirstBlock(rect);
    if (!ok(block != nullptr, "no block host")) return;
    int destroyed = -1;
    // Runs inside the click's script call, while the block's window procedure is still on the
    // stack. The record and the window are gone when it returns, so the click handling must not
    // touch them afterwards.
    p.h.onScript = [&p, &destroyed](const std::string&) { destroyed = p.h.Exec(pn::kDestroyAll, {"*"}); };
    const LRESULT result = SendMessageW(block, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The callback refers to local variables and would destroy again on a later script, so it is
    // taken out before the library is used further.
    p.h.onScript = nullptr;
    pntest::Pump(0);
    ok(result == 0 && destroyed == 1 && !IsWindow(block) && !Record(rect),
       "result %ld, pnDestroyAll %d, block window alive %d, record %p", static_cast<long>(result), destroyed,
       IsWindow(block) != 0, static_cast<void*>(Record(rect)));
    // The library still works afterwards.
    ok(p.Exec(pn::kCreateContainer, {"R", "0", "0", "0", "0"}) == 1 && Record(rect) != nullptr,
       "a new container after the destroying click");
}

TEST(pictures_stop_with_code_2_until_initialised_again) {
    Page p;
    if (!p.ready) return;
    const std::wstring png = Picture();
    pntest::KeepUncovered(p.h.page());
    HWND rect = p.h.AddRectangle("R", 10, 10, 300, 200);
    // Creates the container and its block again on each call, so the white centre after code 2 is
    // judged on a newly built block and not on an old window.
    const auto build = [&] {
        p.Exec(pn::kCreateContainer, {"R", "0", "0", "0", "0"});
        p.Exec(pn::kEditBlocks, {"R", LinkedPicture(png)});
        return HostOfFirstBlock(rect);
    };
    HWND block = build();
    COLORREF got = block ? Centre(block) : CLR_INVALID;
    ok(Near(got, kBlue), "initialised: %s, expected the blue picture", Hex(got).c_str());

    p.h.Message(2);
    // Code 1 after code 2 must not switch the pictures back on; that is left to Init.
    p.h.Message(1);
    block = build();
    got = block ? Centre(block) : CLR_INVALID;
    ok(Near(got, kWhite), "after code 2 and code 1: %s, expected the white background only", Hex(got).c_str());

    // The block is not rebuilt here: the same window must show its picture again in the new
    // snapshot that Centre takes.
    p.h.Init(p.h.page());
    got = block ? Centre(block) : CLR_INVALID;
    ok(Near(got, kBlue), "initialised again: %s, expected the blue picture", Hex(got).c_str());
}
