// A block's windows: the block host and, for a text block, the read-only
// RichEdit window inside it with one of three behaviours.
#pragma once

#include "container/container_instance.h"

#include <windows.h>

namespace pn {

// Creates the block host under the container's scroll host and, unless the
// block is an image block, its text window filled with the block's RTF.
// Leaves the block without windows when the scroll host is missing.
void CreateBlockWindows(ContainerInstance& c, BlockRecord& block);

// Undoes CreateBlockWindows and the layout's block scroll bar: the text
// window gets its own procedure back and loses its properties before it is
// destroyed; every handle field is cleared.
void DestroyBlockWindows(BlockRecord& block);

// A transparent text block: a text block with a background picture.
bool IsTransparentTextBlock(const BlockRecord& block);

LRESULT CALLBACK SelectableTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
LRESULT CALLBACK PlainTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
LRESULT CALLBACK TransparentTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

// Command ids of the selectable block's context menu.
constexpr UINT kMenuCopy = 1;
constexpr UINT kMenuSelectAll = 2;

}  // namespace pn
