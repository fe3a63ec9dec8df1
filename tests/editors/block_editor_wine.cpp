// The block editor itself: the working copy and the moves between blocks,
// adding and deleting, the kinds, saving and leaving, the dialog's size and
// keys. The formatting toolbar and the image settings have their own files.
#include "editors/format_toolbar.h"
#include "tests/editors/client_png.h"
#include "tests/editors/control_reach.h"
#include "tests/editors/editor_driver.h"

#include <richedit.h>

#include <string>
#include <vector>

using namespace edtest;

// Runs the block editor from scripted steps and checks what it shows and what it writes back. A
// test builds a container in memory and passes it to RunEditor with steps that click, type or post
// keys while the dialog is open. Control states are copied into locals inside those steps, because
// the windows are gone once RunEditor returns. Moves, additions and deletions touch only the
// editor's working copy; saving gives result 1 and fills the container's blocks and ContentText,
// while leaving without saving gives 0 and must change neither.
TEST(empty_container_opens_one_new_block) {
    pn::ContainerInstance c = ContainerOf({});
    std::wstring label;
    bool textShown = false, imageHidden = false;
    const int result = RunEditor(c, {Do([&] {
                                         label = Label();
                                         textShown = IsWindowVisible(Ui().EditArea) != 0;
                                         imageHidden = !IsWindowVisible(Ui().PngPath);
                                     }),
                                     Do([] { Click(Ui().Save); })});
    ok(label == L"Block 1 of 1", "label '%s'", pntest::Show(label).c_str());
    ok(textShown && imageHidden, "text set shown %d, image set hidden %d", textShown, imageHidden);
    ok(result == 1 && c.BlockCount() == 1, "result %d, %d blocks", result, c.BlockCount());
    // The checks below index Blocks[0], so a wrong count, already reported above, has to end the
    // test here.
    if (c.BlockCount() != 1) return;
    const pn::BlockRecord& b = c.Blocks[0];
    // Nothing was typed, so these are the new-block defaults after a trip through the controls and
    // Save. BgImgOpacity is 0 here, while an image block switched to text gets 255 in the kind
    // test; the two expectations are separate.
    ok(b.Name.empty() && b.Kind == 0 && b.Bg == 0xFFFFFF && b.Border == 0xCCCCCC && b.MinHeight == 20 &&
           b.Columns == 1 && b.ColGap == 0 && b.Margin[1] == 0 && b.BgImgOpacity == 0 && b.ImgOpacity == 255,
       "new block: name '%s' kind %d bg %06X border %06X min %d columns %d gap %d margin %d bg opacity %d opacity %d",
       pntest::Show(b.Name).c_str(), b.Kind, b.Bg, b.Border, b.MinHeight, b.Columns, b.ColGap, b.Margin[1],
       b.BgImgOpacity, b.ImgOpacity);
    // The paddings alternate between 10 and 8, so a mix-up of neighbouring sides shows here,
    // though one between Pad[0] and Pad[2] would not.
    ok(b.Pad[0] == 10 && b.Pad[1] == 8 && b.Pad[2] == 10 && b.Pad[3] == 8, "pad %d %d %d %d", b.Pad[0], b.Pad[1],
       b.Pad[2], b.Pad[3]);
    // The content text keeps the empty name rather than the parser's default.
    const pn::BlockArray back = pn::ParseContentText(pn::NormalizeContentLineEnds(c.ContentText));
    // The size test guards back[0] in the condition. The message tests for an empty array again,
    // because its arguments do not share that short circuit.
    ok(back.size() == 1 && back[0].Name.empty(), "content text gave %u blocks, name '%s'",
       static_cast<unsigned>(back.size()), back.empty() ? "" : pntest::Show(back[0].Name).c_str());
}

