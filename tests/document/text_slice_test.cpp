// A text value that is a run of a shared text or a text of its own.
#include "document/text_slice.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <memory>
#include <string>
#include <tuple>

namespace {

// Every call returns the same shared pointer, which lets tests compare source() with
// Abcdef().get() to see whether a text was shared or copied.
const pn::TextSlice::Source& Abcdef() {
    static const pn::TextSlice::Source text = std::make_shared<const std::wstring>(L"abcdef");
    return text;
}

}  // namespace

TEST(slices_are_cut_at_the_source_end) {
    constexpr std::size_t all = pn::TextSlice::npos;
    // Offset and length count characters of the source. {4, 10} asks for ten characters but only
    // "ef" remains, so the slice is cut to two; an offset at or past 6 gives an empty slice and no
    // error.
    const pntest::Case<std::tuple<std::size_t, std::size_t>, const wchar_t*> cases[] = {
        {"inside", {1, 3}, L"bcd"},
        {"to the end", {2, 4}, L"cdef"},
        {"past the end", {4, 10}, L"ef"},
        {"the rest", {3, all}, L"def"},
        {"whole", {0, 6}, L"abcdef"},
        {"nothing", {2, 0}, L""},
        {"at the end", {6, 1}, L""},
        {"beyond the end", {7, 1}, L""},
        {"far beyond", {all, all}, L""},
    };
    // The view is copied into a string because the slice is a temporary and is gone when the
    // lambda returns.
    check_cases(cases, [](std::size_t offset, std::size_t length) {
        return std::wstring(pn::TextSlice(Abcdef(), offset, length).view());
    });
    ok(pn::TextSlice(pn::TextSlice::Source(), 0, 3).empty(), "a slice of no text is not empty");
    // An empty slice holds no pointer to its source, so it does not keep a large text alive for
    // nothing.
    ok(pn::TextSlice(Abcdef(), 6, 1).source() == nullptr, "an empty slice holds its text");
}

TEST(substr_stays_inside_the_value) {
    // The value is "bcde", starting at offset 1 of the source. Positions given to substr count
    // from the value's own start, so {1, 2} is "cd", and {3, 5} stops at "e" although the source
    // goes on with "f".
    const pn::TextSlice bcde(Abcdef(), 1, 4);
    const pntest::Case<std::tuple<std::size_t, std::size_t>, const wchar_t*> cases[] = {
        {"inside", {1, 2}, L"cd"},
        {"the rest", {2, pn::TextSlice::npos}, L"de"},
        {"past its end, not the text's", {3, 5}, L"e"},
        {"at its end", {4, 1}, L""},
        {"beyond", {9, 1}, L""},
    };
    check_cases(cases, [&](std::size_t pos, std::size_t count) { return std::wstring(bcde.substr(pos, count).view()); });
    ok(bcde.substr(1, 2).source() == Abcdef().get(), "substr copied the text");
}

TEST(values_read_like_strings) {
    const std::wstring text = L"{\\rtf1 x}";
    const pn::TextSlice owned = text;
    const pn::TextSlice fromLiteral = L"{\\rtf1 x}";
    const pn::TextSlice fromView = std::wstring_view(text);
    // Offset 4 skips "RTF=", and the nine characters from there are {\rtf1 x}, without the line
    // end. The same checks can then run on this slice as on the three values built directly from a
    // text.
    const pn::TextSlice slice(std::make_shared<const std::wstring>(L"RTF={\\rtf1 x}\n"), 4, 9);
    const pn::TextSlice* const values[] = {&owned, &fromLiteral, &fromView, &slice};
    for (const pn::TextSlice* v : values) {
        ok(*v == text && *v == L"{\\rtf1 x}" && *v == std::wstring_view(text) && *v == owned && L"{\\rtf1 x}" == *v,
           "'%s' compares unequal", pntest::Show(*v).c_str());
        // The second text is the value without its closing brace, so a comparison that stops at
        // the shorter length would fail here.
        ok(*v != L"{\\rtf1 y}" && *v != L"{\\rtf1 x" && *v != pn::TextSlice(), "'%s' equals another text",
           pntest::Show(*v).c_str());
        ok(v->size() == 9 && !v->empty() && v->str() == text && (*v)[7] == L'x', "'%s': size %zu",
           pntest::Show(*v).c_str(), v->size());
        // Counting from 0, the x is at 7, so find gives positions within the value; in the slice's
        // source that character is at 11.
        ok(v->find(L"x") == 7 && v->find(L'z') == pn::TextSlice::npos && v->find_first_of(L"\r\n") == std::wstring::npos,
           "'%s': find", pntest::Show(*v).c_str());
    }
    const pn::TextSlice empty;
    ok(empty.empty() && empty.size() == 0 && empty == L"" && empty.str().empty() && empty.source() == nullptr,
       "an empty value is not empty");
    ok(pn::TextSlice(std::wstring()).source() == nullptr, "an empty text was allocated");
    // Characters beyond a NUL are part of the value.
    const pn::TextSlice nul = std::wstring(L"a\0b", 3);
    // A comparison that stopped at the NUL would find the three characters equal to "a".
    ok(nul.size() == 3 && nul != L"a", "a NUL ended the value");
}

TEST(copies_share_and_keep_the_text) {
    auto text = std::make_shared<std::wstring>(L"<Block0>\nRTF={\\rtf1 kept}\n");
    // "<Block0>" and its line end take 9 characters and "RTF=" takes 4, so the value starts at 13;
    // {\rtf1 kept} is 12 long.
    pn::TextSlice rtf(text, 13, 12);
    // This raw pointer owns nothing. It serves for identity checks, also after text has given up
    // its share.
    const std::wstring* const source = text.get();
    pn::TextSlice copy = rtf;
    ok(copy.source() == source && copy.data() == rtf.data(), "a copy copied the text");
    // The text's last other owner goes; the values still read it.
    text.reset();
    ok(copy == L"{\\rtf1 kept}" && rtf == copy, "a slice lost its text: '%s'", pntest::Show(copy).c_str());
    // From here copy is the last holder of the source, so clearing rtf must release only its own
    // share.
    rtf.clear();
    ok(rtf.empty() && rtf.source() == nullptr && copy == L"{\\rtf1 kept}", "clearing one value changed another");
    pn::TextSlice other = L"{\\rtf1 other}";
    // The swap moves the hold on the source along with the characters, so other now keeps the
    // first text alive and copy holds the literal's.
    other.swap(copy);
    ok(other == L"{\\rtf1 kept}" && copy == L"{\\rtf1 other}" && other.source() == source, "swap: '%s' '%s'",
       pntest::Show(other).c_str(), pntest::Show(copy).c_str());
    // Assigning a new text lets the old one go (the sanitizer reports a leak
    // or a read of freed memory otherwise).
    other = L"{\\rtf1 new}";
    ok(other == L"{\\rtf1 new}" && other.source() != source, "assigning kept the old text");
}
