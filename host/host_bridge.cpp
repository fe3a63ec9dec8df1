/*
 * Carries text between the plug-in and its host: action parameters, host variables, script lines
 * and object window handles. Wide text is converted to ANSI on the way out and back on the way in.
 * Calls go through function pointers kept in the module state, and a missing pointer makes the
 * operation do nothing or return an empty result. Buffer ownership differs by route, so each
 * function settles which side frees what.
 */
#include "host/host_bridge.h"

#include "document/text_values.h"
#include "host/module_state.h"
#include "host/script_names.h"
#include "host/trace.h"

#include <cstdint>
#include <vector>

namespace pn {

// The array carries no length, so the caller must keep the index below the action's parameter
// count; only a null array and a negative index are caught here.
std::wstring ReadParamString(ParamArray params, int index) {
    if (!params || index < 0) return {};
    return FromAnsi(params[index]);
}

char* MakeHostString(std::wstring_view text) {
    const std::string ansi = ToAnsi(text);
    // GMEM_FIXED makes the returned handle the pointer itself, so GlobalFree can release it
    // directly. The extra zeroed byte is the terminator: "ab" takes three bytes.
    auto* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, ansi.size() + 1));
    if (!block) return nullptr;
    if (!ansi.empty()) CopyMemory(block, ansi.data(), ansi.size());
    return block;
}

void WriteParamString(ParamArray params, int index, const std::wstring& text) {
    if (!params || index < 0) return;
    char* old = params[index];
    if (old) {
        const std::wstring tag = L"WriteParamString[" + ToDecimal(index) + L"]";
        // The old bytes are dumped before the free, since they may not be read afterwards.
        TraceLine(tag + L" freeing old param ptr=" + HexValue(reinterpret_cast<std::uintptr_t>(old)) +
                  L" bytes: " + HexDumpText(old));
        GlobalFree(old);
        TraceLine(tag + L" old freed OK");
    }
    // The slot takes over the new block, and holds null if the allocation failed, so it never
    // keeps the freed pointer.
    params[index] = MakeHostString(text);
}

std::wstring BracketVariableName(const std::wstring& name) {
    // Only the first character is tested: "x" becomes "[x]", "[x]" stays as it is, and an empty
    // name becomes "[]".
    if (!name.empty() && name[0] == L'[') return name;
    return L"[" + name + L"]";
}

std::wstring GetHostVar(const std::wstring& name) {
    const GetVarFn getVar = Module().Host.GetVar;
    if (!getVar) return {};
    // A private copy: the host may not write into a string the plug-in still reads.
    std::string copy = ToAnsi(BracketVariableName(name));
    std::vector<char> nameBuffer(copy.begin(), copy.end());
    nameBuffer.push_back('\0');
    // Starting from null lets a call that stores nothing be recognised and returned as empty text.
    char* cell = nullptr;
    getVar(nameBuffer.data(), &cell);
    if (!cell) return {};
    TraceLine(L"  SKIP free of HOST buf [GetVar] ptr=" + HexValue(reinterpret_cast<std::uintptr_t>(cell)));
    return FromAnsi(cell);
}

void SetHostVar(const std::wstring& name, const std::wstring& value) {
    const SetVarFn setVar = Module().Host.SetVar;
    if (!setVar) return;
    std::string nameText = ToAnsi(BracketVariableName(name));
    std::string valueText = ToAnsi(value);
    std::vector<char> nameBuffer(nameText.begin(), nameText.end());
    std::vector<char> valueBuffer(valueText.begin(), valueText.end());
    nameBuffer.push_back('\0');
    valueBuffer.push_back('\0');
    setVar(nameBuffer.data(), valueBuffer.data());
}

void RunHostScript(const std::wstring& line) {
    const ScriptProcessorFn run = Module().Host.ScriptProcessor;
    if (!run) return;
    std::string text = ToAnsi(line);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    run(buffer.data());
}

HWND GetObjectHWND(const std::wstring& name) {
    const InterfaceFn lookup = Module().Host.nbInterface;
    if (!lookup) return nullptr;
    char* mine = MakeHostString(name);
    if (!mine) return nullptr;
    // A second pointer is passed so the original stays known; comparing the two after the call
    // shows whether the host replaced the buffer.
    char* cell = mine;
    TraceLine(L"GetObjectHWND('" + name + L"') calling nbInterface(7), ourBuf=" +
              HexValue(reinterpret_cast<std::uintptr_t>(mine)) + L" bytes: " + HexDumpText(mine));
    lookup(7, &cell);
    TraceLine(L"  nbInterface(7) returned, ptr now=" + HexValue(reinterpret_cast<std::uintptr_t>(cell)) +
              L" bytes: " + HexDumpText(cell));
    if (cell != mine) {
        // The host took the name buffer and answered with its own (or none).
        TraceLine(L"  SKIP free of swapped input [nbInterface] ptr=" +
                  HexValue(reinterpret_cast<std::uintptr_t>(mine)) + L" (host owns it)");
    }
    HWND handle = nullptr;
    if (cell) {
        // Going through 32 unsigned bits prevents sign extension in a 64-bit build: "-1" gives
        // FFFFFFFF, not sixteen F digits.
        const auto value = static_cast<std::uint32_t>(ReadNumber(std::string_view(cell)));
        handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
    }
    // This must follow the number reading, because an answer written in place lives in this same
    // block. A replaced buffer is left to the host.
    if (cell == mine) {
        GlobalFree(mine);
    } else if (cell) {
        TraceLine(L"  SKIP free of HOST buf [nbInterface] ptr=" + HexValue(reinterpret_cast<std::uintptr_t>(cell)));
    }
    TraceLine(L"  GetObjectHWND result hwnd=" + ToDecimal(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(handle))));
    return handle;
}

bool IsSendableSubroutineName(const std::wstring& name) {
    // The ANSI form is tested too, because conversion can change characters and that form is what
    // the host receives.
    return IsSafeScriptName(std::wstring_view(name)) && IsSafeScriptName(std::string_view(ToAnsi(name)));
}

bool CallHostSubroutine(const std::wstring& variable, const std::wstring& value, const std::wstring& sub) {
    // The name is checked first, so a refused call leaves the host variable untouched. The
    // variable is then set before the script runs, so the subroutine can read it. True means the
    // line was handed over, not that the subroutine succeeded.
    if (!IsSendableSubroutineName(sub)) return false;
    SetHostVar(variable, value);
    RunHostScript(L"GoSub \"" + sub + L"\"");
    return true;
}

}  // namespace pn
