#include "container/pan_step.h"

namespace pn {

PanMove PanStep(PanState& pan, bool begin, bool end, std::int32_t x, std::int32_t y) {
    PanMove move;
    if (!begin && pan.Active) {
        move.Dx = std::int64_t{pan.LastX} - x;
        move.Dy = std::int64_t{pan.LastY} - y;
    }
    pan.Active = !end;
    pan.LastX = x;
    pan.LastY = y;
    return move;
}

}  // namespace pn
