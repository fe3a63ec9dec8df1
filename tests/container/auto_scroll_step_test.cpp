// The per-period arithmetic of the automatic scroll and the clock that turns
// timer ticks into periods.
#include "container/auto_scroll_step.h"
#include "tests/support/check.h"

#include <string>
#include <vector>

namespace {

// Blocks named Block0, Block1, ... starting at the given offsets.
pn::BlockArray BlocksAt(const std::vector<int>& tops) {
    pn::BlockArray blocks(tops.size());
    for (std::size_t i = 0; i < tops.size(); ++i) {
        blocks[i].Name = L"Block" + std::to_wstring(i);
        blocks[i].LayoutTop = tops[i];
        blocks[i].LayoutLeft = tops[i] + 5;  // tells a horizontal target from a vertical one
    }
    return blocks;
}

// Position and painted start equal, so a plain step, which moves position alone, can be told from
// a wrap or a pause, which change painted too. hideBar starts true so that the end of a scroll has
// something to clear. speed counts tenths of a pixel per period: 10 is one pixel.
pn::AutoScrollState Scrolling(int speed, int position, bool loop) {
    pn::AutoScrollState s;
    s.scrolling = true;
    s.hideBar = true;
    s.loop = loop;
    s.speed = speed;
    s.position = position;
    s.painted = position;
    return s;
}

// Five blocks 200 apart in 1000 pixels of content, a 300-pixel view: the
// last reachable position is 700.
const std::vector<int> kTops = {0, 200, 400, 600, 800};

// The track keeps the address of the block array, not a copy, so pass a named array that outlives
// it. The defaults give the limit range - client = 1000 - 300 = 700.
pn::AutoScrollTrack Track(const pn::BlockArray& blocks, int range = 1000, int client = 300) {
    pn::AutoScrollTrack t;
    t.range = range;
    t.client = client;
    t.blocks = &blocks;
    return t;
}

}  // namespace

// Each period adds speed to accum, moves position by the whole tens and leaves the rest in accum.
// Speed 25 from 0 gives 25 (2 pixels, 5 left), 30 (3 pixels, 0 left) and 25 (2 pixels, 5 left): 7
// pixels in three moving ticks with 5 carried over.
TEST(fractional_speed) {
    struct Case {
        const char* name;
        int speed;
        int ticks;
        int position;
        int accum;
        int movingTicks;
    } cases[] = {
        {"0.1: one pixel on the tenth tick", 1, 10, 1, 0, 1},
        {"0.1 after nine ticks", 1, 9, 0, 9, 0},
        {"0.3: three pixels in ten ticks", 3, 10, 3, 0, 3},
        {"1.0: a pixel every tick", 10, 10, 10, 0, 10},
        {"2.5 carries halves", 25, 3, 7, 5, 3},
        {"7.0", 70, 4, 28, 0, 4},
    };
    const pn::BlockArray blocks = BlocksAt(kTops);
    for (const auto& c : cases) {
        pn::AutoScrollState s = Scrolling(c.speed, 0, false);
        int moving = 0;
        for (int i = 0; i < c.ticks; ++i)
            if (pn::AutoScrollPeriod(s, Track(blocks), 1000u) != 0) ++moving;
        ok(s.position == c.position && s.accum == c.accum && moving == c.movingTicks,
           "%s: speed %d, %d ticks: position %d accum %d moving ticks %d, expected %d %d %d", c.name, c.speed,
           c.ticks, static_cast<int>(s.position), static_cast<int>(s.accum), moving, c.position, c.accum,
           c.movingTicks);
        ok(s.painted == 0, "%s: painted position moved to %d without a wrap", c.name, static_cast<int>(s.painted));
    }
    // The table checks how many ticks moved, this run which one: moved keeps the last moving tick.
    pn::AutoScrollState s = Scrolling(1, 0, false);
    int moved = 0;
    for (int i = 1; i <= 10; ++i) {
        const int m = pn::AutoScrollPeriod(s, Track(blocks), 1000u);
        if (m != 0) moved = i;
    }
    ok(moved == 10, "speed 0.1 moved at tick %d, expected the tenth", moved);
}

