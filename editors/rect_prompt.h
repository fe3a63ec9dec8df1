// The input box that asks which rectangle object an action applies to.
#pragma once

#include <windows.h>

#include <string>

namespace pn {

struct RectanglePick {
    std::wstring name;   // as typed, not trimmed
    bool given = false;  // set exactly when the name is not empty
};

// Modal box "Panelora" holding `current` with the caret at its end. Enter
// or "OK" confirms; Escape and the close box give an empty answer, which
// callers treat as cancelling the whole edit.
RectanglePick PickRectangle(const std::wstring& current, HWND owner);

}  // namespace pn
