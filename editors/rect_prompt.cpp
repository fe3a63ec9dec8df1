/*
 * Asks for a rectangle object's name in a small modal box: PickRectangle runs a RectanglePrompt
 * and turns its result and text into a RectanglePick.
 */
#include "editors/rect_prompt.h"

#include "editors/dialog_support.h"

namespace pn {
namespace {

constexpr int kNameField = 100;
// Client size; the controls are placed from it with a margin of 12, which puts the button at x
// 208, y 70.
constexpr int kWidth = 300, kHeight = 108;

class RectanglePrompt : public ModalDialog {
public:
    explicit RectanglePrompt(const std::wstring& current) : current_(current) {}
    const std::wstring& answer() const { return answer_; }

private:
    bool OnCreate() override {
        AddLabel(L"Rectangle object name:", 12, 10, kWidth - 24, 20);
        if (!AddEdit(kNameField, current_, 12, 34, kWidth - 24)) return false;
        return AddButton(IDOK, L"OK", kWidth - 12 - 80, kHeight - 12 - 26, 80, 26, true) != nullptr;
    }
    void OnShown() override {
        // The current name is kept as it is, caret at its end, rather than
        // selected: the author usually confirms or appends to it.
        const LPARAM end = GetWindowTextLengthW(Item(kNameField));
        SendMessageW(Item(kNameField), EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    void OnOk() override {
        // The answer is set only here, so it stays empty when the box closes any other way.
        answer_ = ItemText(kNameField);
        End(1);
    }

    std::wstring current_;
    std::wstring answer_;
};

}  // namespace

RectanglePick PickRectangle(const std::wstring& current, HWND owner) {
    RectanglePick pick;
    RectanglePrompt prompt(current);
    DialogFrame frame;
    frame.caption = L"Panelora";
    frame.clientWidth = kWidth;
    frame.clientHeight = kHeight;
    // OnOk ends with 1; any other result returns the untouched pick, empty and not given.
    if (prompt.Run(owner, frame) != 1) return pick;
    pick.name = prompt.answer();
    pick.given = !pick.name.empty();
    return pick;
}

}  // namespace pn
