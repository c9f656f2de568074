#include "play/score.h"

namespace vlt {
DecimalNumber mPendingScore;
DecimalNumber mGrazeCount;
int32_t mChain = 0;
int32_t mMaxChain = 0;
int32_t mGrazeHits = 0;
int32_t mGrazePoints = 0;
int32_t mTimeSeconds = 0;
uint8_t mTimerOn = 0;
} // namespace vlt

void AddChain(int32_t n) {
    if (vlt::mChain != 0x7FFFFFFF) {
        vlt::mChain = static_cast<int32_t>(static_cast<uint32_t>(vlt::mChain) + static_cast<uint32_t>(n));
        if (vlt::mChain & (1 << 27)) {
            vlt::mChain = 0x7FFFFFFF;
        }
    }
    if (vlt::mChain > vlt::mMaxChain) {
        vlt::mMaxChain = vlt::mChain;
    }
}

void AddGrazeHits(int32_t n) {
    vlt::mGrazeHits += n;
}

void AddGrazePoints(int32_t n) {
    vlt::mGrazePoints += n;
}
