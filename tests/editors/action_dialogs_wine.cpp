// The dialogs of the block and auto-scroll actions: what they show from the
// stored parameters, what they write, cancelling, and keyboard handling.
#include "tests/editors/dialog_driver.h"

#include "tests/support/check.h"

#include <functional>
#include <string>
#include <vector>

using namespace dlgtest;

TEST(auto_scroll_speed_direction_and_boxes) {
    // Observed: rectangle field, speed text, direction entry, loop, hide.
    auto look = [](std::function<void(HWND)> change) {
        // The fields are read before anything is changed, so the returned text is the state the
        // dialog opened with. A change function replaces the press of OK and therefore has to
        // close the dialog itself.
        return [change](HWND dlg) {
            std::wstring seen = Text(FieldAfter(dlg, L"Rectangle:")) + L";" + Text(FieldAfter(dlg, L"Speed (px/tick):")) +
                                L";" + Number(Selected(FieldAfter(dlg, L"Direction:"))) + L";" +
                                Flag(Checked(ChildWithText(dlg, L"Loop (restart from 0)"))) + L";" +
                                Flag(Checked(ChildWithText(dlg, L"Hide scrollbar while scrolling")));
            if (change)
                change(dlg);
            else
                PressOk(dlg);
            return seen;
        };
    };
    // Types a speed and presses Enter in the field: Enter is "OK".
    auto speed = [](std::wstring text) {
        // The text is captured by value because the returned function runs later, after this call
        // has ended.
        return [text](HWND d) {
            HWND field = FieldAfter(d, L"Speed (px/tick):");
            Type(field, text);
            Key(field, VK_RETURN);
        };
    };
    // Each case gives the stored parameters, the dialog's handling, the text seen on opening and
    // the parameters expected after OK. The speed shown is the stored text, trimmed, and limits
    // and rounding apply on writing: " 4 " shows as 4 and is written as 4.0, while 12 is held to
    // 7.0 and 0 is raised to 0.1.
    std::vector<DialogCase> cases = {
        {"empty speed shows 1.0", {"R", "", "", "", ""}, look(nullptr), L"R;1.0;0;0;0", {"R", "1.0", "Down", "0", "0"}},
        {"12 writes 7.0", {"R", "", "", "", ""}, look(speed(L"12")), L"R;1.0;0;0;0", {"R", "7.0", "Down", "0", "0"}},
        {"0 writes 0.1", {"R", "", "", "", ""}, look(speed(L"0")), L"R;1.0;0;0;0", {"R", "0.1", "Down", "0", "0"}},
        {"a word writes 0.1", {"R", "", "", "", ""}, look(speed(L"slow")), L"R;1.0;0;0;0",
         {"R", "0.1", "Down", "0", "0"}},
        {"in range rounded to one decimal", {"R", "", "", "", ""}, look(speed(L"3.14")), L"R;1.0;0;0;0",
         {"R", "3.1", "Down", "0", "0"}},
        {"RIGHT opens with Right, set flags check the boxes", {"R", "2.5", "RIGHT", "1", "$1"}, look(nullptr),
         L"R;2.5;1;1;1", {"R", "2.5", "Right", "1", "1"}},
        {"other directions open and are written as Down", {"R", " 4 ", "left", "0", "no"}, look(nullptr),
         L"R;4;0;0;0", {"R", "4.0", "Down", "0", "0"}},
        {"boxes clicked and direction chosen",
         {"R", "1.0", "Down", "1", "0"},
         look([](HWND d) {
             // Loop starts set and hide starts clear, so one click on each turns 1;0 into 0;1.
             // This covers both directions of the boxes in one case.
             Click(ChildWithText(d, L"Loop (restart from 0)"));
             Click(ChildWithText(d, L"Hide scrollbar while scrolling"));
             Choose(FieldAfter(d, L"Direction:"), 1);
             PressOk(d);
         }),
         L"R;1.0;0;1;0", {"R", "1.0", "Right", "0", "1"}},
    };
    RunDialogCases(kAutoScroll, L"pnAutoScroll - Auto-scroll Setup", cases);
}

