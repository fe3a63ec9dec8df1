// The reasons a content text gives its author: each slip gives its one line,
// a correct text none, and the reader's own rules (first key and first
// section win, the run of section numbers from 0) decide what is said.
#include "document/content_check.h"
#include "document/content_text.h"
#include "tests/support/case_table.h"

#include <string>

namespace {

// Every finding of the text, one described line each, "|" between them.
std::wstring Described(std::wstring_view text) {
    // The raw text goes in undecoded, so a row can hold plain line feeds, CR LF or the stored form
    // with ~n between its lines.
    const pn::ContentFindings found = pn::CheckContentText(text);
    std::wstring all;
    // Findings are joined in the order of Items, so an expected string also fixes their order: the
    // ImgOpacity line comes before the BgImgOpacity line. The bar is added only once something
    // stands before it, so a text without findings gives the empty string that the correct rows
    // expect.
    for (const pn::ContentFinding& f : found.Items) all += (all.empty() ? L"" : L"|") + pn::DescribeFinding(f);
    // A cut-off list ends in a count such as "|+250", so a row cannot match while further findings
    // stay hidden.
    if (found.Unlisted) all += L"|+" + std::to_wstring(found.Unlisted);
    return all;
}

// One block section after the header, with a name so the lines show it.
std::wstring Block0(std::wstring_view lines) {
    // The Name line makes every finding start with block 0 "Logo", and the closing line feed ends
    // the last line under test. A row that needs another name, or none, has to write its own
    // section.
    return L"<Meta>\nVersion=2\n\n<Block0>\nName=Logo\n" + std::wstring(lines) + L"\n";
}

}  // namespace

// Whole strings are compared, so an additional finding fails a row just as a missing one does.
// Kind=Image expects two: the word reads as 0, which makes a text block, and that in turn leaves
// its ImgPath without effect. In the row with Name=Late the name follows the slip, so the label
// needs the section's name before the earlier line can be described.
TEST(each_slip_gives_its_line) {
    using pntest::Case;
    // Each row holds a label, the text and the expected lines. The two spaces before World} are
    // meant: one follows the colon, the other belongs to the reported line. 2px passes because it
    // begins with a number, while yes has none and is reported.
    const Case<std::wstring, std::wstring> cases[] = {
        {"correct block", Block0(L"Kind=1\nImgPath=C:\\a.png\nImgLayout=4\nBg=FF0000\nPad=1,2,3,4\nMargin=0,8"), L""},
        {"misspelt key", Block0(L"ImgLayuot=4"),
         L"block 0 \"Logo\": ImgLayuot=4: unknown key \"ImgLayuot\": the line is ignored; did you mean ImgLayout?"},
        {"key in the wrong case", Block0(L"bg=FF0000"),
         L"block 0 \"Logo\": bg=FF0000: unknown key \"bg\": the line is ignored; keys are case-sensitive: write Bg="},
        {"space before the =", Block0(L"Pad = 60, 8, 10, 8"),
         L"block 0 \"Logo\": Pad = 60, 8, 10, 8: unknown key \"Pad \": the line is ignored; no space may stand "
         L"around the key: write Pad="},
        {"no key at all", Block0(L"=5"),
         L"block 0 \"Logo\": =5: the line names no key before its \"=\": it is ignored"},
        {"layout out of range", Block0(L"Kind=1\nImgLayout=7"),
         L"block 0 \"Logo\": ImgLayout=7: is no layout (0 original size, 1 stretch, 2 fill, 3 tile, 4 fit): the "
         L"picture is not drawn"},
        {"background layout", Block0(L"BgImgLayout=-1"),
         L"block 0 \"Logo\": BgImgLayout=-1: is no layout (0 original size, 1 stretch, 2 fill, 3 tile, 4 fit): the "
         L"background picture is not drawn"},
        {"opacity clamped", Block0(L"ImgOpacity=300\nBgImgOpacity=-5"),
         L"block 0 \"Logo\": ImgOpacity=300: is above 255: taken as 255, opaque|"
         L"block 0 \"Logo\": BgImgOpacity=-5: is below 0: taken as 0, invisible"},
        {"kind a word", Block0(L"Kind=Image\nImgPath=C:\\a.png"),
         L"block 0 \"Logo\": Kind=Image: is not a number: read as 0, a text block (Kind=1 makes an image block)|"
         L"block 0 \"Logo\": ImgPath=C:\\a.png: only an image block (Kind=1) shows its ImgPath: this text block "
         L"draws no picture (BgImgPath gives any block a background picture)"},
        {"kind 2", Block0(L"Kind=2"), L"block 0 \"Logo\": Kind=2: is neither 0 (text) nor 1 (image): a text block"},
        {"type instead of kind", Block0(L"Type=Image"),
         L"block 0 \"Logo\": Type=Image: does not make an image block (Kind=1 does): read as Paragraph, which "
         L"changes nothing shown"},
        {"hash colour", Block0(L"Bg=#FF0000"),
         L"block 0 \"Logo\": Bg=#FF0000: a colour is written without \"#\": this reads as 00F000; write Bg=FF0000"},
        {"short colour", Block0(L"Border=F00"),
         L"block 0 \"Logo\": Border=F00: has fewer than six hexadecimal digits: read as white, FFFFFF"},
        {"colour word", Block0(L"Bg=yellow!"),
         L"block 0 \"Logo\": Bg=yellow!: is not six hexadecimal digits (red, green, blue): read as 000000"},
        {"lower-case colour is fine", Block0(L"Bg=ff00aa"), L""},
        {"number with a unit is fine", Block0(L"BorderW=2px\nMinHeight=$20"), L""},
        {"flag a word", Block0(L"Selectable=yes"),
         L"block 0 \"Logo\": Selectable=yes: is not a number: read as 0, off"},
        {"columns", Block0(L"Columns=0"), L"block 0 \"Logo\": Columns=0: is below 1: taken as 1"},
        {"padding with a word", Block0(L"Pad=5,wide,5,5"),
         L"block 0 \"Logo\": Pad=5,wide,5,5: holds a field that is not a number: read as 5,0,5,5"},
        {"margin with three", Block0(L"Margin=1,2,3"),
         L"block 0 \"Logo\": Margin=1,2,3: has more than 2 numbers: read as 1,2, the rest is ignored"},
        {"key given twice", Block0(L"Bg=FF0000\nBg=00FF00"),
         L"block 0 \"Logo\": Bg=00FF00: the section gives Bg twice: the first, Bg=FF0000, is read and this line "
         L"is ignored"},
        {"rich text on two lines", Block0(L"RTF={\\rtf1 Hello\n World}"),
         L"block 0 \"Logo\":  World}: is no key=value line: it is ignored (a rich text stays on its RTF= line)"},
        {"link on a text block", Block0(L"LinkSub=Show"),
         L"block 0 \"Logo\": LinkSub=Show: only a click on an image block (Kind=1) runs its LinkSub: this text "
         L"block never runs it"},
        {"name given after the slip", L"<Block0>\nBg=#123456\nName=Late\n",
         L"block 0 \"Late\": Bg=#123456: a colour is written without \"#\": this reads as 002356; write Bg=123456"},
        {"default name", L"<Block0>\nKind=x\n",
         L"block 0 \"Block0\": Kind=x: is not a number: read as 0, a text block (Kind=1 makes an image block)"},
    };
    check_cases(cases, [](const std::wstring& text) { return Described(text); });
}

