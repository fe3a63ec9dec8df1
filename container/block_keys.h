// The keyboard on a container's linked image blocks: Tab and Shift+Tab move
// a focus rectangle among them in display order, Enter and Space do what a
// click does, Escape takes the rectangle away. A container without linked
// blocks keeps every key as before.
#pragma once

#include "container/container_instance.h"

namespace pn {

// WM_KEYDOWN on the scroll host: true when the key was one of these and used.
bool HandleBlockKey(ContainerInstance& c, WPARAM key);
// WM_GETDLGCODE with the message a dialog is about to handle: the codes to
// add, so that Tab stays in the container while a linked block follows in
// its direction (and leaves it after the last), and Enter and Escape reach
// a focused block instead of the dialog's buttons.
LRESULT BlockKeyDialogCodes(const ContainerInstance& c, const MSG* msg);
// The scroll host lost the keyboard focus: the rectangle goes with it.
void DropBlockFocus(ContainerInstance& c);
// Whether `b` carries the focus rectangle.
bool HasBlockFocus(const ContainerInstance& c, const BlockRecord& b);

}  // namespace pn
