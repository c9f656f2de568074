#include "bosses/vt010.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt010_attacks.h"
#include "bosses/vt010_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/log_count.h"
#include "tests/support/minion_counts.h"
#include "tests/support/shot_steps.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::BossTest;
using testing_support::LogCapture;
using testing_support::TestField;

constexpr int32_t kOne = 0x10000;

// ---- The body chain ------------------------------------------------------------------------------------

// A ring whose entry at j steps behind the head lies at start + j * step (16.16 offsets).
std::vector<TrailPoint> LineRing(int32_t head, int32_t x0, int32_t y0, int32_t stepX, int32_t stepY) {
    std::vector<TrailPoint> ring(TRAIL_LENGTH);
    for (int j = 0; j < TRAIL_LENGTH; ++j) {
        ring[static_cast<size_t>((head - 1 - j) & (TRAIL_LENGTH - 1))] = {x0 + j * stepX, y0 + j * stepY, 0};
    }
    return ring;
}

TEST(Vt010BodyChain, PointsAlongSyntheticRings) {
    struct Case {
        const char* name;
        int32_t head;
        int32_t scale;
        int32_t stepX, stepY; // per ring entry, going back from the head
        int32_t firstCur;     // entries behind the head where the chain starts
        int32_t drumEntries;  // ring entries one drum segment spans
        int32_t tailEntries;  // and the tail's
        int32_t dir;
    };
    const Case cases[] = {
        // Heading right at one pixel per entry: 51 entries pass 50 pixels, 41 pass 40.
        {"straight line heading right", 1000, kOne, -kOne, 0, 20, 51, 41, 0},
        {"straight line heading down", 1500, kOne, 0, -kOne, 20, 51, 41, 1024},
        {"two pixels per entry", 1000, kOne, -2 * kOne, 0, 20, 26, 21, 0},
        // A standing boss never passes the length: after 60 entries summed, each segment ends one past them.
        {"boss standing still", 700, kOne, 0, 0, 20, 61, 61, 0},
        // Half scale: 10 entries behind the head, 25- and 20-pixel segments.
        {"half scale", 1000, kOne / 2, -kOne, 0, 10, 26, 21, 0},
        // The head just past index 0: the chain wraps to the ring's far end.
        {"wrap across index 0", 10, kOne, -kOne, 0, 20, 51, 41, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ring = LineRing(c.head, 320 * kOne, 240 * kOne, c.stepX, c.stepY);
        vt010::BodyChain chain{};
        vt010::ComputeBodyChain(ring.data(), c.head, c.scale, &chain);
        int32_t cur = c.head - c.firstCur; // unwrapped
        for (int k = 0; k < vt010::BODY_POINTS; ++k) {
            const int32_t span = k == vt010::TAIL_POINT ? c.tailEntries : c.drumEntries;
            const int32_t end = cur - span;
            EXPECT_EQ(chain.mid[k], ((end + cur) >> 1) & (TRAIL_LENGTH - 1)) << "point " << k;
            EXPECT_EQ(chain.dir[k], c.dir) << "point " << k;
            cur = end;
        }
    }
}

// ---- The unit in a test field --------------------------------------------------------------------------

// Test parameters: short timings, and shots that stand still so that every shot made stays countable.
std::vector<int32_t> TestParams() {
    std::vector<int32_t> p(vt010::P_FIELDS, 0);
    using namespace vt010;
    p[P_MINIONS] = 0;
    p[P_IDLE_LIMIT] = 100000;
    p[P_AIM_PERIOD] = 4;
    p[P_AIM_TURN] = 16;
    p[P_HOLD_INTERVAL] = 1000;
    p[P_FAN_LENGTH] = 30;
    p[P_FAN_START] = 0, p[P_FAN_WINDOW] = 11, p[P_FAN_PERIOD] = 5;
    p[P_SIDE_START] = 0, p[P_SIDE_WINDOW] = 21, p[P_SIDE_PERIOD] = 10, p[P_SIDE_OUTER_DELAY] = 5;
    p[P_HOMING_START] = 0, p[P_HOMING_WINDOW] = 21, p[P_HOMING_PERIOD] = 5;
    p[P_A0_BEAM] = 10, p[P_A0_VOLLEY] = 15, p[P_A0_END] = 25, p[P_A0_END_TIMER] = 3;
    p[P_A2_BEAM] = 10, p[P_A2_PAIRS] = 12, p[P_A2_OUTER_DELAY] = 3, p[P_A2_END] = 30, p[P_A2_END_TIMER] = 2;
    p[P_BEAM_SEGMENT] = kOne, p[P_BEAM_HEAD_STEPS] = 1;
    p[P_HOMING_TURNS] = 10, p[P_HOMING_STEP] = 16;
    p[P_DRUM_CREDIT] = 12, p[P_DRUM_COUNT] = 2, p[P_DRUM_LAUNCH] = 0, p[P_DRUM_PERIOD] = 5;
    p[P_DRUM_SPREAD] = 1;
    p[P_DRUM_RISE] = 2, p[P_DRUM_FLIGHT] = 2, p[P_DRUM_HOVER] = 2, p[P_DRUM_FALL] = 2, p[P_DRUM_LIFE] = 4;
    p[P_IMPACT_LIFE] = 3;
    p[P_RING_MADE] = 2, p[P_RING_RELEASE] = 3, p[P_RING_END_TIMER] = 2;
    p[P_RING_BRAKE] = kOne, p[P_RING_STOP_AGE] = 0, p[P_RING_MINE_AGE] = 100;
    p[P_BURST_ANIM] = kOne, p[P_BURST_HARM_FROM] = 0, p[P_BURST_HARM_TO] = 0;
    p[P_A6_WAIT] = 2, p[P_A6_AIM_PERIOD] = 1, p[P_A6_AIM_TURN] = 4096;
    p[P_A6_V_PERIOD] = 2, p[P_A6_STREAM_PERIOD] = 2, p[P_A6_LENGTH] = 0, p[P_A6_END_TIMER] = 2;
    return p;
}

class Vt010Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        UseParams(TestParams());
        vlt::mStageId = 0;
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 40;
        vlt::mMarkerHit = 0;
        vt010::mAttackBits = 0;
    }
    void TearDown() override {
        m_list.Clear();
        BossTest::TearDown();
        FreeUnitParams(vt010::mUnit);
    }

    void UseParams(const std::vector<int32_t>& values) {
        AdoptParams(vt010::mUnit, vt010::Params(), values.data(), static_cast<uint32_t>(values.size() * 4),
                    "vt010");
    }
    void Set(int index, int32_t value) { vt010::mUnit.mParamStore[static_cast<size_t>(index)] = value; }

    vt010::CBoss* MakeBoss() {
        vt010::CreateBoss(&m_list);
        m_list.Flush();
        return vt010::mBoss;
    }

    // The tasks of a layer by class.
    template <typename T> int Count(int layer) {
        int n = 0;
        for (m_list.Begin(static_cast<uint32_t>(layer)); !m_list.IsEnd(); m_list.Next()) {
            n += dynamic_cast<T*>(m_list.GetCurrent()) != nullptr;
        }
        return n;
    }

    TestField field;
};

