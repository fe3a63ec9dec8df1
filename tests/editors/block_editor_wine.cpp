// The block editor driven as an author drives it: RunBlockEditor on a scratch
// container, with every click, keystroke and message-box answer sent from a
// thread timer inside the editor's own loop.
#include "container/container_instance.h"
#include "container/gdiplus_binding.h"
#include "demo/stand_in_host.h"
#include "document/content_text.h"
#include "editors/block_editor.h"
#include "editors/block_editor_controls.h"
#include "editors/format_toolbar.h"
#include "plugin/module_state.h"
#include "tests/editors/client_png.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Step = std::function<bool()>;  // true when done; the next step runs at the next tick

pn::EditorControls& Ui() { return pn::EditorUi(); }

// The editor's client area for docs/images (./run.sh docs).
void Screenshot(const std::wstring& slug) {
    ok(pntest::SaveScreenshot(Ui().Dialog, slug), "screenshot %s not written", pntest::Show(slug).c_str());
}
pn::WorkingCopy& Work() { return pn::CurrentEditorSession()->Work; }

void ConnectHost() {
    pn::HostServices& s = pn::Module().Host;
    s.GetVar = &host::StandInHost::GetVarCallback;
    s.SetVar = &host::StandInHost::SetVarCallback;
}

// Runs the editor on `c`, owned by `owner`, while the steps run one after
// another from the timer. Returns RunBlockEditor's result.
int RunEditor(pn::ContainerInstance& c, std::vector<Step> steps, HWND owner = nullptr) {
    std::size_t k = 0;
    int result = -1;
    {
        pntest::ModalDriver driver(
            [&] {
                if (k < steps.size() && steps[k]()) ++k;
                return k < steps.size();
            },
            30, 20000);
        result = pn::RunBlockEditor(owner, c);
        ok(!driver.timedOut(), "%s: the editor loop timed out at step %u of %u", pntest::CurrentTest(),
           static_cast<unsigned>(k), static_cast<unsigned>(steps.size()));
    }
    ok(k == steps.size(), "%s: %u of %u steps ran", pntest::CurrentTest(), static_cast<unsigned>(k),
       static_cast<unsigned>(steps.size()));
    ok(pn::EditorUi().Dialog == nullptr && pn::CurrentEditorSession() == nullptr,
       "%s: editor state left behind", pntest::CurrentTest());
    return result;
}

// A step that runs `f` once and is done.
Step Do(std::function<void()> f) {
    return [f] {
        f();
        return true;
    };
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
// For buttons that open a modal window: the step must return so that the next
// one can answer it.
Step PostClick(HWND* button) {
    return [button] {
        PostMessageW(*button, BM_CLICK, 0, 0);
        return true;
    };
}

std::wstring Text(HWND wnd) { return pn::WindowText(wnd); }

// Replaces a field's text the way typing does: select all, then characters.
void Type(HWND field, const std::wstring& text) {
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_CHAR, VK_BACK, 0);
    for (wchar_t ch : text) SendMessageW(field, WM_CHAR, ch, 0);
}

struct FoundDialog {
    HWND editor;
    HWND found;
};

BOOL CALLBACK FindOtherDialog(HWND wnd, LPARAM lp) {
    auto* d = reinterpret_cast<FoundDialog*>(lp);
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (wnd != d->editor && IsWindowVisible(wnd) && std::wstring(cls) == L"#32770") {
        d->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// A visible dialog of this thread other than the editor (a message box, the
// colour or the file dialog).
HWND OtherDialog() {
    FoundDialog d{Ui().Dialog, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOtherDialog, reinterpret_cast<LPARAM>(&d));
    return d.found;
}

BOOL CALLBACK CollectText(HWND wnd, LPARAM lp) {
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (std::wstring(cls) == L"Static") *reinterpret_cast<std::wstring*>(lp) += pn::WindowText(wnd);
    return TRUE;
}

std::wstring StaticTexts(HWND dialog) {
    std::wstring all;
    EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&all));
    return all;
}

// Waits for a message box, checks its text and answers it.
Step Answer(const std::wstring& expectedText, int answer, std::wstring* seen = nullptr) {
    return [=] {
        HWND box = OtherDialog();
        if (!box) return false;
        const std::wstring text = StaticTexts(box);
        if (seen) *seen = text;
        wchar_t caption[64] = {};
        GetWindowTextW(box, caption, 64);
        ok(text.find(expectedText) != std::wstring::npos && std::wstring(caption) == L"Panelora",
           "message box '%s' / '%s', expected '%s' / 'Panelora'", pntest::Show(text).c_str(),
           pntest::Show(std::wstring(caption)).c_str(), pntest::Show(expectedText).c_str());
        PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
        return true;
    };
}

Step WaitClosed() {
    return [] { return OtherDialog() == nullptr; };
}

pn::BlockRecord NamedText(const std::wstring& name, const std::wstring& words = L"words") {
    pn::BlockRecord b;
    b.Name = name;
    b.RTF = L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 " + words + L"}";
    b.Bg = 0xFFFFFF;
    b.Pad[0] = 1; b.Pad[1] = 2; b.Pad[2] = 3; b.Pad[3] = 4;
    b.BgImgOpacity = 255;
    b.BgImgLayout = 2;
    b.ImgOpacity = 255;
    return b;
}

pn::BlockRecord NamedImage(const std::wstring& name, const std::wstring& path = L"") {
    pn::BlockRecord b = NamedText(name);
    b.Kind = 1;
    b.ImgPath = path;
    return b;
}

pn::ContainerInstance ContainerOf(std::vector<pn::BlockRecord> blocks) {
    pn::ContainerInstance c;
    c.Blocks = std::move(blocks);
    c.ContentText = L"untouched";
    return c;
}

std::wstring Names() {
    std::wstring s;
    for (const auto& b : Work().Blocks) s += (b.Name.empty() ? L"_" : b.Name) + L" ";
    return s;
}

std::wstring Label() { return Text(Ui().BlockLabel); }

