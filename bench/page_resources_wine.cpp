// Resource hygiene of whole publications: 1,000 runs of a page script that
// creates a container, loads it, scrolls it by action and by wheel, runs and
// stops the automatic scroll, removes a block and destroys everything, and
// 100 runs of opening the block editor and cancelling it. Prints the windows,
// USER and GDI objects and memory before and after each series and the
// growth per run, and exits with 1 when a figure grew beyond its bound.
// The USER and GDI objects are Panelora.dll's own, counted through its
// imports (tests/support/object_ledger.h); GetGuiResources, which on Windows
// counts the whole process, answers 0 under Wine.
//   bench_page_resources_wine.exe [--runs N] [--editor-runs N]
#include "demo/stand_in_host.h"
#include "host/action_table.h"
#include "tests/support/object_ledger.h"

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kWarmUp = 20;              // first runs load RichEdit, GDI+ and register classes
constexpr long kWindowSlack = 0;         // windows must come back exactly
constexpr long kObjectSlack = 0;         // so must the DLL's USER and GDI objects
constexpr double kMemorySlackKb = 4096;  // commit charge

const char kContent[] =
    "<Meta>~nVersion=2~n~n"
    "<Block0>~nName=Intro~nRTF={\\rtf1\\ansi {\\b Bold} intro text\\par second line}~n~n"
    "<Block1>~nName=Pic~nKind=1~nImgPath=C:\\nowhere\\pic.png~nBlockSize=200~nLinkSub=Show~n~n"
    "<Block2>~nName=Sel~nSelectable=1~nRTF={\\rtf1\\ansi selectable text}~n~n"
    "<Block3>~nName=Back~nBgImgPath=C:\\nowhere\\back.png~nRTF={\\rtf1\\ansi over a picture}~n~n"
    "<Block4>~nName=Clear~nBgTransparent=1~nBorderW=2~nRTF={\\rtf1\\ansi on the page colour}~n~n"
    "<Block5>~nName=Tail~nMinHeight=300~nRTF={\\rtf1\\ansi the end}~n~n";

void Pump(DWORD ms) { host::PumpMessages(ms); }

BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++*reinterpret_cast<long*>(lp);
    return TRUE;
}

BOOL CALLBACK CountWindow(HWND wnd, LPARAM lp) {
    ++*reinterpret_cast<long*>(lp);
    EnumChildWindows(wnd, CountChild, lp);
    return TRUE;
}

struct Figures {
    long windows = 0;
    long user = 0;
    long gdi = 0;
    long userMade = 0;  // made since the start, all given back when user is 0
    long gdiMade = 0;
    double commitKb = 0;
    double workingSetKb = 0;
};

Figures Measure(pntest::ObjectLedger& ledger) {
    Figures f;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&f.windows));
    const pntest::ObjectCounts objects = ledger.Live();
    f.user = objects.User();
    f.gdi = objects.Gdi();
    f.userMade = ledger.madeUser();
    f.gdiMade = ledger.madeGdi();
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) {
        f.commitKb = static_cast<double>(pmc.PagefileUsage) / 1024.0;
        f.workingSetKb = static_cast<double>(pmc.WorkingSetSize) / 1024.0;
    }
    return f;
}

bool Report(const char* series, int runs, const Figures& before, const Figures& after) {
    std::printf("%s, %d runs:\n", series, runs);
    std::printf("  windows      %6ld -> %6ld  (%+ld, bound %ld)\n", before.windows, after.windows,
                after.windows - before.windows, kWindowSlack);
    // Panelora's own objects, counted through its imports.
    std::printf("  USER objects %6ld -> %6ld  (%+ld, bound %ld; %ld made meanwhile)\n", before.user, after.user,
                after.user - before.user, kObjectSlack, after.userMade - before.userMade);
    std::printf("  GDI objects  %6ld -> %6ld  (%+ld, bound %ld; %ld made meanwhile)\n", before.gdi, after.gdi,
                after.gdi - before.gdi, kObjectSlack, after.gdiMade - before.gdiMade);
    const double growth = after.commitKb - before.commitKb;
    std::printf("  commit       %8.0f KB -> %8.0f KB  (%+.0f KB, %+.2f KB per run, bound %.0f KB)\n", before.commitKb,
                after.commitKb, growth, runs > 0 ? growth / runs : 0.0, kMemorySlackKb);
    std::printf("  working set  %8.0f KB -> %8.0f KB\n", before.workingSetKb, after.workingSetKb);
    return after.windows - before.windows <= kWindowSlack && after.user - before.user <= kObjectSlack &&
           after.gdi - before.gdi <= kObjectSlack && growth <= kMemorySlackKb;
}

