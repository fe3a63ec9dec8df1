// A seeded random exerciser: thousands of actions with random and hostile
// parameters, interleaved with user input, host-side window destruction,
// automatic-scroll ticks and host messages, with the plug-in's invariants
// checked after every step. Reproducible from its seed, with either compiler
// (each random number is drawn in a statement of its own: the order in which
// a call's arguments are evaluated is the compiler's to choose):
//   robustness_exerciser_wine.exe [--seed N] [--steps N] [--seconds N]
// Without --seed it runs seeds 1 to 16, each in a child process.
// PN_TRACE_EXERCISER=1 in the environment prints every step, and after each
// the position, content and client sizes of every container with windows.
#include "actions/dispatcher.h"
#include "container/registry.h"
#include "container/window_names.h"
#include "demo/stand_in_host.h"
#include "document/content_text.h"
#include "host/action_table.h"
#include "host/host_bridge.h"
#include "host/module_state.h"
#include "plugin/entry_points.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Options {
    std::uint32_t seed = 0;
    int steps = 1500;
    DWORD seconds = 120;
};
Options g_options;
bool g_explicitSeed = false;

const char* const kRects[] = {"RectA", "RectB", "RectC", "RectH"};

class Exerciser {
public:
    explicit Exerciser(std::uint32_t seed) : rng_(seed), seed_(seed) {}

    void Run(int steps, DWORD seconds) {
        ConnectHost();
        BuildPage();
        const DWORD start = GetTickCount();
        for (step_ = 0; step_ < steps && GetTickCount() - start < seconds * 1000; ++step_) {
            Step();
            if (Tracing()) TraceContainers();
            if (!CheckInvariants()) break;
            int live = 0;
            for (const pn::ContainerInstance* c : pn::RegistrySlots()) live += c != nullptr;
            mostLive_ = std::max(mostLive_, live);
        }
        std::printf("seed %u: %d steps in %lu ms, %d actions carried out, up to %d live containers\n", seed_, step_,
                    GetTickCount() - start, done_, mostLive_);
        pn::DestroyAllContainers();
        CheckInvariants();
        CheckPageClean();
        host_.onScript = nullptr;
        host_.DestroyPage();
        pn::Module().Host = pn::HostServices{};
    }

private:
    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    void ConnectHost() {
        pn::OnProcessAttach(GetModuleHandleW(nullptr));
        pn::InitPlugIn(nullptr, nullptr, nullptr, nullptr);
        pn::RegisterPlugIn(nullptr, &host::StandInHost::GetVarCallback, &host::StandInHost::SetVarCallback);
        pn::RegisterInterfaceAccess(&host::StandInHost::InterfaceCallback);
        pn::RegisterScriptProcessor(&host::StandInHost::ScriptCallback);
        // A linked block's subroutine runs further actions from inside the
        // plug-in's own call, as a publication's subroutine may.
        host_.onScript = [this](const std::string&) {
            if (depth_ > 2) return;
            ++depth_;
            RandomAction();
            --depth_;
        };
    }

    void BuildPage() {
        host_.CreatePage(700, 500);
        AddRectangles();
    }

    void AddRectangles() {
        int x = 10;
        for (const char* name : kRects) {
            HWND r = host_.AddRectangle(name, x, 10, 160, 300, RGB(250, 250, 240));
            hostRectProc_ = GetWindowLongPtrW(r, GWLP_WNDPROC);
            x += 170;
        }
    }

    std::string Number() {
        static const char* const edges[] = {"0", "1", "-1", "2147483647", "-2147483648", "4294967296", "$FFFFFFFF",
                                            "%1111", "99999999999999999999", "  12  ", "7.5", "NaN", "+Infinity"};
        if (Chance(50)) return edges[Below(static_cast<int>(sizeof edges / sizeof edges[0]))];
        return std::to_string(Below(2000) - 500);
    }

    std::string HostileText() {
        switch (Below(8)) {
        case 0: return "";
        case 1: return std::string(static_cast<std::size_t>(Below(100000)), 'x');
        case 2: {
            std::string s;
            for (int i = 0, n = Below(40); i < n; ++i) s += static_cast<char>(0x80 + Below(0x80));
            return s;
        }
        case 3: return Number();
        case 4: return "<Block0>~nName=\"x\"~nRTF={\\rtf1 {{{{{{{{{{~n<Block1>~n<Block1>";
        case 5: return kRects[Below(4)];
        case 6: return "Block" + std::to_string(Below(12));
        default: return " hide ";
        }
    }

