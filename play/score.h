// Score counters of a play (the least the capture core uses).
#pragma once

#include <cstdint>

#include "runtime/decimal_number.h"

namespace vlt {
extern DecimalNumber mPendingScore; // points of the current frame
extern DecimalNumber mGrazeCount;
extern int32_t mChain;
extern int32_t mMaxChain;
extern int32_t mGrazeHits;   // graze events of this frame
extern int32_t mGrazePoints; // graze weight of this frame
extern int32_t mTimeSeconds; // stage time left, whole seconds rounded up; 0 is time over
extern uint8_t mTimerOn;
} // namespace vlt

void AddChain(int32_t n);
void AddGrazeHits(int32_t n);
void AddGrazePoints(int32_t n);
