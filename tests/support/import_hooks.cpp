#include "tests/support/import_hooks.h"

#include <cstring>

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

}  // namespace pntest
