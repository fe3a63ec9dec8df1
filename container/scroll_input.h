// The reader's scrolling input that the scroll host takes from anywhere in
// its container: the wheel, the tilt wheel (or a sideways touchpad swipe)
// and the finger pan. The system gives each to the window under the pointer
// or the finger, a text window, a block host or a bar; those pass it here,
// so that the container scrolls wherever the reader points and no text
// window scrolls or zooms by itself.
#pragma once

#include "container/container_instance.h"

#include <windows.h>

namespace pn {

// How a pan's gesture information is read and released: the system's
// functions, unless a test puts in stand-ins that hand out what a touch
// screen would (Wine delivers no touch).
using GestureInfoReader = BOOL(WINAPI*)(HGESTUREINFO, PGESTUREINFO);
using GestureInfoCloser = BOOL(WINAPI*)(HGESTUREINFO);
extern GestureInfoReader ReadGestureInfo;
extern GestureInfoCloser CloseGestureInfo;

// The scroll bar modes that scroll each axis: 2 and 3 vertically, 1 and 3
// horizontally.
inline bool VerticalAllowed(const ContainerInstance& c) { return c.ScrollbarMode == 2 || c.ScrollbarMode == 3; }
inline bool HorizontalAllowed(const ContainerInstance& c) { return c.ScrollbarMode == 1 || c.ScrollbarMode == 3; }

// WM_MOUSEWHEEL, WM_MOUSEHWHEEL and WM_GESTURE.
bool IsScrollInput(UINT msg);

// The scroll host's handling of them; the message's result.
// - The wheel keeps its rule: with only the horizontal bar it moves ScrollX,
//   with the vertical bar ScrollY, without bars nothing (the visible blocks
//   are brought up to date all the same). A notch moves the user's
//   SPI_GETWHEELSCROLLLINES lines of 40/3 pixels (40 at the default of 3), or
//   a page for WHEEL_PAGESCROLL.
// - Ctrl+wheel, which is also what a touchpad's or a screen's pinch sends,
//   asks for a zoom, which the container does not have: it goes on to the
//   page.
// - The tilt wheel moves ScrollX where horizontal scrolling is allowed, by
//   the user's SPI_GETWHEELSCROLLCHARS characters of 40/3 pixels; elsewhere
//   it goes on to the page.
// - A finger pan moves the content with the finger on each axis the
//   container scrolls, inertia included; where it scrolls on neither, the
//   gesture goes on to the page.
LRESULT OnScrollInput(ContainerInstance& c, HWND scrollHost, UINT msg, WPARAM wp, LPARAM lp);

// A window inside the container hands one of them on to the scroll host;
// the default procedure answers when the container has none.
LRESULT PassScrollInput(const ContainerInstance* c, HWND from, UINT msg, WPARAM wp, LPARAM lp);

// The container's and the blocks' scroll bar controls hand the messages
// above to the scroll host themselves: the default procedure passes the
// wheel on to the parent, but Wine's does not pass the tilt wheel. Installed
// once on a new bar; it forgets the bar when the bar is destroyed.
void PassBarInputToScrollHost(HWND bar);

// A scroll request (WM_VSCROLL, WM_HSCROLL) a text window got for its own
// bars, which it never shows: what the system's legacy pan support and some
// mouse drivers' tilt emulation send to the window under the pointer. Line
// and page requests go to the scroll host; a thumb position in the text's
// own range means nothing for the container, and is dropped so that the
// text does not scroll by itself either.
LRESULT PassTextScrollRequest(const ContainerInstance* c, UINT msg, WPARAM wp);

}  // namespace pn
