/*
 * Plays the authoring application for a plug-in DLL: it loads the library, finds its exports by
 * name and hands it callbacks for actions, variables, window lookup and scripts. Load comes first,
 * then Init and the register calls, then the actions. The callbacks record what the plug-in does
 * in the host object, which they reach through one global pointer. Parameters and lookup answers
 * travel as global memory blocks with a fixed owner at each step. The page and its named
 * rectangles are real windows that paint one colour, or the page behind them.
 */
#include "demo/stand_in_host.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace host {
namespace {

// The callbacks get no user pointer, so they find their host here. The host constructed last is
// the current one; with none, a callback returns 0 and does nothing.
StandInHost* g_current = nullptr;

using InitFn = int(WINAPI*)(HWND, char**, char**, char**);
using RegisterPlugInFn = int(WINAPI*)(void*, int, void*, void*);
using RegisterOneFn = int(WINAPI*)(void*);
using MessageFn = int(WINAPI*)(int, int);
using ActionFn = int(WINAPI*)(int, char**);

// Fixed memory makes the handle and the pointer the same value, so the result can go straight to
// GlobalFree. "abc" takes 4 bytes with its terminator. Null when the allocation fails.
char* GlobalText(const std::string& text) {
    auto* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, text.size() + 1));
    if (block) std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

std::wstring Widen(const char* text) {
    if (!text) return {};
    // The count includes the terminator: "abc" gives 4, and the resize below cuts the string back
    // to 3. If the conversion fails, the one zero character left makes the result empty.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    out.resize(std::wcslen(out.c_str()));
    return out;
}

const wchar_t kPageClass[] = L"StandInHostPage";
const wchar_t kRectClass[] = L"StandInHostRectangle";

const wchar_t kPaintFormProp[] = L"StandInPaintForm";

// SetPaintForm stores the form plus one, because GetPropW returns null for a missing property and
// a form of value 0 would look the same. A window without the property, as during its creation,
// reads as Erase.
PaintForm FormOf(HWND wnd) {
    const auto stored = reinterpret_cast<std::uintptr_t>(GetPropW(wnd, kPaintFormProp));
    return stored ? static_cast<PaintForm>(stored - 1) : PaintForm::Erase;
}

// A see-through rectangle shows the page behind it by asking the page to
// paint itself into the rectangle's context, moved to the rectangle's place.
void PaintPageBehind(HWND rect, HDC dc) {
    const HWND page = GetParent(rect);
    if (!page) return;
    POINT origin{0, 0};
    // For a rectangle at (30, 20) the origin becomes (30, 20) and the viewport moves by (-30,
    // -20), so the page's point (30, 20) lands on the rectangle's own corner.
    MapWindowPoints(rect, page, &origin, 1);
    POINT before{};
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &before);
    // The page paints at the first message when its form is Erase and at the second when it is
    // Paint, so both are sent.
    SendMessageW(page, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(page, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // The caller goes on using this context, so its viewport origin has to be put back.
    SetViewportOrgEx(dc, before.x, before.y, nullptr);
}

void PaintColor(HWND wnd, HDC dc) {
    const auto color = static_cast<COLORREF>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (color == kSeeThrough) {
        PaintPageBehind(wnd, dc);
        return;
    }
    RECT rc;
    GetClientRect(wnd, &rc);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// The page and its rectangle objects paint their colour in the form they
// were made with (PaintForm).
LRESULT CALLBACK ColoredWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        // The answer is 1 in every form, which keeps the default procedure from erasing; the other
        // forms leave the background as it is until they paint.
        if (FormOf(wnd) == PaintForm::Erase) PaintColor(wnd, reinterpret_cast<HDC>(wp));
        return 1;
    case WM_PRINTCLIENT:
        if (FormOf(wnd) == PaintForm::Paint) PaintColor(wnd, reinterpret_cast<HDC>(wp));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run for the Erase form too: they send the erase message that
        // does the painting and validate the window. Without them WM_PAINT would keep coming back.
        HDC dc = BeginPaint(wnd, &ps);
        if (FormOf(wnd) != PaintForm::Erase) PaintColor(wnd, dc);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        // A window's properties have to be removed before it is gone, and this is the last message
        // it gets.
        RemovePropW(wnd, kPaintFormProp);
        break;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

void RegisterPageClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = ColoredWindowProc;
    wc.lpszClassName = kPageClass;
    RegisterClassExW(&wc);
    wc.lpszClassName = kRectClass;
    RegisterClassExW(&wc);
}

}  // namespace

