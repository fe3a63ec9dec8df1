// 1,000 cycles of: create a container on a host rectangle, load 20 mixed
// blocks, destroy it. Prints the window, property, USER and GDI object
// counts and the process's memory before and after, and fails when any of
// them has not come back within the stated bound. The container code is
// linked into this program, so the USER and GDI objects are counted through
// the program's own imports (tests/support/object_ledger.h): the container's
// and the stand-in host's, not RichEdit's. GetGuiResources, which on Windows
// counts the whole process, answers 0 under Wine.
#include "container/content_loading.h"
#include "container/registry.h"
#include "demo/stand_in_host.h"
#include "tests/support/object_ledger.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWarmUp = 20;  // first uses load RichEdit and register classes
constexpr long kObjectSlack = 0;                 // USER and GDI objects come back exactly
constexpr double kMemorySlackKb = 2048.0;        // private bytes

// Builds sections Block0 to Block19, and i % 5 gives each of the five shapes four times. Block 7,
// for example, is named B7 and takes case 2, a background image path with RTF over it. Cycle
// checks for exactly 20 blocks, so the loop bound here and the number there must change together.
std::wstring TwentyBlocks() {
    std::wstring t = L"<Meta>\nVersion=2\n\n";
    for (int i = 0; i < 20; ++i) {
        t += L"<Block" + std::to_wstring(i) + L">\nName=B" + std::to_wstring(i) + L"\n";
        switch (i % 5) {
        case 0: t += L"RTF={\\rtf1\\ansi Plain text number " + std::to_wstring(i) + L"\\par second line}\n"; break;
        case 1: t += L"Selectable=1\nRTF={\\rtf1\\ansi {\\b Bold} and {\\i italic} http://example.com}\n"; break;
        case 2: t += L"BgImgPath=C:\\nowhere\\back.png\nRTF={\\rtf1\\ansi Over a picture}\n"; break;
        case 3: t += L"Kind=1\nImgPath=C:\\nowhere\\pic.png\nImgLayout=1\n"; break;
        case 4: t += L"BgTransparent=1\nBorderW=2\nRTF={\\rtf1\\ansi On the page colour}\n"; break;
        }
        t += L"\n";
    }
    return t;
}

BOOL CALLBACK CountWindow(HWND wnd, LPARAM lp);

// Adds one and does not descend further: EnumChildWindows already visits grandchildren and deeper
// windows, so recursing here would count them twice.
BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++*reinterpret_cast<long*>(lp);
    return TRUE;
}

// Receives the non-child windows of the thread and adds their descendants to the same counter.
// Returning TRUE keeps the enumeration going; FALSE would cut the count short.
BOOL CALLBACK CountWindow(HWND wnd, LPARAM lp) {
    ++*reinterpret_cast<long*>(lp);
    EnumChildWindows(wnd, CountChild, lp);
    return TRUE;
}

BOOL CALLBACK CountProp(HWND, LPWSTR, HANDLE, ULONG_PTR lp) {
    ++*reinterpret_cast<long*>(lp);
    return TRUE;
}

void Pump() { host::PumpMessages(0); }

struct Figures {
    long windows = 0, rectProps = 0, user = 0, gdi = 0, userMade = 0, gdiMade = 0;
    double privateKb = 0, workingKb = 0, heapKb = 0;
};

// Bytes in busy blocks of every heap of the process: unlike the memory
// counters, Wine answers this exactly.
double HeapKbInUse() {
    HANDLE heaps[64];
    const DWORD n = GetProcessHeaps(64, heaps);
    double bytes = 0;
    for (DWORD i = 0; i < n && i < 64; ++i) {
        // The walk needs the heap to hold still, so a heap that cannot be locked is left out of
        // the sum rather than read while other threads change it.
        if (!HeapLock(heaps[i])) continue;
        // HeapWalk starts at the first entry only when lpData is null, hence a freshly zeroed
        // entry for each heap. Each call then continues from the entry the last one filled in, and
        // FALSE ends the loop.
        PROCESS_HEAP_ENTRY e{};
        while (HeapWalk(heaps[i], &e))
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += static_cast<double>(e.cbData);
        HeapUnlock(heaps[i]);
    }
    return bytes / 1024.0;
}

Figures Measure(HWND rect, pntest::ObjectLedger& ledger) {
    Figures f;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&f.windows));
    EnumPropsExW(rect, CountProp, reinterpret_cast<LPARAM>(&f.rectProps));
    const pntest::ObjectCounts objects = ledger.Live();
    f.user = objects.User();
    f.gdi = objects.Gdi();
    f.userMade = ledger.madeUser();
    f.gdiMade = ledger.madeGdi();
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc)) {
        // Wine answers PrivateUsage with 0; the commit charge stands in then.
        f.privateKb = static_cast<double>(pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage) / 1024.0;
        f.workingKb = static_cast<double>(pmc.WorkingSetSize) / 1024.0;
    }
    f.heapKb = HeapKbInUse();
    return f;
}

