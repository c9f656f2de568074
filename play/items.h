// The items dropped in play.
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mItemCycle; // 0..30: position in the item cycle
} // namespace vlt
