// What the content text fuzzers share: turning the input into text, and
// stopping with a readable report when a property fails.
#pragma once

#include "tests/support/literal_content_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pnfuzz {

// One character per input byte, so the seed files are plain text.
inline std::wstring InputText(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<wchar_t>(data[i]));
    return text;
}

inline std::string Printable(std::wstring_view text) {
    std::string out;
    for (wchar_t c : text) {
        if (c == L'\n') out += "\\n";
        else if (c == L'\r') out += "\\r";
        else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else out += "\\x" + std::to_string(static_cast<unsigned long>(c));
    }
    return out;
}

[[noreturn]] inline void Fail(const char* what, const std::wstring& input, const std::string& expected,
                              const std::string& actual) {
    std::fprintf(stderr, "%s\ninput: %s\nexpected: %s\nactual:   %s\n", what, Printable(input).c_str(),
                 expected.c_str(), actual.c_str());
    std::abort();
}

inline void ExpectSameBlocks(const char* what, const std::wstring& input, const pn::BlockArray& expected,
                             const pn::BlockArray& actual) {
    const std::string e = pnlit::Describe(expected);
    const std::string a = pnlit::Describe(actual);
    if (e != a) Fail(what, input, e, a);
}

}  // namespace pnfuzz
