// Driving the block editor as an author drives it: RunBlockEditor on a
// scratch container, with every click, keystroke and message-box answer sent
// from a thread timer inside the editor's own loop.
#pragma once

#include "container/container_instance.h"
#include "document/content_text.h"
#include "editors/block_editor.h"
#include "tests/support/blocks.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <windows.h>
#include <richedit.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace edtest {

using Step = std::function<bool()>;  // true when done; the next step runs at the next tick

constexpr wchar_t kEditorTitle[] = L"Panelora - Block Editor v3.0";

struct FoundEditor {
    HWND dialog = nullptr;
};

inline BOOL CALLBACK FindEditorWindow(HWND wnd, LPARAM lp) {
    wchar_t title[64] = {};
    GetWindowTextW(wnd, title, 64);
    if (std::wstring(title) != kEditorTitle) return TRUE;
    reinterpret_cast<FoundEditor*>(lp)->dialog = wnd;
    return FALSE;
}

// The editor open on this thread, found through its window (shown or not),
// or null.
inline pn::BlockEditor* Editor() {
    FoundEditor found;
    EnumThreadWindows(GetCurrentThreadId(), FindEditorWindow, reinterpret_cast<LPARAM>(&found));
    return found.dialog ? pn::BlockEditor::FromWindow(found.dialog) : nullptr;
}

// The open editor's controls; all null when none is open.
inline const pn::EditorControls& Ui() {
    static const pn::EditorControls none;
    const pn::BlockEditor* e = Editor();
    return e ? e->controls() : none;
}

inline pn::WorkingCopy& Work() { return Editor()->work(); }

// Runs the editor on `c`'s blocks, owned by `owner`, while the steps run one
// after another from the timer. On saving, `c` takes the edited blocks and
// their content text, as the parameter dialog does with them. Returns 1 when
// the author saved, else 0.
inline int RunEditor(pn::ContainerInstance& c, std::vector<Step> steps, HWND owner = nullptr) {
    std::size_t k = 0;
    std::optional<pn::BlockArray> edited;
    {
        pntest::ModalDriver driver(
            [&] {
                if (k < steps.size() && steps[k]()) ++k;
                return k < steps.size();
            },
            30, 20000);
        edited = pn::RunBlockEditor(owner, c.Blocks);
        ok(!driver.timedOut(), "%s: the editor loop timed out at step %u of %u", pntest::CurrentTest(),
           static_cast<unsigned>(k), static_cast<unsigned>(steps.size()));
    }
    ok(k == steps.size(), "%s: %u of %u steps ran", pntest::CurrentTest(), static_cast<unsigned>(k),
       static_cast<unsigned>(steps.size()));
    ok(Editor() == nullptr, "%s: the editor window was left behind", pntest::CurrentTest());
    if (!edited) return 0;
    c.Blocks = std::move(*edited);
    c.ContentText = pn::SerializeContentText(c.Blocks);
    return 1;
}

// A step that runs `f` once and is done.
inline Step Do(std::function<void()> f) {
    return [f] {
        f();
        return true;
    };
}

inline void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
// For buttons that open a modal window: the step must return so that the next
// one can answer it.
inline Step PostClick(HWND pn::EditorControls::*button) {
    return [button] {
        PostMessageW(Ui().*button, BM_CLICK, 0, 0);
        return true;
    };
}

inline std::wstring Text(HWND wnd) { return pn::WindowText(wnd); }

// Replaces a field's text the way typing does: select all, then characters.
inline void Type(HWND field, const std::wstring& text) {
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_CHAR, VK_BACK, 0);
    for (wchar_t ch : text) SendMessageW(field, WM_CHAR, ch, 0);
}

struct FoundDialog {
    HWND editor;
    HWND found;
};

inline BOOL CALLBACK FindOtherDialog(HWND wnd, LPARAM lp) {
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
inline HWND OtherDialog() {
    FoundDialog d{Ui().Dialog, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOtherDialog, reinterpret_cast<LPARAM>(&d));
    return d.found;
}

inline BOOL CALLBACK CollectText(HWND wnd, LPARAM lp) {
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (std::wstring(cls) == L"Static") *reinterpret_cast<std::wstring*>(lp) += pn::WindowText(wnd);
    return TRUE;
}

inline std::wstring StaticTexts(HWND dialog) {
    std::wstring all;
    EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&all));
    return all;
}

// Waits for a message box, checks its text and answers it.
inline Step Answer(const std::wstring& expectedText, int answer, std::wstring* seen = nullptr) {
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

inline Step WaitClosed() {
    return [] { return OtherDialog() == nullptr; };
}

inline pn::BlockRecord NamedText(const std::wstring& name, const std::wstring& words = L"words") {
    pn::BlockRecord b = pntest::TextBlock(L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 " + words + L"}");
    b.Name = name;
    b.Bg = 0xFFFFFF;
    b.Pad[0] = 1; b.Pad[1] = 2; b.Pad[2] = 3; b.Pad[3] = 4;
    b.BgImgOpacity = 255;
    b.BgImgLayout = 2;
    b.ImgOpacity = 255;
    return b;
}

inline pn::BlockRecord NamedImage(const std::wstring& name, const std::wstring& path = L"") {
    pn::BlockRecord b = NamedText(name);
    b.Kind = 1;
    b.ImgPath = path;
    return b;
}

inline pn::ContainerInstance ContainerOf(std::vector<pn::BlockRecord> blocks) {
    pn::ContainerInstance c;
    c.Blocks = std::move(blocks);
    c.ContentText = L"untouched";
    return c;
}

inline std::wstring Names() {
    std::wstring s;
    for (const auto& b : Work().Blocks) s += (b.Name.empty() ? L"_" : b.Name) + L" ";
    return s;
}

inline std::wstring Label() { return Text(Ui().BlockLabel); }

// The RichEdit's selection as the control reports it.
inline CHARRANGE Selection() {
    CHARRANGE r{};
    SendMessageW(Ui().EditArea, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

inline PARAFORMAT2 Para() {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = 0xFFFFFFFF;
    SendMessageW(Ui().EditArea, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf;
}

inline CHARFORMAT2W Chars() {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = 0xFFFFFFFF;
    SendMessageW(Ui().EditArea, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
}

}  // namespace edtest
