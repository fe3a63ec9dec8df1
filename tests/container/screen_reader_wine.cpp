// A screen reader reads a linked image block from a process of its own, as
// readers do: AccessibleObjectFromWindow on the block's window, then the
// object's role, name, state and default action, through COM's marshalling
// between the two processes. The host's thread may or may not have
// initialised COM itself.
//
// Three processes: this test; a host (this program again, `--reader-host
// MODE`) that loads Panelora.dll through the stand-in host, shows a page
// and serves the reader from its message loop; and the reader (this
// program once more, `--reader-of WINDOW`). Each process is waited for
// within a bound and ended when it runs over.
#include "host/action_table.h"
#include "tests/support/check.h"
#include "tests/support/dll_page.h"
#include "tests/support/import_hooks.h"
#include "tests/support/wine_support.h"

#include <oleacc.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>

namespace {

// Image blocks only: a text block's RichEdit window initialises OLE on the
// thread that makes it (Wine's does), and the host thread is to be left
// as the host left it.
const char kContent[] =
    "<Meta>~nVersion=2~n~n<Block0>~nName=Banner~nKind=1~nBlockSize=60~n~n<Block1>~nName=Logo~nKind=1~n"
    "BlockSize=80~nLinkSub=Details~n~n";

std::string Apartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    const HRESULT hr = CoGetApartmentType(&type, &qualifier);
    if (FAILED(hr)) return "none";
    switch (type) {
    case APTTYPE_STA: return "STA";
    case APTTYPE_MAINSTA: return "main STA";
    case APTTYPE_MTA: return qualifier == APTTYPEQUALIFIER_IMPLICIT_MTA ? "implicit MTA" : "MTA";
    default: return std::to_string(type);
    }
}

std::wstring Argument(const wchar_t* option) {
    const wchar_t* at = std::wcsstr(GetCommandLineW(), option);
    if (!at) return {};
    at += std::wcslen(option);
    while (*at == L' ') ++at;
    const wchar_t end = *at == L'"' ? L'"' : L' ';
    if (*at == L'"') ++at;
    const wchar_t* stop = std::wcschr(at, end);
    return stop ? std::wstring(at, stop) : std::wstring(at);
}

using Report = pntest::ChildReport;

std::string Hex(long value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(value));
    return text;
}

std::string Text(BSTR text) { return text ? pntest::Show(std::wstring(text)) : "(null)"; }

// Wine's COM between processes goes through its RPC service (rpcss.exe),
// which services.exe starts with the prefix's wineserver; told in the
// failure message, as a reader that gets no object may have met its absence.
std::string RpcServiceRunning() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return "unknown";
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry))
        running = lstrcmpiW(entry.szExeFile, L"rpcss.exe") == 0;
    CloseHandle(snapshot);
    return running ? "running" : "not running";
}

// The reader: what a screen reader asks of the object behind a window.
int Reader(HWND block, const std::wstring& reportPath) {
    Report r;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
    using FromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    using FreeStringFn = void(WINAPI*)(BSTR);
    auto fromWindow = reinterpret_cast<FromWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    auto freeString = reinterpret_cast<FreeStringFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "SysFreeString")));
    if (!fromWindow || !freeString) return 30;
    IAccessible* acc = nullptr;
    const HRESULT got =
        fromWindow(block, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&acc));
    r["object"] = Hex(got);
    if (SUCCEEDED(got) && acc) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT v{};
        HRESULT hr = acc->get_accRole(self, &v);
        r["role"] = SUCCEEDED(hr) && v.vt == VT_I4 ? std::to_string(v.lVal) : "error " + Hex(hr);
        v = VARIANT{};
        hr = acc->get_accState(self, &v);
        r["state"] = SUCCEEDED(hr) && v.vt == VT_I4 ? Hex(v.lVal) : "error " + Hex(hr);
        BSTR text = nullptr;
        hr = acc->get_accName(self, &text);
        r["name"] = SUCCEEDED(hr) ? Text(text) : "error " + Hex(hr);
        freeString(text);
        text = nullptr;
        hr = acc->get_accDefaultAction(self, &text);
        r["default action"] = SUCCEEDED(hr) ? Text(text) : "error " + Hex(hr);
        freeString(text);
        r["do default action"] = Hex(acc->accDoDefaultAction(self));
        acc->Release();
    }
    pntest::WriteChildReport(reportPath, r);
    CoUninitialize();
    return 0;
}

