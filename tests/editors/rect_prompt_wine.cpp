// The rectangle prompt that every action's edit starts with, the actions
// that need nothing more, pnEditBlocks through the block editor, and the rule
// that design-time dialogs never nest. Panelora.dll is loaded by the stand-in
// host and _nbEditAction is called with a host-owned parameter array; each
// dialog is driven from a timer inside its own loop.
#include "tests/editors/dialog_driver.h"

#include "tests/support/check.h"

#include <functional>
#include <string>
#include <vector>

using namespace dlgtest;

namespace {

// Plays scripts against the dialogs that an edit opens and checks what reaches the parameters.
// Play gets steps, each a dialog title with an action for it, and the edit call itself; it reports
// the result of the call, the steps done and whether a dialog had to be closed by force. A
// Snapshot taken before the call shows afterwards whether anything was written. This callback is
// the way out for the test that calls an edit from inside an open dialog: it closes the dialogs of
// the thread should a second one appear.
void CALLBACK CloseDialogsTimer(HWND, UINT, UINT_PTR, DWORD) { CloseThreadDialogs(Host().page()); }

// Two blocks in parameter form, as the host stores pnEditBlocks' content.
const char kTwoBlocks[] =
    R"(<Meta>~nVersion=2~n~n<Block0>~nName=Intro~nKind=0~nRTF={\rtf1\ansi Hello}~n~n<Block1>~nName=Logo~nKind=1~nImgPath=C:\pics\logo.png~nRTF=~n~n)";

}  // namespace

TEST(prompt_confirms_with_enter_and_cancels_with_escape_close_or_empty) {
    // act gets the name field and the dialog, so a case can answer through either. Cases that
    // cancel expect result 0 and an untouched parameter.
    struct Case {
        const char* name;
        std::function<void(HWND field, HWND dlg)> act;
        int expectedResult;
        const char* expectedName;  // null: the parameter stays as it was
    } cases[] = {
        {"Enter confirms; typing appends at the caret", [](HWND f, HWND) { Type(f, L"X", false); Key(f, VK_RETURN); },
         1, "Rect1X"},
        {"OK button confirms", [](HWND, HWND d) { PressOk(d); }, 1, "Rect1"},
        {"spaces typed are kept", [](HWND f, HWND) { Type(f, L" Rect 2 "); Key(f, VK_RETURN); }, 1, " Rect 2 "},
        {"Escape gives an empty answer", [](HWND f, HWND) { Key(f, VK_ESCAPE); }, 0, nullptr},
        {"close box gives an empty answer", [](HWND, HWND d) { CloseBox(d); }, 0, nullptr},
        {"an emptied field cancels", [](HWND f, HWND) { Clear(f); Key(f, VK_RETURN); }, 0, nullptr},
    };
    for (const auto& c : cases) {
        // A fresh block per case, so that a name written by one case cannot show up in the next.
        host::ParamBlock params({"Rect1"});
        const Snapshot before = Take(params);
        // 99 is no position in "Rect1", so a prompt that never opened cannot pass the caret check.
        DWORD selStart = 99, selEnd = 99;
        const Played played = Play({{kPrompt, [&](HWND dlg) {
                                         HWND field = FieldAfter(dlg, kPromptLabel);
                                         // Asked before the case acts, since typing moves the
                                         // caret.
                                         SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                                                      reinterpret_cast<LPARAM>(&selEnd));
                                         c.act(field, dlg);
                                     }}},
                                   [&] { return Edit(kDestroyAll, params); }, Host().page());
        ok(played.result == c.expectedResult && played.stepsDone == 1 && !played.forcedClose,
           "%s: result %d (expected %d), prompt seen %d, forced close %d", c.name, played.result, c.expectedResult,
           static_cast<int>(played.stepsDone), played.forcedClose);
        // "Rect1" has five characters, so 5..5 is an empty selection at its end. That is why the
        // first case gets "Rect1X": had the name been selected, the X would have replaced it.
        ok(selStart == 5 && selEnd == 5, "%s: caret at %lu..%lu, expected at the end (5..5)", c.name, selStart, selEnd);
        if (c.expectedName)
            ok(params.text(0) == c.expectedName, "%s: wrote '%s', expected '%s'", c.name, params.text(0).c_str(),
               c.expectedName);
        else
            ok(Unchanged(before, params), "%s: parameter became '%s' (cell %p, was %p)", c.name,
               params.text(0).c_str(), static_cast<void*>(params.cell(0)), static_cast<void*>(before.cells[0]));
    }
}

