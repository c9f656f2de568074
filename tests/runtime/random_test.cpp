/*
 * Pins the two random streams to exact values. Both use the same step but keep separate global
 * states, and the tests check these states as well as the results. The fixture collects log
 * messages, because a range of zero must be reported rather than divided by. The last test checks
 * that building the trigonometry tables seeds both streams from the clock.
 */
#include "runtime/random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/error_log.h"
#include "platform/headless/headless_backend.h"
#include "platform/timer.h"
#include "runtime/trig.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        CErrorLog::SetEcho(false);
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        CErrorLog::SetListener([this](const std::string& m) { log.push_back(m); });
    }
    void TearDown() override {
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(true);
        platform::SetBackend(nullptr);
    }
    std::vector<std::string> log;
};

TEST_F(RandomTest, StreamsStepFromKnownSeeds) {
    struct Case {
        uint32_t seed;
        uint32_t states[3];
    };
    const Case cases[] = {
        {0, {6925u, 89124750u, 190146643u}},
        {12345, {158874730u, 154474399u, 3656156904u}},
        {1, {19794u, 254735911u, 1136398736u}},
        {0xFFFFFFFFu, {4294961352u, 4218480885u, 3538861846u}},
    };
    // The table follows state = state * 12869 + 6925 modulo 2^32: seed 0 gives 6925, seed 1 gives
    // 19794, and seed 0xFFFFFFFF wraps to 4294961352.
    for (const auto& c : cases) {
        SeedRandom1(c.seed);
        SeedRandom2(c.seed);
        for (int i = 0; i < 3; ++i) {
            // n = 0x80000000 exposes the low 31 bits; the state itself shows the full step.
            const uint32_t r1 = Random1(0x80000000u);
            EXPECT_EQ(r1, c.states[i] % 0x80000000u) << "seed " << c.seed << " draw " << i;
            EXPECT_EQ(vlt::mRandomSeed1, c.states[i]) << "seed " << c.seed << " draw " << i;
            // Stream 2 started from the same seed, so it reaches the same state; with n 1000 the
            // first draw from seed 0 is 6925 % 1000 = 925.
            const uint32_t r2 = Random2(1000);
            EXPECT_EQ(r2, c.states[i] % 1000) << "seed " << c.seed << " draw " << i;
            EXPECT_EQ(vlt::mRandomSeed2, c.states[i]);
        }
    }
}

TEST_F(RandomTest, ResultIsTheStateModuloN) {
    // The last two values lie on either side of the wrap: 6925 % 6925 is 0, while 6925 % 6926 is
    // still 6925.
    for (uint32_t n : {1u, 2u, 7u, 100u, 6925u, 6926u}) {
        SeedRandom1(0);
        const uint32_t r = Random1(n);
        EXPECT_EQ(r, 6925u % n) << "n " << n;
    }
}

TEST_F(RandomTest, TheStreamsAreIndependent) {
    SeedRandom1(0);
    SeedRandom2(0);
    const uint32_t a = Random1(100);
    const uint32_t b = Random1(100);
    // Two draws from stream 1 must not have moved stream 2, so this is still its first step from
    // seed 0.
    const uint32_t c = Random2(100);
    EXPECT_EQ(a, 6925u % 100);
    EXPECT_EQ(b, 89124750u % 100);
    EXPECT_EQ(c, 6925u % 100);
    EXPECT_EQ(vlt::mRandomSeed1, 89124750u);
    EXPECT_EQ(vlt::mRandomSeed2, 6925u);
}

TEST_F(RandomTest, ZeroRangeGivesZeroLogsAndDrawsNothing) {
    SeedRandom1(77);
    SeedRandom2(88);
    EXPECT_EQ(Random1(0), 0u);
    EXPECT_EQ(Random2(0), 0u);
    // The seeds are unchanged, so a refused draw does not shift the numbers that follow it.
    EXPECT_EQ(vlt::mRandomSeed1, 77u);
    EXPECT_EQ(vlt::mRandomSeed2, 88u);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("Random1"), std::string::npos);
    EXPECT_NE(log[1].find("Random2"), std::string::npos);
}

TEST_F(RandomTest, InitTrigTablesSeedsBothStreamsFromTheClock) {
    platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    backend.Advance(123456789000ull); // well past the start, so the reading is not a small constant
    SeedRandom1(1);
    SeedRandom2(2);
    InitTrigTables();
    // The comparison needs a clock that stands still between the seeding and this reading; the
    // headless one is moved here by Advance.
    EXPECT_EQ(vlt::mRandomSeed1, timeGetTime());
    EXPECT_EQ(vlt::mRandomSeed2, timeGetTime());
    // 65536 is 1.0 in 16.16, the peak of the sine, so index 1024 is a quarter turn.
    EXPECT_EQ(gaSinTable[1024], 65536);
}

} // namespace
