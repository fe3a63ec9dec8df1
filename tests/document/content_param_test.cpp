// The one-line parameter form of a content text, and the line-end
// normalisation that content loading applies before reading.
#include "document/content_text.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"
#include "tests/support/literal_content_text.h"

#include <memory>
#include <string>

// Encoding replaces line ends only and escapes nothing: the tilde in A~B goes through as it is. A
// ~n that an author typed can therefore not be told from a line end afterwards, which is why
// decoding needs rules for the rich text.
TEST(encode_writes_every_line_end_as_tilde_n) {
    const std::wstring got = pn::EncodeContentParameter(L"<Meta>\nVersion=2\n\n<Block0>\nName=A~B\n");
    const std::wstring expected = L"<Meta>~nVersion=2~n~n<Block0>~nName=A~B~n";
    ok(got == expected, "encoded '%s', expected '%s'", pntest::Show(got).c_str(), pntest::Show(expected).c_str());
}

// Outside the rich text both ~n and ~N become LF. Inside it ~n becomes a space and ~N stays, so a
// word such as ~Nice is kept. The rich text ends at a double ~n, at a ~n before a block header, or
// at the end of the text. In RTF={\rtf1 a~nb~nc}~n~n<Block1> the first two ~n turn into spaces and
// the last two into LF.
TEST(decoding_rules) {
    const pntest::Case<const wchar_t*, const wchar_t*> cases[] = {
        {"~n and ~N outside the rich text", L"<Block0>~nName=A~NKind=1", L"<Block0>\nName=A\nKind=1"},
        {"~n typed inside the rich text", L"RTF={\\rtf1 a~nb~nc}~n~n<Block1>", L"RTF={\\rtf1 a b c}\n\n<Block1>"},
        {"~N inside the rich text stays", L"RTF={a~Nb}~n~n", L"RTF={a~Nb}\n\n"},
        {"rich text ends before the next header", L"RTF={a}~n<Block1>~nName=B", L"RTF={a}\n<Block1>\nName=B"},
        {"last rich text without ~n", L"<Block0>~nRTF={\\rtf1 end}", L"<Block0>\nRTF={\\rtf1 end}\n"},
        {"rich text ending in one ~n", L"RTF={a}~n", L"RTF={a}\n"},
        // Decoded over its own copy: the one case whose text grows.
        {"nothing but rich text", L"RTF={a}", L"RTF={a}\n"},
        {"empty rich text", L"RTF=~n~n<Block1>~nRTF=x~n~n", L"RTF=\n\n<Block1>\nRTF=x\n\n"},
        {"two blocks", L"<Block0>~nName=A~nRTF={a~nb}~n~n<Block1>~nName=B~nRTF={c}~n~n",
         L"<Block0>\nName=A\nRTF={a b}\n\n<Block1>\nName=B\nRTF={c}\n\n"},
        // "RTF=" that an author typed into another value is no RTF key: it
        // must not pull the following lines into one value.
        {"RTF= inside a name", L"Name=myRTF=1~nKind=1~nRTF={r~nx}~n~n", L"Name=myRTF=1\nKind=1\nRTF={r x}\n\n"},
        {"rtf= in other case is no key", L"rtf=a~nb", L"rtf=a\nb"},
        {"no line ends", L"plain", L"plain"},
        {"empty", L"", L""},
    };
    check_cases(cases, [](const wchar_t* parameter) { return pn::DecodeContentParameter(parameter); });
}

// Unlike decoding, this step lets ~n end an RTF line, and only ~N is kept inside one. RTF=~N~nx~N
// shows both: the first ~N stays, the ~n becomes LF, and the second ~N, now on a line of its own,
// becomes LF too. CR LF, or a CR before ~n or ~N, counts as one line end, so no blank line
// appears.
TEST(loading_normalises_line_ends) {
    const pntest::Case<const wchar_t*, const wchar_t*> cases[] = {
        {"~n and ~N", L"a~nb~Nc", L"a\nb\nc"},
        {"CR LF and CR", L"a\r\nb\rc\r\r\nd", L"a\nb\nc\n\nd"},
        {"CR before ~n is one line end", L"a\r~nb\r~Nc", L"a\nb\nc"},
        {"~N typed inside the rich text stays", L"Name=x~Ny\nRTF={a~Nb}\nName=z~Nw",
         L"Name=x\ny\nRTF={a~Nb}\nName=z\nw"},
        {"~n still ends an RTF line", L"RTF={a}~nName=b", L"RTF={a}\nName=b"},
        {"rich text on the first line", L"RTF=~N~nx~N", L"RTF=~N\nx\n"},
    };
    check_cases(cases, [](const wchar_t* text) { return pn::NormalizeContentLineEnds(text); });
}

