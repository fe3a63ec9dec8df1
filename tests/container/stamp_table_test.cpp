// When a picture file's stamp is checked again, and what a finished check
// changes: scripted against explicit tick counts.
#include "container/stamp_table.h"
#include "tests/support/check.h"

#include <cstdint>
#include <string>

namespace {

const pn::FileStamp kOld{true, 100, 5};
const pn::FileStamp kNew{true, 100, 6};  // rewritten with the same size
// A missing file still has a stamp: once learned or reported as kGone, Find must return a pointer
// to it, which differs from the null of an unknown path.
const pn::FileStamp kGone{};

enum class Op { Learn, Start, Finish, Abandon, Clear };

struct Step {
    const char* name;
    Op op;
    // Milliseconds after the script's base, not an absolute tick, so one script can run from
    // different starting ticks.
    std::uint32_t at;
    pn::FileStamp stamp;  // Learn, Finish
    bool expected;        // Start, Finish: the result
    pn::FileStamp known;  // the stamp Find gives afterwards (none after Clear)
};

const char* Text(Op op) {
    switch (op) {
    case Op::Learn: return "Learn";
    case Op::Start: return "StartCheckIfDue";
    case Op::Finish: return "Finish";
    case Op::Abandon: return "Abandon";
    case Op::Clear: return "Clear";
    }
    return "?";
}

// Plays the steps in order on one fresh table and one path, so each step depends on the state the
// earlier ones left. After each step both the call's result and the stamp Find gives are checked.
void RunScript(const char* script, std::uint32_t base, const Step* steps, std::size_t count) {
    pn::StampTable table;
    const std::wstring path = L"C:\\pictures\\a.png";
    for (std::size_t i = 0; i < count; ++i) {
        const Step& s = steps[i];
        // Unsigned addition wraps on purpose: with base 0xFFFFFE00, 512 below 2^32, the step at
        // +500 is still before the wrap and the one at +1000 lands on tick 488.
        const std::uint32_t at = base + s.at;
        // Learn, Abandon and Clear leave this untouched, so the result check below passes for them
        // whatever their step expects.
        bool got = s.expected;
        switch (s.op) {
        case Op::Learn: table.Learn(path, s.stamp, at); break;
        case Op::Start: got = table.StartCheckIfDue(path, at); break;
        case Op::Finish: got = table.Finish(path, s.stamp, at); break;
        case Op::Abandon: table.Abandon(path, at); break;
        case Op::Clear: table.Clear(); break;
        }
        ok(got == s.expected, "%s, %s: %s at +%u gave %d, expected %d", script, s.name, Text(s.op), s.at, got,
           s.expected);
        // Right after Clear the path is unknown; otherwise it has a stamp.
        const pn::FileStamp* known = table.Find(path, at);
        const pn::FileStamp& want = s.known;
        // The step's known stamp is ignored for Clear, where only null passes. Looking a path up
        // must not put off its check: Find runs at +999 in the schedule, yet the check is due at
        // +1000.
        const bool same = s.op == Op::Clear ? known == nullptr : known && pn::SameStamp(*known, want);
        ok(same, "%s, %s: known stamp %s (size %llu, time %llu), expected size %llu, time %llu", script, s.name,
           known ? "present" : "absent", known ? static_cast<unsigned long long>(known->Size) : 0ull,
           known ? static_cast<unsigned long long>(known->Written) : 0ull,
           static_cast<unsigned long long>(want.Size), static_cast<unsigned long long>(want.Written));
    }
}

}  // namespace

