// Hostile content that an author's publication may hand the plug-in at run
// time: very large content texts, broken rich text and pictures that are not
// what their names promise. Each has one outcome: the container loads what it
// can, draws what it can, and the host's process carries on with its content
// text unchanged. The test drives Panelora.dll through the stand-in host and
// uses only the window-free writer of content texts besides.
#include "container/container_instance.h"
#include "container/window_names.h"
#include "demo/stand_in_host.h"
#include "document/content_text.h"
#include "host/action_table.h"
#include "tests/container/png_writer.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

struct Page {
    host::StandInHost h;
    HWND rect = nullptr;
    bool started = false;

    Page() {
        started = host::StartHost(h);
        h.CreatePage(420, 340);
        rect = h.AddRectangle("Rect", 10, 10, 400, 320, RGB(255, 255, 255));
    }
    ~Page() {
        h.Exec(pn::kDestroyAll, {"*"});
        h.DestroyPage();
        h.Unload();
    }
    const pn::ContainerInstance* container() const {
        return static_cast<const pn::ContainerInstance*>(GetPropW(rect, pn::kPropInstance));
    }
    // Loads the content as the host passes it (ANSI), and remembers the text
    // the container must then hold.
    int Load(const std::wstring& content) {
        const std::string parameter = Narrow(pn::EncodeContentParameter(content));
        expected = pn::DecodeContentParameter(std::wstring(parameter.begin(), parameter.end()));
        return h.Exec(pn::kEditBlocks, {"Rect", parameter});
    }
    std::wstring expected;
    // Whether the page still answers its messages after the load.
    bool Responsive() {
        bool answered = false;
        PostMessageW(h.page(), WM_NULL, 0, 0);
        return pntest::WaitUntil([&] {
            answered = SendMessageTimeoutW(h.page(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr) != 0;
            return answered;
        });
    }
};

}  // namespace

