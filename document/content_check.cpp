/*
 * Walks a content text line by line and lists, in plain words, what reading it ignores or takes
 * differently from how it is written. CheckContentText brings the line ends to one form and feeds
 * each line to Checker, which gathers findings per block section; its Finish then drops those of
 * sections past the first gap in the numbering. Section values and names are views into the
 * checked text, so that text has to outlive the Checker. DescribeFinding turns one finding into a
 * line for display. The functions at the end stand apart: they list the pictures blocks draw and
 * classify paths and file bytes.
 */
#include "document/content_check.h"

#include "document/content_text.h"
#include "document/text_values.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

namespace pn {
namespace {

// How each key's value is read, so each gets the check of its rule.
enum class Rule { Text, Type, Kind, Layout, BgLayout, Opacity, Flag, Columns, Integer, Colour, Pad, Margin };

struct KeyRule {
    std::wstring_view key;
    Rule rule;
};

// The array is sized by the key count, so a key added to the reader without a row here still
// compiles: the spare element has an empty key and matches nothing.
constexpr std::array<KeyRule, kContentKeyCount> kRules = {{
    {L"Name", Rule::Text},
    {L"Type", Rule::Type},
    {L"Kind", Rule::Kind},
    {L"ImgPath", Rule::Text},
    {L"ImgLayout", Rule::Layout},
    {L"ImgOpacity", Rule::Opacity},
    {L"LinkSub", Rule::Text},
    {L"ImgHideSB", Rule::Flag},
    {L"Selectable", Rule::Flag},
    {L"BgImgPath", Rule::Text},
    {L"BgImgLayout", Rule::BgLayout},
    {L"BgImgOpacity", Rule::Opacity},
    {L"Columns", Rule::Columns},
    {L"ColGap", Rule::Integer},
    {L"MinHeight", Rule::Integer},
    {L"BlockSize", Rule::Integer},
    {L"Shadow", Rule::Integer},
    {L"BorderW", Rule::Integer},
    {L"Bg", Rule::Colour},
    {L"BgTransparent", Rule::Flag},
    {L"Border", Rule::Colour},
    {L"Pad", Rule::Pad},
    {L"Margin", Rule::Margin},
    {L"RTF", Rule::Text},
}};

// The reader's key order, looked up once: the rules above are matched to it
// by name, so neither table depends on the other's order.
const std::array<Rule, kContentKeyCount>& RulesByKey() {
    // Built on the first call and shared afterwards; the nested loop over both tables runs once
    // per process.
    static const std::array<Rule, kContentKeyCount> rules = [] {
        std::array<Rule, kContentKeyCount> r{};
        for (int k = 0; k < kContentKeyCount; ++k) {
            // Text is the fallback for a key without a row in kRules. Its value is then never
            // questioned, instead of being checked by a wrong rule.
            r[static_cast<std::size_t>(k)] = Rule::Text;
            for (const KeyRule& kr : kRules)
                if (kr.key == ContentKeyName(k)) r[static_cast<std::size_t>(k)] = kr.rule;
        }
        return r;
    }();
    return rules;
}

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// A long line (a rich text) is shown by its start.
std::wstring Shortened(std::wstring_view text) {
    // The limit includes the dots: 61 characters become the first 57 and "...", while 60 are shown
    // whole.
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return std::wstring(text);
    return std::wstring(text.substr(0, kShown - 3)) + L"...";
}

// An empty line is blank too, because the search then finds nothing. A line break is not blank
// here.
bool IsBlank(std::wstring_view line) { return line.find_first_not_of(L" \t") == std::wstring_view::npos; }

// Folds A to Z and nothing else, independent of the locale, which is enough to compare with the
// ASCII key names.
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Edits (insert, delete, change, swap two neighbours) from a to b, at most
// `bound` + 1: a misspelt key is a letter or two away from its key.
std::size_t EditDistance(std::wstring_view a, std::wstring_view b, std::size_t bound) {
    // The difference in length is a lower bound of the distance, so "Kind" against "BgTransparent"
    // (4 and 13 letters) ends here without filling a table.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > bound) return bound + 1;
    // Three rows of the distance table are kept: `previous` is row i-1, and `before` is row i-2,
    // which the swap of two neighbours has to look back to.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            // Swapped neighbours cost one edit instead of two changes: for "Knid" and "Kind" at i
            // = j = 3, before[1] is 0 ("K" to "K"), so the cell becomes 1.
            if (i > 1 && j > 1 && AsciiLower(a[i - 1]) == AsciiLower(b[j - 2]) &&
                AsciiLower(a[i - 2]) == AsciiLower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // The two swaps move the rows up by one: row i-1 becomes `before`, row i becomes
        // `previous`, and the oldest buffer is reused as `current`. In the other order the rows
        // would be mixed up.
        before.swap(previous);
        previous.swap(current);
    }
    return std::min(previous[b.size()], bound + 1);
}

// Gives at most one hint, the most certain first: spaces around a correct key, then wrong case,
// then a near spelling.
std::wstring UnknownKeyReason(std::wstring_view key) {
    if (key.empty()) return L"the line names no key before its \"=\": it is ignored";
    std::wstring reason = L"unknown key " + Quoted(key) + L": the line is ignored";
    const std::size_t first = key.find_first_not_of(L" \t");
    const std::size_t last = key.find_last_not_of(L" \t");
    if (first != std::wstring_view::npos) {
        // The key is looked up untrimmed, so "Kind =1" fails on the key "Kind " and the hint names
        // the bare "Kind". With " kind" the bare form is no key either, and the spelling search
        // below finds Kind at one edit.
        const std::wstring_view bare = key.substr(first, last - first + 1);
        if (bare != key && ContentKeyIndex(bare) >= 0)
            return reason + L"; no space may stand around the key: write " + std::wstring(bare) + L"=";
    }
    std::wstring_view best;
    // Starting at 3 with a strict comparison admits distances up to 2, and among equally near keys
    // the first in key order wins.
    std::size_t bestDistance = 3;
    for (int k = 0; k < kContentKeyCount; ++k) {
        const std::wstring_view name = ContentKeyName(k);
        if (SameIgnoringCase(key, name))
            return reason + L"; keys are case-sensitive: write " + std::wstring(name) + L"=";
        // Two edits can turn a key of one or two letters into quite unrelated short names, so such
        // a key gets no suggestion.
        const std::size_t distance = key.size() >= 3 ? EditDistance(key, name, 2) : 3;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    if (!best.empty()) reason += L"; did you mean " + std::wstring(best) + L"?";
    return reason;
}

std::wstring NotANumber(std::wstring_view readAs) { return L"is not a number: read as " + std::wstring(readAs); }

bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

// Returns an empty reason when the value is empty or exactly six hexadecimal digits. The empty
// case has to leave first, since value[0] is read below.
std::wstring ColourReason(std::wstring_view key, std::wstring_view value) {
    if (value.empty() || (value.size() == 6 && std::all_of(value.begin(), value.end(), IsHexDigit))) return {};
    // The text shown is what ParseHexColor really makes of the value. For "#FF8000" the pairs are
    // shifted: red is read from "#F", green from "F8" and blue from the last two characters, "00".
    const std::wstring readAs = ColorToHex(ParseHexColor(value));
    if (value[0] == L'#') {
        std::wstring reason = L"a colour is written without \"#\": this reads as " + readAs;
        const std::wstring_view digits = value.substr(1);
        // A ready replacement is offered when exactly six digits follow the "#"; for a shorter
        // form such as "#FFF" just the colour read is reported.
        if (digits.size() == 6 && std::all_of(digits.begin(), digits.end(), IsHexDigit))
            reason += L"; write " + std::wstring(key) + L"=" + std::wstring(digits);
        return reason;
    }
    if (value.size() < 6) return L"has fewer than six hexadecimal digits: read as white, FFFFFF";
    return L"is not six hexadecimal digits (red, green, blue): read as " + readAs;
}

// Pad and Margin: comma-separated numbers, a missing one 0.
std::wstring ListReason(std::wstring_view value, int count) {
    // Nearly every list is as written: no field without a number, none too many.
    int commas = 0;
    // This first pass builds no strings. An empty or blank field counts as plain, because leaving
    // a number out is allowed.
    bool plain = true;
    for (std::wstring_view rest = value;; ++commas) {
        const std::size_t comma = rest.find(L',');
        const std::wstring_view field = rest.substr(0, comma);
        if (!HasNumber(field) && !IsBlank(field)) plain = false;
        if (comma == std::wstring_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // A list of n fields has n-1 commas, so Pad with four numbers passes with three commas and
    // fails with four.
    if (plain && commas < count) return {};
    std::wstring readAs;
    bool wrong = false;
    int fields = 0;
    for (std::wstring_view rest = value;; ++fields) {
        const std::size_t comma = rest.find(L',');
        const std::wstring_view field = rest.substr(0, comma);
        // Fields past `count` are counted but not added to the text, so Margin=1,2,3 is reported
        // as read as 1,2.
        if (fields < count) {
            if (fields) readAs += L',';
            readAs += ToDecimal(ReadNumber(field));
            if (!HasNumber(field) && !IsBlank(field)) wrong = true;
        }
        if (comma == std::wstring_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // The loop leaves by `break` before its increment, so the last field is added here. Pad=5,x
    // then has two fields, and the line below fills the text up to 5,0,0,0.
    ++fields;
    for (int i = fields; i < count; ++i) readAs += L",0";
    if (fields > count)
        return L"has more than " + ToDecimal(count) + L" numbers: read as " + readAs + L", the rest is ignored";
    if (wrong) return L"holds a field that is not a number: read as " + readAs;
    return {};
}

const wchar_t* const kLayoutNames = L"0 original size, 1 stretch, 2 fill, 3 tile, 4 fit";

// Returns the reason why a value is not taken as written, or an empty text when there is nothing
// to say. The reasons follow directly on "key=value: ", so most begin with a verb.
std::wstring ValueReason(int key, std::wstring_view value) {
    const std::wstring_view name = ContentKeyName(key);
    const bool number = HasNumber(value);
    // An empty value counts as a setting left out and is not reported as a missing number under
    // any rule.
    const bool wordless = value.empty();
    const std::int32_t n = ReadNumber(value);
    switch (RulesByKey()[static_cast<std::size_t>(key)]) {
    case Rule::Text: return {};
    case Rule::Type: {
        if (wordless || SameIgnoringCase(value, L"paragraph") || SameIgnoringCase(value, L"columns") ||
            SameIgnoringCase(value, L"list"))
            return {};
        if (SameIgnoringCase(value, L"image") || SameIgnoringCase(value, L"picture") || SameIgnoringCase(value, L"png"))
            return L"does not make an image block (Kind=1 does): read as Paragraph, which changes nothing shown";
        return L"is none of Paragraph, Columns, List: read as Paragraph, which changes nothing shown";
    }
    case Rule::Kind:
        if (wordless) return {};
        if (!number) return NotANumber(L"0, a text block (Kind=1 makes an image block)");
        if (n != 0 && n != 1) return L"is neither 0 (text) nor 1 (image): a text block";
        return {};
    case Rule::Layout:
    case Rule::BgLayout: {
        // Both layout rules accept the same range, 0 to 4; they differ in which picture the
        // message names.
        const bool background = RulesByKey()[static_cast<std::size_t>(key)] == Rule::BgLayout;
        if (!wordless && !number) return NotANumber(L"0, original size");
        if (n < 0 || n > 4)
            return std::wstring(L"is no layout (") + kLayoutNames + L"): the " +
                   (background ? L"background picture" : L"picture") + L" is not drawn";
        return {};
    }
    case Rule::Opacity:
        if (!wordless && !number) return NotANumber(L"0, invisible");
        if (n < 0) return L"is below 0: taken as 0, invisible";
        if (n > 255) return L"is above 255: taken as 255, opaque";
        return {};
    case Rule::Flag:
        if (!wordless && !number) return NotANumber(L"0, off");
        return {};
    case Rule::Columns:
        if (!wordless && !number) return NotANumber(L"0 and taken as 1");
        // `number` is tested as well so that an empty Columns, which holds no number below 1,
        // stays without a finding.
        if (number && n < 1) return L"is below 1: taken as 1";
        return {};
    case Rule::Integer:
        if (!wordless && !number) return NotANumber(L"0");
        return {};
    case Rule::Colour: return ColourReason(name, value);
    case Rule::Pad: return ListReason(value, 4);
    case Rule::Margin: return ListReason(value, 2);
    }
    return {};
}

// The state of the block section being read.
struct Section {
    long number = -1;
    bool first = false;  // the first section of its number: the one the reader reads
    // Index in the findings list where this section's own findings begin; FinishSection gives the
    // block name to everything from there on.
    std::size_t firstItem = 0;
    bool found[kContentKeyCount] = {};
    std::wstring_view values[kContentKeyCount];
    // What follows the header on its own line. It is kept until the section ends, because the
    // section's own lines take precedence over it.
    std::wstring_view headerRest;
    // One past the key found last, handed to ContentKeyIndex with the next line's key, as keys are
    // usually written in the listed order.
    int nextKey = 0;
};

// One pass over the lines. Which sections the reader reads is known only at
// the end, when the run of numbers from 0 is: until then every first
// section of its number is checked, and at the end the findings of those
// beyond the run give way to one line about the gap.
class Checker {
public:
    // Header numbers beyond this can be no block's (see BlockSectionReader).
    explicit Checker(std::size_t textSize) : largestNumber_(textSize / 8) {}

    // A line starting with "<" is treated as a header whatever follows, so it ends the open
    // section even if it turns out not to name a block.
    void Line(std::wstring_view line) {
        if (!line.empty() && line[0] == L'<') {
            Header(line);
            return;
        }
        if (open_) {
            // Lines of a repeated or out-of-range section are skipped without a word: the finding
            // on its header or on the gap speaks for all of them.
            if (section_.first) KeyLine(line, false);
            return;
        }
        if (!inHeaderPart_ || IsBlank(line)) return;
        // Before the first block section only the header's own lines belong.
        if (line.rfind(L"Version=", 0) == 0) return;
        Add(-1, line, L"stands outside any block section: it is ignored");
    }

    ContentFindings Finish() {
        // The last section has no header after it to close it, so its pending checks run here,
        // before anything is filtered.
        FinishSection();
        std::size_t blocks = 0;
        while (blocks < seen_.size() && seen_[blocks]) ++blocks;
        // Tells whether a finding or header counts: a negative section stands for the text as a
        // whole, the others must lie inside the run from 0. With headers 0, 1 and 3, `blocks` is 2
        // and section 3 falls out.
        const auto read = [blocks](long section) { return section < 0 || static_cast<std::size_t>(section) < blocks; };
        // The reasons of sections the reader never reads go.
        ContentFindings kept;
        for (std::size_t i = 0; i < out_.Items.size(); ++i)
            if (read(sectionOf_[i])) kept.Items.push_back(std::move(out_.Items[i]));
        kept.Unlisted = unlistedOutside_;
        for (std::size_t n = 0; n < blocks && n < unlistedOf_.size(); ++n) kept.Unlisted += unlistedOf_[n];
        out_ = std::move(kept);
        // Keeps one entry per remaining finding, as AddTo appends to both lists together. The
        // filter has already run, so the old section numbers are no longer needed.
        sectionOf_.assign(out_.Items.size(), -1);

        GiveNameReasons(blocks);
        // Headers 0, 1, 3, 4 give one line for <Block3>, the first beyond the gap in text order,
        // naming <Block2> as missing and "1 more" as skipped.
        long later = 0, firstLater = 0;
        for (const long n : order_)
            if (!read(n) && later++ == 0) firstLater = n;
        if (blocks == 0) {
            Add(-1, L"<Block0>", L"the content has no <Block0> section: it holds no blocks, the container stays empty");
        } else if (later > 0) {
            const std::wstring others = later > 1 ? L" and " + ToDecimal(later - 1) + L" more beyond the gap are"
                                                  : std::wstring(L" is");
            Add(-1, L"<Block" + ToDecimal(firstLater) + L">",
                L"there is no <Block" + ToDecimal(static_cast<std::int64_t>(blocks)) +
                    L"> section, so the blocks are 0 to " + ToDecimal(static_cast<std::int64_t>(blocks) - 1) +
                    L": this section" + others + L" not read");
        }
        return std::move(out_);
    }

private:
    // For findings that stand or fall with the block they are shown for.
    void Add(int block, std::wstring_view written, std::wstring reason) {
        AddTo(block, block, written, std::move(reason));
    }

    // `section`: the section whose reading decides whether the finding
    // stands (-1: it always does).
    void AddTo(long section, int block, std::wstring_view written, std::wstring reason) {
        if (out_.Items.size() >= kMaxContentFindings) {
            if (section < 0) {
                ++unlistedOutside_;
            } else {
                // The count is kept per section because it is not known yet whether the section
                // belongs to the run that is read.
                if (unlistedOf_.size() <= static_cast<std::size_t>(section))
                    unlistedOf_.resize(static_cast<std::size_t>(section) + 1, 0);
                ++unlistedOf_[static_cast<std::size_t>(section)];
            }
            return;
        }
        ContentFinding f;
        f.Block = block;
        f.Written = Shortened(written);
        f.Reason = std::move(reason);
        out_.Items.push_back(std::move(f));
        sectionOf_.push_back(section);
    }

    void Header(std::wstring_view line) {
        // Has to come before section_ is replaced below, since it still reads the values gathered
        // for the section that ends here.
        FinishSection();
        // Set again for <Meta> alone. After an unrecognised header it stays false with no section
        // open, so the lines that follow cause no findings of their own.
        inHeaderPart_ = false;
        std::size_t end = 0;
        const long number = BlockHeaderNumber(line, &end);
        if (number < 0) {
            if (line.rfind(L"<Meta>", 0) == 0) {
                inHeaderPart_ = true;
                return;
            }
            Add(-1, line,
                L"is no section header (a header is <Block0>, <Block1>, ... alone at the start of a line): it and "
                L"the lines after it up to the next header are ignored");
            return;
        }
        section_ = Section{};
        section_.number = number;
        section_.headerRest = line.substr(end);
        open_ = true;
        // Recorded before the range check, so that a header with a far too large number is still
        // mentioned in the line about the gap.
        order_.push_back(number);
        // A number no block count can reach: the section is beyond the run.
        if (static_cast<std::size_t>(number) > largestNumber_) return;
        const auto n = static_cast<std::size_t>(number);
        // `seen_` grows to the header's number, so the check above keeps one huge number in a
        // short text from claiming a huge vector.
        if (seen_.size() <= n) seen_.resize(n + 1, false);
        if (seen_[n]) {
            // Shown without a block, but tied to the section number: if that number lies beyond
            // the gap, this finding is dropped as well.
            AddTo(number, -1, line, L"a second section of this number: the first one is read, this one is ignored");
            return;
        }
        seen_[n] = true;
        section_.first = true;
        section_.firstItem = out_.Items.size();
    }

    void KeyLine(std::wstring_view line, bool onHeader) {
        if (IsBlank(line)) return;
        // The first "=" divides the line and later ones belong to the value: LinkSub=a=b has the
        // value "a=b".
        const std::size_t eq = line.find(L'=');
        const int block = static_cast<int>(section_.number);
        if (eq == std::wstring_view::npos) {
            Add(block, line,
                onHeader ? L"text after the section header is no key=value: it is ignored"
                         : L"is no key=value line: it is ignored (a rich text stays on its RTF= line)");
            return;
        }
        const std::wstring_view key = line.substr(0, eq);
        const int k = ContentKeyIndex(key, section_.nextKey);
        if (k < 0) {
            Add(block, line, UnknownKeyReason(key));
            return;
        }
        // Spaces around the value are dropped but those around the key are not, so "Kind= 1" is
        // accepted while "Kind =1" is an unknown key.
        const std::wstring_view value = TrimSpaces(line.substr(eq + 1));
        if (section_.found[k]) {
            // A key on the header's own line counts only where the section
            // lacks it, and says nothing then.
            if (!onHeader)
                Add(block, line,
                    L"the section gives " + std::wstring(key) + L" twice: the first, " + std::wstring(key) + L"=" +
                        Shortened(section_.values[k]) + L", is read and this line is ignored");
            return;
        }
        // Marked as found before the value is checked: a bad first value still wins over a good
        // one on a later line, which is then reported as the second.
        section_.found[k] = true;
        section_.values[k] = value;
        section_.nextKey = k + 1;
        std::wstring reason = ValueReason(k, value);
        if (!reason.empty()) Add(block, std::wstring(key) + L"=" + std::wstring(value), std::move(reason));
    }

    void FinishSection() {
        if (!open_) return;
        // Cleared at once, so a second call for the same section does nothing.
        open_ = false;
        if (!section_.first) return;
        const std::size_t lead = section_.headerRest.find_first_not_of(L' ');
        // Handled after all lines of the section, so that `found` already tells which keys the
        // section gives itself.
        if (lead != std::wstring_view::npos) KeyLine(section_.headerRest.substr(lead), true);
        const int block = static_cast<int>(section_.number);
        const int kindKey = ContentKeyIndex(L"Kind"), nameKey = ContentKeyIndex(L"Name");
        // Decided at the end of the section, because Kind may be written after ImgPath or LinkSub.
        const bool image = section_.found[kindKey] && ReadNumber(section_.values[kindKey]) == 1;
        if (!image) {
            const int pathKey = ContentKeyIndex(L"ImgPath"), linkKey = ContentKeyIndex(L"LinkSub");
            if (section_.found[pathKey] && !section_.values[pathKey].empty())
                Add(block, L"ImgPath=" + std::wstring(section_.values[pathKey]),
                    L"only an image block (Kind=1) shows its ImgPath: this text block draws no picture (BgImgPath "
                    L"gives any block a background picture)");
            if (section_.found[linkKey] && !section_.values[linkKey].empty())
                Add(block, L"LinkSub=" + std::wstring(section_.values[linkKey]),
                    L"only a click on an image block (Kind=1) runs its LinkSub: this text block never runs it");
        }
        if (section_.found[nameKey]) names_.emplace_back(section_.number, section_.values[nameKey]);
        // The name is known once the section has ended; most sections have
        // no finding to give it to.
        if (section_.firstItem == out_.Items.size()) return;
        const std::wstring name = section_.found[nameKey] ? std::wstring(section_.values[nameKey])
                                                          : L"Block" + ToDecimal(block);
        // While a section is open, all findings come from its own lines, so everything from
        // firstItem on belongs to this block.
        for (std::size_t i = section_.firstItem; i < out_.Items.size(); ++i) out_.Items[i].Name = name;
    }

    // Actions find the first block of a name: a later one of the same name
    // is never found by it.
    void GiveNameReasons(std::size_t blocks) {
        std::vector<std::pair<long, std::wstring_view>> named;
        named.reserve(names_.size());
        for (const auto& n : names_)
            if (static_cast<std::size_t>(n.first) < blocks) named.push_back(n);
        // Sorted by block number, as sections may stand in any order in the text and the lowest
        // number has to be entered first. Each number occurs once, since a repeated section never
        // reaches names_.
        std::sort(named.begin(), named.end());
        std::unordered_map<std::wstring_view, long> firstOf;
        firstOf.reserve(named.size());
        for (const auto& [number, name] : named) {
            // An existing entry is left as it is, so with blocks 0, 2 and 5 of one name both 2 and
            // 5 are told that block 0 is found.
            const auto [first, fresh] = firstOf.emplace(name, number);
            if (fresh) continue;
            Add(static_cast<int>(number), L"Name=" + std::wstring(name),
                L"block " + ToDecimal(first->second) + L" has this name too: actions that name it find block " +
                    ToDecimal(first->second));
            out_.Items.back().Name = std::wstring(name);
        }
    }

    // An eighth of the text's length: "<Block0>" takes eight characters, so a text of 80 holds at
    // most ten headers and its run cannot go past number 9.
    std::size_t largestNumber_;
    std::vector<bool> seen_;
    std::vector<long> order_;  // the numbers of the headers, in text order
    Section section_;
    bool open_ = false;
    bool inHeaderPart_ = true;
    std::vector<long> sectionOf_;  // per listed finding
    std::vector<int> unlistedOf_;  // per section number, findings beyond the list
    int unlistedOutside_ = 0;
    std::vector<std::pair<long, std::wstring_view>> names_;  // views into the text checked
    ContentFindings out_;
};

}  // namespace

ContentFindings CheckContentText(std::wstring_view text) {
    // A text of nothing but spaces and tabs gives no findings, not even the one about the missing
    // <Block0>.
    if (IsBlank(text)) return {};
    // Owns the converted copy when one is needed. It is declared out here because `text` and the
    // Checker's views point into it until Finish returns.
    std::optional<std::wstring> normalized;
    if (!ContentLineEndsNormal(text)) text = normalized.emplace(NormalizeContentLineEnds(text));
    Checker checker(text.size());
    // Runs once more after the last line feed, so a final line without one is checked too; after a
    // closing line feed that last line is empty and ignored.
    for (std::size_t pos = 0;;) {
        const std::size_t lf = text.find(L'\n', pos);
        const std::size_t end = lf == std::wstring_view::npos ? text.size() : lf;
        checker.Line(text.substr(pos, end - pos));
        if (lf == std::wstring_view::npos) break;
        pos = lf + 1;
    }
    return checker.Finish();
}

// Gives for example: block 2 "Intro": Kind=x: is not a number: read as 0, and so on. A finding
// with Block -1 begins with the written text.
std::wstring DescribeFinding(const ContentFinding& f) {
    std::wstring line;
    if (f.Block >= 0) line = L"block " + ToDecimal(f.Block) + L" " + Quoted(f.Name) + L": ";
    if (!f.Written.empty()) line += f.Written + L": ";
    return line + f.Reason;
}

// Lists each distinct path once, with the block and key that first use it, and counts the repeats.
// With a limit of 1 and the uses A, B, A, B the result is A with two uses, and `more` is set to 1.
std::vector<PictureUse> PicturesOf(const BlockArray& blocks, std::size_t limit, std::size_t* more) {
    std::vector<PictureUse> uses;
    // Keyed by the blocks' own paths: a content of thousands of pictures
    // copies only the few it lists.
    std::unordered_map<std::wstring_view, std::size_t> at;
    std::size_t beyond = 0;
    const auto use = [&](const std::wstring& path, int block, const wchar_t* key) {
        // The index is entered before it is known whether the path will be listed. Paths are
        // compared exactly, so two spellings of one file count as two pictures.
        const auto [it, fresh] = at.emplace(std::wstring_view(path), uses.size());
        if (!fresh) {
            if (it->second < uses.size()) ++uses[it->second].Uses;
            return;
        }
        if (uses.size() >= limit) {
            // An index no listed entry can have: later uses of this path neither raise a count nor
            // add to `beyond` again, which counts paths and not uses.
            it->second = static_cast<std::size_t>(-1);
            ++beyond;
            return;
        }
        uses.push_back(PictureUse{path, block, key, 1});
    };
    // The same range that ValueReason accepts; a picture with another layout is not drawn and so
    // not listed.
    const auto drawable = [](std::int32_t layout) { return layout >= 0 && layout <= 4; };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BlockRecord& b = blocks[i];
        if (b.Kind == 1 && !b.ImgPath.empty() && drawable(b.ImgLayout)) use(b.ImgPath, static_cast<int>(i), L"ImgPath");
        if (!b.BgImgPath.empty() && drawable(b.BgImgLayout)) use(b.BgImgPath, static_cast<int>(i), L"BgImgPath");
    }
    if (more) *more = beyond;
    return uses;
}

bool IsRelativeWindowsPath(std::wstring_view path) {
    if (path.empty()) return false;
    const auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    const bool letter = (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    // A drive letter needs a slash after the colon to be absolute. "C:a.png" and "\a.png" still
    // depend on the current folder or drive and count as relative, while an empty path does not.
    if (path.size() >= 3 && letter && path[1] == L':' && slash(path[2])) return false;
    if (path.size() >= 2 && slash(path[0]) && slash(path[1])) return false;
    return true;
}

PictureBytes ClassifyPictureBytes(const unsigned char* bytes, std::size_t count) {
    if (!bytes || count == 0) return PictureBytes::Unknown;
    const auto starts = [&](std::initializer_list<unsigned char> sig) {
        // Guards the comparison, which would otherwise read past the end of a file shorter than
        // the signature.
        if (count < sig.size()) return false;
        return std::equal(sig.begin(), sig.end(), bytes);
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureBytes::Png;
    // What GDI+ also reads, whatever the file's name: it draws those.
    if (starts({0xFF, 0xD8, 0xFF}) || starts({'G', 'I', 'F', '8'}) || starts({'B', 'M'}) ||
        starts({'I', 'I', '*', 0}) || starts({'M', 'M', 0, '*'}) || starts({0, 0, 1, 0}) ||
        starts({0xD7, 0xCD, 0xC6, 0x9A}))
        return PictureBytes::OtherPicture;
    // Tested after the signatures, because some of them consist of printable letters. Bytes from
    // 0x80 up pass, so ANSI and UTF-8 texts are recognised; a zero byte does not, so Latin text in
    // UTF-16 ends up as Unknown.
    const bool text = std::all_of(bytes, bytes + count, [](unsigned char c) {
        return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c != 0x7F);
    });
    return text ? PictureBytes::Text : PictureBytes::Unknown;
}

}  // namespace pn
