/*
 * Checks the score rules on the globals in vlt: pending points moved into the score with extends
 * granted on the way, the stage timer, the chain with its maximum, and graze points. Each case
 * sets the globals it needs, calls one function and reads the globals back, because the tests
 * share them. Large totals are compared as text, since they pass the range of a 32-bit integer.
 */
#include "play/score.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(DecimalNumber n) {
    std::string s = n.ToString();
    // ToString pads with blanks on the left. Zero still prints a digit, so a non-blank character
    // is found.
    return s.substr(s.find_first_not_of(' '));
}

TEST(ScoreTest, OneExtendPerFrameEvenPastTwoThresholds) {
    vlt::mScore.SetString("999999000");
    vlt::mExtendScore.SetInt(EXTEND_STEP);
    vlt::mPendingScore.SetString("1000001000"); // carries the score past 1e9 and 2e9 at once
    // 999999000 + 1000001000 = 2000000000 passes two thresholds, but one call grants one extend
    // and moves the threshold by one step.
    EXPECT_TRUE(ApplyPendingScore());
    EXPECT_EQ(Text(vlt::mScore), "2000000000");
    EXPECT_EQ(Text(vlt::mPendingScore), "0");
    EXPECT_EQ(Text(vlt::mExtendScore), "2000000000");
    // Nothing is pending now; a score equal to the threshold is enough for the extend.
    EXPECT_TRUE(ApplyPendingScore()) << "the second threshold is granted in the next frame";
    EXPECT_EQ(Text(vlt::mExtendScore), "3000000000");
    EXPECT_FALSE(ApplyPendingScore());
    vlt::mPendingScore.SetInt(5);
    EXPECT_FALSE(ApplyPendingScore());
    EXPECT_EQ(Text(vlt::mScore), "2000000005");
}

TEST(ScoreTest, TheTimerCountsWholeSecondsRoundedUp) {
    struct Case {
        int32_t frames;
        uint8_t on;
        int32_t framesAfter, secondsAfter;
    };
    // The frame count drops first and is then divided by 60, rounding up: 62 becomes 61, which is
    // 2 seconds, while 61 becomes 60, which is 1.
    const Case cases[] = {
        {1, 1, 0, 0},  {60, 1, 59, 1},  {61, 1, 60, 1},  {62, 1, 61, 2}, {121, 1, 120, 2},
        {0, 1, 0, 99}, {-3, 1, -3, 99}, {50, 0, 50, 99}, // stopped or run out: nothing moves
    };
    for (const Case& c : cases) {
        vlt::mTimeFrames = c.frames;
        // 99 is no result of a running case, so it shows whether the seconds were written.
        vlt::mTimeSeconds = 99;
        vlt::mTimerOn = c.on;
        TickStageTimer();
        EXPECT_EQ(vlt::mTimeFrames, c.framesAfter) << c.frames;
        EXPECT_EQ(vlt::mTimeSeconds, c.secondsAfter) << c.frames;
    }
}

TEST(ScoreTest, TheChainSaturatesAtBit27AndTheMaximumFollows) {
    struct Case {
        int32_t chain, max, add;
        int32_t chainAfter, maxAfter;
    };
    // Reaching 2^27 jumps straight to the saturated value. Adding to that value leaves it alone,
    // where a plain sum would overflow.
    const Case cases[] = {
        {5, 10, 3, 8, 10},
        {9, 10, 3, 12, 12},
        {134217727, 0, 1, CHAIN_SATURATED, CHAIN_SATURATED}, // reaches 134,217,728
        {134217000, 0, 500, 134217500, 134217500},
        {CHAIN_SATURATED, CHAIN_SATURATED, 7, CHAIN_SATURATED, CHAIN_SATURATED},
    };
    for (const Case& c : cases) {
        vlt::mChain = c.chain;
        vlt::mMaxChain = c.max;
        AddChain(c.add);
        EXPECT_EQ(vlt::mChain, c.chainAfter) << c.chain << " + " << c.add;
        EXPECT_EQ(vlt::mMaxChain, c.maxAfter) << c.chain << " + " << c.add;
    }
}

TEST(ScoreTest, GrazePointsOfAFullChainDoNotOverflow) {
    vlt::mPendingScore.SetInt(0);
    AddGrazeScore(CHAIN_SATURATED, 12);
    EXPECT_EQ(Text(vlt::mPendingScore), "25769803764"); // 0x7FFFFFFF x 12
    AddGrazeScore(3, 4);
    EXPECT_EQ(Text(vlt::mPendingScore), "25769803776");
    // A negative chain adds nothing and takes nothing away.
    AddGrazeScore(-3, 4);
    EXPECT_EQ(Text(vlt::mPendingScore), "25769803776");
    vlt::mGrazeHits = 1;
    vlt::mGrazePoints = 2;
    AddGrazeHits(3);
    AddGrazePoints(4);
    EXPECT_EQ(vlt::mGrazeHits, 4);
    EXPECT_EQ(vlt::mGrazePoints, 6);
    vlt::mPendingScore.SetInt(0);
}

} // namespace
