// A container's scroll position and the one way it changes. Every move by
// the bars, the wheel, the keys or an action goes through ScrollTo or
// ScrollBy, which limit the position to what the view can show, run the
// layout, set the scroll bars, invalidate the scroll host and update the
// visible blocks, in that order.
#pragma once

#include "container/container_instance.h"
#include "container/scroll_geometry.h"

#include <cstdint>
#include <optional>

namespace pn {

enum class ScrollKind {
    Scroll,   // bars, wheel, keys, pnSetScrollPos
    ToBlock,  // a move to a block: kept even where the layout would put a position without a bar back to 0
};

// Moves one axis to `position`, limited to 0 ... the view's limit.
void ScrollTo(ContainerInstance& c, ScrollAxis axis, std::int64_t position, ScrollKind kind = ScrollKind::Scroll);
// Both axes in one move and one layout; an axis without a position keeps
// its own and its bar. The layout, invalidation and update run even when
// neither axis has one.
void ScrollTo(ContainerInstance& c, std::optional<std::int64_t> vertical, std::optional<std::int64_t> horizontal);
// Moves one axis by `delta` pixels from where it is.
void ScrollBy(ContainerInstance& c, ScrollAxis axis, std::int64_t delta);

// The position on one axis.
std::int32_t ScrollPosition(const ContainerInstance& c, ScrollAxis axis);

// Only for the layout and the automatic scroll, which are themselves what
// shows the position: stores it without any of the steps above. True when
// it changed.
bool StoreScrollPosition(ContainerInstance& c, ScrollAxis axis, std::int32_t position);
// Back to the start on both axes, for a container whose blocks are cleared.
void ResetScrollPosition(ContainerInstance& c);

}  // namespace pn
