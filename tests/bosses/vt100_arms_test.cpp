// vt100's turning arms on the forged data directory: the fade steps of the trail canvas (plane 6), the
// stamps gone from it by the time the arms end, and the end that comes once an arm's oldest stamp is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "bosses/attack.h"
#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/unit_forged.h"
#include "tools/forge/params_vt100.h"

namespace {

using namespace vt100;

class Vt100Arms : public testing_support::UnitForgedFieldTest {
protected:
    void SetUp() override {
        UnitForgedFieldTest::SetUp();
        vlt::mMission.Load(29);
        vlt::mStageId = 29;
        vlt::mDifficulty = DIFFICULTY_NORMAL;
        Load();
        ASSERT_TRUE(log.empty()) << log.front();
        ASSERT_NE(mPlanes[PLANE_6], nullptr);
        CreateBoss(&list);
        list.Flush();
        for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
            m_boss = m_boss ? m_boss : dynamic_cast<CBossFrame*>(list.GetCurrent());
        }
        ASSERT_NE(m_boss, nullptr);
        for (int i = 0; i < ATTACK_ROW_COUNT; ++i) {
            m_row = AttackRows()[i].mBit == ATTACK_ARMS ? &AttackRows()[i] : m_row;
        }
        ASSERT_NE(m_row, nullptr);
    }
    void TearDown() override {
        list.Clear();
        Release();
        UnitForgedFieldTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    static void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt100Params(forge::VT100_NORMAL), changes,
                                            "vt100");
    }

    static CSurface& Canvas() { return *mPlanes[PLANE_6]->GetSurface(); }

    // The values plane 6 holds.
    static std::set<int> CanvasValues() {
        std::set<int> values;
        const CSurface& canvas = Canvas();
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                values.insert(canvas.Row(y)[x]);
            }
        }
        return values;
    }

    // The attack's updates until its phase is no longer `phase`: how many (the last one included).
    static int UpdatesIn(CAttack4& arms, int phase, bool& ended) {
        int updates = 0;
        ended = false;
        while (arms.m_phase == phase && updates < 5000) {
            ++updates;
            if (!arms.Update()) {
                ended = true;
                break;
            }
        }
        return updates;
    }

    // Runs the attack through the phases before `phase`: whether it then stands in that phase, not ended.
    static bool RunTo(CAttack4& arms, int phase) {
        bool ended = false;
        for (int before = 0; before < phase; ++before) {
            UpdatesIn(arms, before, ended);
            if (ended) {
                return false;
            }
        }
        return arms.m_phase == phase;
    }

    // The end timers the ended attack left, taken out of the list: (frames, bit) of each.
    std::vector<std::pair<int32_t, uint32_t>> TakeEndTimers() {
        list.Flush();
        std::vector<std::pair<int32_t, uint32_t>> timers;
        for (list.Begin(ATTACK_LAYER); !list.IsEnd();) {
            if (auto* timer = dynamic_cast<CAttackEndTimer*>(list.GetCurrent())) {
                timers.emplace_back(timer->m_frames, timer->m_bit);
                list.RemoveCurrent(); // the cursor then stands before the next task
            } else {
                list.Next();
            }
        }
        return timers;
    }

    CBossFrame* m_boss = nullptr;
    const AttackRow* m_row = nullptr;
};

