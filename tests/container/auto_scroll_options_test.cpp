// The words of "[pnAutoScrollOptions]" and the keyboard's way through the
// linked blocks, without windows.
#include "container/auto_scroll_options.h"
#include "container/block_focus_order.h"
#include "tests/support/check.h"

#include <string>
#include <vector>

using pntest::Show;

namespace {

// Table-driven checks of three pure functions: the option parser, the search for the next linked
// block and the position that brings a block into view. Each case is a row with its input and
// expected result, and a loop runs the rows independently, so a row can be added without touching
// the others. Parsed options are compared as text: set flags are written in the fixed order hover,
// focus, motion, each followed by a space, whatever their order in the input.
std::string Flags(const pn::AutoScrollOptions& o) {
    return std::string(o.hover ? "hover " : "") + (o.focus ? "focus " : "") + (o.motion ? "motion " : "");
}

// "L" a linked image block, "h" a hidden linked one, "i" an image without a
// subroutine, "t" a text block with one (text blocks never act on clicks).
pn::BlockArray Blocks(const std::string& kinds) {
    pn::BlockArray blocks;
    for (char k : kinds) {
        pn::BlockRecord b;
        b.Kind = k == 't' ? 0 : 1;
        // Hidden and text blocks get a subroutine too, so a row that skips them proves that Hidden
        // or Kind rules them out, not a missing link.
        if (k != 'i') b.LinkSub = L"Go";
        b.Hidden = k == 'h' ? 1 : 0;
        blocks.push_back(b);
    }
    return blocks;
}

}  // namespace

TEST(option_words) {
    struct Case {
        const char* name;
        std::wstring text;
        const char* expected;
    } cases[] = {
        {"empty", L"", ""},
        {"one word", L"hover", "hover "},
        {"all three, spaced and in any case", L" Hover ,\tFOCUS , motion\t", "hover focus motion "},
        {"unknown words ignored", L"fast,focus,reduced", "focus "},
        {"a word only as a whole", L"hovering, motionless, focus2", ""},
        {"empty entries do not end the list", L",,motion,", "motion "},
        {"the variable's own name from a host that knows no such variable", L"[pnAutoScrollOptions]", ""},
        {"no other separators", L"hover focus;motion", ""},
    };
    for (const auto& c : cases) {
        const std::string got = Flags(pn::ParseAutoScrollOptions(c.text));
        ok(got == c.expected, "%s: '%s' gave '%s', expected '%s'", c.name, Show(c.text).c_str(), got.c_str(),
           c.expected);
    }
}

// Indices count every block, not just linked ones: in "LthiL" the step forward from 0 passes 1, 2
// and 3 and gives 4. As a start, -1 means no block yet; as a result, it means none is left in that
// direction, since the search does not wrap.
TEST(tab_order_over_linked_blocks) {
    struct Case {
        const char* name;
        const char* kinds;
        int from;
        bool backward;
        int expected;
    } cases[] = {
        {"first from none", "iLtL", -1, false, 1},
        {"last from none, backward", "iLtL", -1, true, 3},
        {"skips text, plain images and hidden blocks", "LthiL", 0, false, 4},
        {"backward skips them too", "LthiL", 4, true, 0},
        {"none after the last", "LiL", 2, false, -1},
        {"none before the first", "LiL", 0, true, -1},
        {"no linked blocks", "itih", -1, false, -1},
        {"an index past the end starts afresh", "LiL", 9, false, 0},
    };
    for (const auto& c : cases) {
        const int got = pn::NextLinkBlock(Blocks(c.kinds), c.from, c.backward);
        ok(got == c.expected, "%s: %s from %d%s gave %d, expected %d", c.name, c.kinds, c.from,
           c.backward ? " backward" : "", got, c.expected);
    }
}

// A block below the view gets start + size - view: 1000 + 100 - 300 = 800, and 280 + 40 - 300 = 20
// when partly visible. A block taller than the view cannot fit, so its start wins.
TEST(reveal_moves_the_view_as_little_as_possible) {
    struct Case {
        const char* name;
        long long position, view, start, size, expected;
    } cases[] = {
        {"already in view", 100, 300, 150, 50, 100},
        {"exactly filling the view", 100, 300, 100, 300, 100},
        {"above: its start at the top", 500, 300, 200, 50, 200},
        {"below: its end at the bottom", 0, 300, 1000, 100, 800},
        {"partly below", 0, 300, 280, 40, 20},
        {"taller than the view: its start", 0, 300, 1000, 400, 1000},
        {"taller and overlapping the top", 1100, 300, 1000, 400, 1000},
    };
    for (const auto& c : cases) {
        const long long got = pn::RevealPosition(c.position, c.view, c.start, c.size);
        ok(got == c.expected, "%s: position %lld view %lld block %lld+%lld gave %lld, expected %lld", c.name,
           c.position, c.view, c.start, c.size, got, c.expected);
    }
}