TEST_F(Vt010Test, TaikoIsCapturedAsksTheDrumsAndTheTailOnly) {
    struct Case {
        const char* name;
        std::function<void(vt010::CBoss&)> place; // where the body points go
        bool captured;
    };
    // Territory on the left; the head stays in the enemy area at (500, 240).
    auto onClaimed = [](vt010::CBoss& b) {
        for (int k = 0; k < vt010::BODY_POINTS; ++k) {
            b.m_trail[k] = {(20 + 20 * k) * kOne, 100 * kOne, 0};
            b.m_body[k] = k;
        }
    };
    const Case cases[] = {
        {"every drum and the tail claimed, head outside", onClaimed, true},
        {"one drum still in the enemy area",
         [&](vt010::CBoss& b) {
             onClaimed(b);
             b.m_trail[3] = {400 * kOne, 100 * kOne, 0};
         },
         false},
        {"the tail still in the enemy area",
         [&](vt010::CBoss& b) {
             onClaimed(b);
             b.m_trail[vt010::TAIL_POINT] = {400 * kOne, 300 * kOne, 0};
         },
         false},
    };
    field.Claim(0, 0, 200, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt010::CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_x = 500 * kOne;
        boss->m_y = 240 * kOne;
        c.place(*boss);
        EXPECT_EQ(vt010::TaikoIsCaptured(), c.captured);
        m_list.Clear();
        EXPECT_EQ(vt010::mBoss, nullptr);
    }
    LogCapture log;
    EXPECT_FALSE(vt010::TaikoIsCaptured());
    EXPECT_EQ(testsupport::CountMessages(log, "たいこさん、いないよ・・・"), 1);
}

// The minion count loads as the block gives it up to what the boss's arrays hold (0 or below: none), and
// the boss makes and plays that many.
TEST_F(Vt010Test, TheBossMakesTheBlocksMinionsUpToItsCapacity) {
    testing_support::ExpectTheBlocksMinionCounts(
        [](int32_t value) {
            std::vector<int32_t> values = vt010::mUnit.mParamStore;
            values[vt010::P_MINIONS] = value;
            AdoptParams(vt010::mUnit, vt010::Params(), values.data(),
                        static_cast<uint32_t>(values.size() * 4), "vt010");
            return vt010::mUnit.mParamStore[vt010::P_MINIONS];
        },
        [this] { return MakeBoss(); },
        [this](vt010::CBoss* boss) {
            for (int f = 0; f < 30; ++f) {
                Frame();
            }
            EXPECT_EQ(vt010::mBoss, boss);
            m_list.Clear();
        });
}

TEST_F(Vt010Test, TheMissionJudgeAsksTheUnitWhileItIsLoaded) {
    vlt::mCapturedBossCheck = nullptr;
    vt010::Load();
    EXPECT_EQ(vlt::mCapturedBossCheck, &vt010::TaikoIsCaptured);
    vt010::Release();
    EXPECT_EQ(vlt::mCapturedBossCheck, nullptr);
}

// The attacks a mask started: the classes of layer 0 after the decision.
std::vector<std::type_index> Started(TaskList& list) {
    list.Flush();
    std::vector<std::type_index> types;
    for (list.Begin(ATTACK_LAYER); !list.IsEnd(); list.Next()) {
        const CTask& task = *list.GetCurrent();
        types.emplace_back(typeid(task));
    }
    return types;
}

