// The fifteen actions the plug-in offers the host, as data: the host learns
// them in registration order; everything else knows them by ActionId.
#pragma once

#include <array>
#include <cstddef>

namespace pn {

enum ActionId : int {
    kCreateContainer = 1,
    kEditBlocks = 2,
    kRemoveBlock = 3,
    kShowHideBlock = 4,
    kDestroyAll = 5,
    kGetScrollPos = 6,
    kSetScrollPos = 7,
    kAutoScroll = 8,
    kAutoScrollStop = 9,
    kGoNext = 10,
    kGoPrev = 11,
    kGoToBlock = 12,
    kAutoScrollPause = 13,
    kHideHostWindow = 14,
    kShowHostWindow = 15,
};

constexpr int kFirstActionId = 1;
constexpr int kLastActionId = 15;
constexpr int kMaxActionParams = 32;

// Parameter type codes the host understands.
constexpr unsigned char kTypeRectangle = 8;
constexpr unsigned char kTypeText = 1;
constexpr unsigned char kTypeNumber = 3;
// The host is sent 0 for parameter 4 of pnCreateContainer and pnAutoScroll;
// both are read back as numeric text.
constexpr unsigned char kTypeUnspecified = 0;

struct ActionRow {
    int id;
    const char* name;
    const char* hint;
    int paramCount;
    std::array<unsigned char, 5> types;
};

// Rows in the order the host is told about them.
extern const std::array<ActionRow, 15> kActionTable;

// The row of an ActionId, or null outside 1 to 15.
const ActionRow* FindAction(int id);

}  // namespace pn
