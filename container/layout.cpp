#include "container/layout.h"

#include "container/block_windows.h"
#include "container/failure_trace.h"
#include "container/scroll_geometry.h"
#include "container/scroll_position.h"
#include "container/text_windows.h"
#include "container/window_names.h"
#include "document/text_values.h"
#include "host/module_state.h"

#include <richedit.h>

#include <cstdint>

namespace pn {

bool NavigatingBlocks = false;

namespace {

// Vertical blocks this far outside the view are sized but kept hidden; they
// are placed when they come near. The same margin as the automatic paint.
constexpr int kNearViewMargin = 80;
// Passes of one layout call; the bar's show/hide settles in two.
constexpr int kMaxPasses = 4;

constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE;

bool WantsVerticalBar(const ContainerInstance& c) { return c.ScrollbarMode == 2 || c.ScrollbarMode == 3; }

int Thickness(const ContainerInstance& c, int metric) {
    return ScrollbarThickness(c.ScrollbarSize, GetSystemMetrics(metric));
}

bool IsShown(HWND wnd) { return (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0; }

void HideWindow(HWND wnd) {
    if (wnd && IsShown(wnd)) ShowWindow(wnd, SW_HIDE);
}

void PlaceTextWindow(HWND text, const BlockBox& box) {
    SetWindowPos(text, nullptr, box.TextX, box.TextY, box.TextWidth, box.TextHeight, kMoveFlags);
    // The text window never shows bars of its own; the control turns them
    // back on when its content outgrows it.
    SendMessageW(text, EM_SHOWSCROLLBAR, SB_VERT, FALSE);
    SendMessageW(text, EM_SHOWSCROLLBAR, SB_HORZ, FALSE);
    InvalidateRect(text, nullptr, TRUE);
}

void SetBarInfo(HWND wnd, int bar, int contentSize, int page, int position) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // A wanted bar stays where it is and is only disabled when everything
    // fits: letting SetScrollInfo hide it would change the client width and
    // start the layout again, which would show it again.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // nMax is inclusive: content of N pixels spans 0 ... N - 1.
    si.nMax = contentSize > 0 ? contentSize - 1 : 0;
    si.nPage = page > 0 ? static_cast<UINT>(page) : 0;
    si.nPos = position;
    SetScrollInfo(wnd, bar, &si, TRUE);
}

void PlaceContainerHorizontalBar(ContainerInstance& c, int w, int h) {
    const int t = Thickness(c, SM_CYHSCROLL);
    if (!c.HScrollBarWnd) {
        c.HScrollBarWnd = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, h - t, w, t,
                                          c.ScrollHostWnd, nullptr, ModuleInstanceHandle(), nullptr);
        if (!c.HScrollBarWnd) {
            TraceFailure(L"CreateWindowExW", L"SCROLLBAR (container)", GetLastError());
            return;
        }
    } else {
        SetWindowPos(c.HScrollBarWnd, nullptr, 0, h - t, w, t, kMoveFlags | SWP_SHOWWINDOW);
    }
    SetBarInfo(c.HScrollBarWnd, SB_CTL, c.ContentWidth, w, c.ScrollX);
}

ContainerInstance::LayoutMemo& MemoOf(ContainerInstance& c, int index) {
    if (c.LayoutMemos.size() != c.Blocks.size()) c.LayoutMemos.resize(c.Blocks.size());
    return c.LayoutMemos[static_cast<std::size_t>(index)];
}

// The height the block's own text window reports at `textWidth`, measured
// by the container's one measuring window whether the block has windows or
// not, once per width. -1 when nothing can measure it (no RichEdit class):
// the block is then laid out as a text block without a text window.
int TextHeightAt(ContainerInstance& c, const BlockRecord& b, ContainerInstance::LayoutMemo& memo, int textWidth) {
    if (memo.TextWidth == textWidth) return memo.TextHeight;
    if (!c.Measurer) c.Measurer = std::make_unique<TextMeasurer>();
    const int height = c.Measurer->Height(b.RTF, textWidth);
    memo.TextWidth = textWidth;
    memo.TextHeight = c.Measurer->HasWindow() ? height : -1;
    return memo.TextHeight;
}

void PlaceVerticalBlock(ContainerInstance& c, BlockRecord& b, ContainerInstance::LayoutMemo& memo) {
    auto* host = reinterpret_cast<HWND>(b.HostWnd);
    auto* text = reinterpret_cast<HWND>(b.TextWnd);
    const BlockBox& box = memo.Box;
    const std::int64_t top = std::int64_t{b.LayoutTop} - c.ScrollY;
    const bool nearView = top + box.Height >= -kNearViewMargin && top <= std::int64_t{c.ClientHeight} + kNearViewMargin;
    const bool resized = memo.Host != host || memo.Width != box.Width || memo.Height != box.Height;
    if (nearView || resized) {
        // Far blocks are still given their size, so that the automatic
        // paint, which only moves windows, shows them right.
        SetWindowPos(host, nullptr, 0, SaturateToInt32(top), box.Width, box.Height,
                     kMoveFlags | (nearView ? SWP_SHOWWINDOW : SWP_NOREDRAW));
        if (text) {
            PlaceTextWindow(text, box);
        } else if (b.Kind == 1) {
            InvalidateRect(host, nullptr, TRUE);
        }
        memo.Host = host;
        memo.Width = box.Width;
        memo.Height = box.Height;
    }
    if (!nearView) HideWindow(host);
}

void PlaceBlockScrollBar(BlockRecord& b, const HorizontalBox& hb, int thickness);

void PlaceHorizontalBlock(ContainerInstance& c, BlockRecord& b) {
    auto* host = reinterpret_cast<HWND>(b.HostWnd);
    auto* text = reinterpret_cast<HWND>(b.TextWnd);
    const int ah = c.ClientHeight - (WantsHorizontalBar(c) ? Thickness(c, SM_CYHSCROLL) : 0);
    const int barThickness = Thickness(c, SM_CXVSCROLL);
    const bool wantBar = WantsVerticalBar(c) && b.ImgHideSB == 0;
    const HorizontalBox hb = HorizontalBlockBox(b, ah, wantBar ? barThickness : 0);
    if (wantBar) {
        PlaceBlockScrollBar(b, hb, barThickness);
    } else if (b.BlockScrollBarWnd) {
        DestroyWindow(reinterpret_cast<HWND>(b.BlockScrollBarWnd));
        b.BlockScrollBarWnd = nullptr;
    }
    const BlockBox& box = hb.Box;
    const int left = SaturateToInt32(std::int64_t{b.LayoutLeft} - c.ScrollX);
    SetWindowPos(host, nullptr, left, 0, box.Width, box.Height, kMoveFlags | SWP_SHOWWINDOW);
    if (text) {
        SendMessageW(text, EM_SHOWSCROLLBAR, SB_VERT, FALSE);
        SendMessageW(text, EM_SHOWSCROLLBAR, SB_HORZ, FALSE);
        SetWindowPos(text, nullptr, box.TextX, box.TextY, box.TextWidth, box.TextHeight, kMoveFlags);
        SendMessageW(text, EM_SETTARGETDEVICE, 0, 0);
        InvalidateRect(text, nullptr, TRUE);
    } else if (b.Kind == 1) {
        InvalidateRect(host, nullptr, TRUE);
    }
}

// Realises the blocks near the view of this pass and places every block
// that has windows.
void PlaceRealisedBlocks(ContainerInstance& c) {
    const bool vertical = c.Orientation != 1;
    const std::int64_t start = vertical ? c.ScrollY : c.ScrollX;
    NoteLaidOutBlocks(c);
    RealiseBlocksNear(c, start, start + (vertical ? c.ClientHeight : c.ClientWidth));
    for (int i = 0; i < c.BlockCount(); ++i) {
        const BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
        // Hidden blocks that keep their windows (they hold the focus) were
        // hidden by the pass.
        if (b.HostWnd && !b.Hidden) PlaceBlockWindows(c, i);
    }
}

void LayoutVertical(ContainerInstance& c, int w, int h) {
    const bool hbar = WantsHorizontalBar(c);
    const int v = h - (hbar ? Thickness(c, SM_CYHSCROLL) : 0);
    std::int64_t y = -std::int64_t{c.ScrollY};

    for (int i = 0; i < c.BlockCount(); ++i) {
        BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
        if (b.Hidden) {
            HideWindow(reinterpret_cast<HWND>(b.HostWnd));
            continue;
        }
        y += b.Margin[0];

        ContainerInstance::LayoutMemo& memo = MemoOf(c, i);
        const int textHeight = b.Kind == 1 ? -1 : TextHeightAt(c, b, memo, VerticalTextWidth(b, w));
        memo.Box = VerticalBlockBox(b, w, v, textHeight);

        b.LayoutTop = SaturateToInt32(y + c.ScrollY);
        b.LayoutHeight = memo.Box.Height;
        b.LayoutLeft = 0;
        b.LayoutWidth = memo.Box.Width;
        y += std::int64_t{memo.Box.Height} + b.Margin[1] + c.BlockGap;
    }
    c.ContentHeight = SaturateToInt32(y + c.ScrollY);

    if (WantsVerticalBar(c)) {
        if (c.AutoHideBar && c.AutoScrolling) {
            // Setting a scrollable range would show the bar again; it gets its
            // range back with the layout that ends the automatic scroll.
            ShowScrollBar(c.ScrollHostWnd, SB_VERT, FALSE);
        } else {
            SetBarInfo(c.ScrollHostWnd, SB_VERT, c.ContentHeight, v, c.ScrollY);
            ShowScrollBar(c.ScrollHostWnd, SB_VERT, TRUE);
        }
    } else {
        if (!c.AutoScrolling) {
            const std::int32_t clamped = ClampScroll(c.ScrollY, ScrollLimit(c.ContentHeight, v));
            // The blocks were placed for the old position: place them again.
            if (StoreScrollPosition(c, ScrollAxis::Vertical, clamped)) c.LayoutPending = true;
        }
        ShowScrollBar(c.ScrollHostWnd, SB_VERT, FALSE);
    }

    if (hbar) {
        PlaceContainerHorizontalBar(c, w, h);
    } else {
        if (!c.AutoScrolling) StoreScrollPosition(c, ScrollAxis::Horizontal, 0);
        HideWindow(c.HScrollBarWnd);
    }
    PlaceRealisedBlocks(c);
}

void PlaceBlockScrollBar(BlockRecord& b, const HorizontalBox& hb, int thickness) {
    auto* host = reinterpret_cast<HWND>(b.HostWnd);
    auto* bar = reinterpret_cast<HWND>(b.BlockScrollBarWnd);
    const BlockBox& box = hb.Box;
    if (!bar) {
        if (!host) return;
        bar = CreateBlockWindowFunction(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, hb.BarX, box.TextY,
                                        thickness, hb.BarHeight, host, nullptr, ModuleInstanceHandle(), nullptr);
        b.BlockScrollBarWnd = bar;
        if (!bar) {
            TraceFailure(L"CreateWindowExW", L"SCROLLBAR (block)", GetLastError());
            return;
        }
    } else {
        SetWindowPos(bar, nullptr, hb.BarX, box.TextY, thickness, hb.BarHeight, kMoveFlags | SWP_SHOWWINDOW);
    }
    auto* text = reinterpret_cast<HWND>(b.TextWnd);
    int range = 0;
    if (text) {
        range = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(text, kPropMeasuredHeight)));
        if (range <= 0) range = static_cast<int>(SendMessageW(text, EM_GETLINECOUNT, 0, 0)) * 20;
    }
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = range;
    si.nPage = hb.BarHeight > 0 ? static_cast<UINT>(hb.BarHeight) : 0;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
}

