#include "container/auto_scroll.h"

namespace pn {

void StartAutoScrollTimer() {}
void StopAutoScrollTimer() {}
bool AutoScrollTimerRunning() { return false; }

}  // namespace pn
