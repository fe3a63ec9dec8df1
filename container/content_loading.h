// Building a container's blocks and windows from its content text, and
// removing one block through the text.
#pragma once

#include "container/container_instance.h"

#include <string>

namespace pn {

// Replaces the container's blocks with those of `text` (kept as the
// container's ContentText) and builds their windows; an empty text changes
// nothing but the stored text.
void LoadContainerContent(ContainerInstance& c, const std::wstring& text);
void RemoveBlockAndReload(ContainerInstance& c, int index);

}  // namespace pn
