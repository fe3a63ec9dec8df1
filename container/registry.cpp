#include "container/registry.h"

#include "container/auto_scroll.h"
#include "container/block_windows.h"
#include "container/block_host.h"
#include "container/failure_trace.h"
#include "container/layout.h"
#include "container/page_color.h"
#include "container/rect_subclass.h"
#include "container/scroll_host.h"
#include "container/scroll_position.h"
#include "container/settings_watch.h"
#include "container/text_windows.h"
#include "container/window_names.h"
#include "container/window_records.h"
#include "host/library_lifetime.h"
#include "host/module_state.h"

#include <algorithm>
#include <new>

namespace pn {

namespace {

constexpr std::size_t kInitialSlots = 32;

struct RegistryState {
    // Creation order; a destroyed record leaves an empty slot that the next
    // creation takes. Grows by one slot when every slot is taken, so that no
    // live container escapes the timer, destroy-all or the name lookup.
    std::vector<ContainerInstance*> slots = std::vector<ContainerInstance*>(kInitialSlots, nullptr);
    int liveCount = 0;
    bool classesRegistered = false;
    bool destroyingAll = false;
};

RegistryState& Registry() {
    static LibraryStatic<RegistryState> state;
    return state.get();
}

bool RegistryEmpty() {
    const auto& slots = Registry().slots;
    return std::all_of(slots.begin(), slots.end(), [](const ContainerInstance* c) { return c == nullptr; });
}

// The index of the first empty slot, growing the table when none is left.
// Throws std::bad_alloc only before anything has been changed.
std::size_t ReserveSlot() {
    auto& slots = Registry().slots;
    const auto empty = std::find(slots.begin(), slots.end(), nullptr);
    if (empty != slots.end()) return static_cast<std::size_t>(empty - slots.begin());
    slots.push_back(nullptr);
    return slots.size() - 1;
}

WNDPROC CurrentProc(HWND wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)); }

// Gives the rectangle its previous procedure back and takes the record's
// property off it, but only while this record is the one the rectangle
// carries: a newer container on the same rectangle keeps its subclass.
void ReleaseRectangle(ContainerInstance& c) {
    HWND rect = c.RectWnd;
    if (!rect || !IsWindow(rect) || InstanceOf(rect) != &c) return;
    if (c.PrevRectProc && CurrentProc(rect) == RectSubclassProc)
        SetWindowLongPtrW(rect, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(c.PrevRectProc));
    c.PrevRectProc = nullptr;
    RemovePropW(rect, kPropInstance);
}

void DestroyIfWindow(HWND& wnd) {
    if (wnd && IsWindow(wnd)) DestroyWindow(wnd);
    wnd = nullptr;
}

// The host may have destroyed the page, or only the scroll host, while the
// record lived on: the scroll host has taken its handles with it, and the
// rectangle, if it is still there, gets its own procedure back.
void ForgetIfWindowsGone(ContainerInstance& c) {
    if (!IsContainerAlive(c)) ForgetContainerWindows(c);
}

}  // namespace

bool RegisterContainerClass(const wchar_t* name, WNDPROC proc, HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (RegisterClassExW(&wc)) return true;
    DWORD error = GetLastError();
    // A class left behind by an earlier load of this library at another
    // address would send messages into freed code: replace it.
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, name, &existing)) {
        if (existing.lpfnWndProc == proc) return false;  // ours already
        UnregisterClassW(name, instance);
        if (RegisterClassExW(&wc)) return true;
        error = GetLastError();
    }
    TraceFailure(L"RegisterClassExW", name, error);
    return false;
}

void RegisterContainerClasses() {
    RegistryState& r = Registry();
    if (r.classesRegistered) return;
    const HINSTANCE instance = ModuleInstanceHandle();
    RegisterContainerClass(kBlockHostClass, BlockHostProc, instance);
    RegisterContainerClass(kScrollHostClass, ScrollHostProc, instance);
    r.classesRegistered = true;
}

