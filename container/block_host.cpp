#include "container/block_host.h"

#include "container/auto_scroll_hold.h"
#include "container/block_accessible.h"
#include "container/block_colors.h"
#include "container/block_keys.h"
#include "container/block_scroll.h"
#include "container/container_instance.h"
#include "container/image_render.h"
#include "container/scroll_input.h"
#include "container/system_objects.h"
#include "container/system_theme.h"
#include "container/window_names.h"
#include "container/window_records.h"
#include "host/host_bridge.h"
#include "host/module_state.h"

#include <richedit.h>

#include <string>

namespace pn {

namespace {

constexpr wchar_t kClickedBlockVariable[] = L"[pnClickedBlock]";

// A solid brush that lives for one fill.
class SolidBrush {
public:
    SolidBrush(COLORREF color, const wchar_t* what) : brush_(MakeSolidBrush(color, what)) {}
    ~SolidBrush() {
        if (brush_) DeleteObject(brush_);
    }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    HBRUSH get() const { return brush_; }

private:
    HBRUSH brush_;
};

class PaintScope {
public:
    explicit PaintScope(HWND w) : wnd_(w), dc_(BeginPaint(w, &ps_)) {}
    ~PaintScope() { EndPaint(wnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND wnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

BlockRecord* BlockOf(HWND wnd) { return BlockRecordOf(wnd); }
ContainerInstance* ContainerOf(HWND wnd) { return ContainerRecordOf(wnd); }

bool IsImageBlock(const BlockRecord& b) { return b.Kind == 1; }
bool IsLinkedImage(const BlockRecord& b) { return IsImageBlock(b) && !b.LinkSub.empty(); }

RECT ClientRect(HWND wnd) {
    RECT rc{};
    GetClientRect(wnd, &rc);
    return rc;
}

void FillSolid(HDC dc, const RECT& rc, COLORREF color) {
    SolidBrush brush(color, L"block background");
    if (brush.get()) FillRect(dc, &rc, brush.get());
}

BlockColors ColorsOf(const ContainerInstance& c, const BlockRecord& b) {
    return ChooseBlockColors(b, c.PageColor, CurrentTheme());
}

void FillBackground(HDC dc, const RECT& rc, const ContainerInstance& c, const BlockRecord& b) {
    FillSolid(dc, rc, ColorsOf(c, b).Fill);
}

void DrawBorder(HDC dc, const RECT& rc, const ContainerInstance& c, const BlockRecord& b) {
    const int w = b.BorderW;
    if (w <= 0) return;
    SolidBrush brush(ColorsOf(c, b).Border, L"block border");
    if (!brush.get()) return;
    const RECT sides[] = {
        {0, 0, rc.right, w},
        {0, rc.bottom - w, rc.right, rc.bottom},
        {0, 0, w, rc.bottom},
        {rc.right - w, 0, rc.right, rc.bottom},
    };
    for (const RECT& side : sides) FillRect(dc, &side, brush.get());
}

LRESULT OnPaint(HWND wnd, const ContainerInstance& c, const BlockRecord& b) {
    PaintScope paint(wnd);
    if (!paint.dc()) return 0;
    const RECT rc = ClientRect(wnd);
    FillBackground(paint.dc(), rc, c, b);
    // An image block shows its picture only, even when it also names a
    // background picture.
    if (IsImageBlock(b))
        DrawBlockImage(paint.dc(), rc, b, std::wstring(), -1, -1, false);
    else if (!b.BgImgPath.empty())
        DrawBlockImage(paint.dc(), rc, b, b.BgImgPath, b.BgImgLayout, b.BgImgOpacity, true);
    DrawBorder(paint.dc(), rc, c, b);
    if (HasBlockFocus(c, b)) {
        // Inside the border, where a border of any width leaves it visible.
        RECT focus = rc;
        const int inset = b.BorderW > 0 ? b.BorderW + 1 : 2;
        InflateRect(&focus, -inset, -inset);
        if (focus.right > focus.left && focus.bottom > focus.top) DrawFocusRect(paint.dc(), &focus);
    }
    return 0;
}

// The transparent text window asks for the pixels behind its text.
LRESULT OnPrintClient(HWND wnd, HDC dc, const ContainerInstance& c, const BlockRecord& b) {
    if (!dc) return 0;
    const RECT rc = ClientRect(wnd);
    FillBackground(dc, rc, c, b);
    if (b.Kind == 0 && !b.BgImgPath.empty())
        DrawBlockImage(dc, rc, b, b.BgImgPath, b.BgImgLayout, b.BgImgOpacity, true);
    return 0;
}

LRESULT OnEraseBackground(HWND wnd, HDC dc, const ContainerInstance& c, const BlockRecord& b) {
    if (b.BgTransparent && dc) FillBackground(dc, ClientRect(wnd), c, b);
    return 1;
}

LRESULT OnButtonDown(HWND wnd, const ContainerInstance& c, WPARAM wp, LPARAM lp) {
    // With the focus on the scroll host, the wheel and the keys scroll the
    // container after a click on one of its blocks.
    if (IsContainerAlive(c)) SetFocus(c.ScrollHostWnd);
    return DefWindowProcW(wnd, WM_LBUTTONDOWN, wp, lp);
}

LRESULT OnButtonUp(HWND wnd, const BlockRecord& b, WPARAM wp, LPARAM lp) {
    if (!IsLinkedImage(b)) return DefWindowProcW(wnd, WM_LBUTTONUP, wp, lp);
    ActivateBlock(b);
    return 0;
}

LRESULT OnMouseMove(HWND wnd, ContainerInstance& c, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MOUSEMOVE)
        NotePointerMove(c, wnd);
    else
        NotePointerLeave(c);
    return DefWindowProcW(wnd, msg, wp, lp);
}

LRESULT OnGetObject(HWND wnd, const BlockRecord& b, WPARAM wp, LPARAM lp) {
    if (IsLinkedImage(b) && static_cast<LONG>(lp) == static_cast<LONG>(OBJID_CLIENT))
        if (const LRESULT answer = LinkAccessibleResult(wnd, wp)) return answer;
    return DefWindowProcW(wnd, WM_GETOBJECT, wp, lp);
}

LRESULT OnSetCursor(HWND wnd, const BlockRecord& b, WPARAM wp, LPARAM lp) {
    if (!IsLinkedImage(b)) return DefWindowProcW(wnd, WM_SETCURSOR, wp, lp);
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return 1;
}

// The text window's size request: the layout measures text through it, and
// the block scroll bar of a horizontal container follows it.
LRESULT OnRequestResize(const BlockRecord& b, const REQRESIZE& request) {
    const int h = request.rc.bottom - request.rc.top;
    auto* text = static_cast<HWND>(b.TextWnd);
    if (text) SetPropW(text, kPropMeasuredHeight, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(h)));
    auto* bar = static_cast<HWND>(b.BlockScrollBarWnd);
    if (bar && h > 0) {
        RECT textClient{};
        if (text) GetClientRect(text, &textClient);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = h;
        const int page = textClient.bottom - textClient.top;
        si.nPage = page > 0 ? static_cast<UINT>(page) : 0;
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
    }
    return 0;
}

LRESULT OnNotify(HWND wnd, const BlockRecord& b, WPARAM wp, LPARAM lp) {
    const auto* header = reinterpret_cast<const NMHDR*>(lp);
    if (header && header->code == EN_REQUESTRESIZE) return OnRequestResize(b, *reinterpret_cast<const REQRESIZE*>(lp));
    return DefWindowProcW(wnd, WM_NOTIFY, wp, lp);
}

LRESULT OnBlockScroll(HWND wnd, const BlockRecord& b, WPARAM wp, LPARAM lp) {
    auto* bar = static_cast<HWND>(b.BlockScrollBarWnd);
    auto* text = static_cast<HWND>(b.TextWnd);
    if (!bar || !text || reinterpret_cast<HWND>(lp) != bar) return DefWindowProcW(wnd, WM_VSCROLL, wp, lp);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(bar, SB_CTL, &si)) return 0;

