// How the run-time actions read their keyword and number parameters, block
// lookup by name or number, and navigation targets.
#include "actions/param_rules.h"
#include "document/block_record.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <climits>
#include <string>

using pntest::Show;

// Each row feeds one text to all four readers, so its columns are independent: "horizontal" sets
// orientation 1 and mode 1 and gives the number readers nothing to read. A word no reader knows
// falls back to orientation 0 (vertical) and mode 2 (vertical bar), the same as an empty text.
TEST(create_container_parameters) {
    struct Case {
        const char* name;
        const wchar_t* text;
        // The two numbers differ in their upper limit and in what an empty text means. Size is
        // held to 0 to 100, gap to 0 to 200, so "200" gives 100 and 200. Empty gives size 0 but
        // gap 8, while a word such as "wide" gives 0 for both. "4294967295" wraps to -1 in 32 bits
        // and is then raised to 0.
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
        // The keyword readers get the text in lower case here; no row covers capitals.
        const int o = pn::OrientationFromKeyword(c.text), m = pn::ScrollbarModeFromKeyword(c.text);
        const int s = pn::ScrollbarSizeFromText(c.text), g = pn::BlockGapFromText(c.text);
        ok(o == c.orientation && m == c.mode && s == c.size && g == c.gap,
           "%s ('%s'): orientation %d mode %d size %d gap %d, expected %d %d %d %d", c.name, Show(c.text).c_str(), o,
           m, s, g, c.orientation, c.mode, c.size, c.gap);
    }
    ok(pn::BlockGapFromText(L"-3") == 0 && pn::BlockGapFromText(L"900") == 200,
       "gap -3 -> %d (0), 900 -> %d (200)", pn::BlockGapFromText(L"-3"), pn::BlockGapFromText(L"900"));
}

// A lookup compares the whole text with the names first, case and spaces included, and only then
// reads it as an index. Since a text without a number reads as 0, a misspelt name finds block 0
// and not -1; -1 is left for numbers outside the array.
TEST(block_lookup_by_name_then_number) {
    // Three blocks make 0 to 2 the valid indexes, so "3" is the first one that must be refused.
    // The text "2" must give 1, the place of the block with that name, and not index 2.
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
        const int got = pn::FindBlockIndex(blocks, c.text);
        ok(got == c.expected, "%s: '%s' gave %d, expected %d", c.name, Show(c.text).c_str(), got, c.expected);
    }
    // The fallback to index 0 needs a block 0 to exist; in an empty array even a plain word must
    // give -1.
    ok(pn::FindBlockIndex(pn::BlockArray{}, L"anything") == -1, "no blocks: a word finds nothing");
}

// Next is the first visible stop clearly after the position, previous the last visible one clearly
// before it, and both wrap round the ends. "Clearly" leaves a few pixels of tolerance, so that a
// view resting almost on a block is not sent to that same block: from 197 the block at 200 is
// skipped and next is 2, while from 195 it is taken and next is 1.
TEST(navigation_targets) {
    using Stops = std::vector<pn::NavStop>;
    // Four blocks at 0, 200, 400, 600; the container scrolls to at most 500.
    const Stops four = {{0, false}, {200, false}, {400, false}, {600, false}};
    // The flag marks a hidden stop, so only blocks 0 and 2 can be targets. From 0, previous wraps
    // to the end, passes hidden block 3 and lands on 2; from 400, next passes 3 and wraps to 0.
    const Stops middleHidden = {{0, false}, {200, true}, {400, false}, {600, true}};
    // With no visible stop the search must end with -1 and not go round for ever.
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
        const int next = pn::NextBlockTarget(*c.stops, c.position);
        const int prev = pn::PrevBlockTarget(*c.stops, c.position);
        ok(next == c.next && prev == c.prev, "%s: from %d next %d prev %d, expected %d %d", c.name, c.position,
           next, prev, c.next, c.prev);
    }
    ok(pn::NextBlockTarget({}, 0) == -1 && pn::PrevBlockTarget({}, 0) == -1, "no blocks");
    // No start lies beyond INT_MAX, so next wraps to block 0; none lies before INT_MIN, so
    // previous wraps to block 3. The tolerance must not push either position out of the range of
    // int.
    ok(pn::NextBlockTarget(four, INT_MAX) == 0 && pn::PrevBlockTarget(four, INT_MIN) == 3,
       "extreme positions do not overflow");
}