// Milliseconds spent in each phase over the measured cycles.
DWORD g_createMs = 0, g_loadMs = 0, g_destroyMs = 0;

bool Cycle(HWND rect, const std::wstring& content) {
    // The differences are unsigned, so they stay right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 gives 32 ms. One phase can be shorter than the clock's step and read as 0, which is
    // why only sums over many cycles are printed.
    DWORD t0 = GetTickCount();
    pn::ContainerInstance* c = pn::CreateContainerInstance(rect, content);
    if (!c) return false;
    DWORD t1 = GetTickCount();
    pn::LoadContainerContent(*c, content);
    // Kept in a variable because the container must still be destroyed after a wrong count, and
    // cannot be asked once it is gone.
    const bool loaded = c->BlockCount() == 20;
    DWORD t2 = GetTickCount();
    pn::DestroyContainerInstance(c);
    // Handles messages left by the destruction before the next cycle starts, and charges their
    // cost to the destroy phase.
    Pump();
    DWORD t3 = GetTickCount();
    g_createMs += t1 - t0;
    g_loadMs += t2 - t1;
    g_destroyMs += t3 - t2;
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    // A shorter run for a quick look: the cycle count as the first argument.
    const int kCycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    host::StandInHost h;
    h.CreatePage(420, 520);
    HWND rect = h.AddRectangle("Box", 10, 10, 380, 480);
    const WNDPROC hostProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(rect, GWLP_WNDPROC));
    const std::wstring content = TwentyBlocks();
    pntest::ObjectLedger ledger(GetModuleHandleW(nullptr));
    if (!ledger.active()) {
        std::printf("the program's window and GDI imports could not be hooked\n");
        return 1;
    }

    for (int i = 0; i < kWarmUp; ++i) Cycle(rect, content);
    const Figures before = Measure(rect, ledger);
    g_createMs = g_loadMs = g_destroyMs = 0;
    const DWORD start = GetTickCount();
    int failed = 0;
    for (int i = 0; i < kCycles; ++i) failed += !Cycle(rect, content);
    const DWORD elapsed = GetTickCount() - start;
    const Figures after = Measure(rect, ledger);
    const bool procBack = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(rect, GWLP_WNDPROC)) == hostProc;

    std::printf("container stress: %d cycles of create, load 20 blocks, destroy in %lu ms (%.2f ms per cycle)\n",
                kCycles, static_cast<unsigned long>(elapsed), static_cast<double>(elapsed) / (kCycles > 0 ? kCycles : 1));
    std::printf("  time: create %lu ms, load (windows, RTF, layout) %lu ms, destroy and pump %lu ms\n",
                static_cast<unsigned long>(g_createMs), static_cast<unsigned long>(g_loadMs),
                static_cast<unsigned long>(g_destroyMs));
    std::printf("  %-22s %10s %10s %10s\n", "", "before", "after", "change");
    std::printf("  %-22s %10ld %10ld %+10ld\n", "windows of the thread", before.windows, after.windows,
                after.windows - before.windows);
    std::printf("  %-22s %10ld %10ld %+10ld\n", "rectangle properties", before.rectProps, after.rectProps,
                after.rectProps - before.rectProps);
    // Counted through this program's imports, not by GetGuiResources.
    std::printf("  %-22s %10ld %10ld %+10ld\n", "USER objects (counted)", before.user, after.user,
                after.user - before.user);
    std::printf("  %-22s %10ld %10ld %+10ld\n", "GDI objects (counted)", before.gdi, after.gdi, after.gdi - before.gdi);
    std::printf("  %-22s %10.0f %10.0f %+10.0f\n", "private/commit KB", before.privateKb, after.privateKb,
                after.privateKb - before.privateKb);
    std::printf("  %-22s %10.0f %10.0f %+10.0f\n", "heap in use KB", before.heapKb, after.heapKb,
                after.heapKb - before.heapKb);
    std::printf("  %-22s %10.0f %10.0f %+10.0f\n", "working set KB", before.workingKb, after.workingKb,
                after.workingKb - before.workingKb);
    std::printf("  USER and GDI objects made and given back meanwhile: %ld and %ld\n", after.userMade - before.userMade,
                after.gdiMade - before.gdiMade);
    std::printf("  bound: windows and properties exact, USER and GDI objects +%ld, private memory and heap +%.0f KB each\n",
                kObjectSlack, kMemorySlackKb);

    const bool withinBound = failed == 0 && procBack && after.windows == before.windows &&
                             after.rectProps == before.rectProps && after.user - before.user <= kObjectSlack &&
                             after.gdi - before.gdi <= kObjectSlack &&
                             after.privateKb - before.privateKb <= kMemorySlackKb &&
                             after.heapKb - before.heapKb <= kMemorySlackKb;
    std::printf("  cycles that failed to load: %d; rectangle procedure restored: %s\n", failed, procBack ? "yes" : "no");
    std::printf("  result: %s\n", withinBound ? "within bound" : "OUTSIDE BOUND");
    h.DestroyPage();
    return withinBound ? 0 : 1;
}