// Without loop a scroll is cut off at range - client and ends there: 690 + 7 = 697, then 704
// becomes 700. With loop the position runs on to range and then loses whole multiples of it.
// Painted loses the same amount, so position - painted still equals the pixels moved: with range
// 3, 1 + 7 = 8 loses 6, which gives 2 and -5.
TEST(end_and_wrap) {
    struct Case {
        const char* name;
        bool loop;
        int range, client, speed, start;
        int ticks;
        int position, painted;
        bool scrolling;
    } cases[] = {
        {"stops exactly at the limit", false, 1000, 300, 70, 690, 2, 700, 690, false},
        {"one short of the limit keeps going", false, 1000, 300, 10, 698, 1, 699, 698, true},
        {"content that fits ends at the first whole pixel", false, 200, 300, 3, 0, 4, 0, 0, false},
        {"loop runs past the limit", true, 1000, 300, 70, 690, 2, 704, 690, true},
        {"loop wraps at the whole content length", true, 1000, 300, 50, 997, 1, 2, -3, true},
        {"loop reaching the length exactly wraps to 0", true, 1000, 300, 30, 997, 1, 0, -3, true},
        // Mended: nothing to wrap around, so nothing moves.
        {"loop without content does not move", true, 0, 300, 70, 0, 100, 0, 0, true},
        // Content shorter than one step still brings the position back into it.
        {"loop over content shorter than a step", true, 3, 300, 70, 1, 1, 2, -5, true},
    };
    const pn::BlockArray blocks = BlocksAt(kTops);
    for (const auto& c : cases) {
        pn::AutoScrollState s = Scrolling(c.speed, c.start, c.loop);
        int lastMove = 0;
        for (int i = 0; i < c.ticks; ++i) lastMove = pn::AutoScrollPeriod(s, Track(blocks, c.range, c.client), 1000u);
        ok(s.position == c.position && s.painted == c.painted && s.scrolling == c.scrolling,
           "%s: range %d client %d speed %d from %d, %d ticks: position %d painted %d scrolling %d, expected %d %d %d",
           c.name, c.range, c.client, c.speed, c.start, c.ticks, static_cast<int>(s.position),
           static_cast<int>(s.painted), s.scrolling, c.position, c.painted, c.scrolling);
        // hideBar follows scrolling: reaching the end clears both, and a loop keeps both set.
        ok(s.hideBar == c.scrolling, "%s: hide bar %d after the scroll %s", c.name, s.hideBar,
           c.scrolling ? "goes on" : "ended");
        if (c.range == 0) ok(lastMove == 0, "%s: movement indicator %d, expected 0", c.name, lastMove);
    }
    // The return value is the step with its sign turned: 690 to 697 gives -7. Entering a pause
    // returns 1 instead, as pause_matching checks.
    pn::AutoScrollState s = Scrolling(70, 690, false);
    ok(pn::AutoScrollPeriod(s, Track(blocks), 1000u) == -7, "a step of 7 pixels does not report -7");
}

TEST(name_before_index) {
    // A block named "2" is the one "2" names, not the block at index 2.
    pn::BlockArray blocks = BlocksAt(kTops);
    // Block 3 lies at 600, the block at index 2 at 400. Stepping from 598 to 605 must therefore
    // halt at 600, while 398 to 405 must pass 400 unhindered.
    blocks[3].Name = L"2";
    pn::AutoScrollTrack t = Track(blocks);
    t.pauseList = L"2";
    t.pauseMs = 100;
    struct Case {
        const char* name;
        int start;
        bool pausing;
        int position;
    } cases[] = {{"passing the named block", 598, true, 600}, {"passing index 2", 398, false, 405}};
    for (const auto& c : cases) {
        pn::AutoScrollState s = Scrolling(70, c.start, false);
        pn::AutoScrollPeriod(s, t, 1000u);
        ok(s.pausing == c.pausing && s.position == c.position, "%s: pausing %d at %d, expected %d at %d", c.name,
           s.pausing, static_cast<int>(s.position), c.pausing, c.position);
    }
}