// The RichEdit's selection as the control reports it.
CHARRANGE Selection() {
    CHARRANGE r{};
    SendMessageW(Ui().EditArea, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

PARAFORMAT2 Para() {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = 0xFFFFFFFF;
    SendMessageW(Ui().EditArea, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf;
}

CHARFORMAT2W Chars() {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = 0xFFFFFFFF;
    SendMessageW(Ui().EditArea, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
}

// A tiny PNG (8-bit RGB, stored deflate blocks), written by the test so the
// preview has a real picture to decode.
std::uint32_t Crc(const std::vector<unsigned char>& data, std::size_t from) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void Put32(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& body) {
    Put32(png, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    Put32(png, Crc(png, start));
}

bool WritePng(const std::wstring& path, int w, int h, const std::function<COLORREF(int, int)>& colorAt) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const COLORREF color = colorAt(x, y);
            raw.push_back(GetRValue(color));
            raw.push_back(GetGValue(color));
            raw.push_back(GetBValue(color));
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(w));
    Put32(ihdr, static_cast<std::uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool written = fwrite(png.data(), 1, png.size(), f) == png.size();
    fclose(f);
    return written;
}

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    std::wstring folder = std::wstring(buffer) + L"pn_editor_test";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// The preview is painted once and never kept, so a printed copy of the window
// would not show it; it is read back from the window's own device context
// instead. (Wine keeps what was painted in the top-level window's surface, so
// other programs' windows on the shared test display cannot change the
// reading; reading the screen would race them and the surface's flush.)
COLORREF PreviewPixel(int x, int y) {
    HDC dc = GetDC(Ui().Preview);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(Ui().Preview, dc);
    return c;
}

// Samples of the preview in the grey of "No image selected".
int TextPixels() {
    RECT r{};
    GetClientRect(Ui().Preview, &r);
    HDC dc = GetDC(Ui().Preview);
    int grey = 0;
    for (int y = r.bottom / 2 - 12; y < r.bottom / 2 + 12; ++y)
        for (int x = r.right / 2 - 80; x < r.right / 2 + 80; ++x)
            if (GetPixel(dc, x, y) == 0x888888) ++grey;
    ReleaseDC(Ui().Preview, dc);
    return grey;
}

}  // namespace

TEST(empty_container_opens_one_new_block) {
    pn::ContainerInstance c = ContainerOf({});
    std::wstring label;
    bool textShown = false, imageHidden = false;
    const int result = RunEditor(c, {Do([&] {
                                         label = Label();
                                         textShown = IsWindowVisible(Ui().EditArea) != 0;
                                         imageHidden = !IsWindowVisible(Ui().PngPath);
                                     }),
                                     Do([] { Click(Ui().Save); })});
    ok(label == L"Block 1 of 1", "label '%s'", pntest::Show(label).c_str());
    ok(textShown && imageHidden, "text set shown %d, image set hidden %d", textShown, imageHidden);
    ok(result == 1 && c.BlockCount() == 1, "result %d, %d blocks", result, c.BlockCount());
    if (c.BlockCount() != 1) return;
    const pn::BlockRecord& b = c.Blocks[0];
    ok(b.Name.empty() && b.Kind == 0 && b.Bg == 0xFFFFFF && b.Border == 0xCCCCCC && b.MinHeight == 20 &&
           b.Columns == 1 && b.ColGap == 0 && b.Margin[1] == 0 && b.BgImgOpacity == 0 && b.ImgOpacity == 255,
       "new block: name '%s' kind %d bg %06X border %06X min %d columns %d gap %d margin %d bg opacity %d opacity %d",
       pntest::Show(b.Name).c_str(), b.Kind, b.Bg, b.Border, b.MinHeight, b.Columns, b.ColGap, b.Margin[1],
       b.BgImgOpacity, b.ImgOpacity);
    ok(b.Pad[0] == 10 && b.Pad[1] == 8 && b.Pad[2] == 10 && b.Pad[3] == 8, "pad %d %d %d %d", b.Pad[0], b.Pad[1],
       b.Pad[2], b.Pad[3]);
    // The content text keeps the empty name rather than the parser's default.
    const pn::BlockArray back = pn::ParseContentText(pn::NormalizeContentLineEnds(c.ContentText));
    ok(back.size() == 1 && back[0].Name.empty(), "content text gave %u blocks, name '%s'",
       static_cast<unsigned>(back.size()), back.empty() ? "" : pntest::Show(back[0].Name).c_str());
}

TEST(prev_next_add_and_delete_move_through_the_working_copy) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A"), NamedText(L"B"), NamedText(L"C"), NamedText(L"D")});
    const std::wstring before = pn::SerializeContentText(c.Blocks);
    std::wstring afterPrev, afterNext, afterAdd, labelAdd, afterNo, afterYes, labelYes, nameShown;
    const int result = RunEditor(
        c, {Do([&] {
                // Prev on the first block stores nothing.
                SetWindowTextW(Ui().Name, L"edited");
                Click(Ui().Prev);
                afterPrev = Names();
                Click(Ui().Next);
                Click(Ui().Next);
                Click(Ui().Next);
                // Next on the last block stores nothing either.
                SetWindowTextW(Ui().Name, L"edited too");
                Click(Ui().Next);
                afterNext = Names();
                Click(Ui().Prev);  // stores "edited too" into D
                Click(Ui().Prev);  // block 2 of 4
                Click(Ui().AddBlock);
                afterAdd = Names();
                labelAdd = Label();
            }),
            PostClick(&Ui().DelBlock), Answer(L"Delete this block?", IDNO), WaitClosed(),
            Do([&] { afterNo = Names(); }), PostClick(&Ui().DelBlock), Answer(L"Delete this block?", IDYES),
            WaitClosed(),
            Do([&] {
                afterYes = Names();
                labelYes = Label();
                nameShown = Text(Ui().Name);
                Click(Ui().Cancel);
            })});
    ok(afterPrev == L"A B C D ", "Prev on the first block stored: '%s'", pntest::Show(afterPrev).c_str());
    ok(afterNext == L"edited B C D ", "Next on the last block: '%s', expected 'edited B C D '",
       pntest::Show(afterNext).c_str());
    ok(afterAdd == L"edited B _ C edited too " && labelAdd == L"Block 3 of 5",
       "adding from block 2 of 4: '%s' label '%s'", pntest::Show(afterAdd).c_str(), pntest::Show(labelAdd).c_str());
    ok(afterNo == afterAdd, "answering No deleted: '%s'", pntest::Show(afterNo).c_str());
    ok(afterYes == L"edited B C edited too " && labelYes == L"Block 3 of 4" && nameShown == L"C",
       "after Yes: '%s' label '%s' name field '%s'", pntest::Show(afterYes).c_str(), pntest::Show(labelYes).c_str(),
       pntest::Show(nameShown).c_str());
    ok(result == 0 && pn::SerializeContentText(c.Blocks) == before && c.ContentText == L"untouched",
       "cancel: result %d, container changed %d", result, pn::SerializeContentText(c.Blocks) != before);
}

TEST(deleting_down_to_the_last_block) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"first"), NamedText(L"second")});
    std::wstring label, name;
    const int result =
        RunEditor(c, {Do([] { Click(Ui().Next); }), PostClick(&Ui().DelBlock), Answer(L"Delete this block?", IDYES),
                      WaitClosed(), Do([&] {
                          label = Label();
                          name = Text(Ui().Name);
                      }),
                      PostClick(&Ui().DelBlock), Answer(L"Cannot delete the last block.", IDOK), WaitClosed(),
                      Do([] { Click(Ui().Save); })});
    ok(label == L"Block 1 of 1" && name == L"first", "after deleting the second: label '%s' name '%s'",
       pntest::Show(label).c_str(), pntest::Show(name).c_str());
    ok(result == 1 && c.BlockCount() == 1 && c.Blocks[0].Name == L"first", "saved %d with %d blocks", result,
       c.BlockCount());
}

