// Hooks in a module's import table, for tests that need to see or change
// what a loaded module asks of the DLLs it imports from: a refusal Windows
// gives and Wine does not, or the calls made at a moment no other code can
// watch. 32-bit modules only; the hooks stay for the life of the process.
#pragma once

#include <windows.h>


namespace pntest {

// Puts `replacement` in the place of `dll`!`function` (names as the import
// table spells them, compared without case) in the import table of
// `module`. Returns the function it replaced, or null when the module does
// not import it.
void* ReplaceImport(HMODULE module, const char* dll, const char* function, void* replacement);

// Every function that `module` imports and `wanted` picks (by DLL and
// function name) passes through `log` first, with its name as
// "USER32.dll!KillTimer", then goes on as before. `log` runs on the calling
// thread before the function and may change only the registers a call may
// change. Data that a module imports (a C runtime's `_iob`) must not be
// picked. Returns the number of functions hooked.
using ImportCallLog = void (*)(const char* call);
using ImportFilter = bool (*)(const char* dll, const char* function);
int LogImportCalls(HMODULE module, ImportFilter wanted, ImportCallLog log);

}  // namespace pntest
