// Containers on host rectangles: creation, the rectangle subclass and its
// private commands, lookup, and teardown that leaves the host's windows as
// they were. Calls panelora_core directly on a stand-in host's page.
#include "container/content_loading.h"
#include "container/rect_subclass.h"
#include "container/registry.h"
#include "container/scroll_host.h"
#include "container/window_names.h"
#include "demo/stand_in_host.h"
#include "container/content_loading.h"
#include "host/module_state.h"
#include "host/trace.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Content for tests that need loaded blocks: two with text and one of Kind 1 without. The block
// counts of 3 and the window count of 6 in the tests below depend on this text.
const wchar_t kThreeBlocks[] = LR"(<Meta>
Version=2

<Block0>
Name=Intro
RTF={\rtf1\ansi Hello}

<Block1>
Name=Pick
Selectable=1
RTF={\rtf1\ansi Select me}

<Block2>
Name=Logo
Kind=1
)";

// Flags DefWindowProc reads to skip WM_SIZE and WM_MOVE; not in every SDK.
constexpr UINT kNoClientSize = 0x0800, kNoClientMove = 0x1000;

// Tests compare this value before and after a container's life to tell whether the rectangle is
// subclassed and whether the host's procedure came back.
WNDPROC ProcOf(HWND wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)); }

// Returning TRUE keeps the enumeration going; FALSE would stop it at the first window.
BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

// Counts windows at every depth, because EnumChildWindows also visits the children of children.
// Zero therefore means that nothing at all is left below the window.
int Descendants(HWND wnd) {
    int n = 0;
    EnumChildWindows(wnd, CountChild, reinterpret_cast<LPARAM>(&n));
    return n;
}

// Keeps a copy of each string name, so the list stays valid after the enumeration and can be
// compared once the properties themselves are gone.
BOOL CALLBACK CollectProp(HWND, LPWSTR name, HANDLE, ULONG_PTR lp) {
    // Atoms come as small integers, names as pointers.
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF) reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(name);
    return TRUE;
}

// The names stand in the order the system enumerates them, and the destroy test compares two such
// lists element by element, order included.
std::vector<std::wstring> PropsOf(HWND wnd) {
    std::vector<std::wstring> names;
    EnumPropsExW(wnd, CollectProp, reinterpret_cast<LPARAM>(&names));
    return names;
}

// Counts the occupied slots only. A destroyed container leaves a null entry for reuse, so the size
// of the table says nothing about how many records live.
int LiveSlots() {
    int n = 0;
    for (pn::ContainerInstance* c : pn::RegistrySlots()) n += c != nullptr;
    return n;
}

// Creation and loading are two steps: the first makes the record and its scroll host, the second
// the blocks. Returns null without loading when creation fails, so callers check before they use
// the record.
pn::ContainerInstance* CreateLoaded(HWND rect, const wchar_t* content = kThreeBlocks) {
    pn::ContainerInstance* c = pn::CreateContainerInstance(rect, content);
    if (c) pn::LoadContainerContent(*c, content);
    return c;
}

// The host rectangle's procedure as a test sees it: records what reaches it.
std::vector<UINT> g_hostMessages;
// The procedure RecordingRectProc hands messages on to. It has to be the one that was on the
// rectangle before the recorder was installed, or the recorder would call itself.
WNDPROC g_stand_in_proc = nullptr;
LRESULT CALLBACK RecordingRectProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    g_hostMessages.push_back(msg);
    return CallWindowProcW(g_stand_in_proc, wnd, msg, wp, lp);
}

struct Page {
    host::StandInHost host;
    HWND page = nullptr;
    Page(int w = 400, int h = 300) { page = host.CreatePage(w, h, RGB(240, 240, 240)); }
    HWND Rect(const std::string& name, int x = 10, int y = 10, int w = 200, int h = 150,
              COLORREF color = RGB(255, 255, 255)) {
        HWND r = host.AddRectangle(name, x, y, w, h, color);
        pntest::Pump(0);
        return r;
    }
    // The destructor body runs before the members are destroyed, so the containers go while the
    // host and its rectangles still exist and the host's procedures can be put back.
    ~Page() { pn::DestroyAllContainers(); }
};

}  // namespace

