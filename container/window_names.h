// Names shared by the container's windows: classes, properties, the private
// messages.
#pragma once

#include <windows.h>

namespace pn {

constexpr wchar_t kBlockHostClass[] = L"PN_BlockHost_v2";
constexpr wchar_t kScrollHostClass[] = L"PN_ScrollHost_v2";
// A hidden top-level window that follows system setting changes.
constexpr wchar_t kSettingsWatchClass[] = L"PN_SettingsWatch_v2";

constexpr wchar_t kPropInstance[] = L"PN_INST";     // ContainerInstance*: rectangle, scroll host, block hosts
constexpr wchar_t kPropBlock[] = L"PN_BLK";         // BlockRecord*: block hosts
constexpr wchar_t kPropOrigProc[] = L"PN_ORIGPROC"; // text windows: their procedure before subclassing
constexpr wchar_t kPropMeasuredHeight[] = L"PN_MeasH";  // text windows, during a measurement

constexpr UINT ContainerCommandMessage = WM_USER + 250;
// Posted to a block host to run what a click on it runs (the accessibility
// object's default action arrives inside a call from outside).
constexpr UINT BlockActivateMessage = WM_USER + 251;
// Posted to a block host when a picture file it showed has changed on disk.
constexpr UINT PictureCheckedMessage = WM_USER + 252;
// Sent to a block host from one of COM's threads to run a screen reader's
// call on the window's own thread (RunForwardedAccessibleCall).
constexpr UINT BlockAccessibleCallMessage = WM_USER + 253;

}  // namespace pn
