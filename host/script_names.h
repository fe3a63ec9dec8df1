// Which subroutine names may be embedded in a host script line. Window-free.
#pragma once

#include <string>
#include <string_view>

namespace pn {

// The name as the host will receive it (ANSI bytes). Empty names, double
// quotes and control characters (C0, DEL) are refused: any of them could end
// the quoted name and let the rest of the text run as script.
bool IsSafeScriptName(std::string_view ansiName);

// The same test on UTF-16 text before conversion: quotes, C0/C1 controls and
// the Unicode line and paragraph separators.
bool IsSafeScriptName(std::wstring_view name);

}  // namespace pn