// A step that reaches or crosses a pause target is set back to it: 398 + 7 = 405 becomes 400. A
// target beyond the limit is taken at the limit, so Block4 at 800 halts 695 + 7 = 702 at 700.
// After a wrap, targets between 0 and the new position count as passed: 998 + 7 ends at 5 and
// passes 3.
TEST(pause_matching) {
    struct Case {
        const char* name;
        std::vector<int> tops;
        bool loop;
        bool horizontal;
        int start, speed;
        // Entries are separated by commas and tried in list order, not by position: 398 to 405
        // passes both 400 and 403, and Block2 at 403 wins because it is listed first. An index
        // without a block is skipped and the search goes on, whereas a blank entry ends it.
        const wchar_t* list;
        int pauseMs;
        bool pausing;
        int position;
    } cases[] = {
        {"lands on the block", kTops, false, false, 393, 70, L"Block2", 3000, true, 400},
        {"passes the block", kTops, false, false, 398, 70, L"Block2", 3000, true, 400},
        {"not yet there", kTops, false, false, 390, 70, L"Block2", 3000, false, 397},
        {"by index", kTops, false, false, 398, 70, L"3, 2", 3000, true, 400},
        {"horizontal uses the left edge", kTops, false, true, 400, 70, L"Block2", 3000, true, 405},
        {"beyond the limit counts at the limit", kTops, true, false, 695, 70, L"Block4", 3000, true, 700},
        {"blank entry ends the list", kTops, false, false, 598, 70, L"Block2, ,Block3", 3000, false, 605},
        {"empty first entry", kTops, false, false, 598, 70, L",Block3", 3000, false, 605},
        {"unknown name selects block 0", kTops, true, false, 995, 70, L"nothing", 3000, true, 0},
        {"index out of range is skipped", kTops, false, false, 598, 70, L"9, -1, Block3", 3000, true, 600},
        {"first in list order wins", {0, 400, 403, 600}, false, false, 398, 70, L"Block2, Block1", 3000, true, 403},
        {"pause length 0 turns pauses off", kTops, false, false, 398, 70, L"Block2", 0, false, 405},
        {"target passed while wrapping", {0, 3, 400}, true, false, 998, 70, L"Block1", 3000, true, 3},
        // Mended: after a wrap the position is behind where it was; the span
        // back over the content is no pass of Block2.
        {"a wrap does not pass the blocks behind", kTops, true, false, 995, 70, L"Block2", 3000, false, 2},
        {"case matters in names", kTops, false, false, 598, 70, L"block3", 3000, false, 605},
    };
    for (const auto& c : cases) {
        const pn::BlockArray blocks = BlocksAt(c.tops);
        pn::AutoScrollTrack t = Track(blocks);
        t.horizontal = c.horizontal;
        t.pauseList = c.list;
        t.pauseMs = c.pauseMs;
        pn::AutoScrollState s = Scrolling(c.speed, c.start, c.loop);
        const int moved = pn::AutoScrollPeriod(s, t, 5000u);
        ok(s.pausing == c.pausing && s.position == c.position,
           "%s: from %d speed %d list '%s': pausing %d at %d, expected %d at %d", c.name, c.start, c.speed,
           pntest::Show(std::wstring(c.list)).c_str(), s.pausing, static_cast<int>(s.position), c.pausing,
           c.position);
        if (c.pausing) {
            // Entering a pause brings painted up to position and sets the end time from the time
            // passed in: 5000 + 3000 = 8000.
            ok(moved == 1 && s.painted == s.position && s.pauseUntil == 5000u + static_cast<unsigned>(c.pauseMs),
               "%s: indicator %d painted %d until %u, expected 1, %d, %u", c.name, moved,
               static_cast<int>(s.painted), static_cast<unsigned>(s.pauseUntil), static_cast<int>(s.position),
               5000u + static_cast<unsigned>(c.pauseMs));
        }
    }
}

