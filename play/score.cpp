/*
 * Keeps the score and the stage counters as globals and moves points in two steps: earnings gather
 * in mPendingScore, then ApplyPendingScore empties them into mScore and tests for an extend. Graze
 * points take the same path through AddPendingPoints.
 */
#include "play/score.h"

namespace vlt {

DecimalNumber mScore;
DecimalNumber mPendingScore;
DecimalNumber mExtendScore(EXTEND_STEP);
DecimalNumber mGrazeCount;

int32_t mChain = 0;
int32_t mMaxChain = 0;
int32_t mGrazeHits = 0;
int32_t mGrazePoints = 0;

int32_t mTimeFrames = 0;
int32_t mTimeSeconds = 0;
uint8_t mTimerOn = 0;

} // namespace vlt

bool ApplyPendingScore() {
    vlt::mScore.Add(vlt::mPendingScore);
    vlt::mPendingScore.SetInt(0);
    // The threshold moves one step per call, so a score that passes two thresholds at once gets
    // its second extend from the next call.
    if (!vlt::mScore.IsGreaterOrEqual(vlt::mExtendScore)) {
        return false;
    }
    vlt::mExtendScore.AddInt(EXTEND_STEP);
    return true;
}

void AddChain(int32_t n) {
    if (vlt::mChain != CHAIN_SATURATED) {
        // A wrapping sum; one with bit 27 set has reached 134,217,728 from below.
        const auto sum = static_cast<int32_t>(static_cast<uint32_t>(vlt::mChain) + static_cast<uint32_t>(n));
        vlt::mChain = (sum & CHAIN_SATURATION_BIT) ? CHAIN_SATURATED : sum;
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

void AddPendingPoints(int64_t points) {
    if (points <= 0) {
        return;
    }
    DecimalNumber n; // what does not fit in 16 digits is dropped, as in every score sum
    // Digits are filled from the last index, the units, towards the front: 305 stores 5, then 0,
    // then 3.
    for (int i = DecimalNumber::kDigits - 1; i >= 0 && points > 0; --i) {
        n.mDigit[i] = static_cast<uint8_t>(points % 10);
        points /= 10;
    }
    vlt::mPendingScore.Add(n);
}

void AddGrazeScore(int32_t chain, int32_t points) {
    AddPendingPoints(static_cast<int64_t>(chain) * points);
}

void TickStageTimer() {
    if (vlt::mTimeFrames < 1 || !vlt::mTimerOn) {
        return;
    }
    vlt::mTimeFrames -= 1;
    vlt::mTimeSeconds = (vlt::mTimeFrames + 59) / 60;
}
