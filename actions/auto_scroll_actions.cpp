#include "actions/auto_scroll_actions.h"

namespace pn {

int pnAutoScroll(ParamArray) { return 0; }
int pnAutoScrollStop(ParamArray) { return 0; }
int pnAutoScrollPause(ParamArray) { return 0; }

}  // namespace pn
