// The reasons a content gives as it loads, each looked for once: what its
// text reads otherwise than written (document/content_check.h), the link
// subroutines a click can never run, and the pictures that cannot be shown,
// each file looked at once, with its path as Windows resolves it.
#pragma once

#include "document/block_record.h"

#include <string_view>

namespace pn {

// Gives the action's reasons (host/reasons.h) for `text` and the blocks read
// from it. Changes nothing and fails quietly: a content loads as it would
// without its reasons.
void GiveContentReasons(std::wstring_view text, const BlockArray& blocks) noexcept;

}  // namespace pn
