// A container on a stand-in host's page, built with the real creation and
// block-window code and filled with blocks made in the test, for the Wine
// tests of the layout, the scroll host and the visible-block tracking.
#pragma once

#include "container/layout.h"
#include "container/registry.h"
#include "container/text_windows.h"
#include "container/visibility.h"
#include "demo/stand_in_host.h"
#include "host/module_state.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"
#include "tests/support/core_host.h"
#include "tests/support/wine_support.h"

#include <string>
#include <utility>
#include <vector>

namespace pntest {

// RTF of `count` paragraphs of one short line each.
inline std::wstring Paragraphs(int count) {
    std::wstring rtf = L"{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i) rtf += (i ? L"\\par Line " : L"Line ") + std::to_wstring(i);
    return rtf + L"}";
}

struct ContainerBox {
    host::StandInHost host;
    HWND rect = nullptr;
    pn::ContainerInstance* c = nullptr;

    ContainerBox(int width, int height, int orientation, int mode, int gap = 8, int barSize = 0) {
        ConnectHost();
        pn::EnsureRichEditLoaded();
        host.CreatePage(width + 40, height + 40);
        rect = host.AddRectangle("Rect1", 10, 10, width, height);
        c = pn::CreateContainerInstance(rect, L"");
        if (!c) return;
        c->RectName = L"Rect1";
        c->Orientation = orientation;
        c->ScrollbarMode = mode;
        c->ScrollbarSize = barSize;
        c->BlockGap = gap;
    }
    ~ContainerBox() {
        if (c) pn::DestroyContainerInstance(c);
        host.DestroyPage();
        DisconnectHost();
    }
    ContainerBox(const ContainerBox&) = delete;
    ContainerBox& operator=(const ContainerBox&) = delete;

    // What content loading does after parsing: layout (which gives windows
    // to the blocks near the view), flags.
    bool Load(std::vector<pn::BlockRecord> blocks) {
        if (!c) return false;
        c->Blocks = std::move(blocks);
        c->LayoutMemos.clear();
        pn::LoadVisibilitySubroutine(*c);
        pn::LayoutContainer(*c);
        pn::UpdateVisibleBlocks(*c);
        Pump(0);
        return true;
    }

    HWND scrollHost() const { return c ? c->ScrollHostWnd : nullptr; }
    pn::BlockRecord& block(int i) { return c->Blocks[static_cast<std::size_t>(i)]; }
    HWND hostOf(int i) { return reinterpret_cast<HWND>(block(i).HostWnd); }
    HWND textOf(int i) { return reinterpret_cast<HWND>(block(i).TextWnd); }

    SCROLLINFO VerticalBar() const {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(scrollHost(), SB_VERT, &si);
        return si;
    }
    bool VerticalBarShown() const { return (GetWindowLongW(scrollHost(), GWL_STYLE) & WS_VSCROLL) != 0; }
    int ClientWidth() const {
        RECT rc{};
        GetClientRect(scrollHost(), &rc);
        return rc.right;
    }
    void Resize(int width, int height) {
        SetWindowPos(rect, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump(0);
    }
};

}  // namespace pntest
