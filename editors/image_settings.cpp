/*
 * Runs the picture and colour controls of the block editor's dialog. HandleSettingsCommand and
 * HandleSettingsSlider pick a handler by control id or slider handle. Handlers that affect the
 * picture gather a PreviewArgs from the controls, overwrite the value they have just produced and
 * paint it straight onto the preview area through DrawImagePreview. Each opacity field and its
 * slider follow one another, and text the program writes goes through SetFieldQuietly so that the
 * pair does not loop. Only the two colours are stored in the current block here; paths, opacities
 * and the "Transparent" tick stay in their controls.
 */
#include "editors/image_settings.h"

#include "container/image_render.h"
#include "container/system_objects.h"
#include "document/text_values.h"
#include "editors/block_editor.h"
#include "editors/format_toolbar.h"
#include "host/host_bridge.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <vector>

namespace pn {

namespace {

constexpr COLORREF kCheckerGrey = 0xCCCCCC;
constexpr COLORREF kCheckerWhite = 0xFFFFFF;
constexpr int kCheckerSquare = 12;
// Bars stand in for the NULs the dialog needs, because a std::wstring built from this literal
// would stop at the first real NUL.
constexpr wchar_t kPngFilter[] = L"PNG Images (*.png)|*.png|All Files (*.*)|*.*";

// What a preview is drawn from; a handler that has just produced one value
// passes it in place of the control's.
struct PreviewArgs {
    std::wstring path;
    int layout = 0;
    int opacity = 255;
    COLORREF background = 0xFFFFFF;
    int transparent = 0;
};

// Reads every value afresh, so callers override single fields afterwards. The background colour
// has no control to read: it comes from the current block, or is white when there is none.
PreviewArgs PreviewFromControls(BlockEditor& editor) {
    const EditorControls& ui = editor.controls();
    PreviewArgs a;
    a.path = std::wstring(TrimSpaces(WindowText(ui.PngPath)));
    a.layout = ListSelection(ui.ImgLayout);
    // The number goes in as ReadNumber gives it; the opacity field and slider handlers replace it
    // with the value they worked out themselves.
    a.opacity = ReadNumber(WindowText(ui.ImgOpacityField));
    const BlockRecord* block = editor.currentBlock();
    a.background = block ? block->Bg : 0xFFFFFF;
    a.transparent = Checked(ui.Transparent) ? 1 : 0;
    return a;
}

void Draw(const EditorControls& ui, const PreviewArgs& a) {
    DrawImagePreview(ui, a.path, a.layout, a.opacity, a.background, a.transparent);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    // Without a brush the rectangle simply stays unpainted; the caller is not told.
    HBRUSH brush = MakeSolidBrush(color, L"picture preview");
    if (!brush) return;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A missing path, a folder and a file of zero bytes all count as no picture, so the preview shows
// its text instead.
bool IsNonEmptyFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    // Both halves matter: a file of exactly 4 GiB has a low half of 0 and a high half of 1.
    return data.nFileSizeLow != 0 || data.nFileSizeHigh != 0;
}

// Sets a field from the program without its own handler running.
void SetFieldQuietly(BlockEditor& editor, HWND field, const std::wstring& text) {
    if (!field) return;
    // An edit control sends EN_CHANGE from inside SetWindowTextW, so the scope has to be open
    // before the call and last until it returns.
    BlockEditor::QuietScope quiet(editor);
    SetWindowTextW(field, text.c_str());
}

void MoveSlider(HWND slider, int position) {
    // TBM_SETPOS moves the thumb without sending WM_HSCROLL, so a field that moves its slider does
    // not come back through HandleSettingsSlider.
    if (slider) SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

int SliderPosition(HWND slider) { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); }

void SetEditAreaBackground(const EditorControls& ui, bool transparent, COLORREF color) {
    // The area follows the block's colour only while the text kind is ticked.
    if (!ui.EditArea || !Checked(ui.KindText)) return;
    // With wParam 1 the rich edit control ignores the colour and uses the system's window
    // background; with 0 it takes the colour from lParam.
    if (transparent)
        SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 1, 0);
    else
        SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(color));
}

void OnPngBrowse(BlockEditor& editor) {
    const EditorControls& ui = editor.controls();
    const std::wstring chosen = BrowseForPng(ui.Dialog, L"Select PNG Image", WindowText(ui.PngPath));
    if (chosen.empty()) return;
    SetFieldQuietly(editor, ui.PngPath, chosen);
    PreviewArgs a = PreviewFromControls(editor);
    a.path = chosen;
    Draw(ui, a);
}

