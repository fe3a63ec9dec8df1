#include "document/content_text.h"

#include "document/content_reader.h"
#include "document/content_scan.h"
#include "document/text_values.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace pn {
namespace {

constexpr std::wstring_view kHeader = L"<Meta>\nVersion=2\n\n";
constexpr std::wstring_view kBlockPrefix = L"<Block";
constexpr std::wstring_view kDefaultRtf = L"{\\rtf1\\ansi }";

std::wstring DefaultBlockName(int index) { return L"Block" + ToDecimal(index); }

// Every persistent field at its default but the two texts, which stay empty.
BlockRecord NumericDefaults() {
    BlockRecord b;
    b.Type = 0;
    b.Kind = 0;
    b.ImgLayout = 0;
    b.ImgOpacity = 255;
    b.ImgHideSB = 0;
    b.Selectable = 0;
    b.BgImgLayout = 2;
    b.BgImgOpacity = 255;
    b.Columns = 1;
    b.ColGap = 16;
    b.MinHeight = 20;
    b.BlockSize = 0;
    b.Shadow = 0;
    b.BorderW = 0;
    b.Bg = 0xFFFFFF;
    b.BgTransparent = 0;
    b.Border = 0xCCCCCC;
    b.Pad[0] = 10;
    b.Pad[1] = 8;
    b.Pad[2] = 10;
    b.Pad[3] = 8;
    b.Margin[0] = 0;
    b.Margin[1] = 8;
    return b;
}

// The keys of a block section, in the order the writer emits them.
enum Key {
    kName, kType, kKind, kImgPath, kImgLayout, kImgOpacity, kLinkSub, kImgHideSB, kSelectable, kBgImgPath,
    kBgImgLayout, kBgImgOpacity, kColumns, kColGap, kMinHeight, kBlockSize, kShadow, kBorderW, kBg,
    kBgTransparent, kBorder, kPad, kMargin, kRTF, kKeyCount
};

constexpr std::wstring_view kKeyNames[kKeyCount] = {
    L"Name",       L"Type",         L"Kind",      L"ImgPath",   L"ImgLayout",     L"ImgOpacity",
    L"LinkSub",    L"ImgHideSB",    L"Selectable", L"BgImgPath", L"BgImgLayout",  L"BgImgOpacity",
    L"Columns",    L"ColGap",       L"MinHeight", L"BlockSize", L"Shadow",        L"BorderW",
    L"Bg",         L"BgTransparent", L"Border",   L"Pad",       L"Margin",        L"RTF",
};

int KeyIndex(std::wstring_view name, int guess) {
    // The writer emits the keys in table order, so the key after the last
    // one found is nearly always the next.
    if (guess >= 0 && guess < kKeyCount && kKeyNames[guess] == name) return guess;
    // Most lines are keys of the table: the length and the first letter
    // leave one or two candidates to compare.
    if (name.size() < 2 || name.size() > 13) return -1;
    for (int k = 0; k < kKeyCount; ++k) {
        const std::wstring_view key = kKeyNames[k];
        if (key.size() == name.size() && key[0] == name[0] && key == name) return k;
    }
    return -1;
}

bool EqualsAsciiLower(std::wstring_view text, std::wstring_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != lower[i]) return false;
    }
    return true;
}

std::int32_t ReadType(std::wstring_view text) {
    if (EqualsAsciiLower(text, L"columns")) return 1;
    if (EqualsAsciiLower(text, L"list")) return 2;
    return 0;
}

// Comma-separated integers into `out`; a missing field reads as 0 and fields
// beyond `count` are ignored.
void ReadIntList(std::wstring_view text, std::int32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        const std::size_t comma = text.find(L',');
        out[i] = ReadNumber(text.substr(0, comma));
        text = comma == std::wstring_view::npos ? std::wstring_view() : text.substr(comma + 1);
    }
}

