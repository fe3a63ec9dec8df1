#include "editors/edit_action.h"

namespace pn {

int EditActionParameters(int, ParamArray) { return 0; }

}  // namespace pn
