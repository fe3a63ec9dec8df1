/*
 * Keeps a running account of the windows, menus, device contexts and GDI objects that one module
 * creates and frees. The ledger's constructor points the module's import slots at the hooks listed
 * in kHooks and saves what each slot held in g_real. A hook for a creating call first asks Refused
 * (BeginPaint is only counted), then calls on through g_real and notes the handle; a hook for a
 * freeing call takes it off again. Hooks are plain functions without a context argument, so they
 * reach the current ledger's records through the global g_books. Nothing here locks, so calls must
 * stay on one thread.
 */
#include "tests/support/object_ledger.h"

#include <array>
#include <cstdio>
#include <cwchar>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pntest {

namespace {

// Kept with each GDI handle, because DeleteObject takes several sorts and Live has to count them
// apart.
enum class Kind { Brush, Pen, Font, Bitmap, Region, MemoryDC };

// Count stands last in ObjectCall, so its value, 17, is the number of calls and the size of the
// tallies.
constexpr std::size_t kCalls = static_cast<std::size_t>(ObjectCall::Count);

std::size_t Index(ObjectCall call) { return static_cast<std::size_t>(call); }

// Rests on the order of ObjectCall: CreateWindowExW to CreateMenu are 0 to 4, and GetDC at 5
// begins the GDI side. A new window or menu call must go in before CreateMenu, or it gets the GDI
// error and total.
bool IsUserCall(ObjectCall call) { return Index(call) <= Index(ObjectCall::CreateMenu); }

// The functions the hooks call on to: what the module's table held.
struct Originals {
    // Each field bears the exact name of its function, since PN_HOOK builds both the import name
    // and the field from one word.
    decltype(&::CreateWindowExW) CreateWindowExW = nullptr;
    decltype(&::CreateDialogIndirectParamW) CreateDialogIndirectParamW = nullptr;
    decltype(&::CreateDialogParamW) CreateDialogParamW = nullptr;
    decltype(&::DestroyWindow) DestroyWindow = nullptr;
    decltype(&::CreatePopupMenu) CreatePopupMenu = nullptr;
    decltype(&::CreateMenu) CreateMenu = nullptr;
    decltype(&::DestroyMenu) DestroyMenu = nullptr;
    decltype(&::GetDC) GetDC = nullptr;
    decltype(&::GetWindowDC) GetWindowDC = nullptr;
    decltype(&::GetDCEx) GetDCEx = nullptr;
    decltype(&::ReleaseDC) ReleaseDC = nullptr;
    decltype(&::BeginPaint) BeginPaint = nullptr;
    decltype(&::EndPaint) EndPaint = nullptr;
    decltype(&::CreateSolidBrush) CreateSolidBrush = nullptr;
    decltype(&::CreatePen) CreatePen = nullptr;
    decltype(&::CreateFontIndirectW) CreateFontIndirectW = nullptr;
    decltype(&::CreateCompatibleBitmap) CreateCompatibleBitmap = nullptr;
    decltype(&::CreateDIBSection) CreateDIBSection = nullptr;
    decltype(&::CreateCompatibleDC) CreateCompatibleDC = nullptr;
    decltype(&::CreateRectRgn) CreateRectRgn = nullptr;
    decltype(&::CreateRectRgnIndirect) CreateRectRgnIndirect = nullptr;
    decltype(&::DeleteObject) DeleteObject = nullptr;
    decltype(&::DeleteDC) DeleteDC = nullptr;
};

// A field stays null when the module does not import that function; its hook was then never put in
// a slot and is not reached through one.
Originals g_real;

}  // namespace

struct ObjectLedger::Books {
    ObjectLedger* owner = nullptr;
    // Held by pointer because an ImportPatch cannot be copied; destroying one puts its slot back.
    std::vector<std::unique_ptr<ImportPatch>> patches;
    std::unordered_set<HWND> windows;
    std::unordered_set<HMENU> menus;
    // Loans per handle, not a plain set: windows may share or own a context, so the same HDC can
    // be lent again before it is given back.
    std::unordered_map<HDC, int> lent;
    std::unordered_map<HGDIOBJ, Kind> gdi;
    std::array<int, kCalls> made{};
    std::array<int, kCalls> refused{};
    std::array<int, kCalls> refusedEver{};  // not forgotten with the refusals
};