void LayoutHorizontal(ContainerInstance& c, int w, int h) {
    const bool hbar = WantsHorizontalBar(c);
    const int ah = h - (hbar ? Thickness(c, SM_CYHSCROLL) : 0);
    const bool blockBars = WantsVerticalBar(c);
    const int barThickness = Thickness(c, SM_CXVSCROLL);
    std::int64_t x = -std::int64_t{c.ScrollX};

    for (int i = 0; i < c.BlockCount(); ++i) {
        BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
        if (b.Hidden) {
            HideWindow(reinterpret_cast<HWND>(b.HostWnd));
            HideWindow(reinterpret_cast<HWND>(b.BlockScrollBarWnd));
            continue;
        }
        const bool wantBar = blockBars && b.ImgHideSB == 0;
        const BlockBox box = HorizontalBlockBox(b, ah, wantBar ? barThickness : 0).Box;
        MemoOf(c, i).Box = box;
        b.LayoutTop = 0;
        b.LayoutHeight = box.Height;
        b.LayoutLeft = SaturateToInt32(x + c.ScrollX);
        b.LayoutWidth = box.Width;
        x += std::int64_t{box.Width} + c.BlockGap;
    }
    c.ContentWidth = SaturateToInt32(x + c.ScrollX);

    if (hbar) {
        PlaceContainerHorizontalBar(c, w, h);
        if (c.AutoHideBar && c.AutoScrolling) HideWindow(c.HScrollBarWnd);
    } else {
        // Placed for the old position when it changes: place them again.
        if (!c.AutoScrolling && !NavigatingBlocks && StoreScrollPosition(c, ScrollAxis::Horizontal, 0))
            c.LayoutPending = true;
        HideWindow(c.HScrollBarWnd);
    }
    // In horizontal orientation vertical scrolling happens per block.
    ShowScrollBar(c.ScrollHostWnd, SB_VERT, FALSE);
    PlaceRealisedBlocks(c);
}