TEST(block_dialogs_and_pause_list) {
    auto field = [](HWND d, const wchar_t* label) { return Text(FieldAfter(d, label)); };
    auto retype = [](HWND d, const wchar_t* label, const wchar_t* text) { Type(FieldAfter(d, label), text); };

    RunDialogCases(kShowHideBlock, L"pnShowHideBlock",
                   {
                       {"empty third parameter opens with Hide; the name is shown as stored",
                        {"R", " Block1 ", ""},
                        [&](HWND d) {
                            // Entry 1 is Hide and entry 0 is Show. The name keeps its spaces on
                            // screen and loses them only when OK writes it.
                            std::wstring s = field(d, L"Block Name:") + L";" + Number(Selected(FieldAfter(d, L"Action:")));
                            PressOk(d);
                            return s;
                        },
                        L" Block1 ;1",
                        {"R", "Block1", "Hide"}},
                       {"show in any case opens with Show",
                        {"R", "B", " SHOW "},
                        [&](HWND d) {
                            // The stored " SHOW " has spaces around it and other case, yet selects
                            // entry 0 and is written back in its plain form, "Show".
                            std::wstring s = Number(Selected(FieldAfter(d, L"Action:")));
                            PressOk(d);
                            return s;
                        },
                        L"0",
                        {"R", "B", "Show"}},
                       {"choosing Show over Hide",
                        {"R", "B", "Hide"},
                        [&](HWND d) {
                            // The selection is read before Choose alters it, so the case checks
                            // the stored Hide (1) as well as the written Show.
                            std::wstring s = Number(Selected(FieldAfter(d, L"Action:")));
                            Choose(FieldAfter(d, L"Action:"), 0);
                            PressOk(d);
                            return s;
                        },
                        L"1",
                        {"R", "B", "Show"}},
                   });

    RunDialogCases(kRemoveBlock, L"pnRemoveBlock",
                   {{"the typed name is trimmed",
                     {"R", "Old"},
                     [&](HWND d) {
                         std::wstring s = field(d, L"Block Name:");
                         retype(d, L"Block Name:", L"  Block2  ");
                         PressOk(d);
                         return s;
                     },
                     L"Old",
                     {"R", "Block2"}}});

    RunDialogCases(kGoToBlock, L"pnPaneloraGoToBlock",
                   {{"the typed index is trimmed; the hint is shown",
                     {"R", ""},
                     [&](HWND d) {
                         // The hint counts as shown only if a child with exactly this text is
                         // found; otherwise the case returns an empty string and fails against
                         // "hint".
                         std::wstring s =
                             ChildWithText(d, L"e.g. Block3  or  MyTitle  or  0  (zero-based index)") ? L"hint" : L"";
                         retype(d, L"Block Name:", L" 3 ");
                         PressOk(d);
                         return s;
                     },
                     L"hint",
                     {"R", "3"}}});

    // The lambda refers to field by reference, which is sound because field lives until the test
    // ends and the dialogs run within it.
    auto pauseLook = [&](HWND d) {
        return field(d, L"Rectangle:") + L";" + field(d, L"Pause Blocks:") + L";" + field(d, L"Pause (ms):");
    };
    RunDialogCases(kAutoScrollPause, L"pnAutoScrollPause - Pause at Blocks",
                   {
                       {"-500 is written as 0",
                        {"R", " Block2,Block4 ", "-500"},
                        [&](HWND d) {
                            // The block list is already trimmed when shown, unlike the name in
                            // pnShowHideBlock. The negative pause is shown as stored and becomes 0
                            // only on writing.
                            std::wstring s = pauseLook(d);
                            PressOk(d);
                            return s;
                        },
                        L"R;Block2,Block4;-500",
                        {"R", "Block2,Block4", "0"}},
                       {"an empty pause shows and writes 3000",
                        {"R", "", ""},
                        [&](HWND d) {
                            // The default appears in the field itself, so pressing OK without
                            // typing stores 3000 in place of the empty parameter. An empty list
                            // stays empty.
                            std::wstring s = pauseLook(d);
                            PressOk(d);
                            return s;
                        },
                        L"R;;3000",
                        {"R", "", "3000"}},
                       {"typed list and time",
                        {"R", "", ""},
                        [&](HWND d) {
                            // The list loses its outer spaces, and the time is read as a number,
                            // so " 1500ms" gives 1500. The opening state is covered by the other
                            // cases, so this one returns nothing to compare.
                            retype(d, L"Pause Blocks:", L" 0,2 ");
                            retype(d, L"Pause (ms):", L" 1500ms");
                            PressOk(d);
                            return std::wstring();
                        },
                        L"",
                        {"R", "0,2", "1500"}},
                   });
}

