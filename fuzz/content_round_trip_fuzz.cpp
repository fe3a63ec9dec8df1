// Whatever a parameter text holds, the blocks read from it survive being
// written, stored as a parameter and read again, within the format's stated
// losses.
#include "document/content_text.h"
#include "fuzz/fuzz_support.h"

namespace {

bool HasCapitalTildeN(const std::wstring& s) { return s.find(L"~N") != std::wstring::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring input = pnfuzz::InputText(data, size);
    const std::wstring decoded = pn::DecodeContentParameter(input);
    if (decoded.find(L"~n") != std::wstring::npos) {
        pnfuzz::Fail("decoded text still holds ~n", input, "no ~n", pnfuzz::Printable(decoded));
    }
    const std::wstring loaded = pn::NormalizeContentLineEnds(decoded);
    if (loaded.find(L'\r') != std::wstring::npos || loaded.find(L"~n") != std::wstring::npos) {
        pnfuzz::Fail("normalised text still holds a CR or ~n", input, "LF line ends", pnfuzz::Printable(loaded));
    }

    const pn::BlockArray first = pn::ParseContentText(loaded);
    const std::wstring serialized = pn::SerializeContentText(first);
    pnfuzz::ExpectSameBlocks("serialize then parse changed the blocks", input, first,
                             pn::ParseContentText(serialized));

    // A "~N" typed into a value other than the rich text reads back as a line
    // break: a loss the parameter form accepts. Everything else comes back.
    for (const pn::BlockRecord& b : first) {
        if (HasCapitalTildeN(b.Name) || HasCapitalTildeN(b.ImgPath) || HasCapitalTildeN(b.LinkSub) ||
            HasCapitalTildeN(b.BgImgPath)) {
            return 0;
        }
    }
    const std::wstring again = pn::DecodeContentParameter(pn::EncodeContentParameter(serialized));
    if (again != serialized) {
        pnfuzz::Fail("decode(encode(serialized)) differs", input, pnfuzz::Printable(serialized),
                     pnfuzz::Printable(again));
    }
    pnfuzz::ExpectSameBlocks("the parameter road changed the blocks", input, first,
                             pn::ParseContentText(pn::NormalizeContentLineEnds(again)));
    return 0;
}
