// The USER and GDI objects one module makes, counted through its import
// table (tests/support/import_hooks.h): each creating call the module makes
// (CreateWindowExW, CreateDialogIndirectParamW, CreatePopupMenu, GetDC,
// BeginPaint, CreateSolidBrush, CreateCompatibleDC, CreateDIBSection, ...) is
// noted with the handle it gave, and each destroying or releasing one
// (DestroyWindow, DestroyMenu, ReleaseDC, EndPaint, DeleteObject, DeleteDC)
// takes it off, so the ledger knows which of the module's objects are alive.
//
// What it counts is the module's own objects: the windows, fonts and bitmaps
// that RichEdit, GDI+ or the dialog manager make on its behalf are made by
// their code and not seen. On Windows, GetGuiResources would show the whole
// process; Wine answers it with 0, so the ledger is what shows a leak there.
//
// The same hooks simulate the limits Windows enforces and Wine does not (a
// process at 10,000 USER or 10,000 GDI objects is refused more): while
// `refuse` answers true for a request, the call fails as Windows fails it,
// with a null handle and the error below, and nothing is made.
//
// One ledger at a time in a process; the module's calls are expected on the
// thread that made the ledger (the host's UI thread).
#pragma once

#include "tests/support/import_hooks.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace pntest {

enum class ObjectCall {
    // USER objects: windows and menus
    CreateWindowExW,
    CreateDialogIndirectParamW,
    CreateDialogParamW,
    CreatePopupMenu,
    CreateMenu,
    // device contexts lent by the window manager
    GetDC,
    GetWindowDC,
    GetDCEx,
    BeginPaint,
    // GDI objects
    CreateSolidBrush,
    CreatePen,
    CreateFontIndirectW,
    CreateCompatibleBitmap,
    CreateDIBSection,
    CreateCompatibleDC,
    CreateRectRgn,
    CreateRectRgnIndirect,
    Count
};

// The call's name as the module's import table and the trace spell it.
const wchar_t* CallName(ObjectCall call);

// The error a refused call leaves, as Windows gives it at the limit.
constexpr DWORD kRefusedUserError = ERROR_NOT_ENOUGH_QUOTA;
constexpr DWORD kRefusedGdiError = ERROR_NOT_ENOUGH_MEMORY;

struct ObjectCounts {
    int windows = 0;
    int menus = 0;
    int lentDCs = 0;  // from GetDC, GetWindowDC, GetDCEx and BeginPaint, not given back
    int brushes = 0;
    int pens = 0;
    int fonts = 0;
    int bitmaps = 0;
    int regions = 0;
    int memoryDCs = 0;

    int User() const { return windows + menus; }
    int Gdi() const { return lentDCs + brushes + pens + fonts + bitmaps + regions + memoryDCs; }
    bool operator==(const ObjectCounts&) const = default;
};

// "12 windows, 0 menus, ..." for figures and failure messages.
std::string Describe(const ObjectCounts& counts);

// What a refusal is asked about: the call, and for windows their class
// ("#32770" for a dialog; null when given as an atom) and parent or owner.
struct ObjectRequest {
    ObjectCall call = ObjectCall::Count;
    const wchar_t* windowClass = nullptr;
    HWND parent = nullptr;
};

class ObjectLedger {
public:
    explicit ObjectLedger(HMODULE module);
    ~ObjectLedger();
    ObjectLedger(const ObjectLedger&) = delete;
    ObjectLedger& operator=(const ObjectLedger&) = delete;

    // The module's window and GDI calls are hooked (it imports them).
    bool active() const;

    // The module's objects alive now. A window that went with its parent
    // (destroyed without a DestroyWindow of the module's) is not counted.
    ObjectCounts Live();
    // The module's windows of this class alive now.
    int LiveWindows(const wchar_t* windowClass);

    // Calls made since the ledger began (refused ones included), and refused.
    int made(ObjectCall call) const;
    int refused(ObjectCall call) const;
    int refusedInAll() const;
    void ForgetRefusals();
    // USER and GDI objects made since the ledger began (device contexts lent
    // count as GDI objects), refused calls left out.
    int madeUser() const;
    int madeGdi() const;

    // While set, every request it answers true for is refused (BeginPaint
    // is only counted).
    std::function<bool(const ObjectRequest&)> refuse;

    struct Books;  // the hooks' records

private:
    std::unique_ptr<Books> books_;
};

}  // namespace pntest
