// Holding the automatic scroll while the reader points at the container or
// works inside it, and keeping it off while the system shows no animations.
// All of it is asked for per scroll through "[pnAutoScrollOptions]"; a
// scroll started without options never holds.
#pragma once

#include "container/auto_scroll_options.h"
#include "container/container_instance.h"

#include <cstdint>

namespace pn {

// The system's "show animations" setting; true where it cannot be read.
bool SystemShowsAnimations();

// A scroll starts with these options: where the pointer is now counts at once.
void BeginAutoScrollHolds(ContainerInstance& c, const AutoScrollOptions& options);
// The scroll has ended: no option and no hold is left over for the next one.
void EndAutoScrollHolds(ContainerInstance& c);

// At a tick at `now` (a count of the automatic scroll's clock): whether the
// scroll stands still this tick. Time stands still from the tick that finds
// the hold to the first one after it, so the held time is not caught up,
// and a pause at a block keeps what was left of it.
bool AutoScrollHeld(ContainerInstance& c, std::int64_t now);

// Pointer messages from any of the container's windows: `wnd` got a
// WM_MOUSEMOVE, or one of them got WM_MOUSELEAVE.
void NotePointerMove(ContainerInstance& c, HWND wnd);
void NotePointerLeave(ContainerInstance& c);

// The system's settings changed: the scrolls that asked to stop without
// animations stop when the setting is off (the settings watch calls it).
void FollowAnimationSetting();

}  // namespace pn
