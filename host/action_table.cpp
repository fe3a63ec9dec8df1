/*
 * Holds the plug-in's actions as constant data and finds a row by its id. Each row joins an id to
 * the name, the hint, the parameter count and the type codes that describe the action to the host.
 * Rows stand in registration order, which differs from id order, so an id must not be used as an
 * index. The lookup therefore scans the table and hands out pointers into it.
 */
#include "host/action_table.h"


namespace pn {

// One-letter names keep the type lists below short enough to read as signatures. As constexpr
// names in this namespace they are local to this source file.
constexpr unsigned char R = kTypeRectangle;
constexpr unsigned char T = kTypeText;
constexpr unsigned char N = kTypeNumber;
constexpr unsigned char U = kTypeUnspecified;

// Every signature starts with the rectangle at index 0, so "Param 1" in a hint is the second type.
// Lists shorter than five are filled with zeros: {R, T} is stored as 8, 1, 0, 0, 0. Zero is also
// the unspecified type code, so only the parameter count tells a real fifth parameter from
// filling, and it must match the list.
const std::array<ActionRow, 15> kActionTable = {{
    {kCreateContainer, "pnCreateContainer",
     "Configure container layout and scrollbars for a Rectangle. Call this first before pnEditBlocks. Param 1=Orientation "
     "(Vertical/Horizontal), Param 2=Scrollbars (None/Horizontal/Vertical/Both), Param 3=Scrollbar width px (0=default), "
     "Param 4=Gap between blocks px (default 8).",
     5, {R, T, T, N, U}},
    {kEditBlocks, "pnEditBlocks", "Open design-time block editor for a Rectangle.", 2, {R, T}},
    {kShowHideBlock, "pnShowHideBlock", "Show or hide a named content block at runtime.", 3, {R, T, T}},
    {kRemoveBlock, "pnRemoveBlock", "Remove a named content block at runtime.", 2, {R, T}},
    {kDestroyAll, "pnDestroyAll",
     "Destroy the Panelora container and free all memory. Use on page exit to speed up shutdown.", 1, {R}},
    {kHideHostWindow, "pnHideHostWindow",
     "Hide the custom window hosting this container WITHOUT destroying it (Param 0 = rect name). Use instead of "
     "CloseCustomWindow so the same container instance is reused when shown again.",
     1, {R}},
    {kShowHostWindow, "pnShowHostWindow",
     "Re-show a custom window previously hidden with pnHideHostWindow (Param 0 = rect name) and repaint the container.",
     1, {R}},
    {kGetScrollPos, "pnGetScrollPos",
     "Get current scroll thumb position. Writes vertical pos (px) to Param 1 variable, horizontal pos (px) to Param 2 "
     "variable.",
     3, {R, T, T}},
    {kSetScrollPos, "pnSetScrollPos",
     "Scroll a Panelora container. Param 1 = vertical: a pixel number, or one of top/bottom/up/down/pageup/pagedown. "
     "Param 2 = horizontal (optional): a pixel number, or one of left/right/lineleft/lineright/pageleft/pageright. "
     "For keyboard scrolling, bind up, down, pageup and pagedown to the arrow and Page keys with a hot-key action of "
     "another plug-in.",
     3, {R, T, T}},
    {kAutoScroll, "pnAutoScroll",
     "Start auto-scrolling a Panelora container. Param 1=Speed (px/tick, 0.1-7.0 decimals OK: 0.1=creep, 1.0=medium, "
     "7.0=max), Param 2=Direction (Down/Right), Param 3=Loop (1=loop from 0, 0=stop at end), Param 4=HideBar (1=hide "
     "scrollbar while scrolling, 0=keep visible). Ignored if already scrolling.",
     5, {R, N, T, N, U}},
    {kAutoScrollStop, "pnAutoScrollStop",
     "Stop auto-scrolling a Panelora container. Container stays at its current scroll position. Safe to call when not "
     "scrolling.",
     1, {R}},
    {kAutoScrollPause, "pnAutoScrollPause",
     "Set blocks where auto-scroll pauses. Call BEFORE pnAutoScroll. Param 1=comma-separated block names or indices "
     "(e.g. Block2,Block4), Param 2=pause duration in milliseconds (e.g. 3000). Cleared each time pnAutoScroll starts.",
     3, {R, T, T}},
    {kGoNext, "pnPaneloraGoNext",
     "Scroll the Panelora container to the start of the next content block. Works in both Vertical and Horizontal "
     "layout modes.",
     1, {R}},
    {kGoPrev, "pnPaneloraGoPrev",
     "Scroll the Panelora container to the start of the previous content block. Works in both Vertical and Horizontal "
     "layout modes.",
     1, {R}},
    {kGoToBlock, "pnPaneloraGoToBlock",
     "Scroll the Panelora container to a specific named block. Param 1 = block name (e.g. Block3) or zero-based "
     "numeric index. Matches name first, then falls back to numeric index.",
     2, {R, T}},
}};

// The ids run from 1 to 15, so 15 - 1 + 1 rows are expected. Raising the last id without resizing
// the table stops the build. This compares counts only, not the ids inside the rows.
static_assert(kActionTable.size() == kLastActionId - kFirstActionId + 1, "one row per ActionId");

// Id 3 is found at index 3, after the rows for 1, 2 and 4. The returned pointer refers to the
// table itself, so it stays valid while the module is loaded and must not be freed.
const ActionRow* FindAction(int id) {
    for (const ActionRow& row : kActionTable)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace pn