TEST(cancel_escape_and_close_box_leave_every_parameter_as_it_was) {
    // Several stored values here would change if OK wrote them: an empty speed would become 1.0,
    // and 9 and "x" would become 7.0 and Down. A cancel that still wrote would therefore show up
    // even though nothing was typed. The last case has no dialog title because it ends at the
    // prompt.
    RunCancelCases({
        {"remove block, Escape", kRemoveBlock, L"pnRemoveBlock", CancelBy::Escape, {"R", "B"}},
        {"show/hide, close box", kShowHideBlock, L"pnShowHideBlock", CancelBy::CloseBox, {"R", "B", ""}},
        {"go to block, Cancel", kGoToBlock, L"pnPaneloraGoToBlock", CancelBy::Button, {"R", "B"}},
        {"auto-scroll, Cancel", kAutoScroll, L"pnAutoScroll - Auto-scroll Setup", CancelBy::Button,
         {"R", "", "", "", ""}},
        {"auto-scroll, close box", kAutoScroll, L"pnAutoScroll - Auto-scroll Setup", CancelBy::CloseBox,
         {"R", "9", "x", "", ""}},
        {"pause, Escape", kAutoScrollPause, L"pnAutoScrollPause - Pause at Blocks", CancelBy::Escape, {"R", "", ""}},
        {"go next, prompt close box", kGoNext, nullptr, CancelBy::CloseBox, {"R"}},
    });
}

