/*
 * Maps each window handle to its container, its block and the procedure it had before subclassing,
 * with the same values set as window properties. The attach functions write both places. The three
 * lookups at the end read the map first and turn to the property when the map has no entry or a
 * null field. The map has no lock, so every call has to come from the same thread.
 */
#include "container/window_records.h"

#include "container/window_names.h"
#include "host/library_lifetime.h"

#include <unordered_map>

namespace pn {
namespace {

// An entry has two independent halves, the container with its block, and the previous procedure.
// It stays in the map while either half is in use.
struct Records {
    ContainerInstance* container = nullptr;
    BlockRecord* block = nullptr;
    WNDPROC previous = nullptr;
};

// Only windows of this library, on the user-interface thread: a few dozen per
// container, the block windows near each view.
std::unordered_map<HWND, Records>& Table() {
    static LibraryStatic<std::unordered_map<HWND, Records>> table;
    return table.get();
}

const Records* Find(HWND wnd) {
    if (!wnd) return nullptr;
    const auto& table = Table();
    const auto it = table.find(wnd);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

void AttachRecords(HWND wnd, ContainerInstance* c, BlockRecord* b) {
    if (!wnd) return;
    SetPropW(wnd, kPropInstance, c);
    if (b) SetPropW(wnd, kPropBlock, b);
    Records& r = Table()[wnd];
    r.container = c;
    r.block = b;
}

void DetachRecords(HWND wnd) {
    if (!wnd) return;
    RemovePropW(wnd, kPropInstance);
    RemovePropW(wnd, kPropBlock);
    auto& table = Table();
    const auto it = table.find(wnd);
    if (it == table.end()) return;
    it->second.container = nullptr;
    it->second.block = nullptr;
    // A subclassed text window still needs its previous procedure after its records are gone, so
    // the entry stays until DetachPreviousProc.
    if (!it->second.previous) table.erase(it);
}

void AttachPreviousProc(HWND text, WNDPROC previous) {
    if (!text) return;
    SetPropW(text, kPropOrigProc, reinterpret_cast<HANDLE>(previous));
    Table()[text].previous = previous;
}

void DetachPreviousProc(HWND text) {
    if (!text) return;
    RemovePropW(text, kPropOrigProc);
    auto& table = Table();
    const auto it = table.find(text);
    if (it == table.end()) return;
    it->second.previous = nullptr;
    if (!it->second.container) table.erase(it);
}

void ForgetWindowRecords(HWND wnd) {
    if (wnd) Table().erase(wnd);
}

void ForgetWindowsOf(const ContainerInstance* c) {
    if (!c) return;
    auto& table = Table();
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns and steps
    // forward only past kept entries.
    for (auto it = table.begin(); it != table.end();) {
        if (it->second.container == c)
            it = table.erase(it);
        else
            ++it;
    }
}

ContainerInstance* ContainerRecordOf(HWND wnd) {
    if (const Records* r = Find(wnd))
        if (r->container) return r->container;
    return wnd ? static_cast<ContainerInstance*>(GetPropW(wnd, kPropInstance)) : nullptr;
}

BlockRecord* BlockRecordOf(HWND wnd) {
    if (const Records* r = Find(wnd))
        if (r->block) return r->block;
    return wnd ? static_cast<BlockRecord*>(GetPropW(wnd, kPropBlock)) : nullptr;
}

WNDPROC PreviousProcOf(HWND text) {
    if (const Records* r = Find(text))
        if (r->previous) return r->previous;
    return text ? reinterpret_cast<WNDPROC>(GetPropW(text, kPropOrigProc)) : nullptr;
}

}  // namespace pn
