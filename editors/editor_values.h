// The block editor's window-free rules: the values of a new block, the
// working copy's capacity and moves, the transfer between the controls' values
// and a block record, the opacity fields, the toolbar's list texts and the
// bounded resolution of host variables in a preview path.
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pn {

// Empty text, Arial 11 pt, black: what a new block starts with.
extern const wchar_t kNewBlockRtf[];

// The editor's new block: the parser's defaults (DefaultBlock) except where
// the editor differs on purpose: no name, no column gap, no bottom margin,
// background picture layout and opacity 0, and kNewBlockRtf.
BlockRecord NewEditorBlock();

// Room for the blocks on entry plus 32, and never less than 32.
int EditorBlockCapacity(int blockCount);

// The editor's copy of a container's blocks, with the block being shown.
struct WorkingCopy {
    BlockArray Blocks;  // count c, 1 <= c <= Capacity - 1 while the editor is open
    int Capacity = 0;
    int Current = 0;

    int Count() const { return static_cast<int>(Blocks.size()); }
};

// The blocks copied (each record owns its texts, so nothing done here reaches
// the originals), or one new block for an empty container.
WorkingCopy MakeWorkingCopy(const BlockArray& blocks);

// Each returns whether it changed anything; the caller stores the shown block
// before a move or an addition and shows the current one afterwards.
bool CanMovePrev(const WorkingCopy& w);
bool CanMoveNext(const WorkingCopy& w);
// A new block after the current one, which it then becomes; false when full.
bool InsertBlockAfterCurrent(WorkingCopy& w);
// Drops the current block; the next one takes its number, or the one before
// it when it was the last. False (nothing done) when it is the only block.
bool DropCurrentBlock(WorkingCopy& w);

std::wstring BlockLabelText(int index, int count);

std::int32_t ClampOpacity(std::int64_t value);
// An opacity field's text as the slider shows it and as it is stored.
std::int32_t OpacityFromField(std::wstring_view text);
// A layout list's selection as stored (1 to 4, else 0), and a stored layout
// as the list's item (the same rule).
std::int32_t LayoutCode(std::int64_t value);

// What the block editor's controls hold, as plain values: the Win32 layer
// reads and writes the controls, this is the transfer between them and a
// record.
struct EditorFields {
    std::wstring Name, BorderW, PadL, PadT, PadR, PadB, BlockSize;
    bool Transparent = false;
    bool ImageChecked = false;
    // Image set.
    std::wstring ImgPath, ImgOpacity, LinkSub;
    std::int32_t ImgOpacitySlider = 255;
    std::int32_t ImgLayout = 0;
    bool ImgHideSB = false;
    // Text set.
    bool Selectable = false;
    bool TextHideSB = false;
    std::wstring BgImgPath, BgImgOpacity = L"255";
    std::int32_t BgImgOpacitySlider = 255;
    std::int32_t BgImgLayout = 2;
    bool HasRtf = false;  // the editing area exists, so Rtf is its content
    std::wstring Rtf;
};

// Fills the fields from a record. For an image block the text-set fields keep
// what they held, as the controls do.
void LoadFieldsFromBlock(const BlockRecord& block, EditorFields& f);
// Reads the fields back. An image block keeps its RTF and background picture,
// a text block its picture, layout, opacity and link.
void StoreFieldsIntoBlock(const EditorFields& f, BlockRecord& block);

// RichEdit's RTF with its line breaks taken out, meaning kept: RTF ignores
// a line break, except that one right after a control word ends that word
// (so it becomes a space, which ends it the same way) and one after a
// backslash is a paragraph mark (written "\\par "). Trailing NULs that a
// stream may deliver are dropped. The content text holds a block's RTF on one
// line, so the editor stores it in this form.
std::wstring RtfOnOneLine(std::wstring_view rtf);

// The font list's faces, in list order.
const std::vector<std::wstring>& EditorFontFaces();
// The size list: the fields of "8|9|...|72" up to the first empty one.
std::vector<std::wstring> SplitListItems(std::wstring_view text);
extern const wchar_t kEditorSizeItems[];

// "[B]" for an active "B".
std::wstring ToolbarCaption(std::wstring_view plain, bool active);

// Host variables in a preview path: "[name]" is replaced by the variable's
// value, and the search starts again from the beginning, so a value holding
// another bracketed name is resolved in turn. A value that names itself would
// never end, so at most `maxReplacements` are made and the text never grows
// beyond `maxLength` characters: what is reached then is the answer.
std::wstring ResolvePathVariables(std::wstring path, const std::function<std::wstring(const std::wstring&)>& lookup,
                                  int maxReplacements = 32, std::size_t maxLength = 4096);

}  // namespace pn
