// One content block: its persistent settings, as the content text stores
// them, and the run-time state the container keeps for it.
#pragma once

#include "document/text_slice.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The same opaque type <windows.h> declares for HWND, so the record names
// window handles without pulling Win32 into window-free code.
struct HWND__;

namespace pn {

using WindowHandle = HWND__*;
using ColorRef = std::uint32_t;  // 0x00BBGGRR

struct BlockRecord {
    // Persistent settings, in the order the content text lists them.
    std::wstring Name;
    std::int32_t Type = 0;  // 0 Paragraph, 1 Columns, 2 List; carried only
    std::int32_t Kind = 0;  // 1 = image block, anything else a text block
    std::wstring ImgPath;
    std::int32_t ImgLayout = 0;
    std::int32_t ImgOpacity = 0;
    std::wstring LinkSub;
    std::int32_t ImgHideSB = 0;
    std::wstring BgImgPath;
    std::int32_t BgImgLayout = 0;
    std::int32_t BgImgOpacity = 0;
    std::int32_t Columns = 0;
    std::int32_t ColGap = 0;
    std::int32_t Margin[2] = {0, 0};      // top, bottom
    std::int32_t Pad[4] = {0, 0, 0, 0};   // left, top, right, bottom
    ColorRef Bg = 0;
    std::int32_t BgTransparent = 0;
    ColorRef Border = 0;
    std::int32_t BorderW = 0;
    std::int32_t Shadow = 0;
    std::int32_t MinHeight = 0;
    std::int32_t BlockSize = 0;
    // Usually a run of the content text the block was read from, which it
    // keeps alive; copying a record copies no text.
    TextSlice RTF;

    // Run-time state; never written to the content text.
    WindowHandle HostWnd = nullptr;
    WindowHandle TextWnd = nullptr;
    WindowHandle BlockScrollBarWnd = nullptr;
    std::int32_t InView = 0;
    std::int32_t Hidden = 0;
    std::int32_t Selectable = 0;  // persistent, although it sits here
    std::int32_t LayoutTop = 0;
    std::int32_t LayoutHeight = 0;
    std::int32_t LayoutLeft = 0;
    std::int32_t LayoutWidth = 0;
};

// A container's blocks in display order. Block hosts keep pointers into it,
// so it is never resized while block windows exist.
using BlockArray = std::vector<BlockRecord>;

// How actions and pause lists name a block: the first block, in array order,
// whose Name is exactly the text; otherwise the text's integer value when it
// is a valid index; otherwise -1.
int FindBlockIndex(const BlockArray& blocks, std::wstring_view text);

}  // namespace pn
