/*
 * Two overloads scan a name unit by unit and refuse it at the first forbidden one.
 */
#include "host/script_names.h"

namespace pn {

bool IsSafeScriptName(std::string_view ansiName) {
    if (ansiName.empty()) return false;
    for (const char ch : ansiName) {
        // Where char is signed, a byte such as 0xE9 would be negative and fail the 0x20 test as a
        // control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool IsSafeScriptName(std::wstring_view name) {
    if (name.empty()) return false;
    for (const wchar_t ch : name) {
        const auto c = static_cast<unsigned>(ch);
        if (c == L'"' || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return false;
    }
    return true;
}

}  // namespace pn