// Uses empty content, so only what creation itself makes is looked at: the subclass, the styles,
// the scroll host and the record's sizes.
TEST(creation_builds_the_window_tree_on_the_rectangle) {
    Page p;
    HWND rect = p.Rect("Box");
    // Taken before creation for the failure message only; the check itself asks just whether both
    // clipping styles are set afterwards.
    const LONG_PTR styleBefore = GetWindowLongPtrW(rect, GWL_STYLE);
    pn::ContainerInstance* c = pn::CreateContainerInstance(rect, L"");
    if (!ok(c != nullptr, "creation on a live rectangle returned null\n")) return;

    ok(pn::InstanceOf(rect) == c, "rectangle PN_INST %p, expected %p\n", (void*)pn::InstanceOf(rect), (void*)c);
    ok(ProcOf(rect) == pn::RectSubclassProc, "rectangle not subclassed\n");
    const LONG_PTR style = GetWindowLongPtrW(rect, GWL_STYLE);
    // WS_CLIPCHILDREN keeps the rectangle's own painting off the scroll host that covers it.
    // Comparing the masked value with both flags fails if either one is missing.
    ok((style & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) == (WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
       "rectangle style %#lx (was %#lx), expected WS_CLIPCHILDREN|WS_CLIPSIBLINGS added\n", (long)style,
       (long)styleBefore);

    HWND sh = c->ScrollHostWnd;
    wchar_t cls[64] = L"";
    GetClassNameW(sh, cls, 64);
    ok(std::wstring(cls) == pn::kScrollHostClass, "scroll host class %s\n", pntest::Show(cls).c_str());
    ok(GetParent(sh) == rect, "scroll host parent %p, expected the rectangle %p\n", (void*)GetParent(sh),
       (void*)rect);
    // With this style the system paints the scroll host and its descendants through a buffer, from
    // bottom to top, which avoids flicker.
    ok((GetWindowLongPtrW(sh, GWL_EXSTYLE) & WS_EX_COMPOSITED) != 0, "scroll host lacks WS_EX_COMPOSITED\n");
    ok((GetWindowLongPtrW(sh, GWL_STYLE) & WS_VSCROLL) != 0, "scroll host lacks WS_VSCROLL\n");
    ok(pn::InstanceOf(sh) == c, "scroll host PN_INST %p, expected %p\n", (void*)pn::InstanceOf(sh), (void*)c);
    // A client rectangle starts at (0,0), so its right and bottom are the width and height the
    // scroll host has to fill.
    RECT client{}, r = pntest::RectInParent(sh);
    GetClientRect(rect, &client);
    ok(r.left == 0 && r.top == 0 && r.right == client.right && r.bottom == client.bottom,
       "scroll host at (%ld,%ld)-(%ld,%ld), expected (0,0)-(%ld,%ld)\n", r.left, r.top, r.right, r.bottom,
       client.right, client.bottom);
    ok(c->ClientWidth == client.right && c->ClientHeight == client.bottom, "client size %dx%d, expected %ldx%ld\n",
       c->ClientWidth, c->ClientHeight, client.right, client.bottom);
    // The front slot can be expected because each Page empties the registry when it goes. A
    // container left over by an earlier test would fail here.
    ok(LiveSlots() == 1 && pn::RegistrySlots().front() == c, "registry holds %d records, first %p\n", LiveSlots(),
       (void*)pn::RegistrySlots().front());
}

// Records the rectangle's procedure and properties before the container is made and demands the
// same values afterwards. A property left behind would still name the freed record.
TEST(destroy_gives_the_rectangle_back_exactly) {
    Page p;
    HWND rect = p.Rect("Box");
    const WNDPROC hostProc = ProcOf(rect);
    const std::vector<std::wstring> propsBefore = PropsOf(rect);
    pn::ContainerInstance* c = CreateLoaded(rect);
    if (!ok(c && c->BlockCount() == 3, "container with 3 blocks expected, got %d\n", c ? c->BlockCount() : -1))
        return;
    // Six is 1 scroll host, 3 block hosts and 2 text windows; the block of Kind 1 adds no text
    // window. More windows are accepted.
    ok(Descendants(rect) >= 6, "expected scroll host, 3 block hosts and 2 text windows, found %d windows\n",
       Descendants(rect));

    pn::DestroyContainerInstance(c);
    ok(ProcOf(rect) == hostProc, "procedure after destroy %p, expected the host's %p\n", (void*)ProcOf(rect),
       (void*)hostProc);
    ok(Descendants(rect) == 0, "%d windows left under the rectangle\n", Descendants(rect));
    const std::vector<std::wstring> props = PropsOf(rect);
    ok(props == propsBefore, "rectangle has %u properties after destroy, %u before (first: %s)\n",
       (unsigned)props.size(), (unsigned)propsBefore.size(), props.empty() ? "" : pntest::Show(props[0]).c_str());
    // The registry's slots and the separate live count are both checked, since a teardown could
    // update one and miss the other.
    ok(LiveSlots() == 0 && pn::LiveContainerCount() == 0, "registry %d, live count %d after destroy\n", LiveSlots(),
       pn::LiveContainerCount());
    // The rectangle still works as the host's own window.
    ok(SendMessageW(rect, pn::ContainerCommandMessage, pn::kCommandDestroy, 0) == 0, "private message answered\n");
}

// Covers two orders: a replacement made after the first container is gone, and a second record
// made while the first still holds the rectangle. In both, the recorded previous procedure has to
// be the host's.
TEST(second_container_on_a_rectangle_keeps_one_subclass) {
    Page p;
    HWND rect = p.Rect("Box");
    const WNDPROC hostProc = ProcOf(rect);

    // The way the actions replace a container: destroy, then create.
    pn::DestroyContainerInstance(pn::CreateContainerInstance(rect, L""));
    pn::ContainerInstance* second = pn::CreateContainerInstance(rect, L"");
    ok(second && second->PrevRectProc == hostProc, "replacement recorded %p, expected the host's %p\n",
       second ? (void*)second->PrevRectProc : nullptr, (void*)hostProc);
    pn::DestroyContainerInstance(second);
    ok(ProcOf(rect) == hostProc, "after replace and destroy: %p, expected %p\n", (void*)ProcOf(rect),
       (void*)hostProc);

    // A second record while the first still lives must not record the
    // plug-in's own procedure as the previous one: the rectangle would call
    // itself until the stack runs out.
    pn::ContainerInstance* a = pn::CreateContainerInstance(rect, L"");
    // At this moment the rectangle's procedure is RectSubclassProc, put there for the first
    // record. The second one therefore cannot simply record what it finds and has to end up with
    // the host's procedure.
    pn::ContainerInstance* b = pn::CreateContainerInstance(rect, L"");
    if (!ok(a && b, "two records expected\n")) return;
    ok(b->PrevRectProc == hostProc, "second record's previous procedure %p, expected the host's %p\n",
       (void*)b->PrevRectProc, (void*)hostProc);
    // The resize and the repaint send messages through the subclass and on to the recorded
    // procedure, which exercises the chain with two records alive.
    SetWindowPos(rect, nullptr, 0, 0, 180, 120, SWP_NOMOVE | SWP_NOZORDER);  // would recurse without the fix
    InvalidateRect(rect, nullptr, TRUE);
    pntest::Pump(20);
    // The older record goes first on purpose. The rectangle's property already names the newer
    // one, so this destroy must leave both the property and the subclass in place; only the last
    // destroy gives the procedure back.
    pn::DestroyContainerInstance(a);
    ok(pn::InstanceOf(rect) == b && ProcOf(rect) == pn::RectSubclassProc,
       "destroying the older record took the newer one's subclass away\n");
    pn::DestroyContainerInstance(b);
    ok(ProcOf(rect) == hostProc && pn::InstanceOf(rect) == nullptr, "after both: proc %p (host %p), PN_INST %p\n",
       (void*)ProcOf(rect), (void*)hostProc, (void*)pn::InstanceOf(rect));
}

namespace {

// A topmost window of its own colour over a part of the screen, as a
// tooltip, another program or a screen reader's focus box may be while a
// container is made.
class Cover {
public:
    // Takes screen coordinates, as a popup window needs. The window is shown without being
    // activated, so focus stays where it was, and UpdateWindow has it painted before the
    // constructor returns.
    Cover(const RECT& screen, COLORREF color) : brush_(CreateSolidBrush(color)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = brush_;
        wc.lpszClassName = L"PageColorCover";
        // Removes a registration of the same name if there is one; when there is none the call
        // just fails and changes nothing.
        UnregisterClassW(wc.lpszClassName, wc.hInstance);
        RegisterClassExW(&wc);
        wnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"",
                               WS_POPUP, screen.left, screen.top, screen.right - screen.left,
                               screen.bottom - screen.top, nullptr, nullptr, wc.hInstance, nullptr);
        ShowWindow(wnd_, SW_SHOWNOACTIVATE);
        UpdateWindow(wnd_);
    }
    // The window goes before its class, because a class cannot be unregistered while a window of
    // it exists.
    ~Cover() {
        if (wnd_) DestroyWindow(wnd_);
        UnregisterClassW(L"PageColorCover", GetModuleHandleW(nullptr));
        DeleteObject(brush_);
    }
    // The object owns a window and a brush; a copy would destroy them a second time.
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

private:
    HBRUSH brush_;
    HWND wnd_ = nullptr;
};

// Gives the rectangle in screen coordinates, the form Cover expects.
RECT ScreenRect(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return r;
}

}  // namespace

