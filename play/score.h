// Score counters of the play: the points of the current frame and the graze counts the hit tests gather.
#pragma once

#include <cstdint>

#include "runtime/decimal_number.h"

namespace vlt {
extern DecimalNumber mPendingScore; // points earned this frame, moved into the score once per frame
extern int32_t mGrazeHits;          // graze events of the current frame
extern int32_t mGrazePoints;        // graze weight of the current frame
} // namespace vlt

void AddGrazeHits(int32_t n);
void AddGrazePoints(int32_t n);