TEST(prev_next_add_and_delete_move_through_the_working_copy) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A"), NamedText(L"B"), NamedText(L"C"), NamedText(L"D")});
    // The serialized text is the baseline for the check after Cancel: comparing one string covers
    // the serialized fields of all four blocks at once.
    const std::wstring before = pn::SerializeContentText(c.Blocks);
    std::wstring afterPrev, afterNext, afterAdd, labelAdd, afterNo, afterYes, labelYes, nameShown;
    const int result = RunEditor(
        c, {Do([&] {
                // Prev on the first block stores nothing.
                SetWindowTextW(Ui().Name, L"edited");
                Click(Ui().Prev);
                afterPrev = Names();
                // The name field still holds "edited" from the refused Prev, so this first Next
                // stores it into A. Three moves from block 1 then reach D, block 4.
                Click(Ui().Next);
                Click(Ui().Next);
                Click(Ui().Next);
                // Next on the last block stores nothing either.
                SetWindowTextW(Ui().Name, L"edited too");
                Click(Ui().Next);
                afterNext = Names();
                Click(Ui().Prev);  // stores "edited too" into D
                Click(Ui().Prev);  // block 2 of 4
                // The new block goes in behind the current one, B, and becomes current. It is
                // therefore block 3 of 5, and its empty name appears as "_" between B and C in the
                // list.
                Click(Ui().AddBlock);
                afterAdd = Names();
                labelAdd = Label();
            }),
            PostClick(&pn::EditorControls::DelBlock), Answer(L"Delete this block?", IDNO), WaitClosed(),
            Do([&] { afterNo = Names(); }), PostClick(&pn::EditorControls::DelBlock), Answer(L"Delete this block?", IDYES),
            WaitClosed(),
            Do([&] {
                // The question is modal, which is why the delete click, the answer and the wait
                // for the box to close are separate steps. The names are read only after that
                // wait, when the editor has acted on the answer.
                afterYes = Names();
                labelYes = Label();
                nameShown = Text(Ui().Name);
                Click(Ui().Cancel);
            })});
    ok(afterPrev == L"A B C D ", "Prev on the first block stored: '%s'", pntest::Show(afterPrev).c_str());
    ok(afterNext == L"edited B C D ", "Next on the last block: '%s', expected 'edited B C D '",
       pntest::Show(afterNext).c_str());
    ok(afterAdd == L"edited B _ C edited too " && labelAdd == L"Block 3 of 5",
       "adding from block 2 of 4: '%s' label '%s'", pntest::Show(afterAdd).c_str(), pntest::Show(labelAdd).c_str());
    ok(afterNo == afterAdd, "answering No deleted: '%s'", pntest::Show(afterNo).c_str());
    // Deleting block 3 of 5 keeps the position: C moves up into place 3, the label becomes 3 of 4,
    // and the fields must be reloaded from C rather than keep those of the deleted block.
    ok(afterYes == L"edited B C edited too " && labelYes == L"Block 3 of 4" && nameShown == L"C",
       "after Yes: '%s' label '%s' name field '%s'", pntest::Show(afterYes).c_str(), pntest::Show(labelYes).c_str(),
       pntest::Show(nameShown).c_str());
    // ContentText still being "untouched" shows that Cancel wrote nothing at all. Comparing the
    // blocks alone would miss a write-back of equal content.
    ok(result == 0 && pn::SerializeContentText(c.Blocks) == before && c.ContentText == L"untouched",
       "cancel: result %d, container changed %d", result, pn::SerializeContentText(c.Blocks) != before);
}

// Covers the two ends of deletion. With block 2 of 2 current no later block can move up, so the
// editor has to step back to block 1. With one block left it refuses with a message instead of
// asking, so the container can never be saved empty this way.
TEST(deleting_down_to_the_last_block) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"first"), NamedText(L"second")});
    std::wstring label, name;
    const int result =
        RunEditor(c, {Do([] { Click(Ui().Next); }), PostClick(&pn::EditorControls::DelBlock), Answer(L"Delete this block?", IDYES),
                      WaitClosed(), Do([&] {
                          label = Label();
                          name = Text(Ui().Name);
                      }),
                      PostClick(&pn::EditorControls::DelBlock), Answer(L"Cannot delete the last block.", IDOK), WaitClosed(),
                      Do([] { Click(Ui().Save); })});
    ok(label == L"Block 1 of 1" && name == L"first", "after deleting the second: label '%s' name '%s'",
       pntest::Show(label).c_str(), pntest::Show(name).c_str());
    ok(result == 1 && c.BlockCount() == 1 && c.Blocks[0].Name == L"first", "saved %d with %d blocks", result,
       c.BlockCount());
}