void SetPaintForm(HWND wnd, PaintForm form) {
    SetPropW(wnd, kPaintFormProp, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(form) + 1));
}

ParamBlock::ParamBlock(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) cells_.push_back(GlobalText(t));
}

ParamBlock::~ParamBlock() {
    for (char* cell : cells_)
        if (cell) GlobalFree(cell);
}

// The index counts from 0 and must not be negative. Beyond the end the block grows: index 5 on 3
// cells makes 6, with the new ones null.
void ParamBlock::SetNull(int index) {
    if (index >= size()) cells_.resize(static_cast<std::size_t>(index) + 1, nullptr);
    char*& cell = cells_[static_cast<std::size_t>(index)];
    if (cell) GlobalFree(cell);
    cell = nullptr;
}

void ParamBlock::Set(int index, const std::string& text) {
    SetNull(index);
    cells_[static_cast<std::size_t>(index)] = GlobalText(text);
}

// A null cell and an empty text both read as an empty string.
std::string ParamBlock::text(int index) const {
    const char* c = cell(index);
    return c ? std::string(c) : std::string();
}

StandInHost::StandInHost() { g_current = this; }

StandInHost::~StandInHost() {
    // The page goes while this host is still the current one, so a callback made during the
    // destruction still finds it.
    DestroyPage();
    for (HGLOBAL block : ownedGlobals_) GlobalFree(block);
    if (g_current == this) g_current = nullptr;
}

StandInHost* StandInHost::Current() { return g_current; }

bool StandInHost::Load(const std::wstring& dllPath) {
    module_ = LoadLibraryW(dllPath.c_str());
    return module_ != nullptr;
}

void StandInHost::Unload() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
}

FARPROC StandInHost::Export(const char* name) const { return module_ ? GetProcAddress(module_, name) : nullptr; }

// The text pointers start as null, so texts that were not asked for or not supplied become empty
// strings and are skipped when freeing. Returns -1 when the export is missing.
int StandInHost::Init(HWND hostWindow, bool wantTexts) {
    auto init = reinterpret_cast<InitFn>(Export("_nbInitPlugIn"));
    if (!init) return -1;
    char* t = nullptr;
    char* a = nullptr;
    char* d = nullptr;
    const int result = wantTexts ? init(hostWindow, &t, &a, &d) : init(hostWindow, nullptr, nullptr, nullptr);
    title = Widen(t);
    author = Widen(a);
    description = Widen(d);
    // The three texts are the host's now.
    for (char* p : {t, a, d})
        if (p) GlobalFree(p);
    return result;
}

int StandInHost::RegisterPlugIn(bool withAddAction, bool withVariables) {
    auto reg = reinterpret_cast<RegisterPlugInFn>(Export("_nbRegisterPlugIn"));
    if (!reg) return -1;
    return reg(withAddAction ? reinterpret_cast<void*>(&AddActionCallback) : nullptr, 0x5EC0,
               withVariables ? reinterpret_cast<void*>(&GetVarCallback) : nullptr,
               withVariables ? reinterpret_cast<void*>(&SetVarCallback) : nullptr);
}

int StandInHost::RegisterInterface() {
    auto reg = reinterpret_cast<RegisterOneFn>(Export("_nbRegisterInterfaceAccess"));
    return reg ? reg(reinterpret_cast<void*>(&InterfaceCallback)) : -1;
}

