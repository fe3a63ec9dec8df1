/*
 * Maps an action id to the function that carries it out, passes the parameter array on untouched
 * and returns that function's result. Checks of the parameters and of ActionsEnabled are left to
 * the actions.
 */
#include "actions/dispatcher.h"

#include "actions/auto_scroll_actions.h"
#include "actions/container_actions.h"
#include "actions/scroll_actions.h"
#include "host/action_table.h"

namespace pn {

int DispatchAction(int id, ParamArray params) {
    switch (id) {
    case kCreateContainer: return pnCreateContainer(params);
    case kEditBlocks: return pnEditBlocks(params);
    case kRemoveBlock: return pnRemoveBlock(params);
    case kShowHideBlock: return pnShowHideBlock(params);
    case kDestroyAll: return pnDestroyAll(params);
    case kGetScrollPos: return pnGetScrollPos(params);
    case kSetScrollPos: return pnSetScrollPos(params);
    case kAutoScroll: return pnAutoScroll(params);
    case kAutoScrollStop: return pnAutoScrollStop(params);
    case kGoNext: return pnPaneloraGoNext(params);
    case kGoPrev: return pnPaneloraGoPrev(params);
    case kGoToBlock: return pnPaneloraGoToBlock(params);
    case kAutoScrollPause: return pnAutoScrollPause(params);
    case kHideHostWindow: return pnHideHostWindow(params);
    case kShowHostWindow: return pnShowHostWindow(params);
    }
    // An id without a case counts as not carried out, so a new action needs its own case above.
    return 0;
}

}  // namespace pn
