/*
 * Tells the author, as a content loads, what in it will not work: findings in its text, link
 * subroutine names that will not be run, and picture files that cannot be drawn.
 * GiveContentReasons runs the three checks in that order and only reports; it changes neither the
 * text nor the blocks. Each check has a limit on how much it lists or looks at, and a failure
 * inside any of them ends the checking but not the load.
 */
#include "actions/load_reasons.h"

#include "container/stamp_checks.h"
#include "document/content_check.h"
#include "document/text_values.h"
#include "host/host_bridge.h"
#include "host/reasons.h"

#include <windows.h>

#include <string>
#include <vector>

namespace pn {
namespace {

// Each picture is looked at once as the content loads; a content of
// thousands of pictures must still load at once, and its first ones tell
// the author what is wrong with the rest.
constexpr std::size_t kCheckedPictures = 64;
// Counts the reasons given, not the blocks looked at: blocks with usable links do not use it up.
constexpr int kListedLinks = 10;

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// The index is not checked here and must be one of the array's own. Block 2 named Intro gives:
// block 2 "Intro": with a space after the colon.
std::wstring BlockLabel(const BlockArray& blocks, int index) {
    return L"block " + ToDecimal(index) + L" " + Quoted(blocks[static_cast<std::size_t>(index)].Name) + L": ";
}

std::wstring WorkingFolder() {
    // Asked with no buffer, Windows answers the size including the terminating null; the second
    // call answers the length without it. For "C:\Pub" these are 7 and 6.
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring folder(size, L'\0');
    const DWORD got = GetCurrentDirectoryW(size, folder.data());
    // If the folder changed to a longer one between the two calls, the answer is the size needed,
    // not a length, and the buffer holds no usable path: the result is then empty.
    folder.resize(got < size ? got : 0);
    return folder;
}

// The path as Windows resolves it, against the working folder when it is
// relative; the path itself when it cannot be resolved.
std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD got = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    // An answer as large as the buffer means the path did not fit, so the path as written is
    // returned instead.
    if (got == 0 || got >= size) return path;
    full.resize(got);
    return full;
}

std::wstring ByteList(const unsigned char* bytes, DWORD count) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring out;
    // Four bytes are enough to show how a file starts; a shorter file lists just what was read.
    // Each byte gives two digits, high half first, so 10 is written 0A.
    for (DWORD i = 0; i < count && i < 4; ++i) {
        if (i) out += L' ';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

// What keeps the file from being drawn, empty when nothing does. The stamp
// is the one painting asks for: learnt here, it is not asked for again when
// the block first paints.
std::wstring PictureProblem(const std::wstring& path, const std::wstring& picture) {
    const std::wstring notDrawn = L": " + picture + L" is not drawn";
    if (!PictureStamp(path, nullptr).Drawable) {
        // The stamp says only that the file cannot be drawn, so the attributes are asked for the
        // cause: missing, unreadable, a folder, or, when none of these holds, empty.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
                error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME || error == ERROR_INVALID_DRIVE)
                return L"there is no such file" + notDrawn;
            return L"the file cannot be read (error " + ToDecimal(error) + L")" + notDrawn;
        }
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return L"it is a folder, not a file" + notDrawn;
        return L"the file is empty" + notDrawn;
    }
    // All three sharing modes are granted, so the check does not fail because another program has
    // the file open for writing, and does not hinder others while it reads.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return L"the file cannot be opened (error " + ToDecimal(GetLastError()) + L")" + notDrawn;
    unsigned char bytes[16] = {};
    DWORD got = 0;
    const BOOL read = ReadFile(file, bytes, sizeof bytes, &got, nullptr);
    CloseHandle(file);
    if (!read) return L"the file cannot be read (error " + ToDecimal(GetLastError()) + L")" + notDrawn;
    // Decided by the file's first bytes, up to 16, and not by its extension. Other known picture
    // kinds give no reason; only bytes that match nothing go on to the message that lists them.
    switch (ClassifyPictureBytes(bytes, got)) {
    case PictureBytes::Png:
    case PictureBytes::OtherPicture: return {};
    case PictureBytes::Text: return L"the file holds text, not a PNG picture" + notDrawn;
    case PictureBytes::Unknown: break;
    }
    return L"the file is not a PNG picture (it starts with " + ByteList(bytes, got) + L")" + notDrawn;
}

