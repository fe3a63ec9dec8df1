// Window-free arithmetic of a finger pan: the content follows the finger,
// through the pan's own messages and the inertia the system adds after the
// finger lifts.
#pragma once

#include <cstdint>

namespace pn {

// The last point of the pan under way, in screen pixels.
struct PanState {
    bool Active = false;
    std::int32_t LastX = 0;
    std::int32_t LastY = 0;
};

// How far the content moves along each axis: positive towards its end (the
// finger went up or to the left).
struct PanMove {
    std::int64_t Dx = 0;
    std::int64_t Dy = 0;
};

// One pan message at (x, y). `begin` starts a pan there and moves nothing;
// a message of a pan that was never begun (its first message went
// elsewhere) begins it too. `end` moves to its point and ends the pan.
// Inertia messages are ordinary moves.
PanMove PanStep(PanState& pan, bool begin, bool end, std::int32_t x, std::int32_t y);

}  // namespace pn