TEST(large_content_texts_load_and_stay_responsive) {
    Page page;
    if (!ok(page.started && page.rect, "no host page")) return;

    // About 5 MB: 500 blocks of 10 KB of rich text each. Wine's RichEdit
    // takes some 70 ms to take in and wrap each such text, so most of them are
    // image blocks, which carry their RTF field in the content text but show
    // no text window: the whole text is read, 20 text windows are built.
    std::wstring paragraph = L"{\\rtf1\\ansi ";
    while (paragraph.size() < 10000) paragraph += L"Lorem ipsum dolor sit amet, consectetur \\b adipiscing\\b0 elit. ";
    paragraph += L"}";
    pn::BlockArray big;
    for (int i = 0; i < 500; ++i) {
        big.push_back(pntest::TextBlock(paragraph, i));
        if (i % 25 != 0) big.back().Kind = 1;
    }
    const std::wstring bigText = pn::SerializeContentText(big);
    DWORD start = GetTickCount();
    ok(page.Load(bigText) == 1, "5 MB content text not loaded");
    std::printf("  %zu characters, %d blocks: loaded in %lu ms\n", bigText.size(), 500, GetTickCount() - start);
    const pn::ContainerInstance* c = page.container();
    if (ok(c != nullptr, "no container after the 5 MB load")) {
        ok(c->BlockCount() == 500, "%d blocks", c->BlockCount());
        ok(c->ContentText == page.expected, "the stored content text differs from what was given");
    }
    ok(page.Responsive(), "the page stopped answering after the 5 MB load");

    // 10,000 small blocks; image blocks without pictures keep the window count
    // within what one process may own on Windows.
    pn::BlockArray many;
    for (int i = 0; i < 10000; ++i) {
        pn::BlockRecord b = pn::DefaultBlock(i);
        b.Kind = 1;
        b.BlockSize = 10;
        many.push_back(b);
    }
    start = GetTickCount();
    ok(page.Load(pn::SerializeContentText(many)) == 1, "10,000-block content text not loaded");
    std::printf("  10000 blocks: loaded in %lu ms\n", GetTickCount() - start);
    c = page.container();
    if (ok(c != nullptr, "no container after the 10,000-block load")) ok(c->BlockCount() == 10000, "%d blocks", c->BlockCount());
    ok(page.Responsive(), "the page stopped answering after the 10,000-block load");
    start = GetTickCount();
    if (c) SendMessageW(c->ScrollHostWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    std::printf("  10000 blocks: one wheel notch in %lu ms\n", GetTickCount() - start);
}

TEST(broken_rich_text_loads_as_a_text_block) {
    Page page;
    if (!ok(page.started && page.rect, "no host page")) return;
    const std::wstring nested = std::wstring(20000, L'{') + L"deep" + std::wstring(20000, L'}');
    struct Case {
        const char* name;
        std::wstring rtf;
    } cases[] = {
        {"not rtf at all", L"plain words, no braces"},
        {"unbalanced", L"{\\rtf1\\ansi {\\b open {{{ never closed"},
        {"deeply nested", L"{\\rtf1\\ansi " + nested + L"}"},
        {"bad control words", L"{\\rtf1\\ansi \\fonttbl\\f999999999\\fs-5\\u-99999? \\bin999999999 x}"},
        {"empty", L""},
    };
    for (const Case& k : cases) {
        std::printf("  %s\n", k.name);
        std::fflush(stdout);
        pn::BlockArray blocks{pntest::TextBlock(k.rtf, 0), pntest::TextBlock(L"{\\rtf1\\ansi after}", 1)};
        const std::wstring text = pn::SerializeContentText(blocks);
        ok(page.Load(text) == 1, "%s: not loaded", k.name);
        const pn::ContainerInstance* c = page.container();
        if (!ok(c && c->BlockCount() == 2, "%s: blocks missing", k.name)) continue;
        ok(c->ContentText == page.expected, "%s: the content text changed", k.name);
        ok(c->Blocks[1].TextWnd && IsWindow(c->Blocks[1].TextWnd), "%s: the following block lost its text", k.name);
        ok(page.Responsive(), "%s: the page stopped answering", k.name);
    }
}

TEST(pictures_that_cannot_be_drawn_leave_the_block_background) {
    Page page;
    if (!ok(page.started && page.rect, "no host page")) return;
    const std::wstring dir = pntest::ScratchFolder(L"bad_pictures");

    std::vector<std::uint8_t> good = pntest::EncodePng(8, 8, [](int, int) { return 0xFF0000FFu; });
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // A valid signature and header that declare 30,000 x 30,000 pixels, and
    // no picture data behind them.
    std::vector<std::uint8_t> huge = pntest::EncodePng(1, 1, [](int, int) { return 0xFF00FF00u; });
    const std::uint8_t dims[8] = {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
    std::copy(dims, dims + 8, huge.begin() + 16);
    const std::uint32_t crc = pntest::Crc32(huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i) huge[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    const std::vector<std::uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};

    pntest::WriteFileBytes(dir + L"\\truncated.png", truncated);
    pntest::WriteFileBytes(dir + L"\\huge.png", huge);
    pntest::WriteFileBytes(dir + L"\\empty.png", {});
    pntest::WriteFileBytes(dir + L"\\not.png", notPng);
    CreateDirectoryW((dir + L"\\folder.png").c_str(), nullptr);
    std::wstring longPath = dir + L"\\";
    while (longPath.size() < 300) longPath += L"very_long_folder_name\\";
    longPath += L"pic.png";

    struct Case {
        const char* name;
        std::wstring path;
    } cases[] = {
        {"truncated", dir + L"\\truncated.png"},
        {"huge declared size", dir + L"\\huge.png"},
        {"empty file", dir + L"\\empty.png"},
        {"not a PNG", dir + L"\\not.png"},
        {"a folder", dir + L"\\folder.png"},
        {"longer than 260 characters", longPath},
        // Characters the ANSI code page lacks arrive as its default character.
        {"characters outside the code page", dir + L"\\\x4E2D\x6587.png"},
    };
    const COLORREF bg = RGB(20, 120, 200);
    for (const Case& k : cases) {
        for (int background = 0; background < 2; ++background) {
            pn::BlockRecord b = pn::DefaultBlock(0);
            b.Kind = background ? 0 : 1;
            b.Bg = bg;
            (background ? b.BgImgPath : b.ImgPath) = k.path;
            b.BlockSize = 120;
            const std::wstring text = pn::SerializeContentText({b});
            ok(page.Load(text) == 1, "%s: not loaded", k.name);
            const pn::ContainerInstance* c = page.container();
            if (!ok(c && c->BlockCount() == 1 && c->Blocks[0].HostWnd, "%s: no block host", k.name)) continue;
            const COLORREF at = pntest::ClientPixel(c->Blocks[0].HostWnd, 3, 3);
            ok(at == bg, "%s (%s): pixel %06lX, expected the block colour %06lX", k.name,
               background ? "background" : "image", static_cast<unsigned long>(at), static_cast<unsigned long>(bg));
            ok(c->ContentText == page.expected, "%s: the content text changed", k.name);
        }
    }
}