// Each case makes a container and compares the PageColor it recorded. The table sets an order of
// preference: what the rectangle prints of itself, then the page behind it, and the covered screen
// only when neither can be printed. White is the result when the screen has nothing to show
// either.
TEST(page_colour_is_what_the_page_paints_at_client_point_4_4) {
    // Every source has its own colour, so a wrong result also tells where it was read: kRect from
    // the rectangle, kPage from the page, kCover from the window on top, kWhite when no source was
    // left.
    const COLORREF kRect = RGB(200, 10, 20), kPage = RGB(30, 140, 60), kCover = RGB(250, 200, 0);
    const COLORREF kWhite = RGB(255, 255, 255);
    using host::PaintForm;
    struct Case {
        const char* name;
        PaintForm pageForm;
        PaintForm rectForm;
        COLORREF rectColor;
        bool covered;
        bool offScreen;
        COLORREF expected;
    };
    const Case cases[] = {
        {"rectangle painting when erased", PaintForm::Erase, PaintForm::Erase, kRect, false, false, kRect},
        {"rectangle painting when erased, covered", PaintForm::Erase, PaintForm::Erase, kRect, true, false, kRect},
        {"rectangle painting when painted, covered", PaintForm::Paint, PaintForm::Paint, kRect, true, false,
         kRect},
        {"see-through rectangle, page painting when erased, covered", PaintForm::Erase, PaintForm::Erase,
         host::kSeeThrough, true, false, kPage},
        {"see-through rectangle, page painting when painted, covered", PaintForm::Paint, PaintForm::Paint,
         host::kSeeThrough, true, false, kPage},
        // A rectangle that paints only into its own WM_PAINT context cannot
        // be asked: the screen shows it while nothing covers it, and under
        // a cover the page behind it is the best a print can tell.
        {"rectangle that cannot be printed", PaintForm::Erase, PaintForm::PaintOnly, kRect, false, false, kRect},
        {"rectangle that cannot be printed, covered", PaintForm::Paint, PaintForm::PaintOnly, kRect, true, false,
         kPage},
        // Nothing can be printed: the screen is the only witness left, cover
        // and all.
        {"nothing printable, covered", PaintForm::PaintOnly, PaintForm::PaintOnly, kRect, true, false, kCover},
        {"rectangle off the screen", PaintForm::Erase, PaintForm::Erase, kRect, false, true, kRect},
        {"nothing printable, off the screen", PaintForm::PaintOnly, PaintForm::PaintOnly, kRect, false, true,
         kWhite},
    };
    // One page for every case, repainted in each case's form: under Wine a
    // top-level window takes two seconds to move or to go. The cases off
    // the screen come last, so it moves once.
    host::StandInHost h;
    HWND page = h.CreatePage(400, 300, kPage);
    bool moved = false;
    for (const Case& k : cases) {
        // The page outlives the rounds, so its form has to be set again in each one, before the
        // repaint below.
        host::SetPaintForm(page, k.pageForm);
        // Takes away the rectangle of the round before, so that the name Box can be used again.
        h.DestroyRectangle("Box");
        // AddRectangle takes no form as an argument, so the host's member has to be set before the
        // call.
        h.paintForm = k.rectForm;
        HWND rect = h.AddRectangle("Box", 10, 10, 120, 80, k.rectColor);
        // The page moves out once and never comes back, so a case that needs the screen must stand
        // before the first off-screen one in the table.
        if (k.offScreen && !moved) SetWindowPos(page, nullptr, -5000, -5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        moved |= k.offScreen;
        // Repaints the page and its children at once, so the screen shows this round's colours
        // before a cover goes up or the container reads them.
        RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pntest::Pump(50);
        std::unique_ptr<Cover> cover;
        // The cover has exactly the rectangle's place on the screen and stays up until the
        // container has been made.
        if (k.covered) cover = std::make_unique<Cover>(ScreenRect(rect), kCover);
        if (cover) {
            // The premise: the screen at the point shows the cover.
            const bool shown = pntest::WaitUntil([&] { return pntest::ScreenPixel(rect, 4, 4) == kCover; }, 2000);
            ok(shown, "%s: the screen shows %06lx at the point, not the cover\n", k.name,
               static_cast<unsigned long>(pntest::ScreenPixel(rect, 4, 4)));
        }
        pn::ContainerInstance* c = pn::CreateContainerInstance(rect, L"");
        // PageColor is read right after creation, with the cover still up, so it shows what was
        // found under that condition. A failed creation is reported as colour 0 instead of
        // following a null pointer.
        ok(c && c->PageColor == k.expected, "%s: PageColor %06lx, expected %06lx\n", k.name,
           c ? static_cast<unsigned long>(c->PageColor) : 0ul, static_cast<unsigned long>(k.expected));
        cover.reset();
        // The containers go at the end of each round, before the next one destroys the rectangle
        // they stand on.
        pn::DestroyAllContainers();
    }
}

// Sends each code to a fresh container and checks three things: what became of the scroll host,
// that the answer is 0, and that the host's procedure never saw the message, not even for codes
// that do nothing.
TEST(private_commands_act_by_code) {
    struct Case {
        const char* name;
        WPARAM code;
        bool visibleAfter;
        bool refitted;
        bool destroyed;
    };
    // The code counts as a whole: 0x10001 has 1 in its low 16 bits, so a handler that cut it to a
    // word would hide the scroll host. 0 and 5 lie just outside the range that acts.
    const Case cases[] = {
        {"1 hides the scroll host", 1, false, false, false},
        {"2 shows it again", 2, true, false, false},
        {"3 destroys the container", 3, false, false, true},
        {"4 fits it to the rectangle", 4, true, true, false},
        {"0 does nothing", 0, true, false, false},
        {"5 does nothing", 5, true, false, false},
        {"0x10001 does nothing", 0x10001, true, false, false},
    };
    for (const Case& k : cases) {
        Page p;
        HWND rect = p.Rect("Box", 10, 10, 200, 150);
        // The recorder goes in before the container is made, so it becomes the procedure the
        // subclass records as previous and sees whatever the subclass passes on.
        g_stand_in_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(rect, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingRectProc)));
        pn::ContainerInstance* c = CreateLoaded(rect);
        if (!ok(c != nullptr, "%s: no container\n", k.name)) continue;
        HWND sh = c->ScrollHostWnd;
        // Hidden first, since a scroll host that was visible all along would not show whether code
        // 2 did anything.
        if (k.code == 2) ShowWindow(sh, SW_HIDE);
        MoveWindow(sh, 0, 0, 50, 40, FALSE);  // so that a fit shows
        // Drops what creation and the move sent, so the list holds only messages caused by the
        // command.
        g_hostMessages.clear();

        const LRESULT result = SendMessageW(rect, pn::ContainerCommandMessage, k.code, 0);
        ok(result == 0, "%s: result %ld, expected 0\n", k.name, (long)result);
        bool passedOn = false;
        for (UINT m : g_hostMessages) passedOn |= m == pn::ContainerCommandMessage;
        ok(!passedOn, "%s: the private message reached the host's procedure\n", k.name);
        // Code 3 frees the record, so from here on only the handle copied into sh may be used, and
        // the checks on size and visibility are skipped.
        if (k.destroyed) {
            ok(LiveSlots() == 0 && !IsWindow(sh) && ProcOf(rect) == RecordingRectProc,
               "%s: registry %d, scroll host alive %d, proc restored %d\n", k.name, LiveSlots(), IsWindow(sh),
               ProcOf(rect) == RecordingRectProc);
            continue;
        }
        ok(!!IsWindowVisible(sh) == k.visibleAfter, "%s: scroll host visible %d, expected %d\n", k.name,
           IsWindowVisible(sh), k.visibleAfter);
        const RECT r = pntest::RectInParent(sh);
        // The scroll host was shrunk to 50x40 before the command, so 200x150, the rectangle's full
        // size, can only come from a fit.
        const bool refitted = r.right == 200 && r.bottom == 150;
        ok(refitted == k.refitted, "%s: scroll host %ldx%ld, expected %s\n", k.name, r.right, r.bottom,
           k.refitted ? "200x150" : "50x40 unchanged");
    }
}