TEST(capacity_is_n_plus_31_blocks) {
    struct Case {
        const char* name;
        int blocks;
        int expected;
    } cases[] = {{"empty container", 0, 31}, {"three blocks", 3, 34}};
    for (const auto& k : cases) {
        std::vector<pn::BlockRecord> blocks;
        for (int i = 0; i < k.blocks; ++i) blocks.push_back(NamedText(L"b" + std::to_wstring(i)));
        pn::ContainerInstance c = ContainerOf(blocks);
        std::wstring label;
        const int result = RunEditor(c, {Do([&] {
                                             for (int i = 0; i < 40; ++i) Click(Ui().AddBlock);
                                             label = Label();
                                             Click(Ui().Save);
                                         })});
        // Each block is added after the current one, which it then becomes.
        const int shown = k.expected - (k.blocks ? k.blocks : 1) + 1;
        const std::wstring expectedLabel = L"Block " + std::to_wstring(shown) + L" of " + std::to_wstring(k.expected);
        ok(result == 1 && c.BlockCount() == k.expected && label == expectedLabel,
           "%s: %d blocks after 40 additions (expected %d), label '%s'", k.name, c.BlockCount(), k.expected,
           pntest::Show(label).c_str());
    }
}

TEST(kind_switches_keep_or_take_fields) {
    pn::BlockRecord text = NamedText(L"T", L"\\b kept\\b0");
    text.BgImgPath = L"paper.png";
    pn::BlockRecord image = NamedImage(L"I", L"pic.png");
    image.ImgOpacity = 128;
    image.RTF = L"{\\rtf1 old}";
    pn::ContainerInstance c = ContainerOf({image, text});
    bool imageSetShown = false, textSetHidden = false;
    const int result = RunEditor(c, {Do([&] {
                                         // Image to text: takes what the text-set controls held (nothing
                                         // text-like shown yet).
                                         Click(Ui().KindText);
                                         Click(Ui().Next);
                                         // Text to image: keeps its rich text and background picture.
                                         Click(Ui().KindImage);
                                         imageSetShown = IsWindowVisible(Ui().PngPath) != 0;
                                         textSetHidden = !IsWindowVisible(Ui().EditArea);
                                         Click(Ui().Save);
                                     })});
    ok(imageSetShown && textSetHidden, "switching to an image shows %d / hides %d", imageSetShown, textSetHidden);
    ok(result == 1 && c.BlockCount() == 2, "result %d, %d blocks", result, c.BlockCount());
    if (c.BlockCount() != 2) return;
    const pn::BlockRecord& a = c.Blocks[0];
    ok(a.Kind == 0 && a.ImgPath == L"pic.png" && a.ImgOpacity == 128 && a.BgImgPath.empty() && a.BgImgLayout == 2 &&
           a.BgImgOpacity == 255 && a.RTF.find(L"old") == std::wstring::npos,
       "image to text: kind %d path '%s' opacity %d bg '%s' %d %d rtf '%s'", a.Kind, pntest::Show(a.ImgPath).c_str(),
       a.ImgOpacity, pntest::Show(a.BgImgPath).c_str(), a.BgImgLayout, a.BgImgOpacity, pntest::Show(a.RTF).c_str());
    const pn::BlockRecord& b = c.Blocks[1];
    ok(b.Kind == 1 && b.RTF == text.RTF && b.BgImgPath == L"paper.png", "text to image: kind %d rtf '%s' bg '%s'",
       b.Kind, pntest::Show(b.RTF).c_str(), pntest::Show(b.BgImgPath).c_str());
}

TEST(a_second_editor_request_returns_at_once) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"one"), NamedText(L"two")});
    pn::ContainerInstance other = ContainerOf({NamedText(L"other")});
    int second = -1;
    HWND dialogBefore = nullptr, ownerSeen = nullptr;
    BOOL ownerEnabled = FALSE;
    std::wstring labelAfter;
    // The host's window: the editor is owned by it and leaves it usable.
    HWND owner = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    const int result = RunEditor(c, {Do([&] {
                                         dialogBefore = Ui().Dialog;
                                         ownerSeen = GetWindow(Ui().Dialog, GW_OWNER);
                                         ownerEnabled = IsWindowEnabled(owner);
                                         second = pn::RunBlockEditor(nullptr, other);
                                         Click(Ui().Next);
                                         labelAfter = Label();
                                     }),
                                     Do([&] { Click(Ui().Save); })},
                                 owner);
    ok(second == 0 && other.BlockCount() == 1 && other.ContentText == L"untouched",
       "second request gave %d and %d blocks", second, other.BlockCount());
    ok(dialogBefore && labelAfter == L"Block 2 of 2" && result == 1, "open editor after it: label '%s' result %d",
       pntest::Show(labelAfter).c_str(), result);
    ok(ownerSeen == owner && ownerEnabled, "owner %p (expected %p), enabled %d while the editor was open",
       static_cast<void*>(ownerSeen), static_cast<void*>(owner), ownerEnabled);
    DestroyWindow(owner);
}

