// Loading a container's blocks from its content text into real windows, and
// removing a block through the text. Calls panelora_core directly on a
// stand-in host's page.
#include "container/content_loading.h"
#include "container/registry.h"
#include "demo/stand_in_host.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <string>

namespace {

// Block 1 is an image block between two text blocks, so text windows and block numbers do not run
// in step. The raw literal has plain LF line ends, a form that needs no normalising before it is
// read.
const wchar_t kABC[] = LR"(<Meta>
Version=2

<Block0>
Name=A
RTF={\rtf1\ansi Alpha}

<Block1>
Name=B
Kind=1
ImgPath=C:\pics\b.png

<Block2>
Name=C
Bg=102030
MinHeight=70
RTF={\rtf1\ansi Gamma}
)";

// A null handle gives a marker text instead of an empty one, so a failed check tells a missing
// window from a window without text.
std::wstring TextOf(HWND wnd) {
    if (!wnd) return L"<no window>";
    // The extra character leaves room for the terminating null that GetWindowTextW writes. The
    // call returns the length without it, and the resize below cuts the string to that.
    std::wstring t(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
    t.resize(static_cast<size_t>(GetWindowTextW(wnd, &t[0], static_cast<int>(t.size()))));
    return t;
}

// Returning TRUE keeps the enumeration going; FALSE would stop it after the first window and make
// each count 1.
BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

// EnumChildWindows also visits the children of children, so text windows nested in a block host
// are counted along with the hosts.
int WindowsUnder(HWND wnd) {
    int n = 0;
    EnumChildWindows(wnd, CountChild, reinterpret_cast<LPARAM>(&n));
    return n;
}

std::wstring Names(const pn::ContainerInstance& c) {
    std::wstring out;
    for (const pn::BlockRecord& b : c.Blocks) out += (out.empty() ? L"" : L",") + b.Name;
    return out;
}

// One host page with one rectangle and a container on it. The content member is initialised before
// the constructor body runs, so the container is created from the stored copy and the tests can
// pass that same copy to the loader. The pointer may be null and must be checked before use.
struct Page {
    host::StandInHost host;
    HWND rect = nullptr;
    pn::ContainerInstance* c = nullptr;
    std::wstring content;
    explicit Page(const std::wstring& text) : content(text) {
        host.CreatePage(400, 320);
        rect = host.AddRectangle("Box", 10, 10, 300, 200);
        c = pn::CreateContainerInstance(rect, content);
    }
    // The destructor body runs before the members are destroyed, so the containers are torn down
    // while the host and its windows still exist.
    ~Page() { pn::DestroyAllContainers(); }
};

}  // namespace

