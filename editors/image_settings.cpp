#include "editors/image_settings.h"

#include "container/image_render.h"
#include "document/text_values.h"
#include "editors/block_editor_controls.h"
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

PreviewArgs PreviewFromControls() {
    const EditorControls& ui = EditorUi();
    PreviewArgs a;
    a.path = std::wstring(TrimSpaces(WindowText(ui.PngPath)));
    a.layout = ListSelection(ui.ImgLayout);
    a.opacity = ReadNumber(WindowText(ui.ImgOpacityField));
    const BlockRecord* block = CurrentEditorBlock();
    a.background = block ? block->Bg : 0xFFFFFF;
    a.transparent = Checked(ui.Transparent) ? 1 : 0;
    return a;
}

void Draw(const PreviewArgs& a) { DrawImagePreview(a.path, a.layout, a.opacity, a.background, a.transparent); }

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

bool IsNonEmptyFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    return data.nFileSizeLow != 0 || data.nFileSizeHigh != 0;
}

// Sets a field from the program without its own handler running.
void SetFieldQuietly(HWND field, const std::wstring& text) {
    if (!field) return;
    EditorSession* session = CurrentEditorSession();
    if (session) ++session->Loading;
    SetWindowTextW(field, text.c_str());
    if (session) --session->Loading;
}

void MoveSlider(HWND slider, int position) {
    if (slider) SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

int SliderPosition(HWND slider) { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); }

void SetEditAreaBackground(bool transparent, COLORREF color) {
    const EditorControls& ui = EditorUi();
    if (!ui.EditArea || !Checked(ui.KindText)) return;
    if (transparent)
        SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 1, 0);
    else
        SendMessageW(ui.EditArea, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(color));
}

void OnPngBrowse() {
    const EditorControls& ui = EditorUi();
    const std::wstring chosen = BrowseForPng(ui.Dialog, L"Select PNG Image", WindowText(ui.PngPath));
    if (chosen.empty()) return;
    SetFieldQuietly(ui.PngPath, chosen);
    PreviewArgs a = PreviewFromControls();
    a.path = chosen;
    Draw(a);
}

void OnImgOpacityField() {
    const EditorControls& ui = EditorUi();
    const int v = OpacityFromField(WindowText(ui.ImgOpacityField));
    MoveSlider(ui.ImgOpacitySlider, v);
    PreviewArgs a = PreviewFromControls();
    a.opacity = v;
    Draw(a);
}

void OnBgBrowse() {
    const EditorControls& ui = EditorUi();
    const std::wstring chosen = BrowseForPng(ui.Dialog, L"Select Background PNG", WindowText(ui.BgPath));
    if (!chosen.empty()) SetFieldQuietly(ui.BgPath, chosen);
}

void OnTransparent() {
    const EditorControls& ui = EditorUi();
    const bool s = Checked(ui.Transparent);
    if (ui.Background) EnableWindow(ui.Background, s ? FALSE : TRUE);
    const BlockRecord* block = CurrentEditorBlock();
    SetEditAreaBackground(s, block ? block->Bg : 0xFFFFFF);
    if (Checked(ui.KindImage)) {
        PreviewArgs a = PreviewFromControls();
        a.transparent = s ? 1 : 0;
        Draw(a);
    }
}

void OnBackground() {
    const EditorControls& ui = EditorUi();
    BlockRecord* block = CurrentEditorBlock();
    if (!block || Checked(ui.Transparent)) return;
    const long long c = PickColor(ui.Dialog, block->Bg);
    if (c < 0) return;
    block = CurrentEditorBlock();  // the colour dialog ran a message loop
    if (!block) return;
    block->Bg = static_cast<ColorRef>(c);
    SetEditAreaBackground(false, block->Bg);
    if (Checked(ui.KindImage)) {
        PreviewArgs a = PreviewFromControls();
        a.background = block->Bg;
        a.transparent = 0;
        Draw(a);
    }
}

void OnBorderColor() {
    BlockRecord* block = CurrentEditorBlock();
    if (!block) return;
    const long long c = PickColor(EditorUi().Dialog, block->Border);
    block = CurrentEditorBlock();
    if (c >= 0 && block) block->Border = static_cast<ColorRef>(c);
}

}  // namespace

