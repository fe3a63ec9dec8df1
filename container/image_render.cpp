#include "container/image_render.h"

namespace pn {

void DrawBlockImage(HDC, const RECT&, const BlockRecord&, const std::wstring&, int, int, bool) {}

}  // namespace pn
