// The keyboard and screen readers on linked image blocks, through
// Panelora.dll as the host loads it: Tab order over blocks far out of view,
// Enter and Space against a click in the host's call log, the focus
// rectangle on screen, and the names and link role that accessibility
// tools read.
#include "container/container_instance.h"
#include "tests/actions/action_fixture.h"
#include "tests/container/pixel_snapshot.h"

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

using actiontest::Page;
using actiontest::Record;

struct Block {
    std::string name;
    std::string sub;  // empty: not linked
};

// Image blocks without a picture, each exactly 100 pixels high.
std::string Content(const std::vector<Block>& blocks) {
    // The text separates lines with ~n and sections with an empty line, so each section below ends
    // in an extra ~n.
    std::string text = "<Meta>~nVersion=2~n~n";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The section number is the index in the list, and the tests use that same index into
        // r->Blocks. Names and link targets go in verbatim, without escaping, so a ~n inside one
        // would end its line early. Zero padding, margins and borders keep the positions simple:
        // block i starts at i * 100.
        text += "<Block" + std::to_string(i) + ">~nName=" + blocks[i].name + "~nKind=1~nBlockSize=100~nMinHeight=1~n"
                "Pad=0,0,0,0~nMargin=0,0~nBorderW=0~nBg=FFFFFF~n";
        // An unlinked block gets no LinkSub line at all, rather than one with an empty value.
        if (!blocks[i].sub.empty()) text += "LinkSub=" + blocks[i].sub + "~n";
        text += "~n";
    }
    return text;
}

// Thirty blocks in a 300-pixel view; the linked ones at 1, 12 (far below)
// and 29 (the last, with a name the subroutine check refuses).
std::vector<Block> Strip() {
    // At 100 pixels each, the strip is 3000 pixels high: block 12 covers 1200 to 1300 and block 29
    // covers 2900 to 3000. From the top of a 300-pixel view, neither can be reached without
    // scrolling.
    std::vector<Block> blocks;
    for (int i = 0; i < 30; ++i) blocks.push_back({"B" + std::to_string(i), ""});
    blocks[1] = {"Logo", "Details"};
    blocks[12] = {"Far", "Second"};
    // The quote goes through Content unchanged. Block 29 therefore takes part in the Tab order
    // like the other linked blocks, while its action is expected to produce no callback.
    blocks[29] = {"Last", "Bad\"Sub"};
    return blocks;
}

// Holds one page with one container "R", built from the given blocks and already focused. When the
// page is not ready or the container was not created, r stays null, so a test has to check r
// before it calls any other member: they dereference it unconditionally.
struct Keys {
    Page p;
    pn::ContainerInstance* r = nullptr;