// First a real resize, then bare WM_WINDOWPOSCHANGED messages with the record set by hand, to show
// that the handler compares the rectangle's size with the recorded one.
TEST(resizing_the_rectangle_refits_only_on_a_real_size_change) {
    Page p;
    HWND rect = p.Rect("Box", 10, 10, 200, 150);
    pn::ContainerInstance* c = CreateLoaded(rect);
    if (!ok(c != nullptr, "no container\n")) return;

    // SetWindowPos on a window of the same thread sends its messages before it returns, so the new
    // sizes can be read without pumping.
    SetWindowPos(rect, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER);
    RECT r = pntest::RectInParent(c->ScrollHostWnd);
    ok(r.right == 260 && r.bottom == 180 && c->ClientWidth == 260 && c->ClientHeight == 180,
       "after resize to 260x180: scroll host %ldx%ld, client %dx%d\n", r.right, r.bottom, c->ClientWidth,
       c->ClientHeight);

    // WM_WINDOWPOSCHANGED alone, as a move or a z-order change sends it: the
    // recorded client size decides whether anything is redone.
    struct Case {
        const char* name;
        int rectW, rectH;      // the rectangle's real size
        int recordW, recordH;  // what the record believes
        bool refit;
    };
    // In the second case only the width differs, 100 recorded against 260 real, and one side is
    // enough for a refit. With a side of zero nothing is fitted, although the record of 100x100
    // differs as well.
    const Case cases[] = {
        {"unchanged size", 260, 180, 260, 180, false},
        {"record out of date", 260, 180, 100, 180, true},
        {"zero width", 0, 180, 100, 100, false},
        {"zero height", 260, 0, 100, 100, false},
    };
    for (const Case& k : cases) {
        // This is a real resize and may refit by itself. The scroll host's size and the record are
        // therefore set after it, so that only the message sent below can change them.
        SetWindowPos(rect, nullptr, 0, 0, k.rectW, k.rectH, SWP_NOMOVE | SWP_NOZORDER);
        MoveWindow(c->ScrollHostWnd, 0, 0, 30, 20, FALSE);
        c->ClientWidth = k.recordW;
        c->ClientHeight = k.recordH;
        WINDOWPOS pos{};
        pos.hwnd = rect;
        // The flags claim that nothing moved or changed size, so DefWindowProc adds no WM_SIZE or
        // WM_MOVE and a refit can only come from WM_WINDOWPOSCHANGED itself.
        pos.flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | kNoClientSize | kNoClientMove;
        SendMessageW(rect, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        r = pntest::RectInParent(c->ScrollHostWnd);
        // 30x20 is the size set above and matches no case's rectangle, so any other size means
        // that a fit took place.
        const bool refit = !(r.right == 30 && r.bottom == 20);
        ok(refit == k.refit, "%s: scroll host %ldx%ld, record %dx%d; expected %s\n", k.name, r.right, r.bottom,
           c->ClientWidth, c->ClientHeight, k.refit ? "a refit" : "no change");
        // A refit has to update the record too, here from 100 to 260, or the next message would
        // find a difference again.
        if (k.refit)
            ok(r.right == k.rectW && r.bottom == k.rectH && c->ClientWidth == k.rectW,
               "%s: refit to %ldx%ld, client width %d, expected %dx%d\n", k.name, r.right, r.bottom,
               c->ClientWidth, k.rectW, k.rectH);
    }
}

// The host may close its page without telling the plug-in. The record outlives its windows here,
// and clearing and destroying it must work on what is left.
TEST(host_destroying_the_page_first_leaves_nothing_dangling) {
    HWND rect = nullptr;
    {
        // The inner scope ends the first page before the second is made. Its destructor then runs
        // DestroyAllContainers on a registry that is already empty.
        Page p;
        rect = p.Rect("Box");
        pn::ContainerInstance* c = CreateLoaded(rect);
        ok(c && c->BlockCount() == 3, "container not loaded\n");
        p.host.DestroyPage();
        ok(!IsWindow(rect), "page destroy left the rectangle\n");
        // Clearing and destroying a record whose windows are gone must not
        // touch the stale handles.
        pn::ClearContainerBlocks(*c);
        ok(c->BlockCount() == 0 && c->ScrollHostWnd == nullptr, "clear kept %d blocks, scroll host %p\n",
           c->BlockCount(), (void*)c->ScrollHostWnd);
        pn::DestroyAllContainers();
        ok(LiveSlots() == 0, "%d records left\n", LiveSlots());
    }
    // A new page works as before.
    Page p2;
    HWND rect2 = p2.Rect("Box");
    pn::ContainerInstance* c2 = CreateLoaded(rect2);
    // A live text window in the first block shows that a complete container was built, not just a
    // record.
    ok(c2 && c2->BlockCount() == 3 && IsWindow(c2->Blocks[0].TextWnd), "container on a new page not built\n");
}

// Here the rectangle stays and keeps the subclass while the container's own windows vanish.
// Whichever way the record is then given up, the host's procedure has to come back and the
// rectangle must accept a new container.
TEST(host_destroying_only_the_scroll_host) {
    struct Case {
        const char* name;
        bool forgetFirst;  // what the actions do on a stale record
    };
    const Case cases[] = {{"forget, then destroy", true}, {"destroy directly", false}};
    for (const Case& k : cases) {
        Page p;
        HWND rect = p.Rect("Box");
        const WNDPROC hostProc = ProcOf(rect);
        pn::ContainerInstance* c = CreateLoaded(rect);
        if (!ok(c != nullptr, "%s: no container\n", k.name)) continue;
        // Destroys the block hosts and text windows as well, since they are descendants. The
        // record stays in the registry and the rectangle remains subclassed.
        DestroyWindow(c->ScrollHostWnd);
        // The scroll host takes the handles of itself and its children with it.
        ok(!pn::IsContainerAlive(*c) && c->Blocks[0].HostWnd == nullptr && c->Blocks[0].TextWnd == nullptr,
           "%s: record kept scroll host %p, block host %p, text %p\n", k.name, (void*)c->ScrollHostWnd,
           (void*)c->Blocks[0].HostWnd, (void*)c->Blocks[0].TextWnd);
        if (k.forgetFirst) {
            // Forgetting gives the rectangle back but does not free the record, so the destroy
            // below is still needed and has to cope with a rectangle that is already restored.
            pn::ForgetContainerWindows(*c);
            ok(ProcOf(rect) == hostProc, "%s: forgetting left the rectangle on %p, expected the host's %p\n",
               k.name, (void*)ProcOf(rect), (void*)hostProc);
        }
        pn::DestroyContainerInstance(c);
        ok(ProcOf(rect) == hostProc && pn::InstanceOf(rect) == nullptr,
           "%s: after destroy proc %p (host %p), PN_INST %p\n", k.name, (void*)ProcOf(rect), (void*)hostProc,
           (void*)pn::InstanceOf(rect));

        // Had the old subclass stayed on, the new record could have taken the plug-in's procedure
        // for the host's.
        pn::ContainerInstance* again = CreateLoaded(rect);
        ok(again && again->PrevRectProc == hostProc && again->BlockCount() == 3,
           "%s: new container recorded %p, expected the host's %p\n", k.name,
           again ? (void*)again->PrevRectProc : nullptr, (void*)hostProc);
        // Sends messages through the new chain; a recorded procedure that led back to the subclass
        // would recurse here.
        SetWindowPos(rect, nullptr, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER);
        pntest::Pump(20);
        pn::DestroyContainerInstance(again);
        ok(ProcOf(rect) == hostProc, "%s: after the last destroy proc %p, expected %p\n", k.name,
           (void*)ProcOf(rect), (void*)hostProc);
    }
}

namespace {
std::vector<std::wstring> g_trace;
// The sink for SetTraceSink. It keeps every line, so a test can look at the last one and report
// how many there were.
void RecordTrace(const std::wstring& line) { g_trace.push_back(line); }
}  // namespace

TEST(a_scroll_host_that_cannot_be_made_leaves_a_trace_line) {
    Page p;
    HWND rect = p.Rect("Box");
    const WNDPROC hostProc = ProcOf(rect);
    // Without its class the scroll host cannot be created; the class can go
    // only while no window of it is left.
    pn::DestroyAllContainers();
    // Makes sure the class exists even when no container was made before this test; otherwise the
    // unregistering below would fail for the wrong reason.
    pn::RegisterContainerClasses();
    if (!ok(UnregisterClassW(pn::kScrollHostClass, pn::ModuleInstanceHandle()) != 0,
            "scroll host class not unregistered (error %lu)\n", GetLastError()))
        return;
    g_trace.clear();
    // The sink is set for this one call and taken off directly afterwards, so the last line
    // recorded belongs to the failed creation.
    pn::SetTraceSink(&RecordTrace);
    pn::ContainerInstance* c = pn::CreateContainerInstance(rect, L"");
    pn::SetTraceSink(nullptr);
    const std::wstring expected = L"CreateWindowExW failed: PN_ScrollHost_v2, error=";
    const std::wstring line = g_trace.empty() ? L"" : g_trace.back();
    // Only the beginning is compared, because the error number may differ between systems. The
    // length check demands that something follows "error=".
    ok(c == nullptr && line.compare(0, expected.size(), expected) == 0 && line.size() > expected.size(),
       "record %p, trace '%s' (%u lines)\n", (void*)c, pntest::Show(line).c_str(), (unsigned)g_trace.size());
    // A creation that fails must leave no half-made state: the rectangle has the host's procedure
    // and no property, and no slot is taken.
    ok(ProcOf(rect) == hostProc && pn::InstanceOf(rect) == nullptr && LiveSlots() == 0,
       "after the failure: proc %p (host %p), PN_INST %p, %d records\n", (void*)ProcOf(rect), (void*)hostProc,
       (void*)pn::InstanceOf(rect), LiveSlots());

    // The class back, as the library registered it, for the cases after this one.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = pn::ScrollHostProc;
    // Windows looks a class up by name and module, so it has to be registered for the library's
    // own handle again, not for the test program's.
    wc.hInstance = pn::ModuleInstanceHandle();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = pn::kScrollHostClass;
    ok(RegisterClassExW(&wc) != 0, "scroll host class not registered again (error %lu)\n", GetLastError());
    // Building a full container proves that the class registered by hand serves the library, on
    // the same rectangle where creation failed before.
    c = CreateLoaded(rect);
    ok(c && c->BlockCount() == 3 && pn::IsContainerAlive(*c), "no container once the class is back\n");
}

TEST(containers_beyond_32_stay_reachable) {
    // The page holds the whole grid of 10 columns and 4 rows: the last rectangle starts at
    // (730,370) and ends at (800,480), inside 820x520.
    Page p(820, 520);
    std::vector<HWND> rects;
    std::vector<WNDPROC> procs;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "R" + std::to_string(i);
        rects.push_back(p.Rect(name, 10 + (i % 10) * 80, 10 + (i / 10) * 120, 70, 110));
        // Read before the container is made, so this is the host's procedure, which the count of
        // restored rectangles at the end is measured against.
        procs.push_back(ProcOf(rects.back()));
        pn::ContainerInstance* c = pn::CreateContainerInstance(rects.back(), L"");
        // The lookup below goes by RectName, which the test sets itself. Widening char by char is
        // enough because the names are plain ASCII.
        if (c) c->RectName = std::wstring(name.begin(), name.end());
    }
    ok(LiveSlots() == 40 && pn::RegistrySlots().size() >= 40, "registry holds %d of 40 (%u slots)\n", LiveSlots(),
       (unsigned)pn::RegistrySlots().size());
    // Indexes 32 and 33 are the 33rd and 34th containers, just past the boundary, and 39 is the
    // last. With no rectangle given, only the name can find them.
    for (int i : {32, 33, 39}) {
        const std::wstring name = L"R" + std::to_wstring(i);
        pn::ContainerInstance* found = pn::FindContainer(nullptr, name);
        ok(found && found->RectWnd == rects[static_cast<size_t>(i)], "container %d not found by name\n", i + 1);
        ok(pn::RegistrySlots()[static_cast<size_t>(i)] == found, "container %d not in creation order\n", i + 1);
    }
    // A freed slot is reused before the table grows again.
    const std::size_t slots = pn::RegistrySlots().size();
    // Empties a slot in the middle. The next container has to land in slot 5 with the table's size
    // unchanged, rather than be appended at the end.
    pn::DestroyContainerInstance(pn::RegistrySlots()[5]);
    pn::ContainerInstance* refill = pn::CreateContainerInstance(rects[5], L"");
    ok(pn::RegistrySlots()[5] == refill && pn::RegistrySlots().size() == slots,
       "refill went to another slot (table %u, was %u)\n", (unsigned)pn::RegistrySlots().size(), (unsigned)slots);

    pn::DestroyAllContainers();
    int restored = 0;
    // Adds 1 for each rectangle whose procedure is again the one read before its container was
    // made; all 40 must match, including the one that was refilled.
    for (std::size_t i = 0; i < rects.size(); ++i) restored += ProcOf(rects[i]) == procs[i];
    ok(LiveSlots() == 0 && restored == 40 && pn::LiveContainerCount() == 0,
       "after destroy-all: %d records, %d of 40 rectangles restored, live count %d\n", LiveSlots(), restored,
       pn::LiveContainerCount());
}

