// Writing and reading the content text: the exact lines the writer emits,
// the defaults and conversions of every field, how sections and keys are
// found, and the one-pass reader agreeing with the literal reader.
#include "document/content_text.h"
#include "tests/support/check.h"
#include "tests/support/literal_content_text.h"

#include <functional>
#include <string>

namespace {

using pnlit::Describe;

std::string Lines(const std::wstring& text) { return pntest::Show(text); }

// BorderW is 1 in both blocks because the shared expected lines say BorderW=1, while the default
// is 0. The CR LF in the first RTF is deliberate: the writer turns it into one space, so the array
// does not read back unchanged and the test has to adjust its expectation.
pn::BlockArray WorkedExampleBlocks() {
    pn::BlockRecord intro = pn::DefaultBlock(0);
    intro.Name = L"Intro";
    intro.RTF = L"{\\rtf1\\ansi Hello\\par\r\nWorld}";
    intro.BorderW = 1;
    pn::BlockRecord logo = pn::DefaultBlock(1);
    logo.Name = L"Logo";
    logo.Kind = 1;
    logo.ImgPath = L"C:\\pics\\logo.png";
    logo.ImgLayout = 1;
    logo.ImgOpacity = 200;
    logo.BorderW = 1;
    return {intro, logo};
}

// Lines 11 to 27 of a block section with every field at its default except
// BorderW 1.
constexpr const wchar_t* kCommonLines =
    L"LinkSub=\nImgHideSB=0\nSelectable=0\nBgImgPath=\nBgImgLayout=2\nBgImgOpacity=255\nColumns=1\nColGap=16\n"
    L"MinHeight=20\nBlockSize=0\nShadow=0\nBorderW=1\nBg=FFFFFF\nBgTransparent=0\nBorder=CCCCCC\nPad=10,8,10,8\n"
    L"Margin=0,8\n";

}  // namespace

TEST(worked_example_lines_and_parameter_form) {
    // Spelling out the whole text pins the order of the lines as well as their content. The image
    // block writes its RTF line too, with the default rich text, since the writer does not leave
    // out fields that a kind has no use for.
    const std::wstring expected = std::wstring(L"<Meta>\nVersion=2\n\n"
                                               L"<Block0>\nName=Intro\nType=Paragraph\nKind=0\nImgPath=\n"
                                               L"ImgLayout=0\nImgOpacity=255\n") +
                                  kCommonLines +
                                  L"RTF={\\rtf1\\ansi Hello\\par World}\n\n"
                                  L"<Block1>\nName=Logo\nType=Paragraph\nKind=1\nImgPath=C:\\pics\\logo.png\n"
                                  L"ImgLayout=1\nImgOpacity=200\n" +
                                  kCommonLines + L"RTF={\\rtf1\\ansi }\n\n";
    const std::wstring text = pn::SerializeContentText(WorkedExampleBlocks());
    ok(text == expected, "serialized:\n%s\nexpected:\n%s", Lines(text).c_str(), Lines(expected).c_str());
    std::size_t lines = 0;
    for (wchar_t c : text) lines += c == L'\n';
    // The header takes 3 lines with its blank one. Each block takes 26: the section header, 6
    // lines up to ImgOpacity, 17 common lines, the RTF line and a blank line. That makes 3 + 2 *
    // 26 = 55.
    ok(lines == 55, "%zu lines, expected 55", lines);

    const std::wstring param = pn::EncodeContentParameter(text);
    ok(param.find(L'\n') == std::wstring::npos, "parameter form holds an LF: %s", Lines(param).c_str());
    const std::wstring head = L"<Meta>~nVersion=2~n~n<Block0>~nName=Intro~n";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the rest of the parameter.
    ok(param.rfind(head, 0) == 0, "parameter starts '%s', expected '%s'", Lines(param.substr(0, head.size())).c_str(),
       Lines(head).c_str());
    const std::wstring tail = L"~nRTF={\\rtf1\\ansi }~n~n";
    // The size is tested before the subtraction, which is unsigned and would wrap around for a
    // parameter shorter than the tail.
    ok(param.size() > tail.size() && param.compare(param.size() - tail.size(), tail.size(), tail) == 0,
       "parameter ends '%s', expected '%s'", Lines(param.substr(param.size() - tail.size())).c_str(),
       Lines(tail).c_str());
    // The way back is exact here because the RTF lines hold no ~n of their own: each is closed by
    // ~n~n, which decodes to the two LF that the writer put there.
    const std::wstring decoded = pn::DecodeContentParameter(param);
    ok(decoded == text, "decoded parameter:\n%s\nexpected the serialized text", Lines(decoded).c_str());

    pn::BlockArray expectedBlocks = WorkedExampleBlocks();
    // Only this value differs from the input, with the CR LF after \par now a space.
    expectedBlocks[0].RTF = L"{\\rtf1\\ansi Hello\\par World}";
    const pn::BlockArray parsed = pn::ParseContentText(decoded);
    ok(Describe(parsed) == Describe(expectedBlocks), "read back:\n%s\nexpected:\n%s", Describe(parsed).c_str(),
       Describe(expectedBlocks).c_str());
}

