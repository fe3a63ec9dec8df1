#include "document/content_text.h"
#include "document/text_values.h"

namespace pn {
namespace {

// One colour component: "$" and the two characters, read by the number rule,
// so a pair that is not hexadecimal reads as far as its leading hex digits.
std::uint32_t ReadComponent(std::wstring_view pair) {
    std::wstring text(L"$");
    text.append(pair);
    return static_cast<std::uint32_t>(ReadNumber(std::wstring_view(text)));
}

}  // namespace

ColorRef ParseHexColor(std::wstring_view text) {
    const std::wstring_view t = TrimSpaces(text);
    if (t.size() < 6) return 0x00FFFFFFu;  // too short to hold three pairs: white
    const std::uint32_t red = ReadComponent(t.substr(0, 2));
    const std::uint32_t green = ReadComponent(t.substr(2, 2));
    const std::uint32_t blue = ReadComponent(t.substr(t.size() - 2, 2));
    return red + 256u * green + 65536u * blue;
}

std::wstring ColorToHex(ColorRef color) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(6);
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned component = (color >> shift) & 0xFFu;
        out.push_back(kDigits[component >> 4]);
        out.push_back(kDigits[component & 0xFu]);
    }
    return out;
}

}  // namespace pn
