/*
 * Builds and narrows values that read a run of a shared constant string, each constructor leaving
 * either a run wholly inside its source or no source and size 0, so that view() need not check
 * bounds.
 */
#include "document/text_slice.h"

#include <utility>

namespace pn {

// An empty text holds nothing: most values that are cleared or never set
// then cost no allocation.
TextSlice::TextSlice(std::wstring text) {
    if (text.empty()) return;
    // Taken before the move below empties the text.
    size_ = text.size();
    source_ = std::make_shared<const std::wstring>(std::move(text));
}

TextSlice::TextSlice(Source source, std::size_t offset, std::size_t length) noexcept {
    if (!source || offset >= source->size()) return;
    const std::size_t rest = source->size() - offset;
    size_ = length < rest ? length : rest;
    if (size_ == 0) return;
    offset_ = offset;
    source_ = std::move(source);
}

TextSlice::TextSlice(Source source) noexcept {
    if (!source || source->empty()) return;
    size_ = source->size();
    source_ = std::move(source);
}

TextSlice TextSlice::substr(std::size_t pos, std::size_t count) const noexcept {
    if (pos >= size_) return TextSlice();
    const std::size_t rest = size_ - pos;
    // Offsets count from the source, so runs of runs do not chain: at offset 100 with size 20,
    // substr(5, 50) reads 15 characters from 105.
    return TextSlice(source_, offset_ + pos, count < rest ? count : rest);
}

void TextSlice::clear() noexcept {
    source_.reset();
    offset_ = 0;
    size_ = 0;
}

void TextSlice::swap(TextSlice& other) noexcept {
    source_.swap(other.source_);
    std::swap(offset_, other.offset_);
    std::swap(size_, other.size_);
}

}  // namespace pn
