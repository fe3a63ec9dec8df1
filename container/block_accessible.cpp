#include "container/block_accessible.h"

#include "container/block_keys.h"
#include "container/container_instance.h"
#include "container/window_names.h"
#include "host/system_library.h"

#include <oleacc.h>

#include <new>
#include <type_traits>

namespace pn {

namespace {

using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);
using CoGetApartmentTypeFn = HRESULT(WINAPI*)(APTTYPE*, APTTYPEQUALIFIER*);
// CO_MTA_USAGE_COOKIE, which headers for Windows 7 do not declare.
using MtaUsageCookie = void*;
using CoIncrementMTAUsageFn = HRESULT(WINAPI*)(MtaUsageCookie*);

template <typename Fn>
Fn Bound(HMODULE library, const char* name) {
    return library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

// Bound once, on the first request; the libraries stay loaded, as a reader
// that asked once asks again. The two apartment functions are bound by name
// too: CoIncrementMTAUsage is there from Windows 8 on.
struct AccessibilityBinding {
    bool tried = false;
    CreateStdAccessibleObjectFn createStd = nullptr;
    LresultFromObjectFn lresultFromObject = nullptr;
    SysAllocStringFn sysAllocString = nullptr;
    CoGetApartmentTypeFn apartmentType = nullptr;
    CoIncrementMTAUsageFn incrementMtaUsage = nullptr;
};

AccessibilityBinding& Binding() {
    static AccessibilityBinding b;
    if (b.tried) return b;
    b.tried = true;
    HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
    HMODULE oleaut = LoadSystemLibrary(L"oleaut32.dll");
    HMODULE ole = LoadSystemLibrary(L"ole32.dll");
    if (!oleacc || !oleaut) return b;
    b.createStd = Bound<CreateStdAccessibleObjectFn>(oleacc, "CreateStdAccessibleObject");
    b.lresultFromObject = Bound<LresultFromObjectFn>(oleacc, "LresultFromObject");
    b.sysAllocString = Bound<SysAllocStringFn>(oleaut, "SysAllocString");
    b.apartmentType = Bound<CoGetApartmentTypeFn>(ole, "CoGetApartmentType");
    b.incrementMtaUsage = Bound<CoIncrementMTAUsageFn>(ole, "CoIncrementMTAUsage");
    return b;
}

// A reader in another process gets the object through COM, which keeps it
// in the apartment of the host's thread and delivers the reader's calls
// there: on the host's thread itself when that is a single-threaded
// apartment (the host initialised COM, or the input method support did, as
// Wine's does when one of the thread's windows is activated), on COM's own
// threads when it is the multithreaded one. A thread without COM, in a
// process without the multithreaded apartment, can hand out no object at
// all: the plug-in then asks for that apartment (CoIncrementMTAUsage,
// Windows 8 and later), which the thread uses without being initialised
// itself, so that the host's own use of COM on it is as before. The
// apartment stays for the life of the process, as the objects handed out
// live in it; without it the window answers as any window does.
bool ReadyToHandOut(const AccessibilityBinding& b) {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    if (!b.apartmentType || SUCCEEDED(b.apartmentType(&type, &qualifier))) return true;
    static MtaUsageCookie processApartment = nullptr;
    if (!processApartment && b.incrementMtaUsage && FAILED(b.incrementMtaUsage(&processApartment)))
        processApartment = nullptr;
    return processApartment != nullptr;
}

// A reader's call that arrived on one of COM's threads, to be run on the
// thread of the block's window, the only one on which the plug-in's records
// may be read. The call is sent to the window and runs only while it is
// listed here: a message of that number sent from anywhere else (any
// process can send one) finds nothing to run.
struct ForwardedCall {
    HRESULT (*run)(void* body) = nullptr;
    void* body = nullptr;
    HRESULT result = E_FAIL;
    ForwardedCall* next = nullptr;
};

SRWLOCK forwardedLock = SRWLOCK_INIT;
ForwardedCall* forwarded = nullptr;  // under forwardedLock

class ForwardedLock {
public:
    ForwardedLock() { AcquireSRWLockExclusive(&forwardedLock); }
    ~ForwardedLock() { ReleaseSRWLockExclusive(&forwardedLock); }
    ForwardedLock(const ForwardedLock&) = delete;
    ForwardedLock& operator=(const ForwardedLock&) = delete;
};

void ListForwarded(ForwardedCall* call) {
    ForwardedLock guard;
    call->next = forwarded;
    forwarded = call;
}

// Takes the call off the list; false when it was not (or no longer) there.
bool TakeForwarded(const ForwardedCall* call) {
    ForwardedLock guard;
    for (ForwardedCall** link = &forwarded; *link; link = &(*link)->next) {
        if (*link == call) {
            *link = call->next;
            return true;
        }
    }
    return false;
}

// An object handed to a reader may be released after the host has unloaded
// the plug-in; its code must still be there then, so the library stays
// loaded from the first object on.
void PinLibrary() {
    static bool pinned = false;
    if (pinned) return;
    HMODULE self = nullptr;
    // With the from-address flag the name argument is read as an address inside the wanted module,
    // so a function of this library identifies it. On failure `pinned` stays false and the next
    // object tries again.
    pinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                reinterpret_cast<LPCWSTR>(&LinkAccessibleResult), &self) != FALSE;
}

// A variant of another type counts as a child here and so goes to the standard object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object of the window answers everything but what makes the
// block a link. The records are looked up through the window at each call,
// so an object that outlives its block answers as a dead window does.
class LinkAccessible final : public IAccessible {
public:
    LinkAccessible(HWND wnd, IAccessible* standard) : wnd_(wnd), thread_(GetCurrentThreadId()), std_(standard) {}
    LinkAccessible(const LinkAccessible&) = delete;
    LinkAccessible& operator=(const LinkAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three
        // interfaces.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != __uuidof(IAccessible)) return E_NOINTERFACE;
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) {
            std_->Release();
            delete this;
        }
        // `left` is a local copy, since the members are gone once the object has deleted itself.
        return static_cast<ULONG>(left);
    }

