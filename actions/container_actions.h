// The actions that create, fill, change, destroy or show containers.
#pragma once

#include "host/host_bridge.h"

namespace pn {

int pnCreateContainer(ParamArray params);
int pnEditBlocks(ParamArray params);
int pnShowHideBlock(ParamArray params);
int pnRemoveBlock(ParamArray params);
int pnDestroyAll(ParamArray params);
int pnHideHostWindow(ParamArray params);
int pnShowHostWindow(ParamArray params);

}  // namespace pn
