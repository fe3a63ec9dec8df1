#include "container/content_loading.h"

#include "container/layout.h"
#include "container/registry.h"
#include "container/text_windows.h"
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
    LoadVisibilitySubroutine(c);
    for (BlockRecord& block : c.Blocks) CreateBlockWindows(c, block);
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