void OnImgOpacityField(BlockEditor& editor) {
    const EditorControls& ui = editor.controls();
    // The preview and the slider get the same converted value. The field's own text is left alone,
    // so typing is not disturbed.
    const int v = OpacityFromField(WindowText(ui.ImgOpacityField));
    MoveSlider(ui.ImgOpacitySlider, v);
    PreviewArgs a = PreviewFromControls(editor);
    a.opacity = v;
    Draw(ui, a);
}

void OnBgBrowse(BlockEditor& editor) {
    const EditorControls& ui = editor.controls();
    const std::wstring chosen = BrowseForPng(ui.Dialog, L"Select Background PNG", WindowText(ui.BgPath));
    // No redraw follows, since the preview paints the background colour but not the background
    // picture.
    if (!chosen.empty()) SetFieldQuietly(editor, ui.BgPath, chosen);
}

void OnTransparent(BlockEditor& editor) {
    const EditorControls& ui = editor.controls();
    const bool s = Checked(ui.Transparent);
    // A transparent block has no use for a colour, so the colour button is disabled while the box
    // is ticked; OnBackground tests the tick as well.
    if (ui.Background) EnableWindow(ui.Background, s ? FALSE : TRUE);
    const BlockRecord* block = editor.currentBlock();
    SetEditAreaBackground(ui, s, block ? block->Bg : 0xFFFFFF);
    if (Checked(ui.KindImage)) {
        PreviewArgs a = PreviewFromControls(editor);
        a.transparent = s ? 1 : 0;
        Draw(ui, a);
    }
}

void OnBackground(BlockEditor& editor) {
    const EditorControls& ui = editor.controls();
    BlockRecord* block = editor.currentBlock();
    if (!block || Checked(ui.Transparent)) return;
    const long long c = PickColor(ui.Dialog, block->Bg);
    // PickColor returns a long long so that -1 for "cancelled" stays distinct from every colour,
    // black (0) included.
    if (c < 0) return;
    block = editor.currentBlock();  // the colour dialog ran a message loop
    if (!block) return;
    block->Bg = static_cast<ColorRef>(c);
    SetEditAreaBackground(ui, false, block->Bg);
    if (Checked(ui.KindImage)) {
        PreviewArgs a = PreviewFromControls(editor);
        a.background = block->Bg;
        a.transparent = 0;
        Draw(ui, a);
    }
}

void OnBorderColor(BlockEditor& editor) {
    BlockRecord* block = editor.currentBlock();
    if (!block) return;
    const long long c = PickColor(editor.controls().Dialog, block->Border);
    // Fetched again for the same reason as in OnBackground: the current block may have changed
    // while the dialog was open, and the old pointer must not be written through.
    block = editor.currentBlock();
    if (c >= 0 && block) block->Border = static_cast<ColorRef>(c);
}

}  // namespace