void ApplyField(BlockRecord& b, int key, std::wstring_view v) {
    switch (key) {
    case kName: b.Name.assign(v); break;
    case kType: b.Type = ReadType(v); break;
    case kKind: b.Kind = ReadNumber(v); break;
    case kImgPath: b.ImgPath.assign(v); break;
    case kImgLayout: b.ImgLayout = ReadNumber(v); break;
    case kImgOpacity: b.ImgOpacity = ReadNumber(v); break;
    case kLinkSub: b.LinkSub.assign(v); break;
    case kImgHideSB: b.ImgHideSB = ReadNumber(v); break;
    case kSelectable: b.Selectable = ReadNumber(v); break;
    case kBgImgPath: b.BgImgPath.assign(v); break;
    case kBgImgLayout: b.BgImgLayout = ReadNumber(v); break;
    case kBgImgOpacity: b.BgImgOpacity = ReadNumber(v); break;
    case kColumns: b.Columns = ReadNumber(v); break;
    case kColGap: b.ColGap = ReadNumber(v); break;
    case kMinHeight: b.MinHeight = ReadNumber(v); break;
    case kBlockSize: b.BlockSize = ReadNumber(v); break;
    case kShadow: b.Shadow = ReadNumber(v); break;
    case kBorderW: b.BorderW = ReadNumber(v); break;
    case kBg: b.Bg = ParseHexColor(v); break;
    case kBgTransparent: b.BgTransparent = ReadNumber(v); break;
    case kBorder: b.Border = ParseHexColor(v); break;
    case kPad: ReadIntList(v, b.Pad, 4); break;
    case kMargin: ReadIntList(v, b.Margin, 2); break;
    case kRTF: b.RTF = v; break;
    default: break;
    }
}

std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

void ApplyClamps(BlockRecord& b) {
    b.ImgOpacity = Clamp(b.ImgOpacity, 0, 255);
    b.BgImgOpacity = Clamp(b.BgImgOpacity, 0, 255);
    if (b.Columns < 1) b.Columns = 1;
}

bool NeedsReadingNormalization(std::wstring_view text) {
    if (text.find(L'\r') != std::wstring_view::npos) return true;
    for (std::size_t pos = text.find(L'~'); pos != std::wstring_view::npos; pos = text.find(L'~', pos + 1)) {
        if (pos + 1 < text.size() && text[pos + 1] == L'n') return true;
    }
    return false;
}

// The reader's line ends: "~n" (this exact case), CR LF and CR all become LF,
// in one pass that gives the same text as replacing them in that order.
std::wstring NormalizeForReading(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'~' && i + 1 < text.size() && text[i + 1] == L'n') {
            out.push_back(L'\n');
            ++i;
        } else if (c == L'\r') {
            // A CR before an LF, or before a "~n" that turns into one, is one line end.
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            else if (i + 2 < text.size() && text[i + 1] == L'~' && text[i + 2] == L'n') i += 2;
            out.push_back(L'\n');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The number of a "<Block" n ">" header line starting at `pos`, written in
// decimal without leading zeros; -1 when the line is no such header.
long HeaderNumberAt(std::wstring_view t, std::size_t pos, std::size_t* headerEnd) {
    if (t.compare(pos, kBlockPrefix.size(), kBlockPrefix) != 0) return -1;
    std::size_t i = pos + kBlockPrefix.size();
    const std::size_t digitsStart = i;
    long number = 0;
    while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') {
        if (i - digitsStart >= 9) return -1;  // far beyond any block count a text can hold
        number = number * 10 + (t[i] - L'0');
        ++i;
    }
    const std::size_t digits = i - digitsStart;
    if (digits == 0 || (digits > 1 && t[digitsStart] == L'0')) return -1;
    if (i >= t.size() || t[i] != L'>') return -1;
    *headerEnd = i + 1;
    return number;
}

// How many block sections an LF-only text has: the run of header numbers
// from 0, each header counted only where it starts a line.
int CountHeaders(std::wstring_view t) {
    const std::size_t largestNumber = t.size() / 8;  // see BlockSectionReader
    std::vector<bool> seen;
    for (std::size_t pos = 0;;) {
        if (pos < t.size() && t[pos] == L'<') {
            std::size_t headerEnd = 0;
            const long number = HeaderNumberAt(t, pos, &headerEnd);
            if (number >= 0 && static_cast<std::size_t>(number) <= largestNumber) {
                const auto n = static_cast<std::size_t>(number);
                if (seen.size() <= n) seen.resize(n + 1, false);
                seen[n] = true;
            }
        }
        const std::size_t lf = t.find(L'\n', pos);
        if (lf == std::wstring_view::npos) break;
        pos = lf + 1;
    }
    std::size_t count = 0;
    while (count < seen.size() && seen[count]) ++count;
    return static_cast<int>(count);
}

}  // namespace

namespace {
constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);
}  // namespace

