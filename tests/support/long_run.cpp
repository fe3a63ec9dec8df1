/*
 * Supplies timing and memory figures, sample rich text, and a way to rerun the current executable
 * under watch. Sample text starts as RTF in SourceRtf, passes through one hidden RichEdit control
 * in EditorParagraphs, and can then be wrapped into blocks and serialised by ParagraphContentText.
 * RunThisProgramAsChild hands the child a temporary file path as its last argument, samples its
 * memory until it ends or is stopped, and reads the figures back through ReadFigures before
 * deleting the file.
 */
#include "tests/support/long_run.h"

#include "document/content_text.h"
#include "document/rtf_stream.h"
#include "editors/editor_values.h"
#include "host/module_state.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pntest {

LARGE_INTEGER Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// The counter frequency stays fixed while the system runs, so it is queried on first use and kept.
// At 10,000,000 ticks per second, a difference of 25,000 ticks gives 2.5 ms.
double Ms(LARGE_INTEGER a, LARGE_INTEGER b) {
    static LARGE_INTEGER f{};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    return static_cast<double>(b.QuadPart - a.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

unsigned long long PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc) &&
        pmc.PrivateUsage > 0)
        return pmc.PrivateUsage;
    unsigned long long total = 0;
    MEMORY_BASIC_INFORMATION mbi{};
    // Walks the address space region by region from address zero. The walk ends when VirtualQuery
    // no longer fills the whole structure, which happens past the last address it can describe.
    for (const char* at = nullptr; VirtualQuery(at, &mbi, sizeof mbi) == sizeof mbi;) {
        // Reserved but uncommitted ranges, mapped files and program images are left out, so the
        // sum stays comparable to PrivateUsage.
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += mbi.RegionSize;
        const char* next = static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize;
        // An end address that does not move forward means the addition wrapped at the top of the
        // address space; going on would loop forever.
        if (next <= at) break;
        at = next;
    }
    return total;
}

namespace {

BOOL CALLBACK CountOne(HWND, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

const char* const kWords[] = {
    "the",      "container", "scrolls",  "smoothly", "through", "every",   "block",    "of",      "rich",
    "text",     "and",       "pictures", "while",    "authors", "arrange", "chapters", "notes",   "with",
    "headings", "quotes",    "lists",    "tables",   "colour",  "fonts",   "margins",  "a",       "reader",
    "turns",    "pages",     "gently",   "towards",  "morning", "evening", "harbour",  "library", "window"};

// The seed is taken by reference, so successive calls continue one sequence instead of repeating
// the same words.
std::string Words(unsigned& seed, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        if (i) out += ' ';
        // The upper half of the seed picks the word because the low bits of such a generator
        // repeat with short periods. From seed 7 the first step gives 3429651764; shifted, that is
        // 52332, and modulo the 36 words it selects index 24, "margins".
        out += kWords[(seed >> 16) % (sizeof kWords / sizeof kWords[0])];
    }
    return out;
}

// A formatted paragraph as an author makes it.
std::string SourceRtf(int index) {
    // Multiplying by an odd constant modulo 2^32 maps different indexes to different seeds; index
    // 0 starts at 7.
    unsigned seed = static_cast<unsigned>(index) * 2654435761u + 7u;
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
        "{\\f2\\fmodern\\fcharset0 Courier New;}}{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green77\\blue187;"
        "\\red0\\green128\\blue0;}\\pard\\sa120\\f0\\fs20 ";
    // One space after an RTF control word only ends that word and is not text. The double spaces
    // after \b0, \i0 and \cf0 therefore leave one visible space between runs.
    rtf += "\\b Paragraph " + std::to_string(index) + ".\\b0  " + Words(seed, 14) + " \\i " + Words(seed, 6) +
           "\\i0  " + Words(seed, 12) + " \\cf1 " + Words(seed, 5) + "\\cf0  \\f1\\fs24 " + Words(seed, 12) +
           "\\f0\\fs20  \\cf2\\b " + Words(seed, 4) + "\\b0\\cf0  " + Words(seed, 14) + " \\f2 " + Words(seed, 3) +
           "\\f0  \\i\\cf3 " + Words(seed, 6) + "\\cf0\\i0  " + Words(seed, 12) + ".\\par}";
    return rtf;
}

}  // namespace

int CountDescendants(HWND root) {
    int n = 0;
    // EnumChildWindows also descends into children of children, so no recursion is needed; the
    // root itself is not counted.
    EnumChildWindows(root, CountOne, reinterpret_cast<LPARAM>(&n));
    return n;
}

// The vector is a copy, so sorting leaves the caller's order alone. With an even count the upper
// middle value is returned: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void SendWheelNotch(HWND wnd) {
    RECT rc{};
    GetWindowRect(wnd, &rc);
    // WM_MOUSEWHEEL carries screen coordinates, unlike most mouse messages, so the centre comes
    // from the window rectangle without conversion.
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), at);
}

std::wstring Widen(const std::string& s) {
    std::wstring out;
    out.reserve(s.size());
    // The step through unsigned char matters where char is signed: byte 0xE9 must become 0x00E9,
    // not 0xFFE9.
    for (char ch : s) out += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return out;
}

