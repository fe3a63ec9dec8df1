// What an author wrote in a content text that reads otherwise than meant: a
// misspelt key, a value out of range or no number, a colour with a "#", a
// line that is no key=value, a section that is never read. Reading stays as
// it is (the reader takes every text it is given); these are the reasons an
// author can read for what it did. Window-free, so the block editor or a
// preview can show them as the plug-in does.
#pragma once

#include "document/block_record.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pn {

struct ContentFinding {
    int Block = -1;        // the block's number; -1 outside any block that is read
    std::wstring Name;     // the block's name as read (empty when Block is -1)
    std::wstring Written;  // what the author wrote: the line, shortened when long
    std::wstring Reason;   // what is wrong with it and what was done instead
};

struct ContentFindings {
    std::vector<ContentFinding> Items;  // in text order
    int Unlisted = 0;                   // found beyond kMaxContentFindings
};

// A content with a slip in every block gives one list an author can read,
// not one line per block of a long content.
constexpr std::size_t kMaxContentFindings = 50;

// The findings of a content text as content loading reads it (any line ends;
// "~n" and CR are line ends as for the reader). An empty text has none.
ContentFindings CheckContentText(std::wstring_view text);

// One line for the author: `block 1 "Logo": ImgLayout=7: <reason>`.
std::wstring DescribeFinding(const ContentFinding& finding);

// A picture file the blocks show: the first block that names it, under which
// key, and how many blocks name it. Only pictures that can be drawn count
// (an image block's ImgPath, any block's BgImgPath, with a layout 0 to 4).
struct PictureUse {
    std::wstring Path;
    int Block = 0;
    const wchar_t* Key = L"ImgPath";
    int Uses = 1;
};
// In the order of their first use; at most `limit` paths, and *more gets the
// number of further paths when it is not null.
std::vector<PictureUse> PicturesOf(const BlockArray& blocks, std::size_t limit, std::size_t* more);

// Whether Windows reads `path` against the process's working folder: every
// path but "X:\..." and "\\server\..." (also "\dir\file", on the working
// folder's drive, and "X:file", in that drive's working folder).
bool IsRelativeWindowsPath(std::wstring_view path);

// What the first bytes of a picture file hold.
enum class PictureBytes { Png, OtherPicture, Text, Unknown };
PictureBytes ClassifyPictureBytes(const unsigned char* bytes, std::size_t count);

}  // namespace pn
