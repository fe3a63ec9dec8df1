// The demo host: loads Panelora.dll the way the authoring application does,
// initialises and registers it, and runs a page script (pages/sample.page by
// default) against a page window of named rectangles.
//
//   panelora_demo [PAGE] [--screenshot FILE] [--seconds N] [--headless]
//
// With a screenshot or --headless the page is shown for N seconds (1 by
// default), written to FILE (out\demo.png) as PNG, and the demo exits;
// otherwise the page stays until its window is closed.
#include "demo/page_script.h"
#include "demo/stand_in_host.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    const auto slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : folder.substr(0, slash);
}

std::wstring FullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH] = L"";
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::wstring(full) : path;
}

void PumpFor(DWORD ms) { host::PumpMessages(ms); }

void RunUntilClosed(HWND page) {
    while (IsWindow(page) && IsWindowVisible(page)) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring pageFile = ExeFolder() + L"\\pages\\sample.page";
    const std::wstring outDir = FullPath(ExeFolder() + L"\\..\\..\\out");
    std::wstring screenshot;
    bool headless = false;
    int seconds = 1;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--screenshot" && i + 1 < argc) screenshot = argv[++i];
        else if (a == L"--seconds" && i + 1 < argc) seconds = _wtoi(argv[++i]);
        else if (a == L"--headless") headless = true;
        else if (!a.empty() && a[0] != L'-') pageFile = a;
        else {
            std::printf("usage: panelora_demo [PAGE] [--screenshot FILE] [--seconds N] [--headless]\n");
            return 2;
        }
    }
    if (headless && screenshot.empty()) screenshot = outDir + L"\\demo.png";
    CreateDirectoryW(outDir.c_str(), nullptr);

    std::ifstream in(pageFile.c_str(), std::ios::binary);
    if (!in) {
        std::printf("The page script %ls could not be read\n", pageFile.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    host::StandInHost h;
    if (!h.Load(L"Panelora.dll")) {
        std::printf("Panelora.dll could not be loaded (error %lu)\n", GetLastError());
        return 1;
    }
    h.Init(nullptr);
    h.RegisterAll();
    std::printf("Loaded %ls: %zu actions registered\nPage script %ls\n\n", h.title.c_str(), h.actions.size(),
                pageFile.c_str());

    const demo::PageScript script = demo::ParsePageScript(text.str());
    const int failures = demo::RunPageScript(h, script, outDir, stdout);
    std::fflush(stdout);

    int status = failures ? 1 : 0;
    if (!h.page()) {
        std::printf("The page script made no page\n");
        status = 1;
    } else if (!screenshot.empty()) {
        PumpFor(static_cast<DWORD>(seconds > 0 ? seconds : 0) * 1000 + 200);
        if (demo::SaveWindowPng(h.page(), screenshot)) {
            std::printf("\nScreenshot written to %ls\n", FullPath(screenshot).c_str());
        } else {
            std::printf("\nThe screenshot %ls could not be written\n", screenshot.c_str());
            status = 1;
        }
    } else {
        std::printf("\nClose the page window to end the demo.\n");
        std::fflush(stdout);
        RunUntilClosed(h.page());
    }
    h.Exec(5, {"*"});
    h.Message(2);
    h.DestroyPage();
    h.Unload();
    return status;
}
