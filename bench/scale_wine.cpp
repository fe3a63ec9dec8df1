// What a container of many text blocks costs. For each size it loads that
// many text blocks of realistic rich text (about 1 KB each, written by the
// RichEdit stream-out as the block editor stores it) through Panelora.dll,
// and the same paragraphs into one RICHEDIT50W control, and prints the load
// times until the page's queue is idle, their ratio, one wheel notch and one
// "pagedown" (each the median of a few), the live windows and the private
// bytes per block. Then it times measuring 1,000 paragraphs through the
// layout against a text window per block.
//
// The container measures the texts beyond its view in idle slices, so two
// more times are printed for it, both from the start of the pnEditBlocks
// action: the first paint, until the thread's queue holds nothing but timer
// messages (the action has returned and every window of the page has had
// its WM_PAINT: Windows sends WM_PAINT only when nothing else is queued, and
// the idle slices run on timers, which come after paints); and measured,
// until the last text is measured and the bar has its exact range. The
// private bytes are counted once everything is measured.
//
// One RICHEDIT50W with the paragraphs of more than --richedit-max blocks
// (20,000 unless told) does not finish in any useful time, so those rows
// skip it and say so.
//
// Every size runs in a child process of this program, so a size that crashes
// or outgrows a 32-bit process loses only its own row.
//
//   bench_scale_wine.exe [--max N] [--sizes 10,100,...] [--timeout SECONDS] [--richedit-max N]
#include "container/container_instance.h"
#include "container/content_loading.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_geometry.h"
#include "container/text_measure.h"
#include "container/text_windows.h"
#include "demo/stand_in_host.h"
#include "document/ansi_text.h"
#include "document/content_text.h"
#include "document/rtf_stream.h"
#include "editors/editor_values.h"
#include "host/action_table.h"
#include "host/module_state.h"
#include "tests/support/long_run.h"

#include <psapi.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using pntest::CountDescendants;
using pntest::EditorParagraphs;
using pntest::Median;
using pntest::Narrow;
using pntest::ParseSizes;
using pntest::Ms;
using pntest::Now;
using pntest::PrivateBytes;
using pntest::SendWheelNotch;
using pntest::Widen;

constexpr int kRectWidth = 420;
constexpr int kRectHeight = 500;
constexpr int kMeasureParagraphs = 1000;

// Dispatches until the thread's queue has nothing left, paints included.
void PumpUntilIdle() {
    const DWORD deadline = GetTickCount() + 600000;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
        if (GetTickCount() > deadline) break;
    }
}

// Dispatches everything but timer messages until nothing else is queued:
// then every window that was invalid has painted.
void PumpUntilPainted() {
    const DWORD deadline = GetTickCount() + 600000;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
           PeekMessageW(&m, nullptr, WM_TIMER + 1, 0xFFFFFFFFu, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
        if (GetTickCount() > deadline) break;
    }
}

// Pumps until the container has measured every text in its idle slices.
void WaitForMeasures(const pn::ContainerInstance* c, DWORD limitMs) {
    const DWORD deadline = GetTickCount() + limitMs;
    while (c && !pn::TextMeasuresComplete(*c) && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        PumpUntilIdle();
    }
}

// Pumps until the container has made the windows of the blocks around the
// view, which it does in idle slices after the view has painted; returns the
// milliseconds that took.
double WaitForMargin(const pn::ContainerInstance* c) {
    const LARGE_INTEGER a = Now();
    const DWORD deadline = GetTickCount() + 10000;
    while (c && c->RealisePending && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        PumpUntilIdle();
    }
    return Ms(a, Now());
}

// --- The child runs ---------------------------------------------------------

using pntest::ChildResult;
using pntest::Figures;

constexpr int kStepRepeats = 11;