TEST(tab_order_first_field_selected_and_shift_tab) {
    // From the first field the focus goes through the controls in order; the
    // disabled rectangle field is skipped and Tab wraps around.
    const std::vector<std::wstring> expected = {L"speed", L"direction", L"Loop (restart from 0)",
                                                L"Hide scrollbar while scrolling", L"OK", L"Cancel", L"speed"};
    std::vector<std::wstring> seen;
    std::wstring afterShiftTab;
    // The starting 99s lie outside the expected 0..3, so a selection that was never read cannot
    // pass for a correct one.
    DWORD firstSel[2] = {99, 99}, wrapSel[2] = {99, 99};
    host::ParamBlock params({"R", "2.5", "", "", ""});
    // The snapshot is taken before the dialog runs and is compared at the end, after Escape.
    const Snapshot before = Take(params);
    HWND dlg = nullptr;
    // The speed field and direction list get fixed names because their own text is their content,
    // such as 2.5. Buttons and boxes are named by their caption. The lookup needs dlg, so the
    // driver sets it before the first call.
    auto name = [&](HWND w) -> std::wstring {
        if (!w) return L"(none)";
        if (w == FieldAfter(dlg, L"Speed (px/tick):")) return L"speed";
        if (w == FieldAfter(dlg, L"Direction:")) return L"direction";
        return Text(w);
    };
    // EM_GETSEL writes the start and the end of the selection through the two pointers; the end is
    // the position after the last selected character.
    auto selection = [](HWND w, DWORD* sel) {
        SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&sel[0]), reinterpret_cast<LPARAM>(&sel[1]));
    };
    // The phases run in order: 0 answers the prompt, 1 records the first focus, 2 tabs through the
    // controls, 3 reads the result of Shift+Tab and leaves, and 4 does nothing more while the
    // dialog closes.
    int phase = 0;
    const DWORD start = GetTickCount();
    int result = -1;
    {
        // One key per tick, so that each arrives through the dialog's loop
        // before the focus is read again.
        pntest::ModalDriver driver(
            [&] {
                // After six seconds the dialogs are closed so that the modal Edit call can return
                // and the checks below report what was seen. The unsigned subtraction stays right
                // when the tick count wraps.
                if (GetTickCount() - start > 6000) {
                    CloseThreadDialogs(Host().page());
                    return true;
                }
                // The focus read here is the effect of the key sent on the previous tick, which is
                // why a name is recorded before the next key goes out.
                HWND focus = GetFocus();
                switch (phase) {
                case 0:
                    // The prompt comes before the dialog. The phase changes only once it has been
                    // found and answered, so a slow start just costs more ticks.
                    if (HWND prompt = pntest::FindTopLevel(kPrompt)) {
                        Key(FieldAfter(prompt, kPromptLabel), VK_RETURN);
                        phase = 1;
                    }
                    return true;
                case 1:
                    dlg = pntest::FindTopLevel(L"pnAutoScroll - Auto-scroll Setup");
                    if (!dlg) return true;
                    seen.push_back(name(focus));
                    selection(focus, firstSel);
                    // If no window has the focus, the key goes to the dialog, and the order shows
                    // "(none)" at that place.
                    Key(focus ? focus : dlg, VK_TAB);
                    phase = 2;
                    return true;
                case 2:
                    seen.push_back(name(focus));
                    // Phase 1 recorded the first name, so six Tabs make the seven expected. On the
                    // seventh the focus is back in the speed field, and its selection is read
                    // before Shift+Tab moves on.
                    if (seen.size() < expected.size()) {
                        Key(focus ? focus : dlg, VK_TAB);
                        return true;
                    }
                    selection(focus, wrapSel);
                    // Shift stays down until the next tick, because the dialog handles the Tab
                    // only after this function returns. Releasing it here would turn the key into
                    // a plain Tab.
                    SetShift(true);
                    Key(focus ? focus : dlg, VK_TAB);
                    phase = 3;
                    return true;
                case 3:
                    SetShift(false);
                    afterShiftTab = name(focus);
                    // Escape ends the dialog without writing, which the final check relies on for
                    // result 0 and unchanged parameters.
                    Key(focus ? focus : dlg, VK_ESCAPE);
                    phase = 4;
                    return true;
                }
                return true;
            },
            20, 10000);
        SetActiveWindow(Host().page());
        // Edit returns only when the dialog has closed, and the driver works while it waits. The
        // driver's scope ends right after, so no tick can run during the checks.
        result = Host().Edit(kAutoScroll, params);
    }
    // Shift is released once more because the time limit may have ended the run between phases 2
    // and 3, and a key left down would disturb later tests.
    SetShift(false);
    std::wstring got, want;
    for (const auto& s : seen) got += s + L" > ";
    for (const auto& s : expected) want += s + L" > ";
    ok(got == want, "Tab order '%s', expected '%s'", Narrow(got).c_str(), Narrow(want).c_str());
    // The text "2.5" has three characters, so a full selection is 0..3. A caret placed without
    // selecting would give two equal numbers.
    ok(firstSel[0] == 0 && firstSel[1] == 3, "first field selection %lu..%lu, expected all of '2.5' (0..3)",
       firstSel[0], firstSel[1]);
    ok(wrapSel[0] == 0 && wrapSel[1] == 3, "selection after tabbing back into the field %lu..%lu, expected 0..3",
       wrapSel[0], wrapSel[1]);
    ok(afterShiftTab == L"Cancel", "Shift+Tab from the first field went to '%s', expected 'Cancel'",
       Narrow(afterShiftTab).c_str());
    ok(result == 0 && Unchanged(before, params), "Escape: result %d, parameters '%s'", result, Joined(params).c_str());
}

