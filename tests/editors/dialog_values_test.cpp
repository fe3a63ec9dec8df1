// How the parameter dialogs read stored parameters into their initial choices
// and turn field text into the parameter texts they write.
#include "editors/dialog_values.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <string>
#include <tuple>

using pntest::Show;

// Feeds field texts and stored parameters to the conversion functions of the dialogs and compares
// the results with tables; no window is opened. Two directions are covered: field text turned into
// the parameter text or number to write, and stored words turned into the index of the list entry
// selected at the start. Unreadable input is expected to give a usable value, not an error. The
// tests share no state, so rows can be added or reordered freely.
TEST(speed_is_clamped_and_written_with_one_decimal) {
    // Each row gives a name, the field's text and the text to write. The results follow from
    // reading a leading number, limiting it to 0.1 through 7.0 and rounding to one decimal. "1,5"
    // stops at the comma and gives 1.0; words, including inf and nan, count as 0 and rise to 0.1.
    // 1.25 is exact in binary and rounds away from zero to 1.3, while 0.15 is stored as a float
    // slightly above 0.15 and so becomes 0.2.
    const pntest::Case<const wchar_t*, const wchar_t*> cases[] = {
        {"above the maximum", L"12", L"7.0"},
        {"zero", L"0", L"0.1"},
        {"a word", L"fast", L"0.1"},
        {"empty field", L"", L"0.1"},
        {"negative", L"-2.5", L"0.1"},
        {"in range, rounded down", L"2.34", L"2.3"},
        {"in range, rounded up", L"2.36", L"2.4"},
        {"exact tie rounds away from zero", L"1.25", L"1.3"},
        {"float just above a tie", L"0.15", L"0.2"},
        {"rounds up to the maximum", L"6.96", L"7.0"},
        {"rounds down to the minimum", L"0.14", L"0.1"},
        {"integer", L"3", L"3.0"},
        {"spaces around", L"  3.5  ", L"3.5"},
        {"leading point", L".5", L"0.5"},
        {"trailing letters keep the number", L"1.5px", L"1.5"},
        {"comma is not a decimal point", L"1,5", L"1.0"},
        {"exponent", L"5e-1", L"0.5"},
        {"huge exponent saturates", L"1e99999", L"7.0"},
        {"tiny value", L"1e-60", L"0.1"},
        {"many digits", L"000000000000000000000000004.44444444444444444444", L"4.4"},
        {"digits beyond float range", L"99999999999999999999999999999999999999999999", L"7.0"},
        {"infinity is not a number", L"inf", L"0.1"},
        {"NaN is not a number", L"nan", L"0.1"},
    };
    check_cases(cases, [](const wchar_t* field) { return pn::SpeedParameterText(field); });
}

// Leading digits count and a dollar sign marks hexadecimal, so "$20" gives 32. 4294967295 shows
// that the number is cut to 32 bits before it is limited: the low bits read as -1, which becomes
// 0, whereas limiting first would give 200.
TEST(width_and_gap_fields_are_limited) {
    // Input: the field's text and the limits.
    const pntest::Case<std::tuple<const wchar_t*, int, int>, int> cases[] = {
        {"width above 100", {L"250", 0, pn::kMaxScrollbarWidth}, 100},
        {"width in range with spaces", {L"  17  ", 0, pn::kMaxScrollbarWidth}, 17},
        {"width with trailing letters", {L"12px", 0, pn::kMaxScrollbarWidth}, 12},
        {"width not a number", {L"wide", 0, pn::kMaxScrollbarWidth}, 0},
        {"width in hexadecimal", {L"$20", 0, pn::kMaxScrollbarWidth}, 32},
        {"gap negative", {L"-4", 0, pn::kMaxBlockGap}, 0},
        {"gap above 200", {L"500", 0, pn::kMaxBlockGap}, 200},
        {"gap whose low 32 bits are negative", {L"4294967295", 0, pn::kMaxBlockGap}, 0},
    };
    // The tuple in each row is spread over the three parameters.
    check_cases(cases, [](const wchar_t* field, int lo, int hi) { return pn::ClampedNumber(field, lo, hi); });
}