Figures RunBlocks(int count, DWORD limitMs) {
    Figures f;
    std::vector<std::wstring> paragraphs = EditorParagraphs(count);
    double rtfBytes = 0;
    for (const std::wstring& p : paragraphs) rtfBytes += static_cast<double>(p.size());
    f["rtf_bytes"] = paragraphs.empty() ? 0 : rtfBytes / static_cast<double>(paragraphs.size());
    // The host's parameter cells exist before it runs the action, so they are
    // made before the clock starts; the bench's own copy goes once the cell
    // has it (at 100,000 blocks each copy is over 100 MB of a 32-bit process).
    host::ParamBlock params;
    params.Set(0, "Story");
    {
        const std::string content =
            Narrow(pn::EncodeContentParameter(pntest::ParagraphContentText(paragraphs)));
        // The paragraphs are in the parameter now; at 100,000 blocks their
        // 200 MB would be missed by the load.
        std::vector<std::wstring>().swap(paragraphs);
        params.Set(1, content);
    }

    host::StandInHost h;
    if (!host::StartHost(h)) return f;
    h.CreatePage(kRectWidth + 20, kRectHeight + 20);
    HWND rect = h.AddRectangle("Story", 10, 10, kRectWidth, kRectHeight);
    h.Exec(pn::kCreateContainer, {"Story", "Vertical", "Vertical", "0", "8"});
    PumpUntilIdle();

    const unsigned long long before = PrivateBytes();
    const LARGE_INTEGER t0 = Now();
    h.Exec(pn::kEditBlocks, params);
    PumpUntilPainted();
    f["first_paint_ms"] = Ms(t0, Now());
    auto* c = rect ? static_cast<pn::ContainerInstance*>(GetPropW(rect, L"PN_INST")) : nullptr;
    f["measured_at_paint"] = c ? c->MeasuredBlocks : 0;
    PumpUntilIdle();
    const LARGE_INTEGER t1 = Now();
    f["load_ms"] = Ms(t0, t1);
    // With the container's measuring window and its message-only parent.
    f["load_margin_ms"] = WaitForMargin(c);
    WaitForMeasures(c, limitMs);
    f["measured_ms"] = c && pn::TextMeasuresComplete(*c) ? Ms(t0, Now()) : -1;
    const unsigned long long after = PrivateBytes();
    f["bytes_per_item"] = count ? static_cast<double>(after - before) / count : 0;
    {
        // The least any reader can spend on the parameter: finding its end
        // and turning it into UTF-16 once, into memory the process has not
        // touched yet (as the reader's own copy is).
        const LARGE_INTEGER p0 = Now();
        const char* cell = params.cell(1);
        const int bytes = static_cast<int>(std::strlen(cell));
        wchar_t* wide = static_cast<wchar_t*>(
            VirtualAlloc(nullptr, (static_cast<SIZE_T>(bytes) + 1) * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        const int converted = wide ? MultiByteToWideChar(CP_ACP, 0, cell, bytes, wide, bytes) : 0;
        f["floor_ms"] = converted > 0 || bytes == 0 ? Ms(p0, Now()) : -1;
        if (wide) VirtualFree(wide, 0, MEM_RELEASE);
    }
    {
        // What the first paint spent before any layout: the parameter turned
        // into UTF-16, decoded and parsed, as pnEditBlocks does. Timed after
        // the bytes are counted, which its memory would otherwise go into.
        const LARGE_INTEGER p0 = Now();
        const pn::PreparedContent parsed = pn::PrepareContentParameter(pn::FromAnsi(params.cell(1)));
        f["parse_ms"] = Ms(p0, Now());
    }

    f["windows"] = CountDescendants(rect) + (c && c->Measurer && c->Measurer->HasWindow() ? 2 : 0);

    if (c && c->ScrollHostWnd) {
        f["blocks"] = c->BlockCount();
        f["content_height"] = c->ContentHeight;
        // Each notch and page starts at the top and is timed until the view
        // has painted: then every size makes the same move over the same
        // first blocks (at 10 blocks a page from further down would meet the
        // end and do nothing). The idle slices that then give windows to the
        // blocks around the new view are timed apart. The median of several:
        // one figure of a loaded machine is mostly the other programs.
        std::vector<double> wheel, wheelMargin, page, pageMargin;
        auto timeFromTop = [&](auto step, std::vector<double>& times, std::vector<double>& margins) {
            for (int i = 0; i < kStepRepeats; ++i) {
                h.Exec(pn::kSetScrollPos, {"Story", "top", ""});
                PumpUntilIdle();
                WaitForMargin(c);
                const LARGE_INTEGER a = Now();
                step();
                PumpUntilPainted();
                times.push_back(Ms(a, Now()));
                margins.push_back(WaitForMargin(c));
            }
        };
        timeFromTop([&] { SendWheelNotch(c->ScrollHostWnd); }, wheel, wheelMargin);
        f["after_wheel"] = c->ScrollY;
        timeFromTop([&] { h.Exec(pn::kSetScrollPos, {"Story", "pagedown", ""}); }, page, pageMargin);
        f["wheel_ms"] = Median(wheel);
        f["wheel_margin_ms"] = Median(wheelMargin);
        f["pagedown_ms"] = Median(page);
        f["page_margin_ms"] = Median(pageMargin);
        f["after_pagedown"] = c->ScrollY;
    }
    h.Exec(pn::kDestroyAll, {"*"});
    h.DestroyPage();
    h.Message(2);
    h.Unload();
    return f;
}

DWORD CALLBACK StreamChunk(DWORD_PTR cookie, LPBYTE dest, LONG wanted, LONG* delivered) noexcept {
    auto* s = reinterpret_cast<std::pair<const std::string*, std::size_t>*>(cookie);
    std::size_t n = s->first->size() - s->second;
    if (n > static_cast<std::size_t>(wanted)) n = static_cast<std::size_t>(wanted);
    if (n) std::memcpy(dest, s->first->data() + s->second, n);
    s->second += n;
    *delivered = static_cast<LONG>(n);
    return 0;
}

// The same paragraphs in one document (the first one's font and colour
// tables, every paragraph's body) streamed into one control that has the
// block text windows' style and the container's size.
Figures RunOneRichEdit(int count) {
    Figures f;
    const std::vector<std::wstring> paragraphs = EditorParagraphs(count);
    std::string document;
    for (const std::wstring& p : paragraphs) {
        const std::string rtf = Narrow(p);
        const std::size_t body = rtf.find("\\pard");
        const std::size_t end = rtf.rfind('}');
        if (body == std::string::npos || end == std::string::npos || end < body) continue;
        if (document.empty()) document = rtf.substr(0, body);
        document += rtf.substr(body, end - body);
    }
    document += "}";

    host::StandInHost h;
    HWND page = h.CreatePage(kRectWidth + 20, kRectHeight + 20);
    pn::EnsureRichEditLoaded();
    HWND edit = CreateWindowExW(0, L"RICHEDIT50W", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 10, 10,
                                kRectWidth, kRectHeight, page, nullptr, nullptr, nullptr);
    if (!edit) return f;
    PumpUntilIdle();

    const unsigned long long before = PrivateBytes();
    const LARGE_INTEGER t0 = Now();
    std::pair<const std::string*, std::size_t> state{&document, 0};
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
    es.pfnCallback = StreamChunk;
    SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
    PumpUntilIdle();
    const LARGE_INTEGER t1 = Now();
    const unsigned long long after = PrivateBytes();
    f["load_ms"] = Ms(t0, t1);
    f["bytes_per_item"] = count ? static_cast<double>(after - before) / count : 0;

    std::vector<double> wheel, pages;
    for (int i = 0; i < kStepRepeats; ++i) {
        SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
        PumpUntilIdle();
        LARGE_INTEGER a = Now();
        SendWheelNotch(edit);
        PumpUntilIdle();
        wheel.push_back(Ms(a, Now()));
    }
    for (int i = 0; i < kStepRepeats; ++i) {
        SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
        PumpUntilIdle();
        LARGE_INTEGER a = Now();
        SendMessageW(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
        PumpUntilIdle();
        pages.push_back(Ms(a, Now()));
    }
    f["wheel_ms"] = Median(wheel);
    f["pagedown_ms"] = Median(pages);
    DestroyWindow(edit);
    h.DestroyPage();
    return f;
}

// What a block's own text window reports, asked as the block host answers
// (container/block_host.cpp stores the height in "PN_MeasH").
int TextWindowHeight(HWND text, const pn::BlockRecord& b, int width) {
    const int textWidth = pn::VerticalTextWidth(b, width);
    SetWindowPos(text, nullptr, b.Pad[0], b.Pad[1], textWidth, 10000, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessageW(text, EM_SETTARGETDEVICE, 0, 0);
    SetPropW(text, L"PN_MeasH", nullptr);
    SendMessageW(text, EM_REQUESTRESIZE, 0, 0);
    const int height = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(text, L"PN_MeasH")));
    RemovePropW(text, L"PN_MeasH");
    return height;
}

// Measuring through a text window per block (each created, filled and asked
// for its height, as the layout measured before the measurer) against the
// layout, which measures with the container's one measuring window.
Figures RunMeasure(int count) {
    Figures f;
    const std::vector<std::wstring> paragraphs = EditorParagraphs(count);
    host::StandInHost h;
    h.CreatePage(kRectWidth + 20, kRectHeight + 20);
    HWND rect = h.AddRectangle("Story", 10, 10, kRectWidth, kRectHeight);
    pn::EnsureRichEditLoaded();
    pn::ContainerInstance* c = pn::CreateContainerInstance(rect, L"");
    if (!c) return f;
    c->ScrollbarMode = 2;
    c->BlockGap = 8;
    c->Blocks = pn::ParseContentText(pntest::ParagraphContentText(paragraphs));
    PumpUntilIdle();

    // The width the layout will measure at: the client width beside the bar.
    ShowScrollBar(c->ScrollHostWnd, SB_VERT, TRUE);
    RECT client{};
    GetClientRect(c->ScrollHostWnd, &client);
    std::vector<int> heights;
    LARGE_INTEGER a = Now();
    for (pn::BlockRecord& b : c->Blocks) {
        pn::CreateBlockWindows(*c, b);
        heights.push_back(b.TextWnd ? TextWindowHeight(b.TextWnd, b, client.right) : -1);
    }
    f["windows_ms"] = Ms(a, Now());
    for (pn::BlockRecord& b : c->Blocks) pn::DestroyBlockWindows(b);

    a = Now();
    pn::LayoutContainer(*c);
    pn::MeasureAllTexts(*c);
    f["measurer_ms"] = Ms(a, Now());

    int differ = 0;
    for (std::size_t i = 0; i < heights.size() && i < c->LayoutMemos.size(); ++i)
        if (heights[i] != c->LayoutMemos[i].TextHeight) ++differ;
    f["differ"] = differ;
    f["measured"] = static_cast<double>(heights.size());
    pn::DestroyContainerInstance(c);
    h.DestroyPage();
    return f;
}

int RunChild(const std::string& kind, int count, int timeoutSeconds, const wchar_t* outPath) {
    Figures f;
    // The measuring may take most of the child's time; the rest is left for
    // the scrolling figures.
    if (kind == "blocks") f = RunBlocks(count, static_cast<DWORD>(timeoutSeconds) * 800u);
    if (kind == "richedit") f = RunOneRichEdit(count);
    if (kind == "measure") f = RunMeasure(count);
    FILE* out = _wfopen(outPath, L"w");
    if (!out) return 3;
    for (const auto& kv : f) std::fprintf(out, "%s=%.6f\n", kv.first.c_str(), kv.second);
    std::fclose(out);
    return f.empty() ? 2 : 0;
}

// --- The parent -------------------------------------------------------------

ChildResult RunInChild(const std::string& kind, int count, int timeoutSeconds) {
    return pntest::RunThisProgramAsChild(
        L"--child " + Widen(kind) + L" " + std::to_wstring(count) + L" " + std::to_wstring(timeoutSeconds),
        timeoutSeconds);
}

double Get(const Figures& f, const char* key) {
    const auto it = f.find(key);
    return it == f.end() ? 0 : it->second;
}

int RunParent(std::vector<int> sizes, int maxBlocks, int timeoutSeconds, int richEditMax) {
    std::vector<int> kept;
    for (int n : sizes)
        if (n <= maxBlocks) kept.push_back(n);
    std::printf("text blocks of editor RTF in a %d x %d vertical container; one RICHEDIT50W of the same size\n"
                "loaded with the same paragraphs as one document; each run in its own process; times until\n"
                "the page's queue is idle; wheel and pagedown: each from the top until the view has painted,\n"
                "median of %d; KB = growth of committed private memory during the load; margin ms, wheel mrg,\n"
                "page mrg: after the load, a notch and a pagedown, the idle slices that then give windows to\n"
                "the blocks around the view (the view itself has painted);\n"
                "paint ms: until only timers are queued (every window has painted), measured ms: until\n"
                "the idle slices have measured every text (both from the start of the load); at paint:\n"
                "the blocks measured when the view had painted; parse ms: of the paint time, what\n"
                "reading the parameter into blocks takes (timed alone); floor ms: finding the parameter's\n"
                "end and widening it once into fresh memory, in the same run; KB/block "
                "once everything is measured;\n"
                "peak MB: the most the child process held (sampled every 200 ms);\n"
                "wheel and pagedown after that.\n\n",
                kRectWidth, kRectHeight, kStepRepeats);
    std::printf("%7s %6s %10s %12s %7s %9s %11s %8s %12s %14s %10s %12s %10s %10s %10s %9s %12s %9s %9s %9s %8s\n", "blocks", "RTF B",
                "load ms", "RichEdit ms", "ratio", "wheel ms", "pagedown ms", "windows", "KB/block", "RichEdit KB/p",
                "RE wheel", "RE pagedown", "margin ms", "wheel mrg", "page mrg", "paint ms", "measured ms", "at paint", "parse ms",
                "floor ms", "peak MB");
    std::fflush(stdout);
    // The first content's notch and page, which the others are set against
    // at the end.
    int firstSize = 0;
    double firstWheel = 0, firstPage = 0;
    std::string steps;
    for (int n : kept) {
        const ChildResult blocks = RunInChild("blocks", n, timeoutSeconds);
        ChildResult edit;
        if (n > richEditMax)
            edit.failure = "skipped above " + std::to_string(richEditMax) + " paragraphs";
        else
            edit = RunInChild("richedit", n, timeoutSeconds);
        const Figures& b = blocks.figures;
        const Figures& e = edit.figures;
        if (!blocks.failure.empty()) {
            std::printf("%7d  blocks: %s (peak private %.0f MB)", n, blocks.failure.c_str(), blocks.peakMb);
        } else {
            const double ratio = Get(e, "load_ms") > 0 ? Get(b, "load_ms") / Get(e, "load_ms") : 0;
            std::printf("%7d %6.0f %10.1f %12.1f %7.1f %9.2f %11.2f %8.0f %12.1f", n, Get(b, "rtf_bytes"),
                        Get(b, "load_ms"), Get(e, "load_ms"), ratio, Get(b, "wheel_ms"), Get(b, "pagedown_ms"),
                        Get(b, "windows"), Get(b, "bytes_per_item") / 1024.0);
        }
        if (!edit.failure.empty())
            std::printf("  RichEdit: %s", edit.failure.c_str());
        else
            std::printf(" %14.1f %10.2f %12.2f", Get(e, "bytes_per_item") / 1024.0, Get(e, "wheel_ms"),
                        Get(e, "pagedown_ms"));
        if (blocks.failure.empty()) {
            std::printf(" %10.1f %10.1f %10.1f %9.1f", Get(b, "load_margin_ms"), Get(b, "wheel_margin_ms"),
                        Get(b, "page_margin_ms"),
                        Get(b, "first_paint_ms"));
            if (Get(b, "measured_ms") < 0)
                std::printf(" %12s", "not done");
            else
                std::printf(" %12.1f", Get(b, "measured_ms"));
            std::printf(" %9.0f %9.1f %9.1f %8.0f", Get(b, "measured_at_paint"), Get(b, "parse_ms"), Get(b, "floor_ms"),
                        blocks.peakMb);
        }
        std::printf("\n");
        if (blocks.failure.empty() && Get(b, "wheel_ms") > 0 && Get(b, "pagedown_ms") > 0) {
            if (firstSize == 0) {
                firstSize = n;
                firstWheel = Get(b, "wheel_ms");
                firstPage = Get(b, "pagedown_ms");
            } else {
                char line[160];
                std::snprintf(line, sizeof line, "  %d blocks against %d: wheel %.2f, pagedown %.2f\n", n, firstSize,
                              Get(b, "wheel_ms") / firstWheel, Get(b, "pagedown_ms") / firstPage);
                steps += line;
            }
        }
        if (blocks.failure.empty() && Get(b, "blocks") != n)
            std::printf("        (the container holds %.0f blocks, not %d)\n", Get(b, "blocks"), n);
        std::fflush(stdout);
    }

    if (!steps.empty()) std::printf("\nwheel notch and pagedown, as times of the first content's:\n%s", steps.c_str());

    const ChildResult m = RunInChild("measure", kMeasureParagraphs, timeoutSeconds);
    if (!m.failure.empty()) {
        std::printf("\nmeasure 1,000 paragraphs: %s\n", m.failure.c_str());
    } else {
        std::printf("\nmeasure 1,000 paragraphs: layout with the measurer %.0f ms vs a text window each %.0f ms",
                    Get(m.figures, "measurer_ms"), Get(m.figures, "windows_ms"));
        std::printf(" (text windows: created, filled and asked for their height; heights differ in %.0f of %.0f)\n",
                    Get(m.figures, "differ"), Get(m.figures, "measured"));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "--child") {
        wchar_t outPath[MAX_PATH] = L"";
        MultiByteToWideChar(CP_ACP, 0, args[4].c_str(), -1, outPath, MAX_PATH);
        return RunChild(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), outPath);
    }

    std::vector<int> sizes = {10, 100, 1000, 10000};
    int maxBlocks = 10000;
    int timeoutSeconds = 900;
    int richEditMax = 20000;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--max") maxBlocks = std::atoi(args[i + 1].c_str());
        else if (args[i] == "--sizes") sizes = ParseSizes(args[i + 1]);
        else if (args[i] == "--timeout") timeoutSeconds = std::atoi(args[i + 1].c_str());
        else if (args[i] == "--richedit-max") richEditMax = std::atoi(args[i + 1].c_str());
    }
    return RunParent(sizes, maxBlocks, timeoutSeconds, richEditMax);
}
