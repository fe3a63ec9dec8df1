// The container setup dialog of pnCreateContainer: initial choices from the
// stored parameters, the limits on width and gap, the five texts written, and
// cancelling at each step.
#include "tests/editors/dialog_driver.h"

#include "tests/support/check.h"

#include <functional>
#include <string>
#include <vector>

using namespace dlgtest;

// Opens the container setup dialog once per table row and compares what it shows on opening and
// what it writes on OK with the row's expectations. Play answers the rectangle prompt first and
// then hands the setup dialog to the closure made by look, which reads the fields, applies the
// row's change and presses OK. The order matters: the recorded line describes the opening state,
// while the parameter array, read after Edit returns, holds the result of the change. The second
// test runs the same action and cancels it at the prompt or in the dialog.
TEST(container_setup_reads_clamps_and_writes_five_parameters) {
    // Observed: rectangle field (and whether it is disabled), layout entry,
    // scroll bar entry, width text, gap text.
    auto look = [](std::function<void(HWND)> change) {
        // The change is captured by value because the returned closure outlives this call of look.
        return [change](HWND dlg) {
            HWND rect = FieldAfter(dlg, L"Rectangle:");
            // The fields are joined in one line, so "Box;0;2;0;8" means name Box, layout entry 0,
            // scroll bar entry 2, width 0 and gap 8. A rectangle field that accepts input adds
            // "(enabled)", so the expected lines, which lack it, also require the field to be
            // disabled.
            std::wstring seen = Text(rect) + (IsWindowEnabled(rect) ? L"(enabled)" : L"") + L";" +
                                Number(Selected(FieldAfter(dlg, L"Layout:"))) + L";" +
                                Number(Selected(FieldAfter(dlg, L"Scrollbars:"))) + L";" +
                                Text(FieldAfter(dlg, L"Scrollbar Width (px):")) + L";" +
                                Text(FieldAfter(dlg, L"Gap Between Blocks (px):"));
            // Rows without a change pass nullptr, and calling an empty std::function would throw.
            if (change) change(dlg);
            PressOk(dlg);
            return seen;
        };
    };
    auto typeInto = [](const wchar_t* label, std::wstring text) {
        return [label, text](HWND dlg) { Type(FieldAfter(dlg, label), text); };
    };
    struct Case {
        const char* name;
        std::vector<std::string> params;
        std::function<void(HWND)> change;
        std::wstring expectedLook;
        std::vector<std::string> written;
    } cases[] = {
        {"new action opens with the defaults", {"", "", "", "", ""}, nullptr, L"Box;0;2;0;8",
         {"Box", "Vertical", "Vertical", "0", "8"}},
        {"BoTh in any case opens with Both", {"R", "", "BoTh", "", ""}, nullptr, L"R;0;3;0;8",
         {"R", "Vertical", "Both", "0", "8"}},
        {"unknown words open and are written as Vertical", {"R", "Sideways", "diagonal", " 20 ", "  "}, nullptr,
         L"R;0;2;20;8", {"R", "Vertical", "Vertical", "20", "8"}},
        {"stored keywords with spaces and case", {"R", " HORIZONTAL ", "none", "5", "12"}, nullptr, L"R;1;0;5;12",
         {"R", "Horizontal", "None", "5", "12"}},
        {"width 250 and gap -4 are limited",
         {"R", "", "", "", ""},
         [=](HWND d) {
             // The typed 250 is written as 100 and -4 as 0, yet the expected look still ends in
             // 0;8 because it was taken before the typing.
             typeInto(L"Scrollbar Width (px):", L"250")(d);
             typeInto(L"Gap Between Blocks (px):", L"-4")(d);
         },
         L"R;0;2;0;8", {"R", "Vertical", "Vertical", "100", "0"}},
        {"gap 500 is limited, spaces around a width change nothing",
         {"R", "", "", "", ""},
         [=](HWND d) {
             typeInto(L"Scrollbar Width (px):", L"  42  ")(d);
             typeInto(L"Gap Between Blocks (px):", L"500")(d);
         },
         L"R;0;2;0;8", {"R", "Vertical", "Vertical", "42", "200"}},
        {"trailing letters keep the leading digits, a word reads 0",
         {"R", "", "", "", ""},
         [=](HWND d) {
             typeInto(L"Scrollbar Width (px):", L"wide")(d);
             typeInto(L"Gap Between Blocks (px):", L"16px")(d);
         },
         L"R;0;2;0;8", {"R", "Vertical", "Vertical", "0", "16"}},
        {"chosen list entries are written",
         {"R", "", "", "", ""},
         [](HWND d) {
             // Choose also sends the selection notice to the dialog, which CB_SETCURSEL alone does
             // not do. Entry 1 is written as Horizontal and entry 3 as Both.
             Choose(FieldAfter(d, L"Layout:"), 1);
             Choose(FieldAfter(d, L"Scrollbars:"), 3);
         },
         L"R;0;2;0;8", {"R", "Horizontal", "Both", "0", "8"}},
    };
    for (const auto& c : cases) {
        host::ParamBlock params(c.params);
        std::wstring seen;
        const auto act = look(c.change);
        // Only the first row stores no rectangle name, so its prompt gets Box typed in; the others
        // confirm their stored R. Capturing seen and act by reference works because the steps run
        // inside Play, before it returns.
        const Played played = Play({c.params[0].empty() ? PromptTyping(L"Box") : ConfirmPrompt(),
                                    {L"pnCreateContainer - Container Setup", [&](HWND dlg) { seen = act(dlg); }}},
                                   [&] { return Edit(kCreateContainer, params); }, Host().page());
        // Built in the form Joined gives, for example "R|Vertical|Vertical|100|0".
        std::string expected;
        for (std::size_t i = 0; i < c.written.size(); ++i) expected += (i ? "|" : "") + c.written[i];
        // Result 1 stands for an edit ended with OK. If the setup dialog never appears, seen stays
        // empty and the next check fails as well.
        ok(played.result == 1 && !played.forcedClose, "%s: result %d, steps %d, forced close %d", c.name,
           played.result, static_cast<int>(played.stepsDone), played.forcedClose);
        ok(seen == c.expectedLook, "%s: opened with '%s', expected '%s'", c.name, Narrow(seen).c_str(),
           Narrow(c.expectedLook).c_str());
        ok(Joined(params) == expected, "%s: wrote '%s', expected '%s'", c.name, Joined(params).c_str(),
           expected.c_str());
    }
}

// RunCancelCases unsets cell 1 before its snapshot, so the layout text given here never reaches
// the dialog. The words y, z and w are neither keywords nor numbers: a dialog that wrote back its
// own reading of them, such as Vertical for y, would change the cells and fail the comparison.
TEST(container_setup_cancelled_writes_nothing) {
    RunCancelCases({
        {"prompt Escape", kCreateContainer, nullptr, CancelBy::Escape, {"R", "Horizontal", "None", "3", "4"}},
        {"Cancel", kCreateContainer, L"pnCreateContainer - Container Setup", CancelBy::Button,
         {"R", "Horizontal", "None", "3", "4"}},
        {"close box", kCreateContainer, L"pnCreateContainer - Container Setup", CancelBy::CloseBox,
         {"R", "", "", "", ""}},
        {"Escape", kCreateContainer, L"pnCreateContainer - Container Setup", CancelBy::Escape, {"R", "x", "y", "z", "w"}},
    });
}
