// A block's windows and the three text behaviours: selectable text with its
// context menu, plain text that hands the focus to the container, transparent
// text over the block's background. Calls panelora_core directly.
#include "container/content_loading.h"
#include "container/gdiplus_binding.h"
#include "container/registry.h"
#include "container/text_windows.h"
#include "container/window_names.h"
#include "demo/stand_in_host.h"
#include "tests/container/png_writer.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <richedit.h>

#include <string>

namespace {

// Block 2 is transparent: a text block with a background picture (the file
// need not exist for the text window's behaviour).
const wchar_t kFourKinds[] = LR"(<Block0>
Name=Plain
Bg=F0E0D0
RTF={\rtf1\ansi Plain}

<Block1>
Name=Pick
Selectable=1
RTF={\rtf1\ansi Select me please}

<Block2>
Name=Glass
BgImgPath=C:\nowhere\back.png
RTF={\rtf1\ansi .}

<Block3>
Name=Logo
Kind=1
)";

// Read through the W function because a Unicode window then gives its real procedure address. For
// a window of the other character set the system may return a handle instead, which would not
// compare equal to a function.
WNDPROC ProcOf(HWND wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)); }

// Gives an empty string when the call fails, for instance for a null window when nothing has the
// focus, so it can be used directly in failure messages. Names longer than 63 characters are cut.
std::wstring ClassOf(HWND wnd) {
    wchar_t cls[64] = L"";
    GetClassNameW(wnd, cls, 64);
    return cls;
}

// A host page with one rectangle and a container built on it. The host is declared first and so is
// destroyed last: the destructor body ends the containers while the host and its windows still
// exist.
struct Page {
    host::StandInHost host;
    HWND page = nullptr, rect = nullptr;
    pn::ContainerInstance* c = nullptr;
    // The order matters: the page and rectangle must exist before the container is created on the
    // rectangle, and content is loaded only into a container that was created. On failure c stays
    // null, which ready() reports.
    explicit Page(const wchar_t* content, COLORREF rectColor = RGB(255, 255, 255)) {
        page = host.CreatePage(400, 420, RGB(240, 240, 240));
        rect = host.AddRectangle("Box", 10, 10, 300, 400, rectColor);
        pntest::Pump(20);
        c = pn::CreateContainerInstance(rect, content);
        if (c) pn::LoadContainerContent(*c, content);
        // The tests read the keyboard focus and pixels from the screen, so the page is brought to
        // the front and painted before any check runs.
        SetForegroundWindow(page);
        UpdateWindow(page);
        pntest::Pump(50);
    }
    // Ends all containers, not only c, so nothing is left over for the next test.
    ~Page() { pn::DestroyAllContainers(); }
    // False for a missing container as well as for a wrong block count. Tests return early on
    // false because they index Blocks without further checks.
    bool ready(int blocks) const { return c && c->BlockCount() == blocks; }
};

}  // namespace

