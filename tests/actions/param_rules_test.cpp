// How the run-time actions read their keyword and number parameters, block
// lookup by name or number, and navigation targets.
#include "actions/param_rules.h"
#include "document/block_record.h"
#include "tests/support/check.h"

#include <climits>
#include <string>

using pntest::Show;

// Each text goes through all four readers, so a row shows what the same word means in every role.
// An empty text is not the same as an unreadable one: for the gap it gives the default 8, while a
// word such as "wide" reads as 0.
TEST(create_container_parameters) {
    struct Case {
        const char* name;
        const wchar_t* text;
        int orientation, mode, size, gap;
    } cases[] = {
        {"empty texts", L"", 0, 2, 0, 8},
        {"the documented words", L"horizontal", 1, 1, 0, 0},
        {"vertical", L"vertical", 0, 2, 0, 0},
        {"none", L"none", 0, 0, 0, 0},
        {"both", L"both", 0, 3, 0, 0},
        {"misspelt", L"horizontel", 0, 2, 0, 0},
        {"a word as number", L"wide", 0, 2, 0, 0},
        {"negative", L"-5", 0, 2, 0, 0},
        {"just below the gap cap", L"200", 0, 2, 100, 200},
        {"large", L"500", 0, 2, 100, 200},
        {"hex", L"$10", 0, 2, 16, 16},
        {"huge wraps negative", L"4294967295", 0, 2, 0, 0},
        {"in range", L"17", 0, 2, 17, 17},
    };
    for (const auto& c : cases) {
        // Only the word for horizontal gives orientation 1, and everything else falls back to 0.
        // An unknown or empty scrollbar word falls back to mode 2, so "horizontel" ends as 0 and
        // 2.
        const int o = pn::OrientationFromKeyword(c.text), m = pn::ScrollbarModeFromKeyword(c.text);
        // Both numbers are held to a range from 0 up to 100 for the size and 200 for the gap, so
        // "500" gives 100 and 200. "$10" is read as hexadecimal 16, and 4294967295 becomes -1 in
        // 32 bits, which is then raised to 0.
        const int s = pn::ScrollbarSizeFromText(c.text), g = pn::BlockGapFromText(c.text);
        ok(o == c.orientation && m == c.mode && s == c.size && g == c.gap,
           "%s ('%s'): orientation %d mode %d size %d gap %d, expected %d %d %d %d", c.name, Show(c.text).c_str(), o,
           m, s, g, c.orientation, c.mode, c.size, c.gap);
    }
    // A negative gap is raised to 0 and does not fall back to the default 8 of an empty text.
    ok(pn::BlockGapFromText(L"-3") == 0 && pn::BlockGapFromText(L"900") == 200,
       "gap -3 -> %d (0), 900 -> %d (200)", pn::BlockGapFromText(L"-3"), pn::BlockGapFromText(L"900"));
}

TEST(block_lookup_by_name_then_number) {
    pn::BlockArray blocks(3);
    blocks[0].Name = L"Intro";
    blocks[1].Name = L"2";  // a name that is also a number wins over the index
    blocks[2].Name = L"Logo";
    struct Case {
        const char* name;
        const wchar_t* text;
        int expected;
    } cases[] = {
        {"exact name", L"Logo", 2},
        {"name with trailing space", L"Logo ", 0},
        {"other case", L"logo", 0},
        {"misspelt", L"Lgo", 0},
        {"number as name first", L"2", 1},
        {"index", L"0", 0},
        {"index with leading spaces", L"  1", 1},
        {"out of range", L"7", -1},
        {"equal to the count", L"3", -1},
        {"negative", L"-1", -1},
        {"empty", L"", 0},
    };
    for (const auto& c : cases) {
        // The name comparison is exact and trims nothing. "Logo " therefore fails as a name, is
        // read as the number 0 and lands on block 0, just like "logo" and "Lgo". Only a number
        // outside 0 to 2 gives -1.
        const int got = pn::FindBlockIndex(blocks, c.text);
        ok(got == c.expected, "%s: '%s' gave %d, expected %d", c.name, Show(c.text).c_str(), got, c.expected);
    }
    // The word still reads as 0, but with no blocks index 0 is out of range too.
    ok(pn::FindBlockIndex(pn::BlockArray{}, L"anything") == -1, "no blocks: a word finds nothing");
}

TEST(navigation_targets) {
    using Stops = std::vector<pn::NavStop>;
    // Four blocks at 0, 200, 400, 600; the container scrolls to at most 500.
    const Stops four = {{0, false}, {200, false}, {400, false}, {600, false}};
    // Visible starts are only 0 and 400, so from 400 both directions end at block 0: next by
    // wrapping, previous directly.
    const Stops middleHidden = {{0, false}, {200, true}, {400, false}, {600, true}};
    const Stops allHidden = {{0, true}, {200, true}};
    struct Case {
        const char* name;
        const Stops* stops;
        int position, next, prev;
    } cases[] = {
        {"at the start", &four, 0, 1, 3},
        {"3 px before a block skips it", &four, 197, 2, 0},
        {"5 px before a block takes it", &four, 195, 1, 0},
        {"4 px after a block: not before it", &four, 204, 2, 0},
        {"5 px after a block: before it", &four, 205, 2, 1},
        {"at the scroll limit, a block still follows", &four, 500, 3, 2},
        {"past the last start wraps", &four, 600, 0, 2},
        {"hidden blocks are skipped", &middleHidden, 0, 2, 2},
        {"wrap goes to visible blocks only", &middleHidden, 400, 0, 0},
        {"all hidden", &allHidden, 0, -1, -1},
    };
    for (const auto& c : cases) {
        // Neither function is told the scroll limit. From 500 the next target is therefore block 3
        // at 600, and limiting the move is left to the caller.
        const int next = pn::NextBlockTarget(*c.stops, c.position);
        const int prev = pn::PrevBlockTarget(*c.stops, c.position);
        ok(next == c.next && prev == c.prev, "%s: from %d next %d prev %d, expected %d %d", c.name, c.position,
           next, prev, c.next, c.prev);
    }
    ok(pn::NextBlockTarget({}, 0) == -1 && pn::PrevBlockTarget({}, 0) == -1, "no blocks");
    // Adding the tolerance to INT_MAX, or taking it from INT_MIN, would overflow a signed int. The
    // expected results are the ordinary wraps, to the first block and to the last.
    ok(pn::NextBlockTarget(four, INT_MAX) == 0 && pn::PrevBlockTarget(four, INT_MIN) == 3,
       "extreme positions do not overflow");
}
