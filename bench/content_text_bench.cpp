// Reading and writing content texts of 10 to 10,000 blocks of RichEdit-sized
// RTF: the times, how they grow, the speed-up over the literal reader and the
// reading speed against a plain memchr scan of the same text.
#include "document/content_check.h"
#include "document/content_text.h"
#include "tests/support/literal_content_text.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// About 1 KB of what the RichEdit control writes for a short formatted text.
std::wstring RichEditRtf(int i) {
    const std::wstring n = std::to_wstring(i);
    std::wstring rtf =
        L"{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Segoe UI;}"
        L"{\\f1\\fswiss\\fprq2\\fcharset0 Calibri;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        L"{\\colortbl ;\\red0\\green0\\blue0;\\red31\\green73\\blue125;\\red192\\green80\\blue77;}\r\n"
        L"{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        L"\\pard\\sa200\\sl276\\slmult1\\qc\\cf2\\b\\f1\\fs32 Section " + n + L"\\b0\\par\r\n"
        L"\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs20 This block holds the text of item " + n +
        L", written with a few words in \\i italics\\i0 , some in \\b bold\\b0  and a \\cf3 coloured\\cf1  phrase, "
        L"so that the reader sees a realistic mix of control words and plain text.\\par\r\n"
        L"{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\sa200\\sl276"
        L"\\slmult1 First point of the list\\par\r\n"
        L"{\\pntext\\f2\\'B7\\tab}Second point, a little longer than the first one\\par\r\n"
        L"{\\pntext\\f2\\'B7\\tab}Third point\\par\r\n"
        L"\\pard\\sa200\\sl276\\slmult1 A closing paragraph with \\'e9t\\'e9 and \\'fc accents, long enough to "
        L"wrap over two lines in a narrow block of a scrolling container.\\par\r\n}\r\n";
    return rtf;
}

pn::BlockArray MakeBlocks(int count) {
    pn::BlockArray blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pn::BlockRecord b = pn::DefaultBlock(i);
        b.Name = L"Item" + std::to_wstring(i);
        b.BorderW = i % 3;
        b.Bg = 0x00F0E0D0u + static_cast<unsigned>(i % 16);
        if (i % 5 == 4) {
            b.Kind = 1;
            b.ImgPath = L"C:\\Publications\\Images\\picture" + std::to_wstring(i) + L".png";
            b.ImgLayout = 1;
        } else {
            b.RTF = RichEditRtf(i);
        }
        blocks.push_back(b);
    }
    return blocks;
}

// Seconds per call: the best of five batches, each long enough to time.
double SecondsPerCall(const std::function<void()>& fn) {
    int batch = 1;
    double best = 1e30;
    for (int round = 0; round < 5;) {
        const auto start = Clock::now();
        for (int k = 0; k < batch; ++k) fn();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds < 0.05 && batch < (1 << 20)) {
            batch *= 2;
            continue;
        }
        if (seconds / batch < best) best = seconds / batch;
        ++round;
    }
    return best;
}

volatile std::size_t g_sink;

}  // namespace

int main() {
#if defined(__GLIBC__)
    // glibc returns blocks above its mmap threshold (at most 32 MB) to the
    // kernel on every free, so each call on the 10,000 block text would pay
    // fresh page faults that the smaller texts, served from the heap, do not.
    // Keeping freed memory in the heap measures every size alike.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::printf("(glibc: freed memory kept in the heap, no mmap per call)\n");
#endif
    std::printf("%8s %12s %12s %12s %12s %12s\n", "blocks", "text chars", "parse ms", "serialize ms", "parse/memchr",
                "check ms");
    double parse1000 = 0, parse10000 = 0, ser1000 = 0, ser10000 = 0;
    std::wstring text1000;
    for (int count : {10, 100, 1000, 10000}) {
        const pn::BlockArray blocks = MakeBlocks(count);
        const std::wstring text = pn::SerializeContentText(blocks);
        const pn::BlockArray check = pn::ParseContentText(text);
        if (check.size() != blocks.size()) {
            std::printf("read %zu blocks of %d\n", check.size(), count);
            return 1;
        }
        const double parse = SecondsPerCall([&] { g_sink = pn::ParseContentText(text).size(); });
        const double serialize = SecondsPerCall([&] { g_sink = pn::SerializeContentText(blocks).size(); });
        // A scan for a byte the text never holds reads every byte once.
        const double scan = SecondsPerCall([&] {
            g_sink = std::memchr(text.data(), 0xFF, text.size() * sizeof(wchar_t)) != nullptr;
        });
        // The author's reasons are looked for once per load, beside the parse.
        const double checked = SecondsPerCall([&] { g_sink = pn::CheckContentText(text).Items.size(); });
        std::printf("%8d %12zu %12.3f %12.3f %11.1fx %12.3f\n", count, text.size(), parse * 1e3, serialize * 1e3,
                    parse / scan, checked * 1e3);
        if (count == 1000) {
            parse1000 = parse, ser1000 = serialize;
            text1000 = text;
        }
        if (count == 10000) parse10000 = parse, ser10000 = serialize;
    }
    const double parseGrowth = parse10000 / (10 * parse1000);
    const double serGrowth = ser10000 / (10 * ser1000);
    std::printf("growth t(10000) / (10 x t(1000)): parse %.2f, serialize %.2f (linear when <= 1.5: %s)\n",
                parseGrowth, serGrowth, parseGrowth <= 1.5 && serGrowth <= 1.5 ? "yes" : "NO");

    // The literal reader searches the whole text once per field of every
    // block. Its block count is timed whole; its field reading, which costs
    // the same for every block give or take the position of the section, is
    // timed on 50 evenly spaced blocks and scaled to all 1,000.
    const int sample = 50;
    const auto start = Clock::now();
    const int literalCount = pnlit::CountBlockSections(text1000);
    const double countSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto fieldsStart = Clock::now();
    for (int k = 0; k < sample; ++k) g_sink = pnlit::ReadBlock(text1000, k * (literalCount / sample)).RTF.size();
    const double fieldSeconds = std::chrono::duration<double>(Clock::now() - fieldsStart).count();
    const double literal = countSeconds + fieldSeconds * literalCount / sample;
    std::printf("literal reader at 1000 blocks: %.0f ms (count %.0f ms + fields of %d blocks scaled); "
                "one-pass reader %.3f ms; speed-up %.0fx\n",
                literal * 1e3, countSeconds * 1e3, sample, parse1000 * 1e3, literal / parse1000);
    return 0;
}
