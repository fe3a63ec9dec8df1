// Removing any block of any content leaves exactly the other blocks, in
// order and unchanged, whatever their values hold.
#include "document/content_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring input = pnfuzz::InputText(data, size);
    const pn::BlockArray blocks = pn::ParseContentText(pn::NormalizeContentLineEnds(pn::DecodeContentParameter(input)));
    if (blocks.size() > 64) return 0;  // each removal reads the whole text again
    const std::wstring serialized = pn::SerializeContentText(blocks);
    const int count = static_cast<int>(blocks.size());

    for (int index = -1; index <= count; ++index) {
        const std::wstring removed = pn::RemoveBlockSection(serialized, index);
        if (index < 0 || index >= count) {
            if (removed != serialized) {
                pnfuzz::Fail("removing a missing block changed the text", input, pnfuzz::Printable(serialized),
                             pnfuzz::Printable(removed));
            }
            continue;
        }
        pn::BlockArray rest = blocks;
        rest.erase(rest.begin() + index);
        const std::wstring expected = pn::SerializeContentText(rest);
        if (removed != expected) {
            pnfuzz::Fail("removal text differs", input, pnfuzz::Printable(expected), pnfuzz::Printable(removed));
        }
    }
    return 0;
}
