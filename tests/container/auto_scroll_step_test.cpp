// What one frame of the automatic scroll does: the fractional speed, the end
// and the wrap, the pause rules and the catch-up bound. Frames are 20 ms on a
// microsecond clock unless a case says otherwise; the cadences Windows' timer
// gives are in auto_scroll_cadence_test.cpp.
#include "container/auto_scroll_step.h"
#include "tests/support/check.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kFrameUs = 20000;
constexpr std::int64_t kTenthUnits = 100000;  // a tenth of a pixel on the microsecond clock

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

// A scroll at `speed` from `position`, started at time `now`.
pn::AutoScrollState Scrolling(int speed, int position, bool loop, std::int64_t now = 0) {
    pn::AutoScrollState s;
    s.scrolling = true;
    s.hideBar = true;
    s.loop = loop;
    s.speed = speed;
    s.position = position;
    s.painted = position;
    pn::StartAutoScrollClock(s, now);
    return s;
}

// The next 20 ms frame.
std::int32_t Frame(pn::AutoScrollState& s, const pn::AutoScrollTrack& t) {
    return pn::AutoScrollFrame(s, t, s.clock + kFrameUs);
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

TEST(fractional_speed) {
    struct Case {
        const char* name;
        int speed;
        int frames;
        int position;
        int tenths;  // of a pixel carried
        int movingFrames;
    } cases[] = {
        {"0.1: one pixel on the tenth frame", 1, 10, 1, 0, 1},
        {"0.1 after nine frames", 1, 9, 0, 9, 0},
        {"0.3 (0.25 as stored): three pixels in ten frames", 3, 10, 3, 0, 3},
        {"1.0: a pixel every frame", 10, 10, 10, 0, 10},
        {"2.5 carries halves", 25, 3, 7, 5, 3},
        {"7.0", 70, 4, 28, 0, 4},
    };
    const pn::BlockArray blocks = BlocksAt(kTops);
    for (const auto& c : cases) {
        pn::AutoScrollState s = Scrolling(c.speed, 0, false);
        int moving = 0, lastMoving = 0;
        for (int i = 1; i <= c.frames; ++i)
            if (Frame(s, Track(blocks)) != 0) {
                ++moving;
                lastMoving = i;
            }
        ok(s.position == c.position && s.accum == c.tenths * kTenthUnits && moving == c.movingFrames,
           "%s: speed %d, %d frames: position %d carried %lld moving frames %d, expected %d %lld %d", c.name, c.speed,
           c.frames, static_cast<int>(s.position), static_cast<long long>(s.accum), moving, c.position,
           static_cast<long long>(c.tenths) * kTenthUnits, c.movingFrames);
        ok(s.painted == 0, "%s: painted position moved to %d without a wrap", c.name, static_cast<int>(s.painted));
        if (c.speed == 1 && c.frames == 10)
            ok(lastMoving == 10, "%s: moved at frame %d, expected the tenth", c.name, lastMoving);
    }
}

TEST(end_and_wrap) {
    struct Case {
        const char* name;
        bool loop;
        int range, client, speed, start;
        int frames;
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
        for (int i = 0; i < c.frames; ++i) lastMove = Frame(s, Track(blocks, c.range, c.client));
        ok(s.position == c.position && s.painted == c.painted && s.scrolling == c.scrolling,
           "%s: range %d client %d speed %d from %d, %d frames: position %d painted %d scrolling %d, expected %d %d %d",
           c.name, c.range, c.client, c.speed, c.start, c.frames, static_cast<int>(s.position),
           static_cast<int>(s.painted), s.scrolling, c.position, c.painted, c.scrolling);
        ok(s.hideBar == c.scrolling, "%s: hide bar %d after the scroll %s", c.name, s.hideBar,
           c.scrolling ? "goes on" : "ended");
        if (c.range == 0) ok(lastMove == 0, "%s: movement indicator %d, expected 0", c.name, lastMove);
    }
    pn::AutoScrollState s = Scrolling(70, 690, false);
    const int moved = Frame(s, Track(blocks));
    ok(moved == -7, "a step of 7 pixels reports %d, expected -7", moved);
}

TEST(name_before_index) {
    // A block named "2" is the one "2" names, not the block at index 2.
    pn::BlockArray blocks = BlocksAt(kTops);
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
        Frame(s, t);
        ok(s.pausing == c.pausing && s.position == c.position, "%s: pausing %d at %d, expected %d at %d", c.name,
           s.pausing, static_cast<int>(s.position), c.pausing, c.position);
    }
}

