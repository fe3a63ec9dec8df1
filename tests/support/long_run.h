// What the benchmarks and the long runs share: clocks, the process's memory
// and windows, and realistic rich text as the block editor stores it.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace pntest {

LARGE_INTEGER Now();
// Milliseconds from a to b, both read with Now().
double Ms(LARGE_INTEGER a, LARGE_INTEGER b);

// Committed private memory of this process. Wine leaves PrivateUsage at 0
// (it reports swap there), so it is then summed from the address space.
unsigned long long PrivateBytes();

// Every window under `root`: scroll host, block hosts, text windows, bars.
int CountDescendants(HWND root);

double Median(std::vector<double> v);

// One wheel notch towards the user, with the cursor inside the window.
void SendWheelNotch(HWND wnd);

// Bytes 0-255 as the code points of the same numbers.
std::wstring Widen(const std::string& s);

// `count` paragraphs of about 1 KB as the block editor stores them: an
// author's formatting (three fonts, a colour table, bold, italic and
// coloured runs, a size change) streamed out by the RichEdit control and put
// on one line. Each paragraph differs. Empty when no RichEdit window can be
// made.
std::vector<std::wstring> EditorParagraphs(int count);

// A content text of one text block per paragraph, named P0, P1, ..., as the
// block editor writes it.
std::wstring ParagraphContentText(const std::vector<std::wstring>& paragraphs);

// Text in the ANSI code page, as the host hands its parameters over.
std::string Narrow(const std::wstring& s);

// The positive numbers of a comma-separated list ("10,1000,10000").
std::vector<int> ParseSizes(const std::string& list);

// Named figures a child run hands back: one "key=value" line each.
using Figures = std::map<std::string, double>;

struct ChildResult {
    Figures figures;      // what the child wrote, also when it failed later
    std::string failure;  // empty when the child ended normally
    double peakMb = 0;
};

// Runs this program again with `arguments` and the path of a figure file
// after them, and waits for it at most `timeoutSeconds`, watching its memory.
// A child that runs over the time or beyond what a 32-bit host has is
// stopped. The child writes the file (key=value lines) as it goes, so a
// crash loses only what it had not written yet.
ChildResult RunThisProgramAsChild(const std::wstring& arguments, int timeoutSeconds);

}  // namespace pntest
