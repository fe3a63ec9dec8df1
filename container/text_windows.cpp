#include "container/text_windows.h"

#include "container/auto_scroll_hold.h"
#include "container/block_colors.h"
#include "container/block_host.h"
#include "container/failure_trace.h"
#include "container/registry.h"
#include "container/scroll_input.h"
#include "container/system_objects.h"
#include "container/system_theme.h"
#include "container/window_records.h"
#include "container/window_names.h"
#include "document/rtf_stream.h"
#include "host/module_state.h"

#include <richedit.h>
#include <windowsx.h>

#include <optional>

namespace pn {

namespace {

constexpr DWORD kTextStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY;

WNDPROC OriginalProc(HWND wnd) { return PreviousProcOf(wnd); }

HWND CreateTextWindow(DWORD exStyle, HWND parent, const RECT& at) {
    const int w = at.right - at.left, h = at.bottom - at.top;
    HWND text = CreateWindowExW(exStyle, L"RICHEDIT50W", L"", kTextStyle, at.left, at.top, w, h, parent, nullptr,
                                ModuleInstanceHandle(), nullptr);
    // Where only the older library could be loaded, its class does the same job.
    if (!text)
        text = CreateWindowExW(exStyle, RICHEDIT_CLASSW, L"", kTextStyle, at.left, at.top, w, h, parent, nullptr,
                               ModuleInstanceHandle(), nullptr);
    return text;
}

void Subclass(HWND text, WNDPROC proc) {
    // The property goes on first, so the new procedure never runs without it.
    AttachPreviousProc(text, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(text, GWLP_WNDPROC)));
    SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

void DestroyTextWindow(HWND text) {
    if (!IsWindow(text)) return;
    RemovePropW(text, kPropMeasuredHeight);
    if (WNDPROC orig = OriginalProc(text)) SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(orig));
    DetachPreviousProc(text);
    DestroyWindow(text);
}

LRESULT ArrowCursor() {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return 1;
}

bool IsDragMove(UINT msg, WPARAM wp) { return msg == WM_MOUSEMOVE && (wp & MK_LBUTTON); }

void ShowTextMenu(HWND text, LPARAM lp) {
    HMENU menu = MakePopupMenu(L"text menu");
    if (!menu) return;
    DWORD start = 0, end = 0;
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool hasSelection = end > start;
    AppendMenuW(menu, MF_STRING | (hasSelection ? MF_ENABLED : MF_GRAYED), kMenuCopy, L"Copy");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kMenuSelectAll, L"Select All");

    POINT pt{};
    if (lp == -1) {
        // From the keyboard: at the start of the selection.
        POINTL at{};
        SendMessageW(text, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), static_cast<LPARAM>(start));
        pt.x = at.x;
        pt.y = at.y;
        ClientToScreen(text, &pt);
    } else {
        // Signed: monitors left of or above the primary one have negative coordinates.
        pt.x = GET_X_LPARAM(lp);
        pt.y = GET_Y_LPARAM(lp);
    }
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, 0, text, nullptr));
    DestroyMenu(menu);
    // The menu loop dispatches messages: the container may be gone by now.
    if (!IsWindow(text)) return;
    if (command == kMenuCopy) SendMessageW(text, WM_COPY, 0, 0);
    if (command == kMenuSelectAll) SendMessageW(text, EM_SETSEL, 0, -1);
}

// A memory bitmap selected into a memory context, released in reverse order.
class MemoryCanvas {
public:
    MemoryCanvas(HDC like, int width, int height)
        : dc_(MakeMemoryDC(like, L"transparent text")),
          bitmap_(dc_ ? MakeCompatibleBitmap(like, width, height, L"transparent text") : nullptr) {
        if (bitmap_) old_ = SelectObject(dc_, bitmap_);
    }
    ~MemoryCanvas() {
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    bool ok() const { return old_ != nullptr; }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_ = nullptr;
};

// The block host paints its background colour and picture into a memory
// bitmap shifted so that the part under the text window lands at (0, 0);
// that part becomes the text window's background.
bool PaintBackgroundUnderText(HWND text, HDC dc) {
    HWND parent = GetParent(text);
    if (!parent || !dc) return false;
    POINT origin{0, 0};
    MapWindowPoints(text, parent, &origin, 1);
    RECT rc{};
    GetClientRect(text, &rc);
    const int w = rc.right, h = rc.bottom;
    if (w <= 0 || h <= 0) return false;
    MemoryCanvas canvas(dc, w, h);
    if (!canvas.ok()) return false;
    SetWindowOrgEx(canvas.dc(), origin.x, origin.y, nullptr);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
    SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
    BitBlt(dc, 0, 0, w, h, canvas.dc(), 0, 0, SRCCOPY);
    return true;
}

}  // namespace

