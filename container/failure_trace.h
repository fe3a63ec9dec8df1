// One trace line for a system call of the container that failed, so that a
// report of a container or picture that did not appear can say what the
// system refused (host/trace.h: the debugger sees it).
#pragma once

#include "document/text_values.h"
#include "host/trace.h"

#include <cstdint>
#include <string>

namespace pn {

// "<call> failed: <what>, error=<code>". `code` is GetLastError() taken
// right after the call, or the status the call returned. Never throws: a
// line that cannot be formatted is dropped, and the failure path that
// writes it goes on.
inline void TraceFailure(const wchar_t* call, const wchar_t* what, std::int64_t code) noexcept {
    try {
        TraceLine(std::wstring(call) + L" failed: " + what + L", error=" + ToDecimal(code));
    } catch (...) {
    }
}

// A failure that comes back at every try (a paint refused its brush at each
// frame, a layout its bar each time it runs) is traced once: the note keeps
// its repeats out of the trace until the call succeeds again, so that each
// time Windows starts refusing it gives one line.
class FailureNote {
public:
    void Failed(const wchar_t* call, const wchar_t* what, std::int64_t code) noexcept {
        if (!noted_) TraceFailure(call, what, code);
        noted_ = true;
    }
    void Succeeded() noexcept { noted_ = false; }

private:
    bool noted_ = false;
};

}  // namespace pn
