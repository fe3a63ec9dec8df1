// The host unloading Panelora.dll while its containers are on the page, with
// and without telling it first (_nbMessage code 2), and then going on sending
// the page its messages. Each case runs in a child process of its own, so a
// crash shows as that child's exit code instead of taking the test down.
#include "container/window_names.h"
#include "demo/stand_in_host.h"
#include "host/action_table.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

const char kContent[] =
    "<Meta>~nVersion=2~n~n<Block0>~nName=A~nRTF={\\rtf1\\ansi first block}~n~n<Block1>~nName=B~nKind=1~nBlockSize=300"
    "~nLinkSub=Clicked~n~n<Block2>~nName=C~nRTF={\\rtf1\\ansi third}~n~n";

// The page as a publication leaves it when the host unloads the library.
int RunCase(bool tellFirst) {
    host::StandInHost h;
    if (!host::StartHost(h)) return 10;
    h.CreatePage(400, 300);
    HWND rect = h.AddRectangle("Rect", 10, 10, 300, 200);
    h.Exec(pn::kCreateContainer, {"Rect", "Vertical", "Vertical", "0", "4"});
    h.Exec(pn::kEditBlocks, {"Rect", kContent});
    h.Exec(pn::kAutoScroll, {"Rect", "2.0", "Down", "1", "1"});
    pntest::Pump(100);
    if (tellFirst) h.Message(2);
    h.Unload();

    // The host keeps using its page.
    MoveWindow(rect, 20, 20, 250, 180, TRUE);
    RedrawWindow(h.page(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HWND scroll = FindWindowExW(rect, nullptr, pn::kScrollHostClass, nullptr);
    if (scroll) {
        SendMessageW(scroll, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
        SendMessageW(scroll, WM_KEYDOWN, VK_NEXT, 0);
        HWND block = FindWindowExW(scroll, nullptr, pn::kBlockHostClass, nullptr);
        if (block) SendMessageW(block, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    SendMessageW(rect, pn::ContainerCommandMessage, 4, 0);
    pntest::Pump(300);  // timer ticks and paints
    h.DestroyPage();
    pntest::Pump(50);
    return 0;
}

DWORD RunChild(const wchar_t* which) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --unload-case " + which;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1000;
    DWORD code = 2000;
    if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 3000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

const wchar_t* ChildCase() {
    const wchar_t* line = GetCommandLineW();
    const wchar_t* at = std::wcsstr(line, L"--unload-case ");
    return at ? at + 14 : nullptr;
}

}  // namespace

TEST(unloading_with_containers_on_the_page_does_not_crash_the_host) {
    if (const wchar_t* which = ChildCase()) {
        std::exit(RunCase(*which == L'1'));
    }
    // The library stays loaded while its windows are in the page; a host that
    // unloads it anyway must be able to carry on.
    const DWORD withoutNotice = RunChild(L"0");
    ok(withoutNotice == 0, "unloading without code 2 first: child exit code %lu", withoutNotice);
    const DWORD afterNotice = RunChild(L"1");
    ok(afterNotice == 0, "unloading after code 2: child exit code %lu", afterNotice);
}
