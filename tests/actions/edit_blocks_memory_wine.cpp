// pnEditBlocks with a content the process runs out of memory for: the action
// returns 0, the container keeps its blocks, their places, its scroll
// position, its text and its windows, one trace line says why, and the next
// content loads. Calls the actions of panelora_core directly on a stand-in
// host's page, so that this program's own operator new can refuse the large
// allocations that a content of hundreds of megabytes would be refused in a
// 32-bit host.
#include "actions/dispatcher.h"
#include "container/container_instance.h"
#include "demo/stand_in_host.h"
#include "host/action_table.h"
#include "host/trace.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"
#include "tests/support/core_host.h"
#include "tests/support/dll_page.h"
#include "tests/support/wine_support.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// While armed, the n-th allocation of at least kLarge bytes fails, as the
// copies of a huge content and its block array fail when the address space
// has no room for them; the small strings of windows and trace lines still
// get their memory.
constexpr std::size_t kLarge = 64 * 1024;
int g_failAt = 0;  // 0: nothing fails
int g_largeSeen = 0;

void Arm(int failAt) {
    g_largeSeen = 0;
    g_failAt = failAt;
}

std::vector<std::wstring> g_trace;
void RecordTrace(const std::wstring& line) { g_trace.push_back(line); }

}  // namespace

void* operator new(std::size_t n) {
    if (g_failAt && n >= kLarge && ++g_largeSeen == g_failAt) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// What must not change when a load fails.
struct Snapshot {
    int blocks = -1;
    std::int32_t scrollY = -1, top = -1, height = -1;
    RECT hostRect{};
    int windows = -1;
    std::size_t textSize = 0;
    bool operator==(const Snapshot& o) const {
        return blocks == o.blocks && scrollY == o.scrollY && top == o.top && height == o.height &&
               EqualRect(&hostRect, &o.hostRect) && windows == o.windows && textSize == o.textSize;
    }
};

BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

Snapshot Take(HWND rect) {
    Snapshot s;
    const pn::ContainerInstance* c = pntest::Record(rect);
    if (!c) return s;
    s.blocks = c->BlockCount();
    s.scrollY = c->ScrollY;
    s.textSize = c->ContentText.size();
    if (c->BlockCount() > 2) {
        const pn::BlockRecord& b = c->Blocks[2];
        s.top = b.LayoutTop;
        s.height = b.LayoutHeight;
        if (b.HostWnd) s.hostRect = pntest::RectInParent(b.HostWnd);
    }
    int n = 0;
    EnumChildWindows(rect, CountChild, reinterpret_cast<LPARAM>(&n));
    s.windows = n;
    return s;
}

std::string Describe(const Snapshot& s) {
    char text[200];
    std::snprintf(text, sizeof text, "%d blocks, scroll %d, block 2 at %d+%d host (%ld,%ld), %d windows, text %zu",
                  s.blocks, s.scrollY, s.top, s.height, s.hostRect.left, s.hostRect.top, s.windows, s.textSize);
    return text;
}

// The action with its parameters; the refusals are armed only around the
// action itself, after the host's parameter cells are made.
int Exec(int id, const std::vector<std::string>& texts, int failAt = 0) {
    host::ParamBlock params(texts);
    Arm(failAt);
    int result = -1;
    try {
        result = pn::DispatchAction(id, params.data());
    } catch (...) {
        g_failAt = 0;
        ok(false, "%s: an exception left action %d", pntest::CurrentTest(), id);
    }
    g_failAt = 0;
    return result;
}

std::vector<pntest::SizedBlock> Blocks(const char* prefix, int count, int size) {
    std::vector<pntest::SizedBlock> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back({prefix + std::to_string(i), size});
    return blocks;
}

}  // namespace

// Every large allocation of the load is refused in turn, the first, the
// second, and so on, until the load needs none that is refused: each refusal
// before the container is touched must leave it as it was.
TEST(a_load_that_runs_out_of_memory_changes_nothing) {
    host::StandInHost h;
    pntest::ConnectHost();
    h.CreatePage(400, 300);
    HWND shown = h.AddRectangle("Shown", 10, 10, 200, 200);
    HWND bare = h.AddRectangle("Bare", 220, 10, 150, 200);
    const std::string small = pntest::ContentParameter(Blocks("S", 8, 100));
    // Large enough that its copies, its block array and the layout's notes
    // on it are each a large allocation.
    const std::string huge = pntest::ContentParameter(Blocks("H", 3000, 40));

    struct Case {
        const char* name;
        HWND rect;
        const char* rectName;
        bool filled;  // a container with content before the load
    };
    const Case cases[] = {
        {"container with content", shown, "Shown", true},
        {"no container yet", bare, "Bare", false},
    };
    pn::SetTraceSink(&RecordTrace);
    for (const Case& k : cases) {
        if (k.filled) {
            ok(Exec(pn::kCreateContainer, {k.rectName, "Vertical", "Vertical", "0", "0"}) == 1, "%s: create", k.name);
            ok(Exec(pn::kEditBlocks, {k.rectName, small}) == 1, "%s: first load", k.name);
            ok(Exec(pn::kSetScrollPos, {k.rectName, "150", ""}) == 1, "%s: scroll", k.name);
            pntest::Pump(50);
        }
        const Snapshot before = Take(k.rect);
        int refusals = 0;
        int loadedAt = 0;
        for (int failAt = 1; failAt <= 64 && !loadedAt; ++failAt) {
            g_trace.clear();
            const int result = Exec(pn::kEditBlocks, {k.rectName, huge}, failAt);
            const bool refused = g_largeSeen >= failAt;
            pntest::Pump(20);
            if (!refused) {
                ok(result == 1, "%s: with no refusal pnEditBlocks returned %d", k.name, result);
                loadedAt = failAt;
                break;
            }
            ++refusals;
            const Snapshot after = Take(k.rect);
            ok(result == 0, "%s, refusal %d: pnEditBlocks returned %d", k.name, failAt, result);
            ok(after == before, "%s, refusal %d: container was {%s}, is {%s}", k.name, failAt,
               Describe(before).c_str(), Describe(after).c_str());
            ok(!k.filled || after.blocks == 8, "%s, refusal %d: %d blocks left", k.name, failAt, after.blocks);
            // The object lookup traces its own lines; one line tells the failure.
            const std::wstring expected = L"pnEditBlocks failed: out of memory";
            int told = 0;
            std::wstring last;
            for (const std::wstring& line : g_trace)
                if (line.compare(0, expected.size(), expected) == 0) ++told, last = line;
            ok(told == 1, "%s, refusal %d: %d lines of the failure, last '%s'", k.name, failAt, told,
               pntest::Show(last).c_str());
        }
        // The decoded copy, the block array, the layout's notes: at least those.
        ok(refusals >= 3 && loadedAt > 0, "%s: %d refusals, loaded at %d", k.name, refusals, loadedAt);
        const Snapshot loaded = Take(k.rect);
        ok(loaded.blocks == 3000, "%s: the load after the refusals holds %d blocks", k.name, loaded.blocks);
        ok(Exec(pn::kEditBlocks, {k.rectName, small}) == 1 && Take(k.rect).blocks == 8,
           "%s: a later ordinary load holds %d blocks", k.name, Take(k.rect).blocks);
    }
    pn::SetTraceSink(nullptr);
    Exec(pn::kDestroyAll, {"*"});
    h.DestroyPage();
    pntest::DisconnectHost();
}
