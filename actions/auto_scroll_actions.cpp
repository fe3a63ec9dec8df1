#include "actions/auto_scroll_actions.h"

#include "actions/action_params.h"
#include "actions/auto_scroll_params.h"
#include "container/auto_scroll.h"
#include "container/auto_scroll_step.h"
#include "container/registry.h"
#include "host/module_state.h"

#include <algorithm>

namespace pn {
namespace {

bool AnyContainerScrolling() {
    const auto& slots = RegistrySlots();
    return std::any_of(slots.begin(), slots.end(),
                       [](const ContainerInstance* c) { return c && c->AutoScrolling; });
}

bool HasLiveScrollHost(const ContainerInstance& c) { return c.ScrollHostWnd && IsWindow(c.ScrollHostWnd); }

}  // namespace

int pnAutoScroll(ParamArray params) {
    if (!Module().ActionsEnabled) return 0;
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    ContainerInstance& c = *found.record;
    // A running scroll keeps its speed and flags.
    if (c.AutoScrolling) return 1;

    const std::int32_t speed = AutoSpeedFromText(ParamTrimmed(params, 1));
    (void)ParamKeyword(params, 2);  // the direction: every scroll runs forward
    const bool loop = AutoScrollFlagFromText(ParamTrimmed(params, 3));
    const bool hide = AutoScrollFlagFromText(ParamTrimmed(params, 4));

    c.AutoSpeed = speed;
    c.AutoAccum = 0;
    c.AutoLoop = loop;
    c.AutoHideBar = hide;
    c.AutoScrolling = true;
    c.PaintedScrollY = c.ScrollY;
    c.PaintedScrollX = c.ScrollX;
    c.Pausing = false;
    c.PauseUntil = 0;
    c.AutoClock = AutoScrollClockStart(GetTickCount());

    if (hide && HasLiveScrollHost(c)) {
        ShowScrollBar(c.ScrollHostWnd, SB_VERT, FALSE);
        if (c.HScrollBarWnd) ShowWindow(c.HScrollBarWnd, SW_HIDE);
    }
    StartAutoScrollTimer();
    return 1;
}

int pnAutoScrollStop(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    ContainerInstance& c = *found.record;
    if (!c.AutoScrolling) return 1;

    c.AutoScrolling = false;
    if (c.Orientation == 0)
        c.PaintedScrollY = c.ScrollY;
    else
        c.PaintedScrollX = c.ScrollX;
    // A repaint still pending from the last tick would run the ordinary
    // paint over windows that the layout below is about to move.
    if (HasLiveScrollHost(c)) ValidateRect(c.ScrollHostWnd, nullptr);
    c.AutoHideBar = false;
    EndAutoScroll(c);
    if (!AnyContainerScrolling()) StopAutoScrollTimer();
    return 1;
}

int pnAutoScrollPause(ParamArray params) {
    const NamedContainer found = ContainerForName(ParamText(params, 0));
    if (!found.rect || !found.record) return 0;
    found.record->PauseList = ParamTrimmed(params, 1);
    found.record->PauseMs = PauseMsFromText(ParamTrimmed(params, 2));
    return 1;
}

}  // namespace pn
