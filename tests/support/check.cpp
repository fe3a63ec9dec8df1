/*
 * Runs the registered test functions and turns their checks into printed lines and an exit code.
 * Registrar objects fill one list before main starts; RunAll then walks it, and Check and Skip add
 * to shared counters and print under the current test's name. Those counters are plain globals
 * without a lock, so checks belong on one thread.
 */
#include "tests/support/check.h"

#include <cstdarg>
#include <cstring>
#include <vector>

namespace pntest {
namespace {

struct Test {
    const char* name;
    TestFn fn;
};

// Registrars in other source files run during static initialisation, whose order across files is
// not fixed. A local static is built on the first call, so the list exists whichever registrar
// comes first.
std::vector<Test>& Tests() {
    static std::vector<Test> tests;
    return tests;
}

const char* g_current = "";
long g_checks = 0;
long g_failures = 0;
long g_skips = 0;

// Takes the later of the two separators, since a path may mix them: "a/b\c.cpp" gives "c.cpp".
const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    if (back > slash) slash = back;
    return slash ? slash + 1 : path;
}

}  // namespace

Registrar::Registrar(const char* name, TestFn fn) { Tests().push_back({name, fn}); }

// A failure is counted and printed, but the test function goes on; a test that cannot continue has
// to look at the returned value.
bool Check(bool condition, const char* file, int line, const char* format, ...) {
    ++g_checks;
    if (condition) return true;
    ++g_failures;
    std::fprintf(stdout, "%s:%d: [%s] Test failed: ", BaseName(file), line, g_current);
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    // Flushed at once so the message is not lost in the buffer if the test crashes next.
    std::fflush(stdout);
    return false;
}

// Counts neither as a check nor as a failure, so skips leave the exit code alone.
void Skip(const char* file, int line, const char* why) {
    ++g_skips;
    std::fprintf(stdout, "%s:%d: [%s] Skipped: %s\n", BaseName(file), line, g_current, why);
}

std::string Show(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall under the 0x20
        // test; as unsigned they pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else out += ch;
    }
    return out;
}

std::string Show(std::wstring_view text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned long c = static_cast<unsigned long>(text[i]) & 0xFFFFu;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            const unsigned long low = static_cast<unsigned long>(text[i + 1]) & 0xFFFFu;
            if (low >= 0xDC00 && low < 0xE000) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
                // extra ++i skips the low half already used.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) utf8 += static_cast<char>(c);
        else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // Control characters are still raw here; the narrow overload escapes them.
    return Show(utf8);
}

const char* CurrentTest() { return g_current; }

int RunAll(int argc, char** argv) {
    // Optional arguments pick tests by name; "--option value" pairs are the
    // tests' own.
    std::vector<const char*> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0) {
            // Steps over the option's value too, so it is not taken for a test name.
            ++i;
            continue;
        }
        names.push_back(argv[i]);
    }
    int ran = 0;
    for (const Test& test : Tests()) {
        bool wanted = names.empty();
        for (const char* name : names)
            if (std::strcmp(name, test.name) == 0) wanted = true;
        if (!wanted) continue;
        g_current = test.name;
        // A test passes when the failure count has not moved while it ran.
        const long before = g_failures;
        test.fn();
        ++ran;
        std::fprintf(stdout, "%s %s\n", g_failures == before ? "PASS" : "FAIL", test.name);
        std::fflush(stdout);
    }
    g_current = "";
    std::fprintf(stdout, "%d tests, %ld checks: %ld passed, %ld failed, %ld skipped\n", ran, g_checks,
                 g_checks - g_failures, g_failures, g_skips);
    // A run in which no test matched also returns 1, so a mistyped name cannot look like success.
    return g_failures == 0 && ran > 0 ? 0 : 1;
}

}  // namespace pntest

#ifdef _WIN32
#include <windows.h>

namespace {
// A crashing test program ends at once with its own exit code, instead of
// waiting in the system's (or Wine's) debugger until the test run times out.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    std::fprintf(stdout, "[%s] crashed: exception %08lX at %p\n", pntest::CurrentTest(),
                 info ? static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode) : 0ul,
                 info ? info->ExceptionRecord->ExceptionAddress : nullptr);
    std::fflush(stdout);
    // 3 differs from the 0 and 1 of RunAll, so a crash can be told from failed checks.
    ExitProcess(3);
}
}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // Keeps the system's error dialogs from holding up an unattended run.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
#endif
    return pntest::RunAll(argc, argv);
}
