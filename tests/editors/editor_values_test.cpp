// The block editor's window-free rules: working copy, transfer between the
// controls' values and a record, opacity fields, list texts, path variables.
#include "editors/editor_values.h"
#include "editors/editor_control_ids.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <map>
#include <optional>

namespace {

// Puts each name with a trailing space into one string, "_" for an unnamed block, so a single
// comparison checks both order and count. The trailing space is part of every expected text, as in
// "a b _ c d ".
std::wstring Names(const pn::WorkingCopy& w) {
    std::wstring s;
    for (const auto& b : w.Blocks) s += (b.Name.empty() ? L"_" : b.Name) + L" ";
    return s;
}

// The editor's controls as plain values, by control id; a control that was
// never set holds the empty text and state 0.
using Controls = std::map<int, pn::ControlValue>;

pn::ControlValue Text(const wchar_t* text) { return {text, 0}; }
pn::ControlValue State(std::int32_t state) { return {L"", state}; }

// The text-set controls as the editor builds them, before any text block is
// shown.
Controls FreshControls() {
    // Controls missing here, such as the background path and the selectable box, read as empty or
    // 0 in Store. The opacity appears twice because its field and slider are separate controls.
    return {{pn::IdBgOpacityField, Text(L"255")}, {pn::IdBgOpacitySlider, State(255)}, {pn::IdBgLayout, State(2)}};
}

// Overwrites the entries for the rows that LoadFieldsFromBlock reports and leaves the others as
// they were. The kind-switch test relies on this to see which controls a load touches.
void Show(const pn::BlockRecord& b, Controls& controls) {
    pn::LoadFieldsFromBlock(b, [&](const pn::FieldRow& row, const pn::ControlValue& v) { controls[row.control] = v; });
}

// Plays the editor's save of one block: `image` decides the resulting kind, and the rich text
// comes in separately because it is not among the control values. The image cases pass nullopt for
// it.
void Store(const Controls& controls, bool image, const std::optional<std::wstring>& rtf, pn::BlockRecord& b) {
    pn::StoreFieldsIntoBlock(
        [&](const pn::FieldRow& row) {
            // A lookup that does not insert: an id that was never set yields a default value, and
            // the const map stays unchanged.
            const auto it = controls.find(row.control);
            return it == controls.end() ? pn::ControlValue{} : it->second;
        },
        image, rtf, b);
}

pn::WorkingCopy CopyOf(std::initializer_list<const wchar_t*> names) {
    pn::BlockArray blocks;
    for (const wchar_t* n : names) {
        pn::BlockRecord b;
        b.Name = n;
        blocks.push_back(b);
    }
    return pn::MakeWorkingCopy(blocks);
}

}  // namespace

// A container without blocks still opens with one block to edit, at index 0.
TEST(new_block_values_differ_from_the_parser_defaults) {
    const pn::WorkingCopy w = pn::MakeWorkingCopy({});
    ok(w.Count() == 1 && w.Capacity == 32 && w.Current == 0, "empty container: count %d capacity %d current %d",
       w.Count(), w.Capacity, w.Current);
    const pn::BlockRecord& b = w.Blocks[0];
    ok(b.Name.empty() && b.Kind == 0 && b.Type == 0, "name '%s' kind %d type %d", pntest::Show(b.Name).c_str(),
       b.Kind, b.Type);
    ok(b.Bg == 0xFFFFFF && b.Border == 0xCCCCCC, "bg %06X border %06X", b.Bg, b.Border);
    // Pad runs left, top, right, bottom, so a new block has 10 at the sides and 8 above and below.
    ok(b.Pad[0] == 10 && b.Pad[1] == 8 && b.Pad[2] == 10 && b.Pad[3] == 8, "pad %d %d %d %d", b.Pad[0], b.Pad[1],
       b.Pad[2], b.Pad[3]);
    ok(b.MinHeight == 20 && b.Columns == 1 && b.ImgOpacity == 255, "min height %d columns %d opacity %d",
       b.MinHeight, b.Columns, b.ImgOpacity);
    // The record starts with background opacity 0 and layout 0, whereas the freshly built controls
    // hold 255 and 2. The two sets of defaults must not be merged.
    ok(b.ColGap == 0 && b.Margin[0] == 0 && b.Margin[1] == 0 && b.BgImgOpacity == 0 && b.BgImgLayout == 0 &&
           b.BorderW == 0,
       "col gap %d margins %d/%d bg opacity %d bg layout %d border width %d", b.ColGap, b.Margin[0], b.Margin[1],
       b.BgImgOpacity, b.BgImgLayout, b.BorderW);
    ok(b.RTF == pn::kNewBlockRtf, "rtf '%s'", pntest::Show(b.RTF).c_str());
}