TEST_F(Vt100Arms, AFadeStepCountsEachPixelUpInsideTheTrailRoundedToFourColumns) {
    // Every arm steps every frame; arm 0's whole ring holds one rectangle, the other arms' lie far away,
    // with one entry of arm 1 apart from the rest.
    UseParams({{P_A4_STAMP, 24}, {P_A4_ARM_TURN, 24}});
    CAttack4 arms(*m_boss, *m_row);
    arms.m_phase = 3;
    for (int k = 0; k < CAttack4::ARMS; ++k) {
        const RECT r = k == 0 ? RECT{101, 50, 107, 53} : RECT{300 + 100 * k, 300, 304 + 100 * k, 304};
        std::fill(std::begin(arms.m_trail[k]), std::end(arms.m_trail[k]), r);
    }
    arms.m_trail[1][3] = {420, 300, 424, 304};
    struct Pixel {
        int x, y;
        uint8_t start, afterOne, afterSeven;
    };
    const Pixel pixels[] = {
        {99, 50, 0xE0, 0xE0, 0xE0},  // left of the rounded rectangle
        {100, 50, 0xE0, 0xE1, 0xE7}, // the left edge rounded down to a multiple of 4
        {101, 50, 0xE1, 0xE2, 0xFF}, // its eighth step would be its last; this one's seventh is
        {102, 51, 0x10, 0x10, 0x10}, // bit 4 set: left alone
        {103, 51, 0x07, 0x1F, 0x1F}, // bit 3 reached: the low five bits set, and bit 4 then holds it
        {104, 52, 0xFF, 0xFF, 0xFF},
        {105, 52, 0x00, 0x01, 0x07},
        {107, 52, 0xE6, 0xE7, 0xFF}, // the right edge rounded up to a multiple of 4
        {108, 52, 0xE0, 0xE0, 0xE0}, // right of it
        {104, 49, 0xE0, 0xE0, 0xE0}, // above the top
        {104, 53, 0xE0, 0xE0, 0xE0}, // the bottom row is not in it
        // Entry 3 of a ring whose head stands at 0: the seventh newest in the first step, the oldest in the
        // second, emptied in the third.
        {421, 301, 0xE0, 0xE1, 0xE2},
    };
    for (const Pixel& p : pixels) {
        Canvas().Row(p.y)[p.x] = p.start;
    }
    auto values = [&] {
        std::vector<int> v;
        for (const Pixel& p : pixels) {
            v.push_back(Canvas().Row(p.y)[p.x]);
        }
        return v;
    };
    auto expected = [&](uint8_t Pixel::*field) {
        std::vector<int> v;
        for (const Pixel& p : pixels) {
            v.push_back(p.*field);
        }
        return v;
    };
    ASSERT_TRUE(arms.Update());
    EXPECT_EQ(values(), expected(&Pixel::afterOne));
    for (int step = 2; step <= 7; ++step) {
        ASSERT_TRUE(arms.Update()) << step;
    }
    EXPECT_EQ(values(), expected(&Pixel::afterSeven));
    // The eighth step empties the last entry of arm 0's ring: the attack ends there, without a fade.
    EXPECT_FALSE(arms.Update());
    EXPECT_EQ(values(), expected(&Pixel::afterSeven));
}

TEST_F(Vt100Arms, EveryStampIsFadedClearByTheTimeTheArmsEnd) {
    // Every arm stamps every frame, so each stamp is faded on its own frame and the seven after it.
    UseParams({{P_A4_STAMP, 24}, {P_A4_ARM_TURN, 24}});
    CAttack4 arms(*m_boss, *m_row);
    ASSERT_TRUE(RunTo(arms, 3)) << arms.m_phase;
    // The last stamps got their seventh fade step: only what was 0xE0 in them is left, one step short.
    for (int n = 1; n <= 6; ++n) {
        ASSERT_TRUE(arms.Update());
    }
    EXPECT_EQ(CanvasValues(), (std::set<int>{0xE7, 0xFF}));
    ASSERT_TRUE(arms.Update());
    EXPECT_EQ(CanvasValues(), std::set<int>{0xFF});
    EXPECT_FALSE(arms.Update());
    EXPECT_EQ(TakeEndTimers(), (std::vector<std::pair<int32_t, uint32_t>>{{1, ATTACK_ARMS}}));
}

TEST_F(Vt100Arms, TheArmsEndOnceAnArmsOldestStampIsGone) {
    struct Case {
        const char* what;
        int32_t stamp, turnFrames;
        int stampingUpdates, endingUpdates;
    };
    const Case cases[] = {
        // The block's arms stamp every other frame, arm 1 on the odd ones: its 8th step after its last
        // stamp (the frame before the turning's end) ends the attack, 15 frames on.
        {"the block's", 48, 240, 240, 15},
        {"every frame", 24, 240, 240, 8},
        {"seven stamps: the entry never stamped comes round as the newest", 24, 7, 7, 8},
        {"two entries never stamped", 24, 6, 6, 1}, // the first step finds one as the oldest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseParams({{P_A4_STAMP, c.stamp}, {P_A4_TURN_FRAMES, c.turnFrames}});
        CAttack4 arms(*m_boss, *m_row);
        ASSERT_TRUE(RunTo(arms, 2)) << arms.m_phase;
        bool ended = false;
        EXPECT_EQ(UpdatesIn(arms, 2, ended), c.stampingUpdates);
        ASSERT_FALSE(ended);
        EXPECT_EQ(UpdatesIn(arms, 3, ended), c.endingUpdates);
        EXPECT_TRUE(ended);
        EXPECT_EQ(TakeEndTimers(), (std::vector<std::pair<int32_t, uint32_t>>{{1, ATTACK_ARMS}}));
    }
}

