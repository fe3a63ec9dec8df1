// What a container's first paint costs, load after load in one process: a
// page with one 420 x 500 vertical container gets `pnEditBlocks` with 10,
// 1,000 or 10,000 text blocks of editor RTF (about 1 KB each) again and again
// (the container created anew before each), and each load is timed from the
// start of the action until the thread's queue holds nothing but timer
// messages: the action has returned and every window of the page has
// painted (the texts beyond the view are measured later, in idle slices,
// which run on timers). Printed per size: the first load of the process, and
// the median and the fastest of the loads after it; one figure of a loaded
// machine is mostly the other programs.
//
//   bench_first_paint_wine.exe [--sizes 10,1000,10000] [--loads N]
#include "demo/stand_in_host.h"
#include "document/content_text.h"
#include "host/action_table.h"
#include "tests/support/long_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pntest::Ms;
using pntest::ParseSizes;
using pntest::Now;

constexpr int kRectWidth = 420;
constexpr int kRectHeight = 500;

void PumpUntilIdle() {
    const DWORD deadline = GetTickCount() + 60000;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE) && GetTickCount() < deadline) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Dispatches everything but timer messages until nothing else is queued:
// then every window that was invalid has painted.
void PumpUntilPainted() {
    const DWORD deadline = GetTickCount() + 60000;
    MSG m;
    while ((PeekMessageW(&m, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
            PeekMessageW(&m, nullptr, WM_TIMER + 1, 0xFFFFFFFFu, PM_REMOVE)) &&
           GetTickCount() < deadline) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

std::string ContentParameter(int count) {
    return pntest::Narrow(pn::EncodeContentParameter(pntest::ParagraphContentText(pntest::EditorParagraphs(count))));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {10, 1000, 10000};
    int loads = 15;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--sizes") sizes = ParseSizes(argv[i + 1]);
        if (key == "--loads") loads = std::max(2, std::atoi(argv[i + 1]));
    }

    host::StandInHost h;
    if (!host::StartHost(h)) {
        std::printf("the plug-in could not be loaded\n");
        return 1;
    }
    h.CreatePage(kRectWidth + 20, kRectHeight + 20);
    h.AddRectangle("Story", 10, 10, kRectWidth, kRectHeight);
    std::printf("first paint of a %d x %d vertical container, ms from the start of pnEditBlocks until every\n"
                "window has painted; %d loads per size in one process\n\n",
                kRectWidth, kRectHeight, loads);
    std::printf("%7s %10s %10s %10s\n", "blocks", "first", "median", "fastest");
    for (int n : sizes) {
        host::ParamBlock params;
        params.Set(0, "Story");
        params.Set(1, ContentParameter(n));
        std::vector<double> times;
        for (int i = 0; i < loads; ++i) {
            h.Exec(pn::kCreateContainer, {"Story", "Vertical", "Vertical", "0", "8"});
            PumpUntilIdle();
            const LARGE_INTEGER t0 = Now();
            h.Exec(pn::kEditBlocks, params);
            PumpUntilPainted();
            times.push_back(Ms(t0, Now()));
            h.Exec(pn::kDestroyAll, {"*"});
            PumpUntilIdle();
        }
        std::vector<double> rest(times.begin() + 1, times.end());
        std::sort(rest.begin(), rest.end());
        std::printf("%7d %10.1f %10.1f %10.1f\n", n, times.front(), rest[rest.size() / 2], rest.front());
        std::fflush(stdout);
    }
    h.DestroyPage();
    h.Message(2);
    h.Unload();
    return 0;
}
