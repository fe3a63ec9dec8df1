// What the plug-in asks of the Windows loader: the system DLLs it loads by
// name come from the system folder whatever lies beside the host's program,
// and a process that ends with containers on its page ends without the
// plug-in calling or freeing anything. The cases that need a process of
// their own run this program again as a child (`--loader-child MODE`).
#include "host/action_table.h"
#include "tests/support/check.h"
#include "tests/support/dll_page.h"
#include "tests/support/import_hooks.h"
#include "tests/support/wine_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

// A text block and a linked image block: the plug-in loads RichEdit and GDI+
// when initialised, and the accessibility libraries when a reader first asks
// the linked block for its object.
const char kContent[] =
    "<Meta>~nVersion=2~n~n<Block0>~nName=Words~nRTF={\\rtf1\\ansi Some words}~n~n<Block1>~nName=Logo~nKind=1~n"
    "BlockSize=80~nLinkSub=Clicked~n~n<Block2>~nName=More~nRTF={\\rtf1\\ansi More words}~n~n";

// The system DLLs the plug-in loads by name that no system DLL of the
// process has loaded before it (oleaut32.dll, which it loads too, often is),
// so that a planted copy could stand in for them.
const wchar_t* const kPlanted[] = {L"Msftedit.dll", L"gdiplus.dll", L"oleacc.dll"};

// The host program's copy in the plant folder.
const wchar_t kPlantedHost[] = L"planted_host.exe";

// Windows loads the first file of the name it finds, and the program's own
// folder comes first. Wine prefers its built-in copy of most system DLLs to
// a file of that name beside the program (and then names that file as the
// module's), so while the test runs Wine is told to load the planted names
// native first in the planted host, as Windows loads them.
class NativeFirstInPlantedHost {
public:
    NativeFirstInPlantedHost() {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, Key().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS)
            return;
        const wchar_t order[] = L"native,builtin";
        for (const wchar_t* dll : {L"msftedit", L"gdiplus", L"oleacc"})
            RegSetValueExW(key_, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
    }
    ~NativeFirstInPlantedHost() {
        if (key_) RegCloseKey(key_);
        RegDeleteKeyW(HKEY_CURRENT_USER, Key().c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, App().c_str());
    }
    NativeFirstInPlantedHost(const NativeFirstInPlantedHost&) = delete;
    NativeFirstInPlantedHost& operator=(const NativeFirstInPlantedHost&) = delete;

private:
    static std::wstring App() { return std::wstring(L"Software\\Wine\\AppDefaults\\") + kPlantedHost; }
    static std::wstring Key() { return App() + L"\\DllOverrides"; }
    HKEY key_ = nullptr;
};

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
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

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::wstring SystemFolder() {
    wchar_t dir[MAX_PATH] = L"";
    GetSystemDirectoryW(dir, MAX_PATH);
    return dir;
}

// "system", "planted" or "none": where the module of that name in this
// process came from (or its path, when from anywhere else).
std::string WhereLoaded(const wchar_t* name) {
    HMODULE m = GetModuleHandleW(name);
    if (!m) return "none";
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(m, path, MAX_PATH);
    const std::wstring folder = Lower(Folder(path));
    if (folder == Lower(SystemFolder())) return "system";
    if (folder == Lower(Folder(pntest::ProgramPath()))) return "planted";
    return pntest::Show(std::wstring(path));
}

// The child's findings, read back by the parent.
void WriteReport(const pntest::ChildReport& report) { pntest::WriteChildReport(Argument(L"--report"), report); }

// Windows 7 without its loader update (KB2533623) does not know the
// LOAD_LIBRARY_SEARCH_* flags and refuses them with ERROR_INVALID_PARAMETER.
// Wine knows them, so the refusal is simulated in the plug-in's import of
// LoadLibraryExW; every other call goes to the real function.
using LoadLibraryExFn = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);
LoadLibraryExFn g_realLoadLibraryEx = nullptr;
std::vector<std::string> g_loaderCalls;

