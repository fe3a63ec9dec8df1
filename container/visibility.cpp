#include "container/visibility.h"

namespace pn {

void UpdateVisibleBlocks(ContainerInstance&) {}
void LoadVisibilitySubroutine(ContainerInstance&) {}

}  // namespace pn
