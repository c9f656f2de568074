#include "play/field_map.h"

uint8_t** gaPixelState = nullptr;

namespace vlt {
int32_t mFieldRate = 0;
int32_t mSilhouetteRate = 0;
} // namespace vlt