namespace {

// Set before the first slot is patched and cleared after the last one is restored.
ObjectLedger::Books* g_books = nullptr;

// Counts the call and answers whether it is refused; a refused call leaves
// the error Windows leaves at the limit.
bool Refused(ObjectCall call, const wchar_t* windowClass = nullptr, HWND parent = nullptr) {
    ObjectLedger::Books* books = g_books;
    if (!books) return false;
    // Counted before the question is asked, so made includes refused calls and the totals subtract
    // them later.
    ++books->made[Index(call)];
    bool refuse = false;
    // An exception must not unwind through the module's code, so a callback that throws lets the
    // call go ahead. An unset callback refuses nothing.
    try {
        const auto& ask = books->owner->refuse;
        refuse = ask && ask(ObjectRequest{call, windowClass, parent});
    } catch (...) {
        refuse = false;
    }
    if (!refuse) return false;
    ++books->refused[Index(call)];
    ++books->refusedEver[Index(call)];
    SetLastError(IsUserCall(call) ? kRefusedUserError : kRefusedGdiError);
    return true;
}

// A class given as an atom is a small number in the pointer's place; handing it on as text would
// make the callback read an invalid address.
const wchar_t* ClassText(LPCWSTR cls) { return IS_INTRESOURCE(cls) ? nullptr : cls; }

// Hands the handle back unchanged so a hook can return it directly; a null from a failed call is
// not recorded.
template <typename H>
H NoteWindow(H wnd) {
    if (wnd && g_books) g_books->windows.insert(wnd);
    return wnd;
}

// Assigns instead of inserting, so a handle value that turns up again takes the kind of its newest
// object.
template <typename H>
H NoteObject(H object, Kind kind) {
    if (object && g_books) g_books->gdi[object] = kind;
    return object;
}

HDC NoteLent(HDC dc) {
    if (dc && g_books) ++g_books->lent[dc];
    return dc;
}

// A context lent before the ledger began is not in the map and is ignored. One lent twice stands
// at 2: the first return leaves 1, the second removes the entry.
void GiveBack(HDC dc) {
    if (!g_books) return;
    const auto it = g_books->lent.find(dc);
    if (it == g_books->lent.end()) return;
    if (--it->second <= 0) g_books->lent.erase(it);
}

// The window is noted only when the real call returns, so children it makes while handling
// WM_CREATE are noted before it.
HWND WINAPI HookCreateWindowExW(DWORD ex, LPCWSTR cls, LPCWSTR title, DWORD style, int x, int y, int w, int h,
                                HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    if (Refused(ObjectCall::CreateWindowExW, ClassText(cls), parent)) return nullptr;
    return NoteWindow(g_real.CreateWindowExW(ex, cls, title, style, x, y, w, h, parent, menu, instance, param));
}

HWND WINAPI HookCreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc,
                                           LPARAM lp) {
    if (Refused(ObjectCall::CreateDialogIndirectParamW, L"#32770", owner)) return nullptr;
    return NoteWindow(g_real.CreateDialogIndirectParamW(instance, tmpl, owner, proc, lp));
}

HWND WINAPI HookCreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM lp) {
    if (Refused(ObjectCall::CreateDialogParamW, L"#32770", owner)) return nullptr;
    return NoteWindow(g_real.CreateDialogParamW(instance, name, owner, proc, lp));
}

// Whether the window still exists decides, not the return value. Child windows destroyed along
// with it stay in the set until Live drops them.
BOOL WINAPI HookDestroyWindow(HWND wnd) {
    const BOOL done = g_real.DestroyWindow(wnd);
    if (g_books && !IsWindow(wnd)) g_books->windows.erase(wnd);
    return done;
}

HMENU WINAPI HookCreatePopupMenu() {
    if (Refused(ObjectCall::CreatePopupMenu)) return nullptr;
    HMENU menu = g_real.CreatePopupMenu();
    if (menu && g_books) g_books->menus.insert(menu);
    return menu;
}

HMENU WINAPI HookCreateMenu() {
    if (Refused(ObjectCall::CreateMenu)) return nullptr;
    HMENU menu = g_real.CreateMenu();
    if (menu && g_books) g_books->menus.insert(menu);
    return menu;
}