// A section counts even when it holds no keys, and the block then takes its defaults. The default
// name comes from the section number, so the second one is Block1.
TEST(section_without_keys_gives_the_parser_defaults) {
    const std::string expected =
        "Name='Block1' Type=0 Kind=0 ImgPath='' ImgLayout=0 ImgOpacity=255 LinkSub='' ImgHideSB=0 Selectable=0 "
        "BgImgPath='' BgImgLayout=2 BgImgOpacity=255 Columns=1 ColGap=16 MinHeight=20 BlockSize=0 Shadow=0 "
        "BorderW=0 Bg=$FFFFFF BgTransparent=0 Border=$CCCCCC Pad=10,8,10,8 Margin=0,8 RTF='{\\rtf1\\ansi }' ";
    const pn::BlockArray blocks = pn::ParseContentText(L"<Block0>\n\n<Block1>\n");
    if (!ok(blocks.size() == 2, "%zu blocks, expected 2", blocks.size())) return;
    ok(blocks[0].Name == L"Block0", "first block named '%s', expected Block0", pntest::Show(blocks[0].Name).c_str());
    ok(Describe(blocks[1]) == expected, "empty section reads as\n%s\nexpected\n%s", Describe(blocks[1]).c_str(),
       expected.c_str());
    // The parser and DefaultBlock are held to one and the same text, so a default changed in one
    // of them has to be changed in the other.
    ok(Describe(pn::DefaultBlock(1)) == expected, "DefaultBlock(1) is\n%s\nexpected\n%s",
       Describe(pn::DefaultBlock(1)).c_str(), expected.c_str());
}

