// RTF into and out of real RichEdit windows through the stream messages.
#include "document/rtf_stream.h"
#include "host/module_state.h"
#include "tests/support/check.h"
#include "tests/support/wine_support.h"

#include <richedit.h>

#include <string>

namespace {

// A multi-line RichEdit window, destroyed with the object.
class TextWindow {
public:
    // The RICHEDIT50W class exists only once its library is loaded, so EnsureRichEditLoaded has to
    // run before CreateWindowExW. If creation fails, wnd_ stays null and the destructor skips it.
    explicit TextWindow(int width = 300) {
        pn::EnsureRichEditLoaded();
        wnd_ = CreateWindowExW(0, L"RICHEDIT50W", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | ES_MULTILINE, 20, 20,
                               width, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TextWindow() {
        if (wnd_) DestroyWindow(wnd_);
    }
    // The object owns its window; a copy would call DestroyWindow on the same handle a second
    // time.
    TextWindow(const TextWindow&) = delete;
    TextWindow& operator=(const TextWindow&) = delete;
    HWND get() const { return wnd_; }
    std::wstring text() const {
        // GetWindowTextLengthW does not count the terminating NUL, so the buffer is one character
        // longer. GetWindowTextW returns the count it copied without the NUL, and resizing to that
        // count drops the spare character.
        std::wstring t(static_cast<size_t>(GetWindowTextLengthW(wnd_)) + 1, L'\0');
        t.resize(static_cast<size_t>(GetWindowTextW(wnd_, &t[0], static_cast<int>(t.size()))));
        return t;
    }

private:
    HWND wnd_ = nullptr;
};

}  // namespace

TEST(rtf_longer_than_one_buffer_comes_out_whole) {
    TextWindow in, back;
    if (!ok(in.get() && back.get(), "RichEdit windows not created\n")) return;
    std::wstring body;
    // The words word0 to word2999, each with its space, make 60 + 630 + 7200 + 18000 = 25890
    // characters, so the text alone is longer than the 3 * 8192 = 24576 checked below. ENDMARK
    // comes last, so losing the final piece of the stream shows.
    for (int i = 0; i < 3000; ++i) body += L"word" + std::to_wstring(i) + L" ";
    body += L"ENDMARK";
    pn::StreamRtfIn(in.get(), L"{\\rtf1\\ansi " + body + L"}");

    const std::wstring out = pn::StreamRtfOut(in.get());
    ok(out.size() > 3 * 8192, "streamed out %u characters, expected more than %d\n", (unsigned)out.size(), 3 * 8192);
    ok(out.find(L"ENDMARK") != std::wstring::npos && out.compare(0, 6, L"{\\rtf1") == 0,
       "the end of the text is missing from %u characters starting '%s'\n", (unsigned)out.size(),
       pntest::Show(out.substr(0, 20)).c_str());
    // Streamed back in, it is the same text.
    pn::StreamRtfIn(back.get(), out);
    // Both windows are compared with each other and with the written body. The body has no
    // paragraph breaks, so the window text can equal it exactly.
    ok(back.text() == in.text() && in.text() == body, "round trip: %u characters back, %u in, %u written\n",
       (unsigned)back.text().size(), (unsigned)in.text().size(), (unsigned)body.size());
}

TEST(stream_in_replaces_the_content_and_the_event_mask) {
    struct Case {
        const char* name;
        const wchar_t* rtf;
        const wchar_t* expectedText;  // the previous text stays for a no-op
        LRESULT expectedMask;
    };
    // This mask differs from ENM_REQUESTRESIZE, so a mask replaced by the stream can be told from
    // one left alone.
    const LRESULT before = ENM_CHANGE | ENM_SELCHANGE | ENM_LINK;
    const Case cases[] = {
        {"plain RTF", L"{\\rtf1\\ansi Hello}", L"Hello", ENM_REQUESTRESIZE},
        {"ANSI escape", L"{\\rtf1\\ansi caf\\'e9}", L"caf\u00e9", ENM_REQUESTRESIZE},
        {"characters beyond ASCII as text", L"{\\rtf1\\ansi caf\u00e9}", L"caf\u00e9", ENM_REQUESTRESIZE},
        {"empty RTF is no operation", L"", L"previous", before},
    };
    for (const Case& k : cases) {
        TextWindow w;
        // Earlier text and an earlier mask are in place before the stream. The RTF cases must
        // remove both, while the empty case must keep both.
        SetWindowTextW(w.get(), L"previous");
        SendMessageW(w.get(), EM_SETEVENTMASK, 0, before);
        pn::StreamRtfIn(w.get(), k.rtf);
        ok(w.text() == k.expectedText, "%s: text '%s', expected '%s'\n", k.name, pntest::Show(w.text()).c_str(),
           pntest::Show(std::wstring(k.expectedText)).c_str());
        const LRESULT mask = SendMessageW(w.get(), EM_GETEVENTMASK, 0, 0);
        ok(mask == k.expectedMask, "%s: event mask %#lx, expected %#lx\n", k.name, (long)mask, (long)k.expectedMask);
    }
}

TEST(editor_variant_shows_an_empty_document_and_wraps) {
    // The window is only 120 wide, so that the twelve words used below cannot fit on one line once
    // wrapping is on.
    TextWindow w(120);
    SetWindowTextW(w.get(), L"previous");
    // Here empty RTF clears the control, whereas the same text given to StreamRtfIn leaves the
    // previous content in place.
    pn::SetEditorRtf(w.get(), L"");
    ok(w.text().empty(), "SetEditorRtf with empty RTF left '%s'\n", pntest::Show(w.text()).c_str());

    // No wrapping first, then the editor's text: it wraps at the window width.
    SendMessageW(w.get(), EM_SETTARGETDEVICE, 0, 1);
    const std::wstring line = L"{\\rtf1\\ansi one two three four five six seven eight nine ten eleven twelve}";
    pn::StreamRtfIn(w.get(), line);
    // This count must be taken before SetEditorRtf. Being 1, it shows that StreamRtfIn leaves
    // wrapping off, so the larger count afterwards comes from SetEditorRtf itself and not from the
    // text or the width.
    const LRESULT unwrapped = SendMessageW(w.get(), EM_GETLINECOUNT, 0, 0);
    pn::SetEditorRtf(w.get(), line);
    const LRESULT wrapped = SendMessageW(w.get(), EM_GETLINECOUNT, 0, 0);
    ok(unwrapped == 1 && wrapped > 1, "line count %ld unwrapped, %ld after SetEditorRtf; expected 1 and more\n",
       (long)unwrapped, (long)wrapped);
    const LRESULT mask = SendMessageW(w.get(), EM_GETEVENTMASK, 0, 0);
    ok(mask == ENM_REQUESTRESIZE, "SetEditorRtf event mask %#lx\n", (long)mask);
}

TEST(stream_out_without_a_window_or_content) {
    // With no window to ask, the result is the constant kEmptyRtf. The last check in this test
    // needs a different text, which separates this fallback from a real stream of an empty
    // control.
    ok(pn::StreamRtfOut(nullptr) == pn::kEmptyRtf, "null window: '%s'\n",
       pntest::Show(pn::StreamRtfOut(nullptr)).c_str());
    pn::StreamRtfIn(nullptr, L"{\\rtf1\\ansi x}");  // must simply return
    pn::SetEditorRtf(nullptr, L"");

    // An empty control writes its own document, which is returned as it is.
    TextWindow w;
    const std::wstring out = pn::StreamRtfOut(w.get());
    ok(out.compare(0, 6, L"{\\rtf1") == 0 && out != pn::kEmptyRtf,
       "empty window gave '%s', expected the control's own RTF\n", pntest::Show(out).c_str());
}
