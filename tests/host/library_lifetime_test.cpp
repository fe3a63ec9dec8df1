// Module-wide objects go with the library when the host frees it, and are
// left alone when the process ends.
#include "host/library_lifetime.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

namespace {

struct Counted {
    explicit Counted(int& destroyed) : destroyed_(destroyed) {}
    ~Counted() { ++destroyed_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int& destroyed_;
};

}  // namespace

TEST(module_wide_objects_are_destroyed_only_when_the_library_is_freed) {
    const pntest::Case<bool, int> cases[] = {
        {"library freed", false, 1},
        {"process ending", true, 0},
    };
    check_cases(cases, [](bool processEnding) {
        int destroyed = 0;
        {
            pn::LibraryStatic<Counted> object(destroyed);
            pn::SetProcessEnding(processEnding);
        }
        pn::SetProcessEnding(false);
        return destroyed;
    });
}
