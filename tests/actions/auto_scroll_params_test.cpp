// How pnAutoScroll and pnAutoScrollPause read their speed, flags and pause
// length.
#include "actions/auto_scroll_params.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <clocale>
#include <cmath>
#include <string>

namespace {

// Runs one table of speed texts through AutoSpeedFromText; it is a separate function so that the
// same expectations hold under more than one locale. Results are tenths, kept within 1 to 70:
// "1.0" gives 10, "7.5" is cut to 70, and text without a leading number, such as "fast", gives the
// minimum 1 rather than failing.
void CheckSpeeds(const char* where) {
    // The two float rows pin down the rounding. 2.35 as a float is just under 2.35, so ten times
    // it is 23.499999 and rounds to 23; 2.45 is just over and gives 25. A product rounded back to
    // float would become 23.5 and turn the first into 24.
    const pntest::Case<const wchar_t*, std::int32_t> cases[] = {
        {"slowest", L"0.1", 1},
        {"rounds half up", L"0.15", 2},
        {"quarter", L"0.25", 3},
        {"medium", L"1.0", 10},
        {"2.35 lies below in float", L"2.35", 23},
        {"2.45 lies above in float", L"2.45", 25},
        {"fastest", L"7", 70},
        {"above the range", L"7.5", 70},
        {"below the range", L"0.05", 1},
        {"negative", L"-3", 1},
        {"empty", L"", 1},
        {"word", L"fast", 1},
        {"NaN", L"NaN", 1},
        {"nan lower case", L"nan", 1},
        {"+Infinity", L"+Infinity", 70},
        {"+INFINITY any case", L" +INFINITY ", 70},
        {"-Infinity", L"-Infinity", 1},
        {"inf is no number here", L"inf", 1},
        {"spaces and sign", L"  +2.0  ", 20},
        {"tab before the number", L"\t3", 30},
        {"exponent", L"2.5e0", 25},
        {"exponent below one", L"35e-1", 35},
        {"huge exponent", L"1e999", 70},
        {"tiny exponent", L"1e-999", 1},
        {"comma is no decimal separator", L"2,5", 20},
        {"trailing text", L"1.5px", 15},
        {"point only", L".", 1},
        {"leading point", L".5", 5},
        {"non-ASCII digit stops", L"1\x0665", 10},
    };
    check_cases_in(where, cases, [](const wchar_t* text) { return pn::AutoSpeedFromText(text); });
}

}  // namespace

TEST(speed_readings) {
    CheckSpeeds("C locale");
    // ReadSpeedParameter is checked directly because the table can't tell these readings apart:
    // NaN, minus infinity and 0 all end as speed 1 there.
    ok(std::isnan(pn::ReadSpeedParameter(L"nAn")), "'nAn' does not read as NaN");
    ok(pn::ReadSpeedParameter(L"-INFINITY") < 0 && std::isinf(pn::ReadSpeedParameter(L"-INFINITY")),
       "'-INFINITY' does not read as minus infinity");
    // A word reads as plain 0, not NaN, so a caller can't tell it from a typed "0" by the value
    // alone.
    ok(pn::ReadSpeedParameter(L"abc") == 0.0f, "'abc' reads as %g, expected 0", pn::ReadSpeedParameter(L"abc"));
}

TEST(speed_ignores_the_locale) {
    // A locale with a decimal comma must not change how "2.5" reads.
    const char* const names[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "German"};
    const char* set = nullptr;
    // Locale names differ between systems, so the first one accepted is used. A refused name
    // returns null and leaves the current locale as it was.
    for (const char* n : names)
        if ((set = std::setlocale(LC_ALL, n)) != nullptr) break;
    if (!set) {
        skip("no locale with a decimal comma is installed");
        return;
    }
    // The string setlocale returned may be overwritten by the next setlocale call, so it is used
    // as the label before the locale is put back.
    CheckSpeeds(set);
    // The locale belongs to the whole process; left set, it would carry over into whatever runs
    // next.
    std::setlocale(LC_ALL, "C");
}

TEST(flags_and_pause_length) {
    // Each text goes through both readers, which share the integer reading but differ below zero:
    // "-1" is a set flag, since it is not 0, yet a pause length of 0. "$10" reads as hexadecimal,
    // 16, and "12abc" stops at the first letter, 12.
    struct Case {
        const wchar_t* text;
        bool flag;
        std::int32_t pauseMs;
    } cases[] = {
        {L"1", true, 1},       {L"2", true, 2},         {L"-1", true, 0},       {L" 1 ", true, 1},
        {L"0", false, 0},      {L"", false, 0},         {L"yes", false, 0},     {L"true", false, 0},
        {L"3000", true, 3000}, {L"-100", true, 0},      {L"$10", true, 16},     {L"12abc", true, 12},
    };
    for (const auto& c : cases) {
        const bool flag = pn::AutoScrollFlagFromText(c.text);
        const std::int32_t ms = pn::PauseMsFromText(c.text);
        ok(flag == c.flag, "flag '%s' reads %d, expected %d", pntest::Show(std::wstring(c.text)).c_str(), flag,
           c.flag);
        ok(ms == c.pauseMs, "pause length '%s' reads %d, expected %d", pntest::Show(std::wstring(c.text)).c_str(),
           static_cast<int>(ms), static_cast<int>(c.pauseMs));
    }
}

