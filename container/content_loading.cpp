#include "container/content_loading.h"

#include "container/layout.h"
#include "container/registry.h"
#include "container/visibility.h"
#include "document/content_text.h"

#include <utility>

namespace pn {

PreparedContent PrepareContent(std::wstring text) {
    PreparedContent prepared;
    if (!text.empty()) {
        // A text of hundreds of megabytes is copied only when its line ends
        // need it: the copy alone could be what the address space lacks.
        // Either way the text read has no CR and no "~n" left.
        if (ContentLineEndsNormal(text)) {
            prepared.Blocks = ReadNormalContentBlocks(text);
        } else {
            prepared.Blocks = ReadNormalContentBlocks(NormalizeContentLineEnds(text));
        }
        prepared.Memos.resize(prepared.Blocks.size());
    }
    prepared.Text = std::move(text);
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
    // Block hosts point into the array; replacing it under live windows would
    // leave them pointing into freed memory.
    if (!c.Blocks.empty()) ClearContainerBlocks(c);
    c.Blocks.swap(content.Blocks);
    c.LayoutMemos.swap(content.Memos);
    LoadVisibilitySubroutine(c);
    // The layout gives windows to the blocks near the view; the others get
    // theirs when they come near.
    LayoutContainer(c);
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