TEST(cancel_and_close_box_leave_the_container_as_it_was) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"Cancel", [] { Click(Ui().Cancel); }},
        {"close box", [] { SendMessageW(Ui().Dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& k : cases) {
        pn::ContainerInstance c = ContainerOf({NamedText(L"A"), NamedImage(L"B", L"x.png"), NamedText(L"C")});
        const std::wstring before = pn::SerializeContentText(c.Blocks);
        const int result = RunEditor(
            c, {Do([] {
                    SetWindowTextW(Ui().Name, L"renamed");
                    SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                    SendMessageW(Ui().EditArea, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"new text"));
                    Click(Ui().Next);
                    Click(Ui().AddBlock);
                }),
                PostClick(&Ui().Background),
                [] {
                    // The colour dialog: a new colour typed into its red, green and blue fields.
                    HWND dlg = OtherDialog();
                    if (!dlg) return false;
                    SetDlgItemTextW(dlg, 706, L"12");
                    SetDlgItemTextW(dlg, 707, L"34");
                    SetDlgItemTextW(dlg, 708, L"56");
                    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                    return true;
                },
                WaitClosed(), PostClick(&Ui().DelBlock), Answer(L"Delete this block?", IDYES), WaitClosed(),
                Do([&] { k.leave(); })});
        ok(result == 0, "%s: result %d", k.name, result);
        ok(pn::SerializeContentText(c.Blocks) == before && c.ContentText == L"untouched",
           "%s: the container changed:\n%s\nexpected\n%s", k.name,
           pntest::Show(pn::SerializeContentText(c.Blocks)).c_str(), pntest::Show(before).c_str());
    }
}

TEST(bold_toggles_and_captions_catch_up_at_the_next_key_release) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"plain words")});
    DWORD boldAfterFirst = 0, boldAfterSecond = 1;
    std::wstring captionBefore, captionAfterKey, captionAfterSecond;
    RunEditor(c, {Do([&] {
                      SendMessageW(Ui().EditArea, EM_SETSEL, 0, 5);
                      Click(Ui().Bold);
                      boldAfterFirst = pn::GetSelectionEffects(Ui().EditArea) & CFE_BOLD;
                      captionBefore = Text(Ui().Bold);
                      SendMessageW(Ui().EditArea, WM_KEYUP, VK_SHIFT, 0xC0000001);
                      captionAfterKey = Text(Ui().Bold);
                      // All bold now: "B" takes bold away.
                      Click(Ui().Bold);
                      boldAfterSecond = pn::GetSelectionEffects(Ui().EditArea) & CFE_BOLD;
                      SendMessageW(Ui().EditArea, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                      captionAfterSecond = Text(Ui().Bold);
                      Click(Ui().Cancel);
                  })});
    ok(boldAfterFirst != 0 && boldAfterSecond == 0, "bold after first click %lu, after second %lu", boldAfterFirst,
       boldAfterSecond);
    ok(captionBefore == L"B" && captionAfterKey == L"[B]",
       "caption right after B '%s' (expected 'B'), after key release '%s' (expected '[B]')",
       pntest::Show(captionBefore).c_str(), pntest::Show(captionAfterKey).c_str());
    ok(captionAfterSecond == L"B", "caption after removing bold and a click '%s'",
       pntest::Show(captionAfterSecond).c_str());
}

TEST(bullets_and_numbering_toggle_and_replace_each_other) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"one\\par two")});
    struct State {
        WORD numbering;
        LONG offset, start;
        WORD style;
        std::wstring bullets, numbers;
    };
    std::vector<State> seen;
    auto record = [&] {
        const PARAFORMAT2 pf = Para();
        seen.push_back({pf.wNumbering, pf.dxOffset, pf.dxStartIndent, pf.wNumberingStyle, Text(Ui().Bullets),
                        Text(Ui().Numbering)});
    };
    RunEditor(c, {Do([&] {
                      SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                      PARAFORMAT2 indent{};
                      indent.cbSize = sizeof indent;
                      indent.dwMask = PFM_STARTINDENT;
                      indent.dxStartIndent = 720;
                      SendMessageW(Ui().EditArea, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&indent));
                      Click(Ui().Bullets);
                      record();
                      Click(Ui().Numbering);
                      record();
                      Click(Ui().Numbering);
                      record();
                      Click(Ui().Bullets);
                      Click(Ui().Bullets);
                      record();
                      Click(Ui().Cancel);
                  })});
    struct Expected {
        const char* name;
        WORD numbering;
        LONG offset, start;
        const wchar_t* bullets;
        const wchar_t* numbers;
    } expected[] = {
        {"bullets on (start indent untouched)", 1, 360, 720, L"[\x2022=]", L"1."},
        {"numbers replace bullets", 2, 360, 720, L"\x2022=", L"[1.]"},
        {"numbers off", 0, 0, 0, L"\x2022=", L"1."},
        {"bullets on and off again", 0, 0, 0, L"\x2022=", L"1."},
    };
    ok(seen.size() == 4, "%u states", static_cast<unsigned>(seen.size()));
    for (std::size_t i = 0; i < seen.size() && i < 4; ++i) {
        const auto& e = expected[i];
        const auto& s = seen[i];
        ok(s.numbering == e.numbering && s.offset == e.offset && s.start == e.start && s.bullets == e.bullets &&
               s.numbers == e.numbers,
           "%s: numbering %u offset %ld start %ld captions '%s' '%s'; expected %u %ld %ld '%s' '%s'", e.name,
           s.numbering, s.offset, s.start, pntest::Show(s.bullets).c_str(), pntest::Show(s.numbers).c_str(),
           e.numbering, e.offset, e.start, pntest::Show(std::wstring(e.bullets)).c_str(),
           pntest::Show(std::wstring(e.numbers)).c_str());
    }
    if (seen.size() > 1)
        ok(seen[1].style == 0x200, "numbering style 0x%X, expected PFNS_PERIOD", seen[1].style);
}