TEST(working_copy_moves_additions_and_deletions) {
    pn::WorkingCopy w = CopyOf({L"a", L"b", L"c", L"d"});
    ok(!pn::CanMovePrev(w) && pn::CanMoveNext(w), "first of four");
    w.Current = 3;
    ok(pn::CanMovePrev(w) && !pn::CanMoveNext(w), "last of four");

    w.Current = 1;  // block 2 of 4
    ok(pn::InsertBlockAfterCurrent(w), "insert refused");
    // The new block goes in at index 2 and becomes current, pushing "c" to index 3. Its name is
    // empty, hence the "_".
    ok(w.Current == 2 && Names(w) == L"a b _ c d ", "after insert from block 2: current %d, '%s'", w.Current,
       pntest::Show(Names(w)).c_str());
    // Current counts from 0 and the label from 1: index 2 of five blocks reads "Block 3 of 5".
    ok(pn::BlockLabelText(w.Current, w.Count()) == L"Block 3 of 5", "label '%s'",
       pntest::Show(pn::BlockLabelText(w.Current, w.Count())).c_str());

    // The index stays put unless it would fall off the end. Dropping index 1 of three leaves 1,
    // now "c"; dropping index 2 leaves two blocks, so Current steps back to 1.
    struct Case {
        const char* name;
        int current;
        int expectedCurrent;
        const wchar_t* expected;
    } drops[] = {
        {"middle: the next one takes its number", 1, 1, L"a c "},
        {"last: the one before becomes current", 2, 1, L"a b "},
        {"first", 0, 0, L"b c "},
    };
    for (const auto& c : drops) {
        pn::WorkingCopy d = CopyOf({L"a", L"b", L"c"});
        d.Current = c.current;
        const bool dropped = pn::DropCurrentBlock(d);
        ok(dropped && d.Current == c.expectedCurrent && Names(d) == c.expected,
           "%s: dropped %d current %d (expected %d) '%s' (expected '%s')", c.name, dropped, d.Current,
           c.expectedCurrent, pntest::Show(Names(d)).c_str(), pntest::Show(std::wstring(c.expected)).c_str());
    }
    // A working copy never falls below one block; the refusal is reported by the return value, and
    // the block stays.
    pn::WorkingCopy one = CopyOf({L"only"});
    ok(!pn::DropCurrentBlock(one) && one.Count() == 1, "the only block was dropped");
}

// Capacity is the initial block count plus 32, and insertion is refused once the count is one
// below it. Five blocks give capacity 37 and stop at 36.
TEST(capacity_allows_n_plus_31_blocks) {
    struct Case {
        int blocks;
        int capacity;
    } cases[] = {{0, 32}, {1, 33}, {5, 37}, {40, 72}};
    for (const auto& c : cases) {
        pn::BlockArray blocks(static_cast<std::size_t>(c.blocks));
        pn::WorkingCopy w = pn::MakeWorkingCopy(blocks);
        // The loop ends when an insertion is refused, so it depends on the capacity limit being
        // enforced.
        int added = 0;
        while (pn::InsertBlockAfterCurrent(w)) ++added;
        // One less than the capacity in each case. The empty container reaches 31 after 30
        // additions, since its working copy already starts with one block; the others take 31
        // additions.
        const int expectedMax = c.blocks == 0 ? 31 : c.blocks + 31;
        ok(w.Capacity == c.capacity && w.Count() == expectedMax,
           "%d blocks: capacity %d (expected %d), count after %d additions %d (expected %d)", c.blocks, w.Capacity,
           c.capacity, added, w.Count(), expectedMax);
    }
}

TEST(working_copy_owns_its_texts) {
    pn::BlockArray original(1);
    original[0].Name = L"keep";
    original[0].RTF = L"{\\rtf1 x}";
    pn::WorkingCopy w = pn::MakeWorkingCopy(original);
    // Appending and clearing in place would show through in `original` if the two arrays shared
    // their strings.
    w.Blocks[0].Name += L" changed";
    w.Blocks[0].RTF.clear();
    pn::DropCurrentBlock(w);
    ok(original[0].Name == L"keep" && original[0].RTF == L"{\\rtf1 x}", "original became '%s' '%s'",
       pntest::Show(original[0].Name).c_str(), pntest::Show(original[0].RTF).c_str());
}