std::wstring BrowseForPng(HWND owner, const std::wstring& title, const std::wstring& current) {
    // The filter text alternates display text and pattern, "|"-separated; the
    // dialog wants them NUL-separated with a double NUL at the end.
    std::wstring filter = kPngFilter;
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    filter.push_back(L'\0');

    // Start in the folder of the current path, its file name preset.
    const std::wstring trimmed(TrimSpaces(current));
    const std::size_t slash = trimmed.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : trimmed.substr(0, slash);
    std::wstring name = slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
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
    if (!GetOpenFileNameW(&ofn)) return {};
    return std::wstring(file.data());
}

void DrawImagePreview(const std::wstring& path, int layout, int opacity, COLORREF background, int transparent) {
    const std::wstring resolved =
        ResolvePathVariables(path, [](const std::wstring& name) { return GetHostVar(name); });
    HWND area = EditorUi().Preview;
    if (!area || !IsWindow(area)) return;
    // The preview is painted once, not kept: pending paints of the dialog and
    // the area go first so they do not wipe it straight away.
    if (EditorUi().Dialog) RedrawWindow(EditorUi().Dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(area);
    if (!dc) return;
    RECT r{};
    GetClientRect(area, &r);

    if (transparent) {
        for (int x = 0; x < r.right; x += kCheckerSquare)
            for (int y = 0; y < r.bottom; y += kCheckerSquare) {
                const RECT square{x, y, x + kCheckerSquare, y + kCheckerSquare};
                FillSolid(dc, square, ((x / kCheckerSquare + y / kCheckerSquare) % 2) ? kCheckerGrey : kCheckerWhite);
            }
    } else {
        FillSolid(dc, r, background);
    }

    if (!resolved.empty() && IsNonEmptyFile(resolved)) {
        BlockRecord scratch;
        scratch.Kind = 1;
        scratch.ImgPath = resolved;
        scratch.ImgLayout = layout;
        scratch.ImgOpacity = opacity;
        DrawBlockImage(dc, r, scratch, std::wstring(), -1, -1, false);
    } else {
        const COLORREF oldColor = SetTextColor(dc, 0x888888);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, L"No image selected", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }
    ReleaseDC(area, dc);
}

void RedrawPreviewFromControls() { Draw(PreviewFromControls()); }

bool HandleSettingsCommand(int id, int code) {
    const EditorControls& ui = EditorUi();
    const bool clicked = code == BN_CLICKED;
    switch (id) {
    case IdPngBrowse: if (clicked) OnPngBrowse(); return true;
    case IdPngPath: if (code == EN_CHANGE) RedrawPreviewFromControls(); return true;
    case IdImgLayout: RedrawPreviewFromControls(); return true;
    case IdImgOpacityField: if (code == EN_CHANGE) OnImgOpacityField(); return true;
    case IdBgBrowse: if (clicked) OnBgBrowse(); return true;
    case IdBgClear: if (clicked) SetFieldQuietly(ui.BgPath, L""); return true;
    case IdBgOpacityField:
        if (code == EN_CHANGE) MoveSlider(ui.BgOpacitySlider, OpacityFromField(WindowText(ui.BgOpacityField)));
        return true;
    case IdTransparent: if (clicked) OnTransparent(); return true;
    case IdBackground: if (clicked) OnBackground(); return true;
    case IdBorderColor: if (clicked) OnBorderColor(); return true;
    }
    return false;
}

bool HandleSettingsSlider(HWND slider) {
    const EditorControls& ui = EditorUi();
    if (!slider) return false;
    if (slider == ui.ImgOpacitySlider) {
        const int position = SliderPosition(slider);
        SetFieldQuietly(ui.ImgOpacityField, ToDecimal(position));
        PreviewArgs a = PreviewFromControls();
        a.opacity = position;
        Draw(a);
        return true;
    }
    if (slider == ui.BgOpacitySlider) {
        SetFieldQuietly(ui.BgOpacityField, ToDecimal(SliderPosition(slider)));
        return true;
    }
    return false;
}

}  // namespace pn
