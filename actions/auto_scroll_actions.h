// pnAutoScroll, pnAutoScrollStop and pnAutoScrollPause.
#pragma once

#include "host/host_bridge.h"

namespace pn {

int pnAutoScroll(ParamArray params);
int pnAutoScrollStop(ParamArray params);
int pnAutoScrollPause(ParamArray params);

}  // namespace pn