TEST(reasons_for_the_scroll_parameters) {
    using pntest::Case;
    // An empty reason means there is nothing to report. "fast" and "0" both end as 0.1 but must be
    // explained differently.
    const Case<std::wstring, std::wstring> speeds[] = {
        {"in range", L"1.5", L""},
        {"word", L"fast", L"speed \"fast\" is not a number: taken as 0.1"},
        {"empty", L"", L"speed \"\" is not a number: taken as 0.1"},
        {"NaN", L"NaN", L"speed \"NaN\" is not a number: taken as 0.1"},
        {"zero", L"0", L"speed \"0\" is below 0.1: taken as 0.1"},
        {"above", L"12", L"speed \"12\" is above 7.0: taken as 7.0"},
        {"comma", L"1,5", L"speed \"1,5\" is read up to its comma: a decimal is written with a point (1.5)"},
    };
    check_cases(speeds, [](const std::wstring& t) { return pn::SpeedReason(t); });

    // The first text is the lower-case form that is compared, the second the text as written,
    // which the message quotes. The flag is true for a horizontal container.
    const Case<std::tuple<std::wstring, std::wstring, bool>, std::wstring> directions[] = {
        {"down, vertical", {L"down", L"Down", false}, L""},
        {"right, horizontal", {L"right", L"Right", true}, L""},
        {"empty", {L"", L"", false}, L""},
        {"right, vertical",
         {L"right", L"Right", false},
         L"direction \"Right\" in a vertical container: the scroll runs down"},
        {"left",
         {L"left", L"Left", false},
         L"direction \"Left\" is neither \"Down\" nor \"Right\": the scroll runs forward, down"},
        {"up, horizontal",
         {L"up", L"Up", true},
         L"direction \"Up\" is neither \"Down\" nor \"Right\": the scroll runs forward, right"},
    };
    check_cases(directions, [](const std::wstring& k, const std::wstring& t, bool horizontal) {
        return pn::DirectionReason(k, t, horizontal);
    });

    // Empty text reads as 0 without a reason, unlike an empty speed, which is reported.
    ok(pn::FlagReason(L"loop", L"yes", L"no loop") == L"loop \"yes\" is not a number: read as 0, no loop" &&
           pn::FlagReason(L"loop", L"1", L"no loop").empty() && pn::FlagReason(L"loop", L"", L"no loop").empty(),
       "flag reasons");
    ok(pn::PauseLengthReason(L"-100") == L"pause length \"-100\" is below 0: taken as 0" &&
           pn::PauseLengthReason(L"long") == L"pause length \"long\" is not a number: read as 0, no pauses" &&
           pn::PauseLengthReason(L"3000").empty(),
       "pause length reasons: '%s'", pntest::Show(pn::PauseLengthReason(L"-100")).c_str());
}

TEST(reasons_for_the_pause_list_and_options) {
    // Three blocks make 0 to 2 the valid indices, the range quoted in the message for "9".
    pn::BlockArray blocks(3);
    blocks[0].Name = L"Intro";
    blocks[1].Name = L"Middle";
    blocks[2].Name = L"Logo";
    // Joins the lines with "|" so that one string comparison covers their number, order and
    // wording; no lines give an empty string.
    const auto joined = [](const std::vector<std::wstring>& lines) {
        std::wstring all;
        for (const std::wstring& l : lines) all += (all.empty() ? L"" : L"|") + l;
        return all;
    };
    using pntest::Case;
    // An entry is matched as a name first and then as an index, so "2" means Logo here, while
    // "Intor" falls to index 0. An empty entry is reported only when something after it goes
    // unread, which is why "Intro," stays silent.
    const Case<std::wstring, std::wstring> lists[] = {
        {"names and an index", L"Intro, 2,Middle", L""},
        {"empty list", L"", L""},
        {"misspelt", L"Intor",
         L"pause block: no block is named \"Intor\", and a text without a number reads as index 0: block 0 "
         L"\"Intro\" is taken instead"},
        {"beyond the last", L"Logo,9",
         L"pause block: no block is named \"9\", and 9 is no block's index (0 to 2): no pause there"},
        {"empty entry", L"Intro,,Logo",
         L"pause blocks \"Intro,,Logo\" hold an empty entry, which ends the list: \"Logo\" after it is not read"},
        {"trailing comma", L"Intro,", L""},
    };
    check_cases(lists, [&](const std::wstring& t) { return joined(pn::PauseListReasons(t, blocks)); });
    // With no blocks there is no block 0 to fall back on, so even a misspelt name gives no reason.
    ok(pn::PauseListReasons(L"Intor", {}).empty(), "a container without blocks gives reasons");

    // Case and surrounding spaces don't matter, and unknown words come back in the order written.
    // Empty entries are passed over here, whereas in a pause list they end the reading.
    const Case<std::wstring, std::wstring> options[] = {
        {"known words", L"hover, Focus ,MOTION", L""},
        {"unknown", L"hovr, focus, blink", L"hovr|blink"},
        {"empty entries", L" , ,", L""},
    };
    check_cases(options, [&](const std::wstring& t) { return joined(pn::UnknownAutoScrollOptions(t)); });
}
