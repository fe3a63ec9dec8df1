#include "host/system_library.h"

#include <cstddef>

namespace pn {

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (HMODULE library = LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return library;
    // Any other failure (no such DLL, a broken one) is the answer: falling
    // back to a search that looks elsewhere would defeat the point.
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;

    wchar_t path[MAX_PATH];
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    std::size_t length = folder;
    for (const wchar_t* c = fileName; *c; ++c) ++length;
    if (folder == 0 || length + 2 > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    wchar_t* end = path + folder;
    if (end[-1] != L'\\') *end++ = L'\\';
    for (const wchar_t* c = fileName; *c; ++c) *end++ = *c;
    *end = L'\0';
    // With a full path, the altered search order looks for the DLL's own
    // dependencies in its folder, the system folder, first.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace pn
