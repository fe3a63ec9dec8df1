#include "container/layout.h"

namespace pn {

bool NavigatingBlocks = false;

void LayoutContainer(ContainerInstance&) {}

}  // namespace pn