// What lies in an unread section gives no finding of its own: the second Block0 holds Bg=#1, yet
// only its header is reported. In the gap row the run stops at the absent Block1, so Block2 gets
// the one line and Block3 is the "1 more" counted in it.
TEST(sections_that_are_not_read) {
    using pntest::Case;
    // These rows write whole texts, since the headers themselves are under test. An empty text
    // expects nothing, although a text with other sections but no Block0 is told so.
    const Case<std::wstring, std::wstring> cases[] = {
        {"gap", L"<Block0>\nName=A\n<Block2>\nName=C\n<Block3>\nName=D\n",
         L"<Block2>: there is no <Block1> section, so the blocks are 0 to 0: this section and 1 more beyond the gap "
         L"are not read"},
        {"second section of a number", L"<Block0>\nName=A\n<Block0>\nName=B\nBg=#1\n",
         L"<Block0>: a second section of this number: the first one is read, this one is ignored"},
        {"lower-case header", L"<Block0>\nName=A\n<block1>\nName=B\n",
         L"<block1>: is no section header (a header is <Block0>, <Block1>, ... alone at the start of a line): it "
         L"and the lines after it up to the next header are ignored"},
        {"no block 0", L"<Meta>\nVersion=2\n\n<Block1>\nName=B\n",
         L"<Block0>: the content has no <Block0> section: it holds no blocks, the container stays empty"},
        {"lines before the first section", L"Name=A\n<Block0>\n",
         L"Name=A: stands outside any block section: it is ignored"},
        {"the same name twice", L"<Block0>\nName=A\n<Block1>\nName=A\n",
         L"block 1 \"A\": Name=A: block 0 has this name too: actions that name it find block 0"},
        {"parameter form", L"<Meta>~nVersion=2~n~n<Block0>~nName=P~nImgLayout=9~n",
         L"block 0 \"P\": ImgLayout=9: is no layout (0 original size, 1 stretch, 2 fill, 3 tile, 4 fit): the "
         L"picture is not drawn"},
        {"CR LF line ends", L"<Block0>\r\nName=Q\r\nKind=1\r\nImgOpacity=999\r\n",
         L"block 0 \"Q\": ImgOpacity=999: is above 255: taken as 255, opaque"},
        {"empty text", L"", L""},
    };
    check_cases(cases, [](const std::wstring& text) { return Described(text); });
}

