// The colours a block and the page around it are painted in, with and
// without a contrast theme: what gives way to the theme and what stays.
#include "container/block_colors.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"

#include <cstdio>
#include <string>

namespace {

constexpr pn::ColorRef kBg = 0x3080C0, kBorder = 0x102030, kPage = 0x208C14;
// A dark contrast theme: black window, yellow frame. The theme off keeps its
// colours too (the window colour still stands behind transparent text).
constexpr pn::ThemeColors kOff{false, 0xFFFFFF, 0x000000};
constexpr pn::ThemeColors kOn{true, 0x000000, 0x00FFFF};

enum Kind { Plain, Transparent, PageColored, Picture, TransparentPicture };

pn::BlockRecord Block(Kind kind) {
    pn::BlockRecord b = pntest::TextBlock();
    b.Bg = kBg;
    b.Border = kBorder;
    b.BorderW = 2;
    if (kind == Transparent || kind == TransparentPicture) b.BgImgPath = L"back.png";
    if (kind == PageColored) b.BgTransparent = 1;
    if (kind == Picture) {
        b.Kind = 1;
        b.ImgPath = L"pic.png";
    }
    if (kind == TransparentPicture) b.BgTransparent = 1;
    return b;
}

std::string Show(const pn::BlockColors& c) {
    char text[96];
    std::snprintf(text, sizeof text, "fill %06X border %06X text %s %06X", static_cast<unsigned>(c.Fill),
                  static_cast<unsigned>(c.Border), c.TextBackgroundIsSystem ? "system" : "colour",
                  static_cast<unsigned>(c.TextBackground));
    return text;
}

}  // namespace

TEST(block_colours_with_and_without_a_contrast_theme) {
    struct Case {
        const char* name;
        Kind kind;
        pn::ThemeColors theme;
        pn::BlockColors expected;
    } cases[] = {
        // Off: the block's own colours, exactly as before the theme was followed.
        {"off, text block", Plain, kOff, {kBg, kBorder, false, kBg}},
        {"off, BgTransparent takes the page colour", PageColored, kOff, {kPage, kBorder, false, kPage}},
        {"off, transparent text keeps the system background", Transparent, kOff, {kBg, kBorder, true, 0xFFFFFF}},
        {"off, transparent text with BgTransparent", TransparentPicture, kOff, {kPage, kBorder, true, 0xFFFFFF}},
        {"off, image block", Picture, kOff, {kBg, kBorder, false, kBg}},
        // On: Bg, the page colour and Border give way alike; the text window
        // takes the system's window colour, which it then follows itself.
        {"on, text block", Plain, kOn, {0x000000, 0x00FFFF, true, 0x000000}},
        {"on, BgTransparent gives way too", PageColored, kOn, {0x000000, 0x00FFFF, true, 0x000000}},
        {"on, transparent text", Transparent, kOn, {0x000000, 0x00FFFF, true, 0x000000}},
        {"on, transparent text with BgTransparent", TransparentPicture, kOn, {0x000000, 0x00FFFF, true, 0x000000}},
        {"on, image block", Picture, kOn, {0x000000, 0x00FFFF, true, 0x000000}},
        {"on, a light theme", Plain, {true, 0xFFFFFF, 0x800080}, {0xFFFFFF, 0x800080, true, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        const pn::BlockColors got = pn::ChooseBlockColors(Block(c.kind), kPage, c.theme);
        ok(got == c.expected, "%s (Bg %06X, Border %06X, page %06X, theme window %06X frame %06X): %s, expected %s",
           c.name, static_cast<unsigned>(kBg), static_cast<unsigned>(kBorder), static_cast<unsigned>(kPage),
           static_cast<unsigned>(c.theme.Window), static_cast<unsigned>(c.theme.WindowFrame), Show(got).c_str(),
           Show(c.expected).c_str());
    }
}

TEST(page_fill_and_transparent_text_rule) {
    ok(pn::ChoosePageFill(kPage, kOff) == kPage, "theme off: page fill %06X, expected the page colour %06X",
       static_cast<unsigned>(pn::ChoosePageFill(kPage, kOff)), static_cast<unsigned>(kPage));
    ok(pn::ChoosePageFill(kPage, kOn) == kOn.Window, "theme on: page fill %06X, expected the window colour %06X",
       static_cast<unsigned>(pn::ChoosePageFill(kPage, kOn)), static_cast<unsigned>(kOn.Window));
    struct Case {
        const char* name;
        int kind;
        const wchar_t* bgImage;
        bool expected;
    } cases[] = {
        {"text block with a background picture", 0, L"back.png", true},
        {"text block without one", 0, L"", false},
        {"image block with one", 1, L"back.png", false},
        {"a kind other than 0 and 1", 7, L"back.png", false},
    };
    for (const Case& c : cases) {
        pn::BlockRecord b = pntest::TextBlock();
        b.Kind = c.kind;
        b.BgImgPath = c.bgImage;
        ok(pn::IsTransparentTextBlock(b) == c.expected, "%s (Kind %d): %d, expected %d", c.name, c.kind,
           pn::IsTransparentTextBlock(b), c.expected);
    }
}