TEST(size_list_shows_whole_points) {
    struct Case {
        const char* name;
        const wchar_t* size;
        int expectedItem;  // -1: no item selected
        const wchar_t* expectedText;
    } cases[] = {
        {"11 points", L"\\fs22", 3, L"11"},
        {"10.5 points", L"\\fs21", 2, L"10"},
        {"13 points", L"\\fs26", -1, L""},
    };
    std::vector<pn::BlockRecord> blocks;
    for (const auto& k : cases)
        blocks.push_back(NamedText(L"s", std::wstring(k.size) + L" sized"));
    pn::ContainerInstance c = ContainerOf(blocks);
    std::vector<int> items;
    std::vector<std::wstring> texts;
    RunEditor(c, {Do([&] {
                      for (std::size_t i = 0; i < std::size(cases); ++i) {
                          items.push_back(static_cast<int>(SendMessageW(Ui().SizeList, CB_GETCURSEL, 0, 0)));
                          texts.push_back(Text(Ui().SizeList));
                          Click(Ui().Next);
                      }
                      Click(Ui().Cancel);
                  })});
    for (std::size_t i = 0; i < items.size(); ++i)
        ok(items[i] == cases[i].expectedItem && texts[i] == cases[i].expectedText,
           "%s: item %d text '%s', expected %d '%s'", cases[i].name, items[i], pntest::Show(texts[i]).c_str(),
           cases[i].expectedItem, pntest::Show(std::wstring(cases[i].expectedText)).c_str());
}

TEST(a_face_the_system_lacks_is_still_stored) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"face")});
    std::wstring afterQ, afterQz;
    const int result = RunEditor(c, {Do([&] {
                                         SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                                         HWND edit = FindWindowExW(Ui().FontList, nullptr, L"Edit", nullptr);
                                         ok(edit != nullptr, "the font list has no edit field");
                                         if (!edit) return Click(Ui().Cancel);
                                         SendMessageW(edit, EM_SETSEL, 0, -1);
                                         SendMessageW(edit, WM_CHAR, L'Q', 0);
                                         afterQ = Chars().szFaceName;
                                         SendMessageW(edit, WM_CHAR, L'z', 0);
                                         afterQz = Chars().szFaceName;
                                         Click(Ui().Save);
                                     })});
    ok(afterQ == L"Q" && afterQz == L"Qz", "faces after typing: '%s' then '%s'", pntest::Show(afterQ).c_str(),
       pntest::Show(afterQz).c_str());
    ok(result == 1 && c.BlockCount() == 1 && c.Blocks[0].RTF.find(L"Qz") != std::wstring::npos,
       "saved rtf '%s'", c.BlockCount() ? pntest::Show(c.Blocks[0].RTF).c_str() : "");
}

TEST(context_menu_never_moves_the_caret) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"a line of text to click into")});
    CHARRANGE before{}, after{};
    int items = 0;
    UINT undoState = 0xFFFFFFFF;
    RunEditor(c, {Do([&] {
                      SendMessageW(Ui().EditArea, EM_SETSEL, 2, 2);
                      before = Selection();
                      // Far to the right of the caret: a plain RichEdit would move it there.
                      PostMessageW(Ui().EditArea, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 8));
                  }),
                  [&] {
                      HWND menu = FindWindowW(L"#32768", nullptr);
                      if (!menu || !IsWindowVisible(menu)) return false;
                      HMENU h = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                      items = GetMenuItemCount(h);
                      undoState = GetMenuState(h, 1, MF_BYCOMMAND);
                      EndMenu();
                      return true;
                  },
                  Do([&] {
                      PostMessageW(Ui().EditArea, WM_RBUTTONUP, 0, MAKELPARAM(150, 8));
                  }),
                  Do([&] {
                      after = Selection();
                      Click(Ui().Cancel);
                  })});
    ok(before.cpMin == after.cpMin && before.cpMax == after.cpMax, "caret moved from %ld-%ld to %ld-%ld",
       before.cpMin, before.cpMax, after.cpMin, after.cpMax);
    ok(items == 7 && undoState != 0xFFFFFFFF && !(undoState & (MF_GRAYED | MF_DISABLED)),
       "menu items %d, Undo state 0x%X (nothing to undo, still offered)", items, undoState);
}

TEST(text_color_opens_on_black) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"red")});
    std::wstring red, green, blue;
    COLORREF colourAfterCancel = 0;
    RunEditor(c, {Do([] {
                      SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                      pn::ApplyCharFormat(Ui().EditArea, CFM_COLOR, 0, 0, L"", RGB(255, 0, 0));
                  }),
                  PostClick(&Ui().TextColor),
                  [&] {
                      HWND dlg = OtherDialog();
                      if (!dlg) return false;
                      wchar_t buf[16];
                      GetDlgItemTextW(dlg, 706, buf, 16);
                      red = buf;
                      GetDlgItemTextW(dlg, 707, buf, 16);
                      green = buf;
                      GetDlgItemTextW(dlg, 708, buf, 16);
                      blue = buf;
                      PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                      return true;
                  },
                  WaitClosed(), Do([&] {
                      colourAfterCancel = Chars().crTextColor;
                      Click(Ui().Cancel);
                  })});
    ok(red == L"0" && green == L"0" && blue == L"0", "colour dialog opened on %s,%s,%s", pntest::Show(red).c_str(),
       pntest::Show(green).c_str(), pntest::Show(blue).c_str());
    ok(colourAfterCancel == RGB(255, 0, 0), "cancelled colour dialog changed the text to %06lX", colourAfterCancel);
}