static_assert(kKeyCount == 24, "BlockSectionReader keeps one flag per key");
static_assert(kKeyCount == kContentKeyCount, "the key table and its count");

std::wstring_view ContentKeyName(int key) { return key >= 0 && key < kKeyCount ? kKeyNames[key] : std::wstring_view(); }

int ContentKeyIndex(std::wstring_view name, int guess) { return KeyIndex(name, guess); }

long BlockHeaderNumber(std::wstring_view line, std::size_t* headerEnd) {
    std::size_t end = 0;
    const long number = HeaderNumberAt(line, 0, &end);
    if (number >= 0 && headerEnd) *headerEnd = end;
    return number;
}

// n consecutive headers of at least 8 characters each fit in the text, so a
// larger number can never be among them.
BlockSectionReader::BlockSectionReader(std::size_t textSize, TextSlice::Source source)
    : largestNumber_(textSize / 8), current_(kNoSection), source_(std::move(source)) {}

// The value as a slice of the source. The source is read through its
// current start, which the caller keeps still while it gives lines; a value
// that is no run of it (which a caller should never give) is copied.
TextSlice BlockSectionReader::RunOfSource(std::wstring_view value) const {
    const wchar_t* const start = source_->data();
    const wchar_t* const end = start + source_->size();
    const std::less_equal<const wchar_t*> atOrBefore;
    if (atOrBefore(start, value.data()) && atOrBefore(value.data() + value.size(), end)) {
        return TextSlice(source_, static_cast<std::size_t>(value.data() - start), value.size());
    }
    return TextSlice(value);
}

void BlockSectionReader::Take(std::wstring_view line) {
    // No key is longer than 13 characters, so a line without "=" among its
    // first 14 is no key line however long it is.
    const std::size_t keyEnd = std::min<std::size_t>(line.size(), 14);
    std::size_t eq = 0;
    while (eq < keyEnd && line[eq] != L'=') ++eq;
    if (eq == keyEnd) return;
    const int key = KeyIndex(line.substr(0, eq), nextKey_);
    if (key < 0 || found_[key]) return;
    found_[key] = true;
    nextKey_ = key + 1;
    const std::wstring_view value = TrimSpaces(line.substr(eq + 1));
    if (key == kRTF && source_) {
        records_[current_].RTF = RunOfSource(value);
        return;
    }
    ApplyField(records_[current_], key, value);
}

// The text defaults are set only for keys the section lacks: a name and a
// rich text made first would be thrown away by nearly every block.
void BlockSectionReader::FinishSection() {
    if (current_ == kNoSection) return;
    const std::size_t lead = headerRest_.find_first_not_of(L' ');
    if (lead != std::wstring_view::npos) Take(headerRest_.substr(lead));
    BlockRecord& b = records_[current_];
    if (!found_[kName]) b.Name = DefaultBlockName(static_cast<int>(currentNumber_));
    if (!found_[kRTF]) b.RTF = kDefaultRtf;
    ApplyClamps(b);
    current_ = kNoSection;
}

void BlockSectionReader::Line(std::wstring_view line) {
    if (line.empty() || line[0] != L'<') {
        if (current_ != kNoSection) Take(line);
        return;
    }
    FinishSection();
    std::size_t headerEnd = 0;
    const long number = HeaderNumberAt(line, 0, &headerEnd);
    if (number < 0 || static_cast<std::size_t>(number) > largestNumber_) return;
    const auto n = static_cast<std::size_t>(number);
    if (slotOf_.size() <= n) slotOf_.resize(n + 1, kNoSection);
    if (slotOf_[n] != kNoSection) return;  // the first header of a number wins
    slotOf_[n] = records_.size();
    records_.push_back(NumericDefaults());
    current_ = slotOf_[n];
    currentNumber_ = number;
    std::fill(std::begin(found_), std::end(found_), false);
    nextKey_ = 0;
    headerRest_ = line.substr(headerEnd);
}

BlockArray BlockSectionReader::Finish() {
    FinishSection();
    std::size_t count = 0;
    while (count < slotOf_.size() && slotOf_[count] != kNoSection) ++count;
    // Sections written by the serializer come in number order: the records
    // are then the blocks already, and no second array is made.
    bool inOrder = true;
    for (std::size_t i = 0; i < count && inOrder; ++i) inOrder = slotOf_[i] == i;
    if (inOrder) {
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(count), records_.end());
        return std::move(records_);
    }
    BlockArray blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(std::move(records_[slotOf_[i]]));
    return blocks;
}