// Feeds awkward field texts through one save as an image block, covering number parsing, trimming,
// limits and the fields that such a save must leave alone.
TEST(store_reads_numbers_trims_and_limits) {
    const Controls controls = {
        {pn::IdName, Text(L"  Intro \t ")},   {pn::IdBorderW, Text(L"-3")},       {pn::IdPadL, Text(L"$10")},
        {pn::IdPadT, Text(L"abc")},           {pn::IdPadR, Text(L"7px")},         {pn::IdPadB, Text(L"")},
        {pn::IdBlockSize, Text(L" 120")},     {pn::IdTransparent, State(1)},      {pn::IdPngPath, Text(L"  pic.png  ")},
        {pn::IdImgOpacityField, Text(L"300")}, {pn::IdImgLayout, State(7)},       {pn::IdGoSub, Text(L" OnClick ")},
        {pn::IdImgHideSB, State(1)},
    };
    // Values set beforehand show what the save overwrites: Selectable must drop to 0, while the
    // rich text and background path must survive.
    pn::BlockRecord b;
    b.Selectable = 1;
    b.RTF = L"{\\rtf1 kept}";
    b.BgImgPath = L"bg.png";
    Store(controls, true, std::nullopt, b);
    // Trimming removes spaces but not tabs: the blank after the tab goes, the tab itself stays.
    ok(b.Name == L"Intro \t", "name '%s'", pntest::Show(b.Name).c_str());
    // "$" marks hexadecimal, so "$10" is 16. Reading stops at the first character that does not
    // fit, making "7px" 7, and text without a leading number gives 0. Border widths keep their
    // sign.
    ok(b.BorderW == -3 && b.Pad[0] == 16 && b.Pad[1] == 0 && b.Pad[2] == 7 && b.Pad[3] == 0 && b.BlockSize == 120,
       "border %d pad %d %d %d %d size %d", b.BorderW, b.Pad[0], b.Pad[1], b.Pad[2], b.Pad[3], b.BlockSize);
    // Opacity 300 is cut to 255, but layout 7 is out of range and falls back to 0 instead of the
    // nearest valid value. Kind comes from the `image` argument, not from a control.
    ok(b.Kind == 1 && b.BgTransparent == 1 && b.ImgPath == L"pic.png" && b.ImgOpacity == 255 && b.ImgLayout == 0 &&
           b.LinkSub == L"OnClick" && b.ImgHideSB == 1 && b.Selectable == 0,
       "image fields: kind %d transparent %d path '%s' opacity %d layout %d link '%s' hide %d selectable %d", b.Kind,
       b.BgTransparent, pntest::Show(b.ImgPath).c_str(), b.ImgOpacity, b.ImgLayout, pntest::Show(b.LinkSub).c_str(),
       b.ImgHideSB, b.Selectable);
    ok(b.RTF == L"{\\rtf1 kept}" && b.BgImgPath == L"bg.png", "an image block lost rtf '%s' or bg path '%s'",
       pntest::Show(b.RTF).c_str(), pntest::Show(b.BgImgPath).c_str());
}