TEST(opacity_fields_and_sliders_stay_in_step) {
    pn::ContainerInstance c = ContainerOf({NamedImage(L"I"), NamedText(L"T")});
    LRESULT sliderAt300 = -1, sliderAtText = -1;
    std::wstring fieldAt300, bgField;
    const int result = RunEditor(c, {Do([&] {
                                         Type(Ui().ImgOpacityField, L"abc");
                                         sliderAtText = SendMessageW(Ui().ImgOpacitySlider, TBM_GETPOS, 0, 0);
                                         Type(Ui().ImgOpacityField, L"300");
                                         sliderAt300 = SendMessageW(Ui().ImgOpacitySlider, TBM_GETPOS, 0, 0);
                                         fieldAt300 = Text(Ui().ImgOpacityField);
                                         Click(Ui().Next);
                                         // The background slider moved as a drag moves it.
                                         SendMessageW(Ui().BgOpacitySlider, TBM_SETPOS, TRUE, 77);
                                         SendMessageW(Ui().Dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 77),
                                                      reinterpret_cast<LPARAM>(Ui().BgOpacitySlider));
                                         bgField = Text(Ui().BgOpacityField);
                                         Click(Ui().Save);
                                     })});
    ok(sliderAtText == 0, "text that is no number put the slider at %ld", static_cast<long>(sliderAtText));
    ok(sliderAt300 == 255 && fieldAt300 == L"300", "300 typed: slider %ld field '%s'",
       static_cast<long>(sliderAt300), pntest::Show(fieldAt300).c_str());
    ok(bgField == L"77", "background slider at 77 wrote '%s'", pntest::Show(bgField).c_str());
    ok(result == 1 && c.BlockCount() == 2 && c.Blocks[0].ImgOpacity == 255 && c.Blocks[1].BgImgOpacity == 77,
       "stored opacities %d and %d", c.BlockCount() ? c.Blocks[0].ImgOpacity : -1,
       c.BlockCount() > 1 ? c.Blocks[1].BgImgOpacity : -1);
}

TEST(transparent_shows_the_checkerboard_and_disables_background) {
    pn::BlockRecord b = NamedImage(L"I");
    b.Bg = RGB(200, 30, 30);
    pn::ContainerInstance c = ContainerOf({b});
    struct Seen {
        BOOL enabled;
        COLORREF first, second;
    } plain{}, checked{}, unchecked{};
    auto look = [](Seen& s) {
        s.enabled = IsWindowEnabled(Ui().Background);
        s.first = PreviewPixel(3, 3);
        s.second = PreviewPixel(15, 3);
    };
    RunEditor(c, {Do([&] {
                      look(plain);
                      Click(Ui().Transparent);
                      look(checked);
                      Click(Ui().Transparent);
                      look(unchecked);
                      Click(Ui().Cancel);
                  })});
    struct Row {
        const char* name;
        const Seen& s;
        BOOL enabled;
        COLORREF first, second;
    } rows[] = {
        {"opened", plain, TRUE, RGB(200, 30, 30), RGB(200, 30, 30)},
        {"Transparent checked", checked, FALSE, 0xFFFFFF, 0xCCCCCC},
        {"Transparent unchecked", unchecked, TRUE, RGB(200, 30, 30), RGB(200, 30, 30)},
    };
    for (const auto& r : rows)
        ok((r.s.enabled != 0) == (r.enabled != 0) && r.s.first == r.first && r.s.second == r.second,
           "%s: Background... enabled %d, pixels %06lX %06lX; expected %d, %06lX %06lX", r.name, r.s.enabled,
           r.s.first, r.s.second, r.enabled, r.first, r.second);
}

TEST(clear_empties_only_the_background_path) {
    pn::BlockRecord b = NamedText(L"T");
    b.BgImgPath = L"C:\\bg.png";
    b.BgImgLayout = 3;
    b.BgImgOpacity = 100;
    pn::ContainerInstance c = ContainerOf({b});
    const int result = RunEditor(c, {Do([] {
                                         Click(Ui().BgClear);
                                         Click(Ui().Save);
                                     })});
    ok(result == 1 && c.Blocks[0].BgImgPath.empty() && c.Blocks[0].BgImgLayout == 3 && c.Blocks[0].BgImgOpacity == 100,
       "after Clear: path '%s' layout %d opacity %d", pntest::Show(c.Blocks[0].BgImgPath).c_str(),
       c.Blocks[0].BgImgLayout, c.Blocks[0].BgImgOpacity);
}

TEST(preview_path_uses_the_host_variable) {
    host::StandInHost h;
    ConnectHost();
    pn::StartGdiplusBinding();
    const std::wstring folder = TempFolder();
    // A blue picture with a lighter band across its middle.
    const bool written = WritePng(folder + L"\\pic.png", 240, 160, [](int, int y) {
        return y >= 60 && y < 100 ? RGB(120, 200, 250) : RGB(20, 120, 220);
    });
    ok(written, "could not write the test picture");
    h.variables["[Folder]"] = pntest::Show(folder);
    pn::BlockRecord b = NamedImage(L"Banner", L"[Folder]\\pic.png");
    b.Bg = 0xFFFFFF;
    pn::ContainerInstance c = ContainerOf({b});
    int withVariable = -1, withoutVariable = -1;
    COLORREF corner = 0;
    const int result = RunEditor(c, {Do([&] {
                                         withVariable = TextPixels();
                                         RECT r{};
                                         GetClientRect(Ui().Preview, &r);
                                         // Centred at its own size: its top-left corner.
                                         corner = PreviewPixel((r.right - 240) / 2 + 5, (r.bottom - 160) / 2 + 5);
                                         Type(Ui().PngPath, L"[Nobody]\\pic.png");
                                         withoutVariable = TextPixels();
                                         Type(Ui().PngPath, L"[Folder]\\pic.png");
                                         pntest::Pump(150);  // the screenshot is taken from the screen
                                         Screenshot(L"block_editor_image");
                                         Click(Ui().Save);
                                     })});
    // A path that names no file shows "No image selected"; the resolved one
    // names the picture, which is drawn instead of the text.
    ok(withoutVariable > 0 && withVariable == 0, "grey text pixels: resolved path %d (expected 0), unresolved %d",
       withVariable, withoutVariable);
    ok(!pn::GdiplusAvailable() || corner == RGB(20, 120, 220), "picture corner %06lX, expected %06lX", corner,
       static_cast<COLORREF>(RGB(20, 120, 220)));
    ok(result == 1 && c.Blocks[0].ImgPath == L"[Folder]\\pic.png", "stored path '%s'",
       pntest::Show(c.Blocks[0].ImgPath).c_str());
    pn::Module().Host = pn::HostServices{};
}

