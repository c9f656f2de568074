#include "play/items.h"

namespace vlt {
int32_t mItemCycle = 0;
} // namespace vlt
