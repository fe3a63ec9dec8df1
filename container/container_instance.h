// The state of one container on a host rectangle.
#pragma once

#include "container/block_span.h"
#include "container/pan_step.h"
#include "container/scroll_geometry.h"
#include "container/text_measure.h"
#include "document/block_record.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pn {

struct ContainerInstance {
    HWND RectWnd = nullptr;
    std::wstring RectName;
    HWND ScrollHostWnd = nullptr;
    WNDPROC PrevRectProc = nullptr;
    BlockArray Blocks;
    std::int32_t BlockGap = 0;
    std::wstring VisibleSub;
    // The text the blocks were read from; their rich texts point into it.
    TextSlice ContentText;
    std::int32_t ScrollY = 0;
    std::int32_t ContentHeight = 0;
    std::int32_t ClientHeight = 0;
    std::int32_t ClientWidth = 0;
    COLORREF PageColor = 0;
    std::int32_t Orientation = 0;  // 0 vertical, 1 horizontal
    std::int32_t ScrollX = 0;
    std::int32_t ContentWidth = 0;
    std::int32_t ScrollbarMode = 0;  // 0 none, 1 horizontal, 2 vertical, 3 both
    std::int32_t ScrollbarSize = 0;  // 0 = system metric
    HWND HScrollBarWnd = nullptr;
    bool AutoScrolling = false;
    std::int32_t AutoSpeed = 0;  // tenths of a pixel per 20 ms period, 1 to 70
    // The part of a pixel not yet scrolled, in 1/frequency pixel of the
    // automatic scroll's clock (container/auto_scroll_step.h).
    std::int64_t AutoAccum = 0;
    bool AutoLoop = false;
    bool AutoHideBar = false;
    std::wstring PauseList;
    std::int32_t PauseMs = 0;
    bool Pausing = false;
    std::int64_t PauseUntil = 0;  // a count of the automatic scroll's clock
    std::int32_t PaintedScrollY = 0;
    std::int32_t PaintedScrollX = 0;
    // Automatic scroll (container/auto_scroll_paint.cpp): the bar position a
    // tick last set and the thumb it gave, so that the next tick asks the
    // bar once and repaints it only when the thumb moves. Forgotten whenever
    // anything else may have set or repainted the bar.
    bool BarThumbKnown = false;
    std::int32_t BarThumbPos = 0;
    std::int32_t BarThumbTop = 0;
    std::int32_t BarThumbBottom = 0;
    // The thumb moved while other containers' bars took the tick's repaint:
    // the screen shows the thumb above, for this many ticks so far.
    bool BarRepaintPending = false;
    int BarRepaintWaits = 0;

    int BlockCount() const { return static_cast<int>(Blocks.size()); }

    // State kept beyond the fields above by the layout, the scroll host and
    // the automatic scroll; each owner documents its own.

