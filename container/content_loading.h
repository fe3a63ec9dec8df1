// Building a container's blocks and windows from its content text, and
// removing one block through the text.
#pragma once

#include "container/container_instance.h"

namespace pn {

void LoadContainerContent(ContainerInstance& c);
void RemoveBlockAndReload(ContainerInstance& c, int index);

}  // namespace pn
