// The plug-in as the host sees it: Panelora.dll loaded by name, its entry
// points and the actions it registers.
#include "demo/stand_in_host.h"
#include "tests/support/call_log.h"
#include "tests/support/check.h"

#include <string>
#include <vector>

namespace {

struct ExpectedAction {
    // Ids do not follow the row order: pnShowHideBlock, id 4, stands before pnRemoveBlock, id 3.
    int id;
    const char* name;
    // Equals the number of codes in types and includes parameter 0: pnCreateContainer has 5 for
    // {8, 1, 1, 3, 0}, although its hint numbers only Param 1 to Param 4.
    int count;
    std::vector<unsigned char> types;
    // Only the start of the hint; wording after it is free to change unless the action also has an
    // entry in kFullHints.
    const char* hintStart;
};

// Registration order, counts and type codes as the host must receive them.
const ExpectedAction kExpected[] = {
    {1, "pnCreateContainer", 5, {8, 1, 1, 3, 0}, "Configure container layout and scrollbars for a Rectangle."},
    {2, "pnEditBlocks", 2, {8, 1}, "Open design-time block editor for a Rectangle."},
    {4, "pnShowHideBlock", 3, {8, 1, 1}, "Show or hide a named content block at runtime."},
    {3, "pnRemoveBlock", 2, {8, 1}, "Remove a named content block at runtime."},
    {5, "pnDestroyAll", 1, {8}, "Destroy the Panelora container and free all memory."},
    {14, "pnHideHostWindow", 1, {8}, "Hide the custom window hosting this container WITHOUT destroying it"},
    {15, "pnShowHostWindow", 1, {8}, "Re-show a custom window previously hidden with pnHideHostWindow"},
    {6, "pnGetScrollPos", 3, {8, 1, 1}, "Get current scroll thumb position."},
    {7, "pnSetScrollPos", 3, {8, 1, 1}, "Scroll a Panelora container. Param 1 = vertical: a pixel number"},
    {8, "pnAutoScroll", 5, {8, 3, 1, 3, 0}, "Start auto-scrolling a Panelora container."},
    {9, "pnAutoScrollStop", 1, {8}, "Stop auto-scrolling a Panelora container."},
    {13, "pnAutoScrollPause", 3, {8, 1, 1}, "Set blocks where auto-scroll pauses. Call BEFORE pnAutoScroll."},
    {10, "pnPaneloraGoNext", 1, {8}, "Scroll the Panelora container to the start of the next content block."},
    {11, "pnPaneloraGoPrev", 1, {8}, "Scroll the Panelora container to the start of the previous content block."},
    {12, "pnPaneloraGoToBlock", 2, {8, 1}, "Scroll the Panelora container to a specific named block."},
};

// Whole hints, character for character.
const char* const kFullHints[][2] = {
    {"pnCreateContainer",
     "Configure container layout and scrollbars for a Rectangle. Call this first before pnEditBlocks. Param "
     "1=Orientation (Vertical/Horizontal), Param 2=Scrollbars (None/Horizontal/Vertical/Both), Param 3=Scrollbar "
     "width px (0=default), Param 4=Gap between blocks px (default 8)."},
    {"pnDestroyAll", "Destroy the Panelora container and free all memory. Use on page exit to speed up shutdown."},
    {"pnGetScrollPos",
     "Get current scroll thumb position. Writes vertical pos (px) to Param 1 variable, horizontal pos (px) to Param "
     "2 variable."},
    {"pnAutoScroll",
     "Start auto-scrolling a Panelora container. Param 1=Speed (px/tick, 0.1-7.0 decimals OK: 0.1=creep, "
     "1.0=medium, 7.0=max), Param 2=Direction (Down/Right), Param 3=Loop (1=loop from 0, 0=stop at end), Param "
     "4=HideBar (1=hide scrollbar while scrolling, 0=keep visible). Ignored if already scrolling."},
    {"pnAutoScrollStop",
     "Stop auto-scrolling a Panelora container. Container stays at its current scroll position. Safe to call when "
     "not scrolling."},
    {"pnAutoScrollPause",
     "Set blocks where auto-scroll pauses. Call BEFORE pnAutoScroll. Param 1=comma-separated block names or "
     "indices (e.g. Block2,Block4), Param 2=pause duration in milliseconds (e.g. 3000). Cleared each time "
     "pnAutoScroll starts."},
    {"pnHideHostWindow",
     "Hide the custom window hosting this container WITHOUT destroying it (Param 0 = rect name). Use instead of "
     "CloseCustomWindow so the same container instance is reused when shown again."},
    {"pnShowHostWindow",
     "Re-show a custom window previously hidden with pnHideHostWindow (Param 0 = rect name) and repaint the "
     "container."},
    {"pnPaneloraGoToBlock",
     "Scroll the Panelora container to a specific named block. Param 1 = block name (e.g. Block3) or zero-based "
     "numeric index. Matches name first, then falls back to numeric index."},
};

// Keep this ASCII, because the description it is compared with goes through Narrow first.
const char kDescription[] =
    "Panelora v3.1 - Scrollable content container for VisualNEO Win. Supports rich text blocks (RTF, paragraphs, "
    "lists, columns), image blocks (PNG with layout and opacity), auto-scroll, themes, block visibility events, and "
    "link callbacks.";

// Converts character by character without a code page, so the result is exact for ASCII text only.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

}  // namespace

