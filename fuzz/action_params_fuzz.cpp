// How the run-time actions read their parameter texts: keywords, sizes,
// block positions, speed texts, pause lengths and the pause list that the
// automatic scroll walks every period. The first input byte sets the scroll's
// speed and loop flag; the rest is the text.
#include "actions/auto_scroll_params.h"
#include "actions/param_rules.h"
#include "container/auto_scroll_step.h"
#include "document/text_values.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

std::string Num(long long v) { return std::to_string(v); }

void Expect(bool holds, const char* what, const std::wstring& input, const std::string& expected,
            const std::string& actual) {
    if (!holds) pnfuzz::Fail(what, input, expected, actual);
}

// Names chosen to collide: "B" and "b" differ only in case, one name is empty, and "12" and "3"
// look like positions. Tops run from 0 to 540 in steps of 90.
pn::BlockArray Blocks() {
    const wchar_t* const names[] = {L"A", L"B", L"b", L"12", L"", L"Block 5", L"3"};
    pn::BlockArray blocks;
    int top = 0;
    for (const wchar_t* name : names) {
        pn::BlockRecord b;
        b.Name = name;
        b.LayoutTop = top;
        top += 90;
        blocks.push_back(b);
    }
    return blocks;
}

void CheckKeywordsAndSizes(const std::wstring& text) {
    const std::int32_t orientation = pn::OrientationFromKeyword(text);
    // The comparison is exact, so "Horizontal" or a trailing space must give 0.
    Expect(orientation == (text == L"horizontal" ? 1 : 0), "orientation", text, "1 for horizontal only",
           Num(orientation));
    const std::int32_t mode = pn::ScrollbarModeFromKeyword(text);
    Expect(mode >= 0 && mode <= 3, "scroll bar mode", text, "0 ... 3", Num(mode));
    const std::int32_t bar = pn::ScrollbarSizeFromText(text);
    Expect(bar >= 0 && bar <= 100, "scroll bar size", text, "0 ... 100", Num(bar));
    // Any text must land within 0 ... 200, and the empty text must give precisely the default.
    const std::int32_t gap = pn::BlockGapFromText(text);
    Expect(gap >= 0 && gap <= 200 && (!text.empty() || gap == pn::kDefaultBlockGap), "block gap", text,
           "0 ... 200, 8 when empty", Num(gap));
}

void CheckPosition(const pn::BlockArray& blocks, const std::wstring& text) {
    const int index = pn::FindBlockIndex(blocks, text);
    // The first block with exactly this name wins, before the text is considered as a number.
    const auto named = std::find_if(blocks.begin(), blocks.end(), [&](const pn::BlockRecord& b) { return b.Name == text; });
    const std::int32_t n = pn::ReadNumber(text);
    // A name beats a position: "3" gives index 6, the block so named, not index 3. "5" names no
    // block and gives index 5; a number outside 0 ... 6 gives -1.
    const int expected = named != blocks.end() ? static_cast<int>(named - blocks.begin())
                         : n >= 0 && n < static_cast<std::int32_t>(blocks.size()) ? n : -1;
    Expect(index == expected, "block position", text, Num(expected), Num(index));
}

void CheckSpeedAndPause(const std::wstring& text) {
    const float value = pn::ReadSpeedParameter(text);
    const std::int32_t speed = pn::AutoSpeedFromText(text);
    Expect(speed >= 1 && speed <= 70, "stored speed", text, "1 ... 70 tenths", Num(speed));
    // Only values already in range have an exact expected result; for NaN and the rest, the range
    // check above is all that is asked.
    if (!std::isnan(value) && value >= 0.1f && value <= 7.0f) {
        // Adding 0.5 and truncating rounds to the nearest tenth: 2.5 becomes 25.5 and then 25,
        // while 0.25 becomes 3.0 and then 3.
        const auto tenths = static_cast<std::int32_t>(static_cast<double>(value) * 10.0 + 0.5);
        Expect(speed == tenths, "speed within range not kept", text, Num(tenths), Num(speed));
    }
    const std::int32_t pause = pn::PauseMsFromText(text);
    const std::int32_t n = pn::ReadNumber(pn::TrimSpaces(text));
    // Negative numbers count as no pause, so -5 must give 0.
    Expect(pause == std::max(n, 0), "pause length", text, Num(std::max(n, 0)), Num(pause));
    const bool flag = pn::AutoScrollFlagFromText(text);
    // The flag tests the number before any clamping: -5 sets it although the pause length for the
    // same text is 0.
    Expect(flag == (n != 0), "loop or hide-bar flag", text, Num(n != 0), Num(flag));
}