TEST_F(Vt010Test, RandomChoiceCoversSixAttacksOnFirstHalvesAndSevenOnSecondHalves) {
    const std::type_index kByBit[7] = {
        typeid(vt010::CAttack0), typeid(vt010::CAttack1), typeid(vt010::CAttack2), typeid(vt010::CAttack1),
        typeid(vt010::CAttack4), typeid(vt010::CAttack5), typeid(vt010::CAttack6)};
    for (int stage : {0, 1}) {
        SCOPED_TRACE(stage == 0 ? "first half" : "EX half");
        vlt::mStageId = stage;
        const uint32_t n = stage == 0 ? 6 : 7;
        std::vector<int> seen(7, 0);
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            vt010::CBoss* boss = MakeBoss();
            SeedRandom1(seed * 7919);
            const uint32_t saved = vlt::mRandomSeed1;
            const uint32_t bit = Random1(n);
            vlt::mRandomSeed1 = saved;
            boss->m_state = BS_WINDUP;
            boss->m_timer = 0;
            boss->Think();
            EXPECT_EQ(boss->m_state, BS_ATTACK);
            const auto started = Started(m_list);
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0], kByBit[bit]);
            ++seen[bit];
            m_list.Clear();
        }
        EXPECT_EQ(seen[6] > 0, stage == 1) << "the held volley only on second halves";
    }
}

TEST_F(Vt010Test, MaskOverrideStartsItsAttacksLowestBitFirstWithoutADraw) {
    Set(vt010::P_ATTACK_MASK, 0x31);
    vt010::CBoss* boss = MakeBoss();
    boss->m_state = BS_WINDUP;
    boss->m_timer = 0;
    boss->Think();
    const auto started = Started(m_list);
    // Added at the front, so the last made comes first.
    const std::vector<std::type_index> expected = {typeid(vt010::CAttack5), typeid(vt010::CAttack4),
                                                   typeid(vt010::CAttack0)};
    EXPECT_EQ(started, expected);
}

// ---- The attacks, as a table ---------------------------------------------------------------------------

struct ShotCounts {
    int beams = 0, homing = 0, fans = 0, accel = 0, minionShots = 0, streams = 0;
    bool operator==(const ShotCounts&) const = default;
};

struct AttackCase {
    const char* name;
    uint32_t mask;
    int minions;
    int endFrame;                                     // the frame whose update pass sets BS_ATTACK_END
    uint32_t earned;                                  // mAttackBits after the end
    ShotCounts shots;                                 // shots standing at the end
    std::vector<std::pair<int, int32_t>> fields = {}; // test parameters changed for the case
};

class Vt010AttackTest : public Vt010Test, public ::testing::WithParamInterface<AttackCase> {
protected:
    // Starts the row of the mask's bit from a boss in BS_ATTACK, as the boss does.
    vt010::CBoss* Start(uint32_t mask) {
        vt010::CBoss* boss = MakeBoss();
        boss->m_state = BS_ATTACK;
        boss->m_timer = BOSS_ATTACK_CEILING;
        for (int i = 0; i < vt010::ATTACK_ROW_COUNT; ++i) {
            const AttackRow& row = vt010::AttackRows()[i];
            if (row.mBit & mask) {
                m_list.Add(row.mCreate(*boss, row), ATTACK_LAYER, 1, 0);
            }
        }
        m_list.Flush();
        return boss;
    }
    ShotCounts Shots() {
        ShotCounts s;
        s.beams = Count<vt010::CBeam>(SHOT_LAYER);
        s.homing = Count<vt010::CHomingShot>(SHOT_LAYER);
        s.fans = Count<vt010::CFanShot>(SHOT_LAYER);
        s.accel = Count<vt010::CAccelShot>(SHOT_LAYER);
        s.minionShots = Count<vt010::CMinionShot>(SHOT_LAYER);
        s.streams = Count<vt010::CStreamShot>(SHOT_LAYER);
        return s;
    }
    // Frames until the boss sees the end of its attack (0 when it never does within limit).
    int RunToEnd(vt010::CBoss* boss, int limit, const std::function<void(int)>& each = nullptr) {
        for (int frame = 1; frame <= limit; ++frame) {
            if (each) {
                each(frame);
            }
            m_list.UpdateAll();
            const bool ended = (boss->m_state & BS_ATTACK_END) != 0;
            m_list.DrawAll();
            m_list.Flush();
            if (ended) {
                return frame;
            }
        }
        return 0;
    }
};

TEST_P(Vt010AttackTest, EndsOnItsFrameWithItsShotsAndItsBit) {
    const AttackCase& c = GetParam();
    Set(vt010::P_MINIONS, c.minions);
    for (const auto& [field, value] : c.fields) {
        Set(field, value);
    }
    vt010::CBoss* boss = Start(c.mask);
    EXPECT_EQ(RunToEnd(boss, 400), c.endFrame);
    EXPECT_EQ(vt010::mAttackBits, c.earned);
    const ShotCounts shots = Shots();
    EXPECT_EQ(shots.beams, c.shots.beams);
    EXPECT_EQ(shots.homing, c.shots.homing);
    EXPECT_EQ(shots.fans, c.shots.fans);
    EXPECT_EQ(shots.accel, c.shots.accel);
    EXPECT_EQ(shots.minionShots, c.shots.minionShots);
    EXPECT_EQ(shots.streams, c.shots.streams);
    // The next update takes the boss back to moving.
    m_list.UpdateAll();
    EXPECT_EQ(boss->m_state, BS_MOVE);
}