    explicit Keys(const std::vector<Block>& blocks) {
        if (!p.ready) return;
        p.h.AddRectangle("R", 10, 10, 300, 300);
        p.Exec(pn::kCreateContainer, {"R", "Vertical", "Vertical", "0", "0"});
        p.Exec(pn::kEditBlocks, {"R", Content(blocks)});
        r = Record(p.h.Object("R"));
        // A click on the container gives it the focus.
        if (r) SendMessageW(r->ScrollHostWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        pntest::Pump(0);
    }
    // Can be null for a block far from the view, so scroll or Tab to the block before using its
    // window.
    HWND host(int i) const { return r->Blocks[static_cast<std::size_t>(i)].HostWnd; }
    // The key as the focused window gets it, with Shift held or not in the
    // thread's key state (what GetKeyState reads while the key is handled).
    void Press(WPARAM key, bool shift = false) {
        // A sent message does not change the key state, so Shift has to be put into the thread's
        // table by hand. The table is read first so that the other keys keep their state.
        BYTE state[256] = {};
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        // SendMessageW returns after the window procedure has handled the key, so Shift can be
        // cleared right afterwards. The message skips the dialog manager: a Tab arrives here even
        // when WM_GETDLGCODE would have let it go on to the next control.
        SendMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
        pntest::Pump(0);
    }
    // Asks as the dialog manager does, with the pending message behind lParam, so that the answer
    // can depend on the key. Shift is not part of that message; a caller that wants Shift+Tab sets
    // the key state first.
    LRESULT DialogCode(WPARAM key) const {
        MSG m{};
        m.hwnd = r->ScrollHostWnd;
        m.message = WM_KEYDOWN;
        m.wParam = key;
        return SendMessageW(r->ScrollHostWnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&m));
    }
    // The block is wholly inside the view, in the record and on screen.
    bool InView(int i) const {
        // Checks two things that could disagree: the record's position in the content against
        // ScrollY, and the window's real rectangle in its parent. With a client height of 300,
        // block 12 (1200 to 1300) passes the first check for ScrollY from 1000 to 1200.
        const pn::BlockRecord& b = r->Blocks[static_cast<std::size_t>(i)];
        const RECT placed = pntest::RectInParent(b.HostWnd);
        return b.LayoutTop >= r->ScrollY && b.LayoutTop + b.LayoutHeight <= r->ScrollY + r->ClientHeight &&
               placed.top >= 0 && placed.bottom <= r->ClientHeight && IsWindowVisible(b.HostWnd);
    }
    // The host's callbacks, one line each, that a block's action produced.
    std::string Log() const {
        // Every line is followed by a bar, the last one too, and no callbacks give an empty
        // string. Clear p.h.calls before the action, or earlier callbacks are included.
        std::string out;
        for (const std::string& line : p.h.calls) out += line + "|";
        return out;
    }
};

}  // namespace

// The steps share one container, and each starts from the focus the previous one left, so their
// order matters. Forward the focus goes 1, 12, 29, none, then 1 again; backward it goes none, 29,
// 12, 1. At either end the dialog code drops DLGC_WANTTAB for that direction, which lets the key
// leave the container.
TEST(tab_order_reaches_blocks_far_out_of_view) {
    Keys k(Strip());
    if (!ok(k.r != nullptr, "no container")) return;
    ok(GetFocus() == k.r->ScrollHostWnd, "the click did not give the container the focus");
    struct Step {
        const char* name;
        bool shift;
        int focus;  // expected FocusBlock afterwards; -1: none
        LRESULT tabCode;  // what WM_GETDLGCODE then adds for the same key
    } steps[] = {
        {"first Tab", false, 1, DLGC_WANTTAB},
        {"to the block far below", false, 12, DLGC_WANTTAB},
        {"to the last block", false, 29, 0},
        {"past the last: the key goes on", false, -1, DLGC_WANTTAB},
        {"starts again at the first", false, 1, DLGC_WANTTAB},
        {"Shift+Tab before the first: the key goes on", true, -1, DLGC_WANTTAB},
        {"Shift+Tab from none: the last", true, 29, DLGC_WANTTAB},
        {"Shift+Tab back up", true, 12, DLGC_WANTTAB},
        {"Shift+Tab to the first", true, 1, 0},
    };
    for (const Step& s : steps) {
        k.Press(VK_TAB, s.shift);
        ok(k.r->FocusBlock == s.focus, "%s: focus on block %d, expected %d", s.name, k.r->FocusBlock, s.focus);
        // With -1 there is no block to look up, and the index would be out of range.
        if (s.focus >= 0)
            ok(k.InView(s.focus), "%s: block %d at %d+%d not in the view at %d", s.name, s.focus,
               static_cast<int>(k.r->Blocks[s.focus].LayoutTop), static_cast<int>(k.r->Blocks[s.focus].LayoutHeight),
               static_cast<int>(k.r->ScrollY));
        // Press has already cleared Shift, so it is set again for the question about the next Tab.
        // On block 1 the answer depends on it: Tab is wanted because 12 follows, Shift+Tab is not.
        BYTE state[256] = {};
        GetKeyboardState(state);
        state[VK_SHIFT] = s.shift ? 0x80 : 0;
        SetKeyboardState(state);
        const LRESULT code = k.DialogCode(VK_TAB) & DLGC_WANTTAB;
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
        ok(code == s.tabCode, "%s: dialog code for the next Tab 0x%lx, expected 0x%lx", s.name,
           static_cast<unsigned long>(code), static_cast<unsigned long>(s.tabCode));
    }
    // The last step left the focus on block 1, which these two checks and the Escape below rely
    // on.
    ok((k.DialogCode(VK_RETURN) & DLGC_WANTMESSAGE) && (k.DialogCode(VK_ESCAPE) & DLGC_WANTMESSAGE),
       "a focused block does not ask for Enter and Escape");
    k.Press(VK_ESCAPE);
    ok(k.r->FocusBlock == -1, "Escape left the focus on block %d", k.r->FocusBlock);
    ok(!(k.DialogCode(VK_RETURN) & DLGC_WANTMESSAGE), "Enter is still wanted without a focused block");

    // Losing the keyboard focus takes the rectangle away too.
    k.Press(VK_TAB);
    // A block is focused again first, since Escape has just removed the focus and the check would
    // otherwise pass without testing anything.
    SetFocus(k.p.h.page());
    ok(k.r->FocusBlock == -1, "the focus left, the rectangle stayed on block %d", k.r->FocusBlock);
}