ContainerInstance* CreateContainerInstance(HWND rect, const std::wstring& contentText) {
    if (!rect || !IsWindow(rect)) return nullptr;
    RegisterContainerClasses();

    ContainerInstance* c = new (std::nothrow) ContainerInstance();
    if (!c) return nullptr;
    std::size_t slot = 0;
    try {
        slot = ReserveSlot();
        c->ContentText = contentText;
    } catch (...) {
        delete c;
        return nullptr;
    }
    c->RectWnd = rect;
    c->PageColor = SamplePageColor(rect);

    // A rectangle can still run the subclass procedure of a container that
    // has not been destroyed yet. Recording that procedure as the previous
    // one would make the rectangle call itself without end, so the new record
    // takes over the earlier record's previous procedure instead.
    ContainerInstance* earlier = InstanceOf(rect);
    SetPropW(rect, kPropInstance, c);
    const bool alreadySubclassed = CurrentProc(rect) == RectSubclassProc;
    if (alreadySubclassed) {
        c->PrevRectProc = IsRegistered(earlier) ? earlier->PrevRectProc : nullptr;
    } else {
        c->PrevRectProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(rect, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RectSubclassProc)));
    }

    const LONG_PTR style = GetWindowLongPtrW(rect, GWL_STYLE);
    SetWindowLongPtrW(rect, GWL_STYLE, style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    SetWindowPos(rect, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    RECT client{};
    GetClientRect(rect, &client);
    c->ClientWidth = client.right;
    c->ClientHeight = client.bottom;

    c->ScrollHostWnd = CreateWindowExW(WS_EX_COMPOSITED, kScrollHostClass, L"",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL, 0, 0, client.right,
                                       client.bottom, rect, nullptr, ModuleInstanceHandle(), nullptr);
    if (!c->ScrollHostWnd) {
        TraceFailure(L"CreateWindowExW", kScrollHostClass, GetLastError());
        if (!alreadySubclassed && c->PrevRectProc)
            SetWindowLongPtrW(rect, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(c->PrevRectProc));
        if (IsRegistered(earlier))
            SetPropW(rect, kPropInstance, earlier);
        else
            RemovePropW(rect, kPropInstance);
        delete c;
        return nullptr;
    }
    AttachRecords(c->ScrollHostWnd, c);
    // The rectangle now runs our procedure: the library must stay loaded.
    HoldModuleWhileWindowsExist();
    ++Registry().liveCount;
    Registry().slots[slot] = c;
    StartSettingsWatch();
    return c;
}

ContainerInstance* FindContainer(HWND rect, const std::wstring& name) {
    if (rect) {
        if (ContainerInstance* c = InstanceOf(rect)) return c;
    }
    if (name.empty()) return nullptr;
    ContainerInstance* first = nullptr;
    for (ContainerInstance* c : Registry().slots) {
        if (!c || c->RectName != name) continue;
        if (!first) first = c;
        if (IsContainerAlive(*c)) return c;
    }
    return first;
}

void ClearContainerBlocks(ContainerInstance& c) {
    ForgetIfWindowsGone(c);
    for (BlockRecord& b : c.Blocks) DestroyBlockWindows(b);
    BlockArray().swap(c.Blocks);
    // The keyboard's place belongs to the blocks that went.
    c.FocusBlock = -1;
    std::vector<ContainerInstance::LayoutMemo>().swap(c.LayoutMemos);
    c.MeasuresRefused = false;
    c.WindowsRefused = false;
    if (c.RealisePending && c.ScrollHostWnd) KillTimer(c.ScrollHostWnd, kRealiseTimerId);
    c.RealisePending = false;
    if (c.MeasurePending && c.ScrollHostWnd) KillTimer(c.ScrollHostWnd, kMeasureTimerId);
    c.MeasurePending = false;
    c.MeasuredBlocks = 0;
    c.MeasuredExtent = 0;
    c.EstimatedRest = 0;
    ResetScrollPosition(c);
    c.ContentHeight = 0;
    c.ContentWidth = 0;
    DestroyIfWindow(c.HScrollBarWnd);
    if (c.ScrollHostWnd) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_POS;
        SetScrollInfo(c.ScrollHostWnd, SB_VERT, &si, TRUE);
        InvalidateRect(c.ScrollHostWnd, nullptr, TRUE);
    }
}