TEST(pause_matching) {
    // One 20 ms frame from 4.98 s to 5 s. A pause begins when the scroll
    // reached its target, `reachedUs` into the frame (speed 7.0 is 0.35 px
    // a millisecond: 2 pixels take 5,715 us, 5 take 14,286), and lasts the
    // pause length from there.
    struct Case {
        const char* name;
        std::vector<int> tops;
        bool loop;
        bool horizontal;
        int start, speed;
        const wchar_t* list;
        int pauseMs;
        bool pausing;
        int position;
        std::int64_t reachedUs;
    } cases[] = {
        {"lands on the block", kTops, false, false, 393, 70, L"Block2", 3000, true, 400, 20000},
        {"passes the block", kTops, false, false, 398, 70, L"Block2", 3000, true, 400, 5715},
        {"not yet there", kTops, false, false, 390, 70, L"Block2", 3000, false, 397, 0},
        {"by index", kTops, false, false, 398, 70, L"3, 2", 3000, true, 400, 5715},
        {"horizontal uses the left edge", kTops, false, true, 400, 70, L"Block2", 3000, true, 405, 14286},
        {"beyond the limit counts at the limit", kTops, true, false, 695, 70, L"Block4", 3000, true, 700, 14286},
        {"blank entry ends the list", kTops, false, false, 598, 70, L"Block2, ,Block3", 3000, false, 605, 0},
        {"empty first entry", kTops, false, false, 598, 70, L",Block3", 3000, false, 605, 0},
        {"unknown name selects block 0", kTops, true, false, 995, 70, L"nothing", 3000, true, 0, 14286},
        {"index out of range is skipped", kTops, false, false, 598, 70, L"9, -1, Block3", 3000, true, 600, 5715},
        {"first in list order wins", {0, 400, 403, 600}, false, false, 398, 70, L"Block2, Block1", 3000, true, 403,
         14286},
        {"pause length 0 turns pauses off", kTops, false, false, 398, 70, L"Block2", 0, false, 405, 0},
        {"target passed while wrapping", {0, 3, 400}, true, false, 998, 70, L"Block1", 3000, true, 3, 14286},
        // Mended: after a wrap the position is behind where it was; the span
        // back over the content is no pass of Block2.
        {"a wrap does not pass the blocks behind", kTops, true, false, 995, 70, L"Block2", 3000, false, 2, 0},
        {"case matters in names", kTops, false, false, 598, 70, L"block3", 3000, false, 605, 0},
        {"a short pause", kTops, false, false, 398, 70, L"Block2", 7, true, 400, 5715},
    };
    constexpr std::int64_t kFrom = 4980000;
    for (const auto& c : cases) {
        const pn::BlockArray blocks = BlocksAt(c.tops);
        pn::AutoScrollTrack t = Track(blocks);
        t.horizontal = c.horizontal;
        t.pauseList = c.list;
        t.pauseMs = c.pauseMs;
        pn::AutoScrollState s = Scrolling(c.speed, c.start, c.loop, kFrom);
        const int moved = Frame(s, t);
        ok(s.pausing == c.pausing && s.position == c.position,
           "%s: from %d speed %d list '%s': pausing %d at %d, expected %d at %d", c.name, c.start, c.speed,
           pntest::Show(std::wstring(c.list)).c_str(), s.pausing, static_cast<int>(s.position), c.pausing,
           c.position);
        if (!c.pausing) continue;
        const std::int64_t until = kFrom + c.reachedUs + std::int64_t{c.pauseMs} * 1000;
        ok(moved == 1 && s.painted == s.position && s.pauseUntil == until && s.accum == 0,
           "%s: indicator %d painted %d until %lld carried %lld, expected 1, %d, %lld, 0", c.name, moved,
           static_cast<int>(s.painted), static_cast<long long>(s.pauseUntil), static_cast<long long>(s.accum),
           static_cast<int>(s.position), static_cast<long long>(until));
    }
}

TEST(pause_holds_then_moves_on) {
    const pn::BlockArray blocks = BlocksAt(kTops);
    pn::AutoScrollTrack t = Track(blocks);
    t.pauseList = L"Block2";
    t.pauseMs = 3000;
    struct Case {
        const char* name;
        std::int64_t start;
    } cases[] = {{"a clock near its start", 0}, {"a clock that has run for decades", std::int64_t{1} << 60}};
    for (const auto& c : cases) {
        // Speed 1.0 reaches 400 from 399 at the end of the first frame: the
        // pause lasts from 20 ms to 3020 ms.
        pn::AutoScrollState s = Scrolling(10, 399, true, c.start);
        Frame(s, t);
        if (!ok(s.pausing && s.position == 400 && s.pauseUntil == c.start + 3020000,
                "%s: no pause at 400 until 3020 ms (at %d, until %lld)", c.name, static_cast<int>(s.position),
                static_cast<long long>(s.pauseUntil - c.start)))
            continue;
        int movedInPause = 0;
        while (s.clock + kFrameUs < c.start + 3020000) movedInPause += Frame(s, t) != 0;
        ok(s.pausing && s.position == 400 && movedInPause == 0, "%s: pause ended early, at %d", c.name,
           static_cast<int>(s.position));
        // The frame at 3020 ms finds the pause just over: no time to move for.
        ok(Frame(s, t) == 0 && !s.pausing && s.position == 400, "%s: at the pause's end pausing %d at %d", c.name,
           s.pausing, static_cast<int>(s.position));
        const int moved = Frame(s, t);
        ok(s.position == 401 && moved == -1, "%s: a frame after the pause at %d indicator %d, expected 401 and -1",
           c.name, static_cast<int>(s.position), moved);
        // The block pauses again only when the loop brings it back.
        int pauses = 0;
        for (int i = 0; i < 2000 && pauses == 0; ++i) {
            Frame(s, t);
            if (s.pausing) ++pauses;
        }
        ok(pauses == 1 && s.position == 400, "%s: next pause at %d after %d pauses, expected 400 on the next loop",
           c.name, static_cast<int>(s.position), pauses);
    }
}

