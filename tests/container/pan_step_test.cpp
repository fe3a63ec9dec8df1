// A finger pan's moves: the content follows the finger from the pan's
// first point, through the inertia the system adds, to its end; a pan whose
// first message went elsewhere begins where it is first seen.
#include "container/pan_step.h"
#include "tests/support/check.h"

#include <climits>
#include <cstdint>

namespace {

// One message of a pan as the table feeds it to PanStep: whether it begins or ends the pan, and
// where the finger is at that moment. The coordinates are positions, not distances.
struct Step {
    bool begin, end;
    std::int32_t x, y;
};

}  // namespace

TEST(the_content_follows_the_finger) {
    struct Case {
        const char* name;
        Step steps[6];
        int count;
        // Positive when the finger goes up or left: y from 200 to 170 counts as +30. The sums are
        // 64-bit because one step between the extremes of a 32-bit int is 4294967295.
        long long dx, dy;  // the content's whole move
        bool activeAfter;
    } cases[] = {
        {"the first point moves nothing", {{true, false, 100, 200}}, 1, 0, 0, true},
        {"up by 30: the content moves on by 30", {{true, false, 100, 200}, {false, false, 100, 170}}, 2, 0, 30, true},
        {"down and to the right: back towards the start",
         {{true, false, 100, 200}, {false, false, 110, 215}}, 2, -10, -15, true},
        {"moves add up, inertia included, to the end's point",
         {{true, false, 50, 400}, {false, false, 50, 380}, {false, false, 48, 350}, {false, false, 47, 340},
          {false, true, 47, 336}},
         5, 3, 64, false},
        {"a pan never begun begins at its first message", {{false, false, 10, 10}, {false, false, 10, 4}}, 2, 0, 6,
         true},
        {"after an end, the next pan starts afresh",
         {{true, false, 0, 100}, {false, true, 0, 90}, {false, false, 0, 500}, {false, false, 0, 480}}, 4, 0, 30,
         true},
        {"a begin in the middle starts again there",
         {{true, false, 0, 100}, {false, false, 0, 90}, {true, false, 0, 900}, {false, false, 0, 880}}, 4, 0, 30,
         true},
        {"the farthest points do not overflow",
         {{true, false, INT_MIN, INT_MAX}, {false, false, INT_MAX, INT_MIN}}, 2, -4294967295LL, 4294967295LL, true},
    };
    for (const auto& c : cases) {
        // A new state for each case, so a case without a begin message really starts from an
        // inactive pan.
        pn::PanState pan;
        long long dx = 0, dy = 0;
        for (int i = 0; i < c.count; ++i) {
            const Step& s = c.steps[i];
            const pn::PanMove move = pn::PanStep(pan, s.begin, s.end, s.x, s.y);
            dx += move.Dx;
            dy += move.Dy;
        }
        // In "after an end", 100 to 90 gives 10, 500 is then a new first point and gives 0, and
        // 480 gives 20. The sum is 30, so the jump from 90 to 500 must not count.
        ok(dx == c.dx && dy == c.dy && pan.Active == c.activeAfter,
           "%s: %d messages from (%d, %d) moved (%lld, %lld), active %d; expected (%lld, %lld), active %d", c.name,
           c.count, c.steps[0].x, c.steps[0].y, dx, dy, pan.Active, c.dx, c.dy, c.activeAfter);
    }
}
