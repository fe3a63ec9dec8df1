// The formatting toolbar of the block editor: character and paragraph
// formats of the editing area's selection, the captions and lists that show
// them, the colour dialog and the editing area's context menu.
#include "editors/format_toolbar.h"
#include "tests/editors/editor_driver.h"

#include <richedit.h>

#include <iterator>
#include <string>
#include <vector>

using namespace edtest;

// Runs the block editor on small containers and works its toolbar through window messages, as a
// user would. A test hands RunEditor a list of steps; the steps store what the controls show and
// what the RichEdit reports in locals of the test, and these are compared once RunEditor has
// returned. Steps wrapped in Do simply act, while a bare lambda returns false as long as the
// window it waits for is not there. The last step clicks Cancel or Save, which ends the editor and
// lets RunEditor return.
TEST(bold_toggles_and_captions_catch_up_at_the_next_key_release) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"plain words")});
    // Both start at the value the check rejects, so a script that never gets this far cannot pass
    // by chance.
    DWORD boldAfterFirst = 0, boldAfterSecond = 1;
    std::wstring captionBefore, captionAfterKey, captionAfterSecond;
    RunEditor(c, {Do([&] {
                      // Selects "plain", characters 0 to 5, so both clicks on B work on existing
                      // text and not on the insertion point.
                      SendMessageW(Ui().EditArea, EM_SETSEL, 0, 5);
                      Click(Ui().Bold);
                      boldAfterFirst = pn::GetSelectionEffects(Ui().EditArea) & CFE_BOLD;
                      captionBefore = Text(Ui().Bold);
                      // Releasing Shift types nothing and leaves the selection alone, so a new
                      // caption comes from the toolbar reading the format again. The top two bits
                      // of 0xC0000001 say that the key was down and is now going up; the low bit
                      // is a repeat count of 1.
                      SendMessageW(Ui().EditArea, WM_KEYUP, VK_SHIFT, 0xC0000001);
                      captionAfterKey = Text(Ui().Bold);
                      // All bold now: "B" takes bold away.
                      Click(Ui().Bold);
                      boldAfterSecond = pn::GetSelectionEffects(Ui().EditArea) & CFE_BOLD;
                      // A mouse release has to refresh the captions too. It is sent alone, with no
                      // press before it, and the caption is read straight after.
                      SendMessageW(Ui().EditArea, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                      captionAfterSecond = Text(Ui().Bold);
                      Click(Ui().Cancel);
                  })});
    ok(boldAfterFirst != 0 && boldAfterSecond == 0, "bold after first click %lu, after second %lu", boldAfterFirst,
       boldAfterSecond);
    // The text is already bold when the first caption is read, so 'B' there shows that the click
    // itself leaves the caption as it was.
    ok(captionBefore == L"B" && captionAfterKey == L"[B]",
       "caption right after B '%s' (expected 'B'), after key release '%s' (expected '[B]')",
       pntest::Show(captionBefore).c_str(), pntest::Show(captionAfterKey).c_str());
    ok(captionAfterSecond == L"B", "caption after removing bold and a click '%s'",
       pntest::Show(captionAfterSecond).c_str());
}

