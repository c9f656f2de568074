#include "play/bomb_shock.h"

namespace vlt {
int32_t mEraseState = 0;
} // namespace vlt
