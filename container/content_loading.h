// Building a container's blocks and windows from its content text, and
// removing one block through the text.
#pragma once

#include "container/container_instance.h"

#include <string>
#include <vector>

namespace pn {

// A content text made ready to load: its blocks read and every allocation
// that grows with them made, so that putting it into a container cannot run
// out of memory half-way and leave the container with neither the old
// content nor the new.
struct PreparedContent {
    TextSlice Text;
    BlockArray Blocks;
    std::vector<ContainerInstance::LayoutMemo> Memos;
};

// Throws std::bad_alloc when the text or its blocks cannot be held; nothing
// else has been touched then.
PreparedContent PrepareContent(std::wstring text);

// The same for a content parameter, decoded and read in one pass; what
// pnEditBlocks loads. The parameter's copy becomes the text.
PreparedContent PrepareContentParameter(std::wstring parameter);

// Replaces the container's blocks with the prepared ones (the text becomes
// the container's ContentText) and lays them out, which builds the windows
// of the blocks near the view. An empty text changes nothing but the stored
// text.
void InstallContent(ContainerInstance& c, PreparedContent content);

// Both steps. A text too large to hold throws std::bad_alloc and leaves the
// container as it was.
void LoadContainerContent(ContainerInstance& c, const std::wstring& text);
void RemoveBlockAndReload(ContainerInstance& c, int index);

}  // namespace pn