// Checks the window tree and the subclassing from the outside: class, parent, properties, styles,
// window procedure and event mask for one block of each kind.
TEST(each_block_gets_the_windows_of_its_kind) {
    Page p(kFourKinds);
    if (!ok(p.ready(4), "expected 4 blocks, got %d\n", p.c ? p.c->BlockCount() : -1)) return;

    struct Case {
        const char* name;
        int index;
        bool text;
        DWORD exStyle;  // of WS_EX_NOACTIVATE | WS_EX_TRANSPARENT
        WNDPROC proc;
    };
    // Only selectable text may be activated, so it has neither extended bit; transparent text has
    // both. The image row's last two values are not used, since that case ends before the text
    // checks.
    const Case cases[] = {
        {"plain text", 0, true, WS_EX_NOACTIVATE, pn::PlainTextProc},
        {"selectable text", 1, true, 0, pn::SelectableTextProc},
        {"transparent text", 2, true, WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, pn::TransparentTextProc},
        {"image", 3, false, 0, nullptr},
    };
    const DWORD kTextStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY;
    for (const Case& k : cases) {
        // Taken by reference because the block property is compared with the address of this very
        // record; a copy would have another address.
        pn::BlockRecord& b = p.c->Blocks[static_cast<size_t>(k.index)];
        HWND host = b.HostWnd;
        ok(ClassOf(host) == pn::kBlockHostClass && GetParent(host) == p.c->ScrollHostWnd,
           "%s: block host class %s, parent %p (scroll host %p)\n", k.name, pntest::Show(ClassOf(host)).c_str(),
           (void*)GetParent(host), (void*)p.c->ScrollHostWnd);
        ok(GetPropW(host, pn::kPropInstance) == p.c && GetPropW(host, pn::kPropBlock) == &b,
           "%s: block host PN_INST %p PN_BLK %p, expected %p %p\n", k.name, GetPropW(host, pn::kPropInstance),
           GetPropW(host, pn::kPropBlock), (void*)p.c, (void*)&b);
        // An image block must have neither a recorded text window nor any child window of its
        // host.
        if (!k.text) {
            ok(b.TextWnd == nullptr && GetWindow(host, GW_CHILD) == nullptr, "%s: has a text window\n", k.name);
            continue;
        }
        HWND text = b.TextWnd;
        // Wine registers the class as "RichEdit50W"; class names compare without case.
        ok(lstrcmpiW(ClassOf(text).c_str(), L"RICHEDIT50W") == 0 && GetParent(text) == host, "%s: text class %s, parent %p (host %p)\n",
           k.name, pntest::Show(ClassOf(text)).c_str(), (void*)GetParent(text), (void*)host);
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(text, GWL_STYLE));
        // Extra style bits are allowed, only missing ones fail. The message prints just the
        // missing bits, kTextStyle & ~style.
        ok((style & kTextStyle) == kTextStyle, "%s: style %#lx lacks %#lx\n", k.name, (unsigned long)style,
           (unsigned long)(kTextStyle & ~style));
        // Masked to the two bits of interest, so other extended styles do not affect the
        // comparison.
        const DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(text, GWL_EXSTYLE)) &
                         (WS_EX_NOACTIVATE | WS_EX_TRANSPARENT);
        ok(ex == k.exStyle, "%s: extended style bits %#lx, expected %#lx\n", k.name, (unsigned long)ex,
           (unsigned long)k.exStyle);
        ok(ProcOf(text) == k.proc && GetPropW(text, pn::kPropOrigProc) != nullptr,
           "%s: procedure %p (expected %p), PN_ORIGPROC %p\n", k.name, (void*)ProcOf(text), (void*)k.proc,
           GetPropW(text, pn::kPropOrigProc));
        // Compared for equality: the resize request must be on and every other notification off.
        const LRESULT mask = SendMessageW(text, EM_GETEVENTMASK, 0, 0);
        ok(mask == ENM_REQUESTRESIZE, "%s: event mask %#lx, expected ENM_REQUESTRESIZE\n", k.name, (long)mask);
    }
}

// Two blocks have the same Bg, but the second sets BgTransparent and must show the rectangle's
// colour instead. Bg is read as red, green, blue, so 20C040 is RGB(0x20, 0xC0, 0x40). A COLORREF
// keeps red in the low byte, so a failure message prints that colour as 40c020.
TEST(text_background_is_the_block_colour_or_the_sampled_page_colour) {
    const wchar_t content[] = LR"(<Block0>
Bg=20C040
RTF={\rtf1\ansi .}

<Block1>
Bg=20C040
BgTransparent=1
RTF={\rtf1\ansi .}
)";
    Page p(content, RGB(200, 30, 30));
    if (!ok(p.ready(2), "expected 2 blocks\n")) return;
    // The page turns blue later; the text keeps the colour sampled at creation.
    SetWindowLongPtrW(p.rect, GWLP_USERDATA, static_cast<LONG_PTR>(RGB(0, 0, 255)));
    InvalidateRect(p.rect, nullptr, TRUE);
    UpdateWindow(p.page);
    pntest::Pump(50);

    struct Case {
        const char* name;
        int index;
        COLORREF expected;
    };
    const Case cases[] = {{"own colour", 0, RGB(0x20, 0xC0, 0x40)}, {"page colour", 1, RGB(200, 30, 30)}};
    for (const Case& k : cases) {
        HWND text = p.c->Blocks[static_cast<size_t>(k.index)].TextWnd;
        RECT rc{};
        GetClientRect(text, &rc);
        UpdateWindow(text);
        // Right of the one-character text, where only the background shows.
        const COLORREF got = pntest::ScreenPixel(text, rc.right - 4, rc.bottom / 2);
        ok(got == k.expected, "%s: text background %06lx, expected %06lx (text %ldx%ld)\n", k.name,
           (unsigned long)got, (unsigned long)k.expected, rc.right, rc.bottom);
    }
}

