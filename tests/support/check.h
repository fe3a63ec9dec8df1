// A small test harness in the manner of Wine's conformance tests: named test
// functions, ok() checks that print their values, and a summary line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pntest {

using TestFn = void (*)();

struct Registrar {
    Registrar(const char* name, TestFn fn);
};

// Records one check; prints file, line, the current test and the formatted
// message when it fails. Returns the condition.
// (GCC for mingw-w64 checks against the C runtime's own formats unless told
// that the C99 ones are used; clang knows no such archetype and checks the
// C99 formats anyway.)
#if defined(__MINGW32__) && !defined(__clang__)
__attribute__((format(gnu_printf, 4, 5)))
#elif defined(__GNUC__)
__attribute__((format(printf, 4, 5)))
#endif
bool Check(bool condition, const char* file, int line, const char* format, ...);

// Narrow text for messages: UTF-16 shown as UTF-8, control characters escaped.
std::string Show(std::wstring_view text);
std::string Show(const std::string& text);

// Optional message for a skipped case (for example a Wine limitation).
void Skip(const char* file, int line, const char* why);

const char* CurrentTest();

int RunAll(int argc, char** argv);

}  // namespace pntest

#define PN_TEST_CONCAT2(a, b) a##b
#define PN_TEST_CONCAT(a, b) PN_TEST_CONCAT2(a, b)

// TEST(name) { ... } defines and registers one test function.
#define TEST(name)                                                           \
    static void name();                                                      \
    static ::pntest::Registrar PN_TEST_CONCAT(name, _registrar)(#name, name); \
    static void name()

#define ok(cond, ...) ::pntest::Check(!!(cond), __FILE__, __LINE__, __VA_ARGS__)
#define skip(why) ::pntest::Skip(__FILE__, __LINE__, why)