// The arms turn by their step each frame of the turning, and each arm's stamp countdown falls by the same
// step and is reloaded once at or below 0: 0 stands the arms still and, with a reload above 0, stamps
// nothing; a negative turn goes the other way and counts up (no stamp either); a reload at or below the turn
// stamps every frame. Turns and reloads of any size wrap and count without overflow.
TEST_F(Vt100Arms, TheArmsTurnAndStampByTheirTurnAndReloadOfAnySign) {
    struct Case {
        const char* what;
        int32_t turn, stamp;
        int32_t angle; // arm 0's angle after ten frames of turning (it starts at 3072)
        int stamps;    // arm 0's stamps in them
    };
    const Case cases[] = {
        {"the block's", 24, 48, 3072 - 240, 5},
        {"standing still", 0, 48, 3072, 0},
        {"the other way", -24, 48, 3072 + 240, 0},
        {"a reload of 0", 24, 0, 3072 - 240, 10},
        {"a reload below 0", 24, -100, 3072 - 240, 10},
        {"past a turn: the countdown falls by the whole turn", 4096 + 24, 48, 3072 - 240, 10},
        {"the greatest turn and reload", INT32_MAX, INT32_MAX, 3072 + 10, 10}, // INT32_MAX is -1 in a turn
        {"the least turn", INT32_MIN, 48, 3072, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseParams({{P_A4_ARM_TURN, c.turn}, {P_A4_STAMP, c.stamp}});
        ASSERT_EQ(Param(P_A4_ARM_TURN), c.turn);
        ASSERT_EQ(Param(P_A4_STAMP), c.stamp);
        CAttack4 arms(*m_boss, *m_row);
        ASSERT_TRUE(RunTo(arms, 2)) << arms.m_phase;
        int stamps = 0;
        for (int f = 0; f < 10; ++f) {
            const int32_t head = arms.m_trailHead[0];
            ASSERT_TRUE(arms.Update());
            stamps += arms.m_trailHead[0] != head ? 1 : 0;
        }
        EXPECT_EQ(arms.m_armAngle[0], c.angle);
        EXPECT_EQ(stamps, c.stamps);
    }
}

// The balls' shots leave on the frames of the turning whose remainder by their period is 1: a period of
// either sign the same, 1 and -1 (remainder 0 always) never, and one longer than the turning once.
TEST_F(Vt100Arms, TheBallShotsComeByTheRemainderOfTheirPeriodOfEitherSign) {
    struct Case {
        int32_t period;
        int shots; // over the turning's first 30 frames
    };
    const Case cases[] = {{5, 6}, {-5, 6}, {1, 0}, {-1, 0}, {50000, 1}, {INT32_MIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        UseParams({{P_A4_SHOT_PERIOD, c.period}, {P_A4_TURN_FRAMES, 1000}, {P_A4_SHOT_SPEED, 0}});
        ASSERT_EQ(Param(P_A4_SHOT_PERIOD), c.period);
        CAttack4 arms(*m_boss, *m_row);
        ASSERT_TRUE(RunTo(arms, 2));
        for (int f = 0; f < 30; ++f) {
            ASSERT_TRUE(arms.Update());
        }
        list.Flush();
        int shots = 0;
        for (uint32_t layer = 0; layer < list.GetLayerCount(); ++layer) {
            for (list.Begin(layer); !list.IsEnd(); list.Next()) {
                shots += dynamic_cast<CAttack4Shot*>(list.GetCurrent()) ? 1 : 0;
            }
        }
        EXPECT_EQ(shots, c.shots);
        list.Clear();
        CreateBoss(&list);
        list.Flush();
        m_boss = nullptr;
        for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
            m_boss = m_boss ? m_boss : dynamic_cast<CBossFrame*>(list.GetCurrent());
        }
        ASSERT_NE(m_boss, nullptr);
    }
}

} // namespace
