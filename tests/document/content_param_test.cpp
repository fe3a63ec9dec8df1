// The one-line parameter form of a content text, and the line-end
// normalisation that content loading applies before reading.
#include "document/content_text.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"
#include "tests/support/literal_content_text.h"

#include <string>

TEST(encode_writes_every_line_end_as_tilde_n) {
    const std::wstring got = pn::EncodeContentParameter(L"<Meta>\nVersion=2\n\n<Block0>\nName=A~B\n");
    const std::wstring expected = L"<Meta>~nVersion=2~n~n<Block0>~nName=A~B~n";
    ok(got == expected, "encoded '%s', expected '%s'", pntest::Show(got).c_str(), pntest::Show(expected).c_str());
}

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
    expectedA.RTF = L"{\\rtf1\\ansi typed   and ~Nice and <Block1> and RTF= here\\par }";
    const std::string expected = pnlit::Describe(pn::BlockArray{expectedA, b});
    const std::string editor = pnlit::Describe(pn::ParseContentText(decoded));
    const std::string loader = pnlit::Describe(pn::ParseContentText(pn::NormalizeContentLineEnds(decoded)));
    ok(editor == expected, "editor reads:\n%s\nexpected:\n%s", editor.c_str(), expected.c_str());
    ok(loader == expected, "loader reads:\n%s\nexpected:\n%s", loader.c_str(), expected.c_str());
}