// The whole road of a content text: written by the editor, stored as a
// parameter, decoded by the action and normalised and read by the loader.
TEST(parameter_round_trip_keeps_the_blocks) {
    // The values hold what could be mistaken for structure: a header in the name and the RTF, a
    // typed RTF=, and tildes in LinkSub and ImgPath that no n follows.
    pn::BlockRecord a = pn::DefaultBlock(0);
    a.Name = L"Intro <Block1>";
    a.RTF = L"{\\rtf1\\ansi typed ~n and ~Nice and <Block1> and RTF= here\\par\r\n}";
    a.LinkSub = L"Go~Sub";
    pn::BlockRecord b = pn::DefaultBlock(1);
    b.Name = L"Logo RTF=x";
    b.Kind = 1;
    b.ImgPath = L"C:\\a~b.png";
    const std::wstring serialized = pn::SerializeContentText({a, b});
    const std::wstring decoded = pn::DecodeContentParameter(pn::EncodeContentParameter(serialized));

    pn::BlockRecord expectedA = a;
    // The two losses on the way are worked out by hand. The typed ~n becomes one space between the
    // two around it, hence three spaces after "typed", and the CR LF after \par becomes a single
    // space. ~Nice is untouched.
    expectedA.RTF = L"{\\rtf1\\ansi typed   and ~Nice and <Block1> and RTF= here\\par }";
    const std::string expected = pnlit::Describe(pn::BlockArray{expectedA, b});
    // Both readers start from the same decoded text, and only the loader normalises it first.
    // Equal results show that normalising does not alter text which decoding has already brought
    // into LF form.
    const std::string editor = pnlit::Describe(pn::ParseContentText(decoded));
    const std::string loader = pnlit::Describe(pn::ParseContentText(pn::NormalizeContentLineEnds(decoded)));
    ok(editor == expected, "editor reads:\n%s\nexpected:\n%s", editor.c_str(), expected.c_str());
    ok(loader == expected, "loader reads:\n%s\nexpected:\n%s", loader.c_str(), expected.c_str());
}

// What content loading read before it decoded and read in one pass: the
// decoded text, normalised when it needs it, then read.
static pn::DecodedContent ReadInSteps(const std::wstring& parameter) {
    // Text holds the decoded form and never the normalised one, so the one-pass reader is also
    // held to returning the text before normalising. An empty parameter leaves both members empty.
    pn::DecodedContent steps;
    steps.Text = pn::DecodeContentParameter(parameter);
    if (!steps.Text.empty()) {
        // ReadNormalContentBlocks is given only text with normal line ends, so the check decides
        // whether the text itself or a normalised temporary is read. With a temporary the blocks
        // must not refer back to it, since it is gone after this statement.
        steps.Blocks = pn::ContentLineEndsNormal(steps.Text)
                           ? pn::ReadNormalContentBlocks(steps.Text)
                           : pn::ReadNormalContentBlocks(pn::NormalizeContentLineEnds(steps.Text));
    }
    return steps;
}