// The period in which a pause ends also moves. The block just left at 400 does not match again,
// because a step counts only targets after its starting position; otherwise the scroll would stick
// at 400.
TEST(pause_holds_then_moves_on) {
    const pn::BlockArray blocks = BlocksAt(kTops);
    pn::AutoScrollTrack t = Track(blocks);
    t.pauseList = L"Block2";
    t.pauseMs = 3000;
    struct Case {
        const char* name;
        std::uint32_t start;
    } cases[] = {{"plain tick count", 10000u}, {"tick count wrapping during the pause", 0xFFFFF000u}};
    for (const auto& c : cases) {
        pn::AutoScrollState s = Scrolling(10, 399, true);
        pn::AutoScrollPeriod(s, t, c.start);
        if (!ok(s.pausing && s.position == 400, "%s: no pause at 400 (at %d)", c.name, static_cast<int>(s.position)))
            continue;
        // Runs up to 2980 ms, the last 20 ms tick before the pause is over.
        for (std::uint32_t ms = 20; ms < 3000; ms += 20) pn::AutoScrollPeriod(s, t, c.start + ms);
        ok(s.pausing && s.position == 400, "%s: pause ended early, at %d", c.name, static_cast<int>(s.position));
        const int moved = pn::AutoScrollPeriod(s, t, c.start + 3000);
        ok(!s.pausing && s.position == 401 && moved == -1,
           "%s: after 3000 ms pausing %d at %d indicator %d, expected 0 at 401 and -1", c.name, s.pausing,
           static_cast<int>(s.position), moved);
        // The block pauses again only when the loop brings it back.
        int pauses = 0;
        // From 401 round to 400 over 1000 pixels of content takes 999 periods; 2000 leaves room
        // and still ends the loop if no pause comes.
        for (int i = 0; i < 2000; ++i) {
            pn::AutoScrollPeriod(s, t, c.start + 3000);
            if (s.pausing) {
                ++pauses;
                break;
            }
        }
        ok(pauses == 1 && s.position == 400, "%s: next pause at %d after %d pauses, expected 400 on the next loop",
           c.name, static_cast<int>(s.position), pauses);
    }
}

// One time is passed for the whole call, so a pause that begins partway is not over for the
// remaining periods. From 398 the second of five periods reaches 400 and the other three do not
// move.
TEST(periods_per_tick) {
    const pn::BlockArray blocks = BlocksAt(kTops);
    pn::AutoScrollTrack t = Track(blocks);
    struct Case {
        const char* name;
        int start, periods;
        bool loop;
        const wchar_t* list;
        int position;
        bool scrolling, pausing;
    } cases[] = {
        {"three periods move three steps", 100, 3, false, L"", 103, true, false},
        {"no period moves nothing", 100, 0, false, L"", 100, true, false},
        {"the end stops the rest", 698, 5, false, L"", 700, false, false},
        {"a pause holds the rest", 398, 5, false, L"Block2", 400, true, true},
    };
    for (const auto& c : cases) {
        t.pauseList = c.list;
        t.pauseMs = 3000;
        pn::AutoScrollState s = Scrolling(10, c.start, c.loop);
        pn::AutoScrollPeriods(s, t, 1000u, c.periods);
        ok(s.position == c.position && s.scrolling == c.scrolling && s.pausing == c.pausing,
           "%s: %d periods from %d: position %d scrolling %d pausing %d, expected %d %d %d", c.name, c.periods,
           c.start, static_cast<int>(s.position), s.scrolling, s.pausing, c.position, c.scrolling, c.pausing);
    }
}

