// The one-pass reader must read every text exactly as the literal reader
// does: the same block count, the same records, the same single fields. The
// reasons given for a text speak of the blocks the reader reads, by the
// names it reads.
#include "document/content_check.h"
#include "document/content_text.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const wchar_t* kKeys[] = {L"Name", L"RTF", L"Bg", L"BgImgPath", L"Pad", L"Version", L"", L"Name="};
constexpr const wchar_t* kSections[] = {L"Block0", L"Block1", L"Meta", L"Block10"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = pnfuzz::InputText(data, size);

    const int count = pn::CountBlockSections(text);
    const int literalCount = pnlit::CountBlockSections(text);
    if (count != literalCount) {
        pnfuzz::Fail("CountBlockSections differs", text, std::to_string(literalCount), std::to_string(count));
    }
    pnfuzz::ExpectSameBlocks("ParseContentText differs from the literal reader", text, pnlit::ParseContentText(text),
                             pn::ParseContentText(text));
    // What content loading reads: the normalised text, without the reader's
    // own look for line ends.
    const std::wstring loaded = pn::NormalizeContentLineEnds(text);
    const pn::BlockArray blocks = pn::ReadNormalContentBlocks(loaded);
    pnfuzz::ExpectSameBlocks("reading a normalised text differs from the literal reader", loaded,
                             pnlit::ParseContentText(loaded), blocks);

    const pn::ContentFindings found = pn::CheckContentText(text);
    if (found.Items.size() > pn::kMaxContentFindings)
        pnfuzz::Fail("more findings listed than the list holds", text, std::to_string(pn::kMaxContentFindings),
                     std::to_string(found.Items.size()));
    for (const pn::ContentFinding& f : found.Items) {
        if (f.Block >= static_cast<int>(blocks.size()))
            pnfuzz::Fail("a finding names a block the reader does not read", text,
                         "below " + std::to_string(blocks.size()), std::to_string(f.Block));
        if (f.Block >= 0 && f.Name != blocks[static_cast<std::size_t>(f.Block)].Name)
            pnfuzz::Fail("a finding names its block otherwise than the reader", text,
                         pnfuzz::Printable(blocks[static_cast<std::size_t>(f.Block)].Name), pnfuzz::Printable(f.Name));
    }

    for (const wchar_t* section : kSections) {
        for (const wchar_t* key : kKeys) {
            const std::wstring got = pn::GetBlockField(text, section, key, L"<default>");
            const std::wstring want = pnlit::GetBlockField(text, section, key, L"<default>");
            if (got != want) {
                pnfuzz::Fail("GetBlockField differs", text,
                             pnfuzz::Printable(std::wstring(section) + L"/" + key + L" = " + want),
                             pnfuzz::Printable(got));
            }
        }
    }
    return 0;
}