void ForgetWindowHandles(ContainerInstance& c) {
    for (BlockRecord& b : c.Blocks) {
        b.TextWnd = nullptr;
        b.BlockScrollBarWnd = nullptr;
        b.HostWnd = nullptr;
    }
    c.HScrollBarWnd = nullptr;
    c.ScrollHostWnd = nullptr;
}

void ForgetContainerWindows(ContainerInstance& c) {
    ForgetWindowHandles(c);
    // The host may have destroyed only the scroll host: the rectangle then
    // still runs the subclass procedure, and dropping the record of its
    // previous procedure would lose the host's own for good.
    ReleaseRectangle(c);
    c.PrevRectProc = nullptr;
}

void DestroyContainerInstance(ContainerInstance* c) {
    // Only registered records are destroyed here; a second destroy of the
    // same record, or a scratch record of the editors, is left alone.
    if (!IsRegistered(c)) return;
    RegistryState& r = Registry();
    const bool detaching = Module().ProcessDetaching;

    c->AutoScrolling = false;
    *std::find(r.slots.begin(), r.slots.end(), c) = nullptr;
    const bool last = RegistryEmpty();
    if (!r.destroyingAll && last) StopAutoScrollTimer();
    if (last) StopSettingsWatch();

    if (!detaching) {
        ForgetIfWindowsGone(*c);
        DestroyIfWindow(c->HScrollBarWnd);
        HWND scrollHost = c->ScrollHostWnd;
        c->ScrollHostWnd = nullptr;
        for (BlockRecord& b : c->Blocks) {
            DestroyBlockWindows(b);
            b.RTF.clear();
        }
        if (scrollHost) {
            DetachRecords(scrollHost);
            DestroyWindow(scrollHost);
        }
        ReleaseRectangle(*c);
    } else {
        ForgetWindowHandles(*c);
        if (c->Measurer) c->Measurer->Abandon();
    }

    // Windows that outlive the record (a detach leaves them to the host) must
    // not find it.
    ForgetWindowsOf(c);
    BlockArray().swap(c->Blocks);
    c->ContentText.clear();
    std::wstring().swap(c->VisibleSub);

    // The RichEdit library stays loaded when the last container goes: the
    // block editor and later containers need its class, and windows of it
    // may still exist outside any container.
    if (--r.liveCount <= 0) r.liveCount = 0;

    if (!r.destroyingAll) PumpPendingMessages(256);
    delete c;
}

void DestroyAllContainers() {
    StopAutoScrollTimer();
    RegistryState& r = Registry();
    std::vector<ContainerInstance*> live;
    try {
        for (ContainerInstance* c : r.slots)
            if (c) live.push_back(c);
    } catch (...) {
        live.clear();
    }
    if (live.empty()) {
        // Without memory for the list, destroy from the table itself.
        if (RegistryEmpty()) return;
        r.destroyingAll = true;
        for (std::size_t i = 0; i < r.slots.size(); ++i)
            if (r.slots[i]) DestroyContainerInstance(r.slots[i]);
        r.destroyingAll = false;
    } else {
        r.destroyingAll = true;
        for (ContainerInstance* c : live) DestroyContainerInstance(c);
        r.destroyingAll = false;
    }
    PumpPendingMessages(256);
}

void PumpPendingMessages(int limit) {
    if (Module().ProcessDetaching) return;
    MSG msg;
    int dispatched = 0;
    while (dispatched < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++dispatched;
    }
}

const std::vector<ContainerInstance*>& RegistrySlots() { return Registry().slots; }

bool IsRegistered(const ContainerInstance* c) {
    const auto& slots = Registry().slots;
    return c && std::find(slots.begin(), slots.end(), c) != slots.end();
}

int LiveContainerCount() { return Registry().liveCount; }

ContainerInstance* InstanceOf(HWND wnd) { return ContainerRecordOf(wnd); }

}  // namespace pn
