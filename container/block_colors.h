// The colours a container is painted in: the block's own, or, in a contrast
// theme, the system's. Window-free, so the rule has a table test.
#pragma once

#include "document/block_record.h"

namespace pn {

// What the painting follows of the system: whether a contrast theme is on
// and the system colours it gives way to.
struct ThemeColors {
    bool HighContrast = false;
    ColorRef Window = 0xFFFFFF;  // the window background colour
    ColorRef WindowFrame = 0;    // the window frame colour
    bool operator==(const ThemeColors&) const = default;
};

struct BlockColors {
    // The block host's background: its paint, its erase and what it prints
    // for transparent text.
    ColorRef Fill = 0;
    // The border, where the block has one.
    ColorRef Border = 0;
    // The text window's background: the system's window colour, which the
    // text window then follows by itself, or this colour.
    bool TextBackgroundIsSystem = false;
    ColorRef TextBackground = 0;
    bool operator==(const BlockColors&) const = default;
};

// A transparent text block: a text block with a background picture, whose
// text window shows the block host's background through it.
bool IsTransparentTextBlock(const BlockRecord& b);

// Without a contrast theme: `Bg`, or the page colour for `BgTransparent`,
// and `Border`. In a contrast theme text in the automatic colour (the
// system's window text colour) must never sit on a colour the theme did not
// choose, so `Bg`, `BgTransparent` and `Border` give way alike: every block
// is filled with the window colour and framed in the window frame colour.
// The border keeps its width, pictures are drawn as always, and colours
// written in the block's RTF are the text's own.
BlockColors ChooseBlockColors(const BlockRecord& b, ColorRef pageColor, const ThemeColors& theme);

// What the scroll host fills around the blocks: the page colour, or in a
// contrast theme the window colour, so that the container is one area of
// the theme's colour and a block given the page colour does not stand out.
ColorRef ChoosePageFill(ColorRef pageColor, const ThemeColors& theme);

}  // namespace pn
