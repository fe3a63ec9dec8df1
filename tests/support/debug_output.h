// What a module writes to the debugger (OutputDebugStringW and
// OutputDebugStringA), read back through its import table: every text it
// writes while the capture lives, in order, one entry per call with its line
// end taken off. The text still goes on to the system, where a debugger or a
// debug-output viewer shows it. One capture at a time in a process.
#pragma once

#include "tests/support/import_hooks.h"

#include <windows.h>

#include <string>
#include <vector>

namespace pntest {

class DebugOutput {
public:
    explicit DebugOutput(HMODULE module);
    ~DebugOutput();
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // The module imports OutputDebugStringW or OutputDebugStringA.
    bool active() const { return wide_.active() || narrow_.active(); }

    const std::vector<std::wstring>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // The lines that contain `part`.
    std::vector<std::wstring> Containing(const std::wstring& part) const;

private:
    static void WINAPI WideHook(LPCWSTR text);
    static void WINAPI NarrowHook(LPCSTR text);
    void Add(std::wstring text);

    ImportPatch wide_;
    ImportPatch narrow_;
    std::vector<std::wstring> lines_;
};

}  // namespace pntest