TEST_P(Vt010AttackTest, ALostLifeOrABombOnAnyFrameCostsTheBit) {
    const AttackCase& c = GetParam();
    for (bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb" : "lost life");
        Set(vt010::P_MINIONS, c.minions);
        for (const auto& [field, value] : c.fields) {
            Set(field, value);
        }
        vt010::mAttackBits = 0;
        vt010::CBoss* boss = Start(c.mask);
        const int missFrame = c.endFrame - 1;
        const int end = RunToEnd(boss, 400, [&](int frame) {
            const bool miss = frame == missFrame;
            vlt::mPlayFlags = miss && !bomb ? 0 : PF_PLAYING;
            vlt::mEraseState = miss && bomb ? 1 : 0;
        });
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mEraseState = 0;
        EXPECT_EQ(end, c.endFrame) << "the attack still ends";
        EXPECT_EQ(vt010::mAttackBits, 0u);
        m_list.Clear();
    }
}

// Frame counts follow the test parameters: an attack's first update is frame 1 with m_frame 0; an end
// timer of n frames made in frame f ends in frame f + n.
INSTANTIATE_TEST_SUITE_P(
    Vt010, Vt010AttackTest,
    ::testing::Values(
        // Beam at 10, volleys at 15 and 20, end timer made at 25 (frame 26) for 3 frames.
        AttackCase{"beam_then_homing", vt010::ATTACK_BEAM_HOMING, 0, 29, 0x01, {1, 8, 0, 0, 0, 0}},
        // Fans at 5 and 10, homing volleys at 5, 10, 15, 20; ends itself at 30; earns bit 3.
        AttackCase{"fans_and_homing", vt010::ATTACK_FAN_HOMING, 0, 31, 0x08, {0, 16, 14, 0, 0, 0}},
        // Beam at 10; pairs at 12 and 22 (inner), 15 and 25 (outer); end timer made at 30 for 2 frames.
        // The second volley comes on the end frame (20): it still goes, then the end timer (frame 21).
        AttackCase{"beam_then_homing_volley_on_the_end_frame",
                   vt010::ATTACK_BEAM_HOMING,
                   0,
                   24,
                   0x01,
                   {1, 8, 0, 0, 0, 0},
                   {{vt010::P_A0_END, 20}}},
        // The end frame before the beam ends the attack in its aiming, without a beam.
        AttackCase{"beam_then_homing_ending_before_the_beam",
                   vt010::ATTACK_BEAM_HOMING,
                   0,
                   9,
                   0x01,
                   {},
                   {{vt010::P_A0_END, 5}}},
        AttackCase{"beam_then_side_pairs", vt010::ATTACK_BEAM_SIDES, 0, 33, 0x04, {1, 0, 0, 8, 0, 0}},
        // The last outer pair comes on the end frame (25): it still goes, then the end timer (frame 26).
        AttackCase{"beam_then_side_pairs_on_the_end_frame",
                   vt010::ATTACK_BEAM_SIDES,
                   0,
                   28,
                   0x04,
                   {1, 0, 0, 8, 0, 0},
                   {{vt010::P_A2_END, 25}}},
        AttackCase{"beam_then_side_pairs_ending_before_the_beam",
                   vt010::ATTACK_BEAM_SIDES,
                   0,
                   8,
                   0x04,
                   {},
                   {{vt010::P_A2_END, 5}}},
        // Fans at 5 and 10; inner pairs at 10 and 20, outer at 5 and 15; earns bit 1.
        AttackCase{"fans_and_side_shots", vt010::ATTACK_FAN_SIDES, 0, 31, 0x02, {0, 0, 14, 8, 0, 0}},
        // Credited at 12 while its drums still fly.
        AttackCase{"jumping_drums", vt010::ATTACK_DRUMS, 0, 13, 0x10, {}},
        // Ring at 2, releases at 4..67, end timer made at 68 for 2 frames.
        AttackCase{"ring_of_mines", vt010::ATTACK_RING, 0, 71, 0x20, {}},
        // Tail aimed at once; V pairs at 2..12, streams at 0..8; end timer made in frame 24.
        AttackCase{"held_volley", vt010::ATTACK_HELD_VOLLEY, 2, 26, 0x40, {0, 0, 0, 0, 12, 10}},
        AttackCase{
            "held_volley_without_minions", vt010::ATTACK_HELD_VOLLEY, 0, 26, 0x40, {0, 0, 0, 0, 12, 10}}),
    [](const ::testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.name); });

