// The number rule, trimming and the colour rule that every parameter and
// content field is read with, checked by how their results must relate: the
// narrow and the wide reader agree, what is written reads back the same, and
// leading blanks, a sign or a trailing stop change the value as they must.
#include "document/content_text.h"
#include "document/text_values.h"
#include "fuzz/fuzz_support.h"

#include <string>

namespace {

std::string Num(std::int32_t v) { return std::to_string(v); }

// The report needs both texts: the input reproduces the failure, while the other is the variant
// that was actually read.
void ExpectNumber(const char* what, const std::wstring& input, const std::wstring& text, std::int32_t expected) {
    const std::int32_t got = pn::ReadNumber(text);
    if (got != expected)
        pnfuzz::Fail(what, input, "'" + pnfuzz::Printable(text) + "' = " + Num(expected), Num(got));
}

// Digits are taken from the lowest up and inserted in front, so 10 in base 2 gives 1010. The loop
// runs at least once, which makes 0 come out as "0" rather than empty. The base must lie between 2
// and 16 to suit the digit table.
std::wstring Digits(std::uint32_t v, unsigned base) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out;
    do {
        out.insert(out.begin(), kDigits[v % base]);
        v /= base;
    } while (v);
    return out;
}

void CheckNumber(const std::wstring& text, const std::string& narrow) {
    const std::int32_t n = pn::ReadNumber(text);
    // The explicit view selects the narrow reader and passes the full length, so a NUL byte inside
    // the input reaches it as it reaches the wide one.
    const std::int32_t fromNarrow = pn::ReadNumber(std::string_view(narrow));
    if (fromNarrow != n) pnfuzz::Fail("narrow and wide readers differ", text, Num(n), Num(fromNarrow));

    // The unsigned form gives negative numbers a bit pattern to write: -1 becomes $FFFFFFFF and
    // must read back as -1. It also lets the sign check below negate by wrapping, so -2147483648
    // expects itself instead of overflowing.
    const auto u = static_cast<std::uint32_t>(n);
    ExpectNumber("decimal text does not read back", text, pn::ToDecimal(n), n);
    ExpectNumber("hexadecimal text does not read back", text, L"$" + Digits(u, 16), n);
    ExpectNumber("binary text does not read back", text, L"%" + Digits(u, 2), n);
    ExpectNumber("leading blanks changed the value", text, L" \t " + text, n);
    // The letter z is no digit in decimal, hexadecimal or binary, so it must end the number
    // whichever form the text uses.
    ExpectNumber("a letter after the number changed it", text, text + L"z", n);
    // A sign in front of a text that starts with its digits negates it.
    if (!text.empty() && text[0] != L' ' && text[0] != L'\t' && text[0] != L'+' && text[0] != L'-')
        ExpectNumber("a minus sign did not negate", text, L"-" + text, static_cast<std::int32_t>(0u - u));
}

void CheckTrim(const std::wstring& text) {
    const std::wstring_view t = pn::TrimSpaces(text);
    const bool edgeSpace = !t.empty() && (t.front() == L' ' || t.back() == L' ');
    const std::size_t lead = text.find_first_not_of(L' ');
    // An empty result is right only for a text of nothing but spaces. Otherwise the result must
    // sit at the first non-space with only spaces after it: in "  ab " it starts at 2, and the
    // search from 4 finds nothing else. Tabs count as content here and must be kept.
    const bool inPlace = t.empty() ? text.find_first_not_of(L' ') == std::wstring::npos
                                   : text.compare(lead, t.size(), t) == 0 &&
                                         text.find_first_not_of(L' ', lead + t.size()) == std::wstring::npos;
    if (edgeSpace || !inPlace) pnfuzz::Fail("trimming", text, "the text without outer spaces", pnfuzz::Printable(std::wstring(t)));
}

void CheckColour(const std::wstring& text) {
    const pn::ColorRef c = pn::ParseHexColor(text);
    if (c > 0xFFFFFFu) pnfuzz::Fail("colour beyond 24 bits", text, "<= FFFFFF", Num(static_cast<std::int32_t>(c)));
    const std::wstring hex = pn::ColorToHex(c);
    const bool form = hex.size() == 6 && hex.find_first_not_of(L"0123456789ABCDEF") == std::wstring::npos;
    if (!form) pnfuzz::Fail("colour text is not six upper-case hex digits", text, "RRGGBB", pnfuzz::Printable(hex));
    // The colour values are compared, not the texts, since the input may be malformed or spelled
    // differently from the six digits written for it.
    if (pn::ParseHexColor(hex) != c)
        pnfuzz::Fail("colour text does not read back", text, pnfuzz::Printable(hex),
                     pnfuzz::Printable(pn::ColorToHex(pn::ParseHexColor(hex))));
    if (pn::ParseHexColor(L"  " + text + L" ") != c)
        pnfuzz::Fail("outer spaces changed the colour", text, pnfuzz::Printable(hex),
                     pnfuzz::Printable(pn::ColorToHex(pn::ParseHexColor(L"  " + text + L" "))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = pnfuzz::InputText(data, size);
    // The length is passed explicitly so that NUL bytes stay in the string and both readers see
    // the same characters.
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    CheckNumber(text, narrow);
    CheckTrim(text);
    CheckColour(text);
    return 0;
}
