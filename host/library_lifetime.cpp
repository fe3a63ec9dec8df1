#include "host/library_lifetime.h"

namespace pn {

namespace {
// A plain flag: the entry point sets it without calling anything.
bool processEnding = false;
}  // namespace

void SetProcessEnding(bool ending) { processEnding = ending; }

bool ProcessEnding() { return processEnding; }

}  // namespace pn
