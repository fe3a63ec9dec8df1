// Conversion between the plug-in's UTF-16 text and single-byte ANSI text in
// the system code page, the form text has at the host boundary and in the
// RTF stream of a rich-text control.
#pragma once

#include <string>
#include <string_view>

namespace pn {

// A text that cannot be converted gives the empty text.
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view text);
std::wstring FromAnsi(const char* text);  // null gives the empty text

}  // namespace pn