// Plain text passes the focus to the scroll host, transparent text to its own block host, and
// selectable text keeps it.
TEST(focus_follows_the_kind_of_text) {
    Page p(kFourKinds);
    if (!ok(p.ready(4), "expected 4 blocks\n")) return;
    struct Case {
        const char* name;
        int index;
        UINT message;  // WM_SETFOCUS through SetFocus, or a click
        HWND expected;
    };
    // WM_SETFOCUS here only selects the SetFocus branch below; the message itself is never sent by
    // hand.
    const Case cases[] = {
        {"click on plain text", 0, WM_LBUTTONDOWN, p.c->ScrollHostWnd},
        {"focus to plain text", 0, WM_SETFOCUS, p.c->ScrollHostWnd},
        {"focus to selectable text", 1, WM_SETFOCUS, p.c->Blocks[1].TextWnd},
        {"focus to transparent text", 2, WM_SETFOCUS, p.c->Blocks[2].HostWnd},
    };
    for (const Case& k : cases) {
        // Each case starts with the focus on the page, so a result left by the case before cannot
        // pass for a new one.
        SetFocus(p.page);
        HWND text = p.c->Blocks[static_cast<size_t>(k.index)].TextWnd;
        if (k.message == WM_LBUTTONDOWN) {
            SendMessageW(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            // The release follows the press so that no button state or mouse capture carries over
            // into the next case.
            SendMessageW(text, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        } else {
            SetFocus(text);
        }
        // Pending messages run before the focus is read, so a hand-over that is posted rather than
        // done at once is counted too.
        pntest::Pump(10);
        ok(GetFocus() == k.expected, "%s: focus on %p (%s), expected %p\n", k.name, (void*)GetFocus(),
           pntest::Show(ClassOf(GetFocus())).c_str(), (void*)k.expected);
    }
    // Plain text offers no selection by dragging.
    HWND plain = p.c->Blocks[0].TextWnd;
    // A move with the left button held is what would extend a selection. Equal ends mean an empty
    // selection, wherever the caret stands.
    SendMessageW(plain, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 5));
    DWORD start = 1, end = 1;
    SendMessageW(plain, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ok(start == end, "dragging over plain text selected %lu..%lu\n", (unsigned long)start, (unsigned long)end);
    // The low word is the hit-test code and the high word the mouse message that caused the
    // request. A result of 1 means the window has dealt with the cursor itself, which stops
    // further processing.
    LRESULT cursor = SendMessageW(plain, WM_SETCURSOR, reinterpret_cast<WPARAM>(plain), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ok(cursor == 1, "WM_SETCURSOR on plain text returned %ld, expected 1\n", (long)cursor);
}

namespace {

// A clipboard that cannot be opened gives "<unavailable>", while one without Unicode text gives an
// empty string, so the two differ in a failure message. The handle belongs to the clipboard and is
// only unlocked, never freed.
std::wstring ClipboardText() {
    std::wstring out;
    if (!OpenClipboard(nullptr)) return L"<unavailable>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            out = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

void SetClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // The size includes the terminating null: "sentinel" takes 9 characters, 18 bytes. The memory
    // must be movable for the clipboard.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (h) {
        memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(h);
        // Once this succeeds the system owns the memory, so it is not freed here.
        SetClipboardData(CF_UNICODETEXT, h);
    }
    CloseClipboard();
}

// What the driver callback notes while the menu is open. The checks read it afterwards, when the
// menu is gone.
struct MenuSeen {
    bool shown = false;
    bool copyGrayed = false;
    int items = 0;
    RECT where{};
};

}  // namespace

// Opens the menu as a click or the keyboard would, picks an item with keys, then checks the menu's
// state, its place, the selection and the clipboard.
TEST(selectable_text_context_menu) {
    Page p(kFourKinds);
    if (!ok(p.ready(4), "expected 4 blocks\n")) return;
    HWND text = p.c->Blocks[1].TextWnd;  // "Select me please"

    struct Case {
        const char* name;
        int selStart, selEnd;
        bool fromKeyboard;
        WPARAM key;  // moves to the item chosen before Enter: VK_UP = last item, VK_DOWN = first
        bool copyGrayed;
        const wchar_t* clipboard;
        bool expectAll;  // else the selection stays selStart..selEnd
    };
    // Copy is grayed exactly where the selection is empty (3..3 and 7..7). In "Select me please"
    // the range 0..6 is the word "Select", which Copy must put on the clipboard. Select All must
    // leave the sentinel there.
    const Case cases[] = {
        {"nothing selected, Select All", 3, 3, false, VK_UP, true, L"sentinel", true},
        {"a word selected, Copy", 0, 6, false, VK_DOWN, false, L"Select", false},
        {"from the keyboard, Select All", 7, 7, true, VK_UP, true, L"sentinel", true},
    };
    // What selecting everything gives in this control (it counts the final
    // paragraph mark).
    DWORD allStart = 0, allEnd = 0;
    SendMessageW(text, EM_SETSEL, 0, -1);
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&allStart), reinterpret_cast<LPARAM>(&allEnd));
    for (const Case& k : cases) {
        // Reset for each case; otherwise the "Select" copied by the second case would still be
        // there in the third, which expects no copy.
        SetClipboardText(L"sentinel");
        SendMessageW(text, EM_SETSEL, k.selStart, k.selEnd);
        // WM_CONTEXTMENU carries screen coordinates, so the client point is converted. The menu's
        // top left corner is later expected exactly there.
        POINT click{30, 12};
        ClientToScreen(text, &click);
        POINTL at{};
        // A rich edit control takes a pointer for the result in wParam and the character index in
        // lParam, unlike a plain edit control. The result is in client coordinates.
        SendMessageW(text, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), k.selStart);
        POINT caret{at.x, at.y};
        ClientToScreen(text, &caret);

        MenuSeen seen;
        int step = 0;
        // The menu runs its own message loop inside the SendMessageW below, so the test can only
        // act through this callback. Returning true asks for another call, false ends the driving.
        // It must be set up before the message is sent.
        pntest::ModalDriver driver([&] {
            // #32768 is the system's window class for popup menus. Until such a window is visible
            // the callback just waits for its next turn; if none ever appears, the driver's
            // time-out reports it.
            HWND menuWnd = FindWindowW(L"#32768", nullptr);
            if (!menuWnd || !IsWindowVisible(menuWnd)) return true;
            // The first turn with a visible menu records its state and moves the highlight, a
            // later one presses Enter. The state has to be read now because the menu is gone after
            // Enter.
            if (step++ == 0) {
                HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
                seen.shown = true;
                // A count of -1 marks a menu window that gave no menu handle, which differs from
                // an empty menu with 0 items.
                seen.items = menu ? GetMenuItemCount(menu) : -1;
                seen.copyGrayed = menu && (GetMenuState(menu, pn::kMenuCopy, MF_BYCOMMAND) & MF_GRAYED);
                GetWindowRect(menuWnd, &seen.where);
                PostMessageW(menuWnd, WM_KEYDOWN, k.key, 0);
                return true;
            }
            PostMessageW(menuWnd, WM_KEYDOWN, VK_RETURN, 0);
            return false;
        });
        // An lParam of -1 is the system's sign that the menu was asked for from the keyboard, so
        // there is no mouse position to use.
        const LPARAM lp = k.fromKeyboard ? -1 : MAKELPARAM(click.x, click.y);
        const LRESULT r = SendMessageW(text, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text), lp);
        ok(r == 0 && !driver.timedOut(), "%s: result %ld, menu timed out %d\n", k.name, (long)r, driver.timedOut());
        ok(seen.shown && seen.items == 3, "%s: menu shown %d with %d items, expected 3\n", k.name, seen.shown,
           seen.items);
        ok(seen.copyGrayed == k.copyGrayed, "%s: Copy grayed %d, expected %d\n", k.name, seen.copyGrayed,
           k.copyGrayed);
        // From the keyboard the menu must open at the selection's start: for 7..7 that is the
        // position of the "m" in "me".
        const POINT expectAt = k.fromKeyboard ? caret : click;
        ok(seen.where.left == expectAt.x && seen.where.top == expectAt.y,
           "%s: menu at (%ld,%ld), expected (%ld,%ld)\n", k.name, seen.where.left, seen.where.top, expectAt.x,
           expectAt.y);
        DWORD start = 0, end = 0;
        SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // After Select All the range must match the one the control itself reported earlier,
        // rather than the text's length of 16.
        const DWORD wantStart = k.expectAll ? allStart : static_cast<DWORD>(k.selStart);
        const DWORD wantEnd = k.expectAll ? allEnd : static_cast<DWORD>(k.selEnd);
        ok(start == wantStart && end == wantEnd, "%s: selection %lu..%lu, expected %lu..%lu\n", k.name,
           (unsigned long)start, (unsigned long)end, (unsigned long)wantStart, (unsigned long)wantEnd);
        const std::wstring clip = ClipboardText();
        ok(clip == k.clipboard, "%s: clipboard '%s', expected '%s'\n", k.name, pntest::Show(clip).c_str(),
           pntest::Show(std::wstring(k.clipboard)).c_str());
    }
}