// Each row reads a section with one line and looks at one field. Opacity is clamped to 0 to 255
// and Columns to at least 1, while MinHeight keeps a negative value. A number is read up to the
// first character that does not fit, so 42px gives 42 and abc gives 0. The prefix $ marks
// hexadecimal and % binary: in Pad=-2,$10,%11, 7 they give 16 and 3.
TEST(field_conversions) {
    using Get = std::function<std::string(const pn::BlockRecord&)>;
    auto num = [](std::int64_t v) { return std::to_string(v); };
    const Get opacity = [&](const pn::BlockRecord& b) { return num(b.ImgOpacity); };
    const Get bgOpacity = [&](const pn::BlockRecord& b) { return num(b.BgImgOpacity); };
    const Get columns = [&](const pn::BlockRecord& b) { return num(b.Columns); };
    // The colour is compared as its hex text, red first. Fewer than six characters give FFFFFF.
    // Otherwise the first six are read in pairs, each pair up to its first bad digit: #FF8000
    // splits into #F, F8 and 00 and gives 00F800, and 1Gzz7F gives 01, 00 and 7F.
    const Get bg = [&](const pn::BlockRecord& b) { return pntest::Show(pn::ColorToHex(b.Bg)); };
    const Get pad = [&](const pn::BlockRecord& b) {
        return num(b.Pad[0]) + "," + num(b.Pad[1]) + "," + num(b.Pad[2]) + "," + num(b.Pad[3]);
    };
    const Get margin = [&](const pn::BlockRecord& b) { return num(b.Margin[0]) + "," + num(b.Margin[1]); };
    const Get type = [&](const pn::BlockRecord& b) { return num(b.Type); };
    // Show writes a tab as \t, which lets the table tell tabs, which are kept, from surrounding
    // spaces, which are trimmed.
    const Get name = [&](const pn::BlockRecord& b) { return pntest::Show(b.Name); };
    const Get rtf = [&](const pn::BlockRecord& b) { return pntest::Show(b.RTF); };
    const Get kind = [&](const pn::BlockRecord& b) { return num(b.Kind); };
    const Get minHeight = [&](const pn::BlockRecord& b) { return num(b.MinHeight); };
    struct Case {
        // The getter travels with the row so that fields of different types can share one table;
        // each getter turns its field into text for the comparison.
        const char* name;
        const wchar_t* line;
        Get get;
        const char* expected;
    } cases[] = {
        {"opacity above 255", L"ImgOpacity=300", opacity, "255"},
        {"opacity below 0", L"ImgOpacity=-5", opacity, "0"},
        {"opacity not a number", L"ImgOpacity=abc", opacity, "0"},
        {"background opacity above 255", L"BgImgOpacity=300", bgOpacity, "255"},
        {"background opacity below 0", L"BgImgOpacity=-1", bgOpacity, "0"},
        {"columns 0", L"Columns=0", columns, "1"},
        {"columns negative", L"Columns=-4", columns, "1"},
        {"colour of five characters", L"Bg=12345", bg, "FFFFFF"},
        {"colour with spaces around", L"Bg=  0A0B0C  ", bg, "0A0B0C"},
        {"colour $1", L"Bg=$1", bg, "FFFFFF"},
        {"colour in lower case", L"Bg=ff80c0", bg, "FF80C0"},
        {"colour with a leading #", L"Bg=#FF8000", bg, "00F800"},
        {"colour pair not hexadecimal", L"Bg=1Gzz7F", bg, "01007F"},
        {"empty colour", L"Bg=", bg, "FFFFFF"},
        {"pad with one number", L"Pad=5", pad, "5,0,0,0"},
        {"pad with two numbers", L"Pad=3,4", pad, "3,4,0,0"},
        {"pad with a fifth field", L"Pad=1,2,3,4,5", pad, "1,2,3,4"},
        {"pad negative and hex", L"Pad=-2,$10,%11, 7", pad, "-2,16,3,7"},
        {"empty pad", L"Pad=", pad, "0,0,0,0"},
        {"margin with one number", L"Margin=7", margin, "7,0"},
        {"type LIST", L"Type=LIST", type, "2"},
        {"type lIsT", L"Type=lIsT", type, "2"},
        {"type columns", L"Type=columns", type, "1"},
        {"type unknown word", L"Type=Grid", type, "0"},
        {"empty type", L"Type=", type, "0"},
        {"empty name is no default", L"Name=", name, ""},
        {"name loses surrounding spaces", L"Name=  Intro Text  ", name, "Intro Text"},
        {"name keeps tabs", L"Name=\tA\t", name, "\\tA\\t"},
        {"empty rtf", L"RTF=", rtf, ""},
        {"kind in hex", L"Kind=$10", kind, "16"},
        {"negative minimum height kept", L"MinHeight=-5", minHeight, "-5"},
        {"number after spaces", L"MinHeight=   42px", minHeight, "42"},
    };
    for (const auto& c : cases) {
        const std::wstring text = std::wstring(L"<Block0>\n") + c.line + L"\n";
        const pn::BlockArray blocks = pn::ParseContentText(text);
        // A wrong count skips the row, since the getter below needs blocks[0].
        if (!ok(blocks.size() == 1, "%s: %zu blocks", c.name, blocks.size())) continue;
        const std::string got = c.get(blocks[0]);
        ok(got == c.expected, "%s: '%s' reads as %s, expected %s", c.name, pntest::Show(std::wstring(c.line)).c_str(),
           got.c_str(), c.expected);
    }
}

