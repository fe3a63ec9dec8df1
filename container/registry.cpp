#include "container/registry.h"

namespace pn {

void DestroyAllContainers() {}

}  // namespace pn
