// Vertical containers of 10, 100 and 1,000 text blocks of one paragraph:
// the load time (content text to laid-out windows), the time of one wheel
// notch (the message and the repaint it causes), and the ratio of the
// notch at 1,000 blocks to the notch at 10.
#include "container/content_loading.h"
#include "container/layout.h"
#include "container/registry.h"
#include "container/scroll_position.h"
#include "demo/stand_in_host.h"
#include "host/module_state.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kNotches = 40;

std::wstring Content(int blocks) {
    std::wstring t = L"<Meta>\nVersion=2\n\n";
    for (int i = 0; i < blocks; ++i) {
        t += L"<Block" + std::to_wstring(i) + L">\nName=B" + std::to_wstring(i) +
             L"\nRTF={\\rtf1\\ansi Paragraph " + std::to_wstring(i) +
             L": a sentence or two of ordinary text that wraps once or twice in a narrow container.}\n\n";
    }
    return t;
}

double Now() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void Pump() { host::PumpMessages(0); }

struct Figures {
    double loadMs = 0;
    double measureMs = 0;  // one layout that measures every text block again
    double notchMs = 0;
};

Figures Measure(HWND rect, int blocks) {
    Figures f;
    pn::ContainerInstance* c = pn::CreateContainerInstance(rect, L"");
    if (!c) return f;
    c->ScrollbarMode = 2;
    c->BlockGap = 8;
    const std::wstring content = Content(blocks);
    Pump();

    const double start = Now();
    pn::LoadContainerContent(*c, content);
    UpdateWindow(c->ScrollHostWnd);
    f.loadMs = Now() - start;
    Pump();
    pn::ForgetTextMeasures(*c);
    const double measureStart = Now();
    pn::LayoutContainer(*c);
    f.measureMs = Now() - measureStart;
    Pump();

    // Down from the middle of the content, so every notch really moves.
    pn::StoreScrollPosition(*c, pn::ScrollAxis::Vertical, c->ContentHeight / 3);
    SendMessageW(c->ScrollHostWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    Pump();
    double total = 0;
    for (int i = 0; i < kNotches; ++i) {
        const WORD delta = static_cast<WORD>(i % 2 ? 120 : -120);
        const double t0 = Now();
        SendMessageW(c->ScrollHostWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        RedrawWindow(c->ScrollHostWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        total += Now() - t0;
        Pump();
    }
    f.notchMs = total / kNotches;
    pn::DestroyContainerInstance(c);
    Pump();
    return f;
}

}  // namespace

int main() {
    host::StandInHost h;
    pn::EnsureRichEditLoaded();
    h.CreatePage(440, 440);
    HWND rect = h.AddRectangle("Rect1", 20, 20, 400, 400);
    Measure(rect, 10);  // warm-up: classes, RichEdit, fonts

    const int sizes[] = {10, 100, 1000};
    Figures figures[3];
    std::printf("%8s %12s %18s %14s\n", "blocks", "load ms", "full layout ms", "wheel notch ms");
    for (int i = 0; i < 3; ++i) {
        figures[i] = Measure(rect, sizes[i]);
        std::printf("%8d %12.1f %18.1f %14.3f\n", sizes[i], figures[i].loadMs, figures[i].measureMs,
                    figures[i].notchMs);
    }
    const double ratio = figures[0].notchMs > 0 ? figures[2].notchMs / figures[0].notchMs : 0;
    std::printf("notch ratio 1000/10 blocks: %.2f (target at most 3)\n", ratio);
    h.DestroyPage();
    return 0;
}