// The limit depends on how many blocks the container had when the editor opened, not on a fixed
// total. An empty container still gets only 31, since the block the editor creates by itself
// counts towards them.
TEST(capacity_is_n_plus_31_blocks) {
    struct Case {
        const char* name;
        int blocks;
        int expected;
    } cases[] = {{"empty container", 0, 31}, {"three blocks", 3, 34}};
    for (const auto& k : cases) {
        std::vector<pn::BlockRecord> blocks;
        for (int i = 0; i < k.blocks; ++i) blocks.push_back(NamedText(L"b" + std::to_wstring(i)));
        pn::ContainerInstance c = ContainerOf(blocks);
        std::wstring label;
        const int result = RunEditor(c, {Do([&] {
                                             // Forty clicks go past the limit in both cases: from
                                             // one block 30 additions succeed and 10 are refused,
                                             // from three blocks 31 succeed and 9 are refused.
                                             // Refusals have to be silent, as no step here answers
                                             // a message box.
                                             for (int i = 0; i < 40; ++i) Click(Ui().AddBlock);
                                             label = Label();
                                             Click(Ui().Save);
                                         })});
        // Each block is added after the current one, which it then becomes.
        const int shown = k.expected - (k.blocks ? k.blocks : 1) + 1;
        // The editor starts on block 1 and moves on by one with each successful addition. That
        // gives "Block 31 of 31" for the empty container and, after 31 additions to three blocks,
        // 34 - 3 + 1 = 32, so "Block 32 of 34".
        const std::wstring expectedLabel = L"Block " + std::to_wstring(shown) + L" of " + std::to_wstring(k.expected);
        ok(result == 1 && c.BlockCount() == k.expected && label == expectedLabel,
           "%s: %d blocks after 40 additions (expected %d), label '%s'", k.name, c.BlockCount(), k.expected,
           pntest::Show(label).c_str());
    }
}

// The two directions differ. Turning an image block into text overwrites its text fields from the
// controls but keeps the picture fields; turning a text block into an image leaves the text fields
// alone, so switching back loses nothing.
TEST(kind_switches_keep_or_take_fields) {
    pn::BlockRecord text = NamedText(L"T", L"\\b kept\\b0");
    text.BgImgPath = L"paper.png";
    pn::BlockRecord image = NamedImage(L"I", L"pic.png");
    image.ImgOpacity = 128;
    // The word "old" is a marker: an image block does not show its rich text, so if the word is
    // still there after the switch, the record kept its own text instead of taking the editing
    // area's.
    image.RTF = L"{\\rtf1 old}";
    pn::ContainerInstance c = ContainerOf({image, text});
    bool imageSetShown = false, textSetHidden = false;
    const int result = RunEditor(c, {Do([&] {
                                         // Image to text: takes what the text-set controls held (nothing
                                         // text-like shown yet).
                                         Click(Ui().KindText);
                                         // Moving on stores the switched block into the working
                                         // copy, and makes the text block current for the opposite
                                         // switch.
                                         Click(Ui().Next);
                                         // Text to image: keeps its rich text and background picture.
                                         Click(Ui().KindImage);
                                         imageSetShown = IsWindowVisible(Ui().PngPath) != 0;
                                         textSetHidden = !IsWindowVisible(Ui().EditArea);
                                         Click(Ui().Save);
                                     })});
    ok(imageSetShown && textSetHidden, "switching to an image shows %d / hides %d", imageSetShown, textSetHidden);
    ok(result == 1 && c.BlockCount() == 2, "result %d, %d blocks", result, c.BlockCount());
    if (c.BlockCount() != 2) return;
    const pn::BlockRecord& a = c.Blocks[0];
    ok(a.Kind == 0 && a.ImgPath == L"pic.png" && a.ImgOpacity == 128 && a.BgImgPath.empty() && a.BgImgLayout == 2 &&
           a.BgImgOpacity == 255 && a.RTF.find(L"old") == std::wstring::npos,
       "image to text: kind %d path '%s' opacity %d bg '%s' %d %d rtf '%s'", a.Kind, pntest::Show(a.ImgPath).c_str(),
       a.ImgOpacity, pntest::Show(a.BgImgPath).c_str(), a.BgImgLayout, a.BgImgOpacity, pntest::Show(a.RTF).c_str());
    const pn::BlockRecord& b = c.Blocks[1];
    // The container was built from copies, so text.RTF still has the original string and the
    // comparison asks for the rich text character for character.
    ok(b.Kind == 1 && b.RTF == text.RTF && b.BgImgPath == L"paper.png", "text to image: kind %d rtf '%s' bg '%s'",
       b.Kind, pntest::Show(b.RTF).c_str(), pntest::Show(b.BgImgPath).c_str());
}