// Windows 7 has no CoIncrementMTAUsage; Wine has. The plug-in binds it by
// name, so its absence is simulated in the plug-in's import of
// GetProcAddress.
using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFn g_realGetProcAddress = nullptr;

FARPROC WINAPI GetProcAddressOfWindows7(HMODULE module, LPCSTR name) {
    if (HIWORD(reinterpret_cast<UINT_PTR>(name)) && std::strcmp(name, "CoIncrementMTAUsage") == 0) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return g_realGetProcAddress(module, name);
}

// The host: a page with a linked image block in a container, its thread's
// COM as the mode says, serving the reader while it runs.
int ReaderHost(const std::wstring& mode, const std::wstring& reportPath) {
    HRESULT com = S_FALSE;
    if (mode == L"sta") com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (mode == L"mta") com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(com)) return 40;
    pntest::DllPage p(500, 400);
    if (!p.ready) return 41;
    if (mode == L"none-windows7") {
        g_realGetProcAddress = reinterpret_cast<GetProcAddressFn>(pntest::ReplaceImport(
            p.h.module(), "KERNEL32.dll", "GetProcAddress", reinterpret_cast<void*>(&GetProcAddressOfWindows7)));
        if (!g_realGetProcAddress) return 43;
    }
    p.h.AddRectangle("R", 10, 10, 300, 300);
    p.Exec(pn::kCreateContainer, {"R", "Vertical", "Vertical", "0", "4"});
    p.Exec(pn::kEditBlocks, {"R", kContent});
    const pn::ContainerInstance* c = pntest::Record(p.h.Object("R"));
    if (!c || c->BlockCount() != 2 || !c->Blocks[1].HostWnd) return 42;
    const HWND block = c->Blocks[1].HostWnd;
    // The focus rectangle on the linked block, which its state reports: a
    // click gives the container the focus, Tab moves it to the block.
    SetForegroundWindow(p.h.page());
    SendMessageW(c->ScrollHostWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(c->ScrollHostWnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    pntest::Pump(50);
    Report r;
    r["focus on the block"] = GetFocus() == c->ScrollHostWnd && c->FocusBlock == 1 ? "yes" : "no";
    if (mode == L"none" || mode == L"none-windows7") {
        // Wine's input method support, like Windows' text services, puts a
        // thread into a single-threaded apartment of its own accord when one
        // of its windows is activated, and gives way when the program asks
        // for the multithreaded one. Asking for it and leaving it again
        // leaves the thread without COM, as a host that never uses COM on a
        // system without those services has it.
        if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) CoUninitialize();
    }
    p.h.calls.clear();
    r["apartment before"] = Apartment();

    const std::wstring readerReport = reportPath + L".reader";
    DeleteFileW(readerReport.c_str());
    const std::wstring command = L"\"" + pntest::ProgramPath() + L"\" the_link_object_reads_from_another_process" +
                                 L" --reader-of " + std::to_wstring(reinterpret_cast<UINT_PTR>(block)) +
                                 L" --reader-report \"" + readerReport + L"\"";
    const DWORD code = pntest::RunChild(command, 20000);
    pntest::Pump(200);  // the default action runs from the message loop

    for (const auto& [key, value] : pntest::ReadChildReport(readerReport)) r[key] = value;
    DeleteFileW(readerReport.c_str());
    r["reader exit"] = Hex(static_cast<long>(code));
    std::string callbacks;
    for (const std::string& call : p.h.calls)
        if (call.rfind("GetVar", 0) != 0) callbacks += call + "|";
    r["host callbacks"] = callbacks;
    r["apartment after"] = Apartment();
    pntest::WriteChildReport(reportPath, r);
    return 0;
}

}  // namespace

