// Measures and places a container's blocks and sets its scroll bars.
#pragma once

#include "container/container_instance.h"

namespace pn {

// Set by the navigation actions around their layout call, so that a
// horizontal container without a horizontal bar keeps the position they set.
extern bool NavigatingBlocks;

void LayoutContainer(ContainerInstance& c);

}  // namespace pn