// The lowest byte is written first, so 0x0C0B0A gives 0A0B0C. The top byte is dropped: 0xFF123456
// gives 563412.
TEST(colour_text) {
    struct Case {
        pn::ColorRef color;
        const wchar_t* text;
    } cases[] = {{0xFFFFFF, L"FFFFFF"}, {0x0C0B0A, L"0A0B0C"}, {0, L"000000"}, {0xFF123456, L"563412"}};
    for (const auto& c : cases) {
        const std::wstring got = pn::ColorToHex(c.color);
        ok(got == c.text, "ColorToHex(%08X) = %s, expected %s", c.color, pntest::Show(got).c_str(),
           pntest::Show(std::wstring(c.text)).c_str());
    }
}

// How sections and keys are found. Each case is also read by the literal
// reader, which the one-pass reader must match field for field.
TEST(sections_and_keys) {
    // Blocks are looked up by number from 0 upwards and the first missing number ends the list, so
    // a text with sections 0 and 2 gives one block and a text without section 0 gives none. For a
    // repeated number or key the first one wins. A header counts only at the start of a line, and
    // a section's body ends at the next line that starts with <.
    struct Case {
        const char* name;
        const wchar_t* text;
        const char* names;  // the block names read, joined by "|"
    } cases[] = {
        {"no header", L"<Block0>\nName=A\n", "A"},
        {"other version", L"<Meta>\nVersion=7\n\n<Block0>\nName=A\n\n<Block1>\nName=B\n", "A|B"},
        {"sections out of order", L"<Block1>\nName=B\n\n<Block0>\nName=A\n", "A|B"},
        {"gap ends the count", L"<Block0>\nName=A\n\n<Block2>\nName=C\n", "A"},
        {"no section 0", L"<Meta>\nVersion=2\n\n<Block1>\nName=B\n", ""},
        {"repeated number: first wins", L"<Block0>\nName=A\n\n<Block0>\nName=X\n\n<Block1>\nName=B\n", "A|B"},
        {"key in other case", L"<Block0>\nname=A\n", "Block0"},
        {"spaces around the value", L"<Block0>\nName=   A b   \n", "A b"},
        {"key repeated: first wins", L"<Block0>\nName=A\nName=B\n", "A"},
        {"CR LF line ends", L"<Block0>\r\nName=A\r\n\r\n<Block1>\r\nName=B\r\n", "A|B"},
        {"CR line ends", L"<Block0>\rName=A\r\r<Block1>\rName=B\r", "A|B"},
        {"~n left in the text", L"<Block0>~nName=A~n~n<Block1>~nName=B", "A|B"},
        {"~N is not a line end here", L"<Block0>~NName=A\n", "Block0"},
        {"header typed inside a value", L"<Block0>\nName=see <Block1> below\nRTF={<Block1>}\n", "see <Block1> below"},
        {"header not at a line start", L"<Block0>\nName=A\n\n <Block1>\nName=B\n", "A"},
        {"leading zero is another number", L"<Block0>\nName=A\n\n<Block01>\nName=B\n", "A"},
        {"key on the header line", L"<Block0>  Name=A\n", "A"},
        {"a key line wins over the header line", L"<Block0>Name=A\nName=B\n", "B"},
        {"body ends at a line starting with <", L"<Block0>\n<Other>\nName=A\n", "Block0"},
        {"an empty line does not end the body", L"<Block0>\n\n\nName=A\n", "A"},
        {"empty text", L"", ""},
    };
    for (const auto& c : cases) {
        const pn::BlockArray blocks = pn::ParseContentText(c.text);
        std::string names;
        for (std::size_t i = 0; i < blocks.size(); ++i) names += (i ? "|" : "") + pntest::Show(blocks[i].Name);
        ok(names == c.names, "%s: '%s' gives names '%s', expected '%s'", c.name,
           pntest::Show(std::wstring(c.text)).c_str(), names.c_str(), c.names);
        // The count must follow the same rule as the reader: it is the length of the unbroken run
        // from 0, not the number of headers found.
        const int count = pn::CountBlockSections(c.text);
        ok(count == static_cast<int>(blocks.size()), "%s: CountBlockSections = %d, %zu blocks read", c.name, count,
           blocks.size());
        // The names show only which sections were found; this comparison covers the other fields
        // as well.
        const pn::BlockArray literal = pnlit::ParseContentText(c.text);
        ok(Describe(blocks) == Describe(literal), "%s: one-pass reader\n%s\nliteral reader\n%s", c.name,
           Describe(blocks).c_str(), Describe(literal).c_str());
    }
}

