// The automatic scroll: one process-wide 20 ms thread timer advancing every
// container that scrolls by itself.
#pragma once

#include "container/container_instance.h"

namespace pn {

void StartAutoScrollTimer();
void StopAutoScrollTimer();
bool AutoScrollTimerRunning();

}  // namespace pn
