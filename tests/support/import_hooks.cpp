#include "tests/support/import_hooks.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pntest {
namespace {

template <typename T>
T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

bool SameName(const char* a, const char* b) { return _stricmp(a, b) == 0; }

// Writes one pointer into a page the loader may have made read-only.
bool WriteSlot(void** slot, void* value) {
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return false;
    *slot = value;
    DWORD ignored = 0;
    VirtualProtect(slot, sizeof *slot, old, &ignored);
    FlushInstructionCache(GetCurrentProcess(), slot, sizeof *slot);
    return true;
}

// The slot still belongs to a loaded module: one that was unloaded has no
// table left to write back into.
bool StillLoaded(void** slot) {
    HMODULE owner = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(slot), &owner) != FALSE;
}

// Calls `visit` with the DLL name, the function name and the import address
// slot of every function imported by name.
void ForEachImport(HMODULE module, const std::function<void(const char*, const char*, void**)>& visit) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (!base || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
        const char* dll = reinterpret_cast<const char*>(base + d->Name);
        const DWORD namesAt = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            visit(dll, reinterpret_cast<const char*>(byName->Name), reinterpret_cast<void**>(&slots->u1.Function));
        }
    }
}

// One hook: x86 code that pushes the call's name, calls the log, and jumps
// on to the function, whose address sits after the code.
constexpr std::size_t kThunkSize = 32;
constexpr std::size_t kOriginalAt = 24;

BYTE* MakeThunk(BYTE* at, const char* name, ImportCallLog log, void* original) {
    BYTE* p = at;
    auto put32 = [&p](const void* value) {
        const auto v = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(value));
        std::memcpy(p, &v, 4);
        p += 4;
    };
    *p++ = 0x68;  // push name
    put32(name);
    *p++ = 0xB8;  // mov eax, log
    put32(reinterpret_cast<void*>(log));
    *p++ = 0xFF;  // call eax
    *p++ = 0xD0;
    *p++ = 0x83;  // add esp, 4
    *p++ = 0xC4;
    *p++ = 0x04;
    *p++ = 0xFF;  // jmp [original]
    *p++ = 0x25;
    put32(at + kOriginalAt);
    std::memcpy(at + kOriginalAt, &original, sizeof original);
    return at;
}

}  // namespace

void** ImportSlot(HMODULE module, const char* dll, const char* function) {
    if (!module || !dll || !function) return nullptr;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const auto* nt = At<const IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    if (nt->Signature != IMAGE_NT_SIGNATURE) return nullptr;
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress || !dir.Size) return nullptr;
    // A function the loader resolved through another DLL's forward still
    // ends at the same address GetProcAddress gives: the fallback for a
    // table without names.
    HMODULE target = GetModuleHandleA(dll);
    void* resolved = target ? reinterpret_cast<void*>(GetProcAddress(target, function)) : nullptr;
    for (auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); d->Name; ++d) {
        if (!SameName(At<const char>(module, d->Name), dll)) continue;
        auto* slots = At<IMAGE_THUNK_DATA>(module, d->FirstThunk);
        const IMAGE_THUNK_DATA* names = d->OriginalFirstThunk
                                            ? At<const IMAGE_THUNK_DATA>(module, d->OriginalFirstThunk)
                                            : nullptr;
        for (std::size_t i = 0; slots[i].u1.Function; ++i) {
            void** slot = reinterpret_cast<void**>(&slots[i].u1.Function);
            if (names && !IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)) {
                const auto* byName = At<const IMAGE_IMPORT_BY_NAME>(module,
                                                                    static_cast<DWORD>(names[i].u1.AddressOfData));
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) return slot;
            } else if (resolved && *slot == resolved) {
                return slot;
            }
        }
    }
    return nullptr;
}

ImportPatch::ImportPatch(HMODULE module, const char* dll, const char* function, void* replacement) {
    void** slot = ImportSlot(module, dll, function);
    if (!slot) return;
    void* original = *slot;
    if (!WriteSlot(slot, replacement)) return;
    slot_ = slot;
    original_ = original;
}

ImportPatch::~ImportPatch() {
    if (slot_ && StillLoaded(slot_)) WriteSlot(slot_, original_);
}

void* ReplaceImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    void** slot = ImportSlot(module, dll, function);
    if (!slot) return nullptr;
    void* replaced = *slot;
    return WriteSlot(slot, replacement) ? replaced : nullptr;
}

int LogImportCalls(HMODULE module, ImportFilter wanted, ImportCallLog log) {
    struct Found {
        std::string name;
        void** slot;
    };
    std::vector<Found> found;
    ForEachImport(module, [&](const char* dll, const char* function, void** slot) {
        if (wanted(dll, function)) found.push_back({std::string(dll) + "!" + function, slot});
    });
    if (found.empty()) return 0;
    auto* code = static_cast<BYTE*>(
        VirtualAlloc(nullptr, found.size() * kThunkSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (!code) return 0;
    // The names live as long as the hooks do, past the program's own end:
    // a module may call through its hooks while the process ends.
    static auto* names = new std::deque<std::string>;
    for (std::size_t i = 0; i < found.size(); ++i) {
        names->push_back(found[i].name);
        BYTE* thunk = MakeThunk(code + i * kThunkSize, names->back().c_str(), log, *found[i].slot);
        WriteSlot(found[i].slot, thunk);
    }
    FlushInstructionCache(GetCurrentProcess(), code, found.size() * kThunkSize);
    return static_cast<int>(found.size());
}

}  // namespace pntest
