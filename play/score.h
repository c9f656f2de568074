// The score and the counters behind the play screen's status display: the score with the points of the
// current frame and the next extend threshold, the graze chain and graze counters, and the stage timer.
#pragma once

#include <cstdint>

#include "runtime/decimal_number.h"

// A chain that reaches this (bit 27) saturates at CHAIN_SATURATED.
inline constexpr int32_t CHAIN_SATURATION_BIT = 1 << 27;
inline constexpr int32_t CHAIN_SATURATED = 0x7FFFFFFF;
// Each extend moves the next threshold on by this many points.
inline constexpr int32_t EXTEND_STEP = 1000000000;

namespace vlt {

extern DecimalNumber mScore;        // the player's score
extern DecimalNumber mPendingScore; // points earned this frame, moved into the score once per frame
extern DecimalNumber mExtendScore;  // score at which the next extend is granted
extern DecimalNumber mGrazeCount;   // grazes of the stage

extern int32_t mChain;       // graze chain (kept by the marker)
extern int32_t mMaxChain;    // highest chain of the play
extern int32_t mGrazeHits;   // graze events counted in the current frame
extern int32_t mGrazePoints; // graze weight counted in the current frame

extern int32_t mTimeFrames;  // stage time left in frames
extern int32_t mTimeSeconds; // stage time left in whole seconds, rounded up; 0 is time over
extern uint8_t mTimerOn;     // the stage timer runs

} // namespace vlt

// Moves the pending points into the score. True when the score has reached the extend threshold, which then
// moves on by one step: at most one extend per frame.
bool ApplyPendingScore();

// Grows the chain by n; a chain that reaches bit 27 stays at 0x7FFFFFFF. The maximum follows.
void AddChain(int32_t n);
void AddGrazeHits(int32_t n);
void AddGrazePoints(int32_t n);

// Adds points >= 0 of any size to the pending score (a negative number adds nothing).
void AddPendingPoints(int64_t points);
// The pending points of one frame of grazes: chain x graze points (their product can exceed 32 bits).
void AddGrazeScore(int32_t chain, int32_t points);

// One frame of the stage timer: while it runs and time is left, one frame less, and the seconds rounded up.
void TickStageTimer();
