#include "container/content_loading.h"

#include "container/layout.h"
#include "container/registry.h"
#include "container/visibility.h"
#include "document/content_text.h"

#include <memory>
#include <utility>

namespace pn {

namespace {

// Keeps the scroll host from painting while the old blocks go and the new
// ones are made and placed, then has it and everything in it painted once:
// the bar and each block would otherwise draw at every step of the load,
// the bar twice (its range is reset, then set), and each draw of it costs
// as much as a whole block. A scroll host that is hidden stays hidden.
class PaintHold {
public:
    explicit PaintHold(HWND wnd)
        : wnd_(wnd && (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) ? wnd : nullptr) {
        if (wnd_) SendMessageW(wnd_, WM_SETREDRAW, FALSE, 0);
    }
    ~PaintHold() { Release(); }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

    void Release() {
        HWND wnd = wnd_;
        wnd_ = nullptr;
        if (!wnd || !IsWindow(wnd)) return;
        SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

private:
    HWND wnd_;
};

}  // namespace

PreparedContent PrepareContent(std::wstring text) {
    PreparedContent prepared;
    if (text.empty()) return prepared;
    const TextSlice::Source shared = std::make_shared<const std::wstring>(std::move(text));
    // A text of hundreds of megabytes is copied only when its line ends
    // need it: the copy alone could be what the address space lacks.
    // Either way the text read has no CR and no "~n" left; the rich texts
    // of a text read as it stands are slices of it.
    if (ContentLineEndsNormal(*shared)) {
        prepared.Blocks = ReadNormalContentBlocks(shared);
    } else {
        prepared.Blocks = ReadNormalContentBlocks(NormalizeContentLineEnds(*shared));
    }
    prepared.Memos.resize(prepared.Blocks.size());
    prepared.Text = TextSlice(shared);
    return prepared;
}

PreparedContent PrepareContentParameter(std::wstring parameter) {
    DecodedContent decoded = ReadContentParameter(std::move(parameter));
    PreparedContent prepared;
    prepared.Memos.resize(decoded.Blocks.size());
    prepared.Blocks = std::move(decoded.Blocks);
    prepared.Text = std::move(decoded.Text);
    return prepared;
}

void InstallContent(ContainerInstance& c, PreparedContent content) {
    const bool empty = content.Text.empty();
    c.ContentText.swap(content.Text);
    if (empty) return;
    PaintHold hold(c.ScrollHostWnd);
    // Block hosts point into the array; replacing it under live windows would
    // leave them pointing into freed memory.
    if (!c.Blocks.empty()) ClearContainerBlocks(c);
    c.Blocks.swap(content.Blocks);
    c.LayoutMemos.swap(content.Memos);
    LoadVisibilitySubroutine(c);
    // The layout gives windows to the blocks near the view; the others get
    // theirs when they come near.
    LayoutContainer(c);
    // The visibility subroutine is the host's script, which may pump
    // messages or read the page: the container paints again before it runs.
    hold.Release();
    UpdateVisibleBlocks(c);
}

void LoadContainerContent(ContainerInstance& c, const std::wstring& text) { InstallContent(c, PrepareContent(text)); }

void RemoveBlockAndReload(ContainerInstance& c, int index) {
    if (index < 0 || index >= c.BlockCount()) return;
    // Only persistent settings survive: hidden blocks come back shown.
    PreparedContent content = PrepareContent(RemoveBlockSection(SerializeContentText(c.Blocks), index));
    ClearContainerBlocks(c);
    InstallContent(c, std::move(content));
}

}  // namespace pn