// Gives two records the same name and takes their scroll hosts away one after the other, to show
// the order in which a lookup chooses.
TEST(lookup_by_name_prefers_a_live_scroll_host) {
    Page p;
    HWND r1 = p.Rect("A", 10, 10, 100, 100), r2 = p.Rect("B", 120, 10, 100, 100);
    pn::ContainerInstance* first = pn::CreateContainerInstance(r1, L"");
    pn::ContainerInstance* second = pn::CreateContainerInstance(r2, L"");
    if (!ok(first && second, "two containers expected\n")) return;
    first->RectName = second->RectName = L"Shared";
    // The second record wins although it is later in slot order, because the rectangle passed in
    // is its own.
    ok(pn::FindContainer(r2, L"Shared") == second, "the rectangle's own record must win\n");
    ok(pn::FindContainer(nullptr, L"Shared") == first, "both alive: expected the first in slot order\n");
    DestroyWindow(first->ScrollHostWnd);
    ok(pn::FindContainer(nullptr, L"Shared") == second, "first's scroll host gone: expected the second\n");
    DestroyWindow(second->ScrollHostWnd);
    // With no live scroll host the lookup still returns a record instead of null, so a caller has
    // to ask IsContainerAlive before using its windows.
    ok(pn::FindContainer(nullptr, L"Shared") == first, "neither alive: expected the first\n");
    ok(pn::FindContainer(nullptr, L"") == nullptr && pn::FindContainer(nullptr, L"shared") == nullptr,
       "empty or differently cased name must find nothing\n");
}

