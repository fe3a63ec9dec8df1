#include "editors/block_editor.h"

namespace pn {

int RunBlockEditor(HWND, ContainerInstance&) { return 0; }

}  // namespace pn