TEST(saved_content_reopens_with_the_same_blocks_and_formatting) {
    pn::ContainerInstance c = ContainerOf({});
    const int first = RunEditor(c, {Do([] {
                                        SetWindowTextW(Ui().Name, L"Intro");
                                        SendMessageW(Ui().EditArea, EM_REPLACESEL, TRUE,
                                                     reinterpret_cast<LPARAM>(L"Bold red big"));
                                        SendMessageW(Ui().EditArea, EM_SETSEL, 0, -1);
                                        pn::ApplyCharFormat(Ui().EditArea, CFM_BOLD | CFM_COLOR | CFM_SIZE, CFE_BOLD,
                                                            16, L"", RGB(200, 0, 0));
                                        Click(Ui().Bullets);
                                        Click(Ui().AddBlock);
                                        SetWindowTextW(Ui().Name, L"Second");
                                        Click(Ui().KindImage);
                                        SetWindowTextW(Ui().PngPath, L"pic.png");
                                        Click(Ui().Save);
                                    })});
    ok(first == 1 && c.BlockCount() == 2, "first session: %d, %d blocks", first, c.BlockCount());
    ok(c.BlockCount() && c.Blocks[0].RTF.find_first_of(std::wstring(L"\r\n\0", 3)) == std::wstring::npos,
       "stored rtf is not one line: '%s'", c.BlockCount() ? pntest::Show(c.Blocks[0].RTF).c_str() : "");

    // Reopen from the saved content text, as the parameter dialog does.
    pn::ContainerInstance again = ContainerOf(pn::ParseContentText(pn::NormalizeContentLineEnds(c.ContentText)));
    std::wstring name, label, kind2, path2, text;
    CHARFORMAT2W cf{};
    PARAFORMAT2 pf{};
    const int second = RunEditor(again, {Do([&] {
                                             name = Text(Ui().Name);
                                             label = Label();
                                             text = Text(Ui().EditArea);
                                             const LPARAM at = static_cast<LPARAM>(text.find(L"Bold"));
                                             SendMessageW(Ui().EditArea, EM_SETSEL, at + 1, at + 2);
                                             cf = Chars();
                                             pf = Para();
                                             pn::SyncFormattingToolbar(Ui().EditArea);
                                             Screenshot(L"block_editor_text");
                                             Click(Ui().Next);
                                             kind2 = IsWindowVisible(Ui().PngPath) ? L"image" : L"text";
                                             path2 = Text(Ui().PngPath);
                                             Click(Ui().Cancel);
                                         })});
    ok(second == 0 && name == L"Intro" && label == L"Block 1 of 2" && text == L"Bold red big",
       "reopened: name '%s' label '%s' text '%s'", pntest::Show(name).c_str(), pntest::Show(label).c_str(),
       pntest::Show(text).c_str());
    ok((cf.dwEffects & CFE_BOLD) && cf.crTextColor == RGB(200, 0, 0) && cf.yHeight == 320 && pf.wNumbering == 1,
       "formatting after the round trip: effects 0x%lX colour %06lX height %ld numbering %u", cf.dwEffects,
       cf.crTextColor, cf.yHeight, pf.wNumbering);
    ok(kind2 == L"image" && path2 == L"pic.png", "second block: %s '%s'", pntest::Show(kind2).c_str(),
       pntest::Show(path2).c_str());
}

TEST(resizing_keeps_buttons_at_the_bottom_right) {
    pn::ContainerInstance c = ContainerOf({});
    RECT save{}, cancel{}, area{}, client{}, preview{}, path{}, browse{}, pathBefore{};
    RunEditor(c, {Do([&] {
                      pathBefore = pntest::RectInParent(Ui().PngPath);
                      RECT frame{};
                      GetWindowRect(Ui().Dialog, &frame);
                      SetWindowPos(Ui().Dialog, nullptr, 0, 0, frame.right - frame.left - 100,
                                   frame.bottom - frame.top - 120, SWP_NOMOVE | SWP_NOZORDER);
                      GetClientRect(Ui().Dialog, &client);
                      save = pntest::RectInParent(Ui().Save);
                      cancel = pntest::RectInParent(Ui().Cancel);
                      area = pntest::RectInParent(Ui().EditArea);
                      preview = pntest::RectInParent(Ui().Preview);
                      path = pntest::RectInParent(Ui().PngPath);
                      browse = pntest::RectInParent(Ui().PngBrowse);
                      Click(Ui().Cancel);
                  })});
    const int w = client.right, h = client.bottom;
    ok(save.left == w - 194 && save.top == h - 40 && cancel.left == w - 96 && cancel.top == h - 40,
       "client %dx%d: OK at %ld,%ld (expected %d,%d), Cancel at %ld,%ld (expected %d,%d)", w, h, save.left, save.top,
       w - 194, h - 40, cancel.left, cancel.top, w - 96, h - 40);
    ok(area.left == 6 && area.top == 274 && area.right - area.left == w - 12 && area.bottom - area.top == h - 324,
       "editing area %ld,%ld %ldx%ld for client %dx%d", area.left, area.top, area.right - area.left,
       area.bottom - area.top, w, h);
    ok(preview.left == 6 && preview.top == 226 && preview.right - preview.left == w - 20 &&
           preview.bottom - preview.top == h - 276,
       "preview %ld,%ld %ldx%ld for client %dx%d", preview.left, preview.top, preview.right - preview.left,
       preview.bottom - preview.top, w, h);
    ok(pathBefore.left == 72 && pathBefore.right - pathBefore.left == 594 && path.left == 72 &&
           path.right - path.left == w - 216 && browse.left == w - 144,
       "picture row: path at first %ld+%ld, after resize %ld+%ld (expected 72+%d), Browse at %ld (expected %d)",
       pathBefore.left, pathBefore.right - pathBefore.left, path.left, path.right - path.left, w - 216, browse.left,
       w - 144);
}

TEST(keyboard_moves_through_controls_and_never_closes_the_editor) {
    pn::ContainerInstance c = ContainerOf({NamedText(L"A")});
    int afterName = 0, afterKind = 0;
    bool openAfterEscape = false, openAfterEnter = false;
    auto key = [](UINT vk) {
        return Do([vk] { PostMessageW(GetFocus(), WM_KEYDOWN, vk, 1); });
    };
    const int result = RunEditor(
        c, {Do([] { SetFocus(Ui().Name); }), key(VK_TAB), Do([&] { afterName = GetDlgCtrlID(GetFocus()); }), key(VK_TAB),
            Do([&] { afterKind = GetDlgCtrlID(GetFocus()); }), Do([] { SetFocus(Ui().Name); }), key(VK_ESCAPE),
            Do([&] { openAfterEscape = Ui().Dialog != nullptr; }), key(VK_RETURN),
            Do([&] { openAfterEnter = Ui().Dialog != nullptr; }), Do([] { Click(Ui().Cancel); })});
    ok(afterName == pn::IdKindText, "Tab from the name field went to control %d, expected Text Block (%d)", afterName,
       pn::IdKindText);
    ok(afterKind == pn::IdCut, "Tab from the kind went to control %d, expected Cut (%d)", afterKind, pn::IdCut);
    ok(openAfterEscape && openAfterEnter && result == 0, "open after Escape %d, after Enter %d, result %d",
       openAfterEscape, openAfterEnter, result);
}

