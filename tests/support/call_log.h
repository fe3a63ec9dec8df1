// Checks on the stand-in host's log of callbacks (one line per call, in
// order): a test compares the part of the log it means to check with the
// sequence it expects, and a failure prints the first place where they part.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pntest {

using CallLog = std::vector<std::string>;

// The lines of `log` that start with one of `prefixes`, in order.
CallLog CallsStartingWith(const CallLog& log, std::initializer_list<std::string_view> prefixes);
// The lines of `log` that start with none of `prefixes`, in order.
CallLog CallsNotStartingWith(const CallLog& log, std::initializer_list<std::string_view> prefixes);

// Empty when the two agree; otherwise where they first differ, for a failure
// message: "call 2 is 'X', expected 'Y'", a missing or an unexpected call,
// and both lengths.
std::string FirstCallDifference(const CallLog& actual, const CallLog& expected);

// Records one check that `actual` is `expected` line for line; `what` starts
// the failure message.
bool CheckCalls(const char* file, int line, const std::string& what, const CallLog& actual, const CallLog& expected);

}  // namespace pntest

// ok_calls(what, log, {"SetVar [A]=1", "Script GoSub \"Sub\""}): the expected
// sequence is the rest of the arguments, so a braced list may hold commas.
#define ok_calls(what, actual, ...) ::pntest::CheckCalls(__FILE__, __LINE__, what, actual, __VA_ARGS__)