TEST(registers_fifteen_actions_in_host_order) {
    host::StandInHost h;
    if (!ok(h.Load(L"Panelora.dll"), "LoadLibrary(Panelora.dll) failed, error %lu", GetLastError())) return;
    h.Init(nullptr);
    // An action added during initialisation would shift every later index against kExpected.
    ok(h.actions.empty(), "initialisation alone registered %zu actions", h.actions.size());
    ok(h.RegisterPlugIn(true, true) == 0, "_nbRegisterPlugIn did not return 0");

    // The loop below indexes h.actions up to 14, so a shorter list has to end the test here.
    if (!ok(h.actions.size() == 15, "got %zu AddAction calls, expected 15", h.actions.size())) return;
    for (std::size_t i = 0; i < 15; ++i) {
        const ExpectedAction& e = kExpected[i];
        const host::RegisteredAction& a = h.actions[i];
        ok(a.id == e.id, "call %zu: id %d, expected %d", i, a.id, e.id);
        ok(a.name == e.name, "call %zu: name '%s', expected '%s'", i, a.name.c_str(), e.name);
        ok(a.count == e.count, "%s: count %d, expected %d", e.name, a.count, e.count);
        ok(a.types == e.types, "%s: type codes differ", e.name);
        ok(a.fifth == 0, "%s: fifth argument %d, expected 0", e.name, a.fifth);
        // A backward search from position 0 can match only at the very start, which makes this a
        // prefix test.
        ok(a.hint.rfind(e.hintStart, 0) == 0, "%s: hint '%s'", e.name, a.hint.c_str());
    }
    // Entries are looked up by name because kFullHints covers nine of the fifteen actions, in an
    // order of its own.
    for (const auto& pair : kFullHints) {
        for (const host::RegisteredAction& a : h.actions)
            if (a.name == pair[0]) ok(a.hint == pair[1], "%s: hint is '%s'", pair[0], a.hint.c_str());
    }
    // This hint is checked in parts: an exact start, some text after it, and key words.
    for (const host::RegisteredAction& a : h.actions) {
        if (a.name != "pnSetScrollPos") continue;
        const std::string start =
            "Scroll a Panelora container. Param 1 = vertical: a pixel number, or one of "
            "top/bottom/up/down/pageup/pagedown. Param 2 = horizontal (optional): a pixel number, or one of "
            "left/right/lineleft/lineright/pageleft/pageright. ";
        ok(a.hint.rfind(start, 0) == 0 && a.hint.size() > start.size(), "pnSetScrollPos hint '%s'", a.hint.c_str());
        // The word hot-key does not occur in start, so finding it shows that the advice follows in
        // the remainder.
        ok(a.hint.find("pagedown") != std::string::npos && a.hint.find("hot-key") != std::string::npos,
           "pnSetScrollPos hint lacks the keyboard advice");
    }
    h.Unload();
}