// The expected numbers are positions in the dialogs' lists, so reordering a list means changing
// them too. Unknown words give the same entry as an empty parameter: 0 for orientation and
// direction, 2 for scroll bars, 1 for show/hide. Spaces around a keyword are ignored but a tab is
// not, so "\tboth" falls back to 2.
TEST(stored_keywords_pick_the_initial_choice) {
    struct Case {
        const char* name;
        // A pointer to the function under test lets one table serve all four keyword readers.
        int (*choice)(std::wstring_view);
        const wchar_t* parameter;
        int expected;
    } cases[] = {
        {"orientation empty", pn::OrientationChoice, L"", 0},
        {"orientation horizontal, any case and spaces", pn::OrientationChoice, L" HoRiZoNtAl ", 1},
        {"orientation unknown", pn::OrientationChoice, L"sideways", 0},
        {"scroll bars empty", pn::ScrollbarChoice, L"", 2},
        {"scroll bars none", pn::ScrollbarChoice, L"NONE", 0},
        {"scroll bars horizontal", pn::ScrollbarChoice, L"horizontal", 1},
        {"scroll bars BoTh", pn::ScrollbarChoice, L"BoTh", 3},
        {"scroll bars unknown", pn::ScrollbarChoice, L"diagonal", 2},
        {"scroll bars with a tab is not the keyword", pn::ScrollbarChoice, L"\tboth", 2},
        {"direction RIGHT", pn::DirectionChoice, L"RIGHT", 1},
        {"direction empty", pn::DirectionChoice, L"", 0},
        {"direction other", pn::DirectionChoice, L"left", 0},
        {"show/hide empty", pn::ShowHideChoice, L"", 1},
        {"show/hide Show", pn::ShowHideChoice, L" sHoW ", 0},
        {"show/hide other", pn::ShowHideChoice, L"visible", 1},
    };
    for (const auto& c : cases) {
        const int got = c.choice(c.parameter);
        ok(got == c.expected, "%s: parameter '%s' chose %d, expected %d", c.name,
           Show(std::wstring(c.parameter)).c_str(), got, c.expected);
    }
    // A choice outside the lists is written as the default word.
    ok(std::wstring(pn::ScrollbarText(-1)) == L"Vertical", "ScrollbarText(-1) = '%s'", Show(std::wstring(pn::ScrollbarText(-1))).c_str());
    // 7 lies past the end of the list, as -1 above lies before its start; -1 is also what a combo
    // box reports when nothing is selected.
    ok(std::wstring(pn::OrientationText(7)) == L"Vertical", "OrientationText(7) = '%s'", Show(std::wstring(pn::OrientationText(7))).c_str());
}

TEST(flags_pause_length_and_defaults) {
    // "-3" counts as set, so a flag is not compared with 1 or required to be positive. An empty
    // text and a word count as not set.
    ok(pn::FlagIsSet(L" 1") && pn::FlagIsSet(L"-3") && !pn::FlagIsSet(L"") && !pn::FlagIsSet(L"yes"),
       "flags: ' 1' and '-3' set, '' and 'yes' not");
    struct Case {
        const wchar_t* field;
        const wchar_t* expected;
    } pauses[] = {{L"-500", L"0"}, {L" 3000 ", L"3000"}, {L"2500ms", L"2500"}, {L"", L"0"}, {L"$10", L"16"}};
    // Pauses are read like the width and gap fields: "2500ms" keeps 2500, "$10" is hexadecimal 16,
    // and -500 is raised to 0. An empty field is written as "0", not left empty.
    for (const auto& c : pauses) {
        const std::wstring got = pn::PauseLengthText(c.field);
        ok(got == c.expected, "pause '%s' wrote '%s', expected '%s'", Show(std::wstring(c.field)).c_str(),
           Show(got).c_str(), Show(std::wstring(c.expected)).c_str());
    }
    // Trimming comes before the test for emptiness; otherwise three spaces would count as a stored
    // value and hide the default.
    ok(pn::TrimmedOr(L"   ", L"3000") == L"3000", "spaces only fall back to the default");
    ok(pn::TrimmedOr(L" 250 ", L"0") == L"250", "stored value is shown trimmed");
}