// One editor at a time: a request made while one is open must fail without opening a dialog and
// without disturbing the one on screen.
TEST(a_second_editor_request_returns_at_once) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"one"), NamedText(L"two")});
    pn::ContainerInstance other = ContainerOf({NamedText(L"other")});
    // Starts at -1 so that a step that never ran cannot pass for the refused request, which gives
    // 0. ownerEnabled starts as FALSE for the same reason.
    int second = -1;
    HWND dialogBefore = nullptr, ownerSeen = nullptr;
    BOOL ownerEnabled = FALSE;
    std::wstring labelAfter;
    // The host's window: the editor is owned by it and leaves it usable.
    HWND owner = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    const int result = RunEditor(c, {Do([&] {
                                         dialogBefore = Ui().Dialog;
                                         ownerSeen = GetWindow(Ui().Dialog, GW_OWNER);
                                         ownerEnabled = IsWindowEnabled(owner);
                                         // Called from inside a step of the open editor, so it has
                                         // to return straight away: a second modal loop here would
                                         // hold up the rest of this step.
                                         second = pn::RunBlockEditor(nullptr, other.Blocks) ? 1 : 0;
                                         // Moving on after the refusal shows that the first editor
                                         // still works on its own blocks: the label must read 2 of
                                         // 2, while the other container has just one block.
                                         Click(Ui().Next);
                                         labelAfter = Label();
                                     }),
                                     Do([&] { Click(Ui().Save); })},
                                 owner);
    ok(second == 0 && other.BlockCount() == 1 && other.ContentText == L"untouched",
       "second request gave %d and %d blocks", second, other.BlockCount());
    ok(dialogBefore && labelAfter == L"Block 2 of 2" && result == 1, "open editor after it: label '%s' result %d",
       pntest::Show(labelAfter).c_str(), result);
    ok(ownerSeen == owner && ownerEnabled, "owner %p (expected %p), enabled %d while the editor was open",
       static_cast<void*>(ownerSeen), static_cast<void*>(owner), ownerEnabled);
    // Destroying a window also destroys the windows it owns, so the owner may go only after
    // RunEditor has returned.
    DestroyWindow(owner);
}