// Withholds AddAction but leaves the second flag true. Registration must still report 0, and the
// empty expected list means that no recorded callback may be made at all.
TEST(registers_nothing_without_add_action) {
    host::StandInHost h;
    if (!ok(h.Load(L"Panelora.dll"), "LoadLibrary failed")) return;
    h.Init(nullptr);
    ok(h.RegisterPlugIn(false, true) == 0, "_nbRegisterPlugIn without AddAction did not return 0");
    ok(h.actions.empty(), "%zu actions registered without AddAction", h.actions.size());
    ok_calls("callbacks without AddAction", h.calls, {});
    h.Unload();
}

TEST(init_hands_over_three_texts) {
    host::StandInHost h;
    if (!ok(h.Load(L"Panelora.dll"), "LoadLibrary failed")) return;
    ok(h.Init(nullptr) == 0, "_nbInitPlugIn did not return 0");
    ok(h.title == L"Panelora", "title '%s'", pntest::Show(h.title).c_str());
    ok(!h.author.empty(), "empty author");
    ok(Narrow(h.description) == kDescription, "description '%s'", pntest::Show(h.description).c_str());

    // Null output addresses are skipped; a second call hands out new texts.
    ok(h.Init(nullptr, false) == 0, "_nbInitPlugIn with null outputs did not return 0");
    // The && compares the title only if the second call returned 0.
    ok(h.Init(nullptr) == 0 && h.title == L"Panelora", "second _nbInitPlugIn");
    h.Unload();
}

TEST(messages_and_unknown_actions) {
    host::StandInHost h;
    if (!ok(host::StartHost(h), "could not start the host")) return;
    // The list repeats 2, returns to 1 after the others and includes -1 and 1000, so the answer
    // must be 0 regardless of sequence or range.
    const int codes[] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 8, -1, 1000, 1};
    for (int code : codes) ok(h.Message(code) == 0, "_nbMessage(%d) did not return 0", code);

    // 0 and 16 lie directly beside the registered ids 1 to 15, where an off-by-one range check
    // would show; 0x7FFFFFFF is the largest int.
    const int outside[] = {0, 16, -1, 100, 0x7FFFFFFF};
    for (int id : outside) {
        // A fresh block for each id keeps a change made under one id from being blamed on the
        // next. Five texts match the longest parameter list in kExpected.
        host::ParamBlock params({"Rect1", "x", "y", "z", "w"});
        ok(h.Exec(id, params) == 0, "_nbExecAction(%d) did not return 0", id);
        ok(h.Edit(id, params) == 0, "_nbEditAction(%d) did not return 0", id);
        ok(params.text(0) == "Rect1", "action %d changed its parameters", id);
    }
    h.Unload();
}

TEST(file_properties_name_the_plugin) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(L"Panelora.dll", &ignored);
    // A size of 0 leaves no buffer to query, so the remaining checks are skipped.
    if (!ok(size > 0, "Panelora.dll has no version resource (error %lu)", GetLastError())) return;
    std::vector<unsigned char> data(size);
    ok(GetFileVersionInfoW(L"Panelora.dll", 0, size, data.data()), "GetFileVersionInfoW failed");
    // VerQueryValueW returns addresses inside data, so data must outlive both fixed and product,
    // and neither is freed.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The path of a single backslash selects the fixed block. Its dwFileVersionMS holds the major
    // number in the high word and the minor in the low word, so 3.1 is 0x00030001.
    if (ok(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed, "no fixed info"))
        ok(HIWORD(fixed->dwFileVersionMS) == 3 && LOWORD(fixed->dwFileVersionMS) == 1, "file version %u.%u",
           HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS));
    wchar_t* product = nullptr;
    // Strings are filed under language and code page in hex: 0409 is US English and 04B0 is 1200,
    // Unicode. A resource built for another pair would not be found under this path.
    if (ok(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\ProductName", reinterpret_cast<void**>(&product),
                          &length) && product, "no product name"))
        ok(std::wstring(product) == L"Panelora", "product name '%s'", pntest::Show(std::wstring(product)).c_str());
}