TEST(text_windows_survive_the_last_container_and_a_released_library) {
    Page p;
    HWND rect = p.Rect("Box");
    // Loads and destroys the only container, so the library's handle is checked at a moment when
    // no text window needs it.
    pn::DestroyContainerInstance(CreateLoaded(rect));
    ok(pn::Module().RichEditLibrary != nullptr, "the RichEdit library was released with the last container\n");
    pn::ContainerInstance* c = CreateLoaded(rect);
    ok(c && c->BlockCount() == 3 && IsWindow(c->Blocks[0].TextWnd), "no text window after the last destroy\n");
    // The text windows have to be gone before the library is released below, because their window
    // procedure lives in it.
    pn::DestroyAllContainers();

    // Even when the library is not held any more, text windows get their class.
    if (pn::Module().RichEditLibrary) FreeLibrary(pn::Module().RichEditLibrary);
    // Cleared together with the release, so the next load cannot take the old handle for a library
    // that is still held.
    pn::Module().RichEditLibrary = nullptr;
    c = CreateLoaded(rect);
    // A handle that is set again shows that building the text windows loaded the library anew.
    ok(c && c->BlockCount() == 3 && IsWindow(c->Blocks[0].TextWnd) && pn::Module().RichEditLibrary != nullptr,
       "no text window once the library had been released\n");
}