// Submenus go with their parent without a call of their own; Live finds those through IsMenu.
BOOL WINAPI HookDestroyMenu(HMENU menu) {
    const BOOL done = g_real.DestroyMenu(menu);
    if (done && g_books) g_books->menus.erase(menu);
    return done;
}

HDC WINAPI HookGetDC(HWND wnd) {
    if (Refused(ObjectCall::GetDC, nullptr, wnd)) return nullptr;
    return NoteLent(g_real.GetDC(wnd));
}

HDC WINAPI HookGetWindowDC(HWND wnd) {
    if (Refused(ObjectCall::GetWindowDC, nullptr, wnd)) return nullptr;
    return NoteLent(g_real.GetWindowDC(wnd));
}

HDC WINAPI HookGetDCEx(HWND wnd, HRGN clip, DWORD flags) {
    if (Refused(ObjectCall::GetDCEx, nullptr, wnd)) return nullptr;
    return NoteLent(g_real.GetDCEx(wnd, clip, flags));
}

int WINAPI HookReleaseDC(HWND wnd, HDC dc) {
    const int done = g_real.ReleaseDC(wnd, dc);
    GiveBack(dc);
    return done;
}

// Counted, never refused: the paint's context is lent for the paint alone.
HDC WINAPI HookBeginPaint(HWND wnd, LPPAINTSTRUCT ps) {
    if (g_books) ++g_books->made[Index(ObjectCall::BeginPaint)];
    return NoteLent(g_real.BeginPaint(wnd, ps));
}

// The context is read before the real call ends the paint. A null pointer is still passed on for
// the system to answer.
BOOL WINAPI HookEndPaint(HWND wnd, const PAINTSTRUCT* ps) {
    if (ps) GiveBack(ps->hdc);
    return g_real.EndPaint(wnd, ps);
}

HBRUSH WINAPI HookCreateSolidBrush(COLORREF color) {
    if (Refused(ObjectCall::CreateSolidBrush)) return nullptr;
    return NoteObject(g_real.CreateSolidBrush(color), Kind::Brush);
}

HPEN WINAPI HookCreatePen(int style, int width, COLORREF color) {
    if (Refused(ObjectCall::CreatePen)) return nullptr;
    return NoteObject(g_real.CreatePen(style, width, color), Kind::Pen);
}

HFONT WINAPI HookCreateFontIndirectW(const LOGFONTW* font) {
    if (Refused(ObjectCall::CreateFontIndirectW)) return nullptr;
    return NoteObject(g_real.CreateFontIndirectW(font), Kind::Font);
}

HBITMAP WINAPI HookCreateCompatibleBitmap(HDC dc, int w, int h) {
    if (Refused(ObjectCall::CreateCompatibleBitmap)) return nullptr;
    return NoteObject(g_real.CreateCompatibleBitmap(dc, w, h), Kind::Bitmap);
}

HBITMAP WINAPI HookCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                    DWORD offset) {
    // A failing CreateDIBSection also clears the bits pointer, so a caller that tests that instead
    // of the handle sees the refusal too.
    if (Refused(ObjectCall::CreateDIBSection)) {
        if (bits) *bits = nullptr;
        return nullptr;
    }
    return NoteObject(g_real.CreateDIBSection(dc, info, usage, bits, section, offset), Kind::Bitmap);
}

// Memory contexts share the map with the other GDI objects, though DeleteDC is what takes them
// off.
HDC WINAPI HookCreateCompatibleDC(HDC dc) {
    if (Refused(ObjectCall::CreateCompatibleDC)) return nullptr;
    return NoteObject(g_real.CreateCompatibleDC(dc), Kind::MemoryDC);
}

HRGN WINAPI HookCreateRectRgn(int left, int top, int right, int bottom) {
    if (Refused(ObjectCall::CreateRectRgn)) return nullptr;
    return NoteObject(g_real.CreateRectRgn(left, top, right, bottom), Kind::Region);
}

HRGN WINAPI HookCreateRectRgnIndirect(const RECT* rc) {
    if (Refused(ObjectCall::CreateRectRgnIndirect)) return nullptr;
    return NoteObject(g_real.CreateRectRgnIndirect(rc), Kind::Region);
}

