// What the design-time dialogs make of a stored parameter or a typed field:
// the initial choices, the clamped numbers, the speed and pause texts they
// write back (which the run-time actions must read as the dialog meant),
// the opacity fields, the editor's one-line RTF, its list items and the
// bounded resolution of host variables in a preview path. The first input
// byte sets a number range and a lookup; the rest is the text.
#include "actions/auto_scroll_params.h"
#include "document/text_values.h"
#include "editors/dialog_values.h"
#include "editors/editor_values.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <string>

namespace {

std::string Num(long long v) { return std::to_string(v); }

// The caller builds both report strings even when the check holds, so those expressions must be
// valid for passing input too. A failure ends the process in pnfuzz::Fail, so code after a call
// may rely on what was checked.
void Expect(bool holds, const char* what, const std::wstring& input, const std::string& expected,
            const std::string& actual) {
    if (!holds) pnfuzz::Fail(what, input, expected, actual);
}

void CheckChoices(const std::wstring& text) {
    const std::wstring trimmed(pn::TrimSpaces(text));
    const std::wstring kept = pn::TrimmedOr(text, L"fallback");
    Expect(kept == (trimmed.empty() ? L"fallback" : trimmed), "trimmed or fallback", text,
           pnfuzz::Printable(trimmed), pnfuzz::Printable(kept));
    const int orientation = pn::OrientationChoice(text);
    Expect(orientation == 0 || orientation == 1, "orientation choice", text, "0 or 1", Num(orientation));
    // Only the choice number has to survive the trip, not the text: a stored spelling may differ
    // from the one the dialog writes, as long as both select the same entry.
    Expect(pn::OrientationChoice(pn::OrientationText(orientation)) == orientation, "orientation text round trip",
           text, Num(orientation), Num(pn::OrientationChoice(pn::OrientationText(orientation))));
    const int bar = pn::ScrollbarChoice(text);
    Expect(bar >= 0 && bar <= 3, "scroll bar choice", text, "0 ... 3", Num(bar));
    Expect(pn::ScrollbarChoice(pn::ScrollbarText(bar)) == bar, "scroll bar text round trip", text, Num(bar),
           Num(pn::ScrollbarChoice(pn::ScrollbarText(bar))));
    // Text that does not match the keyword must land on 0, so an unknown value still gives the
    // dialog a valid selection. Show/hide below works the same way, with 1 as its catch-all.
    Expect(pn::DirectionChoice(text) == (pn::MatchesKeyword(text, L"right") ? 1 : 0), "direction choice", text,
           "1 for right only", Num(pn::DirectionChoice(text)));
    Expect(pn::ShowHideChoice(text) == (pn::MatchesKeyword(text, L"show") ? 0 : 1), "show/hide choice", text,
           "0 for show only", Num(pn::ShowHideChoice(text)));
    Expect(pn::FlagIsSet(text) == pn::AutoScrollFlagFromText(text), "dialog and action read a flag differently",
           text, Num(pn::AutoScrollFlagFromText(text)), Num(pn::FlagIsSet(text)));
}

void CheckNumbers(const std::wstring& text, std::uint8_t control) {
    // The low four bits place the lower bound at -50 to 100 and the high four bits add a width of
    // 0 to 300. Control 0x3A gives 50 and 110. The range is never inverted, and a high half of 0
    // leaves a single permitted value.
    const std::int32_t lo = (control & 0x0F) * 10 - 50, hi = lo + (control >> 4) * 20;
    const std::int32_t n = pn::ClampedNumber(text, lo, hi);
    Expect(n >= lo && n <= hi, "clamped number", text, Num(lo) + " ... " + Num(hi), Num(n));
    const std::int32_t opacity = pn::OpacityFromField(text);
    Expect(opacity >= 0 && opacity <= 255, "opacity", text, "0 ... 255", Num(opacity));

    // The speed text the dialog writes: one decimal, 0.1 ... 7.0, unchanged
    // when written again, and read by the action as exactly those tenths.
    const std::wstring speed = pn::SpeedParameterText(text);
    const bool form = speed.size() == 3 && speed[0] >= L'0' && speed[0] <= L'7' && speed[1] == L'.' &&
                      speed[2] >= L'0' && speed[2] <= L'9';
    // The text "2.5" becomes 2 * 10 + 5 = 25. A malformed text becomes -1, and the form test keeps
    // the indexing within three characters.
    const int tenths = form ? (speed[0] - L'0') * 10 + (speed[2] - L'0') : -1;
    // The form alone admits "0.0" and "7.9", so the bounds on the tenths are what reject 0 and 71
    // to 79.
    Expect(form && tenths >= 1 && tenths <= 70, "speed text", text, "0.1 ... 7.0", pnfuzz::Printable(speed));
    Expect(pn::SpeedParameterText(speed) == speed, "speed text written again changed", text,
           pnfuzz::Printable(speed), pnfuzz::Printable(pn::SpeedParameterText(speed)));
    Expect(pn::AutoSpeedFromText(speed) == tenths, "the action reads the dialog's speed differently", text,
           Num(tenths), Num(pn::AutoSpeedFromText(speed)));

    const std::wstring pause = pn::PauseLengthText(text);
    Expect(!pause.empty() && pause.find_first_not_of(L"0123456789") == std::wstring::npos, "pause text", text,
           "decimal digits", pnfuzz::Printable(pause));
    // The pause is compared as milliseconds read from both texts, because the dialog may rewrite
    // the spelling but not the resulting duration.
    Expect(pn::PauseMsFromText(pause) == pn::PauseMsFromText(text), "the dialog changed the pause the action reads",
           text, Num(pn::PauseMsFromText(text)), pnfuzz::Printable(pause));
}

void CheckEditorTexts(const std::wstring& text, std::uint8_t control) {
    const std::wstring line = pn::RtfOnOneLine(text);
    Expect(line.find_first_of(L"\r\n") == std::wstring::npos, "line break left in the one-line RTF", text,
           "no line breaks", pnfuzz::Printable(line));
    // Text without line breaks must come back unchanged, except that one ending in a NUL character
    // is exempt from this comparison.
    if (text.find_first_of(L"\r\n") == std::wstring::npos && (text.empty() || text.back() != L'\0'))
        Expect(line == text, "RTF without line breaks changed", text, pnfuzz::Printable(text),
               pnfuzz::Printable(line));

    std::wstring joined;
    for (const std::wstring& item : pn::SplitListItems(text)) {
        Expect(!item.empty() && item.find(L'|') == std::wstring::npos, "list item", text, "a non-empty field",
               pnfuzz::Printable(item));
        // An empty accumulator marks the first item, which works because the check above has
        // already ruled out empty items.
        joined += joined.empty() ? item : L"|" + item;
    }
    // The rejoined items must be a prefix of the text. For "a|b||c", the items a and b pass as
    // "a|b", while skipping the empty field and returning c as well would give "a|b|c" and fail.
    // An empty list passes.
    Expect(text.compare(0, joined.size(), joined) == 0, "list items are not the text's leading fields", text,
           pnfuzz::Printable(text), pnfuzz::Printable(joined));

    // A lookup whose values name further variables, themselves included.
    static int lookups = 0;
    // The counter is static so the lambda can use it without capturing it, and it therefore keeps
    // its value between inputs. Without this reset, earlier runs would count against the limit.
    lookups = 0;
    const bool grow = (control & 1) != 0;
    const auto lookup = [grow](const std::wstring& name) {
        ++lookups;
        // In the growing mode "a" becomes "[a]a[x]", so each replacement offers more names and
        // only the limits can end the work. Otherwise the name is halved, "abcd" to "ab", and an
        // empty or one-character name gives nothing.
        return grow ? L"[" + name + L"]" + name + L"[x]" : name.substr(0, name.size() / 2);
    };
    // The limits vary with the same byte: 1 to 40 replacements and 64 to 2104 characters. Control
    // 45 allows 6 replacements and 424 characters, and being odd it also selects the growing
    // lookup.
    const int maxReplacements = 1 + control % 40;
    const std::size_t maxLength = 64u + control * 8u;
    const std::wstring resolved = pn::ResolvePathVariables(text, lookup, maxReplacements, maxLength);
    // The input may already exceed the length limit, so the bound is the larger of the two sizes.
    Expect(resolved.size() <= std::max(text.size(), maxLength), "resolved path grew past its bound", text,
           "at most " + Num(static_cast<long long>(std::max(text.size(), maxLength))),
           Num(static_cast<long long>(resolved.size())));
    Expect(lookups <= maxReplacements, "more variables looked up than allowed", text, Num(maxReplacements),
           Num(lookups));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The control byte is required, but a single byte is enough: the text is then empty and all
    // three groups of checks still run.
    if (size == 0) return 0;
    const std::wstring text = pnfuzz::InputText(data + 1, size - 1);
    CheckChoices(text);
    CheckNumbers(text, data[0]);
    CheckEditorTexts(text, data[0]);
    return 0;
}
