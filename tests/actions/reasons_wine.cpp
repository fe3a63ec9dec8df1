// The reasons an author reads for the slips of a page: each slip gives its
// one line in the debug output, read back through the debug-string hook of
// Panelora.dll's imports, while the action keeps its result; with
// "[pnDiagnostics]" set to "on" the action's last line is in "[pnLastError]"
// too, and an action without a reason empties it again. Unset, the host is
// asked for nothing more than the variable, and only by an action that has a
// reason to give.
#include "tests/actions/action_fixture.h"
#include "tests/container/png_writer.h"
#include "tests/support/debug_output.h"

#include <string>
#include <vector>

using actiontest::Page;
using actiontest::Record;
using pntest::Show;

namespace {

// Keeps one byte of each character, so it is meant for ASCII text such as the messages compared
// here.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A content text written with LF line ends, in the one-line parameter form.
std::string Content(const std::wstring& text) {
    // The action parameter is a single line in which "~n" stands for a line end, so "Kind=1\n"
    // becomes "Kind=1~n". The other characters are cut to one byte and must be ASCII.
    std::string out;
    for (wchar_t c : text) out += c == L'\n' ? std::string("~n") : std::string(1, static_cast<char>(c));
    return out;
}

// Windows returns the folder without a closing backslash unless it is a drive's root, which is why
// the expected lines put one in front of the file name.
std::wstring WorkingFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// The reasons among the debug output: every one starts with its action's name.
std::vector<std::wstring> Reasons(const pntest::DebugOutput& out) {
    std::vector<std::wstring> reasons;
    // The prefix test keeps only lines that begin with "Panelora: pn" and leaves out the module's
    // other output. Ten characters are cut, the length of "Panelora: ", so each reason begins with
    // the action's name.
    for (const std::wstring& line : out.lines())
        if (line.rfind(L"Panelora: pn", 0) == 0) reasons.push_back(line.substr(10));
    return reasons;
}

// Used for failure messages only, to show several lines as one.
std::string Joined(const std::vector<std::wstring>& lines) {
    std::string all;
    for (const std::wstring& l : lines) all += (all.empty() ? "" : " | ") + Show(l);
    return all;
}

// The page of every case: a vertical container "A" of three 100-pixel blocks;
// "B" gets one from the cases, "C" never.
const std::vector<pntest::SizedBlock> kBase = {{"Intro", 100}, {"B1", 100}, {"Logo", 100}};

// Brings the page back to the same state before each slip, since a slip may have started an
// automatic scroll, changed the blocks or recreated a container. The three actions must give no
// reason themselves.
void ResetPage(Page& p) {
    p.Exec(pn::kAutoScrollStop, {"A"});
    p.Exec(pn::kCreateContainer, {"A", "Vertical", "Vertical", "0", "0"});
    p.Exec(pn::kEditBlocks, {"A", actiontest::ContentParameter(kBase)});
    // The two host records are cleaned after the actions, not before: with diagnostics on, the
    // first action after a slip empties "[pnLastError]" with a call of its own, which must not be
    // counted for the next slip.
    p.h.variables.erase("[pnLastError]");
    p.h.calls.clear();
}

}  // namespace

