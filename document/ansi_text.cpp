#include "document/ansi_text.h"

#include <windows.h>

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define PN_SCAN_SSE2 1
#endif

namespace pn {
namespace {

// The length of a host string, which may be a content parameter of many
// megabytes. Sixteen bytes are compared at a time from an aligned address,
// so no load reaches past the page that holds the terminating NUL.
std::size_t HostStringLength(const char* text) {
#if PN_SCAN_SSE2
    const auto start = reinterpret_cast<std::uintptr_t>(text);
    const std::uintptr_t aligned = start & ~static_cast<std::uintptr_t>(15);
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_load_si128(reinterpret_cast<const __m128i*>(aligned));
    // The bytes before the text in its first block are not part of it.
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, zero))) >> (start - aligned);
    if (mask) return static_cast<std::size_t>(std::countr_zero(mask));
    for (std::uintptr_t at = aligned + 16;; at += 16) {
        const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(at));
        mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, zero)));
        if (mask) return static_cast<std::size_t>(at - start) + static_cast<std::size_t>(std::countr_zero(mask));
    }
#else
    return std::strlen(text);
#endif
}

}  // namespace

std::string ToAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    const int wide = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring FromAnsi(std::string_view text) {
    if (text.empty()) return {};
    const int bytes = static_cast<int>(text.size());
    // No code page gives more UTF-16 units than it has bytes, so one call
    // into a buffer of that size converts a large text in one pass instead
    // of two (the first only to learn the size).
    std::wstring out(text.size(), L'\0');
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, out.data(), bytes);
    if (wide <= 0) return {};
    out.resize(static_cast<std::size_t>(wide));
    return out;
}

std::wstring FromAnsi(const char* text) {
    return text ? FromAnsi(std::string_view(text, HostStringLength(text))) : std::wstring();
}

}  // namespace pn
