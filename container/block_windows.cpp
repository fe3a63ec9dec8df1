#include "container/block_windows.h"

#include "container/failure_trace.h"
#include "container/idle_slice.h"
#include "container/layout.h"
#include "container/text_measure.h"
#include "container/text_windows.h"
#include "document/text_values.h"

#include <richedit.h>

#include <algorithm>

namespace pn {

namespace {

// Below this the margin would not cover a wheel notch or a line step.
constexpr int kMinimumMargin = 200;

void ForgetPlacement(ContainerInstance& c, std::size_t index) {
    if (index < c.LayoutMemos.size()) {
        c.LayoutMemos[index].Host = nullptr;
        c.LayoutMemos[index].Width = -1;
        c.LayoutMemos[index].Height = -1;
    }
}

// Which blocks lie within `margin` of the view [start, end).
class NearView {
public:
    NearView(const ContainerInstance& c, std::int64_t start, std::int64_t end, std::int64_t margin)
        : vertical_(c.Orientation != 1), from_(start - margin), to_(end + margin),
          content_(vertical_ ? c.ContentHeight : c.ContentWidth),
          // The automatic paint shows the first blocks again after the end.
          repeats_(c.AutoScrolling && c.AutoLoop && content_ > 0) {}

    bool operator()(const BlockRecord& b) const {
        if (b.Hidden) return false;
        const std::int64_t top = vertical_ ? b.LayoutTop : b.LayoutLeft;
        const std::int64_t size = vertical_ ? b.LayoutHeight : b.LayoutWidth;
        return ExtentMeets(top, size, from_, to_) || (repeats_ && ExtentMeets(top + content_, size, from_, to_));
    }

    // Calls `visit(index)` for every block that may be near: the blocks the
    // layout order gives for the stretch, and for a looping scroll those
    // that meet it one content length later. A block can come twice.
    template <typename Visit>
    void ForEachCandidate(const ContainerInstance& c, Visit visit) const {
        const std::vector<std::int32_t>& ix = c.ShownOrder.Indices;
        auto walk = [&](std::int64_t from, std::int64_t to) {
            const OrderSpan span = BlocksMeeting(c.Blocks, c.ShownOrder, vertical_, from, to);
            for (std::size_t k = span.Begin; k < span.End && k < ix.size(); ++k)
                if (static_cast<std::size_t>(ix[k]) < c.Blocks.size()) visit(static_cast<std::size_t>(ix[k]));
        };
        walk(from_, to_);
        if (repeats_) walk(from_ - content_, to_ - content_);
    }

private:
    bool vertical_;
    std::int64_t from_, to_, content_;
    bool repeats_;
};

// The order is taken again when the array is not the one it was taken for
// (a new content without a layout yet).
void EnsureOrder(ContainerInstance& c) {
    if (c.OrderOf == c.Blocks.data() && c.OrderSize == c.Blocks.size()) return;
    NoteLaidOutBlocks(c);
}

// Makes and places one block's windows; false when Windows refused one,
// which is traced once per content.
bool Realise(ContainerInstance& c, std::size_t i) {
    BlockRecord& b = c.Blocks[i];
    const bool vertical = c.Orientation != 1;
    BlockPlacement place;
    place.Box = c.LayoutMemos[i].Box;
    const std::int64_t scroll = vertical ? c.ScrollY : c.ScrollX;
    const int at = SaturateToInt32((vertical ? std::int64_t{b.LayoutTop} : std::int64_t{b.LayoutLeft}) - scroll);
    place.X = vertical ? 0 : at;
    place.Y = vertical ? at : 0;
    WindowRefusal refusal;
    const bool made = MakeBlockWindows(c, b, &place, refusal);
    // A host without its text window stays so only for want of the class
    // (no RichEdit library). Refused it for any other reason (a process at
    // its window quota), the block gives its host back, so that it gets both
    // windows at a later layout once Windows gives them again.
    if (!made && b.HostWnd && !b.TextWnd && refusal.Error != ERROR_CANNOT_FIND_WND_CLASS) DestroyBlockWindows(b);
    ForgetPlacement(c, i);
    if (b.HostWnd) c.RealisedBlocks.push_back(static_cast<std::int32_t>(i));
    if (b.HostWnd) PlaceBlockWindows(c, static_cast<int>(i));
    if (made) return true;
    if (!c.WindowsRefused) TraceFailure(L"CreateWindowExW", refusal.What, refusal.Error);
    c.WindowsRefused = true;
    return false;
}

void StopMarginWork(ContainerInstance& c) { StopIdleSlices(c.ScrollHostWnd, kRealiseTimerId, c.RealisePending); }

}  // namespace

int RealisationMargin(const ContainerInstance& c) {
    const int view = c.Orientation == 1 ? c.ClientWidth : c.ClientHeight;
    return std::max(view, kMinimumMargin);
}

bool BlockHoldsUser(const BlockRecord& b) {
    auto* host = reinterpret_cast<HWND>(b.HostWnd);
    if (!host) return false;
    HWND focus = GetFocus();
    if (focus && (focus == host || IsChild(host, focus))) return true;
    auto* text = reinterpret_cast<HWND>(b.TextWnd);
    if (!text || !b.Selectable) return false;
    DWORD start = 0, end = 0;
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return end > start;
}

void NoteLaidOutBlocks(ContainerInstance& c) {
    c.ShownOrder = ShownBlockOrder(c.Blocks, c.Orientation != 1);
    c.OrderOf = c.Blocks.data();
    c.OrderSize = c.Blocks.size();
    // Windows may have been made or destroyed by others since the last time.
    c.RealisedBlocks.clear();
    for (std::size_t i = 0; i < c.Blocks.size(); ++i)
        if (c.Blocks[i].HostWnd) c.RealisedBlocks.push_back(static_cast<std::int32_t>(i));
}

bool RealiseToMeasure(ContainerInstance& c, int index, std::int64_t top, const BlockBox& box) {
    if (index < 0 || index >= c.BlockCount()) return false;
    BlockRecord& b = c.Blocks[static_cast<std::size_t>(index)];
    if (b.HostWnd) return b.TextWnd != nullptr;
    if (b.Kind == 1 || b.Hidden || c.WindowsRefused || !IsContainerAlive(c)) return false;
    if (c.LayoutMemos.size() != c.Blocks.size()) c.LayoutMemos.resize(c.Blocks.size());
    BlockPlacement place;
    place.Box = box;
    place.Box.TextHeight = kTextMeasureHeight;
    place.Y = SaturateToInt32(top - c.ScrollY);
    WindowRefusal refusal;
    const bool made = MakeBlockWindows(c, b, &place, refusal);
    // Whatever the layout placed for an earlier window of this block is not
    // this window's.
    ForgetPlacement(c, static_cast<std::size_t>(index));
    if (!made || !b.TextWnd) {
        DestroyBlockWindows(b);
        return false;
    }
    c.RealisedBlocks.push_back(static_cast<std::int32_t>(index));
    return true;
}

void RealiseBlocksNear(ContainerInstance& c, std::int64_t viewStart, std::int64_t viewEnd) {
    if (!IsContainerAlive(c)) return;
    if (c.LayoutMemos.size() != c.Blocks.size()) c.LayoutMemos.resize(c.Blocks.size());
    EnsureOrder(c);
    const NearView inMargin(c, viewStart, viewEnd, RealisationMargin(c));
    const NearView canShow(c, viewStart, viewEnd, kShowMargin);

    // Far blocks first: near a window quota their windows are what the
    // near ones need.
    std::vector<std::int32_t>& realised = c.RealisedBlocks;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < realised.size(); ++k) {
        const auto i = static_cast<std::size_t>(realised[k]);
        if (i >= c.Blocks.size() || !c.Blocks[i].HostWnd) continue;
        BlockRecord& b = c.Blocks[i];
        if (!inMargin(b) && !BlockHoldsUser(b)) {
            DestroyBlockWindows(b);
            ForgetPlacement(c, i);
            continue;
        }
        realised[kept++] = realised[k];
    }
    realised.resize(kept);