    std::string Content() {
        if (Chance(20)) return HostileText();
        pn::BlockArray blocks;
        for (int i = 0, n = Below(12); i < n; ++i) {
            pn::BlockRecord b = pn::DefaultBlock(i);
            b.Kind = Chance(30) ? 1 : 0;
            b.MinHeight = Below(120) - 10;
            b.BlockSize = Chance(30) ? Below(300) - 20 : 0;
            b.BorderW = Below(6);
            b.Selectable = Below(2);
            b.BgTransparent = Chance(20);
            b.LinkSub = Chance(40) ? L"Sub" + std::to_wstring(Below(3)) : L"";
            b.ImgPath = Chance(50) ? L"C:\\nowhere\\missing.png" : L"";
            b.RTF = Chance(70) ? L"{\\rtf1\\ansi Block text \\par more text}" : L"not rtf {{{";
            blocks.push_back(b);
        }
        return pn::ToAnsi(pn::EncodeContentParameter(pn::SerializeContentText(blocks)));
    }

    std::string Param(int action, int index) {
        if (index == 0) return Chance(90) ? kRects[Below(4)] : HostileText();
        if (action == pn::kEditBlocks && index == 1) return Content();
        if (Chance(25)) return HostileText();
        static const char* const words[] = {"Vertical", "Horizontal", "None", "Both", "hide", "Show", "top",
                                            "bottom",   "up",         "down", "pageup", "pagedown", "left",
                                            "right",    "lineleft",   "lineright", "pageleft", "pageright",
                                            "Block1",   "Block3,Block0", "1", "0", "Down", "Right"};
        return Chance(60) ? words[Below(static_cast<int>(sizeof words / sizeof words[0]))] : Number();
    }

    // -10 ... 0 or 16 ... 29.
    int UnknownActionId() {
        const int n = Below(25);
        return n <= 10 ? n - 10 : n + 5;
    }

    void RandomAction() {
        const pn::ActionRow* pick = &pn::kActionTable[static_cast<std::size_t>(Below(15))];
        // Hiding a top-level window costs Wine about two seconds on a display
        // without a window manager (it waits for the unmap), so it is drawn rarely.
        if (pick->id == pn::kHideHostWindow && !Chance(10)) pick = &pn::kActionTable[0];
        const pn::ActionRow& row = *pick;
        std::vector<std::string> texts;
        for (int i = 0; i < row.paramCount; ++i) texts.push_back(Param(row.id, i));
        host::ParamBlock params(texts);
        if (Chance(10)) params.SetNull(Below(row.paramCount));
        // The host always passes one cell per registered parameter of the
        // action it names, so only a number that names no action comes with
        // an array of the wrong length: the dispatcher must turn it away
        // before reading a cell.
        const int result = pn::DispatchAction(Chance(2) ? UnknownActionId() : row.id, params.data());
        if (Tracing()) std::printf("%d %s('%s') -> %d\n", step_, row.name, pntest::Show(texts[0].substr(0, 40)).c_str(), result);
        if (result == 1) ++done_;
    }

    struct Ctx {
        const wchar_t* cls;
        std::vector<HWND>* out;
    };
    static BOOL CALLBACK CollectByClass(HWND w, LPARAM lp) {
        auto* c = reinterpret_cast<Ctx*>(lp);
        wchar_t name[64];
        GetClassNameW(w, name, 64);
        if (std::wcscmp(name, c->cls) == 0) c->out->push_back(w);
        return TRUE;
    }

    std::vector<HWND> PluginWindows(const wchar_t* cls) {
        std::vector<HWND> out;
        if (!host_.page()) return out;
        Ctx ctx{cls, &out};
        EnumChildWindows(host_.page(), &CollectByClass, reinterpret_cast<LPARAM>(&ctx));
        return out;
    }