// Shows or hides the scroll host's vertical bar as this pass will leave it
// before anything is measured, so that the pass works at the final client
// width instead of measuring every text again in a second pass.
void SettleVerticalBar(ContainerInstance& c) {
    const bool wanted = c.Orientation != 1 && WantsVerticalBar(c) && !(c.AutoHideBar && c.AutoScrolling);
    const bool shown = (GetWindowLongW(c.ScrollHostWnd, GWL_STYLE) & WS_VSCROLL) != 0;
    if (wanted == shown) return;
    ShowScrollBar(c.ScrollHostWnd, SB_VERT, wanted ? TRUE : FALSE);
    // The size change this caused asked for another pass; this one reads the
    // new size itself.
    c.LayoutPending = false;
}

void LayoutPass(ContainerInstance& c) {
    SettleVerticalBar(c);
    RECT rc{};
    GetClientRect(c.ScrollHostWnd, &rc);
    const int w = rc.right > 0 ? rc.right : c.ClientWidth;
    const int h = rc.bottom > 0 ? rc.bottom : c.ClientHeight;
    c.ClientHeight = h;
    c.ClientWidth = w;
    if (c.Orientation == 1) {
        LayoutHorizontal(c, w, h);
    } else {
        LayoutVertical(c, w, h);
    }
}