TEST(loading_builds_one_window_set_per_block) {
    Page p(kABC);
    if (!ok(p.c != nullptr, "no container\n")) return;
    pn::LoadContainerContent(*p.c, p.content);
    // The test ends here on a wrong count, because the cases below index blocks 0 to 2 directly.
    if (!ok(p.c->BlockCount() == 3, "blocks '%s', expected A,B,C\n", pntest::Show(Names(*p.c)).c_str())) return;
    ok(Names(*p.c) == L"A,B,C", "blocks '%s', expected A,B,C\n", pntest::Show(Names(*p.c)).c_str());
    ok(p.c->ContentText == kABC, "loading changed the content text\n");

    // The index is held apart from the name so that each row finds its block by position, and a
    // null text selects the check that no text window was made.
    struct Case {
        const char* name;
        int index;
        const wchar_t* text;  // null: an image block without a text window
    };
    const Case cases[] = {{"text A", 0, L"Alpha"}, {"image B", 1, nullptr}, {"text C", 2, L"Gamma"}};
    for (const Case& k : cases) {
        const pn::BlockRecord& b = p.c->Blocks[static_cast<size_t>(k.index)];
        ok(IsWindow(b.HostWnd) && GetParent(b.HostWnd) == p.c->ScrollHostWnd, "%s: no block host in the scroll host\n",
           k.name);
        if (!k.text) {
            ok(b.TextWnd == nullptr, "%s: image block has a text window\n", k.name);
            continue;
        }
        ok(TextOf(b.TextWnd) == k.text, "%s: text '%s', expected '%s'\n", k.name, pntest::Show(TextOf(b.TextWnd)).c_str(),
           pntest::Show(std::wstring(k.text)).c_str());
    }
    // 3 block hosts, 2 text windows, and whatever bars the layout adds.
    ok(WindowsUnder(p.c->ScrollHostWnd) >= 5, "%d windows in the scroll host\n", WindowsUnder(p.c->ScrollHostWnd));

    // Loading again over loaded blocks must not leave the first windows
    // behind or pointing into a freed array.
    const int before = WindowsUnder(p.c->ScrollHostWnd);
    // The window count taken before this call is the yardstick: if the first set of windows were
    // left alive, the second load would show a higher number.
    pn::LoadContainerContent(*p.c, p.content);
    ok(p.c->BlockCount() == 3 && WindowsUnder(p.c->ScrollHostWnd) == before,
       "second load: %d blocks, %d windows (was %d)\n", p.c->BlockCount(), WindowsUnder(p.c->ScrollHostWnd), before);
}

// The content is handed over raw, with ~N, CR LF or lone CR in it. The loader has to understand
// these forms while the stored content text stays exactly as given. Without a section for block 0
// nothing is loaded, even if block 1 is there.
TEST(content_text_forms) {
    struct Case {
        const char* name;
        std::wstring content;
        int blocks;
        const wchar_t* firstText;
    };
    const Case cases[] = {
        {"empty text", L"", 0, nullptr},
        {"no section for block 0", L"<Block1>\nName=X\n", 0, nullptr},
        {"parameter form with ~N and CR LF", L"<Block0>~NName=Q~N\r\nRTF={\\rtf1\\ansi Quoted}\r\n", 1, L"Quoted"},
        {"lone CR line ends", L"<Block0>\rName=R\rRTF={\\rtf1\\ansi Crs}\r", 1, L"Crs"},
    };
    for (const Case& k : cases) {
        Page p(k.content);
        if (!ok(p.c != nullptr, "%s: no container\n", k.name)) continue;
        pn::LoadContainerContent(*p.c, p.content);
        ok(p.c->BlockCount() == k.blocks, "%s: %d blocks, expected %d\n", k.name, p.c->BlockCount(), k.blocks);
        ok(p.c->ContentText == k.content, "%s: the stored content text was changed\n", k.name);
        // The count is tested again because a failed check above does not stop the row, and
        // Blocks[0] must not be touched when nothing was loaded.
        if (k.firstText && p.c->BlockCount() > 0)
            ok(TextOf(p.c->Blocks[0].TextWnd) == k.firstText, "%s: text '%s', expected '%s'\n", k.name,
               pntest::Show(TextOf(p.c->Blocks[0].TextWnd)).c_str(), pntest::Show(std::wstring(k.firstText)).c_str());
        // One window is allowed in an empty scroll host; more would mean that block windows were
        // built for no blocks.
        if (k.blocks == 0)
            ok(WindowsUnder(p.c->ScrollHostWnd) <= 1, "%s: %d windows for no blocks\n", k.name,
               WindowsUnder(p.c->ScrollHostWnd));
    }
}

