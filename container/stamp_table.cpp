/*
 * Keeps the last known stamps in a flat list of at most 256 entries, searched by exact path. Learn
 * adds a path, StartCheckIfDue marks it as being checked, and Finish or Abandon clears the mark
 * and restarts the interval. Nothing here locks, so callers must stay on one thread.
 */
#include "container/stamp_table.h"

#include <algorithm>

namespace pn {

bool SameStamp(const FileStamp& a, const FileStamp& b) {
    return a.Drawable == b.Drawable && a.Size == b.Size && a.Written == b.Written;
}

StampTable::Entry* StampTable::Lookup(std::wstring_view path) {
    for (Entry& e : entries_)
        if (e.Path == path) return &e;
    return nullptr;
}

const FileStamp* StampTable::Find(std::wstring_view path, std::uint32_t now) {
    Entry* e = Lookup(path);
    if (!e) return nullptr;
    e->UsedAt = now;
    // Points into the vector: copy the stamp before Learn or Clear can invalidate it.
    return &e->Stamp;
}

void StampTable::Learn(const std::wstring& path, const FileStamp& stamp, std::uint32_t now) {
    if (Entry* e = Lookup(path)) {
        e->Stamp = stamp;
        e->CheckedAt = e->UsedAt = now;
        return;
    }
    if (entries_.size() >= kMaxEntries) {
        // Tick counts wrap, so "least recently used" is the largest age.
        const auto oldest = std::max_element(entries_.begin(), entries_.end(), [now](const Entry& a, const Entry& b) {
            // Unsigned subtraction survives the wrap: used at 0xFFFFFFFB, now 5, gives age 10.
            return now - a.UsedAt < now - b.UsedAt;
        });
        entries_.erase(oldest);
    }
    entries_.push_back(Entry{path, stamp, now, now, false});
}

bool StampTable::StartCheckIfDue(std::wstring_view path, std::uint32_t now) {
    Entry* e = Lookup(path);
    if (!e || e->Checking || now - e->CheckedAt < kStampCheckIntervalMs) return false;
    e->Checking = true;
    return true;
}

bool StampTable::Finish(std::wstring_view path, const FileStamp& stamp, std::uint32_t checkedAt) {
    Entry* e = Lookup(path);
    // An entry evicted and learnt again starts unmarked, so a late result is ignored unless
    // another check has begun.
    if (!e || !e->Checking) return false;
    e->Checking = false;
    // Set even for an unchanged stamp, or the path would be due again at once.
    e->CheckedAt = checkedAt;
    if (SameStamp(e->Stamp, stamp)) return false;
    e->Stamp = stamp;
    return true;
}

void StampTable::Abandon(std::wstring_view path, std::uint32_t now) {
    Entry* e = Lookup(path);
    if (!e) return;
    e->Checking = false;
    e->CheckedAt = now;
}

}  // namespace pn