// The step-by-step reading is the reference and the one-pass reader must give the same text and
// blocks. The rows aim at the places where a single scan can go astray: a tilde or ~n as the last
// characters, runs such as ~~n, raw CR or LF mixed with ~n, and sections that are repeated or out
// of order.
TEST(one_pass_reading_equals_the_steps) {
    // The ~n sits behind 100000 characters, so the scan has to find it far into the value, and the
    // rich text is used once in the middle of the parameter and once as its unterminated end.
    const std::wstring longRtf = L"{\\rtf1 " + std::wstring(100000, L'x') + L"~ny}";
    const std::wstring longName(70000, L'n');
    struct Row {
        const char* name;
        std::wstring parameter;
    };
    const Row rows[] = {
        {"empty", L""},
        {"one block", L"<Meta>~nVersion=2~n~n<Block0>~nName=A~nKind=1~nRTF={\\rtf1 a~nb}~n~n"},
        {"two blocks, the last rich text at the end", L"<Block0>~nName=A~nRTF={a}~n~n<Block1>~nRTF={b}"},
        {"~n at the very end", L"<Block0>~nName=A~n"},
        {"~ at the very end", L"<Block0>~nName=A~"},
        {"~ at the end of the rich text", L"<Block0>~nRTF={a}~"},
        {"rich text ending in ~n at the end", L"<Block0>~nRTF={a}~n"},
        {"rich text that is the whole text", L"RTF={a}"},
        {"~N in the rich text needs normalising", L"<Block0>~nRTF={a~Nb}~n~n<Block1>~nName=B~n"},
        {"~N outside the rich text", L"<Block0>~NName=A~NRTF={a}~n~n"},
        {"CR LF line ends", L"<Block0>\r\nName=A\r\nRTF={a}\r\n\r\n<Block1>\r\nName=B\r\n"},
        {"LF line ends", L"<Block0>\nName=A\nRTF={a~nb}\n\n<Block1>\nName=B\n"},
        {"lone CR and CR before ~n", L"<Block0>\rName=A\r~nKind=1\r"},
        {"raw LF inside the rich text", L"<Block0>~nRTF={a\nName=B}~n~n"},
        {"~N after a raw LF inside the rich text", L"<Block0>~nRTF={a\nName=B~NKind=1}~n~n"},
        {"~~n and ~n~n runs", L"<Block0>~nName=A~~n~nRTF={a~~nb~n~n~nc}~n~n<Block1>~n"},
        {"rich text ends before a header", L"<Block0>~nRTF={a}~n<Block1>~nName=B"},
        {"RTF= typed inside another value", L"<Block0>~nName=xRTF=y~nRTF={r~nx}~n~n"},
        {"RTF= after a raw line end", L"<Block0>\nRTF={a~nb}~n~n"},
        {"header on the first line with a key", L"<Block0> Name=A~nKind=1"},
        {"sections out of order and repeated", L"<Block1>~nName=B~n<Block0>~nName=A~n<Block1>~nName=C~n"},
        {"header number beyond any count", L"<Block0>~nName=A~n<Block99999>~nName=B~n"},
        {"characters beyond ASCII, NUL and unpaired halves",
         std::wstring(L"<Block0>~nName=\xE9\xFFFF\xD800~nRTF={\xDC00") + std::wstring(1, L'\0') + L"}~n~n"},
        {"very long lines", L"<Block0>~nName=" + longName + L"~nRTF=" + longRtf + L"~n~n<Block1>~nRTF=" + longRtf},
    };
    for (const Row& row : rows) {
        const pn::DecodedContent want = ReadInSteps(row.parameter);
        const pn::DecodedContent got = pn::ReadContentParameter(row.parameter);
        // The comparison covers the whole text; only the message is cut to 200 characters, to keep
        // the output of the very long row readable.
        ok(got.Text == want.Text, "%s: decoded '%s', expected '%s'", row.name, pntest::Show(got.Text.substr(0, 200)).c_str(),
           pntest::Show(want.Text.substr(0, 200)).c_str());
        const std::string g = pnlit::Describe(got.Blocks);
        const std::string w = pnlit::Describe(want.Blocks);
        ok(g == w, "%s: read\n%s\nexpected\n%s", row.name, g.substr(0, 400).c_str(), w.substr(0, 400).c_str());
    }
}

