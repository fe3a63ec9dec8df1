#include "container/gdiplus_binding.h"

namespace pn {

void StartGdiplusBinding() {}
void StopGdiplusBinding() {}
bool GdiplusAvailable() { return false; }

}  // namespace pn
