#include "container/block_windows.h"

#include "container/failure_trace.h"
#include "container/layout.h"
#include "container/text_windows.h"
#include "document/text_values.h"

#include <richedit.h>

#include <algorithm>

namespace pn {

namespace {

// Below this the margin would not cover a wheel notch or a line step.
constexpr int kMinimumMargin = 200;

bool Meets(std::int64_t top, std::int64_t size, std::int64_t from, std::int64_t to) {
    return top + size >= from && top <= to;
}

void ForgetPlacement(ContainerInstance& c, std::size_t index) {
    if (index < c.LayoutMemos.size()) {
        c.LayoutMemos[index].Host = nullptr;
        c.LayoutMemos[index].Width = -1;
        c.LayoutMemos[index].Height = -1;
    }
}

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

void RealiseBlocksNear(ContainerInstance& c, std::int64_t viewStart, std::int64_t viewEnd) {
    if (!IsContainerAlive(c)) return;
    const bool vertical = c.Orientation != 1;
    const std::int64_t margin = RealisationMargin(c);
    const std::int64_t from = viewStart - margin, to = viewEnd + margin;
    const std::int64_t content = vertical ? c.ContentHeight : c.ContentWidth;
    // The automatic paint shows the first blocks again after the end.
    const bool repeats = c.AutoScrolling && c.AutoLoop && content > 0;
    if (c.LayoutMemos.size() != c.Blocks.size()) c.LayoutMemos.resize(c.Blocks.size());
    auto wanted = [&](const BlockRecord& b) {
        const std::int64_t top = vertical ? b.LayoutTop : b.LayoutLeft;
        const std::int64_t size = vertical ? b.LayoutHeight : b.LayoutWidth;
        return !b.Hidden && (Meets(top, size, from, to) || (repeats && Meets(top + content, size, from, to)));
    };

    // Far blocks first: near a window quota their windows are what the
    // near ones need.
    for (std::size_t i = 0; i < c.Blocks.size(); ++i) {
        BlockRecord& b = c.Blocks[i];
        if (b.HostWnd && !wanted(b) && !BlockHoldsUser(b)) {
            DestroyBlockWindows(b);
            ForgetPlacement(c, i);
        }
    }
    for (std::size_t i = 0; i < c.Blocks.size(); ++i) {
        BlockRecord& b = c.Blocks[i];
        if (b.HostWnd || !wanted(b)) continue;
        BlockPlacement place;
        place.Box = c.LayoutMemos[i].Box;
        const std::int64_t scroll = vertical ? c.ScrollY : c.ScrollX;
        const int at = SaturateToInt32((vertical ? b.LayoutTop : b.LayoutLeft) - scroll);
        place.X = vertical ? 0 : at;
        place.Y = vertical ? at : 0;
        WindowRefusal refusal;
        const bool made = MakeBlockWindows(c, b, &place, refusal);
        ForgetPlacement(c, i);
        if (b.HostWnd) PlaceBlockWindows(c, static_cast<int>(i));
        if (!made) {
            // Retried at the next layout or paint; the trace has it once for
            // this content.
            if (!c.WindowsRefused) TraceFailure(L"CreateWindowExW", refusal.What, refusal.Error);
            c.WindowsRefused = true;
            break;
        }
    }
}

}  // namespace pn