TEST(kind_switches_keep_or_take_fields) {
    // A text block switched to an image keeps its rich text and background
    // picture; an image block switched to text takes what the text-set
    // controls held and keeps its picture settings.
    pn::BlockRecord text;
    text.RTF = L"{\\rtf1 words}";
    text.BgImgPath = L"paper.png";
    text.BgImgOpacity = 90;
    text.BgImgLayout = 3;
    Controls shown = FreshControls();
    // Loading has to come before storing, because Store reads the block's fields back from the
    // controls.
    Show(text, shown);
    Store(shown, true, std::nullopt, text);
    ok(text.Kind == 1 && text.RTF == L"{\\rtf1 words}" && text.BgImgPath == L"paper.png" && text.BgImgOpacity == 90 &&
           text.BgImgLayout == 3,
       "text to image: kind %d rtf '%s' bg '%s' %d %d", text.Kind, pntest::Show(text.RTF).c_str(),
       pntest::Show(text.BgImgPath).c_str(), text.BgImgOpacity, text.BgImgLayout);

    // No text block shown since the editor opened: the defaults of the controls.
    pn::BlockRecord image;
    // The old rich text and background path are leftovers in an image record. They must not reach
    // the text-set controls on loading, and must be replaced when the block is stored as text.
    image.Kind = 1;
    image.ImgPath = L"pic.png";
    image.ImgOpacity = 128;
    image.ImgLayout = 4;
    image.LinkSub = L"Go";
    image.RTF = L"{\\rtf1 old}";
    image.BgImgPath = L"old.png";
    Controls fresh = FreshControls();
    const Controls before = fresh;
    Show(image, fresh);
    bool textSetKept = true;
    for (const int id : {pn::IdSelectable, pn::IdTextHideSB, pn::IdBgPath, pn::IdBgOpacityField, pn::IdBgOpacitySlider,
                         pn::IdBgLayout}) {
        // An id missing from the map counts as empty text and state 0, so a control that was never
        // set compares equal to one set to those values.
        const pn::ControlValue was = before.count(id) ? before.at(id) : pn::ControlValue{};
        const pn::ControlValue now = fresh.count(id) ? fresh.at(id) : pn::ControlValue{};
        if (was.text != now.text || was.state != now.state) textSetKept = false;
    }
    ok(fresh[pn::IdPngPath].text == L"pic.png" && textSetKept, "loading an image block changed the text set: bg '%s'",
       pntest::Show(fresh[pn::IdBgPath].text).c_str());
    // Stored as text, the block takes the untouched control defaults: no background path instead
    // of "old.png", layout 2 and opacity 255.
    Store(fresh, false, std::wstring(L"{\\rtf1 }"), image);
    ok(image.Kind == 0 && image.RTF == L"{\\rtf1 }" && image.BgImgPath.empty() && image.BgImgLayout == 2 &&
           image.BgImgOpacity == 255 && image.Selectable == 0,
       "image to text: kind %d rtf '%s' bg '%s' layout %d opacity %d", image.Kind, pntest::Show(image.RTF).c_str(),
       pntest::Show(image.BgImgPath).c_str(), image.BgImgLayout, image.BgImgOpacity);
    // The picture fields outlive the switch to text, so the record still has them if the block
    // becomes an image again.
    ok(image.ImgPath == L"pic.png" && image.ImgOpacity == 128 && image.ImgLayout == 4 && image.LinkSub == L"Go",
       "image to text lost the picture settings: '%s' %d %d '%s'", pntest::Show(image.ImgPath).c_str(),
       image.ImgOpacity, image.ImgLayout, pntest::Show(image.LinkSub).c_str());
}

TEST(load_shows_values_with_their_limits) {
    pn::BlockRecord b;
    b.Kind = 0;
    b.ImgOpacity = 300;
    b.BgImgOpacity = -5;
    b.ImgLayout = 9;
    b.BgImgLayout = 4;
    Controls f;
    Show(b, f);
    // The image opacity field shows the stored 300 unchanged, while its slider stops at 255. These
    // fields are loaded even though the block is a text block.
    ok(f[pn::IdImgOpacityField].text == L"300" && f[pn::IdImgOpacitySlider].state == 255,
       "image opacity field '%s' slider %d", pntest::Show(f[pn::IdImgOpacityField].text).c_str(),
       f[pn::IdImgOpacitySlider].state);
    // Unlike the image opacity, the background opacity is limited in the field too: -5 appears as
    // "0".
    ok(f[pn::IdBgOpacityField].text == L"0" && f[pn::IdBgOpacitySlider].state == 0, "bg opacity field '%s' slider %d",
       pntest::Show(f[pn::IdBgOpacityField].text).c_str(), f[pn::IdBgOpacitySlider].state);
    ok(f[pn::IdImgLayout].state == 0 && f[pn::IdBgLayout].state == 4, "layouts %d %d", f[pn::IdImgLayout].state,
       f[pn::IdBgLayout].state);

    // Results are held within 0 to 255. 4294967295 gives 0, not 255, because as a signed 32-bit
    // number it is -1, which is then raised to 0.
    struct Case {
        const wchar_t* text;
        int expected;
    } fields[] = {{L"300", 255}, {L"abc", 0}, {L"-1", 0}, {L"128", 128}, {L"$80", 128}, {L"4294967295", 0}};
    for (const auto& c : fields)
        ok(pn::OpacityFromField(c.text) == c.expected, "opacity field '%s' gave %d, expected %d",
           pntest::Show(std::wstring(c.text)).c_str(), pn::OpacityFromField(c.text), c.expected);
}

