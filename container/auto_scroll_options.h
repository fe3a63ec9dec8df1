// What an author can ask of the automatic scroll beyond its speed and flags:
// holding it while the reader points at or works in the container, and
// leaving it off while the system asks for no animations. Window-free.
#pragma once

#include <string_view>

namespace pn {

struct AutoScrollOptions {
    bool hover = false;   // held while the pointer is over the container
    bool focus = false;   // held while the keyboard focus is inside it
    bool motion = false;  // not run while the system's animations are off
};

// A comma-separated list of the words "hover", "focus" and "motion", in any
// case, each trimmed of spaces and tabs. Other words are ignored, so a list
// written for a later version still turns on what this one knows.
AutoScrollOptions ParseAutoScrollOptions(std::wstring_view text);

}  // namespace pn