TEST(cancel_and_close_box_leave_the_container_as_it_was) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"Cancel", [] { Click(Ui().Cancel); }},
        {"close box", [] { SendMessageW(Ui().Dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& k : cases) {
        pn::ContainerInstance c = ContainerOf({NamedText(L"A"), NamedImage(L"B", L"x.png"), NamedText(L"C")});
        const std::wstring before = pn::SerializeContentText(c.Blocks);
        const int result = RunEditor(
            c, {Do([] {
                    // These edits go into A: the name and the whole text are replaced, and the
                    // Next that follows stores both into the working copy. The container must not
                    // see them.
                    SetWindowTextW(Ui().Name, L"renamed");
                    SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                    SendMessageW(Ui().EditArea, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"new text"));
                    Click(Ui().Next);
                    // The new block lands between B and C and is the one that gets the colour and
                    // is then deleted. On leaving, the working copy is back to three blocks and
                    // differs from the container in A's name and text.
                    Click(Ui().AddBlock);
                }),
                PostClick(&pn::EditorControls::Background),
                [] {
                    // The colour dialog: a new colour typed into its red, green and blue fields.
                    HWND dlg = OtherDialog();
                    // False reports that the colour dialog is not up yet; the step gives true only
                    // after it has filled the fields and posted OK.
                    if (!dlg) return false;
                    SetDlgItemTextW(dlg, 706, L"12");
                    SetDlgItemTextW(dlg, 707, L"34");
                    SetDlgItemTextW(dlg, 708, L"56");
                    // Posted rather than sent, so this step finishes before the dialog handles OK
                    // and closes.
                    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                    return true;
                },
                WaitClosed(), PostClick(&pn::EditorControls::DelBlock), Answer(L"Delete this block?", IDYES), WaitClosed(),
                Do([&] { k.leave(); })});
        ok(result == 0, "%s: result %d", k.name, result);
        ok(pn::SerializeContentText(c.Blocks) == before && c.ContentText == L"untouched",
           "%s: the container changed:\n%s\nexpected\n%s", k.name,
           pntest::Show(pn::SerializeContentText(c.Blocks)).c_str(), pntest::Show(before).c_str());
    }
}

