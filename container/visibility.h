// Which blocks are in view, and the visibility event to the host.
#pragma once

#include "container/container_instance.h"

namespace pn {

void UpdateVisibleBlocks(ContainerInstance& c);

// Called by content loading before the first visibility update: takes the
// container's visibility subroutine from where authors supply it.
void LoadVisibilitySubroutine(ContainerInstance& c);

}  // namespace pn