TEST(keys_match_whole_names) {
    // "Bg" must not match a BgImgPath line, nor "Border" a BorderW line.
    const pn::BlockArray blocks = pn::ParseContentText(L"<Block0>\nBgImgPath=C:\\b.png\nBorderW=3\nBgTransparent=1\n");
    // Only the three given fields move away from the defaults, so a key matched by its beginning
    // alone would show up as a changed Bg, Border or other field.
    pn::BlockRecord expected = pn::DefaultBlock(0);
    expected.BgImgPath = L"C:\\b.png";
    expected.BorderW = 3;
    expected.BgTransparent = 1;
    ok(blocks.size() == 1 && Describe(blocks[0]) == Describe(expected), "read\n%s\nexpected\n%s",
       Describe(blocks).c_str(), Describe(expected).c_str());
}

// Here a field is read by section and key name, without the block parser, so it also reaches Meta
// and keys that the parser does not know. A missing section, a missing key and a section without
// lines give the caller's default. The values must come back without the CR of the CR LF line
// ends.
TEST(get_block_field) {
    const wchar_t* text = L"<Meta>\r\nVersion=2\r\n\r\n<Block0>\r\nName=A\r\nNote=see\r\n<Block1>\r\n";
    struct Case {
        const char* name;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* expected;
    } cases[] = {
        {"header section", L"Meta", L"Version", L"2"},
        {"block key", L"Block0", L"Name", L"A"},
        {"key the parser never asks for", L"Block0", L"Note", L"see"},
        {"missing key", L"Block0", L"Kind", L"dflt"},
        {"missing section", L"Block7", L"Name", L"dflt"},
        {"empty section", L"Block1", L"Name", L"dflt"},
    };
    for (const auto& c : cases) {
        const std::wstring got = pn::GetBlockField(text, c.section, c.key, L"dflt");
        ok(got == c.expected, "%s: [%s] %s = '%s', expected '%s'", c.name, pntest::Show(std::wstring(c.section)).c_str(),
           pntest::Show(std::wstring(c.key)).c_str(), pntest::Show(got).c_str(),
           pntest::Show(std::wstring(c.expected)).c_str());
        // The literal reader gets the same four arguments, so the two must also agree on when the
        // default is returned.
        const std::wstring literal = pnlit::GetBlockField(text, c.section, c.key, L"dflt");
        ok(got == literal, "%s: literal reader gives '%s'", c.name, pntest::Show(literal).c_str());
    }
}

