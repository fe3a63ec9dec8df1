#include "container/layout.h"

#include "container/block_windows.h"
#include "container/failure_trace.h"
#include "container/idle_slice.h"
#include "container/scroll_geometry.h"
#include "container/scroll_input.h"
#include "container/scroll_position.h"
#include "container/text_measure.h"
#include "container/text_windows.h"
#include "container/window_names.h"
#include "document/text_values.h"
#include "host/module_state.h"

#include <richedit.h>

#include <algorithm>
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

void SetBarInfo(HWND wnd, int bar, int contentSize, int page, int position, BOOL redraw = TRUE) {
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
    SetScrollInfo(wnd, bar, &si, redraw);
}

bool SameBarLook(const SCROLLBARINFO& a, const SCROLLBARINFO& b) {
    return a.xyThumbTop == b.xyThumbTop && a.xyThumbBottom == b.xyThumbBottom && a.rgstate[0] == b.rgstate[0] &&
           EqualRect(&a.rcScrollBar, &b.rcScrollBar);
}

// Each layout that wants a bar it has not got tries again; a refusal is
// traced once until a bar is made.
FailureNote g_containerBarRefused;
FailureNote g_blockBarRefused;

void PlaceContainerHorizontalBar(ContainerInstance& c, int w, int h) {
    const int t = Thickness(c, SM_CYHSCROLL);
    if (!c.HScrollBarWnd) {
        c.HScrollBarWnd = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, h - t, w, t,
                                          c.ScrollHostWnd, nullptr, ModuleInstanceHandle(), nullptr);
        if (!c.HScrollBarWnd) {
            g_containerBarRefused.Failed(L"CreateWindowExW", L"SCROLLBAR (container)", GetLastError());
            return;
        }
        g_containerBarRefused.Succeeded();
        PassBarInputToScrollHost(c.HScrollBarWnd);
    } else {
        SetWindowPos(c.HScrollBarWnd, nullptr, 0, h - t, w, t, kMoveFlags | SWP_SHOWWINDOW);
    }
    SetBarInfo(c.HScrollBarWnd, SB_CTL, c.ContentWidth, w, c.ScrollX);
}

ContainerInstance::LayoutMemo& MemoOf(ContainerInstance& c, int index) {
    if (c.LayoutMemos.size() != c.Blocks.size()) c.LayoutMemos.resize(c.Blocks.size());
    return c.LayoutMemos[static_cast<std::size_t>(index)];
}

// What a block's text window reports at `textWidth`: the measuring protocol
// with the block host, which stores the requested height in "PN_MeasH"
// before EM_REQUESTRESIZE returns. The window is left at the measuring
// height; whoever measured it places it again.
int MeasureTextWindow(HWND text, int textX, int textY, int textWidth) {
    SetWindowPos(text, nullptr, textX, textY, textWidth, kTextMeasureHeight, kMoveFlags | SWP_NOREDRAW);
    SetPropW(text, kPropMeasuredHeight, nullptr);
    SendMessageW(text, EM_REQUESTRESIZE, 0, 0);
    const int height = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(text, kPropMeasuredHeight)));
    RemovePropW(text, kPropMeasuredHeight);
    return height;
}

