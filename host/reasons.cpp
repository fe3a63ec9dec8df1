#include "host/reasons.h"

#include "document/ansi_text.h"
#include "document/text_values.h"
#include "host/host_bridge.h"
#include "host/trace.h"

namespace pn {
namespace {

ReasonScope* g_scope = nullptr;
// "[pnLastError]" holds a reason this plug-in put there, which the next
// action without a reason takes out again.
bool g_lastErrorShown = false;

bool DiagnosticsOn() {
    std::wstring value(TrimSpaces(GetHostVar(kDiagnosticsVariable)));
    for (wchar_t& c : value)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return value == L"on";
}

}  // namespace

ReasonScope::ReasonScope(const char* action, const std::wstring& rectangle) noexcept : outer_(g_scope) {
    g_scope = this;
    try {
        prefix_ = FromAnsi(action ? action : "");
        prefix_ += L" \"" + rectangle + L"\": ";
    } catch (...) {
        prefix_.clear();
    }
}

ReasonScope::~ReasonScope() {
    g_scope = outer_;
    // The host's callbacks may run the host's own code; nothing of it may
    // leave the action's edge.
    try {
        if (!last_.empty() && DiagnosticsOn()) {
            SetHostVar(kLastErrorVariable, last_);
            g_lastErrorShown = true;
        } else if (g_lastErrorShown) {
            SetHostVar(kLastErrorVariable, L"");
            g_lastErrorShown = false;
        }
    } catch (...) {
    }
}

void GiveReason(const std::wstring& text) noexcept {
    try {
        if (!g_scope) {
            TraceLine(text);
            return;
        }
        std::wstring line = g_scope->prefix_ + text;
        TraceLine(line);
        g_scope->last_ = std::move(line);
    } catch (...) {
        // No memory for the line: the action goes on without it.
    }
}

void CountAsReason(const std::wstring& line) noexcept {
    if (!g_scope) return;
    try {
        g_scope->last_ = line;
    } catch (...) {
    }
}

}  // namespace pn