    BlockScrollState state;
    state.Position = si.nPos;
    state.Minimum = si.nMin;
    state.Maximum = si.nMax;
    state.Page = static_cast<std::int64_t>(si.nPage);
    // The message carries only 16 bits of the thumb; a text taller than that
    // takes the bar's own 32-bit tracking position instead.
    int thumb = HIWORD(wp);
    if (si.nMax > 0xFFFF) thumb = si.nTrackPos;
    const int position = BlockScrollTarget(state, ToBlockScrollRequest(LOWORD(wp)), thumb);

    si.fMask = SIF_POS;
    si.nPos = position;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    POINT pt{0, position};
    SendMessageW(text, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pt));
    return 0;
}

}  // namespace

bool FrameIsEmpty(HWND wnd) {
    RECT window{}, client{};
    if (!GetWindowRect(wnd, &window) || !GetClientRect(wnd, &client)) return false;
    return client.right == window.right - window.left && client.bottom == window.bottom - window.top;
}

namespace {

// The messages this procedure answers itself: a block that a scroll carries
// gets three position messages the default procedure answers anyway.
bool AnswersItself(UINT msg) {
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_SETCURSOR:
    case WM_NOTIFY:
    case WM_VSCROLL:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_GETOBJECT:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_GESTURE:
    case BlockActivateMessage:
    case PictureCheckedMessage:
    case BlockAccessibleCallMessage: return true;
    default: return false;
    }
}

