// The records this library's windows carry, kept in the process as well as in
// the window properties. Under Wine every property read is a round trip to
// the window server, and a tick of the automatic scroll sends a handful of
// messages to each window it paints; reading the records here costs nothing.
// The properties stay the windows' own names for their records: whatever is
// not known here is read from them.
#pragma once

#include "container/container_instance.h"

#include <windows.h>

namespace pn {

// Sets "PN_INST" (and "PN_BLK" when `b` is given) on the window and keeps
// both here.
void AttachRecords(HWND wnd, ContainerInstance* c, BlockRecord* b = nullptr);

// Takes both properties off the window and forgets it here.
void DetachRecords(HWND wnd);

// Sets "PN_ORIGPROC" on a text window and keeps it here.
void AttachPreviousProc(HWND text, WNDPROC previous);

// Takes "PN_ORIGPROC" off and forgets it here.
void DetachPreviousProc(HWND text);

// Forgets a window that is being destroyed, without touching it: its
// properties go with it.
void ForgetWindowRecords(HWND wnd);

// Forgets every window that names the record, without touching the windows:
// for a record that is about to be freed.
void ForgetWindowsOf(const ContainerInstance* c);

// The window's records: here, or from its properties.
ContainerInstance* ContainerRecordOf(HWND wnd);
BlockRecord* BlockRecordOf(HWND wnd);
WNDPROC PreviousProcOf(HWND text);

}  // namespace pn