// The second counts from the end of the last check: one finished at 3000 makes 3500 too early and
// 4000 due. Finish returns true only for a changed stamp. The unrequested result at 4200 must not
// restart the wait, or 5100, a second after 4100, would not be due.
TEST(checks_run_at_most_once_a_second) {
    const Step steps[] = {
        {"first sight", Op::Learn, 0, kOld, false, kOld},
        {"fresh", Op::Start, 500, {}, false, kOld},
        {"just fresh", Op::Start, 999, {}, false, kOld},
        {"due after a second", Op::Start, 1000, {}, true, kOld},
        {"not twice while under way", Op::Start, 2500, {}, false, kOld},
        {"a slow check ends unchanged", Op::Finish, 3000, kOld, false, kOld},
        {"fresh from the end of the check", Op::Start, 3500, {}, false, kOld},
        {"due again", Op::Start, 4000, {}, true, kOld},
        {"the file was rewritten", Op::Finish, 4100, kNew, true, kNew},
        {"a result nobody asked for is dropped", Op::Finish, 4200, kGone, false, kNew},
        {"due again after the change", Op::Start, 5100, {}, true, kNew},
        {"the file went", Op::Finish, 5200, kGone, true, kGone},
        {"a missing file is checked too", Op::Start, 6200, {}, true, kGone},
        {"a check that could not start", Op::Abandon, 6300, {}, false, kGone},
        {"waits a second after it", Op::Start, 7000, {}, false, kGone},
        {"then is due", Op::Start, 7300, {}, true, kGone},
        {"the file is back", Op::Finish, 7400, kOld, true, kOld},
    };
    RunScript("schedule", 0, steps, sizeof steps / sizeof steps[0]);
    // The tick count wraps after 49.7 days; ages are taken modulo 2^32.
    RunScript("across the wrap", 0xFFFFFE00u, steps, sizeof steps / sizeof steps[0]);
}

// The late result at 1300 belongs to the check begun before Clear, so it must change neither the
// new stamp nor its schedule: 2200 is a second after the Learn at 1200 but only 900 after that
// result.
TEST(forgetting_drops_checks_under_way) {
    const Step steps[] = {
        {"first sight", Op::Learn, 0, kOld, false, kOld},
        {"a check starts", Op::Start, 1000, {}, true, kOld},
        {"the binding stops", Op::Clear, 1100, {}, false, kGone},
        {"the path is seen again", Op::Learn, 1200, kNew, false, kNew},
        {"the old check reports late", Op::Finish, 1300, kOld, false, kNew},
        {"the new entry keeps its own schedule", Op::Start, 1300, {}, false, kNew},
        {"and is due a second after its first sight", Op::Start, 2200, {}, true, kNew},
    };
    RunScript("forget", 0, steps, sizeof steps / sizeof steps[0]);

    pn::StampTable table;
    ok(!table.StartCheckIfDue(L"never.png", 5000) && !table.Finish(L"never.png", kOld, 5000) &&
           !table.Find(L"never.png", 5000),
       "an unknown path has no checks and no stamp");
}

TEST(the_least_recently_shown_path_makes_room) {
    pn::StampTable table;
    const auto name = [](std::size_t i) { return L"p" + std::to_wstring(i) + L".png"; };
    // Each path gets its index as its tick, so p0 is the oldest and p1 the next.
    for (std::size_t i = 0; i < pn::StampTable::kMaxEntries; ++i)
        table.Learn(name(i), kOld, static_cast<std::uint32_t>(i));
    // Tick 10000 is later than those above only while kMaxEntries is at most 10000. With p0
    // refreshed, p1 is left as the oldest.
    table.Find(name(0), 10000);  // shown again: now the most recent
    // The table is full, so this one insertion must push out exactly one entry, p1.
    table.Learn(L"extra.png", kNew, 10001);
    ok(table.Size() == pn::StampTable::kMaxEntries, "size %zu, expected %zu", table.Size(),
       pn::StampTable::kMaxEntries);
    ok(table.Find(name(0), 10002) != nullptr, "the path shown again stays");
    ok(table.Find(name(1), 10002) == nullptr, "the least recently shown path goes");
    ok(table.Find(L"extra.png", 10002) != nullptr, "the new path is in");
}
