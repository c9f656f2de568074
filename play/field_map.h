// The field byte map and the capture rates.
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mSilhouetteRate; // per mille of the silhouette claimed
} // namespace vlt
