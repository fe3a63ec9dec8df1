#include "container/block_colors.h"

namespace pn {

bool IsTransparentTextBlock(const BlockRecord& b) { return b.Kind == 0 && !b.BgImgPath.empty(); }

BlockColors ChooseBlockColors(const BlockRecord& b, ColorRef pageColor, const ThemeColors& theme) {
    BlockColors colors;
    if (theme.HighContrast) {
        colors.Fill = theme.Window;
        colors.Border = theme.WindowFrame;
        colors.TextBackgroundIsSystem = true;
        colors.TextBackground = theme.Window;
        return colors;
    }
    colors.Fill = b.BgTransparent ? pageColor : b.Bg;
    colors.Border = b.Border;
    // Transparent text shows the picture under it; the system colour stands
    // only where the text window paints a background after all.
    colors.TextBackgroundIsSystem = IsTransparentTextBlock(b);
    colors.TextBackground = colors.TextBackgroundIsSystem ? theme.Window : colors.Fill;
    return colors;
}

ColorRef ChoosePageFill(ColorRef pageColor, const ThemeColors& theme) {
    return theme.HighContrast ? theme.Window : pageColor;
}

}  // namespace pn