// The expected counts come out with a reference that starts half a period, 10 ms, early. A tick
// takes the whole 20 ms periods that have passed and leaves the remainder for the next. Gaps of 45
// give 55 (2, 15 left), 60 (3, 0 left), 45 (2, 5 left) and 50 (2, 10 left). The head start also
// absorbs jitter: a first tick after 16 ms counts as 26.
TEST(clock_counts_whole_periods) {
    struct Case {
        const char* name;
        std::uint32_t start;
        std::vector<std::uint32_t> gaps;  // ms between ticks
        std::vector<int> periods;         // expected periods per tick
    } cases[] = {
        {"on time", 1000, {20, 20, 20}, {1, 1, 1}},
        {"coarse clock jitter", 1000, {16, 24, 15, 25, 20}, {1, 1, 1, 1, 1}},
        {"late ticks catch up", 1000, {31, 31, 32, 31}, {2, 1, 2, 1}},
        {"busy thread", 1000, {45, 45, 45, 45}, {2, 3, 2, 2}},
        {"a long stall moves five periods at most", 1000, {1000, 20}, {5, 1}},
        {"across the tick count wrap", 0xFFFFFFF0u, {20, 20, 20}, {1, 1, 1}},
        {"an early tick moves nothing", 1000, {5, 35}, {0, 2}},
    };
    for (const auto& c : cases) {
        std::uint32_t now = c.start;
        std::uint32_t reference = pn::AutoScrollClockStart(now);
        std::string got, want;
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            // Unsigned 32-bit addition wraps: from 0xFFFFFFF0 a gap of 20 leads to 4, and the
            // unsigned difference is still 20.
            now += c.gaps[i];
            // The call also moves reference forward; otherwise the second on-time tick would count
            // 2. After a stall of 1000 ms it hands out five periods and drops the rest of the
            // backlog, so the following 20 ms tick gives one.
            got += std::to_string(pn::ElapsedAutoScrollPeriods(reference, now)) + " ";
            want += std::to_string(c.periods[i]) + " ";
        }
        ok(got == want, "%s: periods %s, expected %s", c.name, got.c_str(), want.c_str());
    }
}

TEST(late_ticks_keep_the_speed) {
    // A busy thread delivers its 20 ms timer every 45 ms: over two seconds
    // speed 1.0 must still cover 100 pixels, not the 44 that ticks would give.
    const pn::BlockArray blocks = BlocksAt({0});
    // The range puts the limit at 99700, far beyond the 100 pixels covered, so the end cannot cut
    // a run short.
    const pn::AutoScrollTrack t = Track(blocks, 100000, 300);
    struct Case {
        const char* name;
        std::uint32_t gap;
    } cases[] = {{"idle", 20}, {"coarse 31 ms timer", 31}, {"busy", 45}};
    for (const auto& c : cases) {
        pn::AutoScrollState s = Scrolling(10, 0, false);
        std::uint32_t now = 50000;
        std::uint32_t reference = pn::AutoScrollClockStart(now);
        while (now + c.gap <= 52000) {
            now += c.gap;
            pn::AutoScrollPeriods(s, t, now, pn::ElapsedAutoScrollPeriods(reference, now));
        }
        // Taken from the last tick, not from the nominal two seconds: 44 ticks of 45 ms end at
        // 51980, and 1980 / 20 = 99.
        const int expected = static_cast<int>((now - 50000) / 20);
        // One pixel either way allows for the part of a period held in the reference at the start
        // and at the end.
        ok(s.position >= expected - 1 && s.position <= expected + 1,
           "%s: %u ms at speed 1.0 covered %d pixels, expected %d", c.name, static_cast<unsigned>(now - 50000),
           static_cast<int>(s.position), expected);
    }
}
