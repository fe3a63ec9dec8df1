// Flattening of rich text nested too deeply for the RichEdit control.
#include "document/rtf_depth.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <string>
#include <tuple>

TEST(groups_beyond_the_limit_lose_only_their_braces) {
    // Input: the rich text and the depth limit.
    const pntest::Case<std::tuple<std::wstring, int>, std::wstring> cases[] = {
        {"within the limit", {L"{\\rtf1 {\\b bold} {\\i it}}", 2}, L"{\\rtf1 {\\b bold} {\\i it}}"},
        {"one level too deep", {L"{\\rtf1 {a{b}c}}", 2}, L"{\\rtf1 {abc}}"},
        {"escaped braces are text", {L"{\\rtf1 \\{\\}{x\\\\}}", 1}, L"{\\rtf1 \\{\\}x\\\\}"},
        {"binary data is skipped", {L"{\\rtf1 {\\bin3 {{{}x}", 1}, L"{\\rtf1 \\bin3 {{{x}"},
        {"binary length past the end", {L"{\\bin99 {{", 0}, L"\\bin99 {{"},
        {"unbalanced closers", {L"}}{a}", 1}, L"}}{a}"},
        // The digits must not become the word's parameter: \bin4 would take
        // the closing braces after it as binary data.
        {"a brace that ended a control word", {L"{\\rtf1 {\\bin{4}} }", 1}, L"{\\rtf1 \\bin 4 }"},
        {"a brace after a delimited word", {L"{\\b {x}}", 1}, L"{\\b x}"},
        {"a brace after a word's number", {L"{\\fs24{1}}", 1}, L"{\\fs24 1}"},
        {"empty", {L"", 1}, L""},
    };
    check_cases(cases, [](const std::wstring& rtf, int limit) { return pn::LimitRtfGroupDepth(rtf, limit); });
}

TEST(a_very_deep_document_keeps_its_text) {
    const std::wstring deep = L"{\\rtf1 " + std::wstring(100000, L'{') + L"deep" + std::wstring(100000, L'}') + L"}";
    const std::wstring got = pn::LimitRtfGroupDepth(deep);
    std::size_t opens = 0, closes = 0;
    for (wchar_t c : got) {
        opens += c == L'{';
        closes += c == L'}';
    }
    ok(opens == static_cast<std::size_t>(pn::kMaxRtfGroupDepth) && closes == opens, "%zu { and %zu }", opens, closes);
    ok(got.find(L"deep") != std::wstring::npos, "the text was lost");
}
