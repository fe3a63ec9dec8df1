// The table of cases most window-free tests are: rows of {name, input,
// expected}, one function that turns an input into the actual value, and one
// loop whose failure message prints the name, the input, the expected and
// the actual value. An input of several values is a std::tuple (or pair),
// handed to the function as separate arguments.
#pragma once

#include "tests/support/check.h"

#include <concepts>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace pntest {

template <typename Input, typename Expected>
struct Case {
    const char* name;
    Input input;
    Expected expected;
};

// A value as a failure message shows it: texts quoted and escaped, numbers
// in decimal, several values in parentheses.
inline std::string ShowValue(const std::string& text) { return "'" + Show(text) + "'"; }
inline std::string ShowValue(const std::wstring& text) { return "'" + Show(text) + "'"; }
inline std::string ShowValue(std::string_view text) { return ShowValue(std::string(text)); }
inline std::string ShowValue(std::wstring_view text) { return ShowValue(std::wstring(text)); }
inline std::string ShowValue(const char* text) { return text ? ShowValue(std::string(text)) : "null"; }
inline std::string ShowValue(const wchar_t* text) { return text ? ShowValue(std::wstring(text)) : "null"; }
inline std::string ShowValue(bool value) { return value ? "true" : "false"; }

template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
std::string ShowValue(T value) {
    if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    else
        return std::to_string(value);
}

template <std::floating_point T>
std::string ShowValue(T value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

template <typename T>
concept TupleLike = requires { std::tuple_size<T>::value; };

template <TupleLike T>
std::string ShowValue(const T& values) {
    std::string text = "(";
    std::apply(
        [&text](const auto&... v) {
            bool first = true;
            ((text += (first ? "" : ", ") + ShowValue(v), first = false), ...);
        },
        values);
    return text + ")";
}

namespace detail {

// Character pointers compare as the texts they point to.
template <typename T>
decltype(auto) Comparable(const T& value) {
    if constexpr (std::is_convertible_v<const T&, const wchar_t*> && !std::is_class_v<T>)
        return std::wstring_view(value ? static_cast<const wchar_t*>(value) : L"");
    else if constexpr (std::is_convertible_v<const T&, const char*> && !std::is_class_v<T>)
        return std::string_view(value ? static_cast<const char*>(value) : "");
    else
        return (value);
}

template <typename Fn, typename Input>
auto ActualOf(Fn& actualOf, const Input& input) {
    if constexpr (TupleLike<Input>)
        return std::apply(actualOf, input);
    else
        return actualOf(input);
}

}  // namespace detail

// Checks every row: `actualOf(input)` must equal `expected`. `where`, when not
// null, starts every failure message (for a table run more than once).
// Returns whether every row held.
template <typename Input, typename Expected, std::size_t N, typename Fn>
bool CheckCases(const char* file, int line, const char* where, const Case<Input, Expected> (&cases)[N], Fn actualOf) {
    bool all = true;
    for (const Case<Input, Expected>& c : cases) {
        const auto actual = detail::ActualOf(actualOf, c.input);
        const bool same = detail::Comparable(actual) == detail::Comparable(c.expected);
        std::string label = where ? std::string(where) + ", " : std::string();
        if (c.name && *c.name) label += std::string(c.name) + ": ";
        all &= Check(same, file, line, "%sinput %s gave %s, expected %s", label.c_str(), ShowValue(c.input).c_str(),
                     ShowValue(actual).c_str(), ShowValue(c.expected).c_str());
    }
    return all;
}

}  // namespace pntest

#define check_cases(cases, ...) ::pntest::CheckCases(__FILE__, __LINE__, nullptr, cases, __VA_ARGS__)
#define check_cases_in(where, cases, ...) ::pntest::CheckCases(__FILE__, __LINE__, where, cases, __VA_ARGS__)
