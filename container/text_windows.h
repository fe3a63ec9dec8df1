// A block's windows: the block host and, for a text block, the read-only
// RichEdit window inside it with one of three behaviours.
#pragma once

#include "container/container_instance.h"

#include <windows.h>

namespace pn {

// The window a block could not get and the error Windows gave.
struct WindowRefusal {
    const wchar_t* What = nullptr;
    DWORD Error = 0;
};

// Where a block's windows start: the block host's position in the scroll
// host and its box. Made at their final size, the text is wrapped once.
struct BlockPlacement {
    int X = 0;
    int Y = 0;
    BlockBox Box;
};

// Creates the block host under the container's scroll host and, unless the
// block is an image block, its text window filled with the block's RTF; at
// `place`, or at the default size when it is null. False, with what was
// refused, when a window could not be made; the block keeps what was made.
// Leaves the block without windows when the scroll host is missing.
bool MakeBlockWindows(ContainerInstance& c, BlockRecord& block, const BlockPlacement* place, WindowRefusal& refusal);

// MakeBlockWindows at the default size, with a trace line for a refusal.
void CreateBlockWindows(ContainerInstance& c, BlockRecord& block);

// Undoes CreateBlockWindows and the layout's block scroll bar: the text
// window gets its own procedure back and loses its properties before it is
// destroyed; every handle field is cleared.
void DestroyBlockWindows(BlockRecord& block);

// Gives the block's text window, if it has one, the background the block's
// colours and the system theme choose (container/block_colors.h).
void ApplyTextBackground(const ContainerInstance& c, const BlockRecord& block);

LRESULT CALLBACK SelectableTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
LRESULT CALLBACK PlainTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
LRESULT CALLBACK TransparentTextProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

// Command ids of the selectable block's context menu.
constexpr UINT kMenuCopy = 1;
constexpr UINT kMenuSelectAll = 2;

}  // namespace pn
