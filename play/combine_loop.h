// Loop closing (the least of it the mission rules read).
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mCaptureCount; // loops closed this stage
} // namespace vlt
