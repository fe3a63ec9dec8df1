// Long run: containers of many blocks through Panelora.dll, as a page script
// drives it. Each case loads 20,000 text blocks of editor-written rich text
// or 12,000 / 30,000 / 100,000 image blocks of real PNG pictures (a few files
// shared by many blocks, as a catalogue page has them), in vertical and in
// horizontal orientation, and prints the load time, the private bytes per
// block, the live windows, a wheel notch and a page step, and then how long
// a 300 ms message pump takes to return while the container scrolls by
// itself. A last case hands pnEditBlocks a content text of a few hundred
// megabytes, which a 32-bit process cannot hold, and checks that the action
// fails and the container keeps what it showed.
//
// Each case runs in a child process of this program, so a case that crashes
// loses only its own row. The status is non-zero when a case crashed, did
// not finish, or left a pump of 300 ms taking more than 400 ms (median).
//
//   stress_huge_content_run.exe [--cases text20000v,image12000h,...] [--timeout SECONDS] [--oversize-mb N]
#include "container/container_instance.h"
#include "container/text_windows.h"
#include "demo/stand_in_host.h"
#include "document/content_text.h"
#include "document/rtf_stream.h"
#include "editors/editor_values.h"
#include "host/module_state.h"
#include "host/action_table.h"
#include "tests/container/png_writer.h"
#include "tests/support/dll_page.h"
#include "tests/support/long_run.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using pntest::CountDescendants;
using pntest::EditorParagraphs;
using pntest::Median;
using pntest::Ms;
using pntest::Now;
using pntest::PrivateBytes;
using pntest::SendWheelNotch;
using pntest::Widen;

constexpr int kRectWidth = 420;
constexpr int kRectHeight = 500;
constexpr int kRepeats = 5;
constexpr int kPumpSamples = 7;
constexpr DWORD kPumpMs = 300;
constexpr double kPumpAllowedMs = 400;
// A pump that has not found the queue empty by then is reported as such
// instead of waiting on; the figure is then at least this.
constexpr DWORD kPumpGiveUpMs = 20000;
constexpr int kDistinctParagraphs = 200;

// What the host's loop does between two looks at the clock: dispatch until
// the queue is empty, then wait for more until `ms` have passed. Returns the
// milliseconds until it returned; a queue that never empties is given up
// after kPumpGiveUpMs.
double TimedPump(DWORD ms) {
    const LARGE_INTEGER a = Now();
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (GetTickCount() - start > kPumpGiveUpMs) return Ms(a, Now());
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return Ms(a, Now());
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed < 5 ? ms - elapsed : 5, QS_ALLINPUT);
    }
}

// Until the queue is empty, paints included, at most `limitMs`.
void PumpUntilIdle(DWORD limitMs = 600000) {
    const DWORD start = GetTickCount();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
        if (GetTickCount() - start > limitMs) break;
    }
}

// Until the windows of the margin around the view are made (idle slices).
void WaitForMargin(const pn::ContainerInstance* c) {
    const DWORD deadline = GetTickCount() + 20000;
    while (c && c->RealisePending && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        PumpUntilIdle(20000);
    }
}

// --- The content ------------------------------------------------------------

struct PictureFile {
    int w, h;
};
// Photographs and illustrations of the sizes authors put on pages.
const PictureFile kPictures[] = {{1024, 768}, {800, 600}, {640, 480}, {1200, 800}, {480, 640}, {320, 240}};

// The pictures written to a folder of their own; their paths, or none.
std::vector<std::wstring> WritePictures() {
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"pn_huge_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<std::wstring> paths;
    int k = 0;
    for (const PictureFile& p : kPictures) {
        const int seed = k++;
        const std::wstring path = folder + L"\\picture" + std::to_wstring(seed) + L".png";
        const std::vector<std::uint8_t> png = pntest::EncodePng(p.w, p.h, [&](int x, int y) {
            const std::uint32_t r = static_cast<std::uint32_t>((x * 255) / p.w);
            const std::uint32_t g = static_cast<std::uint32_t>((y * 255) / p.h);
            const std::uint32_t b = static_cast<std::uint32_t>(((x / 40 + y / 40 + seed) % 2) ? 200 : 60);
            return 0xFF000000u | (r << 16) | (g << 8) | b;
        });
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) continue;
        DWORD written = 0;
        WriteFile(f, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
        CloseHandle(f);
        paths.push_back(path);
    }
    return paths;
}

