#include "container/block_accessible.h"

#include "container/block_keys.h"
#include "container/container_instance.h"
#include "container/window_names.h"
#include "host/system_library.h"

#include <oleacc.h>

#include <new>

namespace pn {

namespace {

using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);

// Bound once, on the first request; the libraries stay loaded, as a reader
// that asked once asks again.
struct AccessibilityBinding {
    bool tried = false;
    CreateStdAccessibleObjectFn createStd = nullptr;
    LresultFromObjectFn lresultFromObject = nullptr;
    SysAllocStringFn sysAllocString = nullptr;
};

AccessibilityBinding& Binding() {
    static AccessibilityBinding b;
    if (b.tried) return b;
    b.tried = true;
    HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
    HMODULE oleaut = LoadSystemLibrary(L"oleaut32.dll");
    if (!oleacc || !oleaut) return b;
    b.createStd = reinterpret_cast<CreateStdAccessibleObjectFn>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "CreateStdAccessibleObject")));
    b.lresultFromObject =
        reinterpret_cast<LresultFromObjectFn>(reinterpret_cast<void*>(GetProcAddress(oleacc, "LresultFromObject")));
    b.sysAllocString =
        reinterpret_cast<SysAllocStringFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "SysAllocString")));
    return b;
}

// An object handed to a reader may be released after the host has unloaded
// the plug-in; its code must still be there then, so the library stays
// loaded from the first object on.
void PinLibrary() {
    static bool pinned = false;
    if (pinned) return;
    HMODULE self = nullptr;
    pinned = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                reinterpret_cast<LPCWSTR>(&LinkAccessibleResult), &self) != FALSE;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object of the window answers everything but what makes the
// block a link: its role, its name (the block's, read afresh each time),
// its state and its default action, which runs what a click runs. The
// records are looked up through the window at each call, so an object that
// outlives its block answers as a dead window does.
class LinkAccessible final : public IAccessible {
public:
    LinkAccessible(HWND wnd, IAccessible* standard) : wnd_(wnd), std_(standard) {}
    LinkAccessible(const LinkAccessible&) = delete;
    LinkAccessible& operator=(const LinkAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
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
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return std_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return std_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override {
        return std_->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override {
        return std_->Invoke(id, iid, lcid, flags, params, result, info, argError);
    }

    // IAccessible: what makes the block a link.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return std_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = nullptr;
        const BlockRecord* b = Block();
        if (!b) return E_FAIL;
        *name = Binding().sysAllocString ? Binding().sysAllocString(b->Name.c_str()) : nullptr;
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return std_->get_accRole(child, role);
        if (!role) return E_POINTER;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_LINK;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT hr = std_->get_accState(child, state);
        if (!IsSelf(child) || FAILED(hr) || !state || state->vt != VT_I4) return hr;
        state->lVal |= STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
        const ContainerInstance* c = Container();
        const BlockRecord* b = Block();
        if (c && b && HasBlockFocus(*c, *b) && GetFocus() == c->ScrollHostWnd) state->lVal |= STATE_SYSTEM_FOCUSED;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!IsSelf(child)) return std_->get_accDefaultAction(child, action);
        if (!action) return E_POINTER;
        *action = Binding().sysAllocString ? Binding().sysAllocString(L"Jump") : nullptr;
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsSelf(child)) return std_->accDoDefaultAction(child);
        if (!Block()) return E_FAIL;
        // Posted: the host's subroutine runs from the message loop, not
        // inside the reader's call.
        return PostMessageW(wnd_, BlockActivateMessage, 0, 0) ? S_OK : E_FAIL;
    }

    // IAccessible: the rest as the standard object answers it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return std_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return std_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return std_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return std_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return std_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return std_->get_accHelp(child, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return std_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return std_->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return std_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return std_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return std_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return std_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return std_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return std_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return std_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return std_->put_accValue(child, value);
    }

private:
    ~LinkAccessible() = default;

    const BlockRecord* Block() const {
        return IsWindow(wnd_) ? static_cast<const BlockRecord*>(GetPropW(wnd_, kPropBlock)) : nullptr;
    }
    const ContainerInstance* Container() const {
        return IsWindow(wnd_) ? static_cast<const ContainerInstance*>(GetPropW(wnd_, kPropInstance)) : nullptr;
    }

    LONG refs_ = 1;
    HWND wnd_;
    IAccessible* std_;
};

}  // namespace

LRESULT LinkAccessibleResult(HWND wnd, WPARAM wp) {
    const AccessibilityBinding& b = Binding();
    if (!b.createStd || !b.lresultFromObject || !b.sysAllocString) return 0;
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

}  // namespace pn