// Five blocks make 500 pixels in a 300-pixel view, so there is room to scroll and an unchanged
// ScrollY means something. The expected 0x81 contains neither DLGC_WANTTAB (2) nor
// DLGC_WANTMESSAGE (4), so Tab, Enter and Escape stay with the dialog.
TEST(tab_without_linked_blocks_is_as_before) {
    Keys k({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}});
    if (!ok(k.r != nullptr, "no container")) return;
    k.p.h.calls.clear();
    const int before = k.r->ScrollY;
    k.Press(VK_TAB);
    k.Press(VK_RETURN);
    k.Press(VK_SPACE);
    const LRESULT code = k.DialogCode(VK_TAB);
    ok(k.r->FocusBlock == -1 && k.r->ScrollY == before && k.p.h.calls.empty() && code == 0x81,
       "focus %d, position %d (was %d), %zu callbacks, dialog code 0x%lx (expected 0x81)", k.r->FocusBlock,
       static_cast<int>(k.r->ScrollY), before, k.p.h.calls.size(), static_cast<unsigned long>(code));
    // Here lParam is 0, so the handler has to answer without a message to look at.
    ok(SendMessageW(k.r->ScrollHostWnd, WM_GETDLGCODE, 0, 0) == 0x81, "dialog code without a message changed");
}

TEST(enter_and_space_do_what_a_click_does) {
    struct Case {
        const char* name;
        int block;
        int tabs;
        const char* expected;
    } cases[] = {
        {"linked block", 1, 1, "SetVar [pnClickedBlock]=Logo|Script GoSub \"Details\"|"},
        {"far block", 12, 2, "SetVar [pnClickedBlock]=Far|Script GoSub \"Second\"|"},
        {"name the check refuses", 29, 3, ""},
    };
    // Each case gets a new container, so the number of Tabs counts from no focus: one reaches
    // block 1, two reach 12, three reach 29.
    for (const Case& c : cases) {
        Keys k(Strip());
        if (!ok(k.r != nullptr, "%s: no container", c.name)) return;
        for (int i = 0; i < c.tabs; ++i) k.Press(VK_TAB);
        if (!ok(k.r->FocusBlock == c.block, "%s: focus on %d, expected %d", c.name, k.r->FocusBlock, c.block))
            continue;
        k.p.h.calls.clear();
        SendMessageW(k.host(c.block), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        const std::string click = k.Log();
        // The click is checked against the fixed text before it serves as the reference for the
        // keys. Otherwise a click and a key that both did nothing would agree and pass.
        ok(click == c.expected, "%s: click gave '%s', expected '%s'", c.name, click.c_str(), c.expected);
        for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_SPACE}}) {
            k.p.h.calls.clear();
            k.Press(key);
            ok(k.Log() == click, "%s: %s gave '%s', the click '%s'", c.name, key == VK_RETURN ? "Enter" : "Space",
               k.Log().c_str(), click.c_str());
        }
    }
}