// A reason is the text that tells an author how a parameter was read; an empty reason means there
// is nothing to tell. The wordings are compared in full, so a change to a message must be made
// here too.
TEST(reasons_for_parameters_read_otherwise) {
    using pntest::Case;
    using Typed = std::pair<std::wstring, std::wstring>;  // keyword, as typed
    // The lower-case keyword decides whether there is a reason, and the text as typed is what the
    // message quotes, so the author sees "Horizonal" with its own capital. An empty text counts as
    // left out and gives no line.
    const Case<Typed, std::wstring> orientation[] = {
        {"documented", {L"horizontal", L"Horizontal"}, L""},
        {"empty", {L"", L""}, L""},
        {"misspelt",
         {L"horizonal", L"Horizonal"},
         L"orientation \"Horizonal\" is neither \"Vertical\" nor \"Horizontal\": the container is vertical"},
    };
    check_cases(orientation, [](const std::wstring& k, const std::wstring& t) { return pn::OrientationReason(k, t); });
    const Case<Typed, std::wstring> modes[] = {
        {"both", {L"both", L"Both"}, L""},
        {"misspelt",
         {L"vertcal", L"Vertcal"},
         L"scroll bars \"Vertcal\" is none of \"None\", \"Horizontal\", \"Vertical\", \"Both\": read as \"Vertical\""},
    };
    check_cases(modes, [](const std::wstring& k, const std::wstring& t) { return pn::ScrollbarModeReason(k, t); });
    const Case<Typed, std::wstring> shows[] = {
        {"hide", {L"hide", L"HIDE"}, L""},
        {"show", {L"show", L"Show"}, L""},
        {"other", {L"hid", L"Hid"}, L"\"Hid\" is neither \"Show\" nor \"Hide\": the block is shown"},
    };
    check_cases(shows, [](const std::wstring& k, const std::wstring& t) { return pn::ShowHideReason(k, t); });

    // A number followed by other characters, as in "12px", is accepted without a line; only a text
    // with no number at all, or a value outside the limits, gets one.
    const Case<std::wstring, std::wstring> widths[] = {
        {"in range", L"17", L""},
        {"empty", L"", L""},
        {"with a unit", L"12px", L""},
        {"word", L"wide", L"scroll-bar width \"wide\" is not a number: read as 0, the system's width"},
        {"above", L"500", L"scroll-bar width \"500\" is above 100: taken as 100"},
        {"below", L"-5", L"scroll-bar width \"-5\" is below 0: taken as 0"},
    };
    check_cases(widths, [](const std::wstring& t) {
        // The limits 0 and 100 match the clamp of the size reader. The last argument says what 0
        // stands for and appears only in the line for a text that is not a number.
        return pn::NumberReason(L"scroll-bar width", t, 0, 100, L"the system's width");
    });
}

// These reasons must agree with what the lookup and the scroll actions really do, since the
// message names the block or position that is used.
TEST(reasons_for_blocks_and_positions) {
    pn::BlockArray blocks(3);
    blocks[0].Name = L"Intro";
    blocks[1].Name = L"2";
    blocks[2].Name = L"Logo";
    using pntest::Case;
    // Two different outcomes are worded here: "Lgo" has no number and acts on block 0, while "7"
    // and "-1" are numbers outside 0 to 2 and act on nothing. "2" is silent because it matches a
    // name before it is tried as an index.
    const Case<std::wstring, std::wstring> choices[] = {
        {"exact name", L"Logo", L""},
        {"a name that is a number", L"2", L""},
        {"index", L"1", L""},
        {"misspelt acts on block 0", L"Lgo",
         L"no block is named \"Lgo\", and a text without a number reads as index 0: block 0 \"Intro\" is taken "
         L"instead"},
        {"trailing space", L"Logo ",
         L"no block is named \"Logo \", and a text without a number reads as index 0: block 0 \"Intro\" is taken "
         L"instead"},
        {"beyond the last", L"7", L"no block is named \"7\", and 7 is no block's index (0 to 2): nothing is done"},
        {"negative", L"-1", L"no block is named \"-1\", and -1 is no block's index (0 to 2): nothing is done"},
    };
    check_cases(choices,
                [&blocks](const std::wstring& t) { return pn::BlockChoiceReason(blocks, t, L"nothing is done"); });
    // An empty container has no index range to quote, so the message says that there are no blocks
    // instead.
    ok(pn::BlockChoiceReason({}, L"A", L"nothing is done") ==
           L"no block is named \"A\" (the container has no blocks): nothing is done",
       "no blocks: '%s'", Show(pn::BlockChoiceReason({}, L"A", L"nothing is done")).c_str());

    // Each input is the axis (true for vertical), the text, and the furthest scroll position. The
    // limit decides the last rows: 5000 against 954 is taken as 954, and a limit of 0 adds the
    // remark that the content fits.
    const Case<std::tuple<bool, std::wstring, std::int32_t>, std::wstring> positions[] = {
        {"vertical word", {true, L"pagedown", 500}, L""},
        {"number in range", {true, L"120", 500}, L""},
        {"empty", {false, L"", 0}, L""},
        {"unknown word",
         {true, L"middle", 500},
         L"vertical position \"middle\" is no number and none of top, bottom, up, down, pageup, pagedown: read as 0, "
         L"the top"},
        {"other axis's word",
         {true, L"left", 500},
         L"vertical position \"left\" is a word of the horizontal position: read as 0, the top"},
        {"horizontal, vertical word",
         {false, L"down", 500},
         L"horizontal position \"down\" is a word of the vertical position: read as 0, the left end"},
        {"beyond the end",
         {true, L"5000", 954},
         L"vertical position \"5000\" is beyond the end, 954: the view goes to 954"},
        {"no scrolling this way",
         {false, L"100", 0},
         L"horizontal position \"100\" is beyond the end, 0: the view goes to 0 (the content fits: it does not "
         L"scroll this way)"},
        {"negative", {true, L"-50", 500}, L"vertical position \"-50\" is below 0: the view goes to 0"},
    };
    // The text is passed twice, as keyword and as typed, because these rows are already in lower
    // case.
    check_cases(positions, [](bool vertical, const std::wstring& k, std::int32_t limit) {
        return pn::ScrollWordReason(vertical, k, k, limit);
    });
}
