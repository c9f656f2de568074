#include "play/score.h"

namespace vlt {
DecimalNumber mPendingScore;
int32_t mGrazeHits = 0;
int32_t mGrazePoints = 0;
} // namespace vlt

void AddGrazeHits(int32_t n) {
    vlt::mGrazeHits += n;
}

void AddGrazePoints(int32_t n) {
    vlt::mGrazePoints += n;
}
