// The actions that read and set a container's scroll position and move it
// block by block.
#pragma once

#include "host/host_bridge.h"

namespace pn {

int pnGetScrollPos(ParamArray params);
int pnSetScrollPos(ParamArray params);
int pnPaneloraGoNext(ParamArray params);
int pnPaneloraGoPrev(ParamArray params);
int pnPaneloraGoToBlock(ParamArray params);

}  // namespace pn