TEST(bullets_and_numbering_toggle_and_replace_each_other) {
    // The \par splits the text into two paragraphs, and the selection from 0 to -1 below covers
    // both.
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"one\\par two")});
    struct State {
        WORD numbering;
        LONG offset, start;
        WORD style;
        std::wstring bullets, numbers;
    };
    std::vector<State> seen;
    // Takes the paragraph format and both captions right after a click, with no key or mouse
    // release in between: these captions have to follow the click itself, unlike the one of B.
    auto record = [&] {
        const PARAFORMAT2 pf = Para();
        seen.push_back({pf.wNumbering, pf.dxOffset, pf.dxStartIndent, pf.wNumberingStyle, Text(Ui().Bullets),
                        Text(Ui().Numbering)});
    };
    RunEditor(c, {Do([&] {
                      SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                      PARAFORMAT2 indent{};
                      indent.cbSize = sizeof indent;
                      // The mask limits the message to the start indent. 720 twips are half an
                      // inch, easy to tell from the offset of 360 that the list formats bring.
                      indent.dwMask = PFM_STARTINDENT;
                      indent.dxStartIndent = 720;
                      SendMessageW(Ui().EditArea, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&indent));
                      Click(Ui().Bullets);
                      record();
                      Click(Ui().Numbering);
                      record();
                      // Turning the numbers off takes offset and start indent back to 0, so the
                      // 720 set by hand goes as well.
                      Click(Ui().Numbering);
                      record();
                      // Just the end of this pair is recorded: switching on and off again must
                      // leave no offset behind.
                      Click(Ui().Bullets);
                      Click(Ui().Bullets);
                      record();
                      Click(Ui().Cancel);
                  })});
    // Numbering 1 is PFN_BULLET and 2 is PFN_ARABIC; offset and start are in twips. Square
    // brackets in a caption mark the format that is on, so at most one of the two captions has
    // them in a row. The escape \x2022 ends at '=', which is no hex digit.
    struct Expected {
        const char* name;
        WORD numbering;
        LONG offset, start;
        const wchar_t* bullets;
        const wchar_t* numbers;
    } expected[] = {
        {"bullets on (start indent untouched)", 1, 360, 720, L"[\x2022=]", L"1."},
        {"numbers replace bullets", 2, 360, 720, L"\x2022=", L"[1.]"},
        {"numbers off", 0, 0, 0, L"\x2022=", L"1."},
        {"bullets on and off again", 0, 0, 0, L"\x2022=", L"1."},
    };
    // One record per expected row; the bound of the loop keeps both arrays in range if the script
    // recorded more or fewer.
    ok(seen.size() == 4, "%u states", static_cast<unsigned>(seen.size()));
    for (std::size_t i = 0; i < seen.size() && i < 4; ++i) {
        const auto& e = expected[i];
        const auto& s = seen[i];
        ok(s.numbering == e.numbering && s.offset == e.offset && s.start == e.start && s.bullets == e.bullets &&
               s.numbers == e.numbers,
           "%s: numbering %u offset %ld start %ld captions '%s' '%s'; expected %u %ld %ld '%s' '%s'", e.name,
           s.numbering, s.offset, s.start, pntest::Show(s.bullets).c_str(), pntest::Show(s.numbers).c_str(),
           e.numbering, e.offset, e.start, pntest::Show(std::wstring(e.bullets)).c_str(),
           pntest::Show(std::wstring(e.numbers)).c_str());
    }
    // seen[1] is the state after numbers replaced bullets. PFNS_PERIOD puts a period after the
    // number, as the caption "1." promises.
    if (seen.size() > 1)
        ok(seen[1].style == 0x200, "numbering style 0x%X, expected PFNS_PERIOD", seen[1].style);
}

TEST(size_list_shows_whole_points) {
    // RTF's \fs counts half points: 22 is 11 points, and 21 is 10.5, which is shown as 10. 26 is
    // 13 points, a size without an entry, so CB_GETCURSEL gives -1 and the text stays empty.
    struct Case {
        const char* name;
        const wchar_t* size;
        int expectedItem;  // -1: no item selected
        const wchar_t* expectedText;
    } cases[] = {
        {"11 points", L"\\fs22", 3, L"11"},
        {"10.5 points", L"\\fs21", 2, L"10"},
        {"13 points", L"\\fs26", -1, L""},
    };
    std::vector<pn::BlockRecord> blocks;
    // One block per case in the order of the table, so that the block reached after i clicks on
    // Next belongs to cases[i].
    for (const auto& k : cases)
        blocks.push_back(NamedText(L"s", std::wstring(k.size) + L" sized"));
    pn::ContainerInstance c = ContainerOf(blocks);
    std::vector<int> items;
    std::vector<std::wstring> texts;
    RunEditor(c, {Do([&] {
                      // Reads the list before moving on. The click of the last pass comes after
                      // the last reading, so where it leads does not matter.
                      for (std::size_t i = 0; i < std::size(cases); ++i) {
                          items.push_back(static_cast<int>(SendMessageW(Ui().SizeList, CB_GETCURSEL, 0, 0)));
                          texts.push_back(Text(Ui().SizeList));
                          Click(Ui().Next);
                      }
                      Click(Ui().Cancel);
                  })});
    for (std::size_t i = 0; i < items.size(); ++i)
        ok(items[i] == cases[i].expectedItem && texts[i] == cases[i].expectedText,
           "%s: item %d text '%s', expected %d '%s'", cases[i].name, items[i], pntest::Show(texts[i]).c_str(),
           cases[i].expectedItem, pntest::Show(std::wstring(cases[i].expectedText)).c_str());
}