TEST(saved_content_reopens_with_the_same_blocks_and_formatting) {
    pn::ContainerInstance c = ContainerOf({});
    const int first = RunEditor(c, {Do([] {
                                        SetWindowTextW(Ui().Name, L"Intro");
                                        SendMessageW(Ui().EditArea, EM_REPLACESEL, TRUE,
                                                     reinterpret_cast<LPARAM>(L"Bold red big"));
                                        SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                                        // EM_SETSEL with 0 and -1 has just selected the whole
                                        // text; the format applies to that selection, so the order
                                        // of the two calls matters.
                                        pn::ApplyCharFormat(Ui().EditArea, CFM_BOLD | CFM_COLOR | CFM_SIZE, CFE_BOLD,
                                                            16, L"", RGB(200, 0, 0));
                                        Click(Ui().Bullets);
                                        // Adding a block stores the current one first, which is
                                        // how "Intro" and its formatted text reach the working
                                        // copy before the fields are reused for the second block.
                                        Click(Ui().AddBlock);
                                        SetWindowTextW(Ui().Name, L"Second");
                                        Click(Ui().KindImage);
                                        SetWindowTextW(Ui().PngPath, L"pic.png");
                                        Click(Ui().Save);
                                    })});
    ok(first == 1 && c.BlockCount() == 2, "first session: %d, %d blocks", first, c.BlockCount());
    // The explicit length 3 keeps the terminating null in the search set; built from the bare
    // literal, the string would stop before it. The content text is line based, so a line break
    // inside the RTF would split the record.
    ok(c.BlockCount() && c.Blocks[0].RTF.find_first_of(std::wstring(L"\r\n\0", 3)) == std::wstring::npos,
       "stored rtf is not one line: '%s'", c.BlockCount() ? pntest::Show(c.Blocks[0].RTF).c_str() : "");

    // Reopen from the saved content text, as the parameter dialog does.
    pn::ContainerInstance again = ContainerOf(pn::ParseContentText(pn::NormalizeContentLineEnds(c.ContentText)));
    std::wstring name, label, kind2, path2, text;
    CHARFORMAT2W cf{};
    PARAFORMAT2 pf{};
    const int second = RunEditor(again, {Do([&] {
                                             name = Text(Ui().Name);
                                             label = Label();
                                             text = Text(Ui().EditArea);
                                             // Selects the second letter, inside the formatted run
                                             // and away from its edges. If "Bold" is not found,
                                             // npos becomes -1 and the selection covers the first
                                             // character; the text check below then reports the
                                             // failure.
                                             const LPARAM at = static_cast<LPARAM>(text.find(L"Bold"));
                                             SendMessageW(Ui().EditArea, EM_SETSEL, at + 1, at + 2);
                                             cf = Chars();
                                             pf = Para();
                                             pn::SyncFormattingToolbar(*Editor());
                                             // SaveScreenshot gives true when no screenshots were
                                             // asked for, so this fails only when a wanted picture
                                             // could not be written. The toolbar is synchronised
                                             // first so that the picture matches the selection.
                                             ok(pntest::SaveScreenshot(Ui().Dialog, L"block_editor_text"), "screenshot block_editor_text not written");
                                             Click(Ui().Next);
                                             kind2 = IsWindowVisible(Ui().PngPath) ? L"image" : L"text";
                                             path2 = Text(Ui().PngPath);
                                             Click(Ui().Cancel);
                                         })});
    ok(second == 0 && name == L"Intro" && label == L"Block 1 of 2" && text == L"Bold red big",
       "reopened: name '%s' label '%s' text '%s'", pntest::Show(name).c_str(), pntest::Show(label).c_str(),
       pntest::Show(text).c_str());
    // yHeight is in twips, a twentieth of a point, so 16 points read back as 320. A COLORREF keeps
    // red in its low byte, so the message prints this red as 0000C8. Numbering 1 is RichEdit's
    // bullet style.
    ok((cf.dwEffects & CFE_BOLD) && cf.crTextColor == RGB(200, 0, 0) && cf.yHeight == 320 && pf.wNumbering == 1,
       "formatting after the round trip: effects 0x%lX colour %06lX height %ld numbering %u", cf.dwEffects,
       cf.crTextColor, cf.yHeight, pf.wNumbering);
    ok(kind2 == L"image" && path2 == L"pic.png", "second block: %s '%s'", pntest::Show(kind2).c_str(),
       pntest::Show(path2).c_str());
}