std::wstring BrowseForPng(HWND owner, const std::wstring& title, const std::wstring& current) {
    // The filter text alternates display text and pattern, "|"-separated; the
    // dialog wants them NUL-separated with a double NUL at the end.
    std::wstring filter = kPngFilter;
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    // This NUL ends the last pattern, and the terminator behind c_str() is the second one that
    // closes the list.
    filter.push_back(L'\0');

    // Start in the folder of the current path, its file name preset.
    const std::wstring trimmed(TrimSpaces(current));
    // Either slash separates: "C:\pics\a.png" gives folder "C:\pics" and name "a.png". Text
    // without a slash is all name, and the dialog then chooses its own starting folder.
    const std::size_t slash = trimmed.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : trimmed.substr(0, slash);
    std::wstring name = slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
    // The name must fit the buffer with its NUL, so 259 characters is the longest kept; a longer
    // one is dropped rather than cut.
    if (name.size() >= MAX_PATH) name.clear();

    std::vector<wchar_t> file(MAX_PATH + 1, L'\0');
    std::copy(name.begin(), name.end(), file.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Cancelling and a failure, such as a chosen path too long for the buffer, both end here with
    // the empty text.
    if (!GetOpenFileNameW(&ofn)) return {};
    return std::wstring(file.data());
}

void DrawImagePreview(const EditorControls& ui, const std::wstring& path, int layout, int opacity,
                      COLORREF background, int transparent) {
    const std::wstring resolved =
        ResolvePathVariables(path, [](const std::wstring& name) { return GetHostVar(name); });
    HWND area = ui.Preview;
    if (!area || !IsWindow(area)) return;
    // The preview is painted once, not kept: pending paints of the dialog and
    // the area go first so they do not wipe it straight away.
    if (ui.Dialog) RedrawWindow(ui.Dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = BorrowDC(area, L"picture preview");
    if (!dc) return;
    RECT r{};
    GetClientRect(area, &r);

    // The checkerboard stands for "nothing behind the picture"; otherwise the block's colour fills
    // the area.
    if (transparent) {
        for (int x = 0; x < r.right; x += kCheckerSquare)
            for (int y = 0; y < r.bottom; y += kCheckerSquare) {
                const RECT square{x, y, x + kCheckerSquare, y + kCheckerSquare};
                // Colours alternate by the parity of column plus row: the square at x = 24, y = 12
                // is 2 + 1 = 3, odd, so grey. Squares running past the right or bottom edge are
                // clipped by the DC.
                FillSolid(dc, square, ((x / kCheckerSquare + y / kCheckerSquare) % 2) ? kCheckerGrey : kCheckerWhite);
            }
    } else {
        FillSolid(dc, r, background);
    }

    if (!resolved.empty() && IsNonEmptyFile(resolved)) {
        // A throwaway record carries the values to DrawBlockImage, so previewing never alters the
        // block being edited.
        BlockRecord scratch;
        scratch.Kind = 1;
        scratch.ImgPath = resolved;
        scratch.ImgLayout = layout;
        scratch.ImgOpacity = opacity;
        DrawBlockImage(dc, r, scratch, std::wstring(), -1, -1, false);
    } else {
        // The DC is borrowed, so its text colour and background mode are put back before it is
        // released.
        const COLORREF oldColor = SetTextColor(dc, 0x888888);
        // Transparent mode lets the colour or checkerboard show between the letters.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, L"No image selected", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }
    ReleaseDC(area, dc);
}

void RedrawPreviewFromControls(BlockEditor& editor) { Draw(editor.controls(), PreviewFromControls(editor)); }

// A known id returns true even when the notification code is one it does not act on, so the caller
// can stop looking for a handler.
bool HandleSettingsCommand(BlockEditor& editor, int id, int code) {
    const EditorControls& ui = editor.controls();
    const bool clicked = code == BN_CLICKED;
    switch (id) {
    case IdPngBrowse: if (clicked) OnPngBrowse(editor); return true;
    case IdPngPath: if (code == EN_CHANGE) RedrawPreviewFromControls(editor); return true;
    case IdImgLayout: RedrawPreviewFromControls(editor); return true;
    case IdImgOpacityField: if (code == EN_CHANGE) OnImgOpacityField(editor); return true;
    case IdBgBrowse: if (clicked) OnBgBrowse(editor); return true;
    case IdBgClear: if (clicked) SetFieldQuietly(editor, ui.BgPath, L""); return true;
    case IdBgOpacityField:
        // Only the slider follows; the preview does not show the background picture, so there is
        // nothing to redraw.
        if (code == EN_CHANGE) MoveSlider(ui.BgOpacitySlider, OpacityFromField(WindowText(ui.BgOpacityField)));
        return true;
    case IdTransparent: if (clicked) OnTransparent(editor); return true;
    case IdBackground: if (clicked) OnBackground(editor); return true;
    case IdBorderColor: if (clicked) OnBorderColor(editor); return true;
    }
    return false;
}

bool HandleSettingsSlider(BlockEditor& editor, HWND slider) {
    const EditorControls& ui = editor.controls();
    // Without this test a null handle would match a slider that was not created, as its stored
    // handle would be null too.
    if (!slider) return false;
    if (slider == ui.ImgOpacitySlider) {
        const int position = SliderPosition(slider);
        // The quiet write keeps OnImgOpacityField from running, so the preview is drawn here,
        // once, with the slider's own position.
        SetFieldQuietly(editor, ui.ImgOpacityField, ToDecimal(position));
        PreviewArgs a = PreviewFromControls(editor);
        a.opacity = position;
        Draw(ui, a);
        return true;
    }
    if (slider == ui.BgOpacitySlider) {
        SetFieldQuietly(editor, ui.BgOpacityField, ToDecimal(SliderPosition(slider)));
        return true;
    }
    return false;
}

}  // namespace pn
