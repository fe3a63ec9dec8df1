/*
 * Reads action parameters as settings, words the reasons shown when a text is not taken as
 * written, and picks the block that navigation goes to. The readers and the reason functions are
 * separate passes over the same text: a reason only describes a fallback or limit applied
 * elsewhere, so a changed keyword, default or range has to be changed on both sides. An empty
 * result means there is nothing to report. Nothing here keeps state between calls, and the
 * navigation functions return an index into the list they are given.
 */
#include "actions/param_rules.h"

#include "document/text_values.h"

#include <algorithm>

namespace pn {

std::int32_t OrientationFromKeyword(std::wstring_view keyword) { return keyword == L"horizontal" ? 1 : 0; }

std::int32_t ScrollbarModeFromKeyword(std::wstring_view keyword) {
    if (keyword == L"none") return 0;
    if (keyword == L"horizontal") return 1;
    if (keyword == L"both") return 3;
    return 2;  // "vertical", and every empty or misspelt text
}

std::int32_t ScrollbarSizeFromText(std::wstring_view text) { return std::clamp(ReadNumber(text), 0, 100); }

std::int32_t BlockGapFromText(std::wstring_view text) {
    // Tested before reading, because a text without a number reads as 0: empty gives 8, while
    // "abc" gives 0 and "500" gives 200.
    if (text.empty()) return kDefaultBlockGap;
    return std::clamp(ReadNumber(text), 0, 200);
}

namespace {

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// ScrollWordReason spells out this list and the horizontal one in its message, so a new word
// belongs in both places.
bool IsVerticalWord(std::wstring_view k) {
    return k == L"top" || k == L"bottom" || k == L"up" || k == L"down" || k == L"pageup" || k == L"pagedown";
}

bool IsHorizontalWord(std::wstring_view k) {
    return k == L"left" || k == L"right" || k == L"lineleft" || k == L"lineright" || k == L"pageleft" ||
           k == L"pageright";
}

}  // namespace

std::wstring OrientationReason(std::wstring_view keyword, std::wstring_view typed) {
    if (keyword.empty() || keyword == L"vertical" || keyword == L"horizontal") return {};
    return L"orientation " + Quoted(typed) + L" is neither \"Vertical\" nor \"Horizontal\": the container is vertical";
}

std::wstring ScrollbarModeReason(std::wstring_view keyword, std::wstring_view typed) {
    // "vertical" must be listed here although ScrollbarModeFromKeyword reaches it by falling
    // through; otherwise a correct word would be reported.
    if (keyword.empty() || keyword == L"none" || keyword == L"horizontal" || keyword == L"vertical" ||
        keyword == L"both")
        return {};
    return L"scroll bars " + Quoted(typed) +
           L" is none of \"None\", \"Horizontal\", \"Vertical\", \"Both\": read as \"Vertical\"";
}

std::wstring NumberReason(std::wstring_view what, std::wstring_view text, std::int32_t lo, std::int32_t hi,
                          std::wstring_view zero) {
    if (text.empty()) return {};
    const std::wstring means = zero.empty() ? std::wstring() : L", " + std::wstring(zero);
    // Comes before the range tests, which would otherwise judge the 0 that such a text reads as.
    // Only this message carries the `zero` explanation.
    if (!HasNumber(text)) return std::wstring(what) + L" " + Quoted(text) + L" is not a number: read as 0" + means;
    const std::int32_t n = ReadNumber(text);
    if (n < lo)
        return std::wstring(what) + L" " + Quoted(text) + L" is below " + ToDecimal(lo) + L": taken as " +
               ToDecimal(lo);
    if (n > hi)
        return std::wstring(what) + L" " + Quoted(text) + L" is above " + ToDecimal(hi) + L": taken as " +
               ToDecimal(hi);
    return {};
}

std::wstring ShowHideReason(std::wstring_view keyword, std::wstring_view typed) {
    if (keyword.empty() || keyword == L"hide" || keyword == L"show") return {};
    return Quoted(typed) + L" is neither \"Show\" nor \"Hide\": the block is shown";
}

std::wstring BlockChoiceReason(const BlockArray& blocks, std::wstring_view text, std::wstring_view untaken) {
    // An exact, case-sensitive name wins over an index, so a block named "7" is found by name even
    // among three blocks.
    for (const BlockRecord& b : blocks)
        if (b.Name == text) return {};
    const std::wstring none = L"no block is named " + Quoted(text);
    // Must return before the code below, which names the last index and reads blocks[0].
    if (blocks.empty()) return none + L" (the container has no blocks): " + std::wstring(untaken);
    const std::int32_t n = ReadNumber(text);
    const std::wstring last = ToDecimal(static_cast<std::int64_t>(blocks.size()) - 1);
    if (HasNumber(text)) {
        // With three blocks, "2" is accepted silently, while "5" is reported against the range 0
        // to 2.
        if (n >= 0 && static_cast<std::size_t>(n) < blocks.size()) return {};
        return none + L", and " + ToDecimal(n) + L" is no block's index (0 to " + last + L"): " + std::wstring(untaken);
    }
    return none + L", and a text without a number reads as index 0: block 0 " + Quoted(blocks[0].Name) +
           L" is taken instead";
}

std::wstring ScrollWordReason(bool vertical, std::wstring_view keyword, std::wstring_view typed, std::int32_t limit) {
    if (keyword.empty()) return {};
    const std::wstring what = vertical ? L"vertical position " : L"horizontal position ";
    const std::wstring start = vertical ? L"0, the top" : L"0, the left end";
    if (vertical ? IsVerticalWord(keyword) : IsHorizontalWord(keyword)) return {};
    // Tested before the number check, so that "left" given as a vertical position is explained as
    // a word of the other axis, not as an unknown one.
    if (vertical ? IsHorizontalWord(keyword) : IsVerticalWord(keyword))
        return what + Quoted(typed) + L" is a word of the " + (vertical ? L"horizontal" : L"vertical") +
               L" position: read as " + start;
    if (!HasNumber(keyword))
        return what + Quoted(typed) + L" is no number and none of " +
               (vertical ? L"top, bottom, up, down, pageup, pagedown"
                         : L"left, right, lineleft, lineright, pageleft, pageright") +
               L": read as " + start;
    const std::int32_t n = ReadNumber(keyword);
    if (n < 0) return what + Quoted(typed) + L" is below 0: the view goes to 0";
    // With a limit of 180, "250" is reported as going to 180 and "180" gives no reason.
    if (n > limit)
        return what + Quoted(typed) + L" is beyond the end, " + ToDecimal(limit) + L": the view goes to " +
               ToDecimal(limit) + (limit == 0 ? L" (the content fits: it does not scroll this way)" : L"");
    return {};
}

int NextBlockTarget(const std::vector<NavStop>& stops, std::int32_t position) {
    // Widened to 64 bits so that adding the tolerance cannot overflow near the largest position.
    const std::int64_t beyond = static_cast<std::int64_t>(position) + kNavigationTolerance;
    int firstVisible = -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i].hidden) continue;
        if (firstVisible < 0) firstVisible = static_cast<int>(i);
        // Takes the first match in list order, which is the nearest only if starts ascend. With
        // starts 0, 100, 200, position 95 gives index 1, but 97 gives index 2, since 100 is not
        // above 101.
        if (stops[i].start > beyond) return static_cast<int>(i);
    }
    return firstVisible;
}

int PrevBlockTarget(const std::vector<NavStop>& stops, std::int32_t position) {
    const std::int64_t before = static_cast<std::int64_t>(position) - kNavigationTolerance;
    int lastVisible = -1;
    // Testing before decrementing lets the unsigned index run from the last stop down to 0 and
    // skips an empty list, which returns -1.
    for (std::size_t i = stops.size(); i-- > 0;) {
        if (stops[i].hidden) continue;
        if (lastVisible < 0) lastVisible = static_cast<int>(i);
        if (stops[i].start < before) return static_cast<int>(i);
    }
    return lastVisible;
}

}  // namespace pn
