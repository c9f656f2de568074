// The bomb's shock wave and the bullet-erase state (the least the capture core uses).
#pragma once

#include <cstdint>

namespace vlt {
// 0 off, 1 fired, 2 erasing, 3 over; while not 0 enemy bullets turn into score chips.
extern int32_t mEraseState;
} // namespace vlt
