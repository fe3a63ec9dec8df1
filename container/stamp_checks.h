// The stamps (size and write time) of the picture files being shown, kept
// fresh without painting ever waiting on the file system: once a path is
// known, paints take its last known stamp, and a check runs on a thread of its
// own at most once a second per path. A check that finds a changed file posts
// PictureCheckedMessage to the block host that asked.
#pragma once

#include "container/stamp_table.h"

#include <windows.h>

#include <string>
#include <vector>

namespace pn {

// How a path's stamp is asked for: the file system by default. Called on the
// checking thread (and on the UI thread for a path's first check), so a
// replacement must be safe there. Tests put a slowed one in place.
using FileStampQuery = FileStamp (*)(const std::wstring& path);
FileStamp QueryFileStamp(const std::wstring& path);
// Null puts the file system's back.
void SetFileStampQuery(FileStampQuery query);

// The stamp to paint `path` with. Only a path never seen before is queried
// here (its picture has to be read from the file anyway); after that the
// last known stamp is returned at once, and a check is started when it is
// due. `shownIn` is the block host to tell when the file has changed, or null.
FileStamp PictureStamp(const std::wstring& path, HWND shownIn);

// Takes in the checks finished since the last call; the paths whose stamp
// changed.
std::vector<std::wstring> TakeChangedPictures();

// Forgets every stamp: the next paint of each path queries it again.
void ForgetPictureStamps();

}  // namespace pn
