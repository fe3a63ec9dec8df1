// Input as a user gives it: the display's own pointer and keyboard driven
// through SendInput at absolute screen points, so that the system routes
// every event as it routes a user's (the wheel to the window under the
// pointer, keys to the focus), and a bounded wait until this thread has
// taken the message the event made from its queue and dispatched it.
//
// The window under a point must belong to this program, on top of
// everything else: such a test runs on a screen of its own
// (cmake/wine-test.sh --screen), where no other test's window can lie under
// the pointer.
#pragma once

#include <windows.h>

#include <string>

namespace pntest {

class RealInput {
public:
    // Watches the messages this thread takes from its queue (a thread-local
    // WH_GETMESSAGE hook); one at a time.
    RealInput();
    ~RealInput();
    RealInput(const RealInput&) = delete;
    RealInput& operator=(const RealInput&) = delete;

    bool ready() const { return hook_ != nullptr; }

    // Moves the pointer to `screen` and waits until it is there and the move
    // is handled.
    bool MoveTo(POINT screen);
    // One wheel message of `delta` (120 a notch; positive away from the user)
    // with the pointer at `screen`; `modifier` (VK_CONTROL, VK_SHIFT), when
    // not 0, is held down around it. True once the message was dispatched
    // here, within `timeoutMs`.
    bool Wheel(POINT screen, int delta, WORD modifier = 0, DWORD timeoutMs = 2000);
    // The tilt wheel or a sideways touchpad swipe (positive to the right).
    bool HorizontalWheel(POINT screen, int delta, DWORD timeoutMs = 2000);
    // A left click at `screen`: waits for the button's release.
    bool Click(POINT screen, DWORD timeoutMs = 2000);
    // Presses and releases a key: waits for the release.
    bool Key(WORD vk, DWORD timeoutMs = 2000);

    // The window the last awaited message went to, and its class name, for
    // failure messages ("<none>" when none came).
    HWND lastTarget() const { return lastTarget_; }
    std::string lastTargetClass() const;

    // What the hook saw; public for the hook procedure only.
    void Saw(const MSG& msg);

private:
    bool SendAndWait(INPUT* inputs, UINT count, UINT message, DWORD timeoutMs);

    HHOOK hook_ = nullptr;
    UINT awaited_ = 0;
    bool seen_ = false;
    HWND lastTarget_ = nullptr;
};

// The window class of `wnd`, or "<none>".
std::string ClassOf(HWND wnd);

// A point's window and class as a failure message shows them.
std::string WindowAt(POINT screen);

}  // namespace pntest