// The height the block's own text window reports at `textWidth`, once per
// width. A block with a text window is measured through it: its text is
// there already, and the window wraps it at the new width anyway when it is
// placed. A block without one that `realiseTop` says will show (its top,
// content coordinates) gets its windows first and is measured the same way.
// Every other block is measured by the container's one measuring window,
// which reports the same heights. -1 when nothing can measure it (no
// RichEdit class): the block is then laid out as a text block without a
// text window.
int TextHeightAt(ContainerInstance& c, int i, ContainerInstance::LayoutMemo& memo, int textWidth,
                 const std::int64_t* realiseTop) {
    if (memo.TextWidth == textWidth) return memo.TextHeight;
    const BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
    if (!c.Measurer) c.Measurer = std::make_unique<TextMeasurer>();
    if (!b.TextWnd && realiseTop) {
        // The measuring window comes before any block window: a process
        // that Windows starts refusing windows to still measures every text,
        // while the blocks it could not give windows wait for them.
        c.Measurer->MakeReady();
        RealiseToMeasure(c, i, *realiseTop, VerticalBlockBox(b, c.MeasureWidth, c.MeasureViewHeight, 0));
    }
    if (auto* text = reinterpret_cast<HWND>(b.TextWnd)) {
        const BlockBox box = VerticalBlockBox(b, c.MeasureWidth, c.MeasureViewHeight, 0);
        // The placed size is no longer the window's.
        memo.Host = nullptr;
        memo.TextWidth = textWidth;
        memo.TextHeight = MeasureTextWindow(text, box.TextX, box.TextY, textWidth);
        return memo.TextHeight;
    }
    const int height = c.Measurer->Height(b.RTF, textWidth);
    memo.TextWidth = textWidth;
    memo.TextHeight = c.Measurer->HasWindow() ? height : -1;
    if (memo.TextHeight < 0) c.MeasuresRefused = true;
    return memo.TextHeight;
}

