// The group-depth limiter in front of the RichEdit control: whatever it
// returns must hold no group deeper than the limit as an RTF reader splits it
// into words, symbols and \bin data, and it may only have taken out braces
// (or put the space that ends a control word in a brace's place).
// The first input byte picks the limit.
#include "document/rtf_depth.h"
#include "fuzz/fuzz_support.h"

#include <cwchar>
#include <string>

namespace {

std::wstring Without(const std::wstring& text, const wchar_t* chars) {
    std::wstring out;
    for (wchar_t c : text)
        if (!std::wcschr(chars, c)) out += c;
    return out;
}

std::size_t Count(const std::wstring& text, const wchar_t* chars) {
    return text.size() - Without(text, chars).size();
}

// Whether `out` is `in` with some "{" and "}" taken out or turned into
// spaces, and nothing else.
bool OnlyBracesRemoved(const std::wstring& in, const std::wstring& out) {
    if (Without(in, L"{} ") != Without(out, L"{} ")) return false;
    const std::size_t removed = Count(in, L"{}") - Count(out, L"{}");
    const std::size_t spaces = Count(out, L" ") - Count(in, L" ");
    return Count(out, L"{}") <= Count(in, L"{}") && Count(out, L" ") >= Count(in, L" ") && spaces <= removed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // 0 ... 40 around the real limit of 30, or the real one.
    const int limit = data[0] < 205 ? data[0] % 41 : pn::kMaxRtfGroupDepth;
    const std::wstring rtf = pnfuzz::InputText(data + 1, size - 1);
    const std::wstring limited = pn::LimitRtfGroupDepth(rtf, limit);
    const std::string depth = "limit " + std::to_string(limit);

    if (!OnlyBracesRemoved(rtf, limited))
        pnfuzz::Fail("more than braces removed", rtf, depth, pnfuzz::Printable(limited));
    // Limiting again removes nothing exactly when no group of the result is
    // deeper than the limit.
    const std::wstring again = pn::LimitRtfGroupDepth(limited, limit);
    if (again != limited)
        pnfuzz::Fail("the result still holds groups deeper than the limit", rtf,
                     depth + ": " + pnfuzz::Printable(limited), pnfuzz::Printable(again));
    // A limit no text can reach changes nothing.
    const std::wstring whole = pn::LimitRtfGroupDepth(rtf, static_cast<int>(rtf.size()) + 1);
    if (whole != rtf) pnfuzz::Fail("text within the limit changed", rtf, pnfuzz::Printable(rtf), pnfuzz::Printable(whole));
    return 0;
}
