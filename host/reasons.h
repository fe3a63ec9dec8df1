// The reasons an action gives for input it refused or read otherwise than
// written: one line each, naming the action and its rectangle, sent to the
// debugger with every other trace line ("Panelora: pnEditBlocks "Story":
// block 1 "Logo": ImgLayout=7: ..."), so that an author with a debug-output
// viewer sees why the page shows what it shows. An author who sets
// "[pnDiagnostics]" to "on" also finds an action's last reason in
// "[pnLastError]", which an action without a reason empties again.
//
// The host is asked for "[pnDiagnostics]" only by an action that has a
// reason to give: an action that goes as written makes exactly the calls it
// always made, and there is no way to learn a host variable without asking.
#pragma once

#include <string>

namespace pn {

// One action, from its start to its end; actions that run inside it (a
// subroutine the host runs during a visibility event) have scopes of their
// own. Made by the dispatcher only.
class ReasonScope {
public:
    // `action`: its name; `rectangle`: the name it was given, as given.
    ReasonScope(const char* action, const std::wstring& rectangle) noexcept;
    // Hands the last reason to "[pnLastError]", or empties it, as above.
    ~ReasonScope();
    ReasonScope(const ReasonScope&) = delete;
    ReasonScope& operator=(const ReasonScope&) = delete;

private:
    std::wstring prefix_;
    std::wstring last_;
    ReasonScope* outer_ = nullptr;
    friend void GiveReason(const std::wstring& text) noexcept;
    friend void CountAsReason(const std::wstring& line) noexcept;
};

// Writes "<action> "<rectangle>": <text>" to the trace and keeps it as the
// action's last reason. Outside an action the text is written alone.
void GiveReason(const std::wstring& text) noexcept;

// GiveReason when `text` is not empty: the rules' reasons are empty where an
// input reads as written.
inline void GiveReasonIfAny(const std::wstring& text) noexcept {
    if (!text.empty()) GiveReason(text);
}

// A line the trace already holds, as written, counted as the action's last
// reason.
void CountAsReason(const std::wstring& line) noexcept;

constexpr wchar_t kDiagnosticsVariable[] = L"[pnDiagnostics]";
constexpr wchar_t kLastErrorVariable[] = L"[pnLastError]";

}  // namespace pn
