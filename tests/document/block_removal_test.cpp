// Removing one block through the text: its section is cut and the others are
// renumbered, touching nothing an author typed.
#include "document/content_text.h"
#include "tests/support/check.h"
#include "tests/support/literal_content_text.h"

#include <string>

namespace {

// The name is fixed apart from the index because a default name carries it (DefaultBlock(1) is
// named Block1) and would no longer fit once the block moves to another number.
pn::BlockRecord Named(int index, const wchar_t* name) {
    pn::BlockRecord b = pn::DefaultBlock(index);
    b.Name = name;
    return b;
}

// The third block carries header-like text in its RTF and LinkSub. Removing block 0 turns its own
// header from <Block2> into <Block1>, yet the <Block2> in LinkSub and the <Block1> in the RTF must
// survive, so a plain search and replace over the whole text would fail here.
pn::BlockArray ThreeBlocks() {
    pn::BlockRecord a = Named(0, L"A");
    pn::BlockRecord b = Named(1, L"B");
    b.RTF = L"{\\rtf1 B}";
    pn::BlockRecord c = Named(2, L"C");
    c.Kind = 1;
    c.ImgPath = L"c.png";
    c.Bg = 0x102030;
    c.RTF = L"{\\rtf1 see <Block1> and <Block0 and <Block}";
    c.LinkSub = L"<Block2>";
    return {a, b, c};
}

}  // namespace

TEST(removing_each_block_keeps_the_others_unchanged) {
    const pn::BlockArray blocks = ThreeBlocks();
    const std::wstring text = pn::SerializeContentText(blocks);
    for (int index = 0; index < 3; ++index) {
        pn::BlockArray rest = blocks;
        rest.erase(rest.begin() + index);
        // The reference is the array with the element erased and written afresh, so the cut text
        // must match the writer to the character, blank lines included.
        const std::wstring expected = pn::SerializeContentText(rest);
        const std::wstring got = pn::RemoveBlockSection(text, index);
        ok(got == expected, "removing block %d gives\n%s\nexpected\n%s", index, pntest::Show(got).c_str(),
           pntest::Show(expected).c_str());
        const pn::BlockArray parsed = pn::ParseContentText(got);
        ok(pnlit::Describe(parsed) == pnlit::Describe(rest), "removing block %d reads back\n%s\nexpected\n%s", index,
           pnlit::Describe(parsed).c_str(), pnlit::Describe(rest).c_str());
    }
}

// The index names a section number, not a position: in the out-of-order case index 0 cuts the
// middle section. The survivors are then numbered by where they stand, so <Block2> becomes
// <Block0>. An index without a section gives the text back unchanged.
TEST(removal_edge_cases) {
    const std::wstring three = pn::SerializeContentText(ThreeBlocks());
    const std::wstring one = pn::SerializeContentText({Named(0, L"Only")});
    struct Case {
        const char* name;
        std::wstring text;
        int index;
        std::wstring expected;
    } cases[] = {
        {"the only block", one, 0, L"<Meta>\nVersion=2\n\n"},
        {"index past the end", three, 3, three},
        {"negative index", three, -1, three},
        {"no header", L"<Meta>\nVersion=2\n\n", 0, L"<Meta>\nVersion=2\n\n"},
        // Renumbering stops at a line-start "<Block" with no ">" after it and
        // keeps the rest as it stands.
        {"header without >", L"<Block0>\nName=A\n\n<Block1>\nName=B\n\n<Blockx\nName=C", 0,
         L"<Block0>\nName=B\n\n<Blockx\nName=C"},
        {"out of order sections keep their text order", L"<Block2>\nName=C\n\n<Block0>\nName=A\n\n<Block1>\nName=B\n",
         0, L"<Block0>\nName=C\n\n<Block1>\nName=B\n"},
    };
    for (const auto& c : cases) {
        const std::wstring got = pn::RemoveBlockSection(c.text, c.index);
        ok(got == c.expected, "%s: removing %d from\n%s\ngives\n%s\nexpected\n%s", c.name, c.index,
           pntest::Show(c.text).c_str(), pntest::Show(got).c_str(), pntest::Show(c.expected).c_str());
    }
}