TEST(frames_of_any_length) {
    const pn::BlockArray blocks = BlocksAt(kTops);
    pn::AutoScrollTrack t = Track(blocks);
    struct Case {
        const char* name;
        int start;
        std::int64_t frameUs;
        const wchar_t* list;
        int position;
        int hundredths;  // of a pixel carried
        bool scrolling, pausing;
    } cases[] = {
        {"60 ms move three pixels", 100, 60000, L"", 103, 0, true, false},
        {"7 ms move 0.35 of a pixel", 100, 7000, L"", 100, 35, true, false},
        {"no time moves nothing", 100, 0, L"", 100, 0, true, false},
        {"a clock that went back moves nothing", 100, -5000, L"", 100, 0, true, false},
        {"the end stops the rest", 698, 100000, L"", 700, 0, false, false},
        {"a pause holds the rest", 398, 100000, L"Block2", 400, 0, true, true},
        {"a 250 ms stall is caught up", 100, 250000, L"", 112, 50, true, false},
        {"a longer stall moves 250 ms of it", 100, 1000000, L"", 112, 50, true, false},
    };
    for (const auto& c : cases) {
        t.pauseList = c.list;
        t.pauseMs = 3000;
        pn::AutoScrollState s = Scrolling(10, c.start, false, 1000000);
        pn::AutoScrollFrame(s, t, s.clock + c.frameUs);
        const std::int64_t carried = std::int64_t{c.hundredths} * kTenthUnits / 10;
        ok(s.position == c.position && s.accum == carried && s.scrolling == c.scrolling && s.pausing == c.pausing,
           "%s: %lld us from %d: position %d carried %lld scrolling %d pausing %d, expected %d %lld %d %d", c.name,
           static_cast<long long>(c.frameUs), c.start, static_cast<int>(s.position), static_cast<long long>(s.accum),
           s.scrolling, s.pausing, c.position, static_cast<long long>(carried), c.scrolling, c.pausing);
        ok(s.clock == 1000000 + c.frameUs, "%s: clock at %lld, expected the frame's time", c.name,
           static_cast<long long>(s.clock - 1000000));
    }
    // The bound in pixels: what 250 ms move, and the pixel a carried
    // fraction can add. A scroll that carries nothing moves one less.
    for (int speed : {1, 10, 35, 70}) {
        pn::AutoScrollState s = Scrolling(speed, 0, false);
        pn::AutoScrollFrame(s, Track(blocks, 100000, 300), 10000000);
        const int bound = pn::MaxAutoScrollStep(speed);
        ok(s.position == bound - 1, "speed %d: a stall moved %d pixels, the bound is %d", speed,
           static_cast<int>(s.position), bound);
    }
}

TEST(holds_stop_the_clock) {
    // The frame at 120 ms finds a hold, the one at 600 ms its end: time
    // stands still in between (480 ms), so the release frame moves what the
    // 20 ms before the hold was found leave, and a pause in progress keeps
    // what was left of it. Speed 1.0 is a pixel per 20 ms.
    struct Case {
        const char* name;
        int start;
        const wchar_t* list;
        int positionAtEnd;  // after 1000 ms
    } cases[] = {
        // 520 ms of motion.
        {"scrolling", 100, L"", 126},
        // Reaches 110 at 80 ms and pauses for 400 ms: 40 ms of it before
        // the hold, 360 after; then 40 ms of motion to the end.
        {"in a pause", 106, L"Block1", 112},
    };
    for (const auto& c : cases) {
        const pn::BlockArray blocks = BlocksAt({0, 110, 400});
        pn::AutoScrollTrack t = Track(blocks);
        t.pauseList = c.list;
        t.pauseMs = 400;
        pn::AutoScrollState s = Scrolling(10, c.start, false);
        int releaseStep = -1;
        for (std::int64_t now = kFrameUs; now <= 1000000; now += kFrameUs) {
            if (now >= 120000 && now < 600000) continue;  // a held frame leaves the scroll alone
            if (now == 600000) pn::StandAutoScrollClock(s, 120000, 600000);
            const int before = s.position;
            pn::AutoScrollFrame(s, t, now);
            if (now == 600000) releaseStep = s.position - before;
        }
        ok(s.position == c.positionAtEnd && !s.pausing && releaseStep <= 1,
           "%s: after 1000 ms at %d pausing %d, the release frame moved %d; expected %d, not pausing, at most 1",
           c.name, static_cast<int>(s.position), s.pausing, releaseStep, c.positionAtEnd);
    }
}
