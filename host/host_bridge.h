// The bridge to the host's services: parameter texts, ANSI conversion, host
// variables, script lines and object lookup. Everything above this layer works
// with UTF-16 text only.
#pragma once

// The conversion, which the RTF stream shares, is part of the bridge's
// interface.
#include "document/ansi_text.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace pn {

// A parameter array: one 32-bit cell per registered parameter, each the
// address of a GlobalAlloc'd ANSI text owned by the host, or 0.
using ParamArray = char**;

std::wstring ReadParamString(ParamArray params, int index);
// Design time only: frees the old text with GlobalFree and hands the host a
// new host string (0 when the allocation fails).
void WriteParamString(ParamArray params, int index, const std::wstring& text);

// A NUL-terminated ANSI copy in a GMEM_FIXED | GMEM_ZEROINIT block, or null.
char* MakeHostString(std::wstring_view text);

std::wstring GetHostVar(const std::wstring& name);
void SetHostVar(const std::wstring& name, const std::wstring& value);
void RunHostScript(const std::wstring& line);
HWND GetObjectHWND(const std::wstring& name);

// "[name]" unless the name already starts with "[".
std::wstring BracketVariableName(const std::wstring& name);

// A subroutine name is embedded between double quotes in a script line, so a
// name that could close the quotes or start a new line (a quote or a control
// character, also one that the ANSI conversion produces) must never be sent.
bool IsSendableSubroutineName(const std::wstring& name);

// Sets `variable` to `value` and runs GoSub "sub", both only when the name
// passes the check above. Returns whether the call was made.
bool CallHostSubroutine(const std::wstring& variable, const std::wstring& value, const std::wstring& sub);

}  // namespace pn
