// A guard for rich text handed to the RichEdit control. Window-free.
#pragma once

#include <string>
#include <string_view>

namespace pn {

// Groups nested deeper than this are flattened before streaming in. RichEdit
// output nests a handful of levels; Wine's RichEdit reader crashes the process
// beyond 32, and content can come from outside the author's hands.
constexpr int kMaxRtfGroupDepth = 30;

// The RTF with the braces of every group deeper than `maxDepth` removed (the
// group's content stays, in the enclosing group); a removed brace that ended a
// control word is replaced by a space, so the word still ends there. Escaped
// braces, escaped backslashes and the data of \binN are left alone. Text
// within the limit is returned unchanged.
std::wstring LimitRtfGroupDepth(std::wstring_view rtf, int maxDepth = kMaxRtfGroupDepth);

}  // namespace pn