void RemovePictures(const std::vector<std::wstring>& paths) {
    for (const std::wstring& p : paths) DeleteFileW(p.c_str());
    if (!paths.empty()) {
        const std::wstring folder = paths[0].substr(0, paths[0].rfind(L'\\'));
        RemoveDirectoryW(folder.c_str());
    }
}

pn::BlockArray TextBlocks(int count) {
    const std::vector<std::wstring> paragraphs = EditorParagraphs(kDistinctParagraphs);
    pn::BlockArray blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = pn::DefaultBlock(i);
        b.Name = L"P" + std::to_wstring(i);
        b.RTF = paragraphs[static_cast<std::size_t>(i) % paragraphs.size()];
        blocks.push_back(std::move(b));
    }
    return blocks;
}

// Image blocks of a few sizes and all five layouts over the shared files.
pn::BlockArray ImageBlocks(int count, const std::vector<std::wstring>& pictures) {
    static const int kSizes[] = {0, 160, 240, 320};
    pn::BlockArray blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = pn::DefaultBlock(i);
        b.Name = L"Img" + std::to_wstring(i);
        b.Kind = 1;
        if (!pictures.empty()) b.ImgPath = pictures[static_cast<std::size_t>(i) % pictures.size()];
        b.ImgLayout = i % 5;
        b.BlockSize = kSizes[(i / 5) % 4];
        blocks.push_back(std::move(b));
    }
    return blocks;
}

// --- The child's cases --------------------------------------------------------

using pntest::ChildResult;
using pntest::Figures;

// Written after every step, so a case that crashes or hangs still tells the
// parent how far it came.
class FigureFile {
public:
    explicit FigureFile(const wchar_t* path) : path_(path) {}
    void Set(const std::string& key, double value) {
        figures_[key] = value;
        if (FILE* out = _wfopen(path_, L"w")) {
            for (const auto& kv : figures_) std::fprintf(out, "%s=%.6f\n", kv.first.c_str(), kv.second);
            std::fclose(out);
        }
    }

private:
    const wchar_t* path_;
    Figures figures_;
};

int RunBlocks(const std::string& kind, int count, bool horizontal, FigureFile& out) {
    std::vector<std::wstring> pictures;
    pn::BlockArray blocks;
    if (kind == "text") {
        blocks = TextBlocks(count);
    } else {
        pictures = WritePictures();
        blocks = ImageBlocks(count, pictures);
    }
    const std::string content = pntest::ContentParameter(blocks);
    pn::BlockArray().swap(blocks);
    out.Set("content_mb", static_cast<double>(content.size()) / (1024.0 * 1024.0));

    host::StandInHost h;
    if (!host::StartHost(h)) return 3;
    h.CreatePage(kRectWidth + 20, kRectHeight + 20);
    HWND rect = h.AddRectangle("Story", 10, 10, kRectWidth, kRectHeight);
    h.Exec(pn::kCreateContainer,
           {"Story", horizontal ? "Horizontal" : "Vertical", horizontal ? "Horizontal" : "Vertical", "0", "8"});
    PumpUntilIdle();

    const unsigned long long before = PrivateBytes();
    const LARGE_INTEGER t0 = Now();
    const int loaded = h.Exec(pn::kEditBlocks, {"Story", content});
    PumpUntilIdle();
    out.Set("load_ms", Ms(t0, Now()));
    out.Set("loaded", loaded);
    out.Set("bytes_per_block", static_cast<double>(PrivateBytes() - before) / count);
    const pn::ContainerInstance* c = pntest::Record(rect);
    WaitForMargin(c);
    if (!c || !c->ScrollHostWnd) return 4;
    out.Set("blocks", c->BlockCount());
    out.Set("windows", CountDescendants(rect));

    std::vector<double> wheel, page;
    for (int i = 0; i < kRepeats; ++i) {
        const LARGE_INTEGER a = Now();
        SendWheelNotch(c->ScrollHostWnd);
        PumpUntilIdle();
        wheel.push_back(Ms(a, Now()));
        WaitForMargin(c);
    }
    out.Set("wheel_ms", Median(wheel));
    for (int i = 0; i < kRepeats; ++i) {
        const LARGE_INTEGER a = Now();
        h.Exec(pn::kSetScrollPos, {"Story", horizontal ? "" : "pagedown", horizontal ? "pageright" : ""});
        PumpUntilIdle();
        page.push_back(Ms(a, Now()));
        WaitForMargin(c);
    }
    out.Set("page_ms", Median(page));
    out.Set("position", horizontal ? c->ScrollX : c->ScrollY);

    // Speed 3.0 pixels a tick, looping, as a news ticker runs.
    h.Exec(pn::kAutoScroll, {"Story", "3", "Down", "1", "0"});
    std::vector<double> pumps;
    double worst = 0;
    for (int i = 0; i < kPumpSamples; ++i) {
        const double ms = TimedPump(kPumpMs);
        pumps.push_back(ms);
        worst = std::max(worst, ms);
        out.Set("pump_median_ms", Median(pumps));
        out.Set("pump_max_ms", worst);
    }
    out.Set("scrolled_to", horizontal ? c->ScrollX : c->ScrollY);
    h.Exec(pn::kAutoScrollStop, {"Story"});
    out.Set("stop_pump_ms", TimedPump(kPumpMs));
    out.Set("windows_after", CountDescendants(rect));

    h.Exec(pn::kDestroyAll, {"*"});
    h.DestroyPage();
    h.Message(2);
    h.Unload();
    RemovePictures(pictures);
    return 0;
}

