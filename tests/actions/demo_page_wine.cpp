// The demo's sample page, run through the page script runner against
// Panelora.dll: both containers get their blocks, the pictures the page draws
// show, a click on the linked picture reaches the declared subroutine, and
// the screenshot is a PNG.
#include "demo/page_script.h"
#include "tests/actions/action_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using actiontest::BlockNames;
using actiontest::HiddenFlags;
using actiontest::Record;

namespace {

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadLog(std::FILE* log) {
    std::fflush(log);
    std::rewind(log);
    std::string text;
    for (int ch; (ch = std::fgetc(log)) != EOF;) text += static_cast<char>(ch);
    return text;
}

bool Bluish(COLORREF c) { return GetBValue(c) > GetRValue(c) + 20; }

}  // namespace

TEST(sample_page_shows_both_containers) {
    const std::string text = ReadAll(ExeFolder() + L"\\pages\\sample.page");
    if (!ok(!text.empty(), "pages\\sample.page is missing next to the test")) return;
    const demo::PageScript script = demo::ParsePageScript(text);
    ok(script.errors.empty(), "the sample page has %d syntax errors", static_cast<int>(script.errors.size()));

    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    const std::wstring out = std::wstring(temp) + L"panelora_demo_test";
    CreateDirectoryW(out.c_str(), nullptr);

    host::StandInHost h;
    if (!ok(host::StartHost(h), "Panelora.dll could not be loaded")) return;
    std::FILE* log = std::tmpfile();
    if (!ok(log != nullptr, "no log file")) return;
    const int failures = demo::RunPageScript(h, script, out, log);
    const std::string printed = ReadLog(log);
    ok(failures == 0, "%d lines failed:\n%s", failures, printed.c_str());
    ok(printed.find("-> 0") == std::string::npos, "an action of the sample page returned 0:\n%s", printed.c_str());
    ok(printed.find("host variable [StripLeft]=190") != std::string::npos,
       "pnGetScrollPos after pnPaneloraGoNext did not report 190:\n%s", printed.c_str());

    const pn::ContainerInstance* story = Record(h.Object("Story"));
    const pn::ContainerInstance* strip = Record(h.Object("Strip"));
    const pn::ContainerInstance* notes = Record(h.Object("Notes"));
    ok(BlockNames(story) == "Title,Sunrise,Steps,Tiles,End" && story->Orientation == 0, "Story: '%s'",
       BlockNames(story).c_str());
    ok(BlockNames(strip) == "Rings,Waves,Caption,Sky" && strip->Orientation == 1 && strip->ScrollX == 0,
       "Strip: '%s'", BlockNames(strip).c_str());
    ok(BlockNames(notes) == "Notes,Hint" && HiddenFlags(notes) == "01", "Notes: '%s' hidden %s",
       BlockNames(notes).c_str(), HiddenFlags(notes).c_str());
    if (!story || !strip || story->BlockCount() < 2 || strip->BlockCount() < 1) return;

    // The pictures were drawn by the page and painted by the blocks: the
    // sunrise's sky and the rings' dark violet, not the white of an empty block.
    // Pictures are only painted on screen, and tests run side by side on one
    // display, so the page goes on top and a covered read is tried again.
    SetWindowPos(h.page(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND sunrise = story->Blocks[1].HostWnd;
    HWND rings = strip->Blocks[0].HostWnd;
    COLORREF sky = CLR_INVALID, violet = CLR_INVALID;
    pntest::WaitUntil([&] {
        sky = pntest::ScreenPixel(sunrise, 10, 5);
        violet = pntest::ScreenPixel(rings, 5, 5);
        return Bluish(sky) && Bluish(violet);
    }, 5000);
    ok(Bluish(sky), "sunrise sky pixel %06lX is not blue", static_cast<unsigned long>(sky));
    ok(Bluish(violet), "rings corner pixel %06lX is not violet", static_cast<unsigned long>(violet));

    // The page clicks the linked picture: its subroutine prints what it received.
    ok(printed.find("subroutine ShowBlock runs, received [pnClickedBlock]=Sunrise") != std::string::npos,
       "the click on the sunrise did not reach ShowBlock:\n%s", printed.c_str());

    // Written next to the test program for docs/images (./run.sh docs).
    CreateDirectoryW(L"screenshots", nullptr);
    const std::wstring shot = L"screenshots\\demo.png";
    DeleteFileW(shot.c_str());
    ok(demo::SaveWindowPng(h.page(), shot), "screenshot not written");
    const std::string png = ReadAll(shot);
    ok(png.size() > 1000 && png.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, "screenshot is not a PNG (%d bytes)",
       static_cast<int>(png.size()));

    std::fclose(log);
    h.Exec(pn::kDestroyAll, {"*"});
    h.DestroyPage();
    h.Message(2);
    h.Unload();
}