// Two directions are checked: what the writer produces must pass without findings, even for 300
// blocks, and a text with 300 slips must stay a short list with a correct count.
TEST(a_written_content_has_no_findings_and_a_long_one_few_lines) {
    pn::BlockArray blocks;
    for (int i = 0; i < 300; ++i) {
        // The index has to give each block a name of its own, because a name used twice would be a
        // finding.
        pn::BlockRecord b = pn::DefaultBlock(i);
        b.Kind = i % 2;
        // Only the odd blocks, which are image blocks, get a path: on a text block an ImgPath is
        // itself a finding.
        if (b.Kind == 1) b.ImgPath = L"C:\\p.png";
        blocks.push_back(b);
    }
    const std::wstring written = pn::SerializeContentText(blocks);
    ok(Described(written).empty(), "the writer's text gives '%s'", pntest::Show(Described(written)).c_str());

    // A slip in every block: the list stops and counts the rest.
    std::wstring slips;
    // Each section has exactly one slip and no Name line, so findings and blocks match one to one.
    for (int i = 0; i < 300; ++i) slips += L"<Block" + std::to_wstring(i) + L">\nBg=#FF0000\n";
    const pn::ContentFindings found = pn::CheckContentText(slips);
    // 50 listed and 250 counted make up the 300 slips. The 50 is written out here, so a change of
    // kMaxContentFindings needs a change of this line as well.
    ok(found.Items.size() == pn::kMaxContentFindings && found.Unlisted == 300 - 50, "%zu listed, %d more",
       found.Items.size(), found.Unlisted);
    // With one finding per block in text order, the 50 listed ones are blocks 0 to 49. The message
    // argument tests for an empty list again because it is evaluated even when the check holds,
    // and back() on an empty vector is undefined.
    ok(!found.Items.empty() && found.Items.back().Block == 49, "the last listed is block %d",
       found.Items.empty() ? -1 : found.Items.back().Block);
}

TEST(pictures_paths_and_bytes) {
    // All five start as the same default block, so the uses can differ only through the fields set
    // below.
    pn::BlockArray blocks(5, pn::DefaultBlock(0));
    blocks[0].Kind = 1, blocks[0].ImgPath = L"a.png";
    blocks[1].Kind = 1, blocks[1].ImgPath = L"a.png", blocks[1].BgImgPath = L"bg.png";
    blocks[2].Kind = 0, blocks[2].ImgPath = L"text.png";  // a text block shows no ImgPath
    // 7 is no layout, so this picture is not drawn and must not be counted either.
    blocks[3].Kind = 1, blocks[3].ImgPath = L"seven.png", blocks[3].ImgLayout = 7;
    blocks[4].Kind = 1, blocks[4].ImgPath = L"c.png";
    std::size_t more = 0;
    // Three different pictures are shown: a.png, bg.png and c.png. The limit of 2 leaves c.png for
    // the count in more; counting text.png or seven.png too would raise it above 1.
    const std::vector<pn::PictureUse> uses = pn::PicturesOf(blocks, 2, &more);
    std::wstring shown;
    // Each use reads path@block/key and then x with the number of uses: a.png@0/ImgPathx2 means
    // first used by block 0 and used twice in all.
    for (const pn::PictureUse& u : uses)
        shown += u.Path + L"@" + std::to_wstring(u.Block) + L"/" + u.Key + L"x" + std::to_wstring(u.Uses) + L" ";
    ok(shown == L"a.png@0/ImgPathx2 bg.png@1/BgImgPathx1 " && more == 1, "uses '%s', %zu more",
       pntest::Show(shown).c_str(), more);

    using pntest::Case;
    // True means the path depends on a current drive or folder. That includes \pics\a.png, which
    // lacks a drive, and C:a.png, which starts from the current folder of drive C. An empty path
    // counts as not relative.
    const Case<std::wstring, bool> paths[] = {
        {"drive", L"C:\\p\\a.png", false},    {"forward slash", L"c:/a.png", false},
        {"share", L"\\\\srv\\a.png", false},  {"name only", L"a.png", true},
        {"folder", L"pics\\a.png", true},     {"rooted", L"\\pics\\a.png", true},
        {"drive relative", L"C:a.png", true}, {"empty", L"", false},
    };
    check_cases(paths, [](const std::wstring& p) { return pn::IsRelativeWindowsPath(p); });

    using Bytes = std::string;
    // The lengths are given because a string built from a bare literal ends at its first NUL: the
    // png row has eight signature bytes and two zeros, 10 in all.
    const Case<Bytes, pn::PictureBytes> bytes[] = {
        {"png", Bytes("\x89PNG\r\n\x1a\n\0\0", 10), pn::PictureBytes::Png},
        {"jpeg", Bytes("\xFF\xD8\xFF\xE0", 4), pn::PictureBytes::OtherPicture},
        {"text", Bytes("This is no picture.\r\n"), pn::PictureBytes::Text},
        {"zip", Bytes("PK\x03\x04", 4), pn::PictureBytes::Unknown},
        {"empty", Bytes(), pn::PictureBytes::Unknown},
    };
    check_cases(bytes, [](const Bytes& b) {
        // The cast makes bytes such as 0x89 and 0xFF compare as positive values, also where plain
        // char is signed.
        return pn::ClassifyPictureBytes(reinterpret_cast<const unsigned char*>(b.data()), b.size());
    });
}