    void UserInput() {
        const std::vector<HWND> hosts = PluginWindows(pn::kScrollHostClass);
        const std::vector<HWND> blocks = PluginWindows(pn::kBlockHostClass);
        if (hosts.empty()) return;
        HWND target = hosts[static_cast<std::size_t>(Below(static_cast<int>(hosts.size())))];
        const int what = Below(5);
        if (Tracing()) std::printf("%d input %d to scroll host %p\n", step_, what, static_cast<void*>(target));
        switch (what) {
        case 0: SendMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, (Below(7) - 3) * 60), 0); break;
        case 1: {
            static const WPARAM keys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_LEFT, VK_RIGHT};
            SendMessageW(target, WM_KEYDOWN, keys[Below(8)], 0);
            break;
        }
        case 2:
        case 3: {
            const int code = Below(9);
            const int position = what == 2 ? Below(70000) & 0xFFFF : Below(3000);
            SendMessageW(target, what == 2 ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position), 0);
            break;
        }
        default:
            if (!blocks.empty()) {
                HWND b = blocks[static_cast<std::size_t>(Below(static_cast<int>(blocks.size())))];
                SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            }
        }
    }

    static bool Tracing() { return std::getenv("PN_TRACE_EXERCISER") != nullptr; }

    void Step() {
        const int kind = Below(100);
        if (Tracing() && kind >= 55) std::printf("%d step kind %d\n", step_, kind);
        if (kind < 55) RandomAction();
        else if (kind < 80) UserInput();
        else if (kind < 88) pntest::Pump(static_cast<DWORD>(Below(30)));  // timer ticks and paints
        else if (kind < 91) pn::HandleMessage(Chance(50) ? 1 : 2);
        else if (kind < 94) {
            // The host destroys its page objects under the plug-in and makes
            // them again; now and then the whole page. (Destroying a visible
            // top-level window costs Wine about two seconds without a window
            // manager, so the page itself goes rarely.)
            if (Chance(10)) {
                host_.DestroyPage();
                BuildPage();
            } else {
                for (const char* name : kRects) host_.DestroyRectangle(name);
                AddRectangles();
            }
        } else if (kind < 97) {
            HWND r = host_.Object(kRects[Below(4)]);
            if (r) {
                const int x = 10 + Below(50), w = 40 + Below(300), h = 40 + Below(400);
                MoveWindow(r, x, 10, w, h, TRUE);
            }
        } else {
            HWND r = host_.Object(kRects[Below(4)]);
            if (r) SendMessageW(r, pn::ContainerCommandMessage, static_cast<WPARAM>(Below(6)), 0);
        }
    }

    bool Fail(const char* what, const std::string& detail = {}) {
        ok(false, "seed %u step %d: %s %s", seed_, step_, what, detail.c_str());
        return false;
    }

    static void TraceContainers() {
        for (const pn::ContainerInstance* c : pn::RegistrySlots())
            if (c && c->ScrollHostWnd)
                std::printf("    %s at %d,%d%s: %s\n", pntest::Show(c->RectName).c_str(), c->ScrollX, c->ScrollY,
                            c->AutoScrolling ? ", scrolling" : "", Describe(*c).c_str());
    }

    static std::string Describe(const pn::ContainerInstance& c) {
        char text[160];
        std::snprintf(text, sizeof text, "%s (orientation %d, bars %d, client %dx%d, content %dx%d)",
                      pntest::Show(c.RectName).c_str(), c.Orientation, c.ScrollbarMode, c.ClientWidth,
                      c.ClientHeight, c.ContentWidth, c.ContentHeight);
        return text;
    }

    bool CheckContainer(const pn::ContainerInstance& c) {
        if (!c.ScrollHostWnd || !IsWindow(c.ScrollHostWnd)) return true;  // the host closed it; forgotten later
        if (GetPropW(c.ScrollHostWnd, pn::kPropInstance) != &c) return Fail("scroll host lacks PN_INST");
        if (c.RectWnd && IsWindow(c.RectWnd) && GetPropW(c.RectWnd, pn::kPropInstance) != &c)
            return Fail("rectangle does not point at its container");
        for (std::size_t i = 0; i < c.Blocks.size(); ++i) {
            const pn::BlockRecord& b = c.Blocks[i];
            if (!b.HostWnd) continue;
            if (!IsWindow(b.HostWnd)) return Fail("block host is not a window");
            if (GetPropW(b.HostWnd, pn::kPropInstance) != &c || GetPropW(b.HostWnd, pn::kPropBlock) != &b)
                return Fail("block host properties", std::to_string(i));
            if (b.TextWnd && !GetPropW(b.TextWnd, pn::kPropOrigProc)) return Fail("text window lacks PN_ORIGPROC");
        }
        if (!c.AutoScrolling) {
            // Where the container's own bar is shown for an axis, the layout
            // leaves the position as it is when the view grows (the bar
            // keeps the position it can show, and the next scroll request
            // clamps); it still never passes the content's length.
            const bool barY = c.Orientation == 0 && (c.ScrollbarMode == 2 || c.ScrollbarMode == 3);
            const bool barX = c.ScrollbarMode == 1 || c.ScrollbarMode == 3;
            const int limitY = barY ? std::max(0, c.ContentHeight) : std::max(0, c.ContentHeight - c.ClientHeight);
            const int limitX = barX ? std::max(0, c.ContentWidth) : std::max(0, c.ContentWidth - c.ClientWidth);
            if (c.ScrollY < 0 || c.ScrollY > limitY)
                return Fail("ScrollY out of range", std::to_string(c.ScrollY) + " limit " + std::to_string(limitY) +
                                                        " in " + Describe(c));
            if (c.ScrollX < 0 || c.ScrollX > limitX)
                return Fail("ScrollX out of range", std::to_string(c.ScrollX) + " limit " + std::to_string(limitX) +
                                                        " in " + Describe(c));
        }
        return true;
    }

    bool CheckInvariants() {
        std::set<const pn::ContainerInstance*> seen;
        for (const pn::ContainerInstance* c : pn::RegistrySlots()) {
            if (!c) continue;
            if (!seen.insert(c).second) return Fail("a container is in the registry twice");
            if (!CheckContainer(*c)) return false;
        }
        // Every container a rectangle names is a registered one.
        for (const char* name : kRects) {
            HWND r = host_.Object(name);
            if (!r) continue;
            auto* c = static_cast<const pn::ContainerInstance*>(GetPropW(r, pn::kPropInstance));
            if (c && !seen.count(c)) return Fail("a rectangle names an unregistered container", name);
            if (!c && GetWindowLongPtrW(r, GWLP_WNDPROC) != hostRectProc_)
                return Fail("a rectangle without container is still subclassed", name);
        }
        return true;
    }

    void CheckPageClean() {
        ok(PluginWindows(pn::kScrollHostClass).empty() && PluginWindows(pn::kBlockHostClass).empty(),
           "seed %u: windows left after destroy-all", seed_);
        for (const char* name : kRects) {
            HWND r = host_.Object(name);
            if (!r) continue;
            ok(!GetPropW(r, pn::kPropInstance), "seed %u: %s keeps PN_INST", seed_, name);
            ok(GetWindowLongPtrW(r, GWLP_WNDPROC) == hostRectProc_, "seed %u: %s keeps a subclass", seed_, name);
        }
    }

    host::StandInHost host_;
    std::mt19937 rng_;
    std::uint32_t seed_;
    int step_ = 0;
    int depth_ = 0;
    int done_ = 0;
    int mostLive_ = 0;
    LONG_PTR hostRectProc_ = 0;
};