// A turn step is the half width of the clamp the turn goes through: a negative one names no clamp (its
// bounds would cross, and the lowest has no negation), so it loads as 0, which holds the course. The
// tail or the shot starts offset from its aim by the case's offset.
TEST_F(Vt010AttackTest, TurnStepsBelowZeroLoadAsZeroAndHoldTheCourse) {
    enum Turner { TAIL_OF_THE_BEAM_ATTACK, TAIL_OF_THE_HELD_VOLLEY, HOMING_SHOT };
    struct Case {
        const char* name;
        Turner turner;
        int field;
        int32_t step;
        int32_t offset;
        int32_t turned; // after four frames
    };
    const Case cases[] = {
        {"beam attack, step 16", TAIL_OF_THE_BEAM_ATTACK, vt010::P_AIM_TURN, 16, -100, 64},
        {"beam attack, step -16", TAIL_OF_THE_BEAM_ATTACK, vt010::P_AIM_TURN, -16, 0, 0},
        {"beam attack, lowest step", TAIL_OF_THE_BEAM_ATTACK, vt010::P_AIM_TURN, INT32_MIN, 0, 0},
        {"held volley, step -16", TAIL_OF_THE_HELD_VOLLEY, vt010::P_A6_AIM_TURN, -16, 0, 0},
        {"held volley, lowest step", TAIL_OF_THE_HELD_VOLLEY, vt010::P_A6_AIM_TURN, INT32_MIN, 0, 0},
        // Corrections on the odd ages 1 and 3.
        {"homing shot, step 16", HOMING_SHOT, vt010::P_HOMING_STEP, 16, -100, 32},
        {"homing shot, step -16", HOMING_SHOT, vt010::P_HOMING_STEP, -16, 0, 0},
        {"homing shot, lowest step", HOMING_SHOT, vt010::P_HOMING_STEP, INT32_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> p = TestParams();
        p[static_cast<size_t>(c.field)] = c.step;
        p[vt010::P_A6_WAIT] = 0;
        UseParams(p);
        EXPECT_EQ(vt010::Param(c.field), std::max(c.step, 0));
        std::function<int32_t()> angle;
        int32_t start = 0;
        if (c.turner == HOMING_SHOT) {
            // Straight below the marker, so that its own moves keep the aim.
            auto shot =
                std::make_unique<vt010::CHomingShot>(600 * kOne, 240 * kOne, WrapAngle(3072 + c.offset));
            vt010::CHomingShot* homing = shot.get();
            m_list.Add(std::move(shot), SHOT_LAYER, 0, 0);
            m_list.Flush();
            start = homing->m_angle;
            angle = [homing] { return homing->m_angle; };
        } else {
            vt010::CBoss* boss = Start(c.turner == TAIL_OF_THE_BEAM_ATTACK ? vt010::ATTACK_BEAM_HOMING
                                                                           : vt010::ATTACK_HELD_VOLLEY);
            m_list.Begin(ATTACK_LAYER);
            auto* attack = dynamic_cast<vt010::CTailAttack*>(m_list.GetCurrent());
            ASSERT_NE(attack, nullptr);
            boss->m_tailAngle = WrapAngle(attack->m_aim + c.offset);
            start = boss->m_tailAngle;
            angle = [boss] { return boss->m_tailAngle; };
        }
        for (int frame = 0; frame < 4; ++frame) {
            m_list.UpdateAll();
            m_list.DrawAll();
            m_list.Flush();
        }
        EXPECT_EQ(angle(), WrapAngle(start + c.turned));
        m_list.Clear();
    }
}

// A shot steps its speed along its angle each frame: a negative speed flies backwards, 0 stands where it was
// made, and a speed of many pixels takes them all in one step. The accelerating shot starts at a pixel a
// frame; its gain (the row's field) is held at its top however large it is, and a negative gain slows it
// through 0 into a backward flight.
TEST_F(Vt010AttackTest, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { FAN, ACCEL, HOMING, STREAM };
    using Case = testing_support::ShotStepCase<Shot>;
    const Case cases[] = {
        {"fan shot backwards", FAN, vt010::P_FAN_SPEED, -3 * kOne, {317, 314, 311}},
        {"fan shot standing", FAN, vt010::P_FAN_SPEED, 0, {320, 320, 320}},
        {"fan shot of 40 pixels", FAN, vt010::P_FAN_SPEED, 40 * kOne, {360, 400, 440}},
        {"fan shot of 200 pixels", FAN, vt010::P_FAN_SPEED, 200 * kOne, {520, -1, -1}},
        {"homing shot backwards", HOMING, vt010::P_HOMING_SPEED, -5 * kOne, {315, 310, 305}},
        {"stream shot of 30 pixels", STREAM, vt010::P_STREAM_SPEED, 30 * kOne, {350, 380, 410}},
        {"stream shot backwards", STREAM, vt010::P_STREAM_SPEED, -kOne, {319, 318, 317}},
        {"accel shot gaining 30 pixels", ACCEL, vt010::P_ACCEL_EARLY, 30 * kOne, {321, 352, 413}},
        {"accel shot of the greatest gain", ACCEL, vt010::P_ACCEL_EARLY, INT32_MAX, {321, 421, 521}},
        {"accel shot slowing backwards", ACCEL, vt010::P_ACCEL_EARLY, -2 * kOne, {321, 320, 317}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> p = TestParams();
        p[vt010::P_ACCEL_SPEED] = kOne;
        p[vt010::P_ACCEL_TOP] = 100 * kOne;
        p[vt010::P_ACCEL_AGE] = 100;
        p[vt010::P_HOMING_TURNS] = 0;
        p[static_cast<size_t>(c.field)] = c.speed;
        UseParams(p);
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 400;
        const int32_t x = 320 * kOne;
        const int32_t y = 100 * kOne;
        switch (c.shot) {
        case FAN:
            testing_support::ExpectStepsAlongX(std::make_unique<vt010::CFanShot>(x, y, 0, -1), c.x);
            break;
        case ACCEL:
            testing_support::ExpectStepsAlongX(std::make_unique<vt010::CAccelShot>(x, y, 0, 0), c.x);
            break;
        case HOMING:
            testing_support::ExpectStepsAlongX(std::make_unique<vt010::CHomingShot>(x, y, 0), c.x);
            break;
        case STREAM:
            testing_support::ExpectStepsAlongX(std::make_unique<vt010::CStreamShot>(x, y, 0), c.x);
            break;
        }
        m_list.Clear();
    }
}

// A beam's head steps head steps x segment a frame from where it was made; its tail follows once the
// beam is older than its hold, and the beam ends when the tail leaves the screen. A hold below 0 sends the
// tail with the head from the first frame (no segments between them), a backward segment runs the beam
// backwards, a long one carries the head round the coordinate's end, and a step of 0 (no head steps, or
// a segment that rounds to nothing) stands until an erase. A full beam's tail follows however long its
// hold.
TEST_F(Vt010AttackTest, BeamsRunTheirFieldsAsLoaded) {
    struct Case {
        const char* name;
        int32_t segment, steps, hold;
        int32_t loadedSteps;
        int at;               // the update whose head and tail are looked at
        int32_t headX, tailX; // pixels after that update
        int lives;            // updates it stays for (5000: until the erase)
    };
    const Case cases[] = {
        {"hold of 3", 8 * kOne, 1, 3, 1, 10, 400, 368, 45},
        {"hold below 0", 8 * kOne, 1, -1, 1, 10, 400, 400, 41},
        {"lowest hold", 8 * kOne, 1, INT32_MIN, 1, 10, 400, 400, 41},
        {"backward segment", -8 * kOne, 2, 0, 2, 10, 160, 176, 22},
        {"segment past the coordinate's end", 30000 * kOne, 4, 240, 4, 1, 320 + 120000 - 65536 * 2, 320, 241},
        {"no head steps", 8 * kOne, 0, 0, 0, 10, 320, 320, 5000},
        {"head steps below 0", 8 * kOne, -3, 0, 0, 10, 320, 320, 5000},
        {"segment of nothing", 0, 1, 5, 1, 10, 320, 320, 5000},
        // A beam holds at most 964 segments: then the tail follows, whatever the hold.
        {"a hold past the beam's room", kOne, 1, 5000, 1, 1000, 1320, 356, 1299},
        {"a hold never met", kOne, 10, INT32_MAX, 10, 96, 1280, 320, 129},
        {"head steps past the beam's room", kOne, 2000, 0, 964, 1, 1284, 320, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> p = TestParams();
        p[vt010::P_BEAM_SEGMENT] = c.segment;
        p[vt010::P_BEAM_HEAD_STEPS] = c.steps;
        p[vt010::P_BEAM_HOLD] = c.hold;
        UseParams(p);
        EXPECT_EQ(vt010::Param(vt010::P_BEAM_SEGMENT), c.segment);
        EXPECT_EQ(vt010::Param(vt010::P_BEAM_HEAD_STEPS), c.loadedSteps);
        EXPECT_EQ(vt010::Param(vt010::P_BEAM_HOLD), c.hold);
        vt010::CBeam beam(320 * kOne, 240 * kOne, 0);
        int lives = 0;
        while (lives < 5000 && beam.Update()) {
            ++lives;
            if (lives == c.at) {
                EXPECT_EQ(beam.m_headX, c.headX * kOne);
                EXPECT_EQ(beam.m_tailX, c.tailX * kOne);
                EXPECT_EQ(beam.m_headY, 240 * kOne);
            }
        }
        EXPECT_EQ(lives, c.lives);
        if (lives == 5000) {
            beam.m_age = INT32_MAX; // as after 2^31 frames of standing: its age does not run out of 32 bits
            EXPECT_TRUE(beam.Update());
            vlt::mEraseState = 1;
            EXPECT_FALSE(beam.Update());
            vlt::mEraseState = 0;
        }
        m_list.Clear();
    }
}

// The held volley's V pairs and streams start their spread to either side of the tail: the shot turned to
// the plus side (or the plus stream, made first) lies that many pixels left of the aim, the other as far
// right, and a negative spread swaps the sides. A spread far past the field keeps its value.
TEST_F(Vt010AttackTest, HeldVolleyPairsStartTheirSpreadAcrossTheAim) {
    struct Case {
        const char* name;
        int32_t spread;
        int32_t loaded;
    };
    const Case cases[] = {
        {"24 pixels", 24, 24},
        {"24 pixels swapped", -24, -24},
        {"1,408 pixels", 1408, 1408},
        {"1,408 pixels swapped", -1408, -1408},
        {"30,000 pixels, far past the field", 30000, 30000},
        {"30,000 pixels swapped", -30000, -30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> p = TestParams();
        p[vt010::P_A6_V_SPREAD] = c.spread;
        p[vt010::P_A6_STREAM_SPREAD] = c.spread;
        UseParams(p);
        EXPECT_EQ(vt010::Param(vt010::P_A6_V_SPREAD), c.loaded);
        EXPECT_EQ(vt010::Param(vt010::P_A6_STREAM_SPREAD), c.loaded);
        Start(vt010::ATTACK_HELD_VOLLEY);
        m_list.Begin(ATTACK_LAYER);
        auto* attack = dynamic_cast<vt010::CTailAttack*>(m_list.GetCurrent());
        ASSERT_NE(attack, nullptr);
        // The first pair of a class, as it was made (before its first step culls one off the field).
        auto firstPair = [&]<typename T>(T*) {
            std::vector<T*> pair;
            for (int frame = 0; frame < 100 && pair.empty(); ++frame) {
                m_list.UpdateAll();
                m_list.Flush();
                for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
                    if (T* shot = dynamic_cast<T*>(m_list.GetCurrent())) {
                        pair.push_back(shot);
                    }
                }
            }
            return pair;
        };
        auto expectAcross = [&](const CShotBase& plus, const CShotBase& minus) {
            // Across the aim: the cross product of the aim's direction and the offset, in pixels.
            const int64_t cosA = CosFx(attack->m_aim);
            const int64_t sinA = SinFx(attack->m_aim);
            auto across = [&](const CShotBase& shot) {
                return (cosA * (shot.m_y - attack->m_y) - sinA * (shot.m_x - attack->m_x)) /
                       (int64_t{kOne} << 16);
            };
            auto along = [&](const CShotBase& shot) {
                return (cosA * (shot.m_x - attack->m_x) + sinA * (shot.m_y - attack->m_y)) /
                       (int64_t{kOne} << 16);
            };
            EXPECT_NEAR(across(plus), c.loaded, 1);
            EXPECT_NEAR(across(minus), -c.loaded, 1);
            EXPECT_NEAR(along(plus), 0, 1);
            EXPECT_NEAR(along(minus), 0, 1);
        };
        const std::vector<vt010::CMinionShot*> v = firstPair(static_cast<vt010::CMinionShot*>(nullptr));
        ASSERT_EQ(v.size(), 2u);
        const bool plusFirst = WrapAngle(v[0]->m_angle - attack->m_aim) < 2048;
        expectAcross(plusFirst ? *v[0] : *v[1], plusFirst ? *v[1] : *v[0]);
        const std::vector<vt010::CStreamShot*> streams = firstPair(static_cast<vt010::CStreamShot*>(nullptr));
        ASSERT_EQ(streams.size(), 2u);
        expectAcross(*streams[0], *streams[1]);
        m_list.Clear();
    }
}

TEST_F(Vt010AttackTest, DrumsOutliveTheCreditAndEachLandsWithAnImpact) {
    vt010::CBoss* boss = Start(vt010::ATTACK_DRUMS);
    int impactFrames = 0;
    int attackFramesAfterCredit = 0;
    bool credited = false;
    for (int frame = 1; frame <= 60; ++frame) {
        m_list.UpdateAll();
        credited = credited || (boss->m_state & BS_ATTACK_END) != 0;
        m_list.DrawAll();
        m_list.Flush();
        impactFrames += Count<vt010::CDrumImpact>(BLAST_LAYER) > 0;
        if (credited && Count<vt010::CAttack4>(ATTACK_LAYER) == 1) {
            ++attackFramesAfterCredit;
        }
    }
    EXPECT_TRUE(credited);
    EXPECT_GT(attackFramesAfterCredit, 1);
    EXPECT_GT(impactFrames, 0);
    EXPECT_EQ(Count<vt010::CAttack4>(ATTACK_LAYER), 0) << "gone with its last drum";
}

// A drum rises, flies and hovers for as many frames as its loaded fields give, however long (below 1, for
// ever), then falls for its life (unseen once its scale is down to 0); its impact comes on the fall's frame,
// and none comes from a fall frame below 1 or past its life. A short sum of phases makes its step its whole
// way to a far mark, and it moves on all the same.
TEST_F(Vt010AttackTest, DrumsKeepTheirPhasesAsLoaded) {
    struct Case {
        const char* name;
        int32_t spread, rise, flight, hover, fall, life;
        int impactAt; // the update that makes the impact (0: none)
        int lives;    // updates it stays for
    };
    const Case cases[] = {
        {"long flight", 1, 0, 3000, 1, 2, 4, 3004, 3005},
        {"long hover", 1, 2, 1, 2500, 2, 4, 2506, 2507},
        {"fall of 0", 1, 0, 1, 1, 0, 4, 0, 6},
        {"fall past the life", 1, 0, 1, 1, 10, 4, 0, 6},
        {"far mark over one frame", INT32_MAX, 0, 1, 1, -1, 91, 0, 93},
        {"life past its falling scale", 1, 0, 1, 1, 2, 200, 5, 202},
        {"life of 0, never met", 1, 0, 1, 1, 2, 0, 5, 10000},
        {"life never met", 1, 0, 1, 1, 2, INT32_MIN, 5, 10000},
        {"flight never ending", 1, 0, 0, 2, 2, 4, 0, 10000},
        {"hover never ending", 1, 0, 1, -5, 2, 4, 0, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> p = TestParams();
        p[vt010::P_DRUM_SPREAD] = c.spread;
        p[vt010::P_DRUM_RISE] = c.rise;
        p[vt010::P_DRUM_FLIGHT] = c.flight;
        p[vt010::P_DRUM_HOVER] = c.hover;
        p[vt010::P_DRUM_FALL] = c.fall;
        p[vt010::P_DRUM_LIFE] = c.life;
        UseParams(p);
        vt010::CDrum drum(320 * kOne, 240 * kOne);
        int impactAt = 0;
        int lives = 0;
        while (lives < 10000 && drum.Update()) {
            ++lives;
            m_list.Flush();
            if (impactAt == 0 && Count<vt010::CDrumImpact>(BLAST_LAYER) > 0) {
                impactAt = lives;
            }
        }
        EXPECT_EQ(impactAt, c.impactAt);
        EXPECT_EQ(lives, c.lives);
        if (lives == 10000) { // an erase ends a drum that never lands
            vlt::mEraseState = 1;
            EXPECT_FALSE(drum.Update());
            vlt::mEraseState = 0;
        }
        m_list.Clear();
    }
}

// Nothing culls a ring shot: one never released, never braked and never stopped flies on for as long as the
// stage lasts, past the edge of the 16.16 coordinates (ring 0 at 2 pixels a frame crosses it after about
// 16,400 frames) and round them, along its heading all the way. A brake that grows its speed doubles it past
// 32 bits, where it wraps, down to 0: the shot then stands. A brake below 0 sends it back each frame.
TEST_F(Vt010AttackTest, RingShotsFlyOnUncutWhateverTheirBrake) {
    struct Case {
        const char* name;
        int32_t brake;
        int frames;
        int32_t speed;   // after the frames
        int32_t stepped; // whole steps of 2 pixels along its heading from its start, mod 2^32
    };
    const Case cases[] = {
        {"never braked, 20,000 frames", kOne, 20000, 2 * kOne, 20000},
        // 2, 4, ... 2^15 pixels, then the lowest step: 2 pixels back in all.
        {"doubled past 32 bits", 2 * kOne, 100, 0, -1},
        {"sent back each frame", -kOne, 101, -2 * kOne, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> p = TestParams();
        p[vt010::P_RING_RELEASE] = INT32_MAX;
        p[vt010::P_RING_BRAKE_AGE] = c.brake == kOne ? INT32_MAX : -1;
        p[vt010::P_RING_BRAKE] = c.brake;
        p[vt010::P_RING_STOP_AGE] = -1;
        p[vt010::P_RING_STOP_SPEED] = INT32_MIN;
        UseParams(p);
        ASSERT_EQ(vt010::Param(vt010::P_RING_BRAKE), c.brake);
        vt010::mReleaseId = -1;
        const int32_t x0 = 320 * kOne, y0 = 240 * kOne;
        vt010::CRingShot shot(x0, y0, 0, 0, 0); // heading along x at 2 pixels a frame
        for (int frame = 0; frame < c.frames; ++frame) {
            ASSERT_TRUE(static_cast<CTask&>(shot).Update()) << frame;
        }
        EXPECT_EQ(shot.m_speed, c.speed);
        EXPECT_EQ(shot.m_x, static_cast<int32_t>(static_cast<uint32_t>(x0) +
                                                 static_cast<uint32_t>(c.stepped) * (2u << 16)));
        EXPECT_EQ(shot.m_y, y0);
        m_list.Clear();
    }
}

TEST_F(Vt010AttackTest, RingShotsReleasedBeforeTheRingExistsStayAsMines) {
    struct Case {
        const char* name;
        int32_t made, release;
        int remaining;
    };
    const Case cases[] = {
        {"made before the releases", 2, 3, 0},
        // Releases at m_frame 4..10 come before the shots' first update: seven stay.
        {"made during the releases", 10, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(vt010::P_RING_MADE, c.made);
        Set(vt010::P_RING_RELEASE, c.release);
        Start(vt010::ATTACK_RING);
        for (int frame = 1; frame <= 90; ++frame) {
            m_list.UpdateAll();
            m_list.DrawAll();
            m_list.Flush();
            if (frame == c.made + 1) {
                EXPECT_EQ(Count<vt010::CRingShot>(SHOT_LAYER), 64);
            }
        }
        EXPECT_EQ(Count<vt010::CRingShot>(SHOT_LAYER), c.remaining);
        EXPECT_EQ(Count<vt010::CAttack5>(ATTACK_LAYER), 0);
        EXPECT_EQ(vt010::mReleaseId, -1);
        m_list.Clear();
    }
}

TEST_F(Vt010AttackTest, HeldMinionsFireInTurnAndAreReleasedToTurning) {
    Set(vt010::P_MINIONS, 3);
    Set(vt010::P_HOLD_INTERVAL, 4);
    Set(vt010::P_A6_WAIT, 100000); // the attack itself fires nothing meanwhile
    vt010::CBoss* boss = Start(vt010::ATTACK_HELD_VOLLEY);
    std::vector<vt010::CMinion*> minions;
    for (int i = 0; i < boss->MinionCount(); ++i) {
        minions.push_back(static_cast<vt010::CMinion*>(boss->Minion(i)));
    }
    ASSERT_EQ(minions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(minions[static_cast<size_t>(i)]->m_state, MS_TRIGGERED);
        EXPECT_EQ(minions[static_cast<size_t>(i)]->m_holdPhase, i);
        EXPECT_EQ(minions[static_cast<size_t>(i)]->m_holdPeriod, 3);
    }
    // Phase k fires first k * 4 frames after the hold, phase 0 after 3 * 4; then one shot every 4 frames.
    std::vector<int> shotFrames;
    int before = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        m_list.UpdateAll();
        m_list.DrawAll();
        m_list.Flush();
        const int now = Count<vt010::CMinionShot>(SHOT_LAYER);
        if (now != before) {
            EXPECT_EQ(now, before + 1) << "frame " << frame;
            shotFrames.push_back(frame);
        }
        before = now;
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{4, 8, 12, 16, 20, 24, 28}));
    EXPECT_EQ(vt010::mAttackBits, 0u) << "held shots earn nothing";
    for (vt010::CMinion* minion : minions) {
        minion->ReleaseHold();
        EXPECT_EQ(minion->m_state, MS_TURN);
        EXPECT_EQ(minion->m_timer, 60);
    }
}

} // namespace
