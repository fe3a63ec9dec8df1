// Where the block editor's controls sit: the table's places at the full
// width, and on narrower clients rows that narrow their fields and wrap,
// with every control of either kind inside the client and none on another.
#include "editors/editor_layout.h"
#include "tests/support/case_table.h"
#include "tests/support/check.h"

#include <string>
#include <vector>

namespace {

using pn::ControlSet;
using pn::LayoutBox;

std::string ShowBox(const LayoutBox& b) {
    return "(" + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h) + ")";
}

bool IsList(int id) {
    return id == pn::IdFontList || id == pn::IdSizeList || id == pn::IdImgLayout || id == pn::IdBgLayout;
}

// What a control covers on screen: a list's box is as tall as its open list,
// but closed it is one line high.
LayoutBox Covered(const pn::EditorLayout& layout, int id, int dpi) {
    LayoutBox b = layout.Of(id);
    if (IsList(id)) b.h = pn::ScaleToDpi(24, dpi);
    return b;
}

bool Meet(const LayoutBox& a, const LayoutBox& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Every control that a block of `kind` shows lies inside the w x h client,
// is at least as wide as its row may make it, and covers no other one.
void CheckShownControls(const char* name, int w, int h, int dpi, ControlSet kind) {
    const pn::EditorLayout layout = pn::PlanEditorLayout(w, h, dpi);
    const char* kindName = kind == ControlSet::Text ? "text" : "image";
    std::vector<int> shown;
    for (const pn::ControlPlace& p : pn::EditorControlPlaces())
        if (p.set == ControlSet::Both || p.set == kind) shown.push_back(p.id);
    for (int id : shown) {
        const pn::ControlPlace& p = pn::PlaceOf(id);
        const LayoutBox b = Covered(layout, id, dpi);
        ok(b.x >= 0 && b.y >= 0 && b.right() <= w && b.bottom() <= h && b.w > 0 && b.h > 0,
           "%s, %s block: control %d at %s outside the client %dx%d at %d dpi", name, kindName, id, ShowBox(b).c_str(),
           w, h, dpi);
        if (p.minW)
            ok(b.w >= pn::ScaleToDpi(p.minW, dpi) - 1, "%s, %s block: control %d only %d wide (least %d at 96 dpi)",
               name, kindName, id, b.w, p.minW);
        for (int other : shown) {
            if (other <= id) continue;
            const LayoutBox o = Covered(layout, other, dpi);
            ok(!Meet(b, o), "%s, %s block: control %d at %s meets control %d at %s (client %dx%d, %d dpi)", name,
               kindName, id, ShowBox(b).c_str(), other, ShowBox(o).c_str(), w, h, dpi);
        }
    }
}

}  // namespace

TEST(full_width_editor_keeps_the_table_places) {
    for (int dpi : {96, 120, 144, 192}) {
        auto s = [dpi](int v) { return pn::ScaleToDpi(v, dpi); };
        for (bool first : {true, false}) {
            const int w = s(820) + (first ? 0 : 60), h = s(766);
            const pn::EditorLayout layout = pn::PlanEditorLayout(w, h, dpi, first);
            ok(!layout.compact && layout.wrappedLines == 0, "%d dpi, %d wide: laid out again", dpi, w);
            for (const pn::ControlPlace& p : pn::EditorControlPlaces()) {
                if (!p.row) continue;
                const bool stretched = !first && (p.id == pn::IdPngPath || p.id == pn::IdPngBrowse);
                if (stretched) continue;
                const LayoutBox want{s(p.at.x), s(p.at.y), s(p.at.w), s(p.at.h)};
                ok(layout.Of(p.id) == want, "%d dpi, %d wide: control %d at %s, expected %s", dpi, w, p.id,
                   ShowBox(layout.Of(p.id)).c_str(), ShowBox(want).c_str());
            }
            // What follows the client size, as a box's text.
            const pntest::Case<int, std::string> follow[] = {
                {"editing area", pn::IdEditArea, ShowBox({s(6), s(274), w - s(12), h - s(324)})},
                {"preview", pn::IdPreview, ShowBox({s(6), s(226), w - s(20), h - s(276)})},
                {"OK - Save", pn::IdSave, ShowBox({w - s(194), h - s(40), s(90), s(30)})},
                {"Cancel", pn::IdCancel, ShowBox({w - s(96), h - s(40), s(90), s(30)})},
                {"picture path", pn::IdPngPath,
                 ShowBox(first ? LayoutBox{s(72), s(74), s(594), s(22)} : LayoutBox{s(72), s(74), w - s(216), s(22)})},
                {"picture Browse", pn::IdPngBrowse,
                 ShowBox(first ? LayoutBox{s(672), s(72), s(138), s(26)}
                               : LayoutBox{w - s(144), s(72), s(138), s(26)})},
            };
            const std::string where = std::to_string(dpi) + " dpi, " + std::to_string(w) + " wide";
            check_cases_in(where.c_str(), follow, [&](int id) { return ShowBox(layout.Of(id)); });
        }
    }
}