namespace {

// Stands in for the block host's background: left of x = 60 red, right of it
// blue, and green below y = 50, all in block host coordinates, so that a
// wrong origin shows as a wrong colour.
WNDPROC g_hostProc = nullptr;
LRESULT CALLBACK PatternHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Both messages carry the device context in wParam, so the same pattern serves a parent asked
    // to print itself and one erasing its own background.
    if (msg == WM_PRINTCLIENT || msg == WM_ERASEBKGND) {
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT rc{};
        GetClientRect(wnd, &rc);
        // The upper 50 pixels are split at x = 60, and the third rectangle fills the full width
        // below them.
        const RECT parts[] = {{0, 0, 60, 50}, {60, 0, rc.right, 50}, {0, 50, rc.right, rc.bottom}};
        const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)};
        for (int i = 0; i < 3; ++i) {
            HBRUSH b = CreateSolidBrush(colors[i]);
            FillRect(dc, &parts[i], b);
            DeleteObject(b);
        }
        // Nonzero tells the sender that the background has been drawn.
        return 1;
    }
    // Validates the window without drawing over the pattern. BeginPaint itself sends WM_ERASEBKGND
    // when an erase is pending, and the pattern is drawn then.
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    return CallWindowProcW(g_hostProc, wnd, msg, wp, lp);
}