// Items are separated by "|", and the first empty field ends the list, so "8|9||10" yields just 8
// and 9.
TEST(list_items_end_at_the_first_empty_field) {
    const auto sizes = pn::SplitListItems(pn::kEditorSizeItems);
    ok(sizes.size() == 16 && sizes[3] == L"11" && sizes[4] == L"12" && sizes.back() == L"72",
       "%zu size items", sizes.size());
    const auto cut = pn::SplitListItems(L"8|9||10");
    ok(cut.size() == 2, "'8|9||10' gave %zu items", cut.size());
    ok(pn::SplitListItems(L"").empty() && pn::SplitListItems(L"|5").empty(), "leading empty field");
    ok(pn::EditorFontFaces().size() == 17 && pn::EditorFontFaces()[2] == L"Calibri", "font list");
    ok(pn::ToolbarCaption(L"B", true) == L"[B]" && pn::ToolbarCaption(L"1.", false) == L"1.", "captions");
}

TEST(path_variables_are_resolved_a_bounded_number_of_times) {
    // "Chain" needs two replacements: first "[Folder]\sub", then "C:\pics\sub". "Self" comes back
    // as itself, and each "[Twice]" of 7 characters is replaced by 14, so without a bound neither
    // would finish.
    std::map<std::wstring, std::wstring> vars = {
        {L"Folder", L"C:\\pics"}, {L"Self", L"[Self]"}, {L"Chain", L"[Folder]\\sub"}, {L"Twice", L"[Twice][Twice]"}};
    auto lookup = [&](const std::wstring& name) {
        auto it = vars.find(name);
        return it == vars.end() ? std::wstring() : it->second;
    };
    // Brackets that do not form a pair in the right order are ordinary characters, and the path
    // comes back unchanged.
    const pntest::Case<const wchar_t*, const wchar_t*> cases[] = {
        {"plain", L"pic.png", L"pic.png"},
        {"variable", L"[Folder]\\pic.png", L"C:\\pics\\pic.png"},
        {"value naming another", L"[Chain]\\a.png", L"C:\\pics\\sub\\a.png"},
        {"unknown is empty", L"[Nobody]x.png", L"x.png"},
        {"no closing bracket", L"[Folder\\pic.png", L"[Folder\\pic.png"},
        {"closing before opening", L"a]b[c", L"a]b[c"},
        {"names itself", L"[Self].png", L"[Self].png"},
    };
    check_cases(cases, [&](const wchar_t* path) { return pn::ResolvePathVariables(path, lookup); });
    // A value that doubles itself must stop growing, not exhaust memory.
    const std::wstring doubled = pn::ResolvePathVariables(L"[Twice]", lookup);
    // 4096 is a ceiling for this check, not the exact length the result should have.
    ok(doubled.size() <= 4096, "self-doubling value grew to %zu characters", doubled.size());
}

TEST(stored_rtf_is_one_line_with_the_same_meaning) {
    // In RTF a line break ends a control word but is not text. It becomes a space where a word or
    // its number would otherwise run into the following text, and vanishes after a brace or a
    // two-digit hex escape. A space already following the break is text, hence two spaces after
    // "\b".
    const pntest::Case<const wchar_t*, const wchar_t*> cases[] = {
        {"between groups the break is dropped", L"{\\rtf1{\\fonttbl{\\f0 Arial;}}\r\n{\\colortbl;}\r\n\\pard x}",
         L"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;}\\pard x}"},
        {"after a control word it still ends the word", L"\\par\r\nHello", L"\\par Hello"},
        {"after a numeric parameter", L"\\fs-32\nword", L"\\fs-32 word"},
        {"a space after the break stays text", L"\\b\r\n text", L"\\b  text"},
        {"after a hex escape", L"\\'b7\r\n\\tab", L"\\'b7\\tab"},
        {"backslash then break is a paragraph", L"a\\\r\nb", L"a\\par b"},
        {"lone CR and LF", L"a\rb\nc", L"abc"},
        {"trailing NULs from the stream", L"{\\rtf1 x}\r\n", L"{\\rtf1 x}"},
    };
    check_cases(cases, [](const wchar_t* rtf) { return pn::RtfOnOneLine(rtf); });
    // The length is given explicitly, 9 characters plus 2 NULs, because a string built from the
    // bare literal would stop at the first NUL. The table above holds plain pointers and cannot
    // carry this case.
    const std::wstring withNul(L"{\\rtf1 x}\0\0", 11);
    ok(pn::RtfOnOneLine(withNul) == L"{\\rtf1 x}", "NULs kept: '%s'", pntest::Show(pn::RtfOnOneLine(withNul)).c_str());
}