TEST(narrow_editor_keeps_every_control_inside_and_apart) {
    struct Size {
        const char* name;
        int w, h, dpi;
    };
    const pn::ClientSize least96 = pn::EditorMinimumClient(96), least144 = pn::EditorMinimumClient(144);
    const Size sizes[] = {
        {"1024 x 768 screen at 144 dpi", 1014, 670, 144},
        {"one pixel short of the full width", 819, 766, 96},
        {"resized to 720 at 96 dpi", 720, 646, 96},
        {"1024 x 768 screen at 120 dpi, no taskbar", 1014, 730, 120},
        {"800 x 600 screen at 96 dpi", 790, 540, 96},
        {"the least size at 96 dpi", least96.w, least96.h, 96},
        {"the least size at 144 dpi", least144.w, least144.h, 144},
    };
    for (const Size& z : sizes) {
        ok(pn::PlanEditorLayout(z.w, z.h, z.dpi).compact, "%s: not laid out again", z.name);
        CheckShownControls(z.name, z.w, z.h, z.dpi, ControlSet::Text);
        CheckShownControls(z.name, z.w, z.h, z.dpi, ControlSet::Image);
    }
}

TEST(narrow_rows_narrow_their_fields_before_they_wrap) {
    // Just below the full width only the fields narrow.
    const pn::EditorLayout slim = pn::PlanEditorLayout(819, 766, 96);
    ok(slim.wrappedLines == 0 && slim.Of(pn::IdNumbering).right() <= 813 && slim.Of(pn::IdName).right() <= 813,
       "819 wide: %d lines added, numbering ends at %d, name at %d", slim.wrappedLines,
       slim.Of(pn::IdNumbering).right(), slim.Of(pn::IdName).right());

    // On a 1024 x 768 screen at 144 dpi the alignments and lists go to a
    // second toolbar line and the padding below the colours; the editing
    // area and the preview move down by those two lines and keep the rest.
    const int dpi = 144, w = 1014, h = 670;
    auto s = [](int v) { return pn::ScaleToDpi(v, 144); };
    const pn::EditorLayout small = pn::PlanEditorLayout(w, h, dpi);
    const LayoutBox bold = small.Of(pn::IdBold), left = small.Of(pn::IdAlignLeft), bg = small.Of(pn::IdBackground),
                    pad = small.Of(pn::IdPadL), edit = small.Of(pn::IdEditArea), preview = small.Of(pn::IdPreview);
    ok(small.wrappedLines == 2, "%d lines added, expected 2", small.wrappedLines);
    ok(left.x == s(6) && left.y == bold.y + s(34) && small.Of(pn::IdBullets).y == left.y,
       "alignments at %s, bold at %s", ShowBox(left).c_str(), ShowBox(bold).c_str());
    ok(pad.y == bg.y + s(34) + s(2) && small.Of(pn::IdPadLabel).x == s(6), "padding at %s, Background... at %s",
       ShowBox(pad).c_str(), ShowBox(bg).c_str());
    ok(edit.y == s(274 + 68) && edit.bottom() == h - s(50) && preview.y == s(226 + 68) && preview.bottom() == h - s(50),
       "editing area %s, preview %s", ShowBox(edit).c_str(), ShowBox(preview).c_str());
}

TEST(least_client_leaves_the_editing_area_a_few_lines) {
    for (int dpi : {96, 144}) {
        const pn::ClientSize least = pn::EditorMinimumClient(dpi);
        const pn::EditorLayout layout = pn::PlanEditorLayout(least.w, least.h, dpi);
        ok(least.w < pn::ScaleToDpi(820, dpi) && layout.Of(pn::IdEditArea).h == pn::ScaleToDpi(48, dpi),
           "%d dpi: least client %dx%d, editing area %s", dpi, least.w, least.h,
           ShowBox(layout.Of(pn::IdEditArea)).c_str());
    }
}