bool RunningOnWine() {
    // Wine's ntdll exports this function and the one of Windows does not.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The colour the window's WM_ERASEBKGND leaves at a client point.
COLORREF ErasedPixel(HWND wnd, POINT at) {
    RECT rc{};
    GetClientRect(wnd, &rc);
    HDC screen = GetDC(wnd);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the window's context, not from the memory one: a new memory context holds a 1x1
    // monochrome bitmap, and a bitmap compatible with it would have no colours.
    HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    const LRESULT erased = SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    // CLR_INVALID stands for a window that did not erase; GetPixel also gives it for a point
    // outside the bitmap. It equals no real colour, so the caller's comparison fails.
    const COLORREF c = erased ? GetPixel(mem, at.x, at.y) : CLR_INVALID;
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(wnd, screen);
    return c;
}

}  // namespace

TEST(transparent_text_shows_the_block_background) {
    const wchar_t content[] = LR"(<Block0>
Name=Glass
BgImgPath=C:\nowhere\back.png
BlockSize=140
Pad=20,20,20,20
RTF={\rtf1\ansi .}
)";
    Page p(content);
    if (!ok(p.ready(1), "expected 1 block\n")) return;
    pn::BlockRecord& b = p.c->Blocks[0];
    // The replaced procedure is kept because PatternHostProc passes all other messages on to it.
    g_hostProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(b.HostWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PatternHostProc)));

    struct Case {
        const char* name;
        int hostTop;   // block host's top in the scroll host: below 0 is partly scrolled out
        POINT inHost;  // a point of the block host covered by the text window
        COLORREF expected;
    };
    // The points lie on different sides of the pattern's borders. With the host at -30, its point
    // (100, 60) is green; an origin wrong by the 30 scrolled pixels would read y = 30 there and
    // give blue.
    const Case cases[] = {
        {"in view, left part", 0, {40, 40}, RGB(255, 0, 0)},
        {"in view, right part", 0, {100, 40}, RGB(0, 0, 255)},
        {"in view, lower part", 0, {100, 90}, RGB(0, 255, 0)},
        {"scrolled out by 30, left part", -30, {40, 40}, RGB(255, 0, 0)},
        {"scrolled out by 30, lower part", -30, {100, 60}, RGB(0, 255, 0)},
    };
    for (const Case& k : cases) {
        MoveWindow(b.HostWnd, 0, k.hostTop, 200, 140, FALSE);
        // Leaves 20 pixels of host on every side: 20 + 160 + 20 = 200 across and 20 + 100 + 20 =
        // 140 down. The offsets subtracted below must match this position.
        MoveWindow(b.TextWnd, 20, 20, 160, 100, FALSE);
        // The moves above do not repaint, so everything is redrawn here in one go, with the
        // background erased, before pixels are read.
        RedrawWindow(p.c->ScrollHostWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pntest::Pump(30);
        // From host to text coordinates: (100, 60) becomes (80, 40).
        POINT inText{k.inHost.x - 20, k.inHost.y - 20};
        // What the text window erases its background to.
        const COLORREF erased = ErasedPixel(b.TextWnd, inText);
        ok(erased == k.expected, "%s: background at host (%ld,%ld) erased to %06lx, expected %06lx\n", k.name,
           k.inHost.x, k.inHost.y, (unsigned long)erased, (unsigned long)k.expected);
        // And what shows on screen. Under Wine the RichEdit window's own
        // painting covers the erased background with the window colour
        // although it has WS_EX_TRANSPARENT, so the picture does not show
        // through there; on Windows the transparent control leaves it.
        const COLORREF shown = pntest::ScreenPixel(b.TextWnd, inText.x, inText.y);
        // Skips only for this exact outcome: Wine, the window colour on screen, and a different
        // colour expected. Any other wrong colour still fails, under Wine too, and the erase check
        // above has already run.
        if (RunningOnWine() && shown == GetSysColor(COLOR_WINDOW) && shown != k.expected) {
            skip("Wine's RichEdit paints over the background of transparent text");
            continue;
        }
        ok(shown == k.expected, "%s: pixel at host (%ld,%ld) is %06lx, expected %06lx\n", k.name, k.inHost.x,
           k.inHost.y, (unsigned long)shown, (unsigned long)k.expected);
    }
    // The page is destroyed after this, so the block host ends under its own procedure.
    SetWindowLongPtrW(b.HostWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProc));
}

