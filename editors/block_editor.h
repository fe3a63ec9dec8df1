// The block editor: a modal dialog over a scratch container's blocks.
#pragma once

#include "container/container_instance.h"

#include <windows.h>

namespace pn {

// Edits `scratch.Blocks` in a working copy. 1 when the author saved (the
// blocks are then replaced by the edited ones), 0 on cancel or when an editor
// is already open (nothing is shown then).
int RunBlockEditor(HWND owner, ContainerInstance& scratch);

}  // namespace pn