namespace {

bool HasLineEndToNormalize(std::wstring_view line) {
    if (line.find(L'\r') != std::wstring_view::npos) return true;
    for (std::size_t pos = line.find(L'~'); pos != std::wstring_view::npos; pos = line.find(L'~', pos + 1)) {
        if (pos + 1 < line.size() && line[pos + 1] == L'n') return true;
    }
    return false;
}

// The lines of an LF-only text, in order, through a BlockSectionReader.
// With `stopAtLineEnds`, a CR or "~n" anywhere makes it give up and set
// *stopped: the caller normalises the text and reads it again. Checking line
// by line keeps the text read from memory once.
BlockArray ReadBlocks(std::wstring_view t, bool stopAtLineEnds, bool* stopped, TextSlice::Source source = nullptr) {
    BlockSectionReader reader(t.size(), std::move(source));
    for (std::size_t pos = 0;;) {
        const std::size_t lf = t.find(L'\n', pos);
        const std::size_t end = lf == std::wstring_view::npos ? t.size() : lf;
        const std::wstring_view line = t.substr(pos, end - pos);
        if (stopAtLineEnds && HasLineEndToNormalize(line)) {
            *stopped = true;
            return {};
        }
        reader.Line(line);
        if (lf == std::wstring_view::npos) break;
        pos = lf + 1;
    }
    return reader.Finish();
}

void AppendDecimal(std::wstring& out, std::int32_t value) {
    wchar_t digits[12];
    wchar_t* p = digits + 12;
    // Through 64 bits, so the most negative value has a magnitude to print.
    std::int64_t v = value;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
        *--p = static_cast<wchar_t>(L'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) *--p = L'-';
    out.append(p, static_cast<std::size_t>(digits + 12 - p));
}

void AppendLine(std::wstring& out, std::wstring_view key, std::wstring_view value) {
    out.append(key);
    out.push_back(L'=');
    out.append(value);
    out.push_back(L'\n');
}

// A value goes on one line: CR LF, then any other CR or LF, becomes one space.
void AppendOneLine(std::wstring& out, std::wstring_view key, std::wstring_view value) {
    out.append(key);
    out.push_back(L'=');
    for (;;) {
        std::size_t brk = 0;
        while (brk < value.size() && value[brk] != L'\r' && value[brk] != L'\n') ++brk;
        if (brk == value.size()) break;
        out.append(value.substr(0, brk));
        out.push_back(L' ');
        const bool crlf = value[brk] == L'\r' && brk + 1 < value.size() && value[brk + 1] == L'\n';
        value.remove_prefix(brk + (crlf ? 2 : 1));
    }
    out.append(value);
    out.push_back(L'\n');
}

void AppendNumber(std::wstring& out, std::wstring_view key, std::int32_t value) {
    out.append(key);
    out.push_back(L'=');
    AppendDecimal(out, value);
    out.push_back(L'\n');
}

void AppendNumbers(std::wstring& out, std::wstring_view key, const std::int32_t* values, int count) {
    out.append(key);
    out.push_back(L'=');
    for (int i = 0; i < count; ++i) {
        if (i) out.push_back(L',');
        AppendDecimal(out, values[i]);
    }
    out.push_back(L'\n');
}

}  // namespace

BlockRecord DefaultBlock(int index) {
    BlockRecord b = NumericDefaults();
    b.Name = DefaultBlockName(index);
    b.RTF = kDefaultRtf;
    return b;
}

std::wstring SerializeContentText(const BlockArray& blocks) {
    std::wstring out(kHeader);
    std::size_t estimate = out.size();
    for (const BlockRecord& b : blocks) {
        estimate += 320 + b.Name.size() + b.ImgPath.size() + b.LinkSub.size() + b.BgImgPath.size() + b.RTF.size();
    }
    out.reserve(estimate);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BlockRecord& b = blocks[i];
        out.append(kBlockPrefix);
        AppendDecimal(out, static_cast<std::int32_t>(i));
        out.append(L">\n");
        // Text values must not break their line: a line break typed into a
        // name or path would otherwise start a line of its own and be read
        // back as another key or section.
        AppendOneLine(out, L"Name", b.Name);
        AppendLine(out, L"Type", b.Type == 1 ? L"Columns" : (b.Type == 2 ? L"List" : L"Paragraph"));
        AppendNumber(out, L"Kind", b.Kind);
        AppendOneLine(out, L"ImgPath", b.ImgPath);
        AppendNumber(out, L"ImgLayout", b.ImgLayout);
        AppendNumber(out, L"ImgOpacity", b.ImgOpacity);
        AppendOneLine(out, L"LinkSub", b.LinkSub);
        AppendNumber(out, L"ImgHideSB", b.ImgHideSB);
        AppendNumber(out, L"Selectable", b.Selectable);
        AppendOneLine(out, L"BgImgPath", b.BgImgPath);
        AppendNumber(out, L"BgImgLayout", b.BgImgLayout);
        AppendNumber(out, L"BgImgOpacity", b.BgImgOpacity);
        AppendNumber(out, L"Columns", b.Columns);
        AppendNumber(out, L"ColGap", b.ColGap);
        AppendNumber(out, L"MinHeight", b.MinHeight);
        AppendNumber(out, L"BlockSize", b.BlockSize);
        AppendNumber(out, L"Shadow", b.Shadow);
        AppendNumber(out, L"BorderW", b.BorderW);
        AppendLine(out, L"Bg", ColorToHex(b.Bg));
        AppendNumber(out, L"BgTransparent", b.BgTransparent);
        AppendLine(out, L"Border", ColorToHex(b.Border));
        AppendNumbers(out, L"Pad", b.Pad, 4);
        AppendNumbers(out, L"Margin", b.Margin, 2);
        // The RichEdit control ends its lines with CR LF; they become spaces,
        // which RTF ignores between control words.
        AppendOneLine(out, L"RTF", b.RTF);
        out.push_back(L'\n');
    }
    return out;
}

