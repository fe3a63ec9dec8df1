// What the action tests share: the page driven through Panelora.dll, with
// content texts of fixed-size blocks, and what they read back from a
// container's record.
#pragma once

#include "tests/support/call_log.h"
#include "tests/support/dll_page.h"
#include "tests/support/wine_support.h"

#include <string>

namespace actiontest {

using FixtureBlock = pntest::SizedBlock;
using Page = pntest::TestPage;
using pntest::ContentParameter;
using pntest::Record;

inline std::string BlockNames(const pn::ContainerInstance* c) {
    if (!c) return "<no container>";
    std::string names;
    for (const pn::BlockRecord& b : c->Blocks) {
        if (!names.empty()) names += ",";
        names += pntest::Show(b.Name);
    }
    return names;
}

inline std::string HiddenFlags(const pn::ContainerInstance* c) {
    std::string flags;
    if (c)
        for (const pn::BlockRecord& b : c->Blocks) flags += b.Hidden ? '1' : '0';
    return flags;
}

}  // namespace actiontest