HMODULE WINAPI LoadLibraryExWithoutSearchFlags(LPCWSTR name, HANDLE file, DWORD flags) {
    char call[MAX_PATH + 32];
    std::snprintf(call, sizeof call, "%s %#lx", pntest::Show(std::wstring(name ? name : L"")).c_str(),
                  static_cast<unsigned long>(flags));
    g_loaderCalls.push_back(call);
    constexpr DWORD kSearchFlags = 0x00001F00;  // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR ... _DEFAULT_DIRS
    if (flags & kSearchFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return g_realLoadLibraryEx(name, file, flags);
}

// Which system DLLs come from where: by bare name as a program loading
// them itself would, or through the plug-in, in the plant folder.
int LoaderChild(const std::wstring& mode) {
    std::map<std::string, std::string> report;
    host::StandInHost h;
    if (mode == L"bare") {
        for (const wchar_t* name : kPlanted) LoadLibraryW(name);
    } else {
        if (!h.Load(L"Panelora.dll")) return 10;
        if (mode == L"windows7") {
            g_realLoadLibraryEx = reinterpret_cast<LoadLibraryExFn>(pntest::ReplaceImport(
                h.module(), "KERNEL32.dll", "LoadLibraryExW", reinterpret_cast<void*>(&LoadLibraryExWithoutSearchFlags)));
            if (!g_realLoadLibraryEx) return 11;
        }
        h.Init(nullptr);
        h.RegisterAll();
        h.CreatePage(400, 300);
        HWND rect = h.AddRectangle("R", 10, 10, 300, 240);
        h.Exec(pn::kCreateContainer, {"R", "Vertical", "Vertical", "0", "4"});
        h.Exec(pn::kEditBlocks, {"R", kContent});
        const pn::ContainerInstance* c = pntest::Record(rect);
        if (!c || c->BlockCount() != 3) return 12;
        report["text window"] = c->Blocks[0].TextWnd && IsWindow(c->Blocks[0].TextWnd) ? "made" : "missing";
        // What a screen reader's first question makes the plug-in load.
        SendMessageW(c->Blocks[1].HostWnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        std::string calls;
        for (const std::string& call : g_loaderCalls) calls += (calls.empty() ? "" : ", ") + call;
        report["loader calls"] = calls;
    }
    // Read while everything is loaded: code 2 would stop GDI+ and free it.
    for (const wchar_t* name : kPlanted) report[pntest::Show(std::wstring(name))] = WhereLoaded(name);
    report["oleaut32.dll"] = WhereLoaded(L"oleaut32.dll");
    wchar_t planted[2048] = L"";
    GetEnvironmentVariableW(L"PANELORA_PLANTED_LOADED", planted, 2048);
    report["planted loaded"] = pntest::Show(std::wstring(planted));
    WriteReport(report);
    // The process ends with the page as it is, which the plug-in allows.
    return 0;
}

bool CopyInto(const std::wstring& from, const std::wstring& folder, const std::wstring& name) {
    return CopyFileW(from.c_str(), (folder + L"\\" + name).c_str(), FALSE) != FALSE;
}

void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

TEST(system_dlls_come_from_the_system_folder_whatever_lies_beside_the_host) {
    const std::wstring childMode = Argument(L"--loader-child");
    if (!childMode.empty()) std::exit(LoaderChild(childMode));

    // A host program in a folder of its own, with Panelora.dll and a planted
    // DLL under the name of each system DLL the plug-in loads by name.
    const std::wstring bin = Folder(pntest::ProgramPath());
    const std::wstring plant = bin + L"\\loader-plant";
    RemoveFolder(plant);
    CreateDirectoryW(plant.c_str(), nullptr);
    bool ready = CopyInto(pntest::ProgramPath(), plant, kPlantedHost) && CopyInto(bin + L"\\Panelora.dll", plant,
                                                                                    L"Panelora.dll");
    for (const wchar_t* name : kPlanted) ready = ready && CopyInto(bin + L"\\planted_library.dll", plant, name);
    if (!ok(ready, "the plant folder %s could not be made (error %lu)", pntest::Show(plant).c_str(),
            GetLastError()))
        return;

    const NativeFirstInPlantedHost nativeFirst;

    struct Case {
        const char* name;
        const wchar_t* mode;
        const char* where;  // where Msftedit, GDI+ and oleacc come from
        const char* planted;
    };
    const Case cases[] = {
        // The premise: loaded by bare name, the planted DLLs win.
        {"bare names", L"bare", "planted", "Msftedit.dll gdiplus.dll oleacc.dll"},
        {"the plug-in", L"flags", "system", ""},
        {"the plug-in on Windows 7 without its loader update (simulated)", L"windows7", "system", ""},
    };
    for (const Case& k : cases) {
        const std::wstring reportPath = plant + L"\\report.txt";
        DeleteFileW(reportPath.c_str());
        const std::wstring command = L"\"" + plant + L"\\" + kPlantedHost + L"\" " +
                                     L"system_dlls_come_from_the_system_folder_whatever_lies_beside_the_host "
                                     L"--loader-child " + k.mode + L" --report \"" + reportPath + L"\"";
        const DWORD code = pntest::RunChild(command, 60000, plant);

        if (!ok(code == 0, "%s: the child ended with %#lx", k.name, static_cast<unsigned long>(code))) continue;
        pntest::ChildReport got = pntest::ReadChildReport(reportPath);
        for (const char* dll : {"Msftedit.dll", "gdiplus.dll", "oleacc.dll"})
            ok(got[dll] == k.where, "%s: %s from %s, expected %s", k.name, dll, got[dll].c_str(), k.where);
        ok(got["planted loaded"] == k.planted, "%s: planted DLLs loaded '%s', expected '%s'", k.name,
           got["planted loaded"].c_str(), k.planted);
        if (std::wcscmp(k.mode, L"bare") == 0) continue;
        ok(got["oleaut32.dll"] == "system", "%s: oleaut32.dll from %s", k.name, got["oleaut32.dll"].c_str());
        ok(got["text window"] == "made", "%s: text window %s", k.name, got["text window"].c_str());
        if (std::wcscmp(k.mode, L"windows7") == 0) {
            // Each DLL asked for with the flag, refused, then by its full
            // path in the system folder.
            const std::string calls = got["loader calls"];
            for (const char* dll : {"Msftedit.dll", "gdiplus.dll", "oleacc.dll", "oleaut32.dll"}) {
                const std::string refused = std::string(dll) + " 0x800";
                const std::string full = pntest::Show(SystemFolder()) + "\\" + dll + " 0x8";
                ok(calls.find(refused) != std::string::npos && calls.find(full) != std::string::npos,
                   "%s: %s not refused and then loaded by full path; calls: %s", k.name, dll, calls.c_str());
            }
        }
    }
    RemoveFolder(plant);
}

namespace {

// The calls the plug-in makes while the process ends, written to a file
// the parent reads, one line each.
HANDLE g_exitLog = INVALID_HANDLE_VALUE;
bool g_processEnding = false;
long g_hookedCalls = 0;

void LogWhileEnding(const char* call) {
    ++g_hookedCalls;
    if (!g_processEnding || g_exitLog == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(g_exitLog, call, static_cast<DWORD>(std::strlen(call)), &written, nullptr);
    WriteFile(g_exitLog, "\r\n", 2, &written, nullptr);
}

// Every DLL the plug-in imports but the two its C runtime's own teardown
// uses (kernel32 and msvcrt): the windowing, drawing, control, dialog, shell
// and COM libraries.
bool WindowsLibrary(const char* dll, const char*) {
    for (const char* name : {"USER32.dll", "GDI32.dll", "COMCTL32.DLL", "COMDLG32.DLL", "SHELL32.dll", "ole32.dll",
                             "ADVAPI32.dll"})
        if (lstrcmpiA(dll, name) == 0) return true;
    return false;
}

constexpr UINT kExitCode = 41;

// A page with two containers, one scrolling by itself, and then the end of
// the process as ExitProcess brings it.
int ExitChild(const std::wstring& logPath) {
    g_exitLog = CreateFileW(logPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (g_exitLog == INVALID_HANDLE_VALUE) return 20;
    pntest::DllPage p(600, 400);
    if (!p.ready) return 21;
    p.h.AddRectangle("A", 10, 10, 280, 300);
    p.h.AddRectangle("B", 300, 10, 280, 300);
    p.Exec(pn::kCreateContainer, {"A", "Vertical", "Vertical", "0", "4"});
    p.Exec(pn::kEditBlocks, {"A", kContent});
    p.Exec(pn::kCreateContainer, {"B", "Horizontal", "Horizontal", "0", "4"});
    p.Exec(pn::kEditBlocks, {"B", kContent});
    p.Exec(pn::kAutoScroll, {"A", "2.0", "Down", "1", "1"});
    pntest::Pump(200);
    if (pntest::LogImportCalls(p.h.module(), &WindowsLibrary, &LogWhileEnding) == 0) return 22;
    // The hooks see the plug-in's calls: a scroll by script makes many.
    p.Exec(pn::kSetScrollPos, {"B", "", "40"});
    if (g_hookedCalls == 0) return 23;
    pntest::Pump(100);
    g_processEnding = true;
    ExitProcess(kExitCode);
}

}  // namespace

TEST(a_process_ending_with_containers_alive_ends_cleanly) {
    const std::wstring logPath = Argument(L"--exit-log");
    if (!logPath.empty()) std::exit(ExitChild(logPath));

    const std::wstring log = Folder(pntest::ProgramPath()) + L"\\loader-exit.log";
    DeleteFileW(log.c_str());
    const std::wstring command = L"\"" + pntest::ProgramPath() + L"\" a_process_ending_with_containers_alive_ends_cleanly"
                                 L" --exit-log \"" + log + L"\"";
    const DWORD code = pntest::RunChild(command, 60000);
    ok(code == kExitCode, "the child ended with %#lx, expected %u", static_cast<unsigned long>(code), kExitCode);
    std::string calls;
    if (FILE* f = _wfopen(log.c_str(), L"r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) calls += line;
        std::fclose(f);
    }
    ok(code == kExitCode && calls.empty(), "while the process ended the plug-in called:\n%s", calls.c_str());
    DeleteFileW(log.c_str());
}

namespace {

std::vector<std::string> g_detachCalls;
bool g_watchingDetach = false;

void LogDuringDetach(const char* call) {
    if (g_watchingDetach && g_detachCalls.size() < 32) g_detachCalls.push_back(call);
}

// Every function the plug-in imports, and of the C runtime the heap.
bool AnyFunction(const char* dll, const char* function) {
    if (lstrcmpiA(dll, "msvcrt.dll") != 0) return true;
    for (const char* heap : {"malloc", "calloc", "realloc", "free"})
        if (std::strcmp(function, heap) == 0) return true;
    return false;
}

}  // namespace

TEST(a_detach_at_the_process_end_calls_and_frees_nothing) {
    pntest::TestPage p;
    if (!p.ready) return;
    HWND rect = p.h.AddRectangle("A", 10, 10, 280, 300);
    p.Exec(pn::kCreateContainer, {"A", "Vertical", "Vertical", "0", "4"});
    p.Exec(pn::kEditBlocks, {"A", kContent});
    p.Exec(pn::kAutoScroll, {"A", "2.0", "Down", "1", "0"});
    pntest::Pump(100);
    using DllMainFn = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    auto dllMain = reinterpret_cast<DllMainFn>(p.h.Export("DllMain"));
    if (!ok(dllMain && pntest::LogImportCalls(p.h.module(), &AnyFunction, &LogDuringDetach) > 0,
            "DllMain %p, or the plug-in's imports could not be hooked", reinterpret_cast<void*>(dllMain)))
        return;

    // The detach Windows gives a DLL when the process ends, called as the
    // loader calls it. It sets the plug-in's process-ending flag, so the
    // library's objects are left for the process's end when this program
    // frees it below.
    g_watchingDetach = true;
    const BOOL result = dllMain(p.h.module(), DLL_PROCESS_DETACH, reinterpret_cast<LPVOID>(1));
    g_watchingDetach = false;
    std::string calls;
    for (const std::string& call : g_detachCalls) calls += " " + call;
    ok(result == TRUE && g_detachCalls.empty(), "detach returned %d and called:%s", result, calls.c_str());

    // Everything is where it was: the container is found, and it goes on
    // scrolling by itself.
    const pn::ContainerInstance* c = pntest::Record(rect);
    const int before = c ? c->ScrollY : -1;
    const bool moved = pntest::WaitUntil([&] { return c && c->ScrollY > before + 4; }, 3000);
    ok(c && moved, "after the detach the container %s, scroll %d -> %d", c ? "is there" : "is gone", before,
       c ? c->ScrollY : -1);
    ok(p.Exec(pn::kGetScrollPos, {"A", "[Y]", ""}) == 1, "pnGetScrollPos no longer finds the container");
}