TEST(colour_buttons_write_the_current_block_at_once) {
    pn::BlockRecord b = NamedImage(L"I");
    b.Bg = 0xFFFFFF;
    b.Border = 0;
    pn::ContainerInstance c = ContainerOf({b, NamedText(L"T")});
    auto pick = [](int r, int g, int bl) {
        return Step([=] {
            HWND dlg = OtherDialog();
            if (!dlg) return false;
            SetDlgItemTextW(dlg, 706, std::to_wstring(r).c_str());
            SetDlgItemTextW(dlg, 707, std::to_wstring(g).c_str());
            SetDlgItemTextW(dlg, 708, std::to_wstring(bl).c_str());
            PostMessageW(dlg, WM_COMMAND, IDOK, 0);
            return true;
        });
    };
    pn::ColorRef bgAtOnce = 0, borderAtOnce = 0;
    COLORREF previewPixel = 0, areaColour = 0;
    const int result = RunEditor(
        c, {PostClick(&Ui().Background), pick(12, 34, 56), WaitClosed(), Do([&] {
                bgAtOnce = Work().Blocks[0].Bg;
                previewPixel = PreviewPixel(3, 3);
            }),
            PostClick(&Ui().BorderColor), pick(200, 100, 50), WaitClosed(), Do([&] {
                borderAtOnce = Work().Blocks[0].Border;
                Click(Ui().Next);
            }),
            PostClick(&Ui().Background), pick(1, 2, 3), WaitClosed(), Do([&] {
                // The editing area takes the new background at once.
                SendMessageW(Ui().EditArea, EM_SETSEL, 0, 0);
                areaColour = static_cast<COLORREF>(SendMessageW(Ui().EditArea, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)));
                Click(Ui().Save);
            })});
    ok(bgAtOnce == RGB(12, 34, 56) && previewPixel == RGB(12, 34, 56),
       "Background...: record %06X, preview %06lX, expected %06X", bgAtOnce, previewPixel,
       static_cast<unsigned>(RGB(12, 34, 56)));
    ok(borderAtOnce == RGB(200, 100, 50), "Border Color...: record %06X", borderAtOnce);
    // EM_SETBKGNDCOLOR answers with the colour it replaces.
    ok(areaColour == RGB(1, 2, 3), "editing area background was %06lX", areaColour);
    ok(result == 1 && c.Blocks[0].Bg == RGB(12, 34, 56) && c.Blocks[0].Border == RGB(200, 100, 50) &&
           c.Blocks[1].Bg == RGB(1, 2, 3),
       "saved colours %06X %06X %06X", c.Blocks[0].Bg, c.Blocks[0].Border, c.Blocks[1].Bg);
}

TEST(browse_fills_the_png_path_and_cancel_keeps_it) {
    const std::wstring folder = TempFolder();
    const std::wstring chosen = folder + L"\\chosen.png";
    ok(WritePng(chosen, 8, 8, [](int, int) { return RGB(0, 0, 0); }), "could not write the test picture");
    pn::ContainerInstance c = ContainerOf({NamedImage(L"I", folder + L"\\start.png")});
    std::wstring title, presetName, afterCancel, afterOk;
    const int result = RunEditor(
        c, {PostClick(&Ui().PngBrowse),
            [&] {
                HWND dlg = OtherDialog();
                if (!dlg) return false;
                title = pn::WindowText(dlg);
                wchar_t name[MAX_PATH] = {};
                GetDlgItemTextW(dlg, 0x47C, name, MAX_PATH);  // the file name box
                presetName = name;
                PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            WaitClosed(), Do([&] { afterCancel = Text(Ui().PngPath); }), PostClick(&Ui().PngBrowse),
            [&] {
                HWND dlg = OtherDialog();
                if (!dlg) return false;
                SetDlgItemTextW(dlg, 0x47C, chosen.c_str());
                PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                return true;
            },
            WaitClosed(), Do([&] {
                afterOk = Text(Ui().PngPath);
                Click(Ui().Save);
            })});
    ok(title == L"Select PNG Image", "dialog title '%s'", pntest::Show(title).c_str());
    ok(presetName == L"start.png", "preset file name '%s'", pntest::Show(presetName).c_str());
    ok(afterCancel == folder + L"\\start.png", "cancel changed the path to '%s'", pntest::Show(afterCancel).c_str());
    ok(_wcsicmp(afterOk.c_str(), chosen.c_str()) == 0 && result == 1 && _wcsicmp(c.Blocks[0].ImgPath.c_str(), chosen.c_str()) == 0,
       "chosen path '%s', stored '%s', expected '%s'", pntest::Show(afterOk).c_str(),
       pntest::Show(c.Blocks[0].ImgPath).c_str(), pntest::Show(chosen).c_str());
}

TEST(enter_in_the_editing_area_starts_a_new_line) {
    // The editor runs the dialog manager for Tab; a multiline RichEdit in a
    // dialog hands Enter to the default button unless it asks for it.
    pn::ContainerInstance c = ContainerOf({NamedText(L"A", L"ab")});
    std::wstring text;
    bool open = false;
    RunEditor(c, {Do([] {
                      SetFocus(Ui().EditArea);
                      SendMessageW(Ui().EditArea, EM_SETSEL, 1, 1);
                      PostMessageW(Ui().EditArea, WM_KEYDOWN, VK_RETURN, 0x001C0001);
                  }),
                  Do([&] {
                      open = Ui().Dialog != nullptr;
                      text = Text(Ui().EditArea);
                      Click(Ui().Cancel);
                  })});
    ok(open && (text == L"a\r\nb" || text == L"a\rb"), "after Enter: open %d, text '%s'", open,
       pntest::Show(text).c_str());
}
