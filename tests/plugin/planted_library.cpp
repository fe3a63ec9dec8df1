// A DLL that the loader test plants beside a host program under the names
// of system DLLs. It records being loaded, by adding its file name to the
// process's PANELORA_PLANTED_LOADED variable, and does nothing else.
#include <windows.h>

#include <cwchar>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(instance, path, MAX_PATH);
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    const wchar_t* name = slash ? slash + 1 : path;
    wchar_t list[2048] = L"";
    GetEnvironmentVariableW(L"PANELORA_PLANTED_LOADED", list, 2048);
    if (std::wcslen(list) + std::wcslen(name) + 2 < 2048) {
        if (list[0]) std::wcscat(list, L" ");
        std::wcscat(list, name);
        SetEnvironmentVariableW(L"PANELORA_PLANTED_LOADED", list);
    }
    return TRUE;
}
