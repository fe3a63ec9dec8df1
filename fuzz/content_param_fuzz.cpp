// Decoding a parameter and reading its blocks in one pass must give what the
// separate steps give: the decoded text, normalised when its line ends need
// it, then read.
#include "document/content_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring parameter = pnfuzz::InputText(data, size);

    const std::wstring decoded = pn::DecodeContentParameter(parameter);
    pn::BlockArray blocks;
    if (!decoded.empty()) {
        blocks = pn::ContentLineEndsNormal(decoded) ? pn::ReadNormalContentBlocks(decoded)
                                                    : pn::ReadNormalContentBlocks(pn::NormalizeContentLineEnds(decoded));
    }

    const pn::DecodedContent got = pn::ReadContentParameter(parameter);
    if (got.Text != decoded) {
        pnfuzz::Fail("the one-pass decoding differs", parameter, pnfuzz::Printable(decoded),
                     pnfuzz::Printable(got.Text));
    }
    pnfuzz::ExpectSameBlocks("the one-pass reading differs", parameter, blocks, got.Blocks);
    return 0;
}
