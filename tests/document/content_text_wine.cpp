// The content text in the plug-in's own build, where wchar_t is 16 bits and a
// character beyond the Basic Multilingual Plane is two code units: content
// that an author opens and saves unchanged keeps its stored parameter to the
// last character.
#include "document/ansi_text.h"
#include "document/content_text.h"
#include "tests/support/check.h"

#include <windows.h>

#include <cstring>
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

// The one-pass reader skips text a vector of 16-bit characters at a time
// here: marks at every place within a vector, and texts that need the
// normalising read, must read as the separate steps do.
TEST(one_pass_reading_in_the_plugin_build) {
    for (int k = 0; k < 24; ++k) {
        const std::wstring a(static_cast<std::size_t>(k), L'a');
        const std::wstring parameters[] = {
            L"<Block0>~nName=" + a + L"~nRTF={" + a + L"~nb~~nc}~n~n<Block1>~nName=" + a + L"~",
            L"<Block0>~nName=" + a + L"~NKind=1~nRTF={" + a + L"\nName=" + a + L"~Nx}~n<Block1>~nRTF=" + a,
            L"<Block0>\r\nName=" + a + L"\rRTF={" + a + L"}\r~n~n",
        };
        for (const std::wstring& parameter : parameters) {
            std::wstring decoded = pn::DecodeContentParameter(parameter);
            const pn::BlockArray blocks = pn::ReadNormalContentBlocks(pn::NormalizeContentLineEnds(decoded));
            const pn::DecodedContent got = pn::ReadContentParameter(parameter);
            ok(got.Text == decoded, "%d: decoded '%s', expected '%s'", k, pntest::Show(got.Text).c_str(),
               pntest::Show(decoded).c_str());
            // Written out, every field a reader gives shows.
            const std::wstring g = pn::SerializeContentText(got.Blocks);
            const std::wstring w = pn::SerializeContentText(blocks);
            ok(g == w, "%d '%s': read\n%s\nexpected\n%s", k, pntest::Show(parameter).c_str(), pntest::Show(g).c_str(),
               pntest::Show(w).c_str());
        }
    }
}

// A host string is measured sixteen bytes at a time from an aligned address:
// every start and length within a block gives the whole string, and a string
// whose NUL is the last byte before an inaccessible page is read without
// touching that page.
TEST(host_strings_are_measured_to_their_end) {
    alignas(16) char buffer[96];
    int wrong = 0;
    for (int start = 0; start < 32; ++start) {
        for (int length = 0; length < 48; ++length) {
            std::memset(buffer, 'x', sizeof buffer);
            buffer[start + length] = '\0';
            const std::wstring got = pn::FromAnsi(buffer + start);
            if (got != std::wstring(static_cast<std::size_t>(length), L'x')) {
                if (!wrong++) ok(false, "start %d length %d gave %u characters", start, length, unsigned(got.size()));
            }
        }
    }
    ok(wrong == 0, "%d of the starts and lengths were measured wrong", wrong);

    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    const DWORD page = info.dwPageSize;
    auto* pages = static_cast<char*>(VirtualAlloc(nullptr, page * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ok(pages != nullptr, "no pages");
    if (!pages) return;
    DWORD old = 0;
    VirtualProtect(pages + page, page, PAGE_NOACCESS, &old);
    for (DWORD length : {0ul, 1ul, 15ul, 16ul, 17ul, 100ul}) {
        char* text = pages + page - 1 - length;
        std::memset(text, 'y', length);
        text[length] = '\0';
        const std::wstring got = pn::FromAnsi(static_cast<const char*>(text));
        ok(got == std::wstring(length, L'y'), "a string of %lu before the page end gave %u characters",
           static_cast<unsigned long>(length), unsigned(got.size()));
    }
    VirtualFree(pages, 0, MEM_RELEASE);
}
