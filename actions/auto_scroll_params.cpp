/*
 * Turns the text parameters of the automatic-scroll actions into numbers and flags, and separately
 * words the reasons for values that read otherwise than written. The two halves must agree:
 * SpeedReason repeats the limits that AutoSpeedFromText applies, so a change to one belongs in the
 * other. Nothing is kept between calls, and an empty string, or an empty vector for the lists,
 * means there is nothing to report.
 */
#include "actions/auto_scroll_params.h"

#include "actions/param_rules.h"
#include "container/auto_scroll_options.h"
#include "document/text_values.h"

#include <cmath>
#include <limits>

namespace pn {
namespace {

// Folds only A to Z, so the result does not depend on the system's locale, unlike ParamKeyword's
// lower-casing. Texts of unequal length never match.
bool EqualsIgnoringCase(std::wstring_view text, std::wstring_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t a = text[i], b = word[i];
        if (a >= L'A' && a <= L'Z') a = static_cast<wchar_t>(a - L'A' + L'a');
        if (b >= L'A' && b <= L'Z') b = static_cast<wchar_t>(b - L'A' + L'a');
        if (a != b) return false;
    }
    return true;
}

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

}  // namespace

float ReadSpeedParameter(std::wstring_view text) {
    text = TrimSpaces(text);
    if (EqualsIgnoringCase(text, L"+infinity")) return std::numeric_limits<float>::infinity();
    if (EqualsIgnoringCase(text, L"-infinity")) return -std::numeric_limits<float>::infinity();
    if (EqualsIgnoringCase(text, L"nan")) return std::numeric_limits<float>::quiet_NaN();
    return ReadSpeed(text);
}

std::int32_t AutoSpeedFromText(std::wstring_view text) {
    float speed = ReadSpeedParameter(text);
    // Not a number has to be tested by itself, because every comparison with it is false and it
    // would pass both limits into the integer conversion. The infinities need no such test: minus
    // infinity ends at 0.1, plus infinity at 7.0.
    if (std::isnan(speed) || speed < 0.1f) speed = 0.1f;
    if (speed > 7.0f) speed = 7.0f;
    // Rounded from the single-precision value, so 2.35 (stored just below)
    // gives 23 while 2.45 gives 25.
    const auto tenths = static_cast<std::int32_t>(static_cast<double>(speed) * 10.0 + 0.5);
    // At the upper limit 7.0 becomes 70.5 before the cut to an integer, which gives 70; the lower
    // limit gives 1.
    return tenths < 1 ? 1 : tenths > 70 ? 70 : tenths;
}

bool AutoScrollFlagFromText(std::wstring_view text) { return ReadNumber(TrimSpaces(text)) != 0; }

std::int32_t PauseMsFromText(std::wstring_view text) {
    const std::int32_t ms = ReadNumber(TrimSpaces(text));
    return ms < 0 ? 0 : ms;
}

std::wstring SpeedReason(std::wstring_view text) {
    const float speed = ReadSpeedParameter(text);
    const std::wstring what = L"speed " + Quoted(text);
    // Zero has two origins: a written 0 holds a number and falls through to the "below 0.1"
    // reason, while text without a number is reported here. This test must come first, since the
    // comparisons below are false for a value that is not a number.
    if (std::isnan(speed) || (speed == 0.0f && !HasNumber(text))) return what + L" is not a number: taken as 0.1";
    if (speed < 0.1f) return what + L" is below 0.1: taken as 0.1";
    if (speed > 7.0f) return what + L" is above 7.0: taken as 7.0";
    // Read as far as it is a number, whatever the system's own separator.
    if (text.find(L',') != std::wstring_view::npos)
        return what + L" is read up to its comma: a decimal is written with a point (1.5)";
    return {};
}

std::wstring DirectionReason(std::wstring_view keyword, std::wstring_view typed, bool horizontal) {
    const std::wstring runs = horizontal ? L"right" : L"down";
    // An omitted direction needs no reason. The lower-cased keyword is compared, and the typed
    // text is what the reasons quote, so "DOWN" matches in a vertical container and is quoted as
    // typed in a horizontal one.
    if (keyword.empty() || keyword == (horizontal ? L"right" : L"down")) return {};
    if (keyword == L"down" || keyword == L"right")
        return L"direction " + Quoted(typed) + L" in a " + (horizontal ? L"horizontal" : L"vertical") +
               L" container: the scroll runs " + runs;
    return L"direction " + Quoted(typed) + L" is neither \"Down\" nor \"Right\": the scroll runs forward, " + runs;
}

std::wstring FlagReason(std::wstring_view what, std::wstring_view text, std::wstring_view off) {
    // Empty text counts as a parameter left out, not as a mistake, and gives no reason.
    if (text.empty() || HasNumber(text)) return {};
    return std::wstring(what) + L" " + Quoted(text) + L" is not a number: read as 0, " + std::wstring(off);
}

std::wstring PauseLengthReason(std::wstring_view text) {
    return NumberReason(L"pause length", text, 0, 0x7FFFFFFF, L"no pauses");
}

std::vector<std::wstring> PauseListReasons(std::wstring_view list, const BlockArray& blocks) {
    std::vector<std::wstring> reasons;
    if (blocks.empty()) return reasons;
    for (std::wstring_view rest = list;;) {
        // Without a comma the search gives npos, and substr then takes the whole rest as the last
        // entry.
        const std::size_t comma = rest.find(L',');
        const std::wstring_view entry = TrimSpaces(rest.substr(0, comma));
        // An empty entry ends the list, but is reported only when text follows it: "a,,b" reports
        // "b" as not read, while "a," ends without a reason.
        if (entry.empty()) {
            const std::wstring_view after = comma == std::wstring_view::npos ? std::wstring_view()
                                                                             : rest.substr(comma + 1);
            if (!TrimSpaces(after).empty())
                reasons.push_back(L"pause blocks " + Quoted(list) + L" hold an empty entry, which ends the list: " +
                                  Quoted(TrimSpaces(after)) + L" after it is not read");
            break;
        }
        std::wstring reason = BlockChoiceReason(blocks, entry, L"no pause there");
        if (!reason.empty()) reasons.push_back(L"pause block: " + reason);
        if (comma == std::wstring_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return reasons;
}

std::vector<std::wstring> UnknownAutoScrollOptions(std::wstring_view text) {
    std::vector<std::wstring> unknown;
    for (std::wstring_view rest = text;;) {
        const std::size_t comma = rest.find(L',');
        std::wstring_view word = rest.substr(0, comma);
        while (!word.empty() && (word.front() == L' ' || word.front() == L'\t')) word.remove_prefix(1);
        while (!word.empty() && (word.back() == L' ' || word.back() == L'\t')) word.remove_suffix(1);
        // Each word is parsed alone, so an unknown one is told by setting none of the three
        // options. Unlike the pause list, an empty word is skipped and the reading goes on.
        const AutoScrollOptions one = ParseAutoScrollOptions(word);
        if (!word.empty() && !one.hover && !one.focus && !one.motion) unknown.emplace_back(word);
        if (comma == std::wstring_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return unknown;
}

}  // namespace pn
