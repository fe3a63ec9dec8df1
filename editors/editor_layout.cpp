#include "editors/editor_layout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pn {

namespace {

using S = ControlSet;

// Rows are 34 pixels apart at 96 dpi; a row that wraps gets lines as far
// apart, so that a wrapped line looks like one more row.
constexpr int kLinePitch = 34;
constexpr int kFullWidth = 820;
constexpr int kMargin = 6;  // left and right of every row
// The narrowest the author can make the editor, at 96 dpi, and the least
// height of its editing area there.
constexpr int kLeastWidth = 600;
constexpr int kLeastEditHeight = 48;

// Within a row labels sit 4 pixels, check boxes and fields 2 pixels and
// lists 1 pixel below the row's top, so that their text lines up with the
// buttons'. A list's height is that of its open list.
constexpr ControlPlace kPlaces[] = {
    // Row 6: moving between blocks and naming them.
    {IdPrev, S::Both, 6, {6, 6, 70, 26}},
    {IdBlockLabel, S::Both, 6, {80, 10, 110, 18}, 0, true},
    {IdNext, S::Both, 6, {194, 6, 70, 26}, 0, true},
    {IdAddBlock, S::Both, 6, {270, 6, 96, 26}},
    {IdDelBlock, S::Both, 6, {372, 6, 84, 26}},
    {IdNameLabel, S::Both, 6, {468, 10, 44, 18}},
    {IdName, S::Both, 6, {514, 8, 296, 22}, 120, true},
    // Row 40: the kind.
    {IdKindLabel, S::Both, 40, {6, 44, 80, 18}},
    {IdKindText, S::Both, 40, {90, 42, 100, 22}, 0, true},
    {IdKindImage, S::Both, 40, {196, 42, 110, 22}, 0, true},
    // Row 72, text set: the edit buttons.
    {IdCut, S::Text, 72, {6, 72, 80, 26}},
    {IdCopy, S::Text, 72, {92, 72, 80, 26}},
    {IdPaste, S::Text, 72, {178, 72, 80, 26}},
    {IdUndo, S::Text, 72, {264, 72, 80, 26}},
    {IdRedo, S::Text, 72, {350, 72, 80, 26}},
    {IdSelectAll, S::Text, 72, {436, 72, 80, 26}},
    // Row 72, image set: the picture file.
    {IdPngLabel, S::Image, 72, {6, 76, 62, 18}},
    {IdPngPath, S::Image, 72, {72, 74, 594, 22}, 150, true},
    {IdPngBrowse, S::Image, 72, {672, 72, 138, 26}, 0, true},
    // Row 106, text set: the formatting toolbar, its alignments and lists
    // kept together.
    {IdFontList, S::Text, 106, {6, 107, 164, 300}, 120},
    {IdSizeList, S::Text, 106, {176, 107, 56, 300}},
    {IdBold, S::Text, 106, {238, 106, 34, 26}},
    {IdItalic, S::Text, 106, {274, 106, 34, 26}, 0, true},
    {IdUnderline, S::Text, 106, {310, 106, 34, 26}, 0, true},
    {IdStrike, S::Text, 106, {346, 106, 34, 26}, 0, true},
    {IdTextColor, S::Text, 106, {386, 106, 90, 26}},
    {IdAlignLeft, S::Text, 106, {482, 106, 58, 26}},
    {IdAlignCenter, S::Text, 106, {542, 106, 64, 26}, 0, true},
    {IdAlignRight, S::Text, 106, {608, 106, 58, 26}, 0, true},
    {IdAlignJustify, S::Text, 106, {668, 106, 64, 26}, 0, true},
    {IdBullets, S::Text, 106, {738, 106, 36, 26}},
    {IdNumbering, S::Text, 106, {776, 106, 36, 26}, 0, true},
    // Row 106, image set: layout and opacity.
    {IdImgLayoutLabel, S::Image, 106, {6, 110, 50, 18}},
    {IdImgLayout, S::Image, 106, {60, 107, 200, 300}, 160, true},
    {IdImgOpacityLabel, S::Image, 106, {272, 110, 56, 18}},
    {IdImgOpacitySlider, S::Image, 106, {330, 104, 300, 26}, 100, true},
    {IdImgOpacityField, S::Image, 106, {636, 108, 60, 22}, 0, true},
    // Row 140, both sets: the block's size.
    {IdSizeLabel, S::Both, 140, {6, 144, 70, 18}},
    {IdBlockSize, S::Both, 140, {80, 142, 60, 22}, 0, true},
    {IdSizeHint, S::Both, 140, {146, 144, 100, 18}, 0, true},
    // Row 140, text set.
    {IdSelectable, S::Text, 140, {260, 142, 130, 22}},
    {IdTextHideSB, S::Text, 140, {400, 142, 130, 22}},
    // Row 140, image set.
    {IdGoSubLabel, S::Image, 140, {260, 144, 100, 18}},
    {IdGoSub, S::Image, 140, {362, 142, 200, 22}, 56, true},
    {IdGoSubHint, S::Image, 140, {568, 144, 116, 18}, 0, true},
    {IdImgHideSB, S::Image, 140, {690, 142, 120, 22}},
    // Row 174, both sets: colours, border and padding; the padding's label
    // names it for the kind shown.
    {IdBgLabel, S::Both, 174, {6, 178, 24, 18}},
    {IdBackground, S::Both, 174, {32, 174, 100, 26}, 0, true},
    {IdTransparent, S::Both, 174, {138, 176, 100, 22}, 0, true},
    {IdBorderLabel, S::Both, 174, {244, 178, 48, 18}},
    {IdBorderColor, S::Both, 174, {294, 174, 104, 26}, 0, true},
    {IdWidthLabel, S::Both, 174, {406, 178, 44, 18}, 0, true},
    {IdBorderW, S::Both, 174, {452, 176, 40, 22}, 0, true},
    {IdPadLabel, S::Text, 174, {500, 178, 100, 18}},
    {IdInsetLabel, S::Image, 174, {500, 178, 100, 18}},
    {IdPadL, S::Both, 174, {604, 176, 46, 22}, 0, true},
    {IdPadT, S::Both, 174, {656, 176, 46, 22}, 0, true},
    {IdPadR, S::Both, 174, {708, 176, 46, 22}, 0, true},
    {IdPadB, S::Both, 174, {760, 176, 46, 22}, 0, true},
    // Row 206, text set: the background picture.
    {IdBgImgLabel, S::Text, 206, {6, 210, 64, 18}},
    {IdBgPath, S::Text, 206, {72, 208, 420, 22}, 150, true},
    {IdBgBrowse, S::Text, 206, {498, 206, 80, 26}, 0, true},
    {IdBgClear, S::Text, 206, {584, 206, 60, 26}, 0, true},
    {IdBgLayoutLabel, S::Text, 206, {652, 210, 50, 18}},
    {IdBgLayout, S::Text, 206, {704, 207, 106, 300}, 0, true},
    // Row 206, image set: the preview, sized with the dialog.
    {IdPreviewLabel, S::Image, 206, {6, 208, 60, 16}},
    {IdPreview, S::Image, 0, {6, 226, 0, 0}},
    // Row 240, text set: the background picture's opacity.
    {IdBgOpacityLabel, S::Text, 240, {6, 244, 70, 18}},
    {IdBgOpacitySlider, S::Text, 240, {80, 238, 300, 26}, 100, true},
    {IdBgOpacityField, S::Text, 240, {386, 242, 60, 22}, 0, true},
    // The editing area, sized with the dialog.
    {IdEditArea, S::Text, 0, {6, 274, 0, 0}},
    // The bottom right corner, placed with the dialog's size.
    {IdSave, S::Both, 0, {0, 0, 90, 30}},
    {IdCancel, S::Both, 0, {0, 0, 90, 30}},
};
static_assert(std::size(kPlaces) == kEditorControlCount, "every control has a place");

constexpr bool EachControlOnce() {
    for (int id = IdPrev; id < IdLastControl; ++id) {
        int found = 0;
        for (const ControlPlace& p : kPlaces) found += p.id == id;
        if (found != 1) return false;
    }
    return true;
}
static_assert(EachControlOnce(), "every control has one place");

// A row's controls shown with one kind of block, laid out within `right`
// (96 dpi): their places, by index into kPlaces, and how many lines it took.
struct RowFlow {
    std::vector<std::pair<std::size_t, LayoutBox>> placed;
    int lines = 1;
};

RowFlow FlowRow(int row, ControlSet kind, int right) {
    std::vector<std::size_t> items;
    for (std::size_t i = 0; i < std::size(kPlaces); ++i)
        if (kPlaces[i].row == row && (kPlaces[i].set == S::Both || kPlaces[i].set == kind)) items.push_back(i);
    std::stable_sort(items.begin(), items.end(),
                     [](std::size_t a, std::size_t b) { return kPlaces[a].at.x < kPlaces[b].at.x; });
    RowFlow flow;
    if (items.empty()) return flow;
    auto least = [](std::size_t i) { return kPlaces[i].minW ? kPlaces[i].minW : kPlaces[i].at.w; };

    // Lines, found with every field at its least width: a group (a control
    // and those that stay with it) starts a new line when it would pass the
    // right edge. Within a line the table's gaps are kept.
    std::vector<std::vector<std::size_t>> lines(1);
    int x = kPlaces[items.front()].at.x;
    for (std::size_t k = 0; k < items.size();) {
        std::size_t end = k + 1;
        while (end < items.size() && kPlaces[items[end]].withPrev) ++end;
        int groupW = 0;
        for (std::size_t j = k; j < end; ++j) {
            if (j > k) groupW += kPlaces[items[j]].at.x - kPlaces[items[j - 1]].at.right();
            groupW += least(items[j]);
        }
        const bool lineStart = lines.back().empty();
        const int gap = lineStart ? 0 : kPlaces[items[k]].at.x - kPlaces[lines.back().back()].at.right();
        if (!lineStart && x + gap + groupW > right) {
            lines.emplace_back();
            x = kMargin;
        } else {
            x += gap;
        }
        x += groupW;
        for (std::size_t j = k; j < end; ++j) lines.back().push_back(items[j]);
        k = end;
    }

    // Each line gives the room it has left to its fields, each the same
    // share of what it gave up, up to its table width.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::size_t>& line = lines[n];
        int start = n == 0 ? kPlaces[line.front()].at.x : kMargin;
        int atLeast = start, shrinkable = 0;
        for (std::size_t j = 0; j < line.size(); ++j) {
            if (j > 0) atLeast += kPlaces[line[j]].at.x - kPlaces[line[j - 1]].at.right();
            atLeast += least(line[j]);
            shrinkable += kPlaces[line[j]].at.w - least(line[j]);
        }
        const int room = std::clamp(right - atLeast, 0, shrinkable);
        int x2 = start;
        for (std::size_t j = 0; j < line.size(); ++j) {
            const ControlPlace& p = kPlaces[line[j]];
            if (j > 0) x2 += p.at.x - kPlaces[line[j - 1]].at.right();
            int w = least(line[j]);
            if (p.minW && shrinkable > 0) {
                const int share = static_cast<int>(static_cast<std::int64_t>(p.at.w - p.minW) * room / shrinkable);
                w += share;
            }
            LayoutBox box = p.at;
            box.x = x2;
            box.y = p.at.y + static_cast<int>(n) * kLinePitch;
            box.w = w;
            flow.placed.emplace_back(line[j], box);
            x2 += w;
        }
    }
    flow.lines = static_cast<int>(lines.size());
    return flow;
}