// The values are chosen to differ from the defaults, so a field that was not written or not read
// would fall back and fail the comparison. New persistent fields belong in this list as well.
TEST(round_trip_of_every_persistent_field) {
    pn::BlockRecord b;
    b.Name = L"  padded  name ";  // read back trimmed
    b.Type = 1;
    b.Kind = 1;
    // A hex escape runs on for as long as hex digits follow. Here the first is ended by the next
    // backslash and the second by the dot.
    b.ImgPath = L"C:\\Bilder\\\x00FC\x00E9.png";
    b.ImgLayout = 4;
    b.ImgOpacity = 17;
    b.LinkSub = L"OnClick";
    b.ImgHideSB = 1;
    b.Selectable = 1;
    b.BgImgPath = L"bg.png";
    b.BgImgLayout = 3;
    b.BgImgOpacity = 0;
    b.Columns = 3;
    b.ColGap = -2;
    b.MinHeight = 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign is not part of the literal.
    b.BlockSize = -2147483647 - 1;
    b.Shadow = 5;
    b.BorderW = -1;
    b.Bg = 0x123456;
    b.BgTransparent = 1;
    b.Border = 0xABCDEF;
    b.Pad[0] = -1, b.Pad[1] = 0, b.Pad[2] = 99, b.Pad[3] = 100000;
    b.Margin[0] = -8, b.Margin[1] = 12;
    // The equals sign, the lone tilde and the angle brackets must all pass as plain characters:
    // the key ends at the first =, and <x> does not stand at a line start.
    b.RTF = L"{\\rtf1 a=b ~ <x> \\'e9}";
    // The second block covers the remaining Type word, since Type is stored as a word and the
    // first block uses 1.
    pn::BlockRecord list = pn::DefaultBlock(1);
    list.Type = 2;

    pn::BlockRecord expected = b;
    expected.Name = L"padded  name";
    const pn::BlockArray parsed = pn::ParseContentText(pn::SerializeContentText({b, list}));
    ok(parsed.size() == 2 && Describe(parsed[0]) == Describe(expected) && Describe(parsed[1]) == Describe(list),
       "read back:\n%s\nexpected:\n%s\n%s", Describe(parsed).c_str(), Describe(expected).c_str(),
       Describe(list).c_str());

    // The stated losses: other Type values read as Paragraph, colours keep
    // their low 24 bits, line breaks become spaces (in the RTF, and in any
    // text value, where a line break would start a line of its own).
    pn::BlockRecord lossy = pn::DefaultBlock(0);
    // Type 7 has no word of its own and is written as Paragraph, which reads back as 0.
    lossy.Type = 7;
    // Only the top byte is lost: 0xFF00FF00 becomes 0x00FF00, and the Border value 0x01000000,
    // with nothing in its low 24 bits, becomes 0.
    lossy.Bg = 0xFF00FF00;
    lossy.Border = 0x01000000;
    lossy.RTF = L"{\\rtf1 a\\par\r\nb\rc\nd}";
    lossy.Name = L"two\r\nlines";
    // A raw line break here would cut LinkSub to "Sub" on reading and leave Kind=1 as a line of
    // its own. The Kind line stands earlier in the section and would win, so the loss would show
    // in LinkSub and not in Kind.
    lossy.LinkSub = L"Sub\nKind=1";
    pn::BlockRecord after = lossy;
    after.Type = 0;
    after.Bg = 0x00FF00;
    after.Border = 0;
    // The CR LF after \par counts as one break and gives one space; the lone CR and the lone LF
    // give one each.
    after.RTF = L"{\\rtf1 a\\par b c d}";
    after.Name = L"two lines";
    after.LinkSub = L"Sub Kind=1";
    const pn::BlockArray back = pn::ParseContentText(pn::SerializeContentText({lossy}));
    ok(back.size() == 1 && Describe(back[0]) == Describe(after), "read back:\n%s\nexpected:\n%s",
       Describe(back).c_str(), Describe(after).c_str());
}

// An empty array still writes the header, so the text is never empty, and the reader must not take
// the Meta section for a block.
TEST(no_blocks) {
    const std::wstring text = pn::SerializeContentText({});
    ok(text == L"<Meta>\nVersion=2\n\n", "no blocks give '%s', expected the header alone", Lines(text).c_str());
    const pn::BlockArray back = pn::ParseContentText(text);
    ok(back.empty(), "the header alone reads as %s, expected none", Describe(back).c_str());
}
