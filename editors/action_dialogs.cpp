/*
 * Shows five small dialogs that edit the parameters of an action. Each entry function reads the
 * current parameters from index 1 on, turns them into field texts and list choices, and hands a
 * dialog object to RunAndWrite. On OK the dialog's OnOk gathers its fields through Accept, which
 * keeps the texts and ends the dialog with 1; only then does RunAndWrite write the name at index 0
 * and the texts behind it. The order of the texts in an OnOk must therefore match the indexes its
 * entry function reads.
 */
#include "editors/action_dialogs.h"

#include "document/text_values.h"
#include "editors/dialog_support.h"
#include "editors/dialog_values.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace pn {
namespace {

// One set of identifiers serves all the dialogs, since none of them uses the same one twice.
// Starting at 100 keeps them clear of IDOK (1) and IDCANCEL (2).
enum : int { kRectField = 100, kBlockField, kChoiceList, kSpeedField, kLoopBox, kHideBox, kPauseField };

// The texts a dialog writes from the second parameter on, filled by its OnOk.
class ParameterDialog : public ModalDialog {
public:
    const std::vector<std::wstring>& written() const { return written_; }

protected:
    void Accept(std::initializer_list<std::wstring> texts) {
        // Stored before the dialog ends, so that the texts can be read after Run returns without
        // asking any control.
        written_.assign(texts);
        End(1);
    }

private:
    std::vector<std::wstring> written_;
};

// Runs the dialog and, on "OK", writes the name and then its texts.
int RunAndWrite(ParameterDialog& dialog, ParamArray params, const std::wstring& name, HWND owner,
                const wchar_t* caption, int width, int height) {
    DialogFrame frame;
    frame.caption = caption;
    frame.clientWidth = width;
    frame.clientHeight = height;
    if (dialog.Run(owner, frame) != 1) return 0;
    WriteParamString(params, 0, name);
    int index = 1;
    // The position in the list decides the parameter: the four texts of AutoScroll go to indexes 1
    // to 4, the two of AutoScrollPause to 1 and 2.
    for (const std::wstring& text : dialog.written()) WriteParamString(params, index++, text);
    return 1;
}

class RemoveBlock : public ParameterDialog {
public:
    explicit RemoveBlock(std::wstring block) : block_(std::move(block)) {}

private:
    bool OnCreate() override {
        AddLabel(L"Block Name:", 12, 16, 84);
        AddEdit(kBlockField, block_, 100, 16, 320 - 12 - 100);
        // The size repeats the one RemoveBlockDialog passes for the client area, so the two must
        // change together.
        AddOkCancel(320, 110);
        // A missing Cancel button counts as failed creation; the other dialogs make the same test.
        return Item(IDCANCEL) != nullptr;
    }
    // A field that is empty or holds only spaces is written as an empty text.
    void OnOk() override { Accept({std::wstring(TrimSpaces(ItemText(kBlockField)))}); }
    std::wstring block_;
};

class ShowHideBlock : public ParameterDialog {
public:
    ShowHideBlock(std::wstring block, int choice) : block_(std::move(block)), choice_(choice) {}

private:
    bool OnCreate() override {
        AddLabel(L"Block Name:", 12, 14, 84);
        AddEdit(kBlockField, block_, 100, 14, 340 - 12 - 100);
        AddLabel(L"Action:", 12, 48, 84);
        AddDropList(kChoiceList, {L"Show", L"Hide"}, choice_, 100, 48, 110);
        AddOkCancel(340, 130);
        return Item(IDCANCEL) != nullptr;
    }
    void OnOk() override {
        // Index 1 is Hide by the order of the list above; any other result, such as no selection,
        // writes Show.
        Accept({std::wstring(TrimSpaces(ItemText(kBlockField))), SelectedIndex(kChoiceList) == 1 ? L"Hide" : L"Show"});
    }
    std::wstring block_;
    int choice_;
};

class GoToBlock : public ParameterDialog {
public:
    explicit GoToBlock(std::wstring block) : block_(std::move(block)) {}

private:
    bool OnCreate() override {
        AddLabel(L"Block Name:", 12, 14, 84);
        AddEdit(kBlockField, block_, 100, 14, 340 - 12 - 100);
        AddLabel(L"e.g. Block3  or  MyTitle  or  0  (zero-based index)", 12, 46, 340 - 24, 20);
        AddOkCancel(340, 130);
        return Item(IDCANCEL) != nullptr;
    }
    void OnOk() override { Accept({std::wstring(TrimSpaces(ItemText(kBlockField)))}); }
    std::wstring block_;
};

struct AutoScrollValues {
    // Held as text because it goes straight into an edit field; SpeedParameterText is applied only
    // on OK.
    std::wstring speed;
    int direction = 0;
    bool loop = false;
    bool hideBar = false;
};

class AutoScroll : public ParameterDialog {
public:
    AutoScroll(std::wstring name, AutoScrollValues v) : name_(std::move(name)), v_(std::move(v)) {}

private:
    static constexpr int kWidth = 380, kHeight = 228;
    bool OnCreate() override {
        const int fieldX = 124;
        AddLabel(L"Rectangle:", 12, 12, 108);
        // Shows the confirmed name for reference: OnOk does not read this field, and RunAndWrite
        // writes the name it was given.
        AddEdit(kRectField, name_, fieldX, 12, kWidth - 12 - fieldX, 23, false);
        AddLabel(L"Speed (px/tick):", 12, 44, 108);
        AddEdit(kSpeedField, v_.speed, fieldX, 44, 60);
        AddLabel(L"(0.1=creep ... 7.0=max)", 192, 44, kWidth - 12 - 192);
        AddLabel(L"Direction:", 12, 76, 108);
        AddDropList(kChoiceList, {L"Down", L"Right"}, v_.direction, fieldX, 76, 100);
        AddCheckBox(kLoopBox, L"Loop (restart from 0)", v_.loop, 12, 112, kWidth - 24);
        AddCheckBox(kHideBox, L"Hide scrollbar while scrolling", v_.hideBar, 12, 140, kWidth - 24);
        AddOkCancel(kWidth, kHeight);
        return Item(IDCANCEL) != nullptr;
    }
    void OnOk() override {
        // Fills parameters 1 to 4 in the order AutoScrollDialog reads them: speed, direction,
        // loop, hidden bar. The check boxes are written as 1 or 0.
        Accept({SpeedParameterText(ItemText(kSpeedField)), SelectedIndex(kChoiceList) == 1 ? L"Right" : L"Down",
                IsChecked(kLoopBox) ? L"1" : L"0", IsChecked(kHideBox) ? L"1" : L"0"});
    }
    std::wstring name_;
    AutoScrollValues v_;
};

class AutoScrollPause : public ParameterDialog {
public:
    AutoScrollPause(std::wstring name, std::wstring blocks, std::wstring pause)
        : name_(std::move(name)), blocks_(std::move(blocks)), pause_(std::move(pause)) {}

private:
    static constexpr int kWidth = 400, kHeight = 210;
    bool OnCreate() override {
        const int fieldX = 104;
        AddLabel(L"Rectangle:", 12, 12, 88);
        AddEdit(kRectField, name_, fieldX, 12, kWidth - 12 - fieldX, 23, false);
        AddLabel(L"Pause Blocks:", 12, 44, 88);
        AddEdit(kBlockField, blocks_, fieldX, 44, kWidth - 12 - fieldX);
        AddLabel(L"  (comma-separated names or indices, e.g.  Block2,Block4,Block6)", 8, 72, kWidth - 16, 20);
        AddLabel(L"Pause (ms):", 12, 100, 88);
        AddEdit(kPauseField, pause_, fieldX, 100, 72);
        AddLabel(L"(e.g. 3000 = 3 seconds)", 184, 100, kWidth - 12 - 184);
        AddOkCancel(kWidth, kHeight);
        return Item(IDCANCEL) != nullptr;
    }
    void OnOk() override {
        // The block list stays one text at index 1, commas included, and loses only the spaces at
        // its ends; the pause follows at index 2.
        Accept({std::wstring(TrimSpaces(ItemText(kBlockField))), PauseLengthText(ItemText(kPauseField))});
    }
    std::wstring name_, blocks_, pause_;
};

}  // namespace

