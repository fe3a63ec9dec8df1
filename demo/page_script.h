// Demo page scripts: a small line format that builds a page of named
// rectangles, draws the pictures it shows, sets host variables, declares
// subroutines and runs actions through _nbExecAction, as a publication's page
// would. The format is described in the README ("Demo page scripts").
#pragma once

#include "demo/stand_in_host.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace demo {

// One line of a script, split into its command word and arguments.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;  // for an action: its parameters
};

struct PageScript {
    std::vector<ScriptLine> lines;
    std::map<std::string, std::string> contents;  // content texts by id, LF line ends
    std::vector<std::string> errors;              // "line N: why"
};

// Window-free reading: comments, "content ... end" sections, parameters split
// at "|" and trimmed unless quoted.
PageScript ParsePageScript(const std::string& text);

// A content text in the one-line form an action parameter carries.
std::string ContentParameterForm(const std::string& content);

// Runs a parsed script against the host. Pictures are written to `outDir`,
// which a parameter names as "{out}". Every action line, its result, every
// host variable the plug-in writes and every subroutine it calls are printed
// to `log`. Returns the number of lines that could not run (unknown command
// or action, bad numbers); an action's result of 0 is printed, not counted.
int RunPageScript(host::StandInHost& h, const PageScript& script, const std::wstring& outDir, std::FILE* log);

// Writes 32-bit top-down BGRA pixels as a PNG through GDI+ (loaded on first use).
bool WritePng(const std::wstring& path, int width, int height, const std::vector<unsigned>& pixels);

// What a window's client area shows on screen, as a PNG.
bool SaveWindowPng(HWND wnd, const std::wstring& path);

}  // namespace demo