TEST(a_face_the_system_lacks_is_still_stored) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"face")});
    std::wstring afterQ, afterQz;
    const int result = RunEditor(c, {Do([&] {
                                         SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                                         // A combo box keeps its text in a child window of class
                                         // Edit; typed characters have to go to that child.
                                         HWND edit = FindWindowExW(Ui().FontList, nullptr, L"Edit", nullptr);
                                         ok(edit != nullptr, "the font list has no edit field");
                                         // Without the edit field there is nothing to type into,
                                         // and the editor still has to be closed for RunEditor to
                                         // return.
                                         if (!edit) return Click(Ui().Cancel);
                                         // Selects the whole name shown, so that the first
                                         // character replaces it and is not added to it.
                                         SendMessageW(edit, EM_SETSEL, 0, -1);
                                         // SendMessageW returns after the character is handled, so
                                         // the face can be read after each one: the format follows
                                         // the typing without Enter or a loss of focus.
                                         SendMessageW(edit, WM_CHAR, L'Q', 0);
                                         afterQ = Chars().szFaceName;
                                         SendMessageW(edit, WM_CHAR, L'z', 0);
                                         afterQz = Chars().szFaceName;
                                         Click(Ui().Save);
                                     })});
    ok(afterQ == L"Q" && afterQz == L"Qz", "faces after typing: '%s' then '%s'", pntest::Show(afterQ).c_str(),
       pntest::Show(afterQz).c_str());
    // The block count is tested before Blocks[0] is touched. The name has to reach the saved RTF,
    // not just the format of the open editing area.
    ok(result == 1 && c.BlockCount() == 1 && c.Blocks[0].RTF.find(L"Qz") != std::wstring::npos,
       "saved rtf '%s'", c.BlockCount() ? pntest::Show(c.Blocks[0].RTF).c_str() : "");
}

TEST(context_menu_never_moves_the_caret) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"a line of text to click into")});
    CHARRANGE before{}, after{};
    int items = 0;
    // GetMenuState returns this same value for an id the menu lacks, so a missing Undo and a menu
    // that never opened both fail the check.
    UINT undoState = 0xFFFFFFFF;
    RunEditor(c, {Do([&] {
                      SendMessageW(Ui().EditArea, EM_SETSEL, 2, 2);
                      before = Selection();
                      // Far to the right of the caret: a plain RichEdit would move it there.
                      PostMessageW(Ui().EditArea, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 8));
                  }),
                  [&] {
                      // #32768 is the window class of menus. The press was posted, not sent,
                      // because the menu runs its own message loop until it closes and a sent
                      // message would hold up the step that should close it.
                      HWND menu = FindWindowW(L"#32768", nullptr);
                      if (!menu || !IsWindowVisible(menu)) return false;
                      HMENU h = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                      items = GetMenuItemCount(h);
                      undoState = GetMenuState(h, 1, MF_BYCOMMAND);
                      // Ends the menu loop of this thread; until then the editor would not get on
                      // with the steps that follow.
                      EndMenu();
                      return true;
                  },
                  Do([&] {
                      // The release is posted once the menu is gone, and the caret is read one
                      // step later, when the message has had its turn.
                      PostMessageW(Ui().EditArea, WM_RBUTTONUP, 0, MAKELPARAM(150, 8));
                  }),
                  Do([&] {
                      after = Selection();
                      Click(Ui().Cancel);
                  })});
    ok(before.cpMin == after.cpMin && before.cpMax == after.cpMax, "caret moved from %ld-%ld to %ld-%ld",
       before.cpMin, before.cpMax, after.cpMin, after.cpMax);
    ok(items == 7 && undoState != 0xFFFFFFFF && !(undoState & (MF_GRAYED | MF_DISABLED)),
       "menu items %d, Undo state 0x%X (nothing to undo, still offered)", items, undoState);
}

TEST(text_color_opens_on_black) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"red")});
    std::wstring red, green, blue;
    COLORREF colourAfterCancel = 0;
    RunEditor(c, {Do([] {
                      SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                      // Red text makes the test tell: a dialog that took its first colour from the
                      // selection would open on 255,0,0 and not on black.
                      pn::ApplyCharFormat(Ui().EditArea, CFM_COLOR, 0, 0, L"", RGB(255, 0, 0));
                  }),
                  PostClick(&pn::EditorControls::TextColor),
                  [&] {
                      HWND dlg = OtherDialog();
                      if (!dlg) return false;
                      wchar_t buf[16];
                      // Fields 706, 707 and 708 of the common colour dialog hold red, green and
                      // blue as decimal text.
                      GetDlgItemTextW(dlg, 706, buf, 16);
                      red = buf;
                      GetDlgItemTextW(dlg, 707, buf, 16);
                      green = buf;
                      GetDlgItemTextW(dlg, 708, buf, 16);
                      blue = buf;
                      PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                      return true;
                  },
                  WaitClosed(), Do([&] {
                      colourAfterCancel = Chars().crTextColor;
                      Click(Ui().Cancel);
                  })});
    ok(red == L"0" && green == L"0" && blue == L"0", "colour dialog opened on %s,%s,%s", pntest::Show(red).c_str(),
       pntest::Show(green).c_str(), pntest::Show(blue).c_str());
    // A COLORREF keeps red in its lowest byte, so the untouched text would print as 0000FF.
    ok(colourAfterCancel == RGB(255, 0, 0), "cancelled colour dialog changed the text to %06lX", colourAfterCancel);
}