BlockArray ReadContentBlocks(std::wstring_view text) {
    bool stopped = false;
    BlockArray blocks = ReadBlocks(text, true, &stopped);
    if (!stopped) return blocks;
    // The first read's blocks go before the text is copied for the second.
    BlockArray().swap(blocks);
    const std::wstring normalized = NormalizeForReading(text);
    return ReadBlocks(normalized, false, &stopped);
}

BlockArray ReadNormalContentBlocks(std::wstring_view text) {
    bool stopped = false;
    return ReadBlocks(text, false, &stopped);
}

BlockArray ReadNormalContentBlocks(const TextSlice::Source& text) {
    bool stopped = false;
    if (!text) return {};
    return ReadBlocks(*text, false, &stopped, text);
}

BlockArray ParseContentText(std::wstring_view text) {
    try {
        return ReadContentBlocks(text);
    } catch (const std::bad_alloc&) {
        // A text too large to hold gives no blocks.
        return {};
    }
}

int CountBlockSections(std::wstring_view text) {
    if (!NeedsReadingNormalization(text)) return CountHeaders(text);
    return CountHeaders(NormalizeForReading(text));
}

std::wstring GetBlockField(std::wstring_view text, std::wstring_view sectionName, std::wstring_view key,
                           std::wstring_view defaultText) {
    const std::wstring t = NormalizeForReading(text);
    const std::wstring header = L"<" + std::wstring(sectionName) + L">";
    const std::size_t at = FindAtLineStart(t, header);
    if (at == std::wstring::npos) return std::wstring(defaultText);

    const std::size_t bodyStart = at + header.size();
    const std::size_t bodyEnd = std::min(t.find(L"\n<", bodyStart), t.size());
    const std::wstring_view body = std::wstring_view(t).substr(bodyStart, bodyEnd - bodyStart);

    const std::wstring lineKey = L"\n" + std::wstring(key) + L"=";
    std::size_t valueStart = body.find(lineKey);
    if (valueStart != std::wstring_view::npos) {
        valueStart += lineKey.size();
    } else {
        const std::wstring keyEq = lineKey.substr(1);
        const std::size_t lead = body.find_first_not_of(L' ');
        if (lead == std::wstring_view::npos || body.compare(lead, keyEq.size(), keyEq) != 0) {
            return std::wstring(defaultText);
        }
        valueStart = lead + keyEq.size();
    }
    const std::size_t valueEnd = std::min(body.find(L'\n', valueStart), body.size());
    return std::wstring(TrimSpaces(body.substr(valueStart, valueEnd - valueStart)));
}

}  // namespace pn