// The blocks of a parameter read in one pass point into its decoded text; a
// text that had to be normalised first gives copies, since the normalised
// text is dropped. Either way the values are what the steps give.
TEST(rich_texts_are_slices_of_the_decoded_text) {
    // The flag says whether the rich text must point into the decoded text (true) or own a
    // separate copy (false). It is false in the two rows whose decoded text still needs
    // normalising: a ~N kept inside the rich text, and CR LF line ends.
    struct Row {
        const char* name;
        const wchar_t* parameter;
        bool shared;
    };
    const Row rows[] = {
        {"two blocks", L"<Block0>~nName=A~nRTF={\\rtf1 a}~n~n<Block1>~nRTF=  {\\rtf1 b}  ~n~n", true},
        {"~n typed inside reads as a space", L"<Block0>~nRTF={\\rtf1 a~nb}~n~n", true},
        // The text grows by its last line end after the values were read,
        // and may move.
        {"the last rich text at the end", L"<Block0>~nRTF={\\rtf1 end}", true},
        {"~N outside the rich text is a line end", L"<Block0>~NRTF={\\rtf1 a}~n~n", true},
        {"~N inside the rich text needs normalising", L"<Block0>~nRTF={\\rtf1 a~Nb}~n~n", false},
        {"CR LF line ends", L"<Block0>\r\nRTF={\\rtf1 a}\r\n", false},
    };
    for (const Row& row : rows) {
        const pn::DecodedContent want = ReadInSteps(row.parameter);
        pn::DecodedContent got = pn::ReadContentParameter(row.parameter);
        // Two empty arrays would agree with each other and skip the loop below, so a row without
        // blocks is made to fail.
        ok(got.Blocks.size() == want.Blocks.size() && !got.Blocks.empty(), "%s: %zu blocks, expected %zu", row.name,
           got.Blocks.size(), want.Blocks.size());
        for (std::size_t i = 0; i < got.Blocks.size() && i < want.Blocks.size(); ++i) {
            // The slice is compared by value against the steps first, then by source pointer. The
            // value alone would not show whether the text was shared or copied.
            const pn::TextSlice& rtf = got.Blocks[i].RTF;
            ok(rtf == want.Blocks[i].RTF, "%s: block %zu rich text '%s', expected '%s'", row.name, i,
               pntest::Show(rtf).c_str(), pntest::Show(want.Blocks[i].RTF).c_str());
            ok((rtf.source() == got.Text.source()) == row.shared, "%s: block %zu shares the text: %d, expected %d",
               row.name, i, rtf.source() == got.Text.source(), row.shared);
        }
        // The blocks outlive the content they were read with.
        const pn::BlockArray copy = got.Blocks;
        // Overwriting the content drops its text and its blocks, so the copy taken above is all
        // that can still keep the rich text alive. Its values must read the same as before.
        got = pn::DecodedContent();
        ok(pnlit::Describe(copy) == pnlit::Describe(want.Blocks), "%s: the copied blocks changed", row.name);
        ok(copy.empty() || copy[0].RTF.source() != nullptr, "%s: a copy lost its rich text", row.name);
    }
}

// The sections stand in the order 1, 0, 2, so the slice for block 1 comes from the start of the
// text while the array is still ordered by number. The string_view reading gives the expected
// values, and the shared pointer adds only the sharing.
TEST(reading_a_shared_text_slices_it) {
    const auto text = std::make_shared<const std::wstring>(
        L"<Meta>\nVersion=2\n\n<Block1>\nRTF={\\rtf1 one}\n\n<Block0>\nName=A\n\n<Block2>\nRTF=\n");
    const pn::BlockArray blocks = pn::ReadNormalContentBlocks(text);
    const pn::BlockArray steps = pn::ReadNormalContentBlocks(std::wstring_view(*text));
    ok(pnlit::Describe(blocks) == pnlit::Describe(steps), "read\n%s\nexpected\n%s", pnlit::Describe(blocks).c_str(),
       pnlit::Describe(steps).c_str());
    // The size test comes first so that a short result fails without being indexed; the message
    // arguments repeat it for the same reason.
    ok(blocks.size() == 3 && blocks[1].RTF.source() == text.get() && blocks[1].RTF == L"{\\rtf1 one}",
       "block 1: '%s'", blocks.size() == 3 ? pntest::Show(blocks[1].RTF).c_str() : "");
    // A block without the key gets the default text of its own; an empty
    // value holds nothing.
    ok(blocks.size() == 3 && blocks[0].RTF.source() != text.get() && blocks[2].RTF.empty() &&
           blocks[2].RTF.source() == nullptr,
       "defaults: '%s' '%s'", blocks.size() == 3 ? pntest::Show(blocks[0].RTF).c_str() : "",
       blocks.size() == 3 ? pntest::Show(blocks[2].RTF).c_str() : "");
    // Equal data pointers prove that the copy refers to the same characters, which an equal value
    // would not show.
    const pn::BlockRecord copy = blocks[1];
    ok(copy.RTF.data() == blocks[1].RTF.data(), "copying a block copied its rich text");
}
