// The bomb's shock wave and the bullet-erase state.
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mEraseState; // not 0 while bullets are erased
} // namespace vlt
