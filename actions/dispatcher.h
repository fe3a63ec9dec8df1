// Runs one action of a publication's script.
#pragma once

#include "host/host_bridge.h"

namespace pn {

// 1 when the action was carried out, 0 when it was not.
int DispatchAction(int id, ParamArray params);

}  // namespace pn