namespace {
// Takes the record and block names off one window. EnumChildWindows does not visit the window it
// starts from, so the caller runs this for the rectangle separately.
BOOL CALLBACK DropRecordProps(HWND wnd, LPARAM) {
    RemovePropW(wnd, pn::kPropInstance);
    RemovePropW(wnd, pn::kPropBlock);
    return TRUE;
}
}  // namespace

// With ProcessDetaching set, the teardown may free its records but must neither destroy windows,
// restore the subclass nor pump messages. The checks look for a trace of each.
TEST(detach_releases_memory_without_touching_windows) {
    Page p;
    HWND rect = p.Rect("Box");
    const WNDPROC hostProc = ProcOf(rect);
    pn::ContainerInstance* c = CreateLoaded(rect);
    if (!ok(c && c->BlockCount() == 3, "no loaded container\n")) return;
    // The handles are copied because the record that holds them is freed by the teardown.
    HWND sh = c->ScrollHostWnd, text = c->Blocks[0].TextWnd;
    PostMessageW(p.page, WM_NULL, 0, 0);  // a pending message the teardown must not dispatch

    pn::Module().ProcessDetaching = true;
    pn::DestroyAllContainers();
    // Reset at once, so the Page's own teardown and the tests after this one take the normal path.
    pn::Module().ProcessDetaching = false;

    ok(LiveSlots() == 0 && pn::LiveContainerCount() == 0, "after detach: %d records, live count %d\n", LiveSlots(),
       pn::LiveContainerCount());
    // Here it is correct that the windows live on and the subclass stays: undoing either would
    // take a window function call.
    ok(IsWindow(sh) && IsWindow(text) && ProcOf(rect) == pn::RectSubclassProc,
       "a window function ran while detaching: scroll host %d, text %d, rectangle still subclassed %d\n",
       IsWindow(sh), IsWindow(text), ProcOf(rect) == pn::RectSubclassProc);
    MSG msg;
    // The posted message must still be in the queue. PM_REMOVE takes it out, so it does not reach
    // later pumping.
    ok(PeekMessageW(&msg, p.page, WM_NULL, WM_NULL, PM_REMOVE) != 0, "messages were pumped while detaching\n");

    // The windows now name freed records; take the names off so the page can
    // close here (a real detach leaves the host unloading the library).
    DropRecordProps(rect, 0);
    EnumChildWindows(rect, DropRecordProps, 0);
    // The record that knew the host's procedure is gone, so the test puts it back itself, after
    // the properties are off and nothing leads to the freed memory any more.
    SetWindowLongPtrW(rect, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProc));
}
