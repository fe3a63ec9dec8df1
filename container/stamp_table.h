// What is known of the picture files being shown: each path's size and write
// time as last checked, and when. Paints only read the table; the checks run
// off the paint path and report back into it. Window-free: tick counts are
// plain numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pn {

// A picture file as the file system reports it. A missing file, a folder and
// an empty file are all not drawable.
struct FileStamp {
    bool Drawable = false;
    std::uint64_t Size = 0;
    std::uint64_t Written = 0;
};

bool SameStamp(const FileStamp& a, const FileStamp& b);

// A path is checked again at most this often while it is shown, so a
// replaced file shows within about this time.
constexpr std::uint32_t kStampCheckIntervalMs = 1000;

class StampTable {
public:
    // The stamp last learnt for `path`, or null when it was never checked.
    const FileStamp* Find(std::wstring_view path, std::uint32_t now);

    // A path's first check, made where it was needed; the least recently
    // used path makes room when the table is full.
    void Learn(const std::wstring& path, const FileStamp& stamp, std::uint32_t now);

    // True when a check of `path` should start now: the path is known, no
    // check of it is under way and the last one is at least the interval
    // old. The check then counts as under way until Finish or Abandon.
    bool StartCheckIfDue(std::wstring_view path, std::uint32_t now);
    // The result of a check that StartCheckIfDue started, made at `checkedAt`;
    // true when the stamp differs from the one known before. A result for a
    // path with no check under way (forgotten meanwhile) is dropped.
    bool Finish(std::wstring_view path, const FileStamp& stamp, std::uint32_t checkedAt);
    // A check that could not be started: due again after an interval.
    void Abandon(std::wstring_view path, std::uint32_t now);

    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

    static constexpr std::size_t kMaxEntries = 256;

private:
    struct Entry {
        std::wstring Path;
        FileStamp Stamp;
        std::uint32_t CheckedAt = 0;
        std::uint32_t UsedAt = 0;
        bool Checking = false;
    };
    Entry* Lookup(std::wstring_view path);

    std::vector<Entry> entries_;
};

}  // namespace pn
