/*
 * Collects five container settings as parameter texts, lets the user change four of them, and
 * writes them back in the same order. A rectangle is picked first, and its name then appears in a
 * disabled field. The current parameters become a SetupValues, which the dialog copies, fills its
 * controls from and overwrites on OK. Parameters are written only after Run returns 1, so leaving
 * earlier keeps them as they were.
 */
#include "editors/container_setup_dialog.h"

#include "document/text_values.h"
#include "editors/dialog_support.h"
#include "editors/dialog_values.h"
#include "editors/rect_prompt.h"

#include <string>

namespace pn {
namespace {

// Starting at 100 keeps these ids clear of IDOK and IDCANCEL, which ModalDialog handles itself.
enum : int { kRectField = 100, kLayoutList, kScrollbarList, kWidthField, kGapField };

// Client size in 96-dpi pixels, scaled by the base class: at 144 dpi, 420 becomes 630.
constexpr int kWidth = 420, kHeight = 228;

struct SetupValues {
    std::wstring name;
    int orientation = 0;
    int scrollbars = 2;
    std::wstring width = L"0";
    std::wstring gap = L"8";
};

class ContainerSetup : public ModalDialog {
public:
    explicit ContainerSetup(const SetupValues& initial) : v_(initial) {}
    const SetupValues& values() const { return v_; }

private:
    bool OnCreate() override {
        const int labelX = 12, labelW = 152, fieldX = 168;
        AddLabel(L"Rectangle:", labelX, 12, labelW);
        AddEdit(kRectField, v_.name, fieldX, 12, kWidth - 12 - fieldX, 23, false);

        AddLabel(L"Layout:", labelX, 46, 70);
        AddDropList(kLayoutList, {L"Vertical", L"Horizontal"}, v_.orientation, 86, 46, 110);
        AddLabel(L"Scrollbars:", 208, 46, 72);
        AddDropList(kScrollbarList, {L"None", L"Horizontal", L"Vertical", L"Both"}, v_.scrollbars, 284, 46,
                    kWidth - 12 - 284);

        AddLabel(L"Scrollbar Width (px):", labelX, 82, labelW);
        AddEdit(kWidthField, v_.width, fieldX, 82, 52);
        AddLabel(L"(0 = system default  ~17 px)", 228, 82, kWidth - 12 - 228);

        AddLabel(L"Gap Between Blocks (px):", labelX, 116, labelW);
        AddEdit(kGapField, v_.gap, fieldX, 116, 52);
        AddLabel(L"(default = 8 px)", 228, 116, kWidth - 12 - 228);

        AddOkCancel(kWidth, kHeight);
        // False makes Run return 0 without showing the dialog.
        return Item(IDOK) && Item(IDCANCEL) && Item(kGapField);
    }

    // The controls must be read here, because Run destroys the window before it returns.
    void OnOk() override {
        // No selection gives -1, which counts as 0, Vertical.
        v_.orientation = SelectedIndex(kLayoutList) == 1 ? 1 : 0;
        v_.scrollbars = SelectedIndex(kScrollbarList);
        v_.width = ToDecimal(ClampedNumber(ItemText(kWidthField), 0, kMaxScrollbarWidth));
        v_.gap = ToDecimal(ClampedNumber(ItemText(kGapField), 0, kMaxBlockGap));
        End(1);
    }

    SetupValues v_;
};

}  // namespace

int ContainerSetupDialog(ParamArray params, HWND owner) {
    const RectanglePick pick = PickRectangle(ReadParamString(params, 0), owner);
    if (!pick.given) return 0;

    SetupValues initial;
    initial.name = pick.name;
    initial.orientation = OrientationChoice(ReadParamString(params, 1));
    initial.scrollbars = ScrollbarChoice(ReadParamString(params, 2));
    initial.width = TrimmedOr(ReadParamString(params, 3), L"0");
    initial.gap = TrimmedOr(ReadParamString(params, 4), L"8");

    ContainerSetup dialog(initial);
    DialogFrame frame;
    frame.caption = L"pnCreateContainer - Container Setup";
    frame.clientWidth = kWidth;
    frame.clientHeight = kHeight;
    if (dialog.Run(owner, frame) != 1) return 0;

    const SetupValues& v = dialog.values();
    // All five texts are built before the first write, so an exception during conversion leaves
    // every parameter untouched.
    const std::wstring texts[5] = {v.name, OrientationText(v.orientation), ScrollbarText(v.scrollbars), v.width, v.gap};
    for (int i = 0; i < 5; ++i) WriteParamString(params, i, texts[i]);
    return 1;
}

}  // namespace pn
