// The system DLLs the plug-in loads by name at run time (RichEdit, GDI+,
// the accessibility libraries) come from the system folder only. Loaded by
// bare name, a DLL of that name beside the host's program, or in its current
// folder, would be found first and run inside the host.
#pragma once

#include <windows.h>

namespace pn {

// Loads the system DLL `fileName` (a bare name such as L"gdiplus.dll") from
// the system folder. Windows 8 and later, and Windows 7 with its loader
// update (KB2533623), search the system folder alone when asked to with
// LOAD_LIBRARY_SEARCH_SYSTEM32; a Windows 7 without the update refuses that
// flag with ERROR_INVALID_PARAMETER, and the DLL is then loaded by its full
// path in the system folder. Null when it cannot be loaded, with the error
// of the last attempt in GetLastError.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

}  // namespace pn
