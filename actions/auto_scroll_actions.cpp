/*
 * Starts, stops and adjusts the automatic scroll of the container a script names. Each action
 * returns 0 when its first parameter gives no window or no live record; otherwise it turns the
 * other texts into values and hands them to the container code. Of the three, only starting
 * depends on ActionsEnabled.
 */
#include "actions/auto_scroll_actions.h"

#include "actions/action_params.h"
#include "actions/auto_scroll_params.h"
#include "container/auto_scroll.h"
#include "container/auto_scroll_options.h"
#include "host/host_bridge.h"
#include "host/module_state.h"

#include <cstdint>

namespace pn {

namespace {

constexpr wchar_t kAutoScrollOptionsVariable[] = L"[pnAutoScrollOptions]";

}  // namespace

int pnAutoScroll(ParamArray params) {
    if (!Module().ActionsEnabled) return 0;
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    const std::int32_t speed = AutoSpeedFromText(ParamTrimmed(params, 1));
    (void)ParamKeyword(params, 2);  // the direction: every scroll runs forward
    const bool loop = AutoScrollFlagFromText(ParamTrimmed(params, 3));
    const bool hide = AutoScrollFlagFromText(ParamTrimmed(params, 4));
    // Read only when a scroll starts: a running one keeps what it started with.
    AutoScrollOptions options;
    // When a scroll is already running, StartAutoScroll receives default-constructed options and
    // the host variable is not read.
    if (!found.record->AutoScrolling) options = ParseAutoScrollOptions(GetHostVar(kAutoScrollOptionsVariable));
    StartAutoScroll(*found.record, speed, loop, hide, options);
    return 1;
}

int pnAutoScrollStop(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    StopAutoScroll(*found.record);
    return 1;
}

int pnAutoScrollPause(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    // The middle argument keeps its letter case, since it is trimmed but not lower-cased; a length
    // of "-5" arrives as 0.
    SetAutoScrollPauses(*found.record, ParamTrimmed(params, 1), PauseMsFromText(ParamTrimmed(params, 2)));
    return 1;
}

}  // namespace pn