    // Layout (container/layout.cpp): a layout asked for while one runs (the
    // size change that showing or hiding the vertical bar causes) is run once
    // more after it instead of nesting. LayoutPasses counts the passes run,
    // so that a resize can be seen to settle.
    bool LayoutRunning = false;
    bool LayoutPending = false;
    std::int32_t LayoutPasses = 0;
    // Layout: per block index, the width its text was measured at and the
    // height measured there (-1 when nothing could measure it), the box the
    // layout gave the block, and the host window and size that box was last
    // applied to, so that scrolling neither measures again nor touches windows
    // far from the view. Kept for every block, windows or not.
    struct LayoutMemo {
        std::int32_t TextWidth = -1;
        std::int32_t TextHeight = 0;
        BlockBox Box;
        HWND Host = nullptr;
        std::int32_t Width = -1;
        std::int32_t Height = -1;
        // Vertical orientation: where the block's top margin starts in
        // content coordinates, as the last layout placed it (an estimate
        // beyond the measured part, see below).
        std::int64_t Start = 0;
    };
    std::vector<LayoutMemo> LayoutMemos;
    // Layout, vertical orientation: texts are measured in block order, by
    // the layout as far as the view and the margin around it need and in the
    // scroll host's idle slices after that. The blocks before MeasuredBlocks
    // have their exact heights and rectangles, and the exactly placed part
    // of the content ends at MeasuredExtent; the blocks from MeasuredBlocks on
    // have estimated ones, EstimatedRest pixels in all, which make the content
    // height and the bar's range until they are measured. MeasuredTextHeight
    // and MeasuredTextBytes (the measured part's text heights and RTF length)
    // give the estimate; MeasureWidth and MeasureViewHeight are the client
    // width and visible height the last layout measured at. In horizontal
    // orientation nothing is measured and every block counts as measured.
    int MeasuredBlocks = 0;
    std::int64_t MeasuredExtent = 0;
    std::int64_t EstimatedRest = 0;
    std::int64_t MeasuredTextHeight = 0;
    std::int64_t MeasuredTextBytes = 0;
    std::int32_t MeasureWidth = 0;
    std::int32_t MeasureViewHeight = 0;
    bool MeasurePending = false;  // the scroll host's measuring timer runs
    // Layout: the one hidden text window that measures every text block of
    // this container, made at the first measurement. MeasuresRefused: Windows
    // refused that window, and the texts measured meanwhile count as
    // without text (-1) until a layout can make it again.
    std::unique_ptr<TextMeasurer> Measurer;
    bool MeasuresRefused = false;
    // Block windows (container/block_windows.cpp): Windows refused a block
    // window and the refusal is in the trace, which gets one line per
    // content however often the creation is retried.
    bool WindowsRefused = false;
    // Block windows: blocks of the margin around the view still wait for
    // their windows, which the scroll host's idle timer makes a few at a time
    // for the view recorded here (content coordinates along the orientation).
    bool RealisePending = false;
    std::int64_t RealiseViewStart = 0;
    std::int64_t RealiseViewEnd = 0;
    // Block windows: the shown blocks in layout order, taken at each layout
    // for the array it saw (`OrderOf`, `OrderSize`), and the blocks that were
    // given windows since, so that a tick looks only at the blocks near the
    // view. An entry whose block has lost its windows is dropped when met.
    BlockOrder ShownOrder;
    const BlockRecord* OrderOf = nullptr;
    std::size_t OrderSize = 0;
    std::vector<std::int32_t> RealisedBlocks;
    // Scroll host (container/scroll_host.cpp): the part of the wheel's and
    // of the tilt wheel's movement below one pixel, in 1/360 pixel, carried
    // to the next message.
    std::int32_t WheelRemainder = 0;
    std::int32_t TiltRemainder = 0;
    // The finger pan under way (container/scroll_input.cpp).
    PanState Pan;
    // Automatic scroll (container/auto_scroll.cpp): the count of the
    // high-resolution clock up to which this container has scrolled, so that
    // each tick moves for the time since the last one, however late or early
    // the timer comes.
    std::int64_t AutoClock = 0;

    // Holding the automatic scroll (container/auto_scroll_hold.cpp): what
    // the author asked for in "[pnAutoScrollOptions]" when the scroll
    // started, whether the pointer is over the container, and whether the
    // scroll is held and since when. A hold keeps every setting
    // of the scroll; only time stands still for it.
    bool HoldOnHover = false;
    bool HoldOnFocus = false;
    bool StopWithoutMotion = false;
    bool PointerInside = false;
    bool AutoHeld = false;
    std::int64_t AutoHeldSince = 0;  // a count of the automatic scroll's clock

    // Keyboard (container/block_keys.cpp): the index of the linked image
    // block that carries the focus rectangle, -1 for none. Kept by index,
    // not by window, because a block's window may come and go while it keeps
    // its place in the order.
    int FocusBlock = -1;
};

// Whether the container's windows exist. The scroll host drops the record's
// window handles when it is destroyed (the host may destroy the page under a
// live record), so a record that still holds its scroll host holds live
// windows.
inline bool IsContainerAlive(const ContainerInstance& c) { return c.ScrollHostWnd != nullptr; }

}  // namespace pn
