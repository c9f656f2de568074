#include "play/field_map.h"

namespace vlt {
int32_t mSilhouetteRate = 0;
} // namespace vlt