// The texts that nothing could measure are measured again, as a new
// content's are, by the first layout that can make the measuring window:
// a window quota that has lifted leaves no text cut to its least height.
// While the window is still refused this costs one try per layout.
void RetryRefusedMeasures(ContainerInstance& c) {
    if (!c.MeasuresRefused || !c.Measurer || !c.Measurer->MakeReady()) return;
    c.MeasuresRefused = false;
    for (ContainerInstance::LayoutMemo& memo : c.LayoutMemos)
        if (memo.TextHeight < 0) memo.TextWidth = -1;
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

bool ColumnComplete(const ContainerInstance& c) { return c.MeasuredBlocks >= c.BlockCount(); }

void StopMeasuring(ContainerInstance& c) { StopIdleSlices(c.ScrollHostWnd, kMeasureTimerId, c.MeasurePending); }

void StartMeasuring(ContainerInstance& c) { StartIdleSlices(c.ScrollHostWnd, kMeasureTimerId, c.MeasurePending); }

// Places one block of the vertical column whose top margin starts at `y`
// (content coordinates) with the text height given, and returns where the
// next block starts.
std::int64_t PlaceInColumn(ContainerInstance& c, int i, int textHeight, std::int64_t y) {
    BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
    ContainerInstance::LayoutMemo& memo = MemoOf(c, i);
    memo.Start = y;
    y += b.Margin[0];
    memo.Box = VerticalBlockBox(b, c.MeasureWidth, c.MeasureViewHeight, textHeight);
    b.LayoutTop = SaturateToInt32(y);
    b.LayoutHeight = memo.Box.Height;
    b.LayoutLeft = 0;
    b.LayoutWidth = memo.Box.Width;
    return y + memo.Box.Height + b.Margin[1] + c.BlockGap;
}

// The block's text height at this layout's width when it is known or may
// be measured now; false when it is neither. Image blocks have none to
// measure (-1). `realiseTop` as for TextHeightAt.
bool ExactTextHeight(ContainerInstance& c, int i, bool measure, const std::int64_t* realiseTop, int& height) {
    const BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
    height = -1;
    if (b.Kind == 1) return true;
    ContainerInstance::LayoutMemo& memo = MemoOf(c, i);
    const int textWidth = VerticalTextWidth(b, c.MeasureWidth);
    if (memo.TextWidth != textWidth && !measure) return false;
    height = TextHeightAt(c, i, memo, textWidth, realiseTop);
    return true;
}

// Adds block i, just placed exactly, to the measured part.
void CountMeasured(ContainerInstance& c, int i, int textHeight, std::int64_t next) {
    const BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
    if (b.Kind != 1 && !b.Hidden) {
        c.MeasuredTextHeight += textHeight > 0 ? textHeight : 0;
        c.MeasuredTextBytes += static_cast<std::int64_t>(b.RTF.size());
    }
    c.MeasuredBlocks = i + 1;
    c.MeasuredExtent = next;
}

// A text height for a block not measured yet: the measured part's height
// per character of RTF. Only the content height and the bar show it.
int EstimatedTextHeight(const ContainerInstance& c, const BlockRecord& b) {
    if (c.MeasuredTextBytes <= 0) return 0;
    const double perByte = static_cast<double>(c.MeasuredTextHeight) / static_cast<double>(c.MeasuredTextBytes);
    return static_cast<int>(std::min(perByte * static_cast<double>(b.RTF.size()), 1e6));
}

// Where blocks get their windows as they are measured (content
// coordinates of their tops, both ends included).
struct RealiseRange {
    std::int64_t From = 0;
    std::int64_t To = 0;
};

// Measures on from the end of the measured part, in block order, while
// `more` allows it (asked before each block with where it would start);
// the estimated rest shrinks by what the measured blocks took of it. Text
// blocks whose tops fall in `realise` (when given) get their windows first
// and are measured in them.
template <typename More>
void ExtendMeasuredColumn(ContainerInstance& c, More more, const RealiseRange* realise = nullptr) {
    if (c.Orientation == 1 || ColumnComplete(c) || c.LayoutRunning) return;
    // The memos are not of these blocks yet (new blocks before their first
    // layout): that layout measures them.
    if (c.LayoutMemos.size() != c.Blocks.size() || c.MeasuredBlocks < 0) return;
    const std::int64_t fromEstimate = c.LayoutMemos[static_cast<std::size_t>(c.MeasuredBlocks)].Start;
    std::int64_t y = c.MeasuredExtent;
    for (int i = c.MeasuredBlocks; i < c.BlockCount(); ++i) {
        if (!more(y)) break;
        BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
        int textHeight = -1;
        if (b.Hidden) {
            MemoOf(c, i).Start = y;
        } else {
            const std::int64_t top = y + b.Margin[0];
            const bool inRange = realise && top >= realise->From && top <= realise->To;
            ExactTextHeight(c, i, true, inRange ? &top : nullptr, textHeight);
            y = PlaceInColumn(c, i, textHeight, y);
            // Measured through its own windows, which are placed again.
            if (b.HostWnd) PlaceBlockWindows(c, i);
        }
        CountMeasured(c, i, textHeight, y);
    }
    const std::int64_t toEstimate = ColumnComplete(c)
                                        ? fromEstimate + c.EstimatedRest
                                        : c.LayoutMemos[static_cast<std::size_t>(c.MeasuredBlocks)].Start;
    c.EstimatedRest = ColumnComplete(c) ? 0 : std::max<std::int64_t>(0, c.EstimatedRest - (toEstimate - fromEstimate));
    c.ContentHeight = SaturateToInt32(c.MeasuredExtent + c.EstimatedRest);
}

// Sets the rectangles of every block and the content height: measured in
// block order as far as `measureTo` (content coordinates) reaches, then
// from the estimate.
void PlaceColumn(ContainerInstance& c, std::int64_t measureTo) {
    c.MeasuredBlocks = 0;
    c.MeasuredExtent = 0;
    c.MeasuredTextHeight = 0;
    c.MeasuredTextBytes = 0;
    bool exact = true;
    std::int64_t y = 0;
    for (int i = 0; i < c.BlockCount(); ++i) {
        BlockRecord& b = c.Blocks[static_cast<std::size_t>(i)];
        if (b.Hidden) {
            HideWindow(reinterpret_cast<HWND>(b.HostWnd));
            MemoOf(c, i).Start = y;
            if (exact) CountMeasured(c, i, -1, y);
            continue;
        }
        int textHeight = -1;
        // A block whose top comes this near the view shows as soon as the
        // layout is done: it is measured in its own windows.
        const std::int64_t top = y + b.Margin[0];
        const bool shows = top >= std::int64_t{c.ScrollY} - kShowMargin &&
                           top <= std::int64_t{c.ScrollY} + c.ClientHeight + kShowMargin;
        if (exact && ExactTextHeight(c, i, y <= measureTo, shows ? &top : nullptr, textHeight)) {
            y = PlaceInColumn(c, i, textHeight, y);
            CountMeasured(c, i, textHeight, y);
            continue;
        }
        exact = false;
        const ContainerInstance::LayoutMemo& memo = MemoOf(c, i);
        if (b.Kind != 1)
            textHeight = memo.TextWidth == VerticalTextWidth(b, c.MeasureWidth) ? memo.TextHeight
                                                                                : EstimatedTextHeight(c, b);
        y = PlaceInColumn(c, i, textHeight, y);
    }
    c.EstimatedRest = y - c.MeasuredExtent;
    c.ContentHeight = SaturateToInt32(y);
}

void SetVerticalBar(ContainerInstance& c, int v) {
    if (c.AutoHideBar && c.AutoScrolling) {
        // Setting a scrollable range would show the bar again; it gets its
        // range back with the layout that ends the automatic scroll.
        ShowScrollBar(c.ScrollHostWnd, SB_VERT, FALSE);
    } else {
        SetBarInfo(c.ScrollHostWnd, SB_VERT, c.ContentHeight, v, c.ScrollY);
        ShowScrollBar(c.ScrollHostWnd, SB_VERT, TRUE);
    }
}

// The bar's new range after an idle slice measured more: drawing the bar
// costs about as much as the slice itself, and a long content's thumb
// seldom moves by a pixel when an estimate becomes a measure, so the bar is
// drawn again only when it looks different.
void UpdateVerticalBarRange(ContainerInstance& c) {
    HWND wnd = c.ScrollHostWnd;
    const bool shown = (GetWindowLongW(wnd, GWL_STYLE) & WS_VSCROLL) != 0;
    SCROLLBARINFO before{};
    before.cbSize = sizeof before;
    if ((c.AutoHideBar && c.AutoScrolling) || !shown || !GetScrollBarInfo(wnd, OBJID_VSCROLL, &before)) {
        SetVerticalBar(c, c.MeasureViewHeight);
        return;
    }
    SetBarInfo(wnd, SB_VERT, c.ContentHeight, c.MeasureViewHeight, c.ScrollY, FALSE);
    SCROLLBARINFO after{};
    after.cbSize = sizeof after;
    if (GetScrollBarInfo(wnd, OBJID_VSCROLL, &after) && SameBarLook(before, after)) return;
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
}

void LayoutVertical(ContainerInstance& c, int w, int h) {
    const bool hbar = WantsHorizontalBar(c);
    const int v = h - (hbar ? Thickness(c, SM_CYHSCROLL) : 0);
    c.MeasureWidth = w;
    c.MeasureViewHeight = v;
    RetryRefusedMeasures(c);
    // As far as the blocks that show once the layout is done: the rest of
    // the margin is measured by the idle slices that give it windows, after
    // the view has painted, and the automatic scroll measures ahead of
    // itself on every tick.
    PlaceColumn(c, std::int64_t{c.ScrollY} + h + kShowMargin);
    if (ColumnComplete(c))
        StopMeasuring(c);
    else
        StartMeasuring(c);

    if (WantsVerticalBar(c)) {
        // Under the bar the position is left where it was when the view
        // grows, but not beyond the content's end: content that shrank below
        // it (image blocks follow the view's height) would leave an empty
        // view. The layout has measured the texts through the view, so an end
        // above the position is where the texts end.
        if (!c.AutoScrolling && c.ScrollY > c.ContentHeight &&
            StoreScrollPosition(c, ScrollAxis::Vertical, ClampScroll(c.ScrollY, ScrollLimit(c.ContentHeight, v))))
            c.LayoutPending = true;
        SetVerticalBar(c, v);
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
        bar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, hb.BarX, box.TextY, thickness,
                              hb.BarHeight, host, nullptr, ModuleInstanceHandle(), nullptr);
        b.BlockScrollBarWnd = bar;
        if (!bar) {
            g_blockBarRefused.Failed(L"CreateWindowExW", L"SCROLLBAR (block)", GetLastError());
            return;
        }
        g_blockBarRefused.Succeeded();
        PassBarInputToScrollHost(bar);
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
    // Nothing here depends on a text's height.
    c.MeasuredBlocks = c.BlockCount();
    c.EstimatedRest = 0;
    StopMeasuring(c);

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

void ForgetTextMeasures(ContainerInstance& c) {
    c.LayoutMemos.clear();
    c.MeasuredBlocks = 0;
}

bool TextMeasuresComplete(const ContainerInstance& c) { return ColumnComplete(c); }

bool MeasuredThrough(const ContainerInstance& c, std::int64_t contentEnd) {
    return ColumnComplete(c) || contentEnd < c.MeasuredExtent;
}

void MeasureTextsThrough(ContainerInstance& c, std::int64_t contentEnd) {
    ExtendMeasuredColumn(c, [contentEnd](std::int64_t y) { return y <= contentEnd; });
}

void MeasureTextsOfBlock(ContainerInstance& c, int index) {
    ExtendMeasuredColumn(c, [&c, index](std::int64_t) { return c.MeasuredBlocks <= index; });
}

void MeasureAllTexts(ContainerInstance& c) {
    ExtendMeasuredColumn(c, [](std::int64_t) { return true; });
}

namespace {

// What the margin's windows wait for: the blocks that it holds, measured in
// the windows they are about to get.
RealiseRange PendingRealisation(const ContainerInstance& c) {
    const int margin = RealisationMargin(c);
    return {c.RealiseViewStart - margin, c.RealiseViewEnd + margin};
}

}  // namespace

void MeasureTextSlice(ContainerInstance& c) {
    if (!IsContainerAlive(c) || c.LayoutRunning) return;
    const IdleSliceClock clock;
    bool first = true;
    const RealiseRange realise = PendingRealisation(c);
    // At least one text per slice, however slow it is to measure.
    ExtendMeasuredColumn(
        c,
        [&](std::int64_t) {
            const bool more = first || !clock.Spent();
            first = false;
            return more;
        },
        c.RealisePending ? &realise : nullptr);
    // The view lies in the measured part and stays where it is; only the
    // bar learns the new content height.
    if (c.Orientation != 1 && WantsVerticalBar(c)) UpdateVerticalBarRange(c);
    if (ColumnComplete(c) || c.LayoutMemos.size() != c.Blocks.size()) {
        StopMeasuring(c);
    } else if (c.MeasurePending) {
        ScheduleNextIdleSlice(c.ScrollHostWnd, kMeasureTimerId);
    }
}

bool MeasureMarginSlice(ContainerInstance& c, const IdleSliceClock& clock) {
    if (c.Orientation == 1 || ColumnComplete(c)) return true;
    const RealiseRange realise = PendingRealisation(c);
    if (MeasuredThrough(c, realise.To)) return true;
    bool first = true;
    ExtendMeasuredColumn(
        c,
        [&](std::int64_t y) {
            const bool more = y <= realise.To && (first || !clock.Spent());
            first = false;
            return more;
        },
        &realise);
    if (WantsVerticalBar(c)) UpdateVerticalBarRange(c);
    if (ColumnComplete(c)) StopMeasuring(c);
    return MeasuredThrough(c, realise.To);
}

void PlaceBlockWindows(ContainerInstance& c, int index) {
    if (index < 0 || index >= c.BlockCount() || !c.Blocks[static_cast<std::size_t>(index)].HostWnd) return;
    BlockRecord& b = c.Blocks[static_cast<std::size_t>(index)];
    if (c.Orientation == 1)
        PlaceHorizontalBlock(c, b);
    else
        PlaceVerticalBlock(c, b, MemoOf(c, index));
}

void LayoutContainer(ContainerInstance& c) {
    // The layout sets and repaints the bars.
    c.BarThumbKnown = false;
    c.BarRepaintPending = false;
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
