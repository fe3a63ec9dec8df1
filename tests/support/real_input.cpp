#include "tests/support/real_input.h"

#include "tests/support/wine_support.h"

namespace pntest {

namespace {

RealInput* g_input = nullptr;

LRESULT CALLBACK GetMessageHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == PM_REMOVE && g_input && lp) g_input->Saw(*reinterpret_cast<const MSG*>(lp));
    return CallNextHookEx(nullptr, code, wp, lp);
}

// Normalised absolute coordinates over the whole virtual screen. The system
// maps them back as left + floor(n * width / 65536), so n is rounded up:
// the pixel it lands on is then exactly the one asked for.
LONG Normalised(LONG at, int origin, int extent) {
    if (extent <= 0) return 0;
    const long long offset = static_cast<long long>(at) - origin;
    return static_cast<LONG>((offset * 65536 + extent - 1) / extent);
}

INPUT PointerAt(POINT screen, DWORD flags, DWORD data = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = Normalised(screen.x, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
    in.mi.dy = Normalised(screen.y, GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    in.mi.mouseData = data;
    return in;
}

INPUT KeyEvent(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

bool PointerIsAt(POINT screen) {
    POINT now{};
    return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

}  // namespace

RealInput::RealInput() {
    if (g_input) return;
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
    if (hook_) g_input = this;
}

RealInput::~RealInput() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (g_input == this) g_input = nullptr;
}

void RealInput::Saw(const MSG& msg) {
    if (!awaited_ || msg.message != awaited_) return;
    seen_ = true;
    lastTarget_ = msg.hwnd;
}

bool RealInput::SendAndWait(INPUT* inputs, UINT count, UINT message, DWORD timeoutMs) {
    if (!hook_) return false;
    // What an earlier step left in the queue is handled first, so that the
    // message awaited is the one this input makes.
    Pump(0);
    awaited_ = message;
    seen_ = false;
    lastTarget_ = nullptr;
    const bool sent = SendInput(count, inputs, sizeof(INPUT)) == count;
    // WaitUntil pumps before it asks, so a message seen has been dispatched.
    const bool handled = sent && WaitUntil([this] { return seen_; }, timeoutMs);
    awaited_ = 0;
    return handled;
}

bool RealInput::MoveTo(POINT screen) {
    INPUT move = PointerAt(screen, MOUSEEVENTF_MOVE);
    if (SendInput(1, &move, sizeof move) != 1) return false;
    // A move to where the pointer already is makes no message, so the wait
    // is for the pointer's place and an empty queue.
    return WaitUntil([screen] { return PointerIsAt(screen) && HIWORD(GetQueueStatus(QS_MOUSE)) == 0; }, 2000);
}

bool RealInput::Wheel(POINT screen, int delta, WORD modifier, DWORD timeoutMs) {
    if (!MoveTo(screen)) return false;
    INPUT inputs[3];
    UINT count = 0;
    if (modifier) inputs[count++] = KeyEvent(modifier, false);
    inputs[count++] = PointerAt(screen, MOUSEEVENTF_WHEEL, static_cast<DWORD>(delta));
    if (modifier) inputs[count++] = KeyEvent(modifier, true);
    return SendAndWait(inputs, count, WM_MOUSEWHEEL, timeoutMs);
}

bool RealInput::HorizontalWheel(POINT screen, int delta, DWORD timeoutMs) {
    if (!MoveTo(screen)) return false;
    INPUT wheel = PointerAt(screen, MOUSEEVENTF_HWHEEL, static_cast<DWORD>(delta));
    return SendAndWait(&wheel, 1, WM_MOUSEHWHEEL, timeoutMs);
}

bool RealInput::Click(POINT screen, DWORD timeoutMs) {
    if (!MoveTo(screen)) return false;
    INPUT inputs[] = {PointerAt(screen, MOUSEEVENTF_LEFTDOWN), PointerAt(screen, MOUSEEVENTF_LEFTUP)};
    return SendAndWait(inputs, 2, WM_LBUTTONUP, timeoutMs);
}

bool RealInput::Key(WORD vk, DWORD timeoutMs) {
    INPUT inputs[] = {KeyEvent(vk, false), KeyEvent(vk, true)};
    return SendAndWait(inputs, 2, WM_KEYUP, timeoutMs);
}

std::string RealInput::lastTargetClass() const { return ClassOf(lastTarget_); }

std::string ClassOf(HWND wnd) {
    if (!wnd) return "<none>";
    char name[64] = "";
    if (!GetClassNameA(wnd, name, sizeof name)) return "<gone>";
    return name;
}

std::string WindowAt(POINT screen) { return ClassOf(WindowFromPoint(screen)); }

}  // namespace pntest