    // IDispatch, IAccessible: each call runs on the window's thread.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return OnWindowThread([&] { return std_->GetTypeInfoCount(count); });
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return OnWindowThread([&] { return std_->GetTypeInfo(index, lcid, info); });
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override {
        return OnWindowThread([&] { return std_->GetIDsOfNames(iid, names, count, lcid, ids); });
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override {
        return OnWindowThread([&] { return std_->Invoke(id, iid, lcid, flags, params, result, info, argError); });
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return OnWindowThread([&] { return Name(child, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return OnWindowThread([&] { return Role(child, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return OnWindowThread([&] { return State(child, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return OnWindowThread([&] { return DefaultAction(child, action); });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return OnWindowThread([&] { return DoDefaultAction(child); });
    }

    // The rest as the standard object answers it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return OnWindowThread([&] { return std_->get_accParent(parent); });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return OnWindowThread([&] { return std_->get_accChildCount(count); });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return OnWindowThread([&] { return std_->get_accChild(child, out); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return OnWindowThread([&] { return std_->get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return OnWindowThread([&] { return std_->get_accDescription(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return OnWindowThread([&] { return std_->get_accHelp(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return OnWindowThread([&] { return std_->get_accHelpTopic(file, child, topic); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return OnWindowThread([&] { return std_->get_accKeyboardShortcut(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return OnWindowThread([&] { return std_->get_accFocus(child); });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return OnWindowThread([&] { return std_->get_accSelection(children); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return OnWindowThread([&] { return std_->accSelect(flags, child); });
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return OnWindowThread([&] { return std_->accLocation(left, top, width, height, child); });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return OnWindowThread([&] { return std_->accNavigate(direction, start, end); });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return OnWindowThread([&] { return std_->accHitTest(x, y, child); });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return OnWindowThread([&] { return std_->put_accName(child, name); });
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return OnWindowThread([&] { return std_->put_accValue(child, value); });
    }

private:
    // Private, so that destruction goes through Release and `std_` is released with the object.
    ~LinkAccessible() = default;

    // Calls from a reader in the host's single-threaded apartment arrive on
    // the window's thread; in the multithreaded one they arrive on COM's
    // threads and are sent to the window, whose thread runs them between
    // its messages while the caller waits.
    template <typename Body>
    HRESULT OnWindowThread(Body&& body) {
        if (GetCurrentThreadId() == thread_) return body();
        ForwardedCall call;
        call.body = &body;
        call.run = [](void* b) -> HRESULT { return (*static_cast<std::remove_reference_t<Body>*>(b))(); };
        ListForwarded(&call);
        SendMessageW(wnd_, BlockAccessibleCallMessage, 0, reinterpret_cast<LPARAM>(&call));
        // A window gone meanwhile ran nothing: the call fails as on a dead window.
        TakeForwarded(&call);
        return call.result;
    }

    // What makes the block a link: its role, its name (the block's, read
    // afresh each time), its state and its default action, which runs what
    // a click runs.
    HRESULT Name(VARIANT child, BSTR* name) {
        if (!IsSelf(child)) return std_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = nullptr;
        const BlockRecord* b = Block();
        if (!b) return E_FAIL;
        *name = Binding().sysAllocString ? Binding().sysAllocString(b->Name.c_str()) : nullptr;
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT Role(VARIANT child, VARIANT* role) {
        if (!IsSelf(child)) return std_->get_accRole(child, role);
        if (!role) return E_POINTER;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_LINK;
        return S_OK;
    }
    HRESULT State(VARIANT child, VARIANT* state) {
        const HRESULT hr = std_->get_accState(child, state);
        if (!IsSelf(child) || FAILED(hr) || !state || state->vt != VT_I4) return hr;
        state->lVal |= STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
        const ContainerInstance* c = Container();
        const BlockRecord* b = Block();
        if (c && b && HasBlockFocus(*c, *b) && GetFocus() == c->ScrollHostWnd) state->lVal |= STATE_SYSTEM_FOCUSED;
        return hr;
    }
    HRESULT DefaultAction(VARIANT child, BSTR* action) {
        if (!IsSelf(child)) return std_->get_accDefaultAction(child, action);
        if (!action) return E_POINTER;
        *action = Binding().sysAllocString ? Binding().sysAllocString(L"Jump") : nullptr;
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT DoDefaultAction(VARIANT child) {
        if (!IsSelf(child)) return std_->accDoDefaultAction(child);
        if (!Block()) return E_FAIL;
        // Posted: the host's subroutine runs from the message loop, not
        // inside the reader's call.
        return PostMessageW(wnd_, BlockActivateMessage, 0, 0) ? S_OK : E_FAIL;
    }

    // Null once the window is gone or no longer carries the property; callers must test it and
    // must not keep the pointer beyond the call.
    const BlockRecord* Block() const {
        return IsWindow(wnd_) ? static_cast<const BlockRecord*>(GetPropW(wnd_, kPropBlock)) : nullptr;
    }
    const ContainerInstance* Container() const {
        return IsWindow(wnd_) ? static_cast<const ContainerInstance*>(GetPropW(wnd_, kPropInstance)) : nullptr;
    }

    LONG refs_ = 1;
    HWND wnd_;
    DWORD thread_;  // the window's, where the object was made
    IAccessible* std_;
};

}  // namespace

LRESULT LinkAccessibleResult(HWND wnd, WPARAM wp) {
    const AccessibilityBinding& b = Binding();
    if (!b.createStd || !b.lresultFromObject || !b.sysAllocString || !ReadyToHandOut(b)) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(b.createStd(wnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    PinLibrary();
    LinkAccessible* link = new (std::nothrow) LinkAccessible(wnd, standard);
    if (!link) {
        standard->Release();
        return 0;
    }
    // The result holds its own reference (or none, when it failed).
    const LRESULT result = b.lresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(link));
    link->Release();
    return result > 0 ? result : 0;
}

void RunForwardedAccessibleCall(LPARAM call) {
    auto* forwardedCall = reinterpret_cast<ForwardedCall*>(call);
    // Taken off the list first, so that it runs once whatever else is sent.
    if (!TakeForwarded(forwardedCall)) return;
    forwardedCall->result = forwardedCall->run(forwardedCall->body);
}

}  // namespace pn