// Runs every slip twice, with diagnostics unset and then on. Result and debug lines must be the
// same in both passes; only the host calls and "[pnLastError]" may differ.
TEST(each_slip_gives_its_line) {
    Page p;
    if (!p.ready) return;
    pntest::DebugOutput out(p.h.module());
    // Without the hook no line could be read back and every row would fail for the same cause, so
    // the test stops here with one message.
    if (!ok(out.active(), "Panelora.dll imports no OutputDebugString")) return;
    p.h.AddRectangle("A", 10, 10, 300, 200);
    p.h.AddRectangle("B", 320, 10, 300, 200);
    p.h.AddRectangle("C", 10, 220, 100, 100);

    const std::wstring scratch = pntest::ScratchFolder(L"pn_reasons");
    // The name promises a picture but the bytes are plain text, so the reason has to come from the
    // content of the file and not from its extension.
    const std::wstring text = scratch + L"notes.png";
    pntest::WriteFileBytes(text,
                           {'T', 'h', 'i', 's', ' ', 'i', 's', ' ', 'n', 'o', ' ', 'p', 'i', 'c', '.', '\r', '\n'});
    // Written under a relative name, so it lands in the working folder, where the "relative path"
    // row expects Windows to find it. That row then warns of the path alone and does not report a
    // missing file.
    pntest::WriteSolidPng(L"pn_reason_rel.png", 4, 2, 0xFF336699u);
    const std::wstring here = WorkingFolder();

    // The text stops inside Block0, so the one line a row appends becomes a key of that image
    // block. Rows that test Kind itself or a text block write their own content.
    const std::wstring pic = L"<Meta>\nVersion=2\n\n<Block0>\nName=Pic\nKind=1\n";
    // These reads belong to the actions themselves and happen with or without a slip, so they are
    // listed apart from the read of "[pnDiagnostics]" that a reason brings.
    const std::vector<std::string> edit = {"GetVar [pnVisibleSub]"};
    const std::vector<std::string> scroll = {"GetVar [pnAutoScrollOptions]"};
    // The lines are listed in the order they are given, and a row needs at least one, because the
    // loop below takes the last as the expected "[pnLastError]".
    struct Slip {
        const char* name;
        int id;
        std::vector<std::string> params;
        int result;                       // as specified, reasons or not
        std::vector<std::wstring> lines;  // after "Panelora: "
        std::vector<std::string> calls;   // the calls the action makes anyway, Interface aside
    } slips[] = {
        {"missing picture",
         pn::kEditBlocks,
         {"A", Content(pic + L"ImgPath=" + scratch + L"missing.png\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Pic\": ImgPath \"" + scratch +
          L"missing.png\": there is no such file: the picture is not drawn"},
         edit},
        {"a text file named .png",
         pn::kEditBlocks,
         {"A", Content(pic + L"ImgPath=" + text + L"\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Pic\": ImgPath \"" + text +
          L"\": the file holds text, not a PNG picture: the picture is not drawn"},
         edit},
        {"relative path",
         pn::kEditBlocks,
         {"A", Content(pic + L"ImgPath=pn_reason_rel.png\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Pic\": ImgPath \"pn_reason_rel.png\" is relative: Windows reads it from "
          L"the host's working folder, \"" +
          here + L"\", as \"" + here +
          L"\\pn_reason_rel.png\" (the working folder may change while the host runs; a full path does not)"},
         edit},
        {"relative path to no file",
         pn::kEditBlocks,
         {"A", Content(pic + L"BgImgPath=pics\\none.png\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Pic\": BgImgPath \"pics\\none.png\" is relative: Windows reads it from "
          L"the host's working folder, \"" +
          here + L"\", as \"" + here +
          L"\\pics\\none.png\": there is no such file: the background picture is not drawn"},
         edit},
        {"misspelt key",
         pn::kEditBlocks,
         {"A", Content(pic + L"ImgLayuot=4\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Pic\": ImgLayuot=4: unknown key \"ImgLayuot\": the line is ignored; did "
          L"you mean ImgLayout?"},
         edit},
        {"layout out of range",
         pn::kEditBlocks,
         {"A", Content(pic + L"ImgLayout=7\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Pic\": ImgLayout=7: is no layout (0 original size, 1 stretch, 2 fill, 3 "
          L"tile, 4 fit): the picture is not drawn"},
         edit},
        {"kind a word",
         pn::kEditBlocks,
         {"A", Content(L"<Block0>\nName=Pic\nKind=Image\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Pic\": Kind=Image: is not a number: read as 0, a text block (Kind=1 "
          L"makes an image block)"},
         edit},
        {"colour with #",
         pn::kEditBlocks,
         {"A", Content(L"<Block0>\nName=Red\nBg=#FF0000\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Red\": Bg=#FF0000: a colour is written without \"#\": this reads as "
          L"00F000; write Bg=FF0000"},
         edit},
        {"two slips, the last in [pnLastError]",
         pn::kEditBlocks,
         {"A", Content(L"<Block0>\nName=Two\nImgOpacity=300\nBorder=F00\n")},
         1,
         {L"pnEditBlocks \"A\": block 0 \"Two\": ImgOpacity=300: is above 255: taken as 255, opaque",
          L"pnEditBlocks \"A\": block 0 \"Two\": Border=F00: has fewer than six hexadecimal digits: read as white, "
          L"FFFFFF"},
         edit},
        {"orientation",
         pn::kCreateContainer,
         {"B", "Horizonal", "Vertical", "0", "8"},
         1,
         {L"pnCreateContainer \"B\": orientation \"Horizonal\" is neither \"Vertical\" nor \"Horizontal\": the "
          L"container is vertical"},
         {}},
        {"scroll-bar mode",
         pn::kCreateContainer,
         {"B", "Vertical", "Vertcal", "0", "8"},
         1,
         {L"pnCreateContainer \"B\": scroll bars \"Vertcal\" is none of \"None\", \"Horizontal\", \"Vertical\", "
          L"\"Both\": read as \"Vertical\""},
         {}},
        {"gap out of range",
         pn::kCreateContainer,
         {"B", "Vertical", "Vertical", "0", "900"},
         1,
         {L"pnCreateContainer \"B\": gap \"900\" is above 200: taken as 200"},
         {}},
        {"unknown rectangle",
         pn::kCreateContainer,
         {"Nowhere", "Vertical", "Vertical", "0", "8"},
         0,
         {L"pnCreateContainer \"Nowhere\": the page has no object of this name: nothing is done"},
         {}},
        {"direction",
         pn::kAutoScroll,
         {"A", "1.0", "Left", "0", "0"},
         1,
         {L"pnAutoScroll \"A\": direction \"Left\" is neither \"Down\" nor \"Right\": the scroll runs forward, down"},
         scroll},
        {"speed out of range",
         pn::kAutoScroll,
         {"A", "12", "Down", "0", "0"},
         1,
         {L"pnAutoScroll \"A\": speed \"12\" is above 7.0: taken as 7.0"},
         scroll},
        {"position word",
         pn::kSetScrollPos,
         {"A", "middle", ""},
         1,
         {L"pnSetScrollPos \"A\": vertical position \"middle\" is no number and none of top, bottom, up, down, "
          L"pageup, pagedown: read as 0, the top"},
         {}},
        {"unknown rectangle to go to",
         pn::kGoToBlock,
         {"Nowhere", "1"},
         0,
         {L"pnPaneloraGoToBlock \"Nowhere\": the page has no object of this name: nothing is done"},
         {}},
        {"rectangle without a container",
         pn::kGoNext,
         {"C"},
         0,
         {L"pnPaneloraGoNext \"C\": the rectangle has no container (pnCreateContainer or pnEditBlocks makes one): "
          L"nothing is done"},
         {}},
        {"unknown block name acts on block 0",
         pn::kShowHideBlock,
         {"A", "Intro2", "Hide"},
         1,
         {L"pnShowHideBlock \"A\": no block is named \"Intro2\", and a text without a number reads as index 0: "
          L"block 0 \"Intro\" is taken instead"},
         {}},
        {"block index beyond the last",
         pn::kGoToBlock,
         {"A", "7"},
         0,
         {L"pnPaneloraGoToBlock \"A\": no block is named \"7\", and 7 is no block's index (0 to 2): nothing is done"},
         {}},
        {"pause list with an empty entry",
         pn::kAutoScrollPause,
         {"A", "Intro,,Logo", "-5"},
         1,
         {L"pnAutoScrollPause \"A\": pause blocks \"Intro,,Logo\" hold an empty entry, which ends the list: \"Logo\" "
          L"after it is not read",
          L"pnAutoScrollPause \"A\": pause length \"-5\" is below 0: taken as 0"},
         {}},
    };

    for (const bool diagnostics : {false, true}) {
        for (const Slip& s : slips) {
            const std::string where = std::string(diagnostics ? "on" : "unset") + ", " + s.name;
            // The variable is set before the page is reset, so that the whole row, its preparation
            // included, runs under one setting.
            if (diagnostics)
                p.h.variables["[pnDiagnostics]"] = "on";
            else
                p.h.variables.erase("[pnDiagnostics]");
            ResetPage(p);
            // Drops what the preparation wrote, so that the lines read afterwards come from the
            // slip alone.
            out.clear();
            const int result = p.Exec(s.id, s.params);
            ok(result == s.result, "%s: result %d, expected %d", where.c_str(), result, s.result);
            // Checked once as it loads: painting what was loaded says nothing more.
            pntest::Pump(50);
            const std::vector<std::wstring> lines = Reasons(out);
            // The whole lists are compared, so a line too many, a repeated line or a changed order
            // fails as well as a missing one.
            ok(lines == s.lines, "%s: reasons\n  %s\nexpected\n  %s", where.c_str(), Joined(lines).c_str(),
               Joined(s.lines).c_str());

            pntest::CallLog expected = s.calls;
            // The setting is read once for each action, after the action's own calls, however many
            // reasons there are. With diagnostics on one write follows, holding the last reason
            // only: for ImgOpacity=300 and Border=F00 that is the line about Border.
            expected.push_back("GetVar [pnDiagnostics]");
            if (diagnostics) expected.push_back("SetVar [pnLastError]=" + Narrow(s.lines.back()));
            // Interface calls are left out of the comparison, so the rows need not list them.
            ok_calls(where, pntest::CallsNotStartingWith(p.h.calls, {"Interface"}), expected);
            const std::string shown = p.h.Variable("[pnLastError]");
            // While diagnostics are unset the variable must stay empty, as the reset left it.
            const std::string wanted = diagnostics ? Narrow(s.lines.back()) : "";
            ok(shown == wanted, "%s: [pnLastError] '%s', expected '%s'", where.c_str(), shown.c_str(), wanted.c_str());
        }
    }
    // Read as specified: the "#" shifts every digit one place.
    p.h.variables.erase("[pnDiagnostics]");
    p.Exec(pn::kEditBlocks, {"A", Content(L"<Block0>\nBg=#FF0000\n")});
    const pn::ContainerInstance* a = Record(p.h.Object("A"));
    // Taken in pairs, the first six characters are "#F", "F0" and "00". The first pair is no
    // hexadecimal number and counts as 0, which gives 00F000, a green. Red and blue are both 0, so
    // the byte order of a COLORREF does not alter the printed value.
    ok(a && a->BlockCount() == 1 && a->Blocks[0].Bg == RGB(0x00, 0xF0, 0x00), "Bg=#FF0000 reads as %06X",
       a && a->BlockCount() ? static_cast<unsigned>(a->Blocks[0].Bg) : 0u);
    // The file goes first, because RemoveDirectoryW removes only an empty folder.
    DeleteFileW(text.c_str());
    RemoveDirectoryW(scratch.c_str());
    DeleteFileW(L"pn_reason_rel.png");
}

// The steps build on each other and must run in this order: the container is created and loaded
// before the others use its blocks, and the last step destroys it, so the second pass starts from
// the same bare rectangle.
TEST(actions_without_a_reason_make_the_calls_they_always_made) {
    Page p;
    if (!p.ready) return;
    pntest::DebugOutput out(p.h.module());
    p.h.AddRectangle("A", 10, 10, 300, 200);
    struct Step {
        const char* name;
        int id;
        std::vector<std::string> params;
        // Complete lists apart from Interface calls: only the load asks the host for anything. A
        // read of "[pnDiagnostics]" in any step would fail the comparison, even in the pass where
        // it is on.
        pntest::CallLog calls;
    } steps[] = {
        {"create", pn::kCreateContainer, {"A", "Vertical", "Vertical", "0", "0"}, {}},
        {"load", pn::kEditBlocks, {"A", actiontest::ContentParameter(kBase)}, {"GetVar [pnVisibleSub]"}},
        {"scroll", pn::kSetScrollPos, {"A", "bottom", ""}, {}},
        {"next", pn::kGoNext, {"A"}, {}},
        {"hide", pn::kShowHideBlock, {"A", "Logo", "Hide"}, {}},
        {"go to", pn::kGoToBlock, {"A", "B1"}, {}},
        {"destroy", pn::kDestroyAll, {"A"}, {}},
    };
    // In the first pass the variable exists but is empty, which has to act the same as unset.
    for (const char* diagnostics : {"", "on"}) {
        p.h.variables["[pnDiagnostics]"] = diagnostics;
        for (const Step& s : steps) {
            const std::string where = std::string(*diagnostics ? "on" : "unset") + ", " + s.name;
            p.h.calls.clear();
            out.clear();
            ok(p.Exec(s.id, s.params) == 1, "%s: the action returned 0", where.c_str());
            ok_calls(where, pntest::CallsNotStartingWith(p.h.calls, {"Interface"}), s.calls);
            ok(Reasons(out).empty(), "%s: reasons %s", where.c_str(), Joined(Reasons(out)).c_str());
        }
    }
}

// Follows one reason through its life: a slip writes it, the next action without a reason empties
// it, and the one after that leaves the host alone. Clearing the call log between the steps is
// what lets each action be judged by itself.
TEST(last_error_is_emptied_by_the_next_action_without_a_reason) {
    Page p;
    if (!p.ready) return;
    p.h.AddRectangle("A", 10, 10, 300, 200);
    p.Exec(pn::kCreateContainer, {"A", "Vertical", "Vertical", "0", "0"});
    p.Exec(pn::kEditBlocks, {"A", actiontest::ContentParameter(kBase)});
    // The word is read as the author may write it.
    p.h.variables["[pnDiagnostics]"] = " On ";
    p.h.calls.clear();
    ok(p.Exec(pn::kSetScrollPos, {"A", "middle", ""}) == 1, "the slip returned 0");
    const std::string line = p.h.Variable("[pnLastError]");
    // Only the beginning is compared here; the full wording is checked by the table of slips.
    ok(line.rfind("pnSetScrollPos \"A\": vertical position \"middle\"", 0) == 0, "[pnLastError] '%s'", line.c_str());

    p.h.calls.clear();
    ok(p.Exec(pn::kSetScrollPos, {"A", "top", ""}) == 1, "the next action returned 0");
    // A single write and no read: the action empties the variable without asking for
    // "[pnDiagnostics]" again, so it must know from before that a reason was left there.
    ok_calls("the next action", pntest::CallsNotStartingWith(p.h.calls, {"Interface"}), {"SetVar [pnLastError]="});
    p.h.calls.clear();
    ok(p.Exec(pn::kSetScrollPos, {"A", "top", ""}) == 1, "the third action returned 0");
    // Once emptied the variable is not written again, so a run of actions without reasons costs
    // the host no calls.
    ok_calls("the third action", pntest::CallsNotStartingWith(p.h.calls, {"Interface"}), {});

    // Any other word is off: the reason stays in the debug output alone.
    p.h.variables["[pnDiagnostics]"] = "yes";
    p.h.calls.clear();
    ok(p.Exec(pn::kSetScrollPos, {"A", "middle", ""}) == 1, "the slip returned 0");
    // The slip has a reason, so the setting is read, but with a word other than "on" no write may
    // follow.
    ok_calls("\"yes\"", pntest::CallsNotStartingWith(p.h.calls, {"Interface"}), {"GetVar [pnDiagnostics]"});
}

// Checks two limits on the work a load does for its reasons: a file named by several blocks is
// looked at once and reported in one line, and after 64 different files the rest are only counted.
TEST(each_picture_file_is_looked_at_once) {
    Page p;
    if (!p.ready) return;
    pntest::DebugOutput out(p.h.module());
    p.h.AddRectangle("A", 10, 10, 300, 200);
    // Three blocks share the first file; then 69 files of one block each.
    std::wstring text;
    for (int i = 0; i < 72; ++i) {
        // Blocks 0, 1 and 2 get file 0, block 3 gets file 1, and so on up to block 71 with file
        // 69: 72 blocks, 70 different files.
        const int file = i < 3 ? 0 : i - 2;
        text += L"<Block" + std::to_wstring(i) + L">\nKind=1\nImgPath=C:\\pn_no_such_folder\\p" +
                std::to_wstring(file) + L".png\n";
    }
    ok(p.Exec(pn::kEditBlocks, {"A", Content(text)}) == 1, "the load returned 0");
    const std::vector<std::wstring> lines = Reasons(out);
    // The folder does not exist, so each file looked at gives one line: 64 of the 70 files, plus
    // one closing line for the other 6, makes 65.
    ok(lines.size() == 65, "%zu reasons, expected 64 files and one line for the rest", lines.size());
    // The shared file is reported under the first block that names it, with the number of blocks
    // in brackets. The content gives no Name, so the block appears under its section's name,
    // "Block0".
    const std::wstring first =
        L"pnEditBlocks \"A\": block 0 \"Block0\": ImgPath \"C:\\pn_no_such_folder\\p0.png\" (named by 3 blocks): "
        L"there is no such file: the picture is not drawn";
    const std::wstring last =
        L"pnEditBlocks \"A\": 6 more picture files are not looked at as the content loads "
        L"(the first 64 are)";
    // The message arguments test for an empty list again, because front() and back() on an empty
    // vector are undefined.
    ok(!lines.empty() && lines.front() == first, "first '%s'", lines.empty() ? "" : Show(lines.front()).c_str());
    ok(!lines.empty() && lines.back() == last, "last '%s'", lines.empty() ? "" : Show(lines.back()).c_str());
}