void ReadOptions() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], L"--seed") == 0) {
            g_options.seed = static_cast<std::uint32_t>(std::wcstoul(argv[i + 1], nullptr, 10));
            g_explicitSeed = true;
        }
        if (std::wcscmp(argv[i], L"--steps") == 0) g_options.steps = _wtoi(argv[i + 1]);
        if (std::wcscmp(argv[i], L"--seconds") == 0) g_options.seconds = static_cast<DWORD>(_wtoi(argv[i + 1]));
    }
    LocalFree(argv);
}

}  // namespace

namespace {

// One seed in a child process of this program; its process handle, or null.
HANDLE StartSeed(std::uint32_t seed) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --seed " + std::to_wstring(seed) + L" --steps " +
                           std::to_wstring(g_options.steps) + L" --seconds " + std::to_wstring(g_options.seconds);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

}  // namespace

TEST(random_actions_keep_invariants) {
    ReadOptions();
    if (g_explicitSeed) {
        Exerciser(g_options.seed).Run(g_options.steps, g_options.seconds);
        return;
    }
    // Sixteen seeds of 1,500 steps each, so a fault that strikes about once
    // in ten thousand steps shows here too, not only in the long stress run.
    // Each seed runs in a child process of its own, four at a time, so a
    // crash is reported as that seed's exit code and the other seeds still
    // run.
    constexpr std::uint32_t kSeeds = 16;
    constexpr std::size_t kSideBySide = 4;
    // Every child ends its steps within --seconds; this bounds a child that hangs.
    const DWORD deadline = GetTickCount() + 280000;
    std::vector<HANDLE> running;
    std::vector<std::uint32_t> seedOf;
    std::uint32_t next = 1;
    while (next <= kSeeds || !running.empty()) {
        while (next <= kSeeds && running.size() < kSideBySide) {
            HANDLE child = StartSeed(next);
            ok(child != nullptr, "seed %u: the child process did not start (error %lu)", next, GetLastError());
            if (child) {
                running.push_back(child);
                seedOf.push_back(next);
            }
            ++next;
        }
        if (running.empty()) break;
        const DWORD now = GetTickCount();
        const DWORD left = now < deadline ? deadline - now : 0;
        const DWORD got = WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), FALSE, left);
        if (got >= WAIT_OBJECT_0 + running.size()) {
            for (std::size_t i = 0; i < running.size(); ++i) {
                ok(false, "seed %u: still running at the deadline", seedOf[i]);
                TerminateProcess(running[i], 3000);
                CloseHandle(running[i]);
            }
            break;
        }
        const std::size_t done = got - WAIT_OBJECT_0;
        DWORD code = 2000;
        GetExitCodeProcess(running[done], &code);
        // The child's own lines above say which check failed or where it crashed.
        ok(code == 0, "seed %u: exit code %lu", seedOf[done], code);
        CloseHandle(running[done]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(done));
        seedOf.erase(seedOf.begin() + static_cast<std::ptrdiff_t>(done));
    }
}
