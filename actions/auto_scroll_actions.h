// pnAutoScroll, pnAutoScrollStop and pnAutoScrollPause.
#pragma once

#include "plugin/host_bridge.h"

namespace pn {

int pnAutoScroll(ParamArray params);
int pnAutoScrollStop(ParamArray params);
int pnAutoScrollPause(ParamArray params);

}  // namespace pn