// Only a successful deletion removes the entry, so an object the system would not delete still
// counts as alive. Stock objects were never noted, and erasing them changes nothing.
BOOL WINAPI HookDeleteObject(HGDIOBJ object) {
    const BOOL done = g_real.DeleteObject(object);
    if (done && g_books) g_books->gdi.erase(object);
    return done;
}

BOOL WINAPI HookDeleteDC(HDC dc) {
    const BOOL done = g_real.DeleteDC(dc);
    if (done && g_books) g_books->gdi.erase(dc);
    return done;
}

// One row of the patch table; original points at the g_real field that the constructor fills from
// the slot.
struct Hook {
    const char* dll;
    const char* name;
    void* replacement;
    void** original;
};

// From CreatePen this makes the name "CreatePen", the replacement HookCreatePen and the field
// g_real.CreatePen, so all three must keep matching names.
#define PN_HOOK(dll, fn) \
    Hook { dll, #fn, reinterpret_cast<void*>(&Hook##fn), reinterpret_cast<void**>(&g_real.fn) }

// A creating call listed here needs its freeing partner listed as well, or its count would never
// fall.
const Hook kHooks[] = {
    PN_HOOK("user32.dll", CreateWindowExW),
    PN_HOOK("user32.dll", CreateDialogIndirectParamW),
    PN_HOOK("user32.dll", CreateDialogParamW),
    PN_HOOK("user32.dll", DestroyWindow),
    PN_HOOK("user32.dll", CreatePopupMenu),
    PN_HOOK("user32.dll", CreateMenu),
    PN_HOOK("user32.dll", DestroyMenu),
    PN_HOOK("user32.dll", GetDC),
    PN_HOOK("user32.dll", GetWindowDC),
    PN_HOOK("user32.dll", GetDCEx),
    PN_HOOK("user32.dll", ReleaseDC),
    PN_HOOK("user32.dll", BeginPaint),
    PN_HOOK("user32.dll", EndPaint),
    PN_HOOK("gdi32.dll", CreateSolidBrush),
    PN_HOOK("gdi32.dll", CreatePen),
    PN_HOOK("gdi32.dll", CreateFontIndirectW),
    PN_HOOK("gdi32.dll", CreateCompatibleBitmap),
    PN_HOOK("gdi32.dll", CreateDIBSection),
    PN_HOOK("gdi32.dll", CreateCompatibleDC),
    PN_HOOK("gdi32.dll", CreateRectRgn),
    PN_HOOK("gdi32.dll", CreateRectRgnIndirect),
    PN_HOOK("gdi32.dll", DeleteObject),
    PN_HOOK("gdi32.dll", DeleteDC),
};

#undef PN_HOOK

// Must follow the order of ObjectCall. The compiler rejects a name too many, but one too few
// leaves a null at the end.
const wchar_t* const kCallNames[kCalls] = {
    L"CreateWindowExW",
    L"CreateDialogIndirectParamW",
    L"CreateDialogParamW",
    L"CreatePopupMenu",
    L"CreateMenu",
    L"GetDC",
    L"GetWindowDC",
    L"GetDCEx",
    L"BeginPaint",
    L"CreateSolidBrush",
    L"CreatePen",
    L"CreateFontIndirectW",
    L"CreateCompatibleBitmap",
    L"CreateDIBSection",
    L"CreateCompatibleDC",
    L"CreateRectRgn",
    L"CreateRectRgnIndirect",
};

}  // namespace

// Count itself, or a value beyond it, gives "?" instead of reading past the table.
const wchar_t* CallName(ObjectCall call) { return Index(call) < kCalls ? kCallNames[Index(call)] : L"?"; }

std::string Describe(const ObjectCounts& n) {
    // Nine numbers of at most 11 characters plus the fixed words fit in this buffer.
    char text[256];
    std::snprintf(text, sizeof text,
                  "%d windows, %d menus; %d lent DCs, %d memory DCs, %d brushes, %d pens, %d fonts, %d bitmaps, "
                  "%d regions",
                  n.windows, n.menus, n.lentDCs, n.memoryDCs, n.brushes, n.pens, n.fonts, n.bitmaps, n.regions);
    return text;
}