// A content text of `megabytes` that the process cannot hold three copies
// of: the action must fail and leave the small content before it showing.
int RunOversize(int megabytes, FigureFile& out) {
    host::StandInHost h;
    if (!host::StartHost(h)) return 3;
    h.CreatePage(kRectWidth + 20, kRectHeight + 20);
    HWND rect = h.AddRectangle("Story", 10, 10, kRectWidth, kRectHeight);
    h.Exec(pn::kCreateContainer, {"Story", "Vertical", "Vertical", "0", "8"});
    h.Exec(pn::kEditBlocks, {"Story", pntest::ContentParameter(TextBlocks(30))});
    PumpUntilIdle();
    h.Exec(pn::kSetScrollPos, {"Story", "pagedown", ""});
    PumpUntilIdle();
    const pn::ContainerInstance* c = pntest::Record(rect);
    if (!c) return 4;
    const int blocksBefore = c->BlockCount();
    const int positionBefore = c->ScrollY;

    std::string huge;
    {
        pn::BlockArray one = TextBlocks(1);
        const std::string section = pntest::ContentParameter(one);
        const std::size_t body = section.find("<Block0>");
        const std::string block = section.substr(body == std::string::npos ? 0 : body);
        const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
        try {
            huge.reserve(target + block.size() + 16);
            huge.append(section, 0, body == std::string::npos ? 0 : body);
            for (int i = 0; huge.size() < target; ++i) {
                std::string numbered = block;
                numbered.replace(6, 1, std::to_string(i));
                huge += numbered;
            }
        } catch (const std::bad_alloc&) {
            out.Set("built_mb", static_cast<double>(huge.size()) / (1024.0 * 1024.0));
            return 5;
        }
    }
    out.Set("built_mb", static_cast<double>(huge.size()) / (1024.0 * 1024.0));
    // Only the host's own cell of the text stays while the action runs.
    host::ParamBlock params({"Story", ""});
    try {
        params.Set(1, huge);
    } catch (const std::bad_alloc&) {
        return 6;
    }
    if (!params.cell(1)) return 6;
    std::string().swap(huge);
    const LARGE_INTEGER t0 = Now();
    const int result = h.Exec(pn::kEditBlocks, params);
    out.Set("oversize_ms", Ms(t0, Now()));
    params.Set(1, "");
    PumpUntilIdle();
    out.Set("oversize_result", result);
    out.Set("oversize_blocks", c->BlockCount());
    out.Set("blocks_before", blocksBefore);
    out.Set("kept", result == 0 && c->BlockCount() == blocksBefore && c->ScrollY == positionBefore ? 1 : 0);
    const int after = h.Exec(pn::kEditBlocks, {"Story", pntest::ContentParameter(TextBlocks(5))});
    PumpUntilIdle();
    out.Set("later_load", after == 1 && c->BlockCount() == 5 ? 1 : 0);
    h.Exec(pn::kDestroyAll, {"*"});
    h.DestroyPage();
    h.Message(2);
    h.Unload();
    return 0;
}

// --- The parent ----------------------------------------------------------------

struct Case {
    std::string name;  // e.g. "image30000h"
    std::string kind;  // text, image, oversize
    int count = 0;
    bool horizontal = false;
};

bool ParseCase(const std::string& name, Case& c) {
    c.name = name;
    if (name.rfind("oversize", 0) == 0) {
        c.kind = "oversize";
        return true;
    }
    const std::size_t digits = name.find_first_of("0123456789");
    if (digits == std::string::npos || name.size() < digits + 2) return false;
    c.kind = name.substr(0, digits);
    c.count = std::atoi(name.c_str() + digits);
    const char last = name.back();
    c.horizontal = last == 'h';
    return (c.kind == "text" || c.kind == "image") && c.count > 0 && (last == 'h' || last == 'v');
}

