#include "container/content_loading.h"

#include "container/layout.h"
#include "container/registry.h"
#include "container/text_windows.h"
#include "container/visibility.h"
#include "document/content_text.h"

namespace pn {

void LoadContainerContent(ContainerInstance& c) {
    if (c.ContentText.empty()) return;
    const std::wstring text = NormalizeContentLineEnds(c.ContentText);
    // Block hosts point into the array; replacing it under live windows would
    // leave them pointing into freed memory.
    if (!c.Blocks.empty()) ClearContainerBlocks(c);
    c.Blocks = ParseContentText(text);
    LoadVisibilitySubroutine(c);
    for (BlockRecord& block : c.Blocks) CreateBlockWindows(c, block);
    LayoutContainer(c);
    UpdateVisibleBlocks(c);
}

void RemoveBlockAndReload(ContainerInstance& c, int index) {
    if (index < 0 || index >= c.BlockCount()) return;
    // Only persistent settings survive: hidden blocks come back shown.
    std::wstring text = RemoveBlockSection(SerializeContentText(c.Blocks), index);
    ClearContainerBlocks(c);
    c.ContentText = std::move(text);
    LoadContainerContent(c);
}

}  // namespace pn