TEST(prompt_only_actions_write_the_name_and_nothing_else) {
    // The parameter lists differ in length, and each starts with the name. The further entries
    // hold variables or keywords that the prompt does not show and that must stay.
    struct Case {
        const char* name;
        int id;
        std::vector<std::string> params;
    } cases[] = {
        {"pnDestroyAll", kDestroyAll, {"Old"}},
        {"pnGetScrollPos", kGetScrollPos, {"Old", "[v]", "[h]"}},
        {"pnSetScrollPos keeps its position keywords", kSetScrollPos, {"Old", "top", "lineleft"}},
        {"pnAutoScrollStop", kAutoScrollStop, {"Old"}},
        {"pnPaneloraGoNext", kGoNext, {"Old"}},
        {"pnPaneloraGoPrev", kGoPrev, {"Old"}},
        {"pnHideHostWindow", kHideHostWindow, {"Old"}},
        {"pnShowHostWindow", kShowHostWindow, {"Old"}},
    };
    for (const auto& c : cases) {
        host::ParamBlock params(c.params);
        const Snapshot before = Take(params);
        // The script answers one prompt and nothing else. A further dialog would find no step and
        // end as a forced close.
        const Played played = Play({PromptTyping(L"Box7")}, [&] { return Edit(c.id, params); }, Host().page());
        ok(played.result == 1 && !played.forcedClose, "%s: result %d, forced close %d (a second dialog?)", c.name,
           played.result, played.forcedClose);
        ok(params.text(0) == "Box7", "%s: name written '%s', expected 'Box7'", c.name, params.text(0).c_str());
        // Starts at 1 because parameter 0 is the name. Pointer and text both have to match: an
        // equal string in a new cell would still be a write. The message counts from one, hence i
        // + 1.
        for (int i = 1; i < params.size(); ++i)
            ok(params.cell(i) == before.cells[static_cast<std::size_t>(i)] &&
                   params.text(i) == before.texts[static_cast<std::size_t>(i)],
               "%s: parameter %d became '%s', expected '%s' untouched", c.name, i + 1, params.text(i).c_str(),
               before.texts[static_cast<std::size_t>(i)].c_str());
    }
}

TEST(no_dialog_for_unknown_actions_or_while_one_is_open) {
    for (int id : {0, 16, -1, 99}) {
        host::ParamBlock params({"R", "x", "y"});
        const Snapshot before = Take(params);
        // The step is there in case a prompt does appear: it would close it, and stepsDone would
        // give it away.
        const Played played = Play({{kPrompt, [](HWND dlg) { CloseBox(dlg); }}}, [&] { return Edit(id, params); },
                                   Host().page(), 1500);
        ok(played.result == 0 && played.stepsDone == 0, "action %d: result %d, prompt shown %d", id, played.result,
           static_cast<int>(played.stepsDone));
        ok(Unchanged(before, params), "action %d: parameters became '%s'", id, Joined(params).c_str());
    }

    // The host re-entering _nbEditAction from inside an open dialog's loop
    // gets 0 and no second dialog; a safety timer closes one if it came.
    host::ParamBlock inner({"Inner"});
    const Snapshot innerBefore = Take(inner);
    // Starts at -1, so a nested call that never ran is not mistaken for a refused one, which
    // returns 0.
    int innerResult = -1;
    DWORD innerMs = 0;
    host::ParamBlock outer({"Outer"});
    const Played played = Play({{kPrompt,
                                 [&](HWND dlg) {
                                     // Without a window, SetTimer picks the id itself, and
                                     // KillTimer needs that one. The callback runs from whatever
                                     // message loop is active on this thread, so a second dialog
                                     // would be closed by its own loop after 1500 ms. A refused
                                     // call runs no loop, and the timer is removed unused.
                                     const UINT_PTR safety = SetTimer(nullptr, 0, 1500, CloseDialogsTimer);
                                     const DWORD t0 = GetTickCount();
                                     innerResult = Host().Edit(kDestroyAll, inner);
                                     innerMs = GetTickCount() - t0;
                                     KillTimer(nullptr, safety);
                                     // The outer prompt must still work after the refused call;
                                     // Escape ends it with an empty answer, so "Outer" stays.
                                     Key(FieldAfter(dlg, kPromptLabel), VK_ESCAPE);
                                 }}},
                               [&] { return Edit(kDestroyAll, outer); }, Host().page());
    // The limit of 1000 ms lies below the 1500 ms of the timer, so a second dialog closed by the
    // timer cannot count as an immediate refusal.
    ok(innerResult == 0 && innerMs < 1000, "nested edit: result %d after %lu ms, expected 0 at once", innerResult,
       innerMs);
    ok(Unchanged(innerBefore, inner), "nested edit changed its parameters to '%s'", Joined(inner).c_str());
    ok(played.result == 0 && outer.text(0) == "Outer", "outer prompt: result %d, name '%s'", played.result,
       outer.text(0).c_str());

    // Once closed, the next edit shows its dialog again.
    const Played again = Play({ConfirmPrompt()}, [&] { return Edit(kDestroyAll, outer); }, Host().page());
    // The block against nesting has to be lifted when the dialog closes, even though that dialog
    // was cancelled.
    ok(again.result == 1 && again.stepsDone == 1, "edit after a closed dialog: result %d, prompt shown %d",
       again.result, static_cast<int>(again.stepsDone));
}
TEST(edit_blocks_writes_only_when_the_block_editor_saves) {
    // The second step finds the editor by this title, so it has to match the window's text.
    const wchar_t editor[] = L"Panelora - Block Editor v3.0";
    struct Case {
        const char* name;
        std::function<void(HWND)> close;
        int expectedResult;
    } cases[] = {
        {"close box of the editor", [](HWND d) { CloseBox(d); }, 0},
        {"Cancel of the editor", [](HWND d) { Click(ChildWithText(d, L"Cancel")); }, 0},
        {"OK - Save", [](HWND d) { Click(ChildWithText(d, L"OK - Save")); }, 1},
    };
    for (const auto& c : cases) {
        host::ParamBlock params({"Old", kTwoBlocks});
        const Snapshot before = Take(params);
        // The name is changed in the prompt: a cancelled editor must not keep it.
        const Played played = Play({PromptTyping(L"Rect9"), {editor, c.close}},
                                   [&] { return Edit(kEditBlocks, params); }, Host().page(), 8000);
        // Two steps mean that both the prompt and the editor came up, in the cancelled cases too.
        ok(played.result == c.expectedResult && played.stepsDone == 2 && !played.forcedClose,
           "%s: result %d (expected %d), steps %d, forced close %d", c.name, played.result, c.expectedResult,
           static_cast<int>(played.stepsDone), played.forcedClose);
        // The prompt was confirmed with Rect9 in every case, so the name may not be written when
        // the prompt closes; it has to wait for the editor's answer.
        if (c.expectedResult == 0) {
            ok(Unchanged(before, params), "%s: parameters became '%s'", c.name, Joined(params).c_str());
            continue;
        }
        const std::string content = params.text(1);
        ok(params.text(0) == "Rect9", "%s: name '%s', expected 'Rect9'", c.name, params.text(0).c_str());
        // The saved content is the editor's serialization in parameter form:
        // one line, both blocks in order with their names.
        const auto intro = content.find("<Block0>~nName=Intro~n");
        // The trailing ~n is part of the search, so a longer name such as "Logo2" would not match.
        const auto logo = content.find("<Block1>~nName=Logo~n");
        // In parameter form the two characters ~n stand for a line end, so a real newline means
        // the text was not converted. Both positions are tested against npos before they are
        // compared.
        ok(content.find('\n') == std::string::npos && intro != std::string::npos && logo != std::string::npos &&
               intro < logo && content.find("<Block2>") == std::string::npos,
           "%s: content '%s' does not hold the two blocks in parameter form", c.name, content.c_str());
        // Nothing in the script touches the second block, so its path must come back whole. The
        // backslashes are doubled here but not in the raw string above; both spell the same path.
        ok(content.find("ImgPath=C:\\pics\\logo.png~n") != std::string::npos, "%s: image path lost in '%s'", c.name,
           content.c_str());
    }
}