void PageRun(host::StandInHost& h) {
    h.Exec(pn::kCreateContainer, {"Rect", "Vertical", "Both", "0", "6"});
    h.Exec(pn::kEditBlocks, {"Rect", kContent});
    h.Exec(pn::kSetScrollPos, {"Rect", "down", ""});
    h.Exec(pn::kGoNext, {"Rect"});
    HWND rect = h.Object("Rect");
    if (HWND scroll = FindWindowExW(rect, nullptr, L"PN_ScrollHost_v2", nullptr))
        SendMessageW(scroll, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    h.Exec(pn::kAutoScrollPause, {"Rect", "Pic", "10"});
    h.Exec(pn::kAutoScroll, {"Rect", "3.0", "Down", "1", "1"});
    Pump(30);
    h.Exec(pn::kAutoScrollStop, {"Rect"});
    h.Exec(pn::kShowHideBlock, {"Rect", "Sel", "Hide"});
    h.Exec(pn::kRemoveBlock, {"Rect", "Back"});
    h.Exec(pn::kDestroyAll, {"Rect"});
    Pump(0);
    // The stand-in host logs every callback; that log is the host's memory,
    // not the plug-in's.
    h.calls.clear();
    h.scripts.clear();
}

// Opens the block editor through _nbEditAction and cancels it from a timer
// inside its own loop: Enter in the rectangle prompt, then "Cancel".
int g_editorStage = 0;
void CALLBACK DriveEditor(HWND, UINT, UINT_PTR, DWORD) {
    if (g_editorStage == 0) {
        if (HWND prompt = FindWindowW(nullptr, L"Panelora")) {
            SendMessageW(prompt, WM_COMMAND, IDOK, 0);
            g_editorStage = 1;
        }
    } else if (g_editorStage == 1) {
        if (HWND editor = FindWindowW(nullptr, L"Panelora - Block Editor v3.0")) {
            PostMessageW(editor, WM_CLOSE, 0, 0);
            g_editorStage = 2;
        }
    }
}

void EditorRun(host::StandInHost& h) {
    host::ParamBlock params({"Rect", kContent});
    g_editorStage = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, DriveEditor);
    h.Edit(pn::kEditBlocks, params);
    KillTimer(nullptr, timer);
    Pump(0);
    h.calls.clear();
}

int Option(const wchar_t* name, int fallback) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int value = fallback;
    for (int i = 1; argv && i + 1 < argc; ++i)
        if (std::wcscmp(argv[i], name) == 0) value = _wtoi(argv[i + 1]);
    LocalFree(argv);
    return value;
}

}  // namespace

int main() {
    const int runs = Option(L"--runs", 1000);
    const int editorRuns = Option(L"--editor-runs", 100);
    host::StandInHost h;
    if (!host::StartHost(h)) {
        std::printf("Panelora.dll could not be loaded\n");
        return 1;
    }
    h.CreatePage(420, 340);
    h.AddRectangle("Rect", 10, 10, 400, 320);
    pntest::ObjectLedger ledger(h.module());
    if (!ledger.active()) {
        std::printf("Panelora.dll's window and GDI imports could not be hooked\n");
        return 1;
    }

    for (int i = 0; i < kWarmUp; ++i) PageRun(h);
    Figures before = Measure(ledger);
    DWORD start = GetTickCount();
    for (int i = 0; i < runs; ++i) PageRun(h);
    Figures after = Measure(ledger);
    std::printf("(%.1f ms per page run)\n", static_cast<double>(GetTickCount() - start) / runs);
    bool fine = Report("page script", runs, before, after);

    // Opening and closing dialogs costs Wine about two seconds each without
    // a window manager, so this series is the slow one.
    for (int i = 0; i < 2; ++i) EditorRun(h);
    before = Measure(ledger);
    start = GetTickCount();
    for (int i = 0; i < editorRuns; ++i) EditorRun(h);
    after = Measure(ledger);
    std::printf("(%.1f ms per editor run)\n", static_cast<double>(GetTickCount() - start) / (editorRuns ? editorRuns : 1));
    fine = Report("block editor open and cancel", editorRuns, before, after) && fine;

    h.Message(2);
    h.DestroyPage();
    return fine ? 0 : 1;
}
