// The registry of live containers and their creation and teardown.
#pragma once

#include "container/container_instance.h"

#include <string>

namespace pn {

// Destroys every live container, in creation order. While the process
// detaches only memory is released and no window function is called.
void DestroyAllContainers();

}  // namespace pn