TEST(quit_request_ends_the_dialog_as_cancelled_and_reaches_the_outer_loop) {
    // An application that quits while a dialog is open: the dialog's loop
    // must not swallow WM_QUIT nor keep running, and nothing is written.
    host::ParamBlock params({"R", "", "", "", ""});
    const Snapshot before = Take(params);
    const Played played = Play({ConfirmPrompt(), {L"pnAutoScroll - Auto-scroll Setup",
                                                  [](HWND dlg) {
                                                      // Leaves a changed field behind, so a dialog that
                                                      // saved on its way out would show in the parameters.
                                                      Type(FieldAfter(dlg, L"Speed (px/tick):"), L"5");
                                                      // The 7 is the exit code, which travels in the
                                                      // wParam of WM_QUIT and is looked for below.
                                                      PostQuitMessage(7);
                                                  }}},
                               [&] { return Edit(kAutoScroll, params); }, Host().page());
    MSG msg{};
    // Stands in for the application's outer loop: WM_QUIT is here if the dialog's loop passed it
    // on after seeing it. Taking it out of the queue also keeps it from ending the loops of later
    // tests.
    const bool quitSeen = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.message == WM_QUIT;
    ok(played.result == 0 && played.stepsDone == 2 && !played.forcedClose,
       "result %d (expected 0), steps %d, forced close %d", played.result, static_cast<int>(played.stepsDone),
       played.forcedClose);
    ok(quitSeen && msg.wParam == 7, "WM_QUIT after the dialog: seen %d, exit code %d", quitSeen,
       static_cast<int>(msg.wParam));
    ok(Unchanged(before, params), "parameters became '%s'", Joined(params).c_str());
    // Leaving the loop is not enough; the window itself has to be gone as well.
    ok(!pntest::FindTopLevel(L"pnAutoScroll - Auto-scroll Setup"), "the dialog is still on screen");
}