LRESULT Dispatch(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // A handle may name another window once this one is gone.
    if (msg == WM_NCDESTROY) ForgetWindowRecords(wnd);
    if (msg == WM_NCPAINT && FrameIsEmpty(wnd)) return 0;
    if (!AnswersItself(msg)) return DefWindowProcW(wnd, msg, wp, lp);
    ContainerInstance* c = ContainerOf(wnd);
    BlockRecord* b = BlockOf(wnd);
    if (!c || !b) return DefWindowProcW(wnd, msg, wp, lp);
    switch (msg) {
    case WM_PAINT:       return OnPaint(wnd, *c, *b);
    case WM_PRINTCLIENT: return OnPrintClient(wnd, reinterpret_cast<HDC>(wp), *c, *b);
    case WM_ERASEBKGND:  return OnEraseBackground(wnd, reinterpret_cast<HDC>(wp), *c, *b);
    case WM_LBUTTONDOWN: return OnButtonDown(wnd, *c, wp, lp);
    case WM_LBUTTONUP:   return OnButtonUp(wnd, *b, wp, lp);
    case WM_SETCURSOR:   return OnSetCursor(wnd, *b, wp, lp);
    case WM_NOTIFY:      return OnNotify(wnd, *b, wp, lp);
    case WM_VSCROLL:     return OnBlockScroll(wnd, *b, wp, lp);
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:  return OnMouseMove(wnd, *c, msg, wp, lp);
    case WM_GETOBJECT:   return OnGetObject(wnd, *b, wp, lp);
    // Passed on by name rather than left to the default procedure, which
    // under Wine does not pass the tilt wheel on to the parent.
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_GESTURE:     return PassScrollInput(c, wnd, msg, wp, lp);
    case BlockActivateMessage:
        if (IsLinkedImage(*b)) ActivateBlock(*b);
        return 0;
    case PictureCheckedMessage: ShowReplacedPictures(); return 0;
    case BlockAccessibleCallMessage: RunForwardedAccessibleCall(lp); return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace

void ActivateBlock(const BlockRecord& b) {
    if (!IsLinkedImage(b) || !Module().Host.ScriptProcessor) return;
    // The subroutine may destroy this container (and this very record) while
    // it runs, so the texts are copied first and nothing of the block is
    // touched once the call has been handed over.
    const std::wstring name = b.Name;
    const std::wstring sub = b.LinkSub;
    CallHostSubroutine(kClickedBlockVariable, name, sub);
}

LRESULT CALLBACK BlockHostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    try {
        return Dispatch(wnd, msg, wp, lp);
    } catch (...) {
        // A failed paint must still validate the window, or it repaints forever.
        if (msg == WM_PAINT) ValidateRect(wnd, nullptr);
        return 0;
    }
}

}  // namespace pn
