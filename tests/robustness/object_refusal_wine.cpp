// Windows refuses a process more windows and menus at 10,000 USER objects,
// and more brushes, bitmaps and device contexts at 10,000 GDI objects; Wine
// refuses none, so here every refusal is simulated: each row refuses one of
// the calls Panelora.dll makes them with, through the DLL's imports (the
// object ledger, tests/support/object_ledger.h), with the null handle and
// the error Windows gives at the limit. A row then checks that
// - the action run meanwhile gives its specified result: 0 where it could
//   not do its work, 1 where it did (a container shown without a bar, a
//   block without its background);
// - the trace has one line, naming the refused call (read back through the
//   DLL's import of OutputDebugStringW, which every trace line goes to);
// - nothing tries the call again while nothing happens: a paint refused its
//   brush paints nothing and does not come back for it;
// - the container still holds the author's content text; and
// - once the limit lifts, the next action works again: it shows every block
//   in view with its windows and its text, where a container never refused
//   puts it (in vertical containers), and the next edit opens its dialogs.
// The process going on through all of it is the check that nothing crashed.
#include "container/container_instance.h"
#include "container/window_names.h"
#include "document/content_text.h"
#include "tests/container/png_writer.h"
#include "tests/editors/dialog_driver.h"
#include "tests/support/debug_output.h"
#include "tests/support/dll_page.h"
#include "tests/support/object_ledger.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace dlgtest;

