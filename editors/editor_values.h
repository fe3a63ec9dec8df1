// The block editor's window-free rules: the values of a new block, the
// working copy's capacity and moves, the transfer between the controls' values
// and a block record, the opacity fields, the toolbar's list texts and the
// bounded resolution of host variables in a preview path.
#pragma once

#include "document/block_record.h"

#include <cstdint>
#include <functional>
#include <optional>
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

// The transfer between the editor's controls and a block record, one row
// per control: which field it shows, how, and for which kind of block.
enum class FieldKind : std::uint8_t {
    Text,            // the text; stored without leading and trailing spaces
    Number,          // decimal; stored by the integer rule
    Check,           // checked when nonzero; stored 1 or 0
    Layout,          // the list item of a layout code 1 to 4, else item 0; stored the same way
    Opacity,         // decimal as stored; stored by the integer rule, limited to 0..255
    LimitedOpacity,  // decimal limited to 0..255; stored like Opacity
    OpacitySlider,   // the position, limited to 0..255; never stored (its field is)
};

// Both kinds of block, image blocks only, or text blocks only. An image
// block is shown with the image rows and stored from them; the text rows keep
// what they showed last, and a text block is stored from them.
enum class FieldSet : std::uint8_t { Both, Image, Text };

// One field of a block record: a text, a number, or one of the four paddings.
class FieldRef {
public:
    constexpr FieldRef(std::wstring BlockRecord::*text) : text_(text) {}
    constexpr FieldRef(std::int32_t BlockRecord::*number) : number_(number) {}
    static constexpr FieldRef Pad(int side) { return FieldRef(side); }

    const std::wstring& Text(const BlockRecord& b) const { return b.*text_; }
    std::wstring& Text(BlockRecord& b) const { return b.*text_; }
    std::int32_t Number(const BlockRecord& b) const { return number_ ? b.*number_ : b.Pad[side_]; }
    std::int32_t& Number(BlockRecord& b) const { return number_ ? b.*number_ : b.Pad[side_]; }

private:
    constexpr explicit FieldRef(int side) : side_(side) {}
    std::wstring BlockRecord::*text_ = nullptr;
    std::int32_t BlockRecord::*number_ = nullptr;
    int side_ = 0;
};

struct FieldRow {
    int control;  // EditorControlId
    FieldRef field;
    FieldKind kind;
    FieldSet set;
};

// Every row, in the order the editor shows them.
const std::vector<FieldRow>& EditorFieldRows();

// What a control holds as a plain value: the text of a field, or the state
// of a check box (0 or 1), the item of a list (-1 for none) or the position
// of a slider.
struct ControlValue {
    std::wstring text;
    std::int32_t state = 0;
};

// Shows a block: `show` gets each row's value, the rows of both kinds and of
// the image set always, those of the text set only for a text block.
void LoadFieldsFromBlock(const BlockRecord& block,
                         const std::function<void(const FieldRow&, const ControlValue&)>& show);
// Stores into a block what `read` gives for each row of both kinds and of the
// checked kind's set, and the kind itself; an image block is never
// selectable. `rtf` is the editing area's content, when there is one and a
// text block is stored (streaming it out is the one costly read), stored on
// one line. An image block keeps its RTF and background picture, a text block
// its picture, layout, opacity and link.
void StoreFieldsIntoBlock(const std::function<ControlValue(const FieldRow&)>& read, bool image,
                          const std::optional<std::wstring>& rtf, BlockRecord& block);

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
