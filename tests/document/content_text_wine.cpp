// The content text in the plug-in's own build, where wchar_t is 16 bits and a
// character beyond the Basic Multilingual Plane is two code units: content
// that an author opens and saves unchanged keeps its stored parameter to the
// last character.
#include "document/content_text.h"
#include "tests/support/check.h"

#include <string>

namespace {

// The editor's road: decode the stored parameter, read it, write it back.
std::wstring OpenAndSave(const std::wstring& parameter) {
    const pn::BlockArray blocks = pn::ParseContentText(pn::NormalizeContentLineEnds(pn::DecodeContentParameter(parameter)));
    return pn::EncodeContentParameter(pn::SerializeContentText(blocks));
}

std::wstring Section(int index, const std::wstring& name, const std::wstring& imgPath, const std::wstring& rtf) {
    return L"<Block" + std::to_wstring(index) + L">~nName=" + name + L"~nType=Paragraph~nKind=0~nImgPath=" + imgPath +
           L"~nImgLayout=0~nImgOpacity=255~nLinkSub=~nImgHideSB=0~nSelectable=0~nBgImgPath=~nBgImgLayout=2~n"
           L"BgImgOpacity=255~nColumns=1~nColGap=16~nMinHeight=20~nBlockSize=0~nShadow=0~nBorderW=1~nBg=FFFFFF~n"
           L"BgTransparent=0~nBorder=CCCCCC~nPad=10,8,10,8~nMargin=0,8~nRTF=" +
           rtf + L"~n~n";
}

}  // namespace

TEST(unchanged_content_keeps_its_stored_parameter) {
    static_assert(sizeof(wchar_t) == 2, "the plug-in's build");
    const std::wstring header = L"<Meta>~nVersion=2~n~n";
    struct Case {
        const char* name;
        std::wstring parameter;
    } cases[] = {
        {"two plain blocks",
         header + Section(0, L"Intro", L"", L"{\\rtf1\\ansi Hello\\par World}") +
             Section(1, L"Logo", L"C:\\pics\\logo.png", L"{\\rtf1\\ansi }")},
        // U+1F600 as a surrogate pair, and Latin and Greek letters in a path.
        {"characters beyond the BMP",
         header + Section(0, L"Caf\x00E9 \xD83D\xDE00", L"C:\\\x0391\x03B2\\\x00FC.png",
                          L"{\\rtf1\\ansi\\uc1 \\u-10179?\\u-8704?\\'e9}")},
        {"header text typed into values",
         header + Section(0, L"see <Block1>", L"", L"{\\rtf1 <Block0> ~Nice RTF=1}") + Section(1, L"B", L"", L"{}")},
    };
    for (const auto& c : cases) {
        const std::wstring saved = OpenAndSave(c.parameter);
        ok(saved == c.parameter, "%s: stored\n%s\nsaved again\n%s", c.name, pntest::Show(c.parameter).c_str(),
           pntest::Show(saved).c_str());
    }
}

TEST(removal_in_the_plugin_build) {
    const std::wstring text = pn::DecodeContentParameter(L"<Meta>~nVersion=2~n~n" +
                                                         Section(0, L"A \xD83D\xDE00", L"", L"{<Block1>}") +
                                                         Section(1, L"B", L"", L"{b}") + Section(2, L"C", L"", L"{c}"));
    const pn::BlockArray rest = pn::ParseContentText(pn::RemoveBlockSection(text, 1));
    ok(rest.size() == 2 && rest[0].Name == L"A \xD83D\xDE00" && rest[0].RTF == L"{<Block1>}" && rest[1].Name == L"C",
       "%u blocks left: '%s' '%s'", static_cast<unsigned>(rest.size()),
       rest.empty() ? "" : pntest::Show(rest[0].Name).c_str(), rest.size() < 2 ? "" : pntest::Show(rest[1].Name).c_str());
}
