// Decoding a parameter and reading its blocks in one pass must give what the
// separate steps give: the decoded text, normalised when its line ends need
// it, then read. The rich texts it gives point into the decoded text when
// that was read as it stands, and stay readable after the text is dropped.
#include "document/content_text.h"
#include "fuzz/fuzz_support.h"

#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring parameter = pnfuzz::InputText(data, size);

    const std::wstring decoded = pn::DecodeContentParameter(parameter);
    const bool normal = pn::ContentLineEndsNormal(decoded);
    pn::BlockArray blocks;
    if (!decoded.empty()) {
        blocks = normal ? pn::ReadNormalContentBlocks(decoded)
                        : pn::ReadNormalContentBlocks(pn::NormalizeContentLineEnds(decoded));
    }

    pn::DecodedContent got = pn::ReadContentParameter(parameter);
    if (got.Text != decoded) {
        pnfuzz::Fail("the one-pass decoding differs", parameter, pnfuzz::Printable(decoded),
                     pnfuzz::Printable(got.Text));
    }
    pnfuzz::ExpectSameBlocks("the one-pass reading differs", parameter, blocks, got.Blocks);
    const std::wstring_view text = got.Text;
    for (std::size_t i = 0; i < got.Blocks.size() && i < blocks.size(); ++i) {
        const pn::TextSlice& rtf = got.Blocks[i].RTF;
        if (rtf != blocks[i].RTF) {
            pnfuzz::Fail("a rich text differs", parameter, pnfuzz::Printable(blocks[i].RTF), pnfuzz::Printable(rtf));
        }
        // Only the default rich text of a block without one is its own.
        const bool shared = rtf.source() == got.Text.source();
        if (normal && !rtf.empty() && !shared && rtf != L"{\\rtf1\\ansi }") {
            pnfuzz::Fail("a rich text was copied", parameter, "a slice of the decoded text", pnfuzz::Printable(rtf));
        }
        if (shared && (rtf.data() < text.data() || rtf.data() + rtf.size() > text.data() + text.size())) {
            pnfuzz::Fail("a rich text points outside the decoded text", parameter, pnfuzz::Printable(text),
                         pnfuzz::Printable(rtf));
        }
    }
    // The blocks keep what they point into (the sanitizer sees a dangling one).
    const pn::BlockArray kept = std::move(got.Blocks);
    got = pn::DecodedContent();
    pnfuzz::ExpectSameBlocks("a rich text did not outlive its text", parameter, blocks, kept);
    return 0;
}