namespace {

using pntest::ObjectCall;
using pntest::ObjectRequest;
using Refusal = std::function<bool(const ObjectRequest&)>;

constexpr int kViewWidth = 300;
constexpr int kViewHeight = 200;
constexpr wchar_t kEditorTitle[] = L"Panelora - Block Editor v3.0";

pntest::ObjectLedger& Ledger() {
    static pntest::ObjectLedger ledger(Host().module());
    return ledger;
}

pntest::DebugOutput& Trace() {
    static pntest::DebugOutput output(Host().module());
    return output;
}

// The page: the container under test and a reference container of the
// same size that is never refused.
void SetUpPage() {
    static bool done = false;
    if (done) return;
    done = true;
    MoveWindow(Host().page(), 40, 40, 700, 300, TRUE);
    Host().AddRectangle("Rect", 10, 10, kViewWidth, kViewHeight);
    Host().AddRectangle("Ref", 360, 10, kViewWidth, kViewHeight);
}

pn::ContainerInstance* Container(const char* rect) { return pntest::Record(Host().Object(rect)); }

int Exec(int id, const std::vector<std::string>& params) { return Host().Exec(id, params); }

void PaintNow() { RedrawWindow(Host().page(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// Idle work done (margin windows, measuring) and painted.
void Settle(const char* rect) {
    const pn::ContainerInstance* c = Container(rect);
    pntest::WaitUntil([c] { return !c || (!c->RealisePending && !c->MeasurePending); }, 5000);
    PaintNow();
}

// Pictures of their own for each use: a picture rendered once is kept, and a
// row refusing the bitmaps of a picture must meet one that is not.
std::string Pictures(const std::string& prefix) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"panelora_object_refusal";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring base = folder + L"\\" + std::wstring(prefix.begin(), prefix.end());
    pntest::WritePng(base + L"_solid.png", 48, 32, [](int x, int) { return 0xFF000000u | (x * 5u << 8); });
    pntest::WritePng(base + L"_holes.png", 40, 40,
                     [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xFF3060C0u : 0x00000000u; });
    return std::string(base.begin(), base.end());
}

// `count` blocks that take turns: text, text over a picture, a picture,
// selectable text, text on the page colour in a border; the view shows the
// first three. Every text says "Words of block <i>".
std::string Content(int count, const std::string& prefix) {
    const std::string pictures = Pictures(prefix);
    std::string text = "<Meta>~nVersion=2~n~n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string words = "RTF={\\rtf1\\ansi Words of block " + n + "\\par and a second line}~n~n";
        text += "<Block" + n + ">~nName=B" + n + "~n";
        switch (i % 5) {
        case 0: text += words; break;
        case 1: text += "BgImgPath=" + pictures + "_holes.png~nBgImgLayout=3~n" + words; break;
        case 2: text += "Kind=1~nImgPath=" + pictures + "_solid.png~nImgLayout=1~nBlockSize=70~n~n"; break;
        case 3: text += "Selectable=1~n" + words; break;
        default: text += "BgTransparent=1~nBorderW=2~n" + words; break;
        }
    }
    return text;
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::wstring TextOf(HWND wnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND wnd) {
    wchar_t name[64] = L"";
    if (wnd && wnd != HWND_MESSAGE) GetClassNameW(wnd, name, 64);
    return name;
}

// Refusals: every call of one kind; windows of some classes, under a parent
// of a class ("message" for a message-only window); dialogs after the first
// few; controls of the dialog with a caption.
Refusal Every(ObjectCall call) {
    return [call](const ObjectRequest& r) { return r.call == call; };
}

Refusal Windows(std::initializer_list<const wchar_t*> classes, const wchar_t* parentClass) {
    std::vector<std::wstring> names(classes.begin(), classes.end());
    const std::wstring parent = parentClass ? parentClass : L"";
    return [names, parent](const ObjectRequest& r) {
        if (r.call != ObjectCall::CreateWindowExW || !r.windowClass) return false;
        bool named = false;
        for (const std::wstring& n : names) named = named || lstrcmpiW(n.c_str(), r.windowClass) == 0;
        if (!named || parent.empty()) return named;
        if (parent == L"message") return r.parent == HWND_MESSAGE;
        return lstrcmpiW(ClassOf(r.parent).c_str(), parent.c_str()) == 0;
    };
}

Refusal DialogsAfter(int allowed) {
    auto seen = std::make_shared<int>(0);
    return [seen, allowed](const ObjectRequest& r) {
        return r.call == ObjectCall::CreateDialogIndirectParamW && ++*seen > allowed;
    };
}

Refusal ControlsOf(const wchar_t* caption, const wchar_t* cls) {
    const std::wstring title = caption;
    const Refusal windows = Windows({cls}, L"#32770");
    return [title, windows](const ObjectRequest& r) {
        if (!windows(r)) return false;
        wchar_t text[128] = L"";
        GetWindowTextW(r.parent, text, 128);
        return title == text;
    };
}

// What the table's scenes do while the call is refused and after.
enum class Scene {
    Create,          // pnCreateContainer, then the content once the limit lifts
    Load,            // pnEditBlocks of 10 blocks in a vertical container with both bars
    LoadHorizontal,  // the same in a horizontal container whose blocks have bars
    LoadMany,        // 40 blocks, most of them measured off the view; later to block 30
    AutoScroll,      // the automatic scroll's ticks
    FirstContainer,  // the page's first container, which starts the settings watch
    TextMenu,        // the selectable text's context menu
    Prompt,          // the rectangle prompt of an action's edit
    Editor,          // pnEditBlocks' edit: the prompt, then the block editor
};

struct Row {
    const char* name;
    Scene scene;
    std::function<Refusal()> refuse;  // made when the row starts
    int expected;                     // the result of the scene's action while refused
    const wchar_t* trace;             // how the one trace line starts after "Panelora: "
};

// What a scene reports for the checks all rows share.
struct Outcome {
    int result = -1;
    int repeats = 0;           // refusals while nothing happened
    bool repeatsApply = true;  // false where the scene keeps acting (the ticks)
    std::string content;       // a difference in the held content text, or empty
    std::string shown;         // what the later action failed to show, or empty
};

// The held content text is the one loaded, and every block is there.
std::string ContentDifference(const std::string& parameter, int blocks) {
    const pn::ContainerInstance* c = Container("Rect");
    if (!c) return "no container";
    const std::wstring expected = pn::DecodeContentParameter(Widen(parameter));
    if (c->ContentText.view() != expected)
        return "content text of " + std::to_string(c->ContentText.view().size()) + " characters, expected " +
               std::to_string(expected.size());
    if (c->BlockCount() != blocks)
        return std::to_string(c->BlockCount()) + " blocks, expected " + std::to_string(blocks);
    return {};
}

// Every block that meets the view has its windows shown, a text block its
// text, and (vertical) the reference's place.
std::string ShownDifference(bool compareWithReference) {
    const pn::ContainerInstance* c = Container("Rect");
    const pn::ContainerInstance* ref = Container("Ref");
    if (!c || !c->ScrollHostWnd) return "no container";
    const bool vertical = c->Orientation != 1;
    if (compareWithReference && (!ref || ref->BlockCount() != c->BlockCount() || ref->ScrollY != c->ScrollY))
        return "the reference is not at the same place";
    int inView = 0;
    for (int i = 0; i < c->BlockCount(); ++i) {
        const pn::BlockRecord& b = c->Blocks[static_cast<std::size_t>(i)];
        const int at = vertical ? b.LayoutTop - c->ScrollY : b.LayoutLeft - c->ScrollX;
        const int size = vertical ? b.LayoutHeight : b.LayoutWidth;
        if (b.Hidden || at + size <= 0 || at >= (vertical ? c->ClientHeight : c->ClientWidth)) continue;
        ++inView;
        const std::string block = "block " + std::to_string(i);
        if (!b.HostWnd || !IsWindowVisible(b.HostWnd)) return block + " in view has no shown window";
        if (b.Kind == 0) {
            const std::wstring words = L"Words of block " + std::to_wstring(i);
            if (!b.TextWnd || TextOf(b.TextWnd).find(words) == std::wstring::npos)
                return block + " in view does not show its text";
        }
        if (!vertical && !b.BlockScrollBarWnd) return block + " has no bar of its own";
        if (compareWithReference) {
            const pn::BlockRecord& r = ref->Blocks[static_cast<std::size_t>(i)];
            if (r.LayoutTop != b.LayoutTop || r.LayoutHeight != b.LayoutHeight)
                return block + " at " + std::to_string(b.LayoutTop) + "+" + std::to_string(b.LayoutHeight) +
                       ", the reference at " + std::to_string(r.LayoutTop) + "+" + std::to_string(r.LayoutHeight);
        }
    }
    if (inView == 0) return "no block in view";
    if (vertical && !c->HScrollBarWnd) return "no horizontal bar";
    return {};
}

// Refusals that came while the page only handled its messages.
int RepeatsWhileIdle() {
    const int before = Ledger().refusedInAll();
    pntest::Pump(300);
    PaintNow();
    return Ledger().refusedInAll() - before;
}

void Lift() { Ledger().refuse = nullptr; }

void LoadReference(const std::string& orientation, const std::string& bars, int blocks) {
    Exec(pn::kCreateContainer, {"Ref", orientation, bars, "0", "6"});
    Exec(pn::kEditBlocks, {"Ref", Content(blocks, "ref")});
    Settle("Ref");
}

Outcome LoadScene(const Row& row, const std::string& prefix, bool horizontal, int blocks) {
    Outcome o;
    const std::string orientation = horizontal ? "Horizontal" : "Vertical";
    const std::string bars = horizontal ? "Vertical" : "Both";
    LoadReference(orientation, bars, blocks);
    Exec(pn::kCreateContainer, {"Rect", orientation, bars, "0", "6"});
    const std::string content = Content(blocks, prefix);
    Ledger().refuse = row.refuse();
    o.result = Exec(pn::kEditBlocks, {"Rect", content});
    Settle("Rect");
    o.repeats = RepeatsWhileIdle();
    Lift();
    o.content = ContentDifference(content, blocks);
    Exec(pn::kShowHideBlock, {"Rect", "B0", "Show"});
    Settle("Rect");
    if (blocks > 10) {
        // Where the blocks measured while refused come into view.
        Exec(pn::kGoToBlock, {"Ref", "B30"});
        Exec(pn::kGoToBlock, {"Rect", "B30"});
        Settle("Ref");
        Settle("Rect");
    }
    o.shown = ShownDifference(!horizontal);
    return o;
}

Outcome CreateScene(const Row& row, const std::string& prefix) {
    Outcome o;
    LoadReference("Vertical", "Both", 10);
    Exec(pn::kDestroyAll, {"Rect"});
    Ledger().refuse = row.refuse();
    o.result = Exec(pn::kCreateContainer, {"Rect", "Vertical", "Both", "0", "6"});
    PaintNow();
    o.repeats = RepeatsWhileIdle();
    Lift();
    if (!Container("Rect")) Exec(pn::kCreateContainer, {"Rect", "Vertical", "Both", "0", "6"});
    const std::string content = Content(10, prefix);
    Exec(pn::kEditBlocks, {"Rect", content});
    Settle("Rect");
    o.content = ContentDifference(content, 10);
    o.shown = ShownDifference(true);
    return o;
}

// Loaded while nothing is refused, settled at the top.
std::string LoadPlainly(const std::string& prefix, int blocks) {
    LoadReference("Vertical", "Both", blocks);
    Exec(pn::kCreateContainer, {"Rect", "Vertical", "Both", "0", "6"});
    const std::string content = Content(blocks, prefix);
    Exec(pn::kEditBlocks, {"Rect", content});
    Settle("Rect");
    return content;
}

Outcome ScrollScene(const Row& row, const std::string& prefix) {
    Outcome o;
    const std::string content = LoadPlainly(prefix, 20);
    Ledger().refuse = row.refuse();
    o.result = Exec(pn::kAutoScroll, {"Rect", "7.0", "Down", "1", "0"});
    pntest::Pump(600);
    // The ticks go on making what they need; the refusal is traced once.
    o.repeatsApply = false;
    Lift();
    const int regions = Ledger().made(ObjectCall::CreateRectRgn);
    pntest::Pump(300);
    if (Ledger().made(ObjectCall::CreateRectRgn) == regions) o.shown = "the ticks made no regions once the limit lifted";
    Exec(pn::kAutoScrollStop, {"Rect"});
    Exec(pn::kSetScrollPos, {"Rect", "top", ""});
    Settle("Rect");
    o.content = ContentDifference(content, 20);
    if (o.shown.empty()) o.shown = ShownDifference(true);
    return o;
}

// The settings watch is made with the first container of the page and goes
// with the last: this scene starts from a page without containers.
Outcome FirstContainerScene(const Row& row, const std::string& prefix) {
    Outcome o;
    Exec(pn::kDestroyAll, {"*"});
    Ledger().refuse = row.refuse();
    o.result = Exec(pn::kCreateContainer, {"Rect", "Vertical", "Both", "0", "6"});
    PaintNow();
    o.repeats = RepeatsWhileIdle();
    Lift();
    const std::string content = Content(10, prefix);
    Exec(pn::kEditBlocks, {"Rect", content});
    Settle("Rect");
    o.content = ContentDifference(content, 10);
    // The next first container gets its watch.
    Exec(pn::kDestroyAll, {"*"});
    LoadReference("Vertical", "Both", 10);
    const int watches = Ledger().LiveWindows(pn::kSettingsWatchClass);
    if (watches != 1) o.shown = std::to_string(watches) + " settings watch windows once the limit lifted";
    Exec(pn::kCreateContainer, {"Rect", "Vertical", "Both", "0", "6"});
    Exec(pn::kEditBlocks, {"Rect", content});
    Settle("Rect");
    if (o.shown.empty()) o.shown = ShownDifference(true);
    return o;
}

// Ends the menu loop of this thread from a timer inside it; harmless while
// no menu is open.
bool EndOpenMenu() {
    EndMenu();
    return true;
}

Outcome MenuScene(const Row& row, const std::string& prefix) {
    Outcome o;
    const std::string content = LoadPlainly(prefix, 10);
    const pn::ContainerInstance* c = Container("Rect");
    HWND text = c && c->BlockCount() > 3 ? c->Blocks[3].TextWnd : nullptr;
    if (!text) {
        o.shown = "the selectable block has no text window";
        return o;
    }
    POINT at{10, 10};
    ClientToScreen(text, &at);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    Ledger().refuse = row.refuse();
    SendMessageW(text, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text), where);
    o.repeats = RepeatsWhileIdle();
    Lift();
    const int menus = Ledger().made(ObjectCall::CreatePopupMenu);
    {
        pntest::ModalDriver closer(EndOpenMenu, 30, 5000);
        SendMessageW(text, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text), where);
    }
    if (Ledger().made(ObjectCall::CreatePopupMenu) != menus + 1 || Ledger().Live().menus != 0)
        o.shown = "the menu was not made and given back once the limit lifted";
    o.content = ContentDifference(content, 10);
    if (o.shown.empty()) o.shown = ShownDifference(true);
    return o;
}

// The parameters were left as they were while refused, and the dialogs
// work once the limit lifts.
Outcome DialogScene(const Row& row, bool editor) {
    Outcome o;
    const std::string content = Content(3, "dialog");
    host::ParamBlock params(editor ? std::vector<std::string>{"Rect", content} : std::vector<std::string>{"Rect"});
    const Snapshot before = Take(params);
    const Step save{kEditorTitle, [](HWND dlg) { Click(ChildWithText(dlg, L"OK - Save")); }};
    std::vector<Step> steps{ConfirmPrompt()};
    if (editor) steps.push_back(save);
    const int id = editor ? kEditBlocks : kAutoScrollStop;
    Ledger().refuse = row.refuse();
    const Played refused = Play(
        steps, [&] { return Edit(id, params); }, Host().page());
    o.result = refused.forcedClose ? -2 : refused.result;
    o.repeats = RepeatsWhileIdle();
    Lift();
    if (o.result == 0 && !Unchanged(before, params)) o.content = "the parameters became '" + Joined(params) + "'";
    const Played later = Play(
        steps, [&] { return Edit(id, params); }, Host().page());
    if (later.result != 1 || later.stepsDone != steps.size())
        o.shown = "the edit gave " + std::to_string(later.result) + " with " + std::to_string(later.stepsDone) +
                  " dialogs seen once the limit lifted";
    return o;
}

Outcome RunScene(const Row& row, int index) {
    const std::string prefix = "row" + std::to_string(index);
    switch (row.scene) {
    case Scene::Create: return CreateScene(row, prefix);
    case Scene::Load: return LoadScene(row, prefix, false, 10);
    case Scene::LoadHorizontal: return LoadScene(row, prefix, true, 10);
    case Scene::LoadMany: return LoadScene(row, prefix, false, 40);
    case Scene::AutoScroll: return ScrollScene(row, prefix);
    case Scene::FirstContainer: return FirstContainerScene(row, prefix);
    case Scene::TextMenu: return MenuScene(row, prefix);
    case Scene::Prompt: return DialogScene(row, false);
    case Scene::Editor: return DialogScene(row, true);
    }
    return {};
}

std::string Lines(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const std::wstring& line : lines) out += (out.empty() ? "'" : ", '") + pntest::Show(line) + "'";
    return out.empty() ? "none" : out;
}

}  // namespace