int StandInHost::RegisterScripts() {
    auto reg = reinterpret_cast<RegisterOneFn>(Export("_nbRegisterScriptProcessor"));
    return reg ? reg(reinterpret_cast<void*>(&ScriptCallback)) : -1;
}

int StandInHost::RegisterAll(bool withAddAction) {
    const int a = RegisterPlugIn(withAddAction, true);
    const int b = RegisterInterface();
    const int c = RegisterScripts();
    // The result is 0 only when all three calls returned 0, and a single missing export makes it
    // -1. The later calls run even if an earlier one fails.
    return a | b | c;
}

int StandInHost::Message(int code) {
    auto message = reinterpret_cast<MessageFn>(Export("_nbMessage"));
    return message ? message(code, 0x1234) : -1;
}

int StandInHost::Exec(int id, ParamBlock& params) {
    auto exec = reinterpret_cast<ActionFn>(Export("_nbExecAction"));
    return exec ? exec(id, params.data()) : -1;
}

// The parameter block lives only for this call. To read what the plug-in wrote into its
// parameters, pass a ParamBlock instead.
int StandInHost::Exec(int id, const std::vector<std::string>& params) {
    ParamBlock block(params);
    return Exec(id, block);
}

int StandInHost::Edit(int id, ParamBlock& params) {
    auto edit = reinterpret_cast<ActionFn>(Export("_nbEditAction"));
    return edit ? edit(id, params.data()) : -1;
}