// Clears the running flag however the pass ends.
class LayoutRun {
public:
    explicit LayoutRun(ContainerInstance& c) : c_(c) { c_.LayoutRunning = true; }
    ~LayoutRun() {
        c_.LayoutRunning = false;
        c_.LayoutPending = false;
    }
    LayoutRun(const LayoutRun&) = delete;
    LayoutRun& operator=(const LayoutRun&) = delete;

private:
    ContainerInstance& c_;
};

}  // namespace

bool WantsHorizontalBar(const ContainerInstance& c) { return c.ScrollbarMode == 1 || c.ScrollbarMode == 3; }

int VisibleViewHeight(const ContainerInstance& c) {
    if (c.Orientation == 1 || !WantsHorizontalBar(c)) return c.ClientHeight;
    return c.ClientHeight - Thickness(c, SM_CYHSCROLL);
}

void ForgetTextMeasures(ContainerInstance& c) { c.LayoutMemos.clear(); }

void PlaceBlockWindows(ContainerInstance& c, int index) {
    if (index < 0 || index >= c.BlockCount() || !c.Blocks[static_cast<std::size_t>(index)].HostWnd) return;
    BlockRecord& b = c.Blocks[static_cast<std::size_t>(index)];
    if (c.Orientation == 1)
        PlaceHorizontalBlock(c, b);
    else
        PlaceVerticalBlock(c, b, MemoOf(c, index));
}

void LayoutContainer(ContainerInstance& c) {
    if (!c.ScrollHostWnd || c.BlockCount() == 0) return;
    if (c.LayoutRunning) {
        c.LayoutPending = true;
        return;
    }
    LayoutRun run(c);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        c.LayoutPending = false;
        ++c.LayoutPasses;
        LayoutPass(c);
        if (!c.LayoutPending) break;
    }
}

}  // namespace pn
