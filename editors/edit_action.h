// Design-time editing of one action's parameters in the host's action editor.
#pragma once

#include "host/host_bridge.h"

namespace pn {

// 1 when new parameter texts were written back, 0 when nothing changed.
int EditActionParameters(int id, ParamArray params);

}  // namespace pn