std::wstring PictureReason(const BlockArray& blocks, const PictureUse& use) {
    const std::wstring picture = std::wstring_view(use.Key) == L"BgImgPath" ? L"the background picture"
                                                                            : L"the picture";
    std::wstring named = BlockLabel(blocks, use.Block) + use.Key + L" " + Quoted(use.Path);
    if (use.Uses > 1) named += L" (named by " + ToDecimal(use.Uses) + L" blocks)";
    const bool relative = IsRelativeWindowsPath(use.Path);
    const std::wstring full = FullPath(use.Path);
    const std::wstring problem = PictureProblem(use.Path, picture);
    std::wstring line = named;
    // A relative path gets a line even when its picture can be drawn, because it depends on the
    // working folder. A full path gets one only when there is a problem, with the resolved form
    // added where it differs: "C:\a\..\b.png" is read as "C:\b.png".
    if (relative) {
        line += L" is relative: Windows reads it from the host's working folder, " + Quoted(WorkingFolder()) +
                L", as " + Quoted(full);
        if (problem.empty())
            return line + L" (the working folder may change while the host runs; a full path does not)";
    } else if (problem.empty()) {
        return {};
    } else if (full != use.Path) {
        line += L", read as " + Quoted(full);
    }
    line += L": " + problem;
    // Reached only when the picture has a problem; a drawable file with brackets in its name is
    // not given this hint.
    if (use.Path.find(L'[') != std::wstring::npos && use.Path.find(L']') != std::wstring::npos)
        line += L" (a host variable in brackets is not replaced in a picture path at run time)";
    return line;
}

void GivePictureReasons(const BlockArray& blocks) {
    std::size_t more = 0;
    for (const PictureUse& use : PicturesOf(blocks, kCheckedPictures, &more))
        GiveReasonIfAny(PictureReason(blocks, use));
    if (more)
        GiveReason(ToDecimal(static_cast<std::int64_t>(more)) + L" more picture files are not looked at as the " +
                   L"content loads (the first " + ToDecimal(kCheckedPictures) + L" are)");
}

void GiveLinkReasons(const BlockArray& blocks) {
    int listed = 0;
    for (std::size_t i = 0; i < blocks.size() && listed < kListedLinks; ++i) {
        const BlockRecord& b = blocks[i];
        // Only blocks of kind 1 with a subroutine name are of interest here; an empty name means
        // there is nothing to run, not a bad name.
        if (b.Kind != 1 || b.LinkSub.empty() || IsSendableSubroutineName(b.LinkSub)) continue;
        GiveReason(BlockLabel(blocks, static_cast<int>(i)) + L"LinkSub=" + b.LinkSub +
                   L": a subroutine name with a double quotation mark or a control character could end the script "
                   L"line: a click never runs it");
        ++listed;
    }
}

}  // namespace

void GiveContentReasons(std::wstring_view text, const BlockArray& blocks) noexcept {
    // The function is noexcept, so an exception leaving it would end the process. One thrown part
    // way skips the checks still to come.
    try {
        const ContentFindings found = CheckContentText(text);
        for (const ContentFinding& f : found.Items) GiveReason(DescribeFinding(f));
        if (found.Unlisted > 0)
            GiveReason(ToDecimal(found.Unlisted) + L" more findings of this content are not listed (the first " +
                       ToDecimal(static_cast<std::int64_t>(kMaxContentFindings)) + L" are)");
        GiveLinkReasons(blocks);
        GivePictureReasons(blocks);
    } catch (...) {
        // Out of memory for the checks: the content loads without its reasons.
    }
}

}  // namespace pn