// Uses the block host's real painting instead of a pattern, with a picture of two colours written
// for the test. Only the erased background is checked, not the screen.
TEST(transparent_text_shows_the_picture_the_block_host_paints) {
    pn::StartGdiplusBinding();
    // Left half orange, right half purple, stretched over the block (layout 1).
    const std::wstring png = pntest::ScratchFolder(L"pn_text_windows") + L"halves.png";
    // Pixels are alpha, red, green, blue: 0xFFFF8000 is opaque RGB(255, 128, 0) and 0xFF800080 is
    // RGB(128, 0, 128). The border lies at x = 20 of 40, the middle.
    if (!ok(pntest::WritePng(png, 40, 20, [](int x, int) { return x < 20 ? 0xFFFF8000u : 0xFF800080u; }),
            "cannot write %s\n", pntest::Show(png).c_str()))
        return;
    const std::wstring content = L"<Block0>\nBgImgPath=" + png +
                                 L"\nBgImgLayout=1\nBlockSize=120\nRTF={\\rtf1\\ansi .}\n";
    Page p(content.c_str());
    if (!ok(p.ready(1), "expected 1 block\n")) return;
    const pn::BlockRecord& b = p.c->Blocks[0];
    RECT host{}, text{};
    GetClientRect(b.HostWnd, &host);
    GetClientRect(b.TextWnd, &text);
    struct Case {
        const char* name;
        int percent;  // across the block host
        COLORREF expected;
    };
    // Both points stay well away from the middle, where stretching may blend the two colours. In a
    // host 280 pixels wide they fall at x = 42 and x = 238.
    const Case cases[] = {{"left part", 15, RGB(255, 128, 0)}, {"right part", 85, RGB(128, 0, 128)}};
    for (const Case& k : cases) {
        POINT at{host.right * k.percent / 100, host.bottom / 2};
        MapWindowPoints(b.HostWnd, b.TextWnd, &at, 1);
        // A point in the host's padding would lie outside the text window and could not be read
        // from its bitmap, so such a case fails here and is left out.
        if (!ok(at.x >= 0 && at.x < text.right && at.y >= 0 && at.y < text.bottom,
                "%s: point (%ld,%ld) outside the text window %ldx%ld\n", k.name, at.x, at.y, text.right, text.bottom))
            continue;
        const COLORREF erased = ErasedPixel(b.TextWnd, at);
        ok(erased == k.expected, "%s: erased to %06lx at text (%ld,%ld), expected %06lx\n", k.name,
           (unsigned long)erased, at.x, at.y, (unsigned long)k.expected);
    }
}
