/*
 * Looks up an action by its number, opens the reason scope for it and runs the matching function,
 * whose result it returns. The scope lives until this function returns, so it must be made before
 * the first reason is given and before the action runs.
 */
#include "actions/dispatcher.h"

#include "actions/action_params.h"
#include "actions/auto_scroll_actions.h"
#include "actions/container_actions.h"
#include "actions/scroll_actions.h"
#include "document/text_values.h"
#include "host/action_table.h"
#include "host/reasons.h"

namespace pn {

int DispatchAction(int id, ParamArray params) {
    const ActionRow* row = FindAction(id);
    // Every action names its rectangle first; an unknown one has no
    // parameters to read.
    ReasonScope reasons(row ? row->name : "action", row ? ParamText(params, 0) : ToDecimal(id));
    // For an unknown number the scope was labelled with the number itself, and the parameters are
    // never read.
    if (!row) {
        GiveReason(L"the plug-in has no action of this number (1 to 15): nothing is done");
        return 0;
    }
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
    // Reached only if the action table has a row whose number has no case above; a new action
    // needs both.
    return 0;
}

}  // namespace pn
