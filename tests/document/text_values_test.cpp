// The number rule and trimming that every parameter and field is read with.
#include "document/text_values.h"
#include "tests/support/check.h"

TEST(number_rule) {
    // Values wrap to 32 bits: 4294967295 gives -1, and $FFFFFFFF1 keeps FFFFFFF1, which is -15.
    // Reading stops at the first character that is no digit of the base, so %102 is binary 10, or
    // 2. Spaces and tabs may lead, a line feed may not.
    struct Case {
        const wchar_t* text;
        std::int32_t expected;
    } cases[] = {
        {L"", 0},           {L"abc", 0},         {L"42", 42},           {L"  \t-17xyz", -17},
        {L"+8", 8},         {L"$1F", 31},        {L"$ff", 255},         {L"-$10", -16},
        {L"%101", 5},       {L"%102", 2},        {L"$", 0},             {L"- 5", 0},
        {L"4294967295", -1}, {L"4294967296", 0}, {L"2147483648", -2147483647 - 1},
        {L"12.9", 12},      {L"\n5", 0},         {L"$FFFFFFFF1", -15},
    };
    for (const auto& c : cases) {
        const std::int32_t got = pn::ReadNumber(std::wstring_view(c.text));
        ok(got == c.expected, "ReadNumber('%s') = %d, expected %d", pntest::Show(std::wstring(c.text)).c_str(),
           static_cast<int>(got), static_cast<int>(c.expected));
    }
    ok(pn::ReadNumber(std::string_view("  $7fffffff")) == 0x7FFFFFFF, "narrow text");
}

// ReadNumber gives 0 for px as well as for a real zero; HasNumber tells them apart, so +0 after a
// tab is true and px false.
TEST(which_texts_have_a_number) {
    struct Case {
        const wchar_t* text;
        bool expected;
    } cases[] = {
        {L"12px", true}, {L" -$1F", true}, {L"%1", true},  {L"\t+0", true}, {L"px", false},
        {L"$", false},   {L"$G", false},   {L"%2", false}, {L"- 5", false}, {L"", false},
    };
    for (const auto& c : cases) {
        const bool got = pn::HasNumber(c.text);
        ok(got == c.expected, "HasNumber('%s') = %d, expected %d", pntest::Show(std::wstring(c.text)).c_str(), got,
           c.expected);
    }
}

TEST(trimming_keeps_tabs) {
    ok(pn::TrimSpaces(L"  a b  ") == L"a b", "spaces around");
    // Only the final space goes; the tab before it stops the trimming.
    ok(pn::TrimSpaces(L"\ta\t ") == L"\ta\t", "tabs are kept");
    ok(pn::TrimSpaces(L"   ").empty(), "only spaces");
}
