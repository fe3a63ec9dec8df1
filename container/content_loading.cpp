#include "container/content_loading.h"

#include "container/layout.h"
#include "container/registry.h"
#include "container/visibility.h"
#include "document/content_text.h"

namespace pn {

void LoadContainerContent(ContainerInstance& c, const std::wstring& text) {
    c.ContentText = text;
    if (text.empty()) return;
    const std::wstring normalized = NormalizeContentLineEnds(text);
    // Block hosts point into the array; replacing it under live windows would
    // leave them pointing into freed memory.
    if (!c.Blocks.empty()) ClearContainerBlocks(c);
    c.Blocks = ParseContentText(normalized);
    c.LayoutMemos.clear();
    LoadVisibilitySubroutine(c);
    // The layout gives windows to the blocks near the view; the others get
    // theirs when they come near.
    LayoutContainer(c);
    UpdateVisibleBlocks(c);
}

void RemoveBlockAndReload(ContainerInstance& c, int index) {
    if (index < 0 || index >= c.BlockCount()) return;
    // Only persistent settings survive: hidden blocks come back shown.
    const std::wstring text = RemoveBlockSection(SerializeContentText(c.Blocks), index);
    ClearContainerBlocks(c);
    LoadContainerContent(c, text);
}

}  // namespace pn