std::vector<std::wstring> EditorParagraphs(int count) {
    std::vector<std::wstring> out;
    // The window class is registered by the RichEdit library, so loading has to come before
    // CreateWindowExW.
    pn::EnsureRichEditLoaded();
    HWND edit = CreateWindowExW(0, L"RICHEDIT50W", L"", WS_POPUP | ES_MULTILINE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
    if (!edit) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pn::StreamRtfIn(edit, Widen(SourceRtf(i)));
        out.push_back(pn::RtfOnOneLine(pn::StreamRtfOut(edit)));
    }
    DestroyWindow(edit);
    return out;
}

namespace {

constexpr unsigned long long kAddressLimit = 2ull << 30;  // what a 32-bit host has

// What the child holds: the larger of its private and its resident bytes
// (Wine reports only the resident ones).
unsigned long long ChildBytes(HANDLE process) {
    // A failed query returns 0, which neither raises the recorded peak nor trips the memory limit.
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc)) return 0;
    return pmc.PrivateUsage > pmc.WorkingSetSize ? pmc.PrivateUsage : pmc.WorkingSetSize;
}

Figures ReadFigures(const wchar_t* path) {
    Figures f;
    if (FILE* in = _wfopen(path, L"r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, in)) {
            const std::string s(buf);
            const std::size_t eq = s.find('=');
            // Lines without an equals sign are skipped and a repeated key keeps its last value. A
            // value that does not start with a number is stored as 0.
            if (eq != std::string::npos) f[s.substr(0, eq)] = std::atof(s.c_str() + eq + 1);
        }
        std::fclose(in);
    }
    return f;
}

}  // namespace

ChildResult RunThisProgramAsChild(const std::wstring& arguments, int timeoutSeconds) {
    ChildResult r;
    wchar_t exe[MAX_PATH] = L"", folder[MAX_PATH] = L"", outPath[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    GetTempPathW(MAX_PATH, folder);
    // Passing 0 as the number makes the call create the empty file as well, so it has to be
    // deleted on the early return too.
    GetTempFileNameW(folder, L"pnc", 0, outPath);
    std::wstring line = L"\"" + std::wstring(exe) + L"\" " + arguments + L" \"" + outPath + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // With no separate application name, the program is taken from the first token of the line,
    // hence the quotes around its path. CreateProcessW may write into the command line, so it gets
    // the string's own buffer.
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        // The error code is read before DeleteFileW, which could replace it.
        r.failure = "could not start (error " + std::to_string(GetLastError()) + ")";
        DeleteFileW(outPath);
        return r;
    }
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(timeoutSeconds) * 1000;
    unsigned long long peak = 0;
    for (;;) {
        // This wait is both the end test and the sampling interval. Peaks between two samples go
        // unseen, and a child that ends within the first 200 ms reports a peak of 0.
        if (WaitForSingleObject(pi.hProcess, 200) == WAIT_OBJECT_0) break;
        const unsigned long long now = ChildBytes(pi.hProcess);
        if (now > peak) peak = now;
        if (now > kAddressLimit) {
            TerminateProcess(pi.hProcess, 0xE0000002);
            r.failure = "stopped at more than 2 GB";
            break;
        }
        if (GetTickCount() > deadline) {
            TerminateProcess(pi.hProcess, 0xE0000001);
            r.failure = "stopped: not done in " + std::to_string(timeoutSeconds) + " s";
            break;
        }
    }
    // TerminateProcess only starts the ending, so this gives a stopped child time to be gone
    // before its exit code and file are read. After a normal end it returns at once.
    WaitForSingleObject(pi.hProcess, 10000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    r.peakMb = static_cast<double>(peak) / (1024.0 * 1024.0);
    // A reason already set by the loop is kept, as the exit code would then only repeat the value
    // given to TerminateProcess.
    if (r.failure.empty() && code != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "ended with exit code 0x%08lx", static_cast<unsigned long>(code));
        r.failure = text;
    }
    r.figures = ReadFigures(outPath);
    DeleteFileW(outPath);
    return r;
}

std::wstring ParagraphContentText(const std::vector<std::wstring>& paragraphs) {
    pn::BlockArray blocks;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        pn::BlockRecord b = pn::DefaultBlock(static_cast<int>(i));
        b.Name = L"P" + std::to_wstring(i);
        b.RTF = paragraphs[i];
        blocks.push_back(b);
    }
    return pn::SerializeContentText(blocks);
}

std::string Narrow(const std::wstring& s) {
    // The first call only measures. The explicit length keeps a terminator out of the count and
    // lets embedded nulls through; an empty string yields 0 and returns early.
    const int n = WideCharToMultiByte(CP_ACP, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, s.c_str(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::vector<int> ParseSizes(const std::string& list) {
    std::vector<int> sizes;
    std::size_t at = 0;
    while (at < list.size()) {
        // atoi stops at the comma by itself, and entries that are not positive numbers are
        // dropped: "10,0,abc,200" gives 10 and 200.
        const int n = std::atoi(list.c_str() + at);
        if (n > 0) sizes.push_back(n);
        const std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return sizes;
}

}  // namespace pntest
