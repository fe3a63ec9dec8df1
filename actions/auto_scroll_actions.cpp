/*
 * Starts, stops and pauses the automatic scroll of one container. Each action finds its container
 * by the first parameter and returns 0 when there is none; odd text in the other parameters does
 * not make it fail, but is read as a usable value, with a reason given. Only starting asks
 * ActionsAllowed, so a running scroll can still be stopped, or its pauses set, while the host has
 * actions disabled.
 */
#include "actions/auto_scroll_actions.h"

#include "actions/action_params.h"
#include "actions/auto_scroll_params.h"
#include "container/auto_scroll.h"
#include "container/auto_scroll_options.h"
#include "host/host_bridge.h"
#include "host/module_state.h"
#include "host/reasons.h"

#include <cstdint>

namespace pn {

namespace {

constexpr wchar_t kAutoScrollOptionsVariable[] = L"[pnAutoScrollOptions]";

}  // namespace

int pnAutoScroll(ParamArray params) {
    if (!ActionsAllowed()) return 0;
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    ContainerInstance& c = *found.record;
    const std::int32_t speed = AutoSpeedFromText(ParamTrimmed(params, 1));
    const std::wstring direction = ParamKeyword(params, 2);  // every scroll runs forward
    const bool loop = AutoScrollFlagFromText(ParamTrimmed(params, 3));
    const bool hide = AutoScrollFlagFromText(ParamTrimmed(params, 4));
    // Tested before the reasons below are given, so that a repeated call does not explain values
    // that will not be used.
    if (c.AutoScrolling) {
        GiveReason(
            L"the container is already scrolling: the running scroll keeps its speed and flags "
            L"(pnAutoScrollStop first to change them)");
        return 1;
    }
    GiveReasonIfAny(SpeedReason(ParamTrimmed(params, 1)));
    GiveReasonIfAny(DirectionReason(direction, ParamTrimmed(params, 2), c.Orientation == 1));
    GiveReasonIfAny(FlagReason(L"loop", ParamTrimmed(params, 3), L"no loop"));
    GiveReasonIfAny(FlagReason(L"hide bar", ParamTrimmed(params, 4), L"the bar stays"));
    // Read only when a scroll starts: a running one keeps what it started with.
    const std::wstring words = GetHostVar(kAutoScrollOptionsVariable);
    for (const std::wstring& word : UnknownAutoScrollOptions(words))
        GiveReason(L"[pnAutoScrollOptions] word \"" + word + L"\" is none of hover, focus, motion: it is ignored");
    const AutoScrollOptions options = ParseAutoScrollOptions(words);
    StartAutoScroll(c, speed, loop, hide, options);
    // The flag is the only sign here of whether the scroll began. The action answers 1 either way,
    // as its container was found.
    if (!c.AutoScrolling && options.motion)
        GiveReason(
            L"[pnAutoScrollOptions] asks for motion, and Windows shows no animations: the scroll does not "
            L"start");
    return 1;
}

int pnAutoScrollStop(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    if (!found.record->AutoScrolling) GiveReason(L"the container is not scrolling: there is nothing to stop");
    StopAutoScroll(*found.record);
    return 1;
}

int pnAutoScrollPause(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    const std::wstring list = ParamTrimmed(params, 1);
    // The reasons only inform: the list is passed on as written, odd entries included, and is
    // compared here with the blocks the container has now.
    for (const std::wstring& reason : PauseListReasons(list, found.record->Blocks)) GiveReason(reason);
    GiveReasonIfAny(PauseLengthReason(ParamTrimmed(params, 2)));
    SetAutoScrollPauses(*found.record, list, PauseMsFromText(ParamTrimmed(params, 2)));
    return 1;
}

}  // namespace pn
