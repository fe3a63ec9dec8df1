#include "editors/edit_action.h"

#include "document/content_text.h"
#include "editors/action_dialogs.h"
#include "editors/block_editor.h"
#include "editors/container_setup_dialog.h"
#include "editors/dialog_support.h"
#include "editors/rect_prompt.h"
#include "host/action_table.h"

#include <optional>

namespace pn {
namespace {

using BlockDialog = int (*)(ParamArray, const std::wstring&, HWND);

int EditBlocks(ParamArray params, const std::wstring& name, HWND owner) {
    const std::wstring decoded = DecodeContentParameter(ReadParamString(params, 1));
    // Line ends are made what content loading makes them at run time, so the
    // editor shows the blocks the published page will show.
    BlockArray blocks;
    if (!decoded.empty()) blocks = ParseContentText(NormalizeContentLineEnds(decoded));
    const std::optional<BlockArray> edited = RunBlockEditor(owner, blocks);
    if (!edited) return 0;
    // Both texts are made before either is written: a failure between the
    // two writes would leave a new name with the old content.
    const std::wstring content = EncodeContentParameter(SerializeContentText(*edited));
    WriteParamString(params, 0, name);
    WriteParamString(params, 1, content);
    return 1;
}

int Edit(int id, ParamArray params) {
    BlockDialog dialog = nullptr;
    switch (id) {
    case kCreateContainer: return ContainerSetupDialog(params, DesignTimeOwner());
    case kEditBlocks: dialog = EditBlocks; break;
    case kRemoveBlock: dialog = RemoveBlockDialog; break;
    case kShowHideBlock: dialog = ShowHideBlockDialog; break;
    case kGoToBlock: dialog = GoToBlockDialog; break;
    case kAutoScroll: dialog = AutoScrollDialog; break;
    case kAutoScrollPause: dialog = AutoScrollPauseDialog; break;
    case kDestroyAll:
    case kGetScrollPos:
    case kSetScrollPos:
    case kAutoScrollStop:
    case kGoNext:
    case kGoPrev:
    case kHideHostWindow:
    case kShowHostWindow: break;
    default: return 0;
    }
    // The owner is taken before the prompt opens: afterwards the active
    // window would be whatever the prompt handed the activation to.
    const HWND owner = DesignTimeOwner();
    const RectanglePick pick = PickRectangle(ReadParamString(params, 0), owner);
    if (!pick.given) return 0;
    if (dialog) return dialog(params, pick.name, owner);
    WriteParamString(params, 0, pick.name);
    return 1;
}

}  // namespace

int EditActionParameters(int id, ParamArray params) {
    // A host that hands over no parameter array gets nothing shown: there
    // would be nowhere to read from or write to.
    if (!params) return 0;
    try {
        return Edit(id, params);
    } catch (...) {
        return 0;
    }
}

}  // namespace pn