LayoutBox Scaled(const LayoutBox& b, int dpi) {
    return {ScaleToDpi(b.x, dpi), ScaleToDpi(b.y, dpi), ScaleToDpi(b.w, dpi), ScaleToDpi(b.h, dpi)};
}

}  // namespace

std::span<const ControlPlace> EditorControlPlaces() { return kPlaces; }

const ControlPlace& PlaceOf(int id) {
    for (const ControlPlace& p : kPlaces)
        if (p.id == id) return p;
    return kPlaces[0];
}

int ScaleToDpi(int px96, int dpi) {
    const std::int64_t product = static_cast<std::int64_t>(px96) * dpi;
    const std::int64_t half = 48;
    return static_cast<int>(product >= 0 ? (product + half) / 96 : -((-product + half) / 96));
}

EditorLayout PlanEditorLayout(int w, int h, int dpi, bool firstPlacement) {
    if (dpi <= 0) dpi = 96;
    auto s = [dpi](int px96) { return ScaleToDpi(px96, dpi); };
    EditorLayout layout;
    for (const ControlPlace& p : kPlaces) layout.boxes[static_cast<std::size_t>(p.id - IdPrev)] = Scaled(p.at, dpi);
    layout.compact = w < s(kFullWidth);

    // Lines added above the preview's row and above the editing area.
    int addedAbovePreview = 0, added = 0;
    if (layout.compact) {
        const int right = static_cast<int>(static_cast<std::int64_t>(std::max(w, 0)) * 96 / dpi) - kMargin;
        std::vector<int> rows;
        for (const ControlPlace& p : kPlaces)
            if (p.row && std::find(rows.begin(), rows.end(), p.row) == rows.end()) rows.push_back(p.row);
        std::sort(rows.begin(), rows.end());
        for (int row : rows) {
            if (row == 206) addedAbovePreview = added;
            const RowFlow text = FlowRow(row, S::Text, right), image = FlowRow(row, S::Image, right);
            // Both kinds share the rows, so a row is as tall as the kind
            // that needs more lines, and the controls of both kinds stay
            // where they are when the author switches kinds.
            for (const RowFlow* flow : {&text, &image}) {
                for (const auto& [index, box] : flow->placed) {
                    if (kPlaces[index].set == S::Both && flow == &image) continue;
                    LayoutBox moved = box;
                    moved.y += added * kLinePitch;
                    layout.boxes[static_cast<std::size_t>(kPlaces[index].id - IdPrev)] = Scaled(moved, dpi);
                }
            }
            added += std::max(text.lines, image.lines) - 1;
        }
        layout.wrappedLines = added;
    }

    const int down = added * kLinePitch, previewDown = addedAbovePreview * kLinePitch;
    auto set = [&layout](int id, LayoutBox b) {
        b.w = std::max(b.w, 0);
        b.h = std::max(b.h, 0);
        layout.boxes[static_cast<std::size_t>(id - IdPrev)] = b;
    };
    set(IdEditArea, {s(6), s(274 + down), w - s(12), h - s(324 + down)});
    set(IdSave, {w - s(194), h - s(40), s(90), s(30)});
    set(IdCancel, {w - s(96), h - s(40), s(90), s(30)});
    set(IdPreview, {s(6), s(226 + previewDown), w - s(20), h - s(276 + previewDown)});
    // The picture row of the full-width editor follows the width once the
    // author resizes it; the narrow one has been laid out with its row.
    if (!layout.compact && !firstPlacement) {
        set(IdPngPath, {s(72), s(74), w - s(216), s(22)});
        set(IdPngBrowse, {w - s(144), s(72), s(138), s(26)});
    }
    return layout;
}

ClientSize EditorMinimumClient(int dpi) {
    if (dpi <= 0) dpi = 96;
    const int w = ScaleToDpi(kLeastWidth, dpi);
    // The height at which the editing area of the narrowest editor is just
    // as tall as it must be; the preview, 48 pixels higher, is then taller.
    const EditorLayout at = PlanEditorLayout(w, 0, dpi);
    const LayoutBox& edit = at.Of(IdEditArea);
    return {w, edit.y + ScaleToDpi(kLeastEditHeight + 50, dpi)};
}

}  // namespace pn