TEST(resizing_keeps_buttons_at_the_bottom_right) {
    pn::ContainerInstance c = ContainerOf({});
    RECT save{}, cancel{}, area{}, client{}, preview{}, path{}, browse{}, pathBefore{};
    RECT narrowClient{}, narrowArea{}, narrowSave{}, narrowJustify{}, narrowBullets{}, narrowPad{}, wideBullets{},
        widePad{}, leastClient{};
    // Changes the outer frame by a difference. The borders stay the same, so the client area
    // changes by the same amount: 820 + 100 gives 920, and the later -220 gives the 700 that the
    // checks expect.
    auto resizeBy = [](int dw, int dh) {
        RECT frame{};
        GetWindowRect(Ui().Dialog, &frame);
        SetWindowPos(Ui().Dialog, nullptr, 0, 0, frame.right - frame.left + dw, frame.bottom - frame.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER);
    };
    RunEditor(c, {Do([&] {
                      // Wider than the editor's table: only what follows the size moves.
                      pathBefore = pntest::RectInParent(Ui().PngPath);
                      resizeBy(100, -120);
                      GetClientRect(Ui().Dialog, &client);
                      save = pntest::RectInParent(Ui().Save);
                      cancel = pntest::RectInParent(Ui().Cancel);
                      area = pntest::RectInParent(Ui().EditArea);
                      preview = pntest::RectInParent(Ui().Preview);
                      path = pntest::RectInParent(Ui().PngPath);
                      browse = pntest::RectInParent(Ui().PngBrowse);
                  }),
                  Do([&] {
                      // Narrower than the table: the rows are laid out again.
                      resizeBy(-220, 0);
                      GetClientRect(Ui().Dialog, &narrowClient);
                      narrowArea = pntest::RectInParent(Ui().EditArea);
                      narrowSave = pntest::RectInParent(Ui().Save);
                      narrowJustify = pntest::RectInParent(Ui().AlignJustify);
                      narrowBullets = pntest::RectInParent(Ui().Bullets);
                      narrowPad = pntest::RectInParent(Ui().PadL);
                      // The whole screen stands in for the work area, so the reach check also
                      // fails when the dialog's controls hang over a screen edge.
                      RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
                      CheckShownControlsReachable("narrowed to 700", Ui().Dialog, screen);
                      // Never smaller than the rows fit in.
                      resizeBy(-2000, -2000);
                      // The request was far below zero in both directions, so the size read here
                      // is the editor's own lower limit, compared further down with
                      // EditorMinimumClient.
                      GetClientRect(Ui().Dialog, &leastClient);
                      CheckShownControlsReachable("made as small as it gets", Ui().Dialog, screen);
                      // And back to the full width: every control at its place again.
                      resizeBy(820 - leastClient.right, 0);
                      // The width is back at 820 but the height is still the minimum, so only
                      // positions that do not depend on the height are compared after this.
                      wideBullets = pntest::RectInParent(Ui().Bullets);
                      widePad = pntest::RectInParent(Ui().PadL);
                      Click(Ui().Cancel);
                  })});
    const int w = client.right, h = client.bottom;
    ok(save.left == w - 194 && save.top == h - 40 && cancel.left == w - 96 && cancel.top == h - 40,
       "client %dx%d: OK at %ld,%ld (expected %d,%d), Cancel at %ld,%ld (expected %d,%d)", w, h, save.left, save.top,
       w - 194, h - 40, cancel.left, cancel.top, w - 96, h - 40);
    // Top 274 plus height h - 324 puts the lower edge at h - 50, ten pixels above the buttons at h
    // - 40. The preview ends there too: 226 + h - 276.
    ok(area.left == 6 && area.top == 274 && area.right - area.left == w - 12 && area.bottom - area.top == h - 324,
       "editing area %ld,%ld %ldx%ld for client %dx%d", area.left, area.top, area.right - area.left,
       area.bottom - area.top, w, h);
    ok(preview.left == 6 && preview.top == 226 && preview.right - preview.left == w - 20 &&
           preview.bottom - preview.top == h - 276,
       "preview %ld,%ld %ldx%ld for client %dx%d", preview.left, preview.top, preview.right - preview.left,
       preview.bottom - preview.top, w, h);
    // At 920 pixels the path field runs from 72 to 776, exactly where Browse begins. The first
    // width, 594, comes from the table and not from this formula, which would give 604 at 820.
    ok(pathBefore.left == 72 && pathBefore.right - pathBefore.left == 594 && path.left == 72 &&
           path.right - path.left == w - 216 && browse.left == w - 144,
       "picture row: path at first %ld+%ld, after resize %ld+%ld (expected 72+%d), Browse at %ld (expected %d)",
       pathBefore.left, pathBefore.right - pathBefore.left, path.left, path.right - path.left, w - 216, browse.left,
       w - 144);

    // At 700 pixels bullets and numbering, and the padding, go to lines of
    // their own: the editing area starts two rows lower and still ends above
    // the buttons.
    const int nw = narrowClient.right, nh = narrowClient.bottom;
    ok(nw == 700 && narrowSave.left == nw - 194 && narrowArea.top == 274 + 68 && narrowArea.bottom == nh - 50 &&
           narrowArea.right == nw - 6,
       "client %dx%d: editing area %ld,%ld-%ld,%ld, OK at %ld", nw, nh, narrowArea.left, narrowArea.top,
       narrowArea.right, narrowArea.bottom, narrowSave.left);
    // Each extra row takes 34 pixels: the bullets drop from 106 to 140, and the padding, with two
    // rows added above it, from 176 to 244.
    ok(narrowJustify.top == 106 && narrowBullets.left == 6 && narrowBullets.top == 140 && narrowPad.top == 176 + 68,
       "Justify at %ld,%ld, bullets at %ld,%ld, left padding at %ld,%ld", narrowJustify.left, narrowJustify.top,
       narrowBullets.left, narrowBullets.top, narrowPad.left, narrowPad.top);
    const pn::ClientSize least = pn::EditorMinimumClient(96);
    ok(leastClient.right == least.w && leastClient.bottom == least.h,
       "made as small as it gets: client %ldx%ld, expected %dx%d", leastClient.right, leastClient.bottom, least.w,
       least.h);
    ok(wideBullets.left == 738 && wideBullets.top == 106 && widePad.left == 604 && widePad.top == 176,
       "widened again: bullets at %ld,%ld, left padding at %ld,%ld", wideBullets.left, wideBullets.top, widePad.left,
       widePad.top);
}