// The blocks the list names, up to its first blank entry.
std::set<int> Named(const pn::BlockArray& blocks, std::wstring_view list) {
    std::set<int> out;
    for (;;) {
        const std::size_t comma = list.find(L',');
        const std::wstring_view field = pn::TrimSpaces(list.substr(0, comma));
        // A blank entry ends the list, not just itself: "A,,B" yields only block 0.
        if (field.empty()) break;
        const int index = pn::FindBlockIndex(blocks, field);
        // Unknown names are skipped and the walk goes on; the set merges a block listed twice.
        if (index >= 0) out.insert(index);
        if (comma == std::wstring_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

void CheckPauseList(const pn::BlockArray& blocks, const std::wstring& list, std::uint8_t control) {
    pn::AutoScrollTrack track;
    track.range = 640;
    track.client = 200;
    track.blocks = &blocks;
    track.pauseList = list;
    track.pauseMs = 1000;
    // The furthest forward position, 640 - 200 = 440, where the last screenful is in view.
    const std::int32_t limit = track.range - track.client;
    pn::AutoScrollState s;
    s.scrolling = true;
    // The top bit picks looping, while the speed uses the whole byte: 0x85 is 133, so it loops at
    // 10 + 133 % 61 = 21 tenths.
    s.loop = (control & 0x80) != 0;
    s.speed = 10 + control % 61;  // at least a pixel a period
    const std::set<int> named = Named(blocks, list);
    std::set<std::int32_t> targets;
    // A block starting beyond the limit can only be reached at the limit, so the tops 450 and 540
    // both become the target 440.
    for (int i : named) targets.insert(std::min(blocks[static_cast<std::size_t>(i)].LayoutTop, limit));

    // Forward to the end: at most one pause per target, each 50 periods.
    const int periods = s.loop ? 400 : limit + 50 * static_cast<int>(blocks.size()) + 10;
    // 20 ms frames on a microsecond clock far from its start.
    std::int64_t now = std::int64_t{1} << 50;
    // The clock starts before the first step, so the first frame already sees one full period
    // elapsed.
    pn::StartAutoScrollClock(s, now);
    for (int i = 0; i < periods && s.scrolling; ++i) {
        now += std::int64_t{pn::kAutoScrollPeriodMs} * 1000;
        const std::int32_t moved = pn::AutoScrollFrame(s, track, now);
        // A looping scroll runs through the whole content before wrapping, up to 639; a single
        // pass must not go beyond 440.
        const std::int32_t high = s.loop ? track.range - 1 : limit;
        Expect(s.position >= 0 && s.position <= high, "position left the content", list, "0 ... " + Num(high),
               Num(s.position));
        // A result of 1 is taken as a pause beginning, and the position at that moment must be one
        // of the targets.
        if (moved == 1)
            Expect(targets.count(s.position) == 1, "paused where the list names no block", list,
                   "a named block's start", Num(s.position));
    }
    // A single pass gets 440 + 50 * 7 + 10 = 800 periods, enough for the slowest speed with a
    // pause at each of the seven blocks. A looping scroll has no end to check.
    if (!s.loop) Expect(!s.scrolling, "the scroll never reached its end", list, "stopped", "at " + Num(s.position));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The control byte is required; a single byte is still a useful input, as it tests the empty
    // text.
    if (size == 0) return 0;
    const std::wstring text = pnfuzz::InputText(data + 1, size - 1);
    // Built once and shared by all runs; the checks take it as const, so one input cannot affect
    // the next.
    static const pn::BlockArray blocks = Blocks();
    CheckKeywordsAndSizes(text);
    CheckPosition(blocks, text);
    CheckSpeedAndPause(text);
    CheckPauseList(blocks, text, data[0]);
    return 0;
}