    bool waiting = false;
    bool refused = false;
    inMargin.ForEachCandidate(c, [&](std::size_t i) {
        const BlockRecord& b = c.Blocks[i];
        if (refused || b.HostWnd || !inMargin(b)) return;
        if (!canShow(b)) {
            waiting = true;
            return;
        }
        if (!Realise(c, i)) refused = true;
    });
    if (refused) {
        // Retried at the next layout or paint.
        StopMarginWork(c);
        return;
    }
    c.RealiseViewStart = viewStart;
    c.RealiseViewEnd = viewEnd;
    if (!waiting) {
        StopMarginWork(c);
        return;
    }
    StartIdleSlices(c.ScrollHostWnd, kRealiseTimerId, c.RealisePending);
}

void RealiseMarginSlice(ContainerInstance& c) {
    if (!IsContainerAlive(c) || c.LayoutRunning) return;
    if (c.LayoutMemos.size() != c.Blocks.size()) c.LayoutMemos.resize(c.Blocks.size());
    EnsureOrder(c);
    const IdleSliceClock clock;
    // The layout measured as far as the view shows; the margin's texts are
    // measured here, in the windows they get.
    bool more = !MeasureMarginSlice(c, clock);
    const NearView inMargin(c, c.RealiseViewStart, c.RealiseViewEnd, RealisationMargin(c));
    const bool vertical = c.Orientation != 1;
    bool stop = false;
    inMargin.ForEachCandidate(c, [&](std::size_t i) {
        const BlockRecord& b = c.Blocks[i];
        if (stop || b.HostWnd || !inMargin(b)) return;
        // Not measured yet: its rectangle is an estimate. It gets its
        // windows when it is measured.
        if (vertical && static_cast<int>(i) >= c.MeasuredBlocks) return;
        if (clock.Spent()) {
            more = true;  // the next tick goes on
            stop = true;
            return;
        }
        if (!Realise(c, i)) stop = true;
    });
    if (!more) {
        StopMarginWork(c);
    } else if (c.RealisePending) {
        ScheduleNextIdleSlice(c.ScrollHostWnd, kRealiseTimerId);
    }
}

}  // namespace pn
