#include "play/boss_wander.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/field_map.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/support/field_fixture.h"
#include "tests/support/play_state.h"

namespace {

using testing_support::StreamModel;

constexpr int32_t kOne = 0x10000;

class BossWanderTest : public testing_support::FieldFixture {
protected:
    void SetUp() override {
        Build(nullptr);
        SeedRandom1(777);
        boss.m_fieldBox = {-4, -4, 4, 4};
        boss.m_scale = kOne;
    }
    void Place(int x, int y, int angle, int32_t yFraction = 0x8000) {
        boss.m_x = x * kOne + 0x8000;
        boss.m_y = y * kOne + yFraction;
        boss.m_angle = boss.m_targetAngle = angle;
    }
    // The draws of `steps` unblocked steps: one Random1(10) each, and a Random1(128) bend when it gives 0
    // while the headings agree. Returns the target the bends leave.
    static int32_t OpenSteps(StreamModel& model, int steps, int32_t angle, int32_t target) {
        for (int i = 0; i < steps; ++i) {
            if (model.Next(10) == 0 && target == angle) {
                const int32_t r = static_cast<int32_t>(model.Next(128));
                target = (target + r - 64) & 0xFFF;
            }
        }
        return target;
    }
    BossMotion boss;
};

TEST_F(BossWanderTest, HalfScaleStepsEverySecondFrame) {
    Place(100, 100, 0);
    boss.m_scale = 0x8000;
    std::vector<int> xs;
    for (int frame = 0; frame < 6; ++frame) {
        BossWander(&boss, kOne, 0, 0);
        xs.push_back(boss.m_x >> 16);
    }
    EXPECT_EQ(xs, (std::vector<int>{100, 101, 101, 102, 102, 103}));
    EXPECT_EQ(vlt::mBossX, boss.m_x);
    EXPECT_EQ(vlt::mBossY, boss.m_y);
}

TEST_F(BossWanderTest, OpenFieldBendsInDrawOrder) {
    Place(100, 240, 0);
    StreamModel model{vlt::mRandomSeed1};
    for (int frame = 0; frame < 40; ++frame) {
        BossWander(&boss, 5 * kOne, 0, 0);
    }
    const int32_t target = OpenSteps(model, 200, 0, 0);
    EXPECT_EQ(boss.m_x >> 16, 300);
    EXPECT_EQ(boss.m_angle, 0); // the mover bends only the target; the boss turns
    EXPECT_EQ(boss.m_targetAngle, target);
    EXPECT_EQ(vlt::mRandomSeed1, model.state);
}

// A wall met after a known number of open steps: column 110 for a boss heading right from 100 (its box
// reaches 4 pixels), row 110 for one heading down, and so on.
struct WallCase {
    const char* what;
    RECT territory;
    int x, y, angle;
    int openSteps;
    int32_t low, high; // where the new heading must lie
    int32_t yFraction = 0x8000;
};

TEST_F(BossWanderTest, TurnsAwayFromEachWall) {
    const WallCase cases[] = {
        {"right wall heading right", {110, 0, 640, 480}, 100, 240, 0, 6, 1024, 2047},
        {"right wall heading down-right", {110, 0, 640, 480}, 100, 240, 512, -1, 1024, 2047},
        {"right wall heading up-right", {110, 0, 640, 480}, 100, 240, 3584, -1, 2048, 3071},
        {"left wall heading left", {0, 0, 91, 480}, 100, 240, 2048, 5, 3072, 4095},
        {"left wall heading down-left", {0, 0, 91, 480}, 100, 240, 1536, -1, 0, 1023},
        {"floor heading down", {0, 110, 640, 480}, 320, 100, 1024, 6, 3072, 4095},
        // Nearly level: just above the floor so that the first step goes down a row.
        {"floor heading 2046", {0, 110, 640, 480}, 320, 106, 2046, -1, 2048, 3071, 0xFFFF},
        {"floor heading 2047", {0, 110, 640, 480}, 320, 106, 2047, -1, 1024, 2047, 0xFFFF},
        {"ceiling heading up", {0, 0, 640, 91}, 320, 100, 3072, 5, 1024, 2047},
        {"ceiling heading up-right", {0, 0, 640, 91}, 320, 100, 3500, -1, 0, 1023},
    };
    for (const WallCase& c : cases) {
        FreeField();
        Build(nullptr);
        ClaimRect(c.territory);
        Place(c.x, c.y, c.angle, c.yFraction);
        SeedRandom1(4242);
        StreamModel model{vlt::mRandomSeed1};
        int32_t target = c.angle;
        int guard = 0;
        // One pixel per frame until the heading changes.
        while (boss.m_angle == c.angle && guard++ < 100) {
            BossWander(&boss, kOne, 0, 0);
        }
        EXPECT_GE(boss.m_angle, c.low) << c.what;
        EXPECT_LE(boss.m_angle, c.high) << c.what;
        EXPECT_EQ(boss.m_targetAngle, boss.m_angle) << c.what;
        if (c.openSteps >= 0) {
            // Straight at the wall: the open steps' draws, then the wall's one Random1(1024).
            target = OpenSteps(model, c.openSteps, c.angle, target);
            (void)target;
            const int32_t r = static_cast<int32_t>(model.Next(1024));
            EXPECT_EQ(boss.m_angle, c.low + r) << c.what;
            EXPECT_EQ(vlt::mRandomSeed1, model.state) << c.what;
        }
    }
}

TEST_F(BossWanderTest, CornerReversesWithoutDrawOrTrail) {
    ClaimRect({0, 110, 640, 480});
    ClaimRect({110, 0, 640, 480});
    Place(106, 106, 512); // the next step meets both walls
    std::vector<TrailPoint> ring(TRAIL_LENGTH);
    boss.m_trail = ring.data();
    boss.m_targetAngle = 600;
    const uint32_t seed = vlt::mRandomSeed1;
    BossWander(&boss, kOne, 1, 0);
    EXPECT_EQ(boss.m_angle, 512 + 2048);
    EXPECT_EQ(boss.m_targetAngle, 600 + 2048);
    EXPECT_EQ(boss.m_trailHead, 0);
    EXPECT_EQ(vlt::mRandomSeed1, seed);
    EXPECT_EQ(boss.m_x >> 16, 106);
    EXPECT_EQ(boss.m_y >> 16, 106);
}

TEST_F(BossWanderTest, TrailEntries) {
    std::vector<TrailPoint> ring(TRAIL_LENGTH);
    boss.m_trail = ring.data();
    Place(100, 100, 0);
    // One entry per call, also for calls that make no whole step.
    for (int frame = 0; frame < 4; ++frame) {
        BossWander(&boss, 0x4000, 0, 0);
    }
    EXPECT_EQ(boss.m_trailHead, 4);
    EXPECT_EQ(ring[3].x, boss.m_x);
    EXPECT_EQ(ring[0].x, 100 * kOne + 0x8000);
    // One entry per step, none for a call without one; the head wraps.
    boss.m_trailHead = TRAIL_LENGTH - 1;
    BossWander(&boss, 3 * kOne, 1, 0);
    EXPECT_EQ(boss.m_trailHead, 2);
    EXPECT_EQ(ring[1].x, boss.m_x);
    EXPECT_EQ(ring[TRAIL_LENGTH - 1].x, boss.m_x - 2 * kOne);
    boss.m_moveAcc = 0;
    BossWander(&boss, 0x100, 1, 0);
    EXPECT_EQ(boss.m_trailHead, 2);
}

// A call walks at most its most steps, each with its draws and its trail entry as any other; the whole
// pixels its budget holds past them are dropped and the fraction kept. It tells the whole pixels the budget
// held, walked or not.
TEST_F(BossWanderTest, AWalkHeldToItsMostStepsWalksThemAndDropsTheRest) {
    struct Case {
        int32_t speed, most;
        int walked;
        int32_t asked, accAfter;
    };
    const Case cases[] = {
        {0x58000, 3, 3, 5, 0x8000}, // five and a half pixels held to three
        {0x58000, 5, 5, 5, 0x8000}, // within the most: the walk it always was
        {0x58000, INT32_MAX, 5, 5, 0x8000}, {3 * kOne, 0, 0, 3, 0}, {0x8000, 0, 0, 0, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " held to " + std::to_string(c.most));
        std::vector<TrailPoint> ring(TRAIL_LENGTH);
        boss.m_trail = ring.data();
        boss.m_trailHead = 0;
        boss.m_moveAcc = 0;
        Place(100, 240, 0);
        StreamModel model{vlt::mRandomSeed1};
        EXPECT_EQ(BossWander(&boss, c.speed, 1, 0, c.most), c.asked);
        EXPECT_EQ(boss.m_x >> 16, 100 + c.walked);
        EXPECT_EQ(boss.m_moveAcc, c.accAfter);
        EXPECT_EQ(boss.m_trailHead, c.walked);
        OpenSteps(model, c.walked, 0, 0);
        EXPECT_EQ(vlt::mRandomSeed1, model.state);
    }
}

TEST_F(BossWanderTest, WaitsAtTheWallUntilTurned) {
    ClaimRect({110, 0, 640, 480});
    Place(106, 240, 0);
    boss.m_timer = 50;
    BossWander(&boss, kOne, 0, 1);
    EXPECT_TRUE(boss.m_state & BS_WAIT_TURN);
    EXPECT_EQ(boss.m_angle, 0); // the boss turns itself
    EXPECT_GE(boss.m_targetAngle, 1024);
    EXPECT_LE(boss.m_targetAngle, 2047);
    EXPECT_EQ(boss.m_moveAcc, 0);
    const int32_t x = boss.m_x;

    vlt::mBossX = 0;
    BossWander(&boss, kOne, 0, 1);
    EXPECT_EQ(boss.m_timer, 51); // the state timer stands still
    EXPECT_EQ(boss.m_x, x);
    EXPECT_EQ(vlt::mBossX, 0); // not published while waiting

    boss.m_angle = boss.m_targetAngle;
    BossWander(&boss, kOne, 0, 1);
    EXPECT_FALSE(boss.m_state & BS_WAIT_TURN);
    EXPECT_EQ(vlt::mBossX, boss.m_x);
    EXPECT_EQ(boss.m_timer, 51);
}

} // namespace
