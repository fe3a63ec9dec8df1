/*
 * Moves RTF into and out of a RichEdit window through the control's streaming messages. Going in,
 * the text has its group depth limited, is turned into bytes and is handed over piece by piece by
 * a callback. Coming out, a second callback gathers bytes in a growing buffer, which is then
 * converted back to wide text. The state of a transfer is a local struct whose address travels as
 * the cookie, valid because SendMessageW returns only once streaming has ended.
 */
#include "document/rtf_stream.h"

#include "document/ansi_text.h"
#include "document/rtf_depth.h"

#include <richedit.h>

#include <cstring>
#include <new>
#include <vector>

namespace pn {

const wchar_t kEmptyRtf[] = L"{\\rtf1\\ansi }";

namespace {

constexpr std::size_t kOutChunk = 8192;

struct StreamInState {
    const char* data;
    std::size_t length;
    std::size_t position;
};

struct StreamOutState {
    std::vector<char> buffer;  // its size is the capacity
    std::size_t received = 0;
};

DWORD CALLBACK StreamInCallback(DWORD_PTR cookie, LPBYTE dest, LONG wanted, LONG* delivered) noexcept {
    auto* s = reinterpret_cast<StreamInState*>(cookie);
    std::size_t n = s->length - s->position;
    // A negative count would turn into a huge size_t below and lift the limit on the copy.
    if (wanted < 0) wanted = 0;
    if (n > static_cast<std::size_t>(wanted)) n = static_cast<std::size_t>(wanted);
    if (n > 0) {
        std::memcpy(dest, s->data + s->position, n);
        s->position += n;
    }
    *delivered = static_cast<LONG>(n);
    // The end of the data is told by delivering 0 bytes, not by this result: 10000 bytes asked for
    // 4096 at a time go as 4096, 4096, 1808, then 0.
    return 0;
}

DWORD CALLBACK StreamOutCallback(DWORD_PTR cookie, LPBYTE src, LONG count, LONG* taken) noexcept {
    auto* s = reinterpret_cast<StreamOutState*>(cookie);
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Grown before it fills, so the terminating zero always has room.
    if (s->received + n >= s->buffer.size()) {
        try {
            // With 8000 bytes held in 8192, 192 more would leave no spare byte, so the size
            // becomes 8192 + 192 + 8192 = 16576.
            s->buffer.resize(s->buffer.size() + n + kOutChunk);
        } catch (...) {
            *taken = 0;
            return 1;  // stops the control; what arrived so far is kept
        }
    }
    if (n > 0) std::memcpy(s->buffer.data() + s->received, src, n);
    s->received += n;
    *taken = static_cast<LONG>(n);
    return 0;
}

}  // namespace

void StreamRtfIn(HWND wnd, std::wstring_view text) {
    if (!wnd || text.empty()) return;
    const std::wstring rtf = LimitRtfGroupDepth(text);
    // RichEdit reads RTF as bytes.
    std::string bytes;
    try {
        bytes = ToAnsi(rtf);
    } catch (...) {
        return;
    }
    if (bytes.empty()) return;

    StreamInState state{bytes.data(), bytes.size(), 0};
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
    es.pfnCallback = StreamInCallback;
    // SF_RTF alone: the whole content is replaced, not the selection.
    SendMessageW(wnd, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
    // The layout measures text heights through EN_REQUESTRESIZE; nothing else
    // is reported.
    SendMessageW(wnd, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
}

void SetEditorRtf(HWND wnd, std::wstring_view rtf) {
    if (!wnd) return;
    // StreamRtfIn ignores empty text and would leave the old content standing, so an empty
    // document is streamed to clear it.
    StreamRtfIn(wnd, rtf.empty() ? std::wstring_view(kEmptyRtf) : rtf);
    // Wrap at the window's width.
    SendMessageW(wnd, EM_SETTARGETDEVICE, 0, 0);
}

std::wstring StreamRtfOut(HWND wnd) {
    if (!wnd) return kEmptyRtf;
    StreamOutState state;
    try {
        state.buffer.assign(kOutChunk, '\0');
    } catch (...) {
        return kEmptyRtf;
    }
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
    es.pfnCallback = StreamOutCallback;
    SendMessageW(wnd, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
    if (state.received == 0) return kEmptyRtf;
    // In range because the callback keeps received below the buffer's size, even when growing
    // fails.
    state.buffer[state.received] = '\0';
    std::wstring out = FromAnsi(std::string_view(state.buffer.data(), state.received));
    return out.empty() ? std::wstring(kEmptyRtf) : out;
}

}  // namespace pn