TEST(removing_a_block_reloads_the_rest) {
    struct Case {
        const char* name;
        int index;
        const wchar_t* names;  // after the removal
    };
    const Case cases[] = {
        {"middle block", 1, L"A,C"},
        {"first block", 0, L"B,C"},
        {"last block", 2, L"A,B"},
        {"index -1 does nothing", -1, L"A,B,C"},
        {"index 3 does nothing", 3, L"A,B,C"},
    };
    for (const Case& k : cases) {
        Page p(kABC);
        if (!ok(p.c != nullptr, "%s: no container\n", k.name)) continue;
        pn::LoadContainerContent(*p.c, p.content);
        // Hidden and ScrollY are set by hand as markers. The content text has no line for either,
        // so a rebuild from the text must bring them back to 0, while an index that removes
        // nothing must leave Hidden at 1 and the same host window in place.
        p.c->Blocks[0].Hidden = 1;
        p.c->ScrollY = 40;
        const HWND oldHost = p.c->Blocks[0].HostWnd;

        pn::RemoveBlockAndReload(*p.c, k.index);
        ok(Names(*p.c) == k.names, "%s: blocks '%s', expected '%s'\n", k.name, pntest::Show(Names(*p.c)).c_str(),
           pntest::Show(std::wstring(k.names)).c_str());
        // Whether a rebuild is due follows from the expected names: the two rows with an index out
        // of range keep A,B,C and take the branch below.
        const bool changed = std::wstring(k.names) != L"A,B,C";
        if (!changed) {
            ok(p.c->Blocks[0].HostWnd == oldHost && p.c->Blocks[0].Hidden == 1, "%s: the container was rebuilt\n",
               k.name);
            continue;
        }
        ok(!IsWindow(oldHost) && p.c->ScrollY == 0, "%s: old window alive %d, scroll %d\n", k.name, IsWindow(oldHost),
           p.c->ScrollY);
        for (const pn::BlockRecord& b : p.c->Blocks)
            ok(b.Hidden == 0 && IsWindow(b.HostWnd), "%s: block %s hidden %d, host %p\n", k.name,
               pntest::Show(b.Name).c_str(), b.Hidden, (void*)b.HostWnd);
        // The sections are renumbered and the survivors keep their settings.
        const std::wstring_view t = p.c->ContentText;
        // Each row that gets this far has two survivors, so the numbers must be 0 and 1 with no 2
        // left, whichever block was taken out.
        ok(t.find(L"<Block0>") != std::wstring::npos && t.find(L"<Block1>") != std::wstring::npos &&
               t.find(L"<Block2>") == std::wstring::npos,
           "%s: content text sections not renumbered:\n%s\n", k.name, pntest::Show(t).c_str());
        // Block C moves from number 2 to 1 or 0 in the rows where it survives. Its text Bg=102030
        // is red first, hence RGB(0x10, 0x20, 0x30). The row that removes C finds no match and
        // checks nothing here.
        for (const pn::BlockRecord& b : p.c->Blocks)
            if (b.Name == L"C")
                ok(b.Bg == RGB(0x10, 0x20, 0x30) && b.MinHeight == 70 && TextOf(b.TextWnd) == L"Gamma",
                   "%s: block C lost its settings (Bg %06lx, MinHeight %d, text '%s')\n", k.name,
                   (unsigned long)b.Bg, b.MinHeight, pntest::Show(TextOf(b.TextWnd)).c_str());
    }
}

// The starting text has no <Meta> section, yet the result is the full header: with the last
// section gone, the content becomes the same text that the writer gives for an empty array.
TEST(removing_the_only_block_leaves_the_header) {
    Page p(L"<Block0>\nName=Solo\nRTF={\\rtf1\\ansi S}\n");
    if (!ok(p.c != nullptr, "no container\n")) return;
    pn::LoadContainerContent(*p.c, p.content);
    pn::RemoveBlockAndReload(*p.c, 0);
    ok(p.c->BlockCount() == 0 && p.c->ContentText == L"<Meta>\nVersion=2\n\n",
       "blocks %d, content '%s', expected the header alone\n", p.c->BlockCount(),
       pntest::Show(p.c->ContentText).c_str());
    ok(WindowsUnder(p.c->ScrollHostWnd) <= 1, "%d windows left\n", WindowsUnder(p.c->ScrollHostWnd));
}
