#include "play/combine_loop.h"

namespace vlt {
int32_t mCaptureCount = 0;
} // namespace vlt