TEST(every_refused_object_fails_clearly_once_and_recovers) {
    if (!ok(Host().module() != nullptr, "Panelora.dll could not be loaded\n")) return;
    SetUpPage();
    if (!ok(Ledger().active() && Trace().active(),
            "Panelora.dll's imports could not be hooked (objects %d, trace %d)\n", Ledger().active(), Trace().active()))
        return;
    const Row rows[] = {
        {"scroll host", Scene::Create, [] { return Windows({pn::kScrollHostClass}, nullptr); }, 0,
         L"CreateWindowExW failed: PN_ScrollHost_v2"},
        {"memory DC for the page colour", Scene::Create, [] { return Every(ObjectCall::CreateCompatibleDC); }, 1,
         L"CreateCompatibleDC failed: page colour"},
        {"container's horizontal bar", Scene::Load, [] { return Windows({L"SCROLLBAR"}, pn::kScrollHostClass); }, 1,
         L"CreateWindowExW failed: SCROLLBAR (container)"},
        {"block hosts", Scene::Load, [] { return Windows({pn::kBlockHostClass}, nullptr); }, 1,
         L"CreateWindowExW failed: PN_BlockHost_v2"},
        {"text windows", Scene::Load,
         [] {
             return Windows({L"RICHEDIT50W", L"RichEdit20W"}, pn::kBlockHostClass);
         },
         1, L"CreateWindowExW failed: RICHEDIT50W, RichEdit20W"},
        {"block scroll bars", Scene::LoadHorizontal, [] { return Windows({L"SCROLLBAR"}, pn::kBlockHostClass); }, 1,
         L"CreateWindowExW failed: SCROLLBAR (block)"},
        {"measurer's parent", Scene::LoadMany, [] { return Windows({L"STATIC"}, L"message"); }, 1,
         L"CreateWindowExW failed: STATIC (measuring)"},
        {"measurer's text window", Scene::LoadMany,
         [] {
             return Windows({L"RICHEDIT50W", L"RichEdit20W"}, L"Static");
         },
         1, L"CreateWindowExW failed: RICHEDIT50W, RichEdit20W (measuring)"},
        {"settings watch", Scene::FirstContainer, [] { return Windows({pn::kSettingsWatchClass}, nullptr); }, 1,
         L"CreateWindowExW failed: PN_SettingsWatch_v2"},
        {"rectangle prompt", Scene::Prompt, [] { return Every(ObjectCall::CreateDialogIndirectParamW); }, 0,
         L"CreateDialogIndirectParamW failed: Panelora"},
        {"rectangle prompt's field", Scene::Prompt, [] { return ControlsOf(L"Panelora", L"EDIT"); }, 0,
         L"CreateWindowExW failed: EDIT"},
        {"block editor", Scene::Editor, [] { return DialogsAfter(1); }, 0,
         L"CreateDialogIndirectParamW failed: Panelora - Block Editor v3.0"},
        {"block editor's buttons", Scene::Editor, [] { return ControlsOf(kEditorTitle, L"BUTTON"); }, 0,
         L"CreateWindowExW failed: BUTTON"},
        {"brushes", Scene::Load, [] { return Every(ObjectCall::CreateSolidBrush); }, 1, L"CreateSolidBrush failed: "},
        {"memory DCs", Scene::Load, [] { return Every(ObjectCall::CreateCompatibleDC); }, 1,
         L"CreateCompatibleDC failed: "},
        {"compatible bitmaps", Scene::Load, [] { return Every(ObjectCall::CreateCompatibleBitmap); }, 1,
         L"CreateCompatibleBitmap failed: transparent text"},
        {"picture sections", Scene::Load, [] { return Every(ObjectCall::CreateDIBSection); }, 1,
         L"CreateDIBSection failed: picture"},
        {"regions of the ticks", Scene::AutoScroll, [] { return Every(ObjectCall::CreateRectRgn); }, 1,
         L"CreateRectRgn failed: strip under blocks"},
        {"text menu", Scene::TextMenu, [] { return Every(ObjectCall::CreatePopupMenu); }, -1,
         L"CreatePopupMenu failed: text menu"},
        {"dialog font", Scene::Prompt, [] { return Every(ObjectCall::CreateFontIndirectW); }, 1,
         L"CreateFontIndirectW failed: dialog font"},
        {"screen DC for the dialogs' dpi", Scene::Prompt, [] { return Every(ObjectCall::GetDC); }, 1,
         L"GetDC failed: screen dpi"},
    };
    int index = 0;
    for (const Row& row : rows) {
        Ledger().ForgetRefusals();
        Trace().clear();
        const Outcome o = RunScene(row, index++);
        const int refusals = Ledger().refusedInAll();
        const std::vector<std::wstring> lines = Trace().Containing(L" failed: ");
        const std::wstring expected = std::wstring(L"Panelora: ") + row.trace;
        ok(refusals > 0, "%s: nothing was refused\n", row.name);
        ok(o.result == row.expected, "%s: result %d, expected %d\n", row.name, o.result, row.expected);
        ok(lines.size() == 1 && lines[0].compare(0, expected.size(), expected) == 0,
           "%s: trace lines %s, expected one starting '%s'\n", row.name, Lines(lines).c_str(),
           pntest::Show(expected).c_str());
        ok(!o.repeatsApply || o.repeats == 0, "%s: %d more refusals while the page only handled its messages\n",
           row.name, o.repeats);
        ok(o.content.empty(), "%s: %s\n", row.name, o.content.c_str());
        ok(o.shown.empty(), "%s: once the limit lifted: %s\n", row.name, o.shown.c_str());
    }
    Exec(pn::kDestroyAll, {"*"});
}