TEST(keyboard_moves_through_controls_and_never_closes_the_editor) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A")});
    int afterName = 0, afterKind = 0;
    bool openAfterEscape = false, openAfterEnter = false;
    // GetFocus runs when the step is played, so the key goes to whichever control has the focus
    // then. It is posted because the dialog manager sees only messages taken from the queue; a
    // sent one would bypass it. Its effect therefore has to be read in a later step.
    auto key = [](UINT vk) {
        return Do([vk] { PostMessageW(GetFocus(), WM_KEYDOWN, vk, 1); });
    };
    const int result = RunEditor(
        c, {Do([] { SetFocus(Ui().Name); }), key(VK_TAB), Do([&] { afterName = GetDlgCtrlID(GetFocus()); }), key(VK_TAB),
            Do([&] { afterKind = GetDlgCtrlID(GetFocus()); }), Do([] { SetFocus(Ui().Name); }), key(VK_ESCAPE),
            Do([&] { openAfterEscape = Ui().Dialog != nullptr; }), key(VK_RETURN),
            Do([&] { openAfterEnter = Ui().Dialog != nullptr; }), Do([] { Click(Ui().Cancel); })});
    ok(afterName == pn::IdKindText, "Tab from the name field went to control %d, expected Text Block (%d)", afterName,
       pn::IdKindText);
    ok(afterKind == pn::IdCut, "Tab from the kind went to control %d, expected Cut (%d)", afterKind, pn::IdCut);
    // The dialog manager turns Escape into a cancel command and Enter into the default button, so
    // the editor must ignore both here. Result 0 comes from the Cancel click at the end; had Enter
    // saved, it would be 1.
    ok(openAfterEscape && openAfterEnter && result == 0, "open after Escape %d, after Enter %d, result %d",
       openAfterEscape, openAfterEnter, result);
}

TEST(enter_in_the_editing_area_starts_a_new_line) {
    // The editor runs the dialog manager for Tab; a multiline RichEdit in a
    // dialog hands Enter to the default button unless it asks for it.
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"ab")});
    std::wstring text;
    bool open = false;
    RunEditor(c, {Do([] {
                      SetFocus(Ui().EditArea);
                      // Puts the caret between "a" and "b", so a line break made by Enter splits
                      // the text where it can be told from one added at either end.
                      SendMessageW(Ui().EditArea, EM_SETSEL, 1, 1);
                      PostMessageW(Ui().EditArea, WM_KEYDOWN, VK_RETURN, 0x001C0001);
                  }),
                  Do([&] {
                      open = Ui().Dialog != nullptr;
                      text = Text(Ui().EditArea);
                      Click(Ui().Cancel);
                  })});
    // RichEdit holds a paragraph end as a lone \r and may hand it out as \r\n, so both forms
    // count. The open flag tells a missing line break apart from Enter having closed the editor.
    ok(open && (text == L"a\r\nb" || text == L"a\rb"), "after Enter: open %d, text '%s'", open,
       pntest::Show(text).c_str());
}