TEST(focus_rectangle_on_screen) {
    Keys k(Strip());
    if (!ok(k.r != nullptr, "no container")) return;
    pntest::KeepUncovered(k.p.h.page());
    // Press sends its key to whichever window has the focus, so the container must hold it before
    // the first Tab.
    SetFocus(k.r->ScrollHostWnd);
    // The dotted rectangle inverts some pixels of its top edge, two pixels in.
    const auto dotted = [&](int block) {
        // Counts the pixels in row 2 that are not white, the background Content sets, leaving out
        // four columns at each side. A dotted line colours just part of the row, hence the
        // threshold of 20 instead of the full width. The zero count before any Tab shows that
        // nothing else draws in that row.
        const pntest::Snapshot s(k.host(block));
        int inverted = 0;
        for (int x = 4; x < s.w() - 4; ++x)
            if (!pntest::Near(s.At(x, 2), RGB(255, 255, 255))) ++inverted;
        return inverted;
    };
    ok(dotted(1) == 0, "a rectangle before any Tab: %d pixels", dotted(1));
    k.Press(VK_TAB);
    ok(dotted(1) > 20, "after Tab: %d pixels of the rectangle on block 1", dotted(1));
    k.Press(VK_TAB);
    ok(dotted(12) > 20, "after the second Tab: %d pixels on block 12", dotted(12));
    ok(dotted(1) == 0, "block 1 kept %d pixels of the rectangle", dotted(1));
    k.Press(VK_ESCAPE);
    ok(dotted(12) == 0, "after Escape: %d pixels on block 12", dotted(12));
}

namespace {

using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using SysFreeStringFn = void(WINAPI*)(BSTR);

// The defaults describe a failed read: hr stays E_FAIL when a library or function cannot be
// loaded, and a role of -1 matches no expected role.
struct Readback {
    HRESULT hr = E_FAIL;
    long role = -1;
    long state = 0;
    std::wstring name;
};

// Reads role, state and name from the window's client object, finding the system functions at run
// time. A property that cannot be read keeps its default, while hr tells just whether the object
// itself was obtained.
Readback ReadAccessible(HWND wnd) {
    Readback out;
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
    auto fromWindow = oleacc ? reinterpret_cast<AccessibleObjectFromWindowFn>(
                                   reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")))
                             : nullptr;
    auto freeString = oleaut ? reinterpret_cast<SysFreeStringFn>(
                                   reinterpret_cast<void*>(GetProcAddress(oleaut, "SysFreeString")))
                             : nullptr;
    if (!fromWindow || !freeString) return out;
    IAccessible* acc = nullptr;
    out.hr = fromWindow(wnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&acc));
    if (FAILED(out.hr) || !acc) return out;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT v{};
    // A role may also come back as a string, so the number is read only when the variant says it
    // holds one.
    if (SUCCEEDED(acc->get_accRole(self, &v)) && v.vt == VT_I4) out.role = v.lVal;
    v = VARIANT{};
    if (SUCCEEDED(acc->get_accState(self, &v)) && v.vt == VT_I4) out.state = v.lVal;
    BSTR name = nullptr;
    // The call can succeed without giving a name, hence the null test. The caller owns the
    // returned string and frees it once it has been copied.
    if (SUCCEEDED(acc->get_accName(self, &name)) && name) {
        out.name = name;
        freeString(name);
    }
    acc->Release();
    return out;
}

std::wstring WindowText(HWND wnd) {
    wchar_t text[256] = {};
    // Text beyond 255 characters is cut off, and a failed call leaves the buffer empty.
    GetWindowTextW(wnd, text, 256);
    return text;
}

}  // namespace