int RemoveBlockDialog(ParamArray params, const std::wstring& name, HWND owner) {
    RemoveBlock dialog(ReadParamString(params, 1));
    return RunAndWrite(dialog, params, name, owner, L"pnRemoveBlock", 320, 110);
}

int ShowHideBlockDialog(ParamArray params, const std::wstring& name, HWND owner) {
    // The saved word becomes a list index here, and OnOk turns the index back into a word.
    ShowHideBlock dialog(ReadParamString(params, 1), ShowHideChoice(ReadParamString(params, 2)));
    return RunAndWrite(dialog, params, name, owner, L"pnShowHideBlock", 340, 130);
}

int GoToBlockDialog(ParamArray params, const std::wstring& name, HWND owner) {
    GoToBlock dialog(ReadParamString(params, 1));
    return RunAndWrite(dialog, params, name, owner, L"pnPaneloraGoToBlock", 340, 130);
}

int AutoScrollDialog(ParamArray params, const std::wstring& name, HWND owner) {
    AutoScrollValues v;
    v.speed = TrimmedOr(ReadParamString(params, 1), L"1.0");
    v.direction = DirectionChoice(ReadParamString(params, 2));
    v.loop = FlagIsSet(ReadParamString(params, 3));
    v.hideBar = FlagIsSet(ReadParamString(params, 4));
    AutoScroll dialog(name, v);
    // 380 and 228 must equal kWidth and kHeight, from which OnCreate places the buttons and sizes
    // the fields.
    return RunAndWrite(dialog, params, name, owner, L"pnAutoScroll - Auto-scroll Setup", 380, 228);
}

int AutoScrollPauseDialog(ParamArray params, const std::wstring& name, HWND owner) {
    // The fallbacks differ: no blocks at all, but a pause of 3000, which the dialog's hint gives
    // as 3 seconds.
    AutoScrollPause dialog(name, TrimmedOr(ReadParamString(params, 1), L""),
                           TrimmedOr(ReadParamString(params, 2), L"3000"));
    return RunAndWrite(dialog, params, name, owner, L"pnAutoScrollPause - Pause at Blocks", 400, 210);
}

}  // namespace pn
