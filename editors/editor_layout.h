// Where the block editor's controls sit for a client size and a screen
// density, without any window. At its full width (820 pixels at 96 dpi, and
// wider) every control keeps the place of the editor's table and only the
// editing area, the preview, the picture row and the two closing buttons
// follow the size. On a narrower client (a small screen at a high density)
// each row is laid out again: its fields and sliders narrow first, down to a
// least width, and what still does not fit moves to a new line below, so
// that no control lies beyond the right edge; the rows below move down and
// the editing area and the preview get what is left.
#pragma once

#include "editors/editor_control_ids.h"

#include <array>
#include <cstdint>
#include <span>

namespace pn {

struct LayoutBox {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    friend bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

// Which kind of block shows a control.
enum class ControlSet : std::uint8_t { Both, Text, Image };

struct ControlPlace {
    int id;  // EditorControlId
    ControlSet set;
    int row;                // the top of its row at 96 dpi; 0 for the controls placed by the client size
    LayoutBox at;           // pixels at 96 dpi in the full-width editor
    int minW = 0;           // a field, list or slider that may narrow down to this width; 0: fixed
    bool withPrev = false;  // stays on one line with the control before it (a label's field)
};

// Every control in creation order, which is also the tab order.
std::span<const ControlPlace> EditorControlPlaces();
// The place of the control `id` (an EditorControlId).
const ControlPlace& PlaceOf(int id);

constexpr int kEditorControlCount = IdLastControl - IdPrev;

struct EditorLayout {
    std::array<LayoutBox, kEditorControlCount> boxes{};  // pixels, by id - IdPrev
    bool compact = false;                                // laid out again for a client narrower than the full width
    int wrappedLines = 0;                                // lines added by the rows that wrapped

    const LayoutBox& Of(int id) const { return boxes[static_cast<std::size_t>(id - IdPrev)]; }
};

// A length at 96 dpi at `dpi`, rounded as MulDiv rounds.
int ScaleToDpi(int px96, int dpi);

// The places for a client area of w x h pixels at `dpi`. `firstPlacement`:
// the controls are being created, so the picture row of a full-width editor
// keeps its table places (it follows the width only once the author resizes).
EditorLayout PlanEditorLayout(int w, int h, int dpi, bool firstPlacement = false);

struct ClientSize {
    int w = 0, h = 0;
};

// The smallest client area the author can size the editor to: every row laid
// out inside it and an editing area a few lines high.
ClientSize EditorMinimumClient(int dpi);

}  // namespace pn
