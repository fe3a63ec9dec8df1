#include "actions/dispatcher.h"

namespace pn {

int DispatchAction(int, ParamArray) { return 0; }

}  // namespace pn