TEST(names_and_link_role_for_screen_readers) {
    Keys k(Strip());
    if (!ok(k.r != nullptr, "no container")) return;
    // Blocks far from the view have no windows until they come near: each is
    // scrolled into view first (through the library, as a script would), so
    // its window is the one a reader would meet.
    for (int i = 0; i < k.r->BlockCount(); ++i) {
        const pn::BlockRecord& b = k.r->Blocks[static_cast<std::size_t>(i)];
        if (!k.host(i)) k.p.Exec(pn::kSetScrollPos, {"R", std::to_string(b.LayoutTop), ""});
        // The placeholder matches no block name, so a window that is still missing after the
        // scroll shows up as a failed comparison instead of a call on a null handle.
        const std::wstring text = k.host(i) ? WindowText(k.host(i)) : L"(no window)";
        ok(text == b.Name, "block %d: window text '%s', expected '%s'", i, pntest::Show(text).c_str(),
           pntest::Show(b.Name).c_str());
    }
    // Back at the top, blocks 0 and 1 are in view again; the reads below need their windows.
    k.p.Exec(pn::kSetScrollPos, {"R", "top", ""});

    // The result is kept because a successful call, including one that finds COM already
    // initialised on this thread, has to be balanced by CoUninitialize at the end.
    const HRESULT com = CoInitialize(nullptr);
    struct Case {
        const char* name;
        int block;
        long role;
        const wchar_t* accName;
    } cases[] = {
        {"linked block", 1, ROLE_SYSTEM_LINK, L"Logo"},
        {"block without a link", 0, ROLE_SYSTEM_CLIENT, L"B0"},
    };
    for (const Case& c : cases) {
        const Readback got = ReadAccessible(k.host(c.block));
        if (!ok(SUCCEEDED(got.hr), "%s: AccessibleObjectFromWindow failed 0x%08lx", c.name,
                static_cast<unsigned long>(got.hr)))
            continue;
        ok(got.role == c.role, "%s: role %ld, expected %ld", c.name, got.role, c.role);
        ok(got.name == c.accName, "%s: name '%s', expected '%s'", c.name, pntest::Show(got.name).c_str(),
           pntest::Show(std::wstring(c.accName)).c_str());
        // The linked state is compared in both directions: a link without it fails, and so does a
        // plain block that has it.
        const bool linked = (got.state & STATE_SYSTEM_LINKED) != 0;
        ok(linked == (c.role == ROLE_SYSTEM_LINK), "%s: state 0x%lx", c.name, got.state);
    }

    // The focus rectangle is the focus a reader reports.
    k.Press(VK_TAB);
    const Readback focused = ReadAccessible(k.host(1));
    ok(focused.state & STATE_SYSTEM_FOCUSED, "the block with the rectangle: state 0x%lx", focused.state);

    // The default action runs what a click runs, from the message loop.
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    // ReadAccessible releases its object before returning, so the action needs an object of its
    // own.
    auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    IAccessible* acc = nullptr;
    if (fromWindow &&
        SUCCEEDED(fromWindow(k.host(1), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&acc))) &&
        acc) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        k.p.h.calls.clear();
        const HRESULT hr = acc->accDoDefaultAction(self);
        // Taken before any message is pumped: the log must still be empty when accDoDefaultAction
        // returns, and the callbacks may arrive only during the Pump that follows. An action run
        // inside the call would fail here even if its callbacks were right.
        const bool beforePump = k.p.h.calls.empty();
        pntest::Pump(50);
        ok(SUCCEEDED(hr) && beforePump && k.Log() == "SetVar [pnClickedBlock]=Logo|Script GoSub \"Details\"|",
           "default action 0x%08lx, callbacks inside the call %d, then '%s'", static_cast<unsigned long>(hr),
           !beforePump, k.Log().c_str());
        // The object has to be released before CoUninitialize below.
        acc->Release();
    }
    if (SUCCEEDED(com)) CoUninitialize();
}
