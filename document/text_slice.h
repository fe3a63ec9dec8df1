// A text value that may be a run of a larger text it shares with others.
// The blocks read from one content text all point into that text instead of
// each holding a copy of its rich text: at thousands of blocks the copies
// alone would be tens of megabytes of fresh pages. Window-free.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pn {

class TextSlice {
public:
    using Source = std::shared_ptr<const std::wstring>;
    static constexpr std::size_t npos = std::wstring_view::npos;

    TextSlice() noexcept = default;
    // A text of its own (shared only by the copies of this value).
    TextSlice(std::wstring text);
    TextSlice(std::wstring_view text) : TextSlice(std::wstring(text)) {}
    TextSlice(const wchar_t* text) : TextSlice(std::wstring_view(text)) {}
    // `length` characters of `source` from `offset`, cut at its end. The
    // source must not change while values point into it: the characters are
    // read through it, not copied.
    TextSlice(Source source, std::size_t offset, std::size_t length) noexcept;
    // The whole of `source`.
    explicit TextSlice(Source source) noexcept;

    std::wstring_view view() const noexcept {
        return source_ ? std::wstring_view(source_->data() + offset_, size_) : std::wstring_view();
    }
    operator std::wstring_view() const noexcept { return view(); }
    std::wstring str() const { return std::wstring(view()); }

    const wchar_t* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return size_; }
    std::size_t length() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    wchar_t operator[](std::size_t i) const noexcept { return view()[i]; }
    std::wstring_view::const_iterator begin() const noexcept { return view().begin(); }
    std::wstring_view::const_iterator end() const noexcept { return view().end(); }

    std::size_t find(std::wstring_view s, std::size_t pos = 0) const noexcept { return view().find(s, pos); }
    std::size_t find(wchar_t c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
    std::size_t find_first_of(std::wstring_view s, std::size_t pos = 0) const noexcept {
        return view().find_first_of(s, pos);
    }
    // A run of this value, sharing its text; `pos` past the end gives an
    // empty value.
    TextSlice substr(std::size_t pos, std::size_t count = npos) const noexcept;

    // Drops this value's hold on its text, which goes when nothing else
    // points into it.
    void clear() noexcept;
    void swap(TextSlice& other) noexcept;

    // The text this value reads from (null when empty), so that callers can
    // tell whether two values share one.
    const std::wstring* source() const noexcept { return source_.get(); }

    friend bool operator==(const TextSlice& a, const TextSlice& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const TextSlice& a, std::wstring_view b) noexcept { return a.view() == b; }
    friend bool operator==(const TextSlice& a, const std::wstring& b) noexcept {
        return a.view() == std::wstring_view(b);
    }
    friend bool operator==(const TextSlice& a, const wchar_t* b) noexcept { return a.view() == std::wstring_view(b); }

private:
    Source source_;
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
};

}  // namespace pn