TEST(the_link_object_reads_from_another_process) {
    const std::wstring reader = Argument(L"--reader-of");
    if (!reader.empty())
        std::exit(Reader(reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(reader.c_str(), nullptr, 10))),
                         Argument(L"--reader-report")));
    const std::wstring hostMode = Argument(L"--reader-host");
    if (!hostMode.empty()) std::exit(ReaderHost(hostMode, Argument(L"--host-report")));

    const std::string link = std::to_string(ROLE_SYSTEM_LINK);
    // Linked, focusable and, with the focus rectangle on it, focused.
    const std::string linkState = Hex(STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    const char* const clicked = "SetVar [pnClickedBlock]=Logo|Script GoSub \"Details\"|";
    struct Case {
        const char* name;
        const wchar_t* mode;
        const char* apartmentBefore;  // the host thread's, when the reader starts
        const char* apartmentAfter;
        std::string role;
        std::string state;
        const char* action;
        std::string doAction;  // what accDoDefaultAction returned
        const char* callbacks;
    };
    const Case cases[] = {
        {"host thread in a single-threaded apartment", L"sta", "main STA", "main STA", link, linkState, "Jump",
         "00000000", clicked},
        {"host thread without COM", L"none", "none", "implicit MTA", link, linkState, "Jump", "00000000", clicked},
        {"host thread in the multithreaded apartment", L"mta", "MTA", "MTA", link, linkState, "Jump", "00000000",
         clicked},
        // Without the process's multithreaded apartment to ask for, the
        // block's window answers as any window does: the system's standard
        // object, a client named after the block (Wine's figures; Windows'
        // standard object answers alike), and no default action.
        {"host thread without COM on Windows 7 (simulated)", L"none-windows7", "none", "none",
         std::to_string(ROLE_SYSTEM_CLIENT), Hex(STATE_SYSTEM_FOCUSABLE), "(null)", Hex(E_NOTIMPL), ""},
    };
    for (const Case& k : cases) {
        const std::wstring report = pntest::ProgramPath() + L".reader-host.txt";
        DeleteFileW(report.c_str());
        const std::wstring command = L"\"" + pntest::ProgramPath() + L"\" the_link_object_reads_from_another_process" +
                                     L" --reader-host " + k.mode + L" --host-report \"" + report + L"\"";
        const DWORD code = pntest::RunChild(command, 60000);
        if (!ok(code == 0, "%s: the host ended with %#lx", k.name, static_cast<unsigned long>(code))) continue;
        Report got = pntest::ReadChildReport(report);
        ok(got["reader exit"] == "00000000", "%s: the reader ended with %s", k.name, got["reader exit"].c_str());
        ok(got["object"] == "00000000", "%s: AccessibleObjectFromWindow gave %s (rpcss.exe %s)", k.name,
           got["object"].c_str(), RpcServiceRunning().c_str());
        ok(got["role"] == k.role, "%s: role %s, expected %s", k.name, got["role"].c_str(), k.role.c_str());
        ok(got["focus on the block"] == "yes", "%s: the focus rectangle is not on the linked block", k.name);
        ok(got["name"] == "Logo", "%s: name %s", k.name, got["name"].c_str());
        ok(got["state"] == k.state, "%s: state %s, expected %s", k.name, got["state"].c_str(), k.state.c_str());
        ok(got["default action"] == k.action, "%s: default action %s, expected %s", k.name,
           got["default action"].c_str(), k.action);
        ok(got["do default action"] == k.doAction, "%s: the default action returned %s, expected %s", k.name,
           got["do default action"].c_str(), k.doAction.c_str());
        ok(got["host callbacks"] == k.callbacks, "%s: the host was called '%s', expected '%s'", k.name,
           got["host callbacks"].c_str(), k.callbacks);
        ok(got["apartment before"] == k.apartmentBefore && got["apartment after"] == k.apartmentAfter,
           "%s: host thread's apartment %s before the reader and %s after, expected %s and %s", k.name,
           got["apartment before"].c_str(), got["apartment after"].c_str(), k.apartmentBefore, k.apartmentAfter);
        DeleteFileW(report.c_str());
    }
}