ChildResult RunInChild(const Case& c, int oversizeMb, int timeoutSeconds) {
    return pntest::RunThisProgramAsChild(L"--child " + Widen(c.name) + L" " + std::to_wstring(oversizeMb),
                                         timeoutSeconds);
}

double Get(const Figures& f, const char* key) {
    const auto it = f.find(key);
    return it == f.end() ? -1 : it->second;
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = list.find(',', at);
        const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

int RunParent(const std::vector<std::string>& names, int oversizeMb, int timeoutSeconds) {
    std::printf("blocks in a %d x %d container through Panelora.dll, each case in its own process; load: until the\n"
                "page's queue is idle; KB/block: growth of committed private memory during the load; wheel and\n"
                "page: median of %d; pump: how long a %lu ms message pump took to return while the container\n"
                "scrolled by itself (median and worst of %d; a case fails above %.0f ms median).\n\n",
                kRectWidth, kRectHeight, kRepeats, static_cast<unsigned long>(kPumpMs), kPumpSamples,
                kPumpAllowedMs);
    std::printf("%-13s %8s %7s %10s %9s %8s %9s %8s %11s %10s %9s %s\n", "case", "blocks", "MB", "load ms", "KB/block",
                "windows", "wheel ms", "page ms", "pump med", "pump max", "peak MB", "result");
    std::fflush(stdout);
    int failed = 0;
    for (const std::string& name : names) {
        Case c;
        if (!ParseCase(name, c)) {
            std::printf("%-13s unknown case\n", name.c_str());
            ++failed;
            continue;
        }
        const ChildResult r = RunInChild(c, oversizeMb, timeoutSeconds);
        const Figures& f = r.figures;
        if (c.kind == "oversize") {
            const bool good = r.failure.empty() && Get(f, "kept") == 1 && Get(f, "later_load") == 1;
            std::printf("%-13s a content of %.0f MB: pnEditBlocks returned %.0f in %.0f ms, container %s, a later "
                        "load %s; peak %.0f MB%s%s\n",
                        name.c_str(), Get(f, "built_mb"), Get(f, "oversize_result"), Get(f, "oversize_ms"),
                        Get(f, "kept") == 1 ? "kept" : "changed", Get(f, "later_load") == 1 ? "worked" : "failed",
                        r.peakMb, r.failure.empty() ? "" : "; ", r.failure.c_str());
            if (!good) ++failed;
            std::fflush(stdout);
            continue;
        }
        const double pump = Get(f, "pump_median_ms");
        const bool good = r.failure.empty() && Get(f, "blocks") == c.count && pump >= 0 && pump <= kPumpAllowedMs;
        std::printf("%-13s %8d %7.1f %10.0f %9.2f %8.0f %9.2f %8.2f %11.0f %10.0f %9.0f %s%s%s\n", name.c_str(),
                    c.count, Get(f, "content_mb"), Get(f, "load_ms"), Get(f, "bytes_per_block") / 1024.0,
                    Get(f, "windows"), Get(f, "wheel_ms"), Get(f, "page_ms"), pump, Get(f, "pump_max_ms"), r.peakMb,
                    good ? "ok" : "FAILED", r.failure.empty() ? "" : ": ", r.failure.c_str());
        if (!good) ++failed;
        std::fflush(stdout);
    }
    std::printf("\nhuge content: %d of %zu cases passed\n", static_cast<int>(names.size()) - failed, names.size());
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--child") {
        wchar_t outPath[MAX_PATH] = L"";
        MultiByteToWideChar(CP_ACP, 0, args[3].c_str(), -1, outPath, MAX_PATH);
        FigureFile out(outPath);
        Case c;
        if (!ParseCase(args[1], c)) return 2;
        if (c.kind == "oversize") return RunOversize(std::atoi(args[2].c_str()), out);
        return RunBlocks(c.kind, c.count, c.horizontal, out);
    }
    std::string cases =
        "text20000v,text20000h,image12000v,image12000h,image30000v,image30000h,image100000v,image100000h,oversize";
    int timeoutSeconds = 1800;
    int oversizeMb = 400;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--cases") cases = args[i + 1];
        else if (args[i] == "--timeout") timeoutSeconds = std::atoi(args[i + 1].c_str());
        else if (args[i] == "--oversize-mb") oversizeMb = std::atoi(args[i + 1].c_str());
    }
    return RunParent(SplitList(cases), oversizeMb, timeoutSeconds);
}
