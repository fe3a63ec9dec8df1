/*
 * Filters a call log by line prefix and finds the first place where two logs part. A test narrows
 * the log with one of the two filters, which copy lines in order and leave the input alone. The
 * comparison then becomes a message, and an empty message is what counts as a pass.
 */
#include "tests/support/call_log.h"

#include "tests/support/check.h"

namespace pntest {
namespace {

bool StartsWithAny(const std::string& line, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes)
        if (std::string_view(line).substr(0, p.size()) == p) return true;
    return false;
}

}  // namespace

CallLog CallsStartingWith(const CallLog& log, std::initializer_list<std::string_view> prefixes) {
    CallLog kept;
    for (const std::string& line : log)
        if (StartsWithAny(line, prefixes)) kept.push_back(line);
    return kept;
}

CallLog CallsNotStartingWith(const CallLog& log, std::initializer_list<std::string_view> prefixes) {
    CallLog kept;
    for (const std::string& line : log)
        if (!StartsWithAny(line, prefixes)) kept.push_back(line);
    return kept;
}

// Actual {A, B} against expected {A, C} stops at i = 1 and gives "call 1 is 'B', expected 'C' (2
// calls, expected 2)".
std::string FirstCallDifference(const CallLog& actual, const CallLog& expected) {
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    // Both ends reached together means equal logs, two empty ones included.
    if (i == actual.size() && i == expected.size()) return {};
    std::string where = "call " + std::to_string(i) + " ";
    if (i == actual.size())
        where += "missing, expected '" + Show(expected[i]) + "'";
    else if (i == expected.size())
        where += "'" + Show(actual[i]) + "' unexpected";
    else
        where += "is '" + Show(actual[i]) + "', expected '" + Show(expected[i]) + "'";
    return where + " (" + std::to_string(actual.size()) + " calls, expected " + std::to_string(expected.size()) + ")";
}

bool CheckCalls(const char* file, int line, const std::string& what, const CallLog& actual, const CallLog& expected) {
    const std::string difference = FirstCallDifference(actual, expected);
    // The texts go in as arguments, so a percent sign in a logged call is not read as a format.
    return Check(difference.empty(), file, line, "%s: %s", what.c_str(), difference.c_str());
}

}  // namespace pntest
