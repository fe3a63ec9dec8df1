#include "container/stamp_checks.h"

#include "container/window_names.h"
#include "host/library_lifetime.h"

#include <deque>
#include <utility>

namespace pn {

namespace {

// Everything else in the plug-in runs on the host's UI thread and needs no
// lock. The checks cannot: a query of a path on a slow or vanished network
// share can take seconds, and painting must not wait for it. So one checking
// thread takes queued paths, queries them and leaves the results for the UI
// thread. What the two threads share is only what sits under `lock` below;
// the stamp table itself belongs to the UI thread.
//
// The checking thread holds a reference to the library for as long as it
// runs and gives it back with FreeLibraryAndExitThread, so a host that frees
// the library while a query is under way cannot unmap the code the thread is
// in; the library then goes when the query returns. The thread ends as soon
// as the queue is empty, so no thread idles in the library.
struct Check {
    std::wstring Path;
    FileStamp Known;
    HWND Notify = nullptr;
};

struct Finished {
    std::wstring Path;
    FileStamp Stamp;
    std::uint32_t At = 0;
};

SRWLOCK lock = SRWLOCK_INIT;
LibraryStatic<std::deque<Check>> queued;      // under lock
LibraryStatic<std::vector<Finished>> finished;  // under lock
bool threadRunning = false;        // under lock
FileStampQuery query = &QueryFileStamp;  // under lock

LibraryStatic<StampTable> table;  // UI thread only

class Exclusive {
public:
    Exclusive() { AcquireSRWLockExclusive(&lock); }
    ~Exclusive() { ReleaseSRWLockExclusive(&lock); }
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;
};

FileStampQuery CurrentQuery() {
    Exclusive guard;
    return query;
}

// One queued check, or false when the queue is empty (the thread is then
// marked as gone in the same step, so a check queued afterwards starts a new
// one).
bool TakeQueued(Check& next, FileStampQuery& ask) {
    Exclusive guard;
    if (queued->empty()) {
        threadRunning = false;
        return false;
    }
    next = std::move(queued->front());
    queued->pop_front();
    ask = query;
    return true;
}

DWORD WINAPI RunChecks(LPVOID module) {
    Check next;
    FileStampQuery ask = nullptr;
    while (TakeQueued(next, ask)) {
        try {
            const FileStamp stamp = ask(next.Path);
            const bool changed = !SameStamp(stamp, next.Known);
            {
                Exclusive guard;
                finished->push_back(Finished{std::move(next.Path), stamp, GetTickCount()});
            }
            if (changed && next.Notify) PostMessageW(next.Notify, PictureCheckedMessage, 0, 0);
        } catch (...) {
            // Out of memory for the result: the path keeps its last stamp.
        }
    }
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

bool QueueCheck(Check check) {
    bool start = false;
    {
        Exclusive guard;
        queued->push_back(std::move(check));
        start = !threadRunning;
        threadRunning = true;
    }
    if (!start) return true;
    HMODULE self = nullptr;
    // Linked into a program instead of the library, this holds the program,
    // which is harmless.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&RunChecks), &self)) {
        if (HANDLE thread = CreateThread(nullptr, 64 * 1024, &RunChecks, self, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                         nullptr)) {
            CloseHandle(thread);
            return true;
        }
        FreeLibrary(self);
    }
    // No thread was running, so the queue holds only this check.
    Exclusive guard;
    queued->clear();
    threadRunning = false;
    return false;
}

}  // namespace

FileStamp QueryFileStamp(const std::wstring& path) {
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return stamp;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return stamp;
    stamp.Size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    stamp.Written = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    stamp.Drawable = stamp.Size != 0;
    return stamp;
}

void SetFileStampQuery(FileStampQuery replacement) {
    Exclusive guard;
    query = replacement ? replacement : &QueryFileStamp;
}

FileStamp PictureStamp(const std::wstring& path, HWND shownIn) {
    const std::uint32_t now = GetTickCount();
    if (const FileStamp* known = table->Find(path, now)) {
        const FileStamp stamp = *known;
        if (table->StartCheckIfDue(path, now)) {
            bool queuedOk = false;
            try {
                queuedOk = QueueCheck(Check{path, stamp, shownIn});
            } catch (...) {
            }
            if (!queuedOk) table->Abandon(path, now);
        }
        return stamp;
    }
    const FileStamp first = CurrentQuery()(path);
    table->Learn(path, first, GetTickCount());
    return first;
}

std::vector<std::wstring> TakeChangedPictures() {
    std::vector<Finished> done;
    {
        Exclusive guard;
        if (finished->empty()) return {};
        done.swap(finished.get());
    }
    std::vector<std::wstring> changed;
    for (Finished& f : done)
        if (table->Finish(f.Path, f.Stamp, f.At)) changed.push_back(std::move(f.Path));
    return changed;
}

void ForgetPictureStamps() {
    table->Clear();
    // Checks still under way report into the emptied table and are dropped.
    Exclusive guard;
    finished->clear();
}

}  // namespace pn
