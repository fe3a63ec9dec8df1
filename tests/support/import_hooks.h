// Swapping a loaded module's imports for functions of the test program. Every
// call a module makes into another DLL goes through its import address
// table, so a slot of that table pointed at a replacement sees each call the
// module's own code makes of that function (to count what it creates, read
// what it writes, or refuse it), while the module's code stays as built.
// Calls the imported DLLs make among themselves are theirs and not seen:
// patching Panelora.dll sees Panelora's own CreateWindowExW, not the windows
// RichEdit makes inside its control.
#pragma once

#include <windows.h>

namespace pntest {

// The slot of `module`'s import table that holds `function` of `dll` (the
// DLL's name without regard to case, "user32.dll"), or null when the module
// does not import it by that name.
void** ImportSlot(HMODULE module, const char* dll, const char* function);

// Puts `replacement` into the slot while the object lives and the original
// back when it goes (unless the module was unloaded meanwhile). Inactive, and
// original() null, when the module does not import the function.
class ImportPatch {
public:
    ImportPatch(HMODULE module, const char* dll, const char* function, void* replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    bool active() const { return slot_ != nullptr; }
    // What the slot held: the function the replacement calls on to.
    void* original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

// For the life of the process, without putting the original back: puts
// `replacement` into the slot of `dll`!`function` and returns what the slot
// held, or null when the module does not import it.
void* ReplaceImport(HMODULE module, const char* dll, const char* function, void* replacement);

// Every function that `module` imports by name and `wanted` picks (by DLL
// and function name) passes through `log` first, with its name as
// "USER32.dll!KillTimer", then goes on as before, for the life of the
// process. `log` runs on the calling thread before the function and may
// change only the registers a call may change. Data that a module imports
// (a C runtime's `_iob`) must not be picked. Returns the number of
// functions hooked.
using ImportCallLog = void (*)(const char* call);
using ImportFilter = bool (*)(const char* dll, const char* function);
int LogImportCalls(HMODULE module, ImportFilter wanted, ImportCallLog log);

}  // namespace pntest