HWND StandInHost::CreatePage(int width, int height, COLORREF color, const wchar_t* caption) {
    RegisterPageClasses();
    RECT rc{0, 0, width, height};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // The given size is that of the client area, and the frame is added around it. The left and
    // top edges turn negative, so the window's width is right minus left.
    AdjustWindowRect(&rc, style, FALSE);
    page_ = CreateWindowExW(0, kPageClass, caption, style, 40, 40, rc.right - rc.left, rc.bottom - rc.top, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    // The window is created hidden, so its colour and form are in place before ShowWindow leads to
    // the first painting.
    SetWindowLongPtrW(page_, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    SetPaintForm(page_, paintForm);
    ShowWindow(page_, SW_SHOW);
    UpdateWindow(page_);
    return page_;
}

// Needs a page, since a child window must have a parent. A repeated name then refers to the newer
// window.
HWND StandInHost::AddRectangle(const std::string& name, int x, int y, int width, int height, COLORREF color) {
    RegisterPageClasses();
    HWND rect = CreateWindowExW(0, kRectClass, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, page_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(rect, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    SetPaintForm(rect, paintForm);
    objects_[name] = rect;
    // The window was visible before its colour and form were set, so it is painted again with
    // them.
    InvalidateRect(rect, nullptr, TRUE);
    UpdateWindow(rect);
    return rect;
}

void StandInHost::DestroyPage() {
    // The user may have closed the page already, hence the check. Destroying it takes the
    // rectangles along, so their handles are only dropped.
    if (page_ && IsWindow(page_)) DestroyWindow(page_);
    page_ = nullptr;
    objects_.clear();
}

void StandInHost::DestroyRectangle(const std::string& name) {
    const auto it = objects_.find(name);
    if (it == objects_.end()) return;
    if (IsWindow(it->second)) DestroyWindow(it->second);
    objects_.erase(it);
}

HWND StandInHost::Object(const std::string& name) const {
    const auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : it->second;
}

// The window stays on the page, but a lookup of its name no longer finds it, unlike after
// DestroyRectangle.
void StandInHost::ForgetObject(const std::string& name) { objects_.erase(name); }

std::string StandInHost::Variable(const std::string& bracketedName) const {
    const auto it = variables.find(bracketedName);
    return it == variables.end() ? std::string() : it->second;
}

int WINAPI StandInHost::AddActionCallback(int id, const char* name, const char* hint, const unsigned char* types,
                                          int fifth, int count) {
    StandInHost* h = g_current;
    if (!h) return 0;
    RegisteredAction a;
    a.id = id;
    a.name = name ? name : "";
    a.hint = hint ? hint : "";
    // The count gives the length, so zero bytes among the types are kept.
    if (types && count > 0) a.types.assign(types, types + count);
    a.fifth = fifth;
    a.count = count;
    h->actions.push_back(a);
    h->calls.push_back("AddAction " + std::to_string(id) + " " + a.name);
    return 0;
}

int WINAPI StandInHost::GetVarCallback(const char* name, char** resultCell) {
    StandInHost* h = g_current;
    if (!h) return 0;
    const std::string key = name ? name : "";
    h->calls.push_back("GetVar " + key);
    const auto it = h->variables.find(key);
    if (it != h->variables.end() && resultCell) {
        // The plug-in gets a pointer to a copy, so setting the variable later does not change an
        // answer already given. For an unknown name the cell is left untouched.
        h->answers_.push_back(it->second);
        *resultCell = h->answers_.back().data();
    }
    return 0;
}

int WINAPI StandInHost::SetVarCallback(const char* name, const char* value) {
    StandInHost* h = g_current;
    if (!h) return 0;
    const std::string key = name ? name : "";
    const std::string v = value ? value : "";
    h->calls.push_back("SetVar " + key + "=" + v);
    h->variables[key] = v;
    return 0;
}

// The cell brings the rectangle's name in and takes the window handle out as decimal text. The
// name is copied first, because the buffer may be overwritten or taken over below.
int WINAPI StandInHost::InterfaceCallback(int request, char** cell) {
    StandInHost* h = g_current;
    if (!h || !cell) return 0;
    const std::string name = *cell ? *cell : "";
    h->calls.push_back("Interface " + std::to_string(request) + " " + name);
    // Buffers the host took over or answered with at the previous lookup are
    // done with by now: the plug-in reads an answer only during its call.
    for (HGLOBAL block : h->ownedGlobals_) GlobalFree(block);
    h->ownedGlobals_.clear();
    if (request != 7) return 0;
    const HWND wnd = h->Object(name);
    // Window handles have 32 significant bits even in a 64-bit process, so unsigned long holds
    // them: 0x1A2 becomes "418". An unknown name gives "0".
    const std::string answer = std::to_string(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(wnd)));
    // "418" needs 4 bytes with its terminator. When the name's buffer is smaller, the answer goes
    // out in a new buffer even in the WriteOver style.
    const bool fits = *cell && GlobalSize(GlobalHandle(*cell)) >= answer.size() + 1;
    if (h->lookupStyle == LookupStyle::WriteOver && fits) {
        std::memcpy(*cell, answer.c_str(), answer.size() + 1);
        return 0;
    }
    // The host keeps the plug-in's name buffer and answers with one of its own;
    // an unknown name is answered with no buffer at all.
    if (*cell) h->ownedGlobals_.push_back(GlobalHandle(*cell));
    char* own = wnd ? GlobalText(answer) : nullptr;
    if (own) h->ownedGlobals_.push_back(GlobalHandle(own));
    *cell = own;
    return 0;
}

int WINAPI StandInHost::ScriptCallback(const char* line) {
    StandInHost* h = g_current;
    if (!h) return 0;
    const std::string text = line ? line : "";
    h->calls.push_back("Script " + text);
    h->scripts.push_back(text);
    // The handler runs inside the plug-in's call, after the line has been recorded, so it already
    // finds the line in the lists.
    if (h->onScript) h->onScript(text);
    return 0;
}

void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. The test follows the draining, so 0 ms still dispatches what is queued.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return;
        // Waits in slices of at most 5 ms and never past the end: with 12 ms asked and 9 gone, it
        // waits 3.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed < 5 ? ms - elapsed : 5, QS_ALLINPUT);
    }
}

// False means only that the library did not load; what Init and RegisterAll return is not passed
// on.
bool StartHost(StandInHost& h, const std::wstring& dllPath) {
    if (!h.Load(dllPath)) return false;
    h.Init(nullptr);
    h.RegisterAll();
    return true;
}

}  // namespace host