ObjectLedger::ObjectLedger(HMODULE module) : books_(std::make_unique<Books>()) {
    books_->owner = this;
    if (g_books) return;  // one ledger at a time: this one stays inactive
    g_books = books_.get();
    for (const Hook& hook : kHooks) {
        // A function the module does not import gives an inactive patch, which is dropped while
        // the rest still go in.
        auto patch = std::make_unique<ImportPatch>(module, hook.dll, hook.name, hook.replacement);
        if (!patch->active()) continue;
        *hook.original = patch->original();
        books_->patches.push_back(std::move(patch));
    }
}

ObjectLedger::~ObjectLedger() {
    // The tables are put back first: no hook runs on records that are gone.
    books_->patches.clear();
    // A ledger that stayed inactive must not clear the globals of the one in force.
    if (g_books != books_.get()) return;
    g_books = nullptr;
    // Emptied so that a later ledger's active() cannot be satisfied by pointers left from this
    // one.
    g_real = Originals{};
}

// Takes one function from each DLL as the sign that hooking worked; it does not show that every
// row of kHooks found a slot.
bool ObjectLedger::active() const { return g_books == books_.get() && g_real.CreateWindowExW && g_real.DeleteObject; }

ObjectCounts ObjectLedger::Live() {
    ObjectCounts n;
    Books& b = *books_;
    // Not const because it prunes: erase returns the next element, which keeps the walk valid.
    for (auto it = b.windows.begin(); it != b.windows.end();) it = IsWindow(*it) ? std::next(it) : b.windows.erase(it);
    for (auto it = b.menus.begin(); it != b.menus.end();) it = IsMenu(*it) ? std::next(it) : b.menus.erase(it);
    n.windows = static_cast<int>(b.windows.size());
    n.menus = static_cast<int>(b.menus.size());
    // Adds loans, not handles, so one context lent twice counts as 2.
    for (const auto& [dc, times] : b.lent) n.lentDCs += times;
    // GDI handles are not probed as windows and menus are; only the deleting hooks take them off.
    for (const auto& [object, kind] : b.gdi) {
        switch (kind) {
        case Kind::Brush: ++n.brushes; break;
        case Kind::Pen: ++n.pens; break;
        case Kind::Font: ++n.fonts; break;
        case Kind::Bitmap: ++n.bitmaps; break;
        case Kind::Region: ++n.regions; break;
        case Kind::MemoryDC: ++n.memoryDCs; break;
        }
    }
    return n;
}

int ObjectLedger::LiveWindows(const wchar_t* windowClass) {
    // Called for its pruning alone, so the loop below meets only windows that still exist. Class
    // names are compared without case, as Windows does.
    Live();
    int found = 0;
    wchar_t name[128];
    for (HWND wnd : books_->windows)
        if (GetClassNameW(wnd, name, 128) && _wcsicmp(name, windowClass) == 0) ++found;
    return found;
}

// The index is not checked here, so Count must not be passed.
int ObjectLedger::made(ObjectCall call) const { return books_->made[Index(call)]; }
int ObjectLedger::refused(ObjectCall call) const { return books_->refused[Index(call)]; }

int ObjectLedger::refusedInAll() const {
    int all = 0;
    for (int n : books_->refused) all += n;
    return all;
}

// Leaves refusedEver alone, since madeUser and madeGdi still need it: with 5 calls made and 2
// refused, the total stays 3 after forgetting.
void ObjectLedger::ForgetRefusals() { books_->refused.fill(0); }

int ObjectLedger::madeUser() const {
    int all = 0;
    for (std::size_t i = 0; i < kCalls; ++i)
        if (IsUserCall(static_cast<ObjectCall>(i))) all += books_->made[i] - books_->refusedEver[i];
    return all;
}

// Everything after CreateMenu falls here, lent contexts included. BeginPaint is never refused, so
// its calls count in full.
int ObjectLedger::madeGdi() const {
    int all = 0;
    for (std::size_t i = 0; i < kCalls; ++i)
        if (!IsUserCall(static_cast<ObjectCall>(i))) all += books_->made[i] - books_->refusedEver[i];
    return all;
}

}  // namespace pntest
