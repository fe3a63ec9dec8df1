// A page driven through Panelora.dll as a publication drives it: the stand-in
// host started (library loaded, initialised, everything registered), a page
// window shown, containers built by actions with content texts made from
// blocks, and read-only access to a container's record through the
// rectangle's "PN_INST" (the program is built with the same compiler and
// headers as the DLL). Every test makes its own page; the benchmarks use the
// same page without the test harness.
#pragma once

#include "container/container_instance.h"
#include "demo/stand_in_host.h"
#include "document/content_text.h"
#include "host/action_table.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"

#include <windows.h>

#include <string>
#include <vector>

namespace pntest {

// A content text's parameter form as the host passes it: one ANSI line.
inline std::string ContentParameter(const pn::BlockArray& blocks) {
    const std::wstring text = pn::EncodeContentParameter(pn::SerializeContentText(blocks));
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string ansi(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), size, nullptr,
                            nullptr);
    return ansi;
}

inline std::string ContentParameter(const std::vector<SizedBlock>& blocks) {
    return ContentParameter(SizedImageBlocks(blocks));
}

inline pn::ContainerInstance* Record(HWND rect) {
    return rect ? static_cast<pn::ContainerInstance*>(GetPropW(rect, L"PN_INST")) : nullptr;
}

struct DllPage {
    host::StandInHost h;
    bool ready = false;
    DWORD loadError = 0;  // GetLastError() when the library could not be started

    explicit DllPage(int width = 700, int height = 500) {
        ready = host::StartHost(h);
        if (!ready) {
            loadError = GetLastError();
            return;
        }
        h.CreatePage(width, height);
    }
    // What a closing publication does: its containers destroyed, the page
    // gone, then the host's code-2 message and the library unloaded.
    ~DllPage() {
        if (!ready) return;
        h.Exec(pn::kDestroyAll, {"*"});
        h.DestroyPage();
        h.Message(2);
        h.Unload();
    }
    DllPage(const DllPage&) = delete;
    DllPage& operator=(const DllPage&) = delete;

    int Exec(int id, const std::vector<std::string>& params) { return h.Exec(id, params); }

    // pnCreateContainer then pnEditBlocks on an existing rectangle, as a
    // publication's page script does.
    pn::ContainerInstance* Build(const std::string& rect, const std::string& orientation, const std::string& bars,
                                 const std::string& gap, const std::vector<SizedBlock>& blocks) {
        Exec(pn::kCreateContainer, {rect, orientation, bars, "0", gap});
        Exec(pn::kEditBlocks, {rect, ContentParameter(blocks)});
        return Record(h.Object(rect));
    }
};

// The page in a test: a library that cannot be started fails the test.
struct TestPage : DllPage {
    explicit TestPage(int width = 700, int height = 500) : DllPage(width, height) {
        ok(ready, "Panelora.dll could not be loaded (error %lu)", loadError);
    }
};

}  // namespace pntest