void ApplyTextBackground(const ContainerInstance& c, const BlockRecord& block) {
    HWND text = block.TextWnd;
    if (!text) return;
    const BlockColors colors = ChooseBlockColors(block, c.PageColor, CurrentTheme());
    if (colors.TextBackgroundIsSystem)
        SendMessageW(text, EM_SETBKGNDCOLOR, 1, 0);
    else
        SendMessageW(text, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colors.TextBackground));
}

bool MakeBlockWindows(ContainerInstance& c, BlockRecord& block, const BlockPlacement* place, WindowRefusal& refusal) {
    // Without a scroll host the block host would become a top-level window.
    if (!IsContainerAlive(c)) return true;
    RECT hostAt{0, 0, 100, 100};
    DWORD hostStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (place) {
        hostAt = {place->X, place->Y, place->X + place->Box.Width, place->Y + place->Box.Height};
        // Filled while hidden, the text is not repainted as it streams in;
        // whoever places the block shows it where it may be seen.
        hostStyle &= ~WS_VISIBLE;
    }
    // The block's name is the window's text, which accessibility tools read
    // as the block's name.
    HWND host = CreateWindowExW(0, kBlockHostClass, block.Name.c_str(), hostStyle, hostAt.left, hostAt.top,
                                hostAt.right - hostAt.left, hostAt.bottom - hostAt.top, c.ScrollHostWnd, nullptr,
                                ModuleInstanceHandle(), nullptr);
    block.HostWnd = host;
    if (!host) {
        refusal = {kBlockHostClass, GetLastError()};
        return false;
    }
    AttachRecords(host, &c, &block);

    if (block.Kind == 1) {
        block.TextWnd = nullptr;
        return true;
    }
    // The class goes with the library; make sure it is there before each use.
    EnsureRichEditLoaded();
    const bool transparent = IsTransparentTextBlock(block);
    DWORD exStyle = block.Selectable ? 0 : WS_EX_NOACTIVATE;
    if (transparent) exStyle |= WS_EX_TRANSPARENT;
    RECT textAt{block.Pad[0], block.Pad[1], block.Pad[0] + 80, block.Pad[1] + 80};
    if (place)
        textAt = {place->Box.TextX, place->Box.TextY, place->Box.TextX + place->Box.TextWidth,
                  place->Box.TextY + place->Box.TextHeight};
    HWND text = CreateTextWindow(exStyle, host, textAt);
    block.TextWnd = text;
    if (!text) {
        refusal = {L"RICHEDIT50W, " RICHEDIT_CLASSW, GetLastError()};
        return false;
    }

    SendMessageW(text, EM_AUTOURLDETECT, TRUE, 0);
    SendMessageW(text, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    ApplyTextBackground(c, block);
    SendMessageW(text, EM_SHOWSCROLLBAR, SB_VERT, FALSE);
    SendMessageW(text, EM_SHOWSCROLLBAR, SB_HORZ, FALSE);
    // Wrapping at the window's width, as the measuring window does; set
    // before the text goes in, it costs no second wrap.
    SendMessageW(text, EM_SETTARGETDEVICE, 0, 0);
    if (!block.RTF.empty()) StreamRtfIn(text, block.RTF);

    Subclass(text, transparent ? TransparentTextProc : block.Selectable ? SelectableTextProc : PlainTextProc);
    return true;
}

void CreateBlockWindows(ContainerInstance& c, BlockRecord& block) {
    WindowRefusal refusal;
    if (!MakeBlockWindows(c, block, nullptr, refusal)) TraceFailure(L"CreateWindowExW", refusal.What, refusal.Error);
}

void DestroyBlockWindows(BlockRecord& block) {
    if (HWND text = block.TextWnd) {
        block.TextWnd = nullptr;
        DestroyTextWindow(text);
    }
    if (HWND bar = block.BlockScrollBarWnd) {
        block.BlockScrollBarWnd = nullptr;
        if (IsWindow(bar)) DestroyWindow(bar);
    }
    if (HWND host = block.HostWnd) {
        block.HostWnd = nullptr;
        if (IsWindow(host)) {
            DetachRecords(host);
            DestroyWindow(host);
        }
    }
}

namespace {

// A text window's own handling of one message: its result, or nothing to
// pass the message on to the previous procedure.
using TextHandler = std::optional<LRESULT> (*)(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

// The pointer over text is over the container: the block host above the
// text window carries its record.
void NoteTextPointer(HWND wnd, UINT msg) {
    ContainerInstance* c = ContainerRecordOf(GetParent(wnd));
    if (!c) return;
    if (msg == WM_MOUSEMOVE)
        NotePointerMove(*c, wnd);
    else
        NotePointerLeave(*c);
}

// The frame the three procedures share: without "PN_ORIGPROC" the default
// procedure answers, what the handler leaves goes to the previous procedure,
// and nothing is thrown past the procedure.
LRESULT RunTextProc(TextHandler handle, HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        const WNDPROC orig = OriginalProc(wnd);
        if (!orig) return DefWindowProcW(wnd, msg, wp, lp);
        if (msg == WM_NCDESTROY) ForgetWindowRecords(wnd);
        if (msg == WM_MOUSEMOVE || msg == WM_MOUSELEAVE) NoteTextPointer(wnd, msg);
        if (msg == WM_NCPAINT && FrameIsEmpty(wnd)) return 0;
        // The wheel, the tilt wheel and the pan scroll the container: the
        // control would scroll its own text, out of step with the block's
        // bar, or zoom it on Ctrl+wheel, out of step with the layout.
        if (IsScrollInput(msg)) return PassScrollInput(ContainerRecordOf(GetParent(wnd)), wnd, msg, wp, lp);
        if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && lp == 0)
            return PassTextScrollRequest(ContainerRecordOf(GetParent(wnd)), msg, wp);
        if (const std::optional<LRESULT> result = handle(wnd, msg, wp, lp)) return *result;
        return CallWindowProcW(orig, wnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

// Text that never selects: an arrow over it, and no drag selection.
std::optional<LRESULT> OnUnselectableText(UINT msg, WPARAM wp) {
    if (msg == WM_SETCURSOR) return ArrowCursor();
    if (IsDragMove(msg, wp)) return 0;
    return std::nullopt;
}

std::optional<LRESULT> OnSelectableText(HWND wnd, UINT msg, WPARAM, LPARAM lp) {
    switch (msg) {
    case WM_CONTEXTMENU:
        ShowTextMenu(wnd, lp);
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> OnPlainText(HWND wnd, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_SETFOCUS:
    case WM_LBUTTONDOWN: {
        // The scroll host takes the focus, so wheel and keys scroll the container.
        HWND parent = GetParent(wnd);
        HWND grandparent = parent ? GetParent(parent) : nullptr;
        if (HWND target = grandparent ? grandparent : parent) SetFocus(target);
        return 0;
    }
    }
    return OnUnselectableText(msg, wp);
}

std::optional<LRESULT> OnTransparentText(HWND wnd, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_SETFOCUS:
        if (HWND parent = GetParent(wnd)) SetFocus(parent);
        return 0;
    case WM_ERASEBKGND:
        if (PaintBackgroundUnderText(wnd, reinterpret_cast<HDC>(wp))) return 1;
        return std::nullopt;
    }
    return OnUnselectableText(msg, wp);
}

}  // namespace

LRESULT CALLBACK SelectableTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    return RunTextProc(OnSelectableText, wnd, msg, wp, lp);
}

LRESULT CALLBACK PlainTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    return RunTextProc(OnPlainText, wnd, msg, wp, lp);
}

LRESULT CALLBACK TransparentTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    return RunTextProc(OnTransparentText, wnd, msg, wp, lp);
}

}  // namespace pn
