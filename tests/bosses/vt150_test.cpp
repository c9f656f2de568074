// vt150 on the forged data directory: every column keeps the table's rules; the boss and its parts play on
// the forged stages, the parts fire their three-way shot, and the boss leaves at the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt150.h"
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"
#include "play/effects.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "play/score_chip.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/params_vt150.h"

namespace {

using testing_support::CaptureRig;

// The first diver (kind 512) or the second (1024) at (x, y) heading at angle.
std::unique_ptr<vt150::CDiver> NewDiver(int kind, int32_t x, int32_t y, int32_t angle) {
    if (kind == 512) {
        return std::make_unique<vt150::CAttack512>(x, y, angle);
    }
    return std::make_unique<vt150::CAttack1024>(x, y, angle);
}

class Vt150Forged : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), 20, 1515);
    }
    void TearDown() override {
        hooks.reset();
        vlt::mMission.Load(2); // not a mission: the mission state back to plain stages
        UnitStageTest::TearDown();
    }

    // A round on stage 21 at NORMAL with the play's hooks recorded; End closes it.
    void Begin() {
        hooks.emplace();
        StartStage(21, DIFFICULTY_NORMAL);
    }
    // The same with the marker at (x, y).
    void Begin(int x, int y) {
        Begin();
        vlt::mMarkerX = x;
        vlt::mMarkerY = y;
    }
    // The same from the fixture's first random state, for rounds that play the boss.
    void BeginSeeded() {
        hooks.emplace();
        SeedRandom1(1515);
        StartStage(21, DIFFICULTY_NORMAL);
    }
    // Gives both arms the one gun's attack bit and the boss none of a flier, makes the boss and plays the
    // attack until its bit is credited: the frames it took, or 0 without a boss.
    int PlayArmAttackToCredit(uint32_t bit) {
        vt150::mUnit.mParamStore[vt150::P_ARM_MASK_0] = static_cast<int32_t>(bit);
        vt150::mUnit.mParamStore[vt150::P_ARM_MASK_1] = static_cast<int32_t>(bit);
        vt150::mUnit.mParamStore[vt150::P_OWN_MASK] = 0x40; // a word with no flier bit
        vt150::CBoss* boss = NewBoss();
        if (!boss) {
            ADD_FAILURE() << "no boss";
            return 0;
        }
        return PlayAttackToCredit(*boss, vt150::mUnit.mParamStore[vt150::P_ARM_MASK_0], bit,
                                  vt150::mAttackBits, bit, vt150::Param(vt150::P_IDLE_LIMIT), 2400);
    }
    // The round's end: nothing logged, the tasks gone, the unit released, the hooks handed back.
    void End() {
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
        list.Clear();
        vt150::Release();
        rig.reset();
        hooks.reset();
    }

    // The stage's forged field, the marker on a start square in the middle of the bottom, the boss's start
    // point up and to the left; then the unit for the difficulty (or the mission the id names).
    void StartStage(int stageId, int difficulty) {
        vlt::mMission.Load(stageId);
        vlt::mStageId = stageId;
        vlt::mDifficulty = difficulty;
        const StageRecord* stage = GetStageRecord(stageId);
        ASSERT_NE(stage, nullptr);
        rig = std::make_unique<CaptureRig>();
        ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
        ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
        ComposeField();
        rig->Begin({296, 400, 344, 440});
        vlt::mTimeFrames = vlt::mTimeLimit;
        vlt::mBossX = 220 << 16;
        vlt::mBossY = 160 << 16;
        vt150::Load();
    }

    // Frames of play, the stage time running down.
    void Play(int frames) {
        for (int f = 0; f < frames; ++f) {
            vlt::mMarkerHit = 0;
            Frame();
            vlt::mTimeFrames = std::max(vlt::mTimeFrames - 1, 0);
        }
    }

    vt150::CBoss* NewBoss() {
        auto* boss = static_cast<vt150::CBoss*>(AddBoss(&list, new vt150::CBoss));
        list.Flush();
        return boss;
    }

    // The script's attack with its list of words (or none) falls due: plays until the boss has started it.
    void PlayScriptAttack(vt150::CBoss& boss, testing_support::StubMission& mission, const int32_t* words) {
        mission.active = true;
        mission.list = words;
        mission.attackDue = true;
        for (int f = 0; f < 40 && (boss.m_state & BS_ATTACK) == 0; ++f) {
            Play(1);
        }
        ASSERT_NE(boss.m_state & BS_ATTACK, 0u);
    }

    // The NORMAL block with the fields changed as given, loaded through the unit's rules.
    void AdoptNormal(std::initializer_list<std::pair<int, int32_t>> changes) {
        std::vector<int32_t> values = forge::Vt150Params(forge::VT150_NORMAL);
        for (const auto& [field, value] : changes) {
            values[static_cast<size_t>(field)] = value;
        }
        AdoptParams(vt150::mUnit, vt150::Params(), values.data(), static_cast<uint32_t>(values.size() * 4),
                    "vt150");
    }

    // The tasks of type T on the layer.
    template <class T> std::vector<T*> Found(uint32_t layer) {
        std::vector<T*> found;
        for (list.Begin(layer); !list.IsEnd(); list.Next()) {
            if (auto* task = dynamic_cast<T*>(list.GetCurrent())) {
                found.push_back(task);
            }
        }
        return found;
    }
    // The same on every layer.
    template <class T> std::vector<T*> FoundAnywhere() {
        std::vector<T*> found;
        for (uint32_t layer = 0; layer < list.GetLayerCount(); ++layer) {
            const std::vector<T*> here = Found<T>(layer);
            found.insert(found.end(), here.begin(), here.end());
        }
        return found;
    }
    template <class T> int Count(uint32_t layer) { return static_cast<int>(Found<T>(layer).size()); }

    std::optional<testing_support::HookRecorder> hooks;
};

TEST(Vt150Params, EveryColumnKeepsTheRules) {
    for (int column = 0; column < forge::VT150_COLUMNS; ++column) {
        EXPECT_EQ(forge::Vt150ParamProblems(column), std::vector<std::string>{}) << column;
    }
}

// The sight's last five cells share the one cell at the row's end; the bullet's last six lie in a block of
// two columns below its two rows.
TEST_F(Vt150Forged, ListedCellsLieWhereTheTableSays) {
    vt150::Load();
    ASSERT_NE(vt150::mSightSet, nullptr);
    for (int i = 10; i < 15; ++i) {
        EXPECT_EQ(vt150::mSightSet->Cell(i).left, 576) << i;
        EXPECT_EQ(vt150::mSightSet->Cell(i).top, 0) << i;
    }
    EXPECT_EQ(vt150::mSightSet->Cell(9).left, 576);
    EXPECT_EQ(vt150::mSightSet->Cell(9).top, 64);
    EXPECT_EQ(vt150::mBulletSet->Cell(25).left, 12 * 48);
    EXPECT_EQ(vt150::mBulletSet->Cell(25).top, 176);
    EXPECT_EQ(vt150::mBulletSet->Cell(27).left, 12 * 48);
    EXPECT_EQ(vt150::mBulletSet->Cell(31).top, 224 + 2 * 48);
    vt150::Release();
}

// The part count is the block's, past the kill list's room, up to the boss's arrays; the boss makes parts
// up to the most whose drawing, aiming and firing fit one frame, counts the rest as refused (they stand as
// gone) and plays on. Every forged column, with four times its parts, makes them all.
TEST_F(Vt150Forged, TheBossMakesThePartCountOfItsBlockUpToWhatAFrameTakes) {
    const struct {
        int32_t value, loaded, slots, made;
    } cases[] = {
        {21, 21, 21, 21},
        {vt150::PARTS_MOST, vt150::PARTS_MOST, vt150::PARTS_MOST, vt150::PARTS_MOST},
        {vt150::PARTS_MOST + 1, vt150::PARTS_MOST + 1, vt150::PARTS_MOST + 1, vt150::PARTS_MOST},
        {MINION_CAPACITY, MINION_CAPACITY, MINION_CAPACITY, vt150::PARTS_MOST},
        {INT32_MAX, MINION_CAPACITY, MINION_CAPACITY, vt150::PARTS_MOST},
        {0, 0, 0, 0},
        {-1, -1, 0, 0},
        {INT32_MIN, INT32_MIN, 0, 0},
    };
    Begin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        AdoptNormal({{vt150::P_PARTS, c.value}});
        EXPECT_EQ(vt150::Param(vt150::P_PARTS), c.loaded);
        log.clear();
        CWorkBound::ClearAll();
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->MinionCount(), c.slots);
        int made = 0;
        for (int i = 0; i < boss->MinionCount(); ++i) {
            made += boss->Minion(i) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(vt150::gPartsBound.Refused(), c.slots - c.made);
        EXPECT_EQ(vt150::gPartsBound.Peak(), c.slots);
        Play(300);
        EXPECT_TRUE(log.empty());
        list.Clear();
    }
    End();
    for (int column = 0; column < forge::VT150_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        Begin();
        std::vector<int32_t> values = forge::Vt150Params(column);
        values[vt150::P_PARTS] *= 4;
        AdoptParams(vt150::mUnit, vt150::Params(), values.data(), static_cast<uint32_t>(values.size() * 4),
                    "vt150");
        CWorkBound::ClearAll();
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_GT(boss->MinionCount(), 0);
        EXPECT_EQ(vt150::gPartsBound.Refused(), 0);
        End();
    }
}

// On the second half the body is drawn from its animation: a step of any size or sign keeps the cell
// inside the loop its cell count gives, and so inside the body's eight cells, frame after frame.
TEST_F(Vt150Forged, TheBodysCellStaysInsideItsLoopWhateverItsStep) {
    const struct {
        int32_t step, loop;
    } cases[] = {
        {INT32_MAX, 8 << 16},
        {INT32_MIN, 8 << 16},
        {(8 << 16) + 1, 8 << 16},
        {-(3 << 16) - 5, 5 << 16},
        {(13 << 16) + 7, 3 << 16},
        {INT32_MAX, 1},
        {-1, 1 << 16},
    };
    Begin();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " loop " << c.loop);
        AdoptNormal({{vt150::P_BOSS_ANIM, c.step}, {vt150::P_BOSS_CELLS, c.loop}});
        EXPECT_EQ(vt150::Param(vt150::P_BOSS_ANIM), c.step);
        log.clear();
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(boss->m_secondHalf, 0) << "the stage must draw the animated body";
        std::set<int32_t> cells;
        for (int f = 0; f < 40; ++f) {
            Play(1);
            ASSERT_GE(boss->m_anim, 0) << f;
            ASSERT_LT(boss->m_anim, c.loop) << f;
            cells.insert(boss->m_anim >> 16);
        }
        EXPECT_LT(*cells.rbegin(), 8);
        EXPECT_TRUE(log.empty());
        list.Clear();
    }
    End();
}

// Outside a script no part is armed: the parts only fire their three-way shot, which earns its bit at
// once; the boss stands still on the first half, faces its heading while no attack runs, and leaves at
// the clear with its parts.
TEST_F(Vt150Forged, PartsFireTheirThreeWayShotAndTheBossLeavesAtTheClear) {
    hooks.emplace();
    StartStage(20, DIFFICULTY_NORMAL);
    vt150::CBoss* boss = NewBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->m_secondHalf, 0);
    EXPECT_EQ(boss->MinionCount(), vt150::Param(vt150::P_PARTS));
    EXPECT_EQ(vt150::mArmsAttached, 3u);
    for (int f = 0; f < 1200 && (vt150::mAttackBits & vt150::ATTACK_PART_SHOT) == 0; ++f) {
        Play(1);
        for (int i = 0; i < boss->MinionCount(); ++i) {
            const auto* part = static_cast<const vt150::CMinion*>(boss->Minion(i));
            ASSERT_TRUE(part == nullptr || part->m_emitter == nullptr);
        }
    }
    EXPECT_NE(vt150::mAttackBits & vt150::ATTACK_PART_SHOT, 0u);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    PlayClear(4);
    EXPECT_EQ(vt150::mBossScale, nullptr);
    EXPECT_EQ(vt150::mBossState, nullptr);
    list.Clear();
    vt150::Release();
}

// Each gun kind on both arms, forced at the boss's first chance on the second half: both arms swing out,
// fire and come back, and the end timer of the last one earns the kind's bit; the arms rest again.
TEST_F(Vt150Forged, EveryGunKindOnBothArmsEarnsItsBit) {
    for (int kind = 1; kind <= vt150::GUN_KINDS; ++kind) {
        SCOPED_TRACE(kind);
        const uint32_t bit = 1u << (kind - 1);
        BeginSeeded();
        const int frames = PlayArmAttackToCredit(bit);
        EXPECT_GT(frames, 0);
        EXPECT_EQ(vt150::mArmsAttached, 3u);
        EXPECT_EQ(vt150::mArmsBusy, 0u);
        End();
    }
}

// A muzzle set as far out as a field goes, fired at the greatest speed, with the arm's own offset at its
// greatest too: the shots and movers leave from where the wrapped sums put them and the gun still fires,
// comes back and earns its bit, with nothing logged.
TEST_F(Vt150Forged, GunsFireFromMuzzlesOfAnyOffsetAtAnySpeed) {
    const struct {
        int kind;
        std::vector<std::pair<int, int32_t>> fields;
    } rows[] = {
        {1, {{vt150::P_K1_MUZZLE, INT32_MAX}, {vt150::P_K1_SPEED_A, INT32_MAX}}},
        {1, {{vt150::P_K1_MUZZLE, INT32_MIN}, {vt150::P_K1_SPEED_A, INT32_MIN}}},
        {2, {{vt150::P_ARM_X, INT32_MAX}, {vt150::P_K2_MUZZLE, INT32_MAX}, {vt150::P_K2_SPEED, INT32_MAX}}},
        {2, {{vt150::P_ARM_X, INT32_MIN}, {vt150::P_K2_MUZZLE, INT32_MIN}, {vt150::P_K2_SPEED, INT32_MIN}}},
        {3, {{vt150::P_K3_MUZZLE, INT32_MAX}, {vt150::P_K3_MOVER_SPEED, INT32_MAX}}},
        {5, {{vt150::P_K5_MUZZLE, INT32_MIN}, {vt150::P_K5_SPEED, INT32_MAX}}},
        {5, {{vt150::P_ARM_Y_0, INT32_MAX}, {vt150::P_K5_MUZZLE, INT32_MAX}, {vt150::P_K5_SPEED, INT32_MIN}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + std::to_string(row.fields.front().second));
        const uint32_t bit = 1u << (row.kind - 1);
        BeginSeeded();
        std::vector<int32_t> block = vt150::mUnit.mParamStore;
        for (const auto& [field, value] : row.fields) {
            block[static_cast<size_t>(field)] = value;
        }
        AdoptParams(vt150::mUnit, vt150::Params(), block.data(), static_cast<uint32_t>(block.size() * 4),
                    "vt150");
        for (const auto& [field, value] : row.fields) {
            ASSERT_EQ(vt150::Param(field), value) << field;
        }
        log.clear();
        const int frames = PlayArmAttackToCredit(bit);
        EXPECT_GT(frames, 0);
        EXPECT_TRUE(log.empty());
        End();
    }
}

// Each of the boss's own attacks, released at the boss's first chance beside a kind-1 gun on each arm,
// earns its own bit as it leaves the screen; bit 0x08 releases all three kinds at once.
TEST_F(Vt150Forged, TheBossesOwnAttacksEarnTheirBitsAsTheyLeave) {
    const std::pair<int32_t, uint32_t> attacks[] = {
        {0x01, vt150::ATTACK_RUNNER},
        {0x02, vt150::ATTACK_FLIER_512},
        {0x04, vt150::ATTACK_FLIER_1024},
        {0x08, vt150::ATTACK_RUNNER | vt150::ATTACK_FLIER_512 | vt150::ATTACK_FLIER_1024}};
    for (const auto& [word, earned] : attacks) {
        SCOPED_TRACE(word);
        BeginSeeded();
        vt150::mUnit.mParamStore[vt150::P_ARM_MASK_0] = vt150::ATTACK_GUN_1;
        vt150::mUnit.mParamStore[vt150::P_ARM_MASK_1] = vt150::ATTACK_GUN_1;
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        int frames = 0;
        for (uint32_t part = 1; part <= earned; part <<= 1) {
            if ((earned & part) == 0) {
                continue;
            }
            vt150::mAttackBits &= ~earned;
            frames = PlayAttackToCredit(*boss, vt150::mUnit.mParamStore[vt150::P_OWN_MASK],
                                        static_cast<uint32_t>(word), vt150::mAttackBits, part,
                                        vt150::Param(vt150::P_IDLE_LIMIT), 4000);
            EXPECT_GT(frames, 0) << part;
            break;
        }
        Play(1500);
        EXPECT_EQ(vt150::mAttackBits & earned, earned);
        End();
    }
}

// Parts armed with each gun kind stand still, fire it without arms, and go back to wandering once the gun
// is finished; a part's gun earns no bit.
TEST_F(Vt150Forged, ArmedPartsFireEveryKindAndWanderAgain) {
    for (int kind = 1; kind <= vt150::GUN_KINDS; ++kind) {
        SCOPED_TRACE(kind);
        BeginSeeded();
        vt150::mUnit.mParamStore[vt150::P_IDLE_LIMIT] = 100000;
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_timer = 1 << 30; // the boss never decides, so never attacks
        auto* part = static_cast<vt150::CMinion*>(boss->Minion(0));
        ASSERT_NE(part, nullptr);
        part->Arm(kind);
        EXPECT_EQ(part->m_state, MS_TRIGGERED);
        ASSERT_NE(part->m_emitter.get(), nullptr);
        const int32_t x = part->m_x, y = part->m_y;
        int frames = 0;
        for (; frames < 2000 && boss->Minion(0) && part->m_emitter; ++frames) {
            Play(1);
            if (boss->Minion(0) && part->m_emitter) {
                ASSERT_EQ(part->m_x, x);
                ASSERT_EQ(part->m_y, y);
            }
        }
        if (boss->Minion(0)) {
            EXPECT_EQ(part->m_emitter.get(), nullptr);
            Play(2);
            EXPECT_EQ(part->m_state, MS_WANDER);
        }
        EXPECT_EQ(vt150::mAttackBits & 0xFFu, 0u);
        EXPECT_EQ(vt150::mArmsAttached, 3u);
        End();
    }
}

// The converging bullet's spread: none for a bullet that cannot turn or stands on its target, growing
// with the distance, and at most a quarter turn for a target beyond the circle it runs (never a random
// range of 0 or below).
TEST(Vt150Spread, StaysWithinAQuarterTurnAndGrowsWithTheDistance) {
    EXPECT_EQ(vt150::ConvergeSpread(0, 0, 3 << 16, 64), 0);
    EXPECT_EQ(vt150::ConvergeSpread(200, 0, 3 << 16, 0), 0);
    const int32_t near = vt150::ConvergeSpread(10, 0, 3 << 16, 64);
    const int32_t far = vt150::ConvergeSpread(60, 0, 3 << 16, 64);
    EXPECT_GE(near, 0);
    EXPECT_GT(far, near);
    EXPECT_EQ(vt150::ConvergeSpread(5000, 5000, 3 << 16, 64), 1024);
    EXPECT_EQ(vt150::ConvergeSpread(100, 0, 0, 64), 1024);
}

// The spread is the arc sine of the distance over the circle's diameter in steps of 4096 a turn, rounded
// down: read from the constant sine table, it gives what this machine's library gives over a sweep of
// distances for several bullets, and a distance on either side of a step's sine falls on either side of it.
TEST(Vt150Spread, IsTheArcSineOfTheDistanceOverTheCirclesDiameter) {
    const double pi = 3.14159265358979323846;
    struct Bullet {
        int32_t speed, turn;
    };
    for (const Bullet b :
         {Bullet{3 << 16, 64}, Bullet{5 << 16, 16}, Bullet{1 << 16, 200}, Bullet{7 << 15, 9}}) {
        const double diameter = (b.speed / 65536.0) / HalfAngleSin(b.turn);
        for (int i = 0; i <= 6000; ++i) {
            const double dist = diameter * i / 5000.0;
            volatile double ratio = std::min(dist / diameter, 1.0); // the library's arc sine, at run time
            const auto expected = static_cast<int32_t>(std::asin(ratio) * 4096.0 / (2.0 * pi));
            ASSERT_EQ(vt150::ConvergeSpread(dist, 0, b.speed, b.turn), expected)
                << "speed " << b.speed << " turn " << b.turn << " distance " << dist;
        }
        for (int k : {1, 2, 300, 777, 1023}) {
            const double onStep = gaHalfAngleSin[2 * k] * diameter;
            EXPECT_EQ(vt150::ConvergeSpread(onStep * (1 + 1e-9), 0, b.speed, b.turn), k) << k;
            EXPECT_EQ(vt150::ConvergeSpread(onStep * (1 - 1e-9), 0, b.speed, b.turn), k - 1) << k;
        }
    }
}

// The lock-on gun's volley takes the block's bullet count up to the 64 the game's blocks hold, and none
// for 0 or below.
TEST_F(Vt150Forged, ALockOnVolleyHoldsTheBlocksBulletsUpToSixtyFour) {
    Begin();
    struct Case {
        int32_t bullets, loaded;
        size_t flags;
    };
    for (const Case c :
         {Case{17, 17, 17}, Case{64, 64, 64}, Case{65, 64, 64}, Case{0, 0, 0}, Case{-5, -5, 0}}) {
        SCOPED_TRACE(c.bullets);
        AdoptNormal({{vt150::P_K8_BULLETS, c.bullets}});
        EXPECT_EQ(vt150::Param(vt150::P_K8_BULLETS), c.loaded);
        const vt150::CAttack128 gun(vt150::SLOT_PART, 320 << 16, 100 << 16);
        EXPECT_EQ(gun.m_pending->size(), c.flags);
    }
    log.clear();
    vt150::Release();
}

// A part killed while its lock-on gun's volley flies takes the gun away; the bullets still in flight keep
// the flags they clear alive. A volley of no bullets fires nothing and ends at once.
TEST_F(Vt150Forged, LockOnVolleysOutliveTheirGunAndAnEmptyVolleyEnds) {
    Begin(320, 400);
    auto* gun = new vt150::CAttack128(vt150::SLOT_PART, 320 << 16, 100 << 16);
    ASSERT_EQ(gun->m_pending->size(), static_cast<size_t>(vt150::Param(vt150::P_K8_BULLETS)));
    int f = 0;
    for (; f < 2000 && gun->m_state != 7; ++f) { // the first VOLLEY
        ASSERT_TRUE(gun->Update());
        Frame();
    }
    ASSERT_EQ(gun->m_state, 7);
    for (int k = 0; k < 2 * vt150::Param(vt150::P_K8_BULLET_PERIOD); ++k) {
        ASSERT_TRUE(gun->Update());
        Frame();
    }
    const vt150::VolleyFlags flags = gun->m_pending;
    delete gun; // the part died
    EXPECT_GT(flags.use_count(), 1);
    Play(400); // the bullets arrive and clear their flags
    EXPECT_EQ(flags.use_count(), 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    vt150::mUnit.mParamStore[vt150::P_K8_BULLETS] = 0;
    auto* empty = new vt150::CAttack128(vt150::SLOT_PART, 320 << 16, 100 << 16);
    for (f = 0; f < 2000 && empty->m_state != 8; ++f) { // PAUSE goes straight on to GATHER
        ASSERT_TRUE(empty->Update());
        ASSERT_NE(empty->m_state, 7);
        Frame();
    }
    EXPECT_EQ(empty->m_state, 8);
    delete empty;
    list.Clear();
    vt150::Release();
}

// A lock-on gun whose locked point lies within its muzzle distance, or beside the missile's path, still
// gets through its three cycles: a missile that passes its point or flies away from it counts as arrived.
// A missile that reaches its point arrives as before, and not early.
TEST_F(Vt150Forged, ALockOnGunFinishesWhenItsMissileCannotReachThePoint) {
    Begin();
    struct Case {
        const char* what;
        int dx, dy; // the marker from the gun, in pixels
    };
    const Case cases[] = {
        {"within the muzzle, ahead", 10, 0},
        {"within the muzzle, below", 0, 12},
        {"on the gun", 0, 0},
        {"far below", 0, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto gun = std::make_unique<vt150::CAttack128>(vt150::SLOT_PART, 320 << 16, 100 << 16);
        bool finished = false;
        for (int f = 0; f < 3000 && !finished; ++f) {
            vlt::mMarkerX = 320 + c.dx;
            vlt::mMarkerY = 100 + c.dy;
            finished = !gun->Update();
            list.UpdateAll();
            list.Flush();
        }
        EXPECT_TRUE(finished);
        list.Clear();
    }
    // The missile on its own: one sent at a point 60 px ahead arrives on the frame it gets there.
    vt150::CAttack128Missile missile(100 << 16, 200 << 16, 0, 160 << 16, 200 << 16);
    const int32_t speed = vt150::Param(vt150::P_K8_MISSILE_SPEED);
    int frames = 0;
    while (missile.m_state == 0 && frames < 100) {
        missile.Update();
        ++frames;
    }
    EXPECT_EQ(missile.m_state, vt150::CAttack128Missile::ARRIVED);
    EXPECT_EQ(frames, ((59 << 16) + speed - 1) / speed);
    // One sent past a point 30 px to the side of its path counts as arrived once it is beyond it.
    vt150::CAttack128Missile aside(100 << 16, 200 << 16, 0, 160 << 16, 230 << 16);
    frames = 0;
    while (aside.m_state == 0 && frames < 100) {
        aside.Update();
        ++frames;
    }
    EXPECT_EQ(aside.m_state, vt150::CAttack128Missile::ARRIVED);
    EXPECT_GT(aside.m_x, 163 << 16);
    EXPECT_LT(aside.m_x, (163 << 16) + speed + 0x10000);
    End();
}

// The edge runner runs one phase an update, on both sides: the update that reaches the edge only flies
// there; the run starts on the next with its first fan and a step along the edge; the update that ends the
// run fires the last fan and leaves the runner on the edge, and flying off starts on the next.
TEST_F(Vt150Forged, TheEdgeRunnerRunsOnePhaseAnUpdate) {
    Begin();
    struct Case {
        const char* what;
        int32_t angle; // at birth: it decides the side
        int x, y;      // just short of the edge, heading for it
        int32_t heading;
        int edgeX, endY;
    };
    const Case cases[] = {
        {"right edge, running down", 2048, 608, 30, 0, 615, 455},
        {"left edge, running up", 0, 31, 449, 2048, 24, 24},
    };
    const int32_t run = vt150::Param(vt150::P_R_RUN_SPEED);
    auto shots = [this] { return Count<vt150::CAttack256Shot>(SHOT_LAYER); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vt150::CAttack256 runner(c.x << 16, c.y << 16, c.angle);
        runner.m_angle = c.heading;
        runner.m_speed = 3 << 16;
        int f = 0;
        while (runner.m_phase == 0 && f++ < 20) {
            ASSERT_TRUE(runner.Update());
            list.Flush();
        }
        ASSERT_EQ(runner.m_phase, 1);
        EXPECT_NE(runner.m_x, c.edgeX << 16) << "the edge's step ran in the update that reached it";
        EXPECT_EQ(shots(), 0);
        const int32_t y = runner.m_y;
        ASSERT_TRUE(runner.Update());
        list.Flush();
        EXPECT_EQ(runner.m_x, c.edgeX << 16);
        EXPECT_EQ(runner.m_y, y + (c.edgeX > 320 ? run : -run));
        EXPECT_EQ(shots(), 7);
        int fans = 1;
        for (f = 0; runner.m_phase == 1 && f < 400; ++f) {
            const int before = shots();
            ASSERT_TRUE(runner.Update());
            list.Flush();
            fans += shots() > before;
        }
        ASSERT_EQ(runner.m_phase, 2);
        EXPECT_EQ(runner.m_x, c.edgeX << 16);
        EXPECT_EQ(c.edgeX > 320 ? runner.m_y >= (c.endY << 16) : runner.m_y <= (c.endY << 16), true);
        EXPECT_EQ(runner.m_y - y, (c.edgeX > 320 ? run : -run) * (f + 1));
        EXPECT_EQ(fans,
                  2 + (f - 1) / vt150::Param(vt150::P_R_FAN_PERIOD)); // the first, the period's, the last
        ASSERT_TRUE(runner.Update());
        EXPECT_NE(runner.m_x, c.edgeX << 16); // flying off
        list.Clear();
    }
    End();
}

// While the kind-4 gun aims home its opening closes down to 14.0 less the reserve and holds there; with no
// reserve it holds in the last cell.
TEST_F(Vt150Forged, TheBeamGunAimingHomeHoldsItsOpeningAtTheReserve) {
    Begin();
    const std::pair<int32_t, int32_t> cases[] = {
        {4 << 16, 10 << 16},
        {13 << 16, 1 << 16},
        {0, 0xDFFFF},
    };
    for (const auto& [reserve, held] : cases) {
        SCOPED_TRACE(reserve);
        vt150::mUnit.mParamStore[vt150::P_K4_OPEN_RESERVE] = reserve;
        vt150::CAttack8 gun(vt150::SLOT_PART, 320 << 16, 100 << 16);
        gun.m_state = 9; // AIM HOME
        gun.m_frame = 0;
        gun.m_open = 0xDFFFF;
        gun.m_aim = WrapAngle(gun.m_aim + 2048); // a long way home
        int32_t least = gun.m_open;
        int frames = 0;
        while (gun.Update() && gun.m_state == 9 && frames++ < 1000) {
            least = std::min(least, gun.m_open);
        }
        EXPECT_GT(frames, 20);
        EXPECT_EQ(least, held);
    }
    End();
}

// The kind-3 spinner's picture stays inside its sixteen cells, also when its spin lands exactly on 16.0.
TEST_F(Vt150Forged, TheSpinnerStaysInsideItsCells) {
    Begin();
    vt150::mUnit.mParamStore[vt150::P_K3_SPIN_STEP] = 1 << 16;
    vt150::mUnit.mParamStore[vt150::P_K3_SPIN_LOOP] = 4 << 16;
    vt150::CAttack4 gun(vt150::SLOT_PART, 320 << 16, 100 << 16);
    while (gun.Update()) {
        ASSERT_LT(gun.m_open >> 16, 16);
    }
    End();
}

// A script's attack list names the arms' guns, the boss's own attacks and a gun per part; a list ended
// early by -2 leaves the remaining parts unarmed.
TEST_F(Vt150Forged, AScriptsListArmsOnlyThePartsItNames) {
    Begin();
    testing_support::StubMission mission;
    SetBossMissionLink(&mission);
    vt150::CBoss* boss = NewBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_GE(boss->MinionCount(), 2);
    const int32_t words[] = {0x01, 0x02, 0x40, 3, -2, 5, 5};
    ASSERT_NO_FATAL_FAILURE(PlayScriptAttack(*boss, mission, words));
    EXPECT_EQ(vt150::mArmsBusy, 3u);
    auto* first = static_cast<vt150::CMinion*>(boss->Minion(0));
    auto* second = static_cast<vt150::CMinion*>(boss->Minion(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_state, MS_TRIGGERED);
    EXPECT_NE(dynamic_cast<vt150::CAttack4*>(first->m_emitter.get()), nullptr);
    if (second) {
        EXPECT_EQ(second->m_emitter.get(), nullptr);
    }
    EXPECT_EQ(Count<vt150::CAttack1>(vt150::GUN_LAYER), 1);
    EXPECT_EQ(Count<vt150::CAttack2>(vt150::GUN_LAYER), 1);
    SetBossMissionLink(nullptr);
    End();
}

// A script's attack without a list starts nothing, as in the frame: no gun on either arm, no flier, no
// part armed; the boss logs it once.
TEST_F(Vt150Forged, AScriptsAttackWithoutAListStartsNothing) {
    Begin();
    testing_support::StubMission mission;
    SetBossMissionLink(&mission);
    vt150::CBoss* boss = NewBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayScriptAttack(*boss, mission, nullptr));
    Play(2);
    EXPECT_EQ(Count<vt150::CGun>(vt150::GUN_LAYER), 0);
    EXPECT_EQ(vt150::mArmsAttached, 3u);
    for (int i = 0; i < boss->MinionCount(); ++i) {
        const auto* part = static_cast<const vt150::CMinion*>(boss->Minion(i));
        EXPECT_TRUE(part == nullptr || part->m_emitter == nullptr) << i;
    }
    EXPECT_EQ(Count<vt150::CAttack256>(SHOT_LAYER) + Count<vt150::CDiver>(SHOT_LAYER), 0); // no flier
    EXPECT_EQ(Errors().size(), 1u);
    log.clear(); // that one line
    SetBossMissionLink(nullptr);
    End();
}

// A kind-2 shot younger than its bounce age stays inside the inner box 8..631 x 8..471 whatever its speed
// and heading, mirroring its heading at each wall; older, it flies straight out and is culled.
TEST_F(Vt150Forged, TheSweepersShotBouncesInsideTheInnerBoxUntilItsAge) {
    Begin();
    struct Case {
        int32_t speed, angle;
        int x, y;
    };
    const Case cases[] = {
        {3 << 16, 300, 600, 240},   // into the right wall
        {7 << 16, 2500, 20, 30},    // into the top-left corner
        {40 << 16, 3500, 320, 240}, // faster than the box is narrow near a wall
        {11 << 16, 1024, 100, 460}, // straight down
    };
    const int32_t age = 300;
    vt150::mUnit.mParamStore[vt150::P_K2_BOUNCE_AGE] = age;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        vt150::mUnit.mParamStore[vt150::P_K2_SPEED] = c.speed;
        vt150::CAttack2Shot shot(c.x << 16, c.y << 16, c.angle);
        int bounces = 0;
        for (int f = 0; f < age; ++f) {
            const int32_t vx = shot.m_vx, vy = shot.m_vy, angle = shot.m_angle;
            ASSERT_TRUE(shot.Update()) << f;
            ASSERT_GE(shot.m_x, 8 << 16) << f;
            ASSERT_LE(shot.m_x, 631 << 16) << f;
            ASSERT_GE(shot.m_y, 8 << 16) << f;
            ASSERT_LE(shot.m_y, 471 << 16) << f;
            if (shot.m_vx != vx) {
                ++bounces;
                EXPECT_EQ(shot.m_vx, -vx);
                EXPECT_EQ(shot.m_vy != vy ? WrapAngle(-WrapAngle(2048 - angle)) : WrapAngle(2048 - angle),
                          shot.m_angle);
            } else if (shot.m_vy != vy) {
                ++bounces;
                EXPECT_EQ(shot.m_vy, -vy);
                EXPECT_EQ(shot.m_angle, WrapAngle(-angle));
            }
        }
        EXPECT_GT(bounces, 0);
        EXPECT_EQ(shot.m_age, age);
        // Past its age it flies straight on and leaves the outer box.
        const int32_t vx = shot.m_vx, vy = shot.m_vy;
        int f = 0;
        for (; f < 2000 && shot.Update(); ++f) {
            ASSERT_EQ(shot.m_vx, vx);
            ASSERT_EQ(shot.m_vy, vy);
        }
        EXPECT_LT(f, 2000);
        EXPECT_TRUE(shot.m_x < -16 * 65536 || shot.m_x >= 656 * 65536 || shot.m_y < -16 * 65536 ||
                    shot.m_y >= 496 * 65536);
    }
    End();
}

// A kind-4 gun stops whatever it does once its firing frames (counted from its first aim) reach the stop
// field: in the middle of a full-width beam it turns home at once, and the beam no longer hurts.
TEST_F(Vt150Forged, TheBeamGunStopsMidBeamAtItsStopFrame) {
    Begin(320, 400);
    vt150::mUnit.mParamStore[vt150::P_K4_LEAST_AIM] = 2;
    vt150::mUnit.mParamStore[vt150::P_K4_BEAM_DELAY] = 3;
    vt150::mUnit.mParamStore[vt150::P_K4_WIDTH_STEP] = 2 << 16;
    vt150::mUnit.mParamStore[vt150::P_K4_BEAM_HOLD] = 500;
    const int32_t stop = 150;
    vt150::mUnit.mParamStore[vt150::P_K4_STOP] = stop;
    vt150::CAttack8 gun(vt150::SLOT_PART, 320 << 16, 100 << 16);
    int f = 0;
    while (gun.m_state == 2 && f++ < 100) { // WAIT: the opening goes on to 14.0
        ASSERT_TRUE(gun.Update());
    }
    ASSERT_EQ(gun.m_state, 3);
    EXPECT_EQ(gun.m_fireFrames, 1); // restarted at the first aim
    for (int k = 1; k < stop - 1; ++k) {
        ASSERT_TRUE(gun.Update());
    }
    ASSERT_EQ(gun.m_state, 4); // the first beam, held at full width
    ASSERT_EQ(gun.m_beamState, 2);
    vlt::mMarkerHit = 0;
    vlt::mMarkerX = 320; // on the beam's line
    ASSERT_TRUE(gun.Update());
    EXPECT_EQ(gun.m_state, 9);
    EXPECT_EQ(gun.m_frame, 0);
    vlt::mMarkerHit = 0;
    ASSERT_TRUE(gun.Update());
    EXPECT_EQ(gun.m_state, 9);
    EXPECT_EQ(vlt::mMarkerHit, 0);
    End();
}

// Kinds 1 and 2 on the two arms: both wait for each other before closing, but the arm whose gun closes
// slower comes back later, and only its gun creates the end timer; the other gun's END finds that arm
// still out and earns nothing.
TEST_F(Vt150Forged, OnlyTheGunWhoseArmComesBackLastEarnsItsBit) {
    struct Case {
        const char* what;
        int32_t step1, step2; // the closing steps of kinds 1 and 2
        uint32_t earned;
    };
    const Case cases[] = {
        {"kind 2 closes slower", 1 << 16, 1 << 14, vt150::ATTACK_GUN_2},
        {"kind 1 closes slower", 1 << 14, 1 << 16, vt150::ATTACK_GUN_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginSeeded();
        vt150::mUnit.mParamStore[vt150::P_K1_OPEN_STEP] = c.step1;
        vt150::mUnit.mParamStore[vt150::P_K2_OPEN_STEP] = c.step2;
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_timer = 1 << 30; // the boss never attacks by itself
        vt150::mArmsBusy = 3;
        ASSERT_TRUE(list.Add(new vt150::CAttack1(0, 0, 0), vt150::GUN_LAYER, 0, 0));
        ASSERT_TRUE(list.Add(new vt150::CAttack2(1, 0, 0), vt150::GUN_LAYER, 0, 0));
        list.Flush();
        int guns = 2;
        for (int f = 0; f < 3000 && guns > 0; ++f) {
            Play(1);
            guns = Count<vt150::CGun>(vt150::GUN_LAYER);
        }
        ASSERT_EQ(guns, 0);
        EXPECT_EQ(vt150::mArmsAttached, 3u);
        Play(std::max(vt150::Param(vt150::P_K1_END_TIMER), vt150::Param(vt150::P_K2_END_TIMER)) + 4);
        EXPECT_EQ(vt150::mAttackBits & 0xFFu, c.earned);
        End();
    }
}

// The diving flier flees a marker that comes too close for exactly its flee frames, steering away, and
// does not dive meanwhile; lined up within the dive range it stops, bursts ten shots when the countdown
// reaches the burst value, spreads its wings, flies off and earns its bit only as it leaves.
TEST_F(Vt150Forged, TheDivingFlierFleesThenDivesAndEarnsItsBitLeaving) {
    Begin();
    auto& p = vt150::mUnit.mParamStore;
    p[vt150::P_F5_FLEE_RANGE] = 40 * 40;
    p[vt150::P_F5_DIVE_RANGE] = 150 * 150;
    p[vt150::P_F5_FLEE] = 20;
    p[vt150::P_F_COOL] = 0;
    p[vt150::P_F5_COUNTDOWN] = 30;
    p[vt150::P_F5_BURST_AT] = 12;
    auto shots = [this] { return Count<vt150::CAttack512Shot>(SHOT_LAYER); };
    {
        // Flee: the marker 20 px ahead, lined up and well within the dive range too.
        vlt::mMarkerX = 340;
        vlt::mMarkerY = 200;
        vt150::CAttack512 flier(320 << 16, 200 << 16, 0);
        ASSERT_TRUE(flier.Update());
        EXPECT_EQ(flier.m_mode, 1);
        EXPECT_EQ(flier.m_flee, p[vt150::P_F5_FLEE] - 1);
        EXPECT_EQ(flier.m_angle, WrapAngle(-p[vt150::P_F5_TURN])); // turning away
        vlt::mMarkerX = 320 + 100;                                 // in the dive range, no longer too close
        for (int f = 1; f < p[vt150::P_F5_FLEE] - 1; ++f) {
            ASSERT_TRUE(flier.Update());
            ASSERT_EQ(flier.m_mode, 1) << f;
        }
        // The flee frames' last: back to the chase.
        const int32_t speed = flier.m_speed;
        ASSERT_TRUE(flier.Update());
        EXPECT_EQ(flier.m_mode, 0);
        EXPECT_EQ(flier.m_speed, speed);
        list.Clear();
    }
    {
        // Dive: heading down at a marker 100 px below.
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 200;
        vt150::CAttack512 flier(320 << 16, 100 << 16, 1024);
        ASSERT_TRUE(flier.Update());
        ASSERT_EQ(flier.m_mode, 2);
        EXPECT_EQ(flier.m_countdown, p[vt150::P_F5_COUNTDOWN]);
        EXPECT_EQ(flier.m_speed, 0);
        const int32_t x = flier.m_x, y = flier.m_y;
        const int burstAt = p[vt150::P_F5_COUNTDOWN] - p[vt150::P_F5_BURST_AT] + 1;
        for (int k = 1; k <= p[vt150::P_F5_COUNTDOWN]; ++k) {
            ASSERT_TRUE(flier.Update());
            list.Flush();
            ASSERT_EQ(flier.m_x, x);
            ASSERT_EQ(flier.m_y, y);
            ASSERT_EQ(shots(), k < burstAt ? 0 : 10) << k;
        }
        EXPECT_EQ(flier.m_countdown, 0);
        int f = 0;
        while (flier.m_wing < p[vt150::P_F5_WING_SPREAD] && f++ < 500) {
            ASSERT_TRUE(flier.Update());
            ASSERT_EQ(flier.m_speed, 0);
        }
        ASSERT_TRUE(flier.Update());
        EXPECT_EQ(flier.m_speed, p[vt150::P_F5_OFF_SPEED]);
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 470;
        bool alive = true;
        for (f = 0; f < 2000 && alive; ++f) {
            EXPECT_EQ(vt150::mAttackBits & vt150::ATTACK_FLIER_512, 0u);
            alive = flier.Update();
        }
        EXPECT_FALSE(alive);
        EXPECT_NE(vt150::mAttackBits & vt150::ATTACK_FLIER_512, 0u);
        list.Clear();
    }
    End();
}

// A dive's countdown, the first diver's burst frame and the second's firing window and period play as
// long as they are given, far past a few seconds.
TEST_F(Vt150Forged, ADiversCountdownAndFiringWindowPlayAsLongAsTheyAreGiven) {
    Begin();
    AdoptNormal({{vt150::P_F_COOL, 0},
                 {vt150::P_F5_FLEE_RANGE, 40 * 40},
                 {vt150::P_F10_FLEE_RANGE, 40 * 40},
                 {vt150::P_F5_DIVE_RANGE, 150 * 150},
                 {vt150::P_F10_DIVE_RANGE, 150 * 150},
                 {vt150::P_F5_COUNTDOWN, 2000},
                 {vt150::P_F5_BURST_AT, 1000},
                 {vt150::P_F10_COUNTDOWN, 2000},
                 {vt150::P_F10_FIRE_LOW, 100},
                 {vt150::P_F10_FIRE_HIGH, 1900},
                 {vt150::P_F10_FIRE_PERIOD, 700}});
    // The dive's updates (from 1) in which new shots came, and how many.
    auto shots = [this] { return Count<CTask>(SHOT_LAYER); };
    auto fired = [this, &shots](vt150::CDiver& flier) {
        std::vector<std::pair<int, int>> volleys;
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 200;
        EXPECT_TRUE(flier.Update());
        EXPECT_EQ(flier.m_mode, 2);
        list.Flush();
        for (int k = 1; k <= 2000; ++k) {
            EXPECT_TRUE(flier.Update());
            list.Flush();
            if (const int n = shots(); n != 0) {
                volleys.push_back({k, n});
                list.Clear();
            }
        }
        EXPECT_EQ(flier.m_countdown, 0);
        return volleys;
    };
    {
        vt150::CAttack512 flier(320 << 16, 100 << 16, 1024);
        EXPECT_EQ(fired(flier), (std::vector<std::pair<int, int>>{{1001, 10}}));
    }
    {
        vt150::CAttack1024 flier(320 << 16, 100 << 16, 1024);
        EXPECT_EQ(fired(flier), (std::vector<std::pair<int, int>>{{601, 3}, {1301, 3}}));
    }
    list.Clear();
    End();
}

// The lock-on gun's first volley: after a missile that arrived its bullets home and burst on the point;
// after a missile erased by a bomb in flight the impact makes no sparks, and the volley flies straight
// and makes no blasts. The homing volley arrives whole, so it ends before the 120-frame exit.
TEST_F(Vt150Forged, AnErasedMissilesVolleyFliesStraightWithoutBlasts) {
    const bool bombs[] = {false, true};
    for (const bool bomb : bombs) {
        SCOPED_TRACE(bomb);
        Begin(320, 400);
        auto gun = std::make_unique<vt150::CAttack128>(vt150::SLOT_PART, 320 << 16, 100 << 16);
        int f = 0;
        for (; f < 2000 && gun->m_state != 5; ++f) { // the first IMPACT: the missile in flight
            ASSERT_TRUE(gun->Update());
            Frame();
        }
        ASSERT_EQ(gun->m_state, 5);
        ASSERT_NE(gun->m_missile, nullptr);
        if (bomb) {
            vlt::mEraseState = 1;
            list.UpdateAll();
            list.Flush();
            vlt::mEraseState = 0;
            ASSERT_EQ(gun->m_missile->m_state, vt150::CAttack128Missile::ERASED);
        }
        int sparks = -1, straight = 0, homing = 0, blasts = 0;
        for (f = 0; f < 2000 && gun->m_state != 9; ++f) {
            ASSERT_TRUE(gun->Update());
            list.Flush();
            if (sparks < 0 && gun->m_state == 6) {
                sparks = Count<CSpark8>(4);
            }
            for (list.Begin(vt150::Param(vt150::P_K8_BULLET_LAYER)); !list.IsEnd(); list.Next()) {
                if (auto* b = dynamic_cast<vt150::CAttack128Bullet*>(list.GetCurrent()); b && b->m_age == 0) {
                    (b->m_straight ? straight : homing) += 1;
                }
            }
            Frame();
            blasts +=
                Count<vt150::CAttack128Blast>(static_cast<uint32_t>(vt150::Param(vt150::P_K8_BLAST_LAYER)));
            if (!bomb && gun->m_state == 8) {
                ASSERT_LT(gun->m_frame, 120); // every homing bullet arrives
            }
        }
        ASSERT_EQ(gun->m_state, 9); // the second LOCK
        const int bullets = vt150::Param(vt150::P_K8_BULLETS);
        EXPECT_EQ(sparks, bomb ? 0 : 30);
        EXPECT_EQ(straight, bomb ? bullets : 0);
        EXPECT_EQ(homing, bomb ? 0 : bullets);
        if (bomb) {
            EXPECT_EQ(blasts, 0);
        } else {
            EXPECT_GT(blasts, 0);
        }
        gun.reset();
        End();
    }
}

// A volley whose bullets never all arrive (culled after their age, their flags left set) leaves GATHER
// on its 120th frame: the sight is released and the next lock starts on the marker's point.
TEST_F(Vt150Forged, AGatherThatNeverCompletesEndsAfter120Frames) {
    Begin(320, 400);
    auto gun = std::make_unique<vt150::CAttack128>(vt150::SLOT_PART, 320 << 16, 100 << 16);
    for (int f = 0; f < 2000 && gun->m_state != 8; ++f) {
        ASSERT_TRUE(gun->Update());
        Frame();
    }
    ASSERT_EQ(gun->m_state, 8);
    list.Clear(); // the bullets are gone without clearing their flags
    gun->m_sight = nullptr;
    std::fill(gun->m_pending->begin(), gun->m_pending->end(), 1);
    vlt::mMarkerX = 100;
    vlt::mMarkerY = 300;
    int frames = 0;
    while (gun->m_state == 8 && frames < 500) {
        ASSERT_TRUE(gun->Update());
        ++frames;
    }
    EXPECT_EQ(frames, 120); // GATHER frames 1 .. 120
    EXPECT_EQ(gun->m_state, 9);
    EXPECT_EQ(gun->m_targetX, 100 << 16);
    EXPECT_EQ(gun->m_targetY, 300 << 16);
    gun.reset();
    End();
}

// The periods taken as remainders' divisors load as the block gives them but for 0, which has no
// remainder and loads as 1, and so do the random bounds, drawn below their unsigned width. A period below 0
// comes on the multiples of its size: the mine layer lays its mines on the frames the period's size does,
// and the least period once, at its start, as the greatest does.
TEST_F(Vt150Forged, RemainderPeriodsBelowZeroComeOnTheMultiplesOfTheirSize) {
    Begin();
    const int fields[] = {vt150::P_K3_MINE_PERIOD,   vt150::P_K6_MINE_SPACING, vt150::P_K8_RELOCK,
                          vt150::P_K8_BULLET_PERIOD, vt150::P_K8_SMOKE_PERIOD, vt150::P_K8_TRAIL_PERIOD,
                          vt150::P_R_FAN_PERIOD,     vt150::P_F10_FIRE_PERIOD, vt150::P_K7_GAP_RANGE};
    const std::pair<int32_t, int32_t> loads[] = {{-1, -1}, {-7, -7}, {INT32_MIN, INT32_MIN}, {0, 1}, {1, 1}};
    for (int field : fields) {
        for (const auto& [value, loaded] : loads) {
            SCOPED_TRACE(testing::Message() << "field " << field << " value " << value);
            AdoptNormal({{field, value}});
            EXPECT_EQ(vt150::Param(field), loaded);
        }
    }
    log.clear(); // the loads of 0 say what they changed
    const auto laid = [this](int32_t period) {
        AdoptNormal(
            {{vt150::P_K3_MINE_PERIOD, period}, {vt150::P_K3_MOVER_SPEED, 0}, {vt150::P_K3_MINE_AGE, 0}});
        vt150::CAttack4Layer layer(320 << 16, 240 << 16, 0);
        std::vector<int> frames;
        for (int f = 0; f < 40; ++f) {
            const int before = Count<vt150::CAttack4Mine>(SHOT_LAYER);
            EXPECT_TRUE(layer.Update());
            list.Flush();
            if (Count<vt150::CAttack4Mine>(SHOT_LAYER) > before) {
                frames.push_back(f);
            }
        }
        list.Clear();
        return frames;
    };
    const struct { int32_t period, alike; } cases[] = {{-6, 6}, {-1, 1}, {INT32_MIN, INT32_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        const std::vector<int> expected = laid(c.alike);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(laid(c.period), expected);
    }
    EXPECT_EQ(laid(-6), (std::vector<int>{0, 6, 12, 18, 24, 30, 36}));
    End();
}

// The guns' waits, firing lengths, beam and launch frames and end timers, the speeds of the culled shots
// and of the fliers flying off, the squared ranges and the ages and sizes from which things stop hurting
// load as the block gives them, however long or fast: only their comparisons and steps read them. So do
// a gun's steps and largest turns from 0, the steps of what ends by its age from 0, and offsets, sweeps and
// turns up to what 32 bits carry.
TEST_F(Vt150Forged, GunFramesAndShotSpeedsLoadAsGiven) {
    Begin();
    struct Case {
        int field;
        int32_t value;
    };
    const Case cases[] = {
        {vt150::P_FIRE_WAIT, 0},
        {vt150::P_FIRE_WAIT, 450},
        {vt150::P_FIRE_WAIT, -1},
        {vt150::P_FIRE_WAIT, INT32_MAX},
        {vt150::P_K1_END_TIMER, 0},
        {vt150::P_K4_END_TIMER, 9000},
        {vt150::P_K8_END_TIMER, INT32_MIN},
        {vt150::P_K1_FIRING, 2000},
        {vt150::P_K5_FIRING, -5},
        {vt150::P_K4_STOP, 0},
        {vt150::P_K4_BEAM_HOLD, 1500},
        {vt150::P_K6_LAUNCH_B, 0},
        {vt150::P_K8_PAUSE, -1},
        {vt150::P_K2_BOUNCE_AGE, 100000},
        {vt150::P_K1_SPEED_A, 0},
        {vt150::P_K1_SPEED_B, -(3 << 16)},
        {vt150::P_K5_SPEED, 200 << 16},
        {vt150::P_K3_MOVER_SPEED, -(40 << 16)},
        {vt150::P_K6_MOVER_SPEED, 0},
        {vt150::P_PART_SHOT_SPEED, 1000 << 16},
        {vt150::P_K2_SPEED, 900 << 16},
        {vt150::P_K7_SPEED, -(2 << 16)},
        {vt150::P_R_OFF_SPEED, 0},
        {vt150::P_F5_OFF_SPEED, 100 << 16},
        {vt150::P_F10_OFF_SPEED, -(5 << 16)},
        {vt150::P_F5_SHOT_SPEED, 0},
        {vt150::P_K1_PERIOD, 5000},
        {vt150::P_K3_MINE_PERIOD, INT32_MAX},
        {vt150::P_K6_REAIM, 700},
        {vt150::P_K6_REAIM_AGE, 0},
        {vt150::P_K6_REAIM_AGE, -9},
        {vt150::P_K7_LEAST_GAP, -1},
        {vt150::P_K7_GAP_RANGE, INT32_MAX},
        {vt150::P_K8_RELOCK, 1000},
        {vt150::P_K8_BULLET_PERIOD, 300},
        {vt150::P_PART_FIRE, 0},
        {vt150::P_PART_FIRE, 5000},
        {vt150::P_K8_SMOKE_PERIOD, 900},
        {vt150::P_K8_TRAIL_PERIOD, INT32_MAX},
        {vt150::P_K8_BLAST_HURT_FIRST, 100},
        {vt150::P_K8_BLAST_HURT_LAST, INT32_MIN},
        {vt150::P_R_FAN_PERIOD, 2000},
        {vt150::P_R_OFF_REAIM, 0},
        {vt150::P_R_OFF_REAIM, 9000},
        {vt150::P_F5_FLEE, -1},
        {vt150::P_F10_FLEE, 700},
        {vt150::P_F5_COUNTDOWN, 0},
        {vt150::P_F10_COUNTDOWN, 3000},
        {vt150::P_F5_BURST_AT, -4},
        {vt150::P_F10_FIRE_LOW, 0},
        {vt150::P_F10_FIRE_HIGH, 5000},
        {vt150::P_F10_FIRE_PERIOD, 1000},
        {vt150::P_F_COOL, -1},
        {vt150::P_F_COOL, 800},
        {vt150::P_F5_SHOT_REAIM, 1000},
        {vt150::P_F5_SHOT_REAIM_AGE, 0},
        {vt150::P_F5_PUFF_PERIOD, 4000},
        {vt150::P_REACH_STEP, 1},
        {vt150::P_REACH_STEP, INT32_MAX - (7 << 16) + 1},
        {vt150::P_K1_OPEN_STEP, 1},
        {vt150::P_K3_OPEN_STEP, INT32_MAX - (15 << 16) + 1},
        {vt150::P_K4_OPEN_STEP_2, 1},
        {vt150::P_K7_OPEN_STEP, INT32_MAX - (6 << 16) + 1},
        {vt150::P_K8_CLOSE_STEP, INT32_MAX},
        {vt150::P_K1_TURN, 1},
        {vt150::P_K4_TURN, INT32_MAX},
        {vt150::P_K6_TURN, 5000},
        {vt150::P_K2_TURN, INT32_MAX - 512},
        {vt150::P_K7_SWEEP_STEP, -8},
        {vt150::P_K7_SWEEP_STEP, 0},
        {vt150::P_K7_TRACK_TURN, -1},
        {vt150::P_K1_TURN_A, 4096},
        {vt150::P_F5_TURN, 3000},
        {vt150::P_K4_WIDTH_STEP, 1},
        {vt150::P_K4_BEAM_STEP, 32000},
        {vt150::P_K3_MINE_AGE, 0},
        {vt150::P_K6_MINE_AGE, INT32_MAX - (10 << 16) + 1},
        {vt150::P_K3_MINE_SAFE, -1},
        {vt150::P_K6_MINE_SAFE, INT32_MAX},
        {vt150::P_K8_SMOKE_ANIM, 0},
        {vt150::P_K8_TRAIL_ANIM, INT32_MAX},
        {vt150::P_K8_TRAIL_DELAY, INT32_MIN},
        {vt150::P_K8_BLAST_ANIM, 0},
        {vt150::P_F5_PUFF_ANIM, 0},
        {vt150::P_K7_GROW_A, 0},
        {vt150::P_K7_GROW_C, INT32_MAX},
        {vt150::P_K7_SIZE_A, INT32_MIN},
        {vt150::P_K7_SAFE_SIZE, 100 << 16},
        {vt150::P_K7_HIT_GROW, 0},
        {vt150::P_R_SCALE_STEP, INT32_MAX - (1 << 16)},
        {vt150::P_F5_SCALE_STEP, 0},
        {vt150::P_F5_FLEE_RANGE, INT32_MAX},
        {vt150::P_F10_DIVE_RANGE, -1},
        {vt150::P_F5_WING_STEP, 5000},
        {vt150::P_F10_WING_SPREAD, -16043},
        {vt150::P_TOP_HEIGHT, INT32_MAX},
        {vt150::P_ARM_X, INT32_MIN},
        {vt150::P_K5_MUZZLE, 2000},
        {vt150::P_K8_LABEL_X, INT32_MAX},
        {vt150::P_K8_LABEL_Y, -(500 << 16)},
        {vt150::P_R_SLOWING, 0},
        {vt150::P_R_SPEEDING, INT32_MAX},
        {vt150::P_R_SPEED, 0},
        {vt150::P_R_RUN_SPEED, 0},
        {vt150::P_R_TURN, 0},
        {vt150::P_ATTACK_SPEED, 0},
        {vt150::P_ATTACK_SPEED, 1024 << 16},
        {vt150::P_TURRET_TURN, -1},
        {vt150::P_TURRET_TURN, 5000},
        {vt150::P_K6_MOVER_TURN, -5},
        {vt150::P_K8_BULLET_TURN, 4000},
        {vt150::P_F5_SHOT_TURN, INT32_MIN},
        {vt150::P_F10_CHIP_SPEED, 0},
        {vt150::P_F10_CHIP_SPEED, INT32_MIN},
        {vt150::P_F5_SPEED, 0},
        {vt150::P_F10_SPEED, INT32_MIN},
        {vt150::P_K8_MISSILE_SPEED, 2},
        {vt150::P_K8_MISSILE_SPEED, INT32_MAX},
        {vt150::P_K8_BULLET_SPEED, -1},
        {vt150::P_K8_BULLET_SPEED, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        AdoptNormal({{c.field, c.value}});
        EXPECT_EQ(vt150::Param(c.field), c.value);
    }
    End();
}

// The flame gun's first gap is its least gap and a draw below its range: the sum does not wrap (a gap past
// 32 bits is the greatest count), and a gap below 0 is kept, so that the gun fires no fireball.
TEST_F(Vt150Forged, TheFlameGunsGapIsTheLeastGapAndADrawWithoutWrapping) {
    Begin();
    struct Case {
        int32_t least, range;
        int32_t gap; // the first gap
    };
    const Case cases[] = {
        {20, 1, 20}, {INT32_MAX, INT32_MAX, INT32_MAX}, {INT32_MAX - 5, 100, INT32_MAX},
        {-1, 1, -1}, {INT32_MIN, 1, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.least) + " " + std::to_string(c.range));
        AdoptNormal(
            {{vt150::P_FIRE_WAIT, 0}, {vt150::P_K7_LEAST_GAP, c.least}, {vt150::P_K7_GAP_RANGE, c.range}});
        vt150::CAttack64 gun(0, 0, 0);
        gun.m_state = 2; // WAIT, the arm out and the gun open
        gun.m_frame = 0;
        ASSERT_TRUE(gun.Update());
        ASSERT_EQ(gun.m_state, 3); // FIRE
        EXPECT_EQ(gun.m_fireCount, c.gap);
        list.Clear();
    }
    End();
}

// An arm's gun leaves its WAIT when its frames there equal its wait: the field for arm 0, twice the field
// for arm 1 (counted past 32 bits), so a wait of 0 fires at once and one below 0 never (the boss's ceiling
// ends the attack).
TEST_F(Vt150Forged, AnArmsGunFiresWhenItsWaitIsMet) {
    Begin(320, 400);
    struct Case {
        int32_t wait;
        int slot;
        int64_t armWait;
        int fires; // the update that leaves WAIT, or -1: still waiting after 2,000
    };
    const Case cases[] = {
        {0, 0, 0, 1},
        {450, 0, 450, 451},
        {450, 1, 900, 901},
        {-1, 0, -1, -1},
        {1 << 30, 1, int64_t{1} << 31, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wait) + " arm " + std::to_string(c.slot));
        AdoptNormal({{vt150::P_FIRE_WAIT, c.wait}});
        vt150::CAttack1 gun(c.slot, 0, 0);
        EXPECT_EQ(gun.m_wait, c.armWait);
        gun.m_state = 2; // WAIT, the arm out and the gun open
        gun.m_frame = 0;
        int update = 1;
        for (; update <= 2000; ++update) {
            ASSERT_TRUE(gun.Update());
            if (gun.m_state != 2) {
                break;
            }
        }
        EXPECT_EQ(update > 2000 ? -1 : update, c.fires);
        if (update <= 2000) {
            EXPECT_EQ(gun.m_state, 3); // FIRE
        }
        list.Clear();
    }
    End();
}

// A kind-2 shot faster than the field is wide turns back at wall tests while it bounces, its sums wrapping:
// at the greatest speed it goes to and fro between a point near its start and one about 2^31 away. Past its
// bouncing age it flies straight and leaves within two steps, whichever of the two points it stood on.
TEST_F(Vt150Forged, TheFastestSweepersShotGoesToAndFroThenLeaves) {
    Begin();
    AdoptNormal({{vt150::P_K2_SPEED, INT32_MAX}, {vt150::P_K2_BOUNCE_AGE, 9}});
    log.clear();
    ASSERT_EQ(vt150::Param(vt150::P_K2_SPEED), INT32_MAX);
    for (const int32_t age : {9, 10}) {
        AdoptNormal({{vt150::P_K2_SPEED, INT32_MAX}, {vt150::P_K2_BOUNCE_AGE, age}});
        log.clear();
        for (const int32_t angle : {0, 1024, 2048, 3072, 512}) {
            SCOPED_TRACE(std::to_string(age) + " " + std::to_string(angle));
            vt150::CAttack2Shot shot(320 << 16, 240 << 16, angle);
            for (int f = 0; f < age; ++f) {
                ASSERT_TRUE(shot.Update()) << f;
                const bool near =
                    std::abs((shot.m_x >> 16) - 320) < 8 && std::abs((shot.m_y >> 16) - 240) < 8;
                EXPECT_EQ(near, f % 2 == 1) << f;
            }
            int straight = 0;
            while (straight < 3 && shot.Update()) {
                ++straight;
            }
            EXPECT_LE(straight, 1);
        }
    }
    EXPECT_TRUE(log.empty());
    End();
}

// A gun's reach, opening, closing and turning steps of 1 move it by a unit a frame, and the largest the load
// keeps end the state in one update, in 32 bits.
TEST_F(Vt150Forged, AGunsStepsOfOneMoveItAUnitAndTheLargestEndTheStateAtOnce) {
    Begin(320, 400);
    enum What { REACH, OPEN, AIM };
    struct Case {
        int kind;
        int field;
        int32_t value;
        int state; // the state the gun starts in
        What what;
        int32_t moved; // the reach, opening or aim after one update, or -1: the state has ended
    };
    constexpr int32_t kReachTop = INT32_MAX - (7 << 16) + 1;
    constexpr int32_t kSixTop = INT32_MAX - (6 << 16) + 1;
    const Case cases[] = {
        {1, vt150::P_REACH_STEP, 1, 0, REACH, 1},
        {1, vt150::P_REACH_STEP, kReachTop, 0, REACH, -1},
        {1, vt150::P_K1_OPEN_STEP, 1, 1, OPEN, 1},
        {1, vt150::P_K1_OPEN_STEP, kSixTop, 1, OPEN, -1},
        {2, vt150::P_K2_OPEN_STEP, 1, 1, OPEN, 1},
        {3, vt150::P_K3_OPEN_STEP, 1, 1, OPEN, 1},
        {3, vt150::P_K3_OPEN_STEP, INT32_MAX - (15 << 16) + 1, 1, OPEN, -1},
        {4, vt150::P_K4_OPEN_STEP, 1, 1, OPEN, 1},
        {4, vt150::P_K4_OPEN_STEP, INT32_MAX - (14 << 16) + 1, 1, OPEN, -1},
        {5, vt150::P_K5_OPEN_STEP, 1, 1, OPEN, 1},
        {6, vt150::P_K6_OPEN_STEP, kSixTop, 1, OPEN, -1},
        {7, vt150::P_K7_OPEN_STEP, 1, 1, OPEN, 1},
        {8, vt150::P_K1_OPEN_STEP, kSixTop, 1, OPEN, -1},
        {8, vt150::P_K8_CLOSE_STEP, 1, 23, OPEN, (6 << 16) - 2},
        {8, vt150::P_K8_CLOSE_STEP, INT32_MAX, 23, OPEN, -1},
        // Aiming home from 100, home being 0: kinds 1, 2, 5 and 7 aim home in state 4, 4 and 6 in 9, 8 in 21.
        {1, vt150::P_K1_TURN, 1, 4, AIM, 99},
        {2, vt150::P_K2_TURN, 1, 4, AIM, 99},
        {2, vt150::P_K2_TURN, INT32_MAX - 512, 4, AIM, -1},
        {4, vt150::P_K4_TURN, 1, 9, AIM, 99},
        {5, vt150::P_K5_TURN, INT32_MAX, 4, AIM, -1},
        {6, vt150::P_K6_TURN, 1, 9, AIM, 99},
        {7, vt150::P_K2_TURN, 1, 4, AIM, 99},
        {8, vt150::P_K8_TURN, 1, 21, AIM, 99},
        {8, vt150::P_K8_TURN, INT32_MAX, 21, AIM, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " field " + std::to_string(c.field) + " value " +
                     std::to_string(c.value));
        AdoptNormal({{c.field, c.value}});
        ASSERT_EQ(vt150::Param(c.field), c.value);
        vt150::mFacing = 0;
        std::unique_ptr<CTask> task = vt150::NewGun(c.kind, 0, 0, 0);
        auto* gun = static_cast<vt150::CGun*>(task.get());
        gun->m_state = c.state;
        gun->m_frame = 0;
        gun->m_reach = c.what == REACH ? 0 : vt150::Param(vt150::P_REACH);
        gun->m_open = c.what == OPEN && c.state != 1 ? (6 << 16) - 1 : 0;
        gun->m_aim = c.what == AIM ? 100 : 0;
        ASSERT_TRUE(gun->Update());
        const int32_t value = c.what == REACH ? gun->m_reach : c.what == OPEN ? gun->m_open : gun->m_aim;
        if (c.moved < 0) {
            EXPECT_EQ(gun->m_state, c.state + 1);
        } else {
            EXPECT_EQ(gun->m_state, c.state);
            EXPECT_EQ(value, c.moved);
        }
        list.Clear();
    }
    End();
}

// A gun's reach, opening, closing or beam-width step of 0, or a largest turn of 0, loads as given and holds
// both arms' guns in that state, the reach, opening, width or aim as it is, as a wait never met does: the
// boss's ceiling still counts down and frees the boss, the guns held on, and the stage's clear ends them.
TEST_F(Vt150Forged, AGunsStepOrTurnOfZeroHoldsItsStateAndTheCeilingStillFreesTheBoss) {
    enum What { REACH, OPEN, WIDTH, AIM };
    struct Case {
        int kind;
        int field;
        int state; // the state the guns are put in once the attack has started
        What what;
    };
    const Case cases[] = {
        {1, vt150::P_REACH_STEP, 0, REACH},
        {1, vt150::P_K1_OPEN_STEP, 1, OPEN},
        {2, vt150::P_K2_OPEN_STEP, 1, OPEN},
        {3, vt150::P_K3_OPEN_STEP, 1, OPEN},
        {4, vt150::P_K4_OPEN_STEP, 1, OPEN},
        {4, vt150::P_K4_OPEN_STEP_2, 2, OPEN}, // opening its last cells while it waits
        {5, vt150::P_K5_OPEN_STEP, 1, OPEN},
        {6, vt150::P_K6_OPEN_STEP, 1, OPEN},
        {7, vt150::P_K7_OPEN_STEP, 1, OPEN},
        {7, vt150::P_K2_OPEN_STEP, 6, OPEN}, // closing
        {8, vt150::P_K8_CLOSE_STEP, 23, OPEN},
        {4, vt150::P_K4_WIDTH_STEP, 4, WIDTH}, // the first beam widening
        // Aiming home: kinds 1, 2, 5 and 7 in state 4, 4 and 6 in 9, 8 in 21.
        {1, vt150::P_K1_TURN, 4, AIM},
        {2, vt150::P_K2_TURN, 4, AIM},
        {4, vt150::P_K4_TURN, 9, AIM},
        {5, vt150::P_K5_TURN, 4, AIM},
        {6, vt150::P_K6_TURN, 9, AIM},
        {7, vt150::P_K2_TURN, 4, AIM},
        {8, vt150::P_K8_TURN, 21, AIM},
    };
    constexpr int kHeld = 480;
    auto play = [&](const Case& c) {
        BeginSeeded();
        const auto bit = static_cast<int32_t>(1u << (c.kind - 1));
        // No flier; the beam gun's stop frame never met, so that only the step or turn holds the guns.
        AdoptNormal({{c.field, 0},
                     {vt150::P_ARM_MASK_0, bit},
                     {vt150::P_ARM_MASK_1, bit},
                     {vt150::P_OWN_MASK, 0x40},
                     {vt150::P_K4_STOP, -1}});
        EXPECT_EQ(vt150::Param(c.field), 0);
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        for (int f = 0; f < 3000 && !(boss->m_state & BS_ATTACK); ++f) {
            Play(1);
        }
        ASSERT_TRUE(boss->m_state & BS_ATTACK);
        auto guns = [&] { return FoundAnywhere<vt150::CGun>(); };
        const int32_t home = vt150::FacingLeft() ? 2048 : 0;
        int32_t held = 0; // a reach, an opening or a width from 0
        if (c.what == AIM) {
            held = WrapAngle(home + 100);
        } else if (c.what == OPEN && c.state != 1) {
            held = (6 << 16) - 1; // waiting or closing from six cells open
        }
        ASSERT_EQ(guns().size(), 2u);
        for (vt150::CGun* gun : guns()) {
            gun->m_state = c.state;
            gun->m_frame = 0;
            gun->m_reach = c.what == REACH ? 0 : vt150::Param(vt150::P_REACH);
            gun->m_open = c.what == OPEN ? held : (6 << 16) - 1;
            gun->m_aim = c.what == AIM ? held : home;
            if (c.what == WIDTH) {
                static_cast<vt150::CAttack8*>(gun)->m_beamState = 1;
                static_cast<vt150::CAttack8*>(gun)->m_beamWidth = 0;
            }
        }
        auto heldAsPut = [&] {
            const std::vector<vt150::CGun*> now = guns();
            bool as = now.size() == 2;
            for (vt150::CGun* gun : now) {
                const int32_t value = c.what == REACH  ? gun->m_reach
                                      : c.what == OPEN ? gun->m_open
                                      : c.what == AIM  ? gun->m_aim
                                                       : static_cast<vt150::CAttack8*>(gun)->m_beamWidth;
                as = as && gun->m_state == c.state && value == held;
            }
            return as;
        };
        const int32_t ceiling = boss->m_timer;
        for (int f = 0; f < kHeld; ++f) {
            Play(1);
            ASSERT_TRUE(heldAsPut()) << "frame " << f;
        }
        // The ceiling has counted down all the while; from near its end it frees the boss.
        EXPECT_EQ(boss->m_timer, ceiling - kHeld);
        ASSERT_TRUE(boss->m_state & BS_ATTACK);
        const uint32_t ends = BossCeilingEnds();
        boss->m_timer = 2;
        for (int f = 0; f < 10 && (boss->m_state & BS_ATTACKING); ++f) {
            Play(1);
        }
        EXPECT_FALSE(boss->m_state & BS_ATTACKING);
        EXPECT_EQ(BossCeilingEnds() - ends, 1u);
        Play(60);
        EXPECT_TRUE(heldAsPut());
        vlt::mStageClear = 1;
        Play(1);
        EXPECT_TRUE(guns().empty());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " field " + std::to_string(c.field));
        play(c);
        vlt::mStageClear = 0;
        End();
    }
}

// Guns that never fire (their wait at INT32_MAX) stand on while the attack ceiling frees the boss to start
// more: the boss starts arms' guns up to the most that may stand, and no more.
TEST_F(Vt150Forged, ArmsGunsThatNeverFireStandNoMoreThanTheMost) {
    BeginSeeded();
    AdoptNormal({{vt150::P_FIRE_WAIT, INT32_MAX},
                 {vt150::P_ARM_MASK_0, 0xFF},
                 {vt150::P_ARM_MASK_1, 0xFF},
                 {vt150::P_OWN_MASK, 0x40}});
    vt150::CBoss* boss = NewBoss();
    ASSERT_NE(boss, nullptr);
    int starts = 0;
    int32_t most = 0;
    bool attacking = false;
    CWorkBound::ClearAll();
    // Sixteen guns a start at most: enough starts to fill the most and be refused.
    const int startsNeeded = vt150::ARM_GUNS_MOST / 16 + 2;
    for (int f = 0; f < 40000 && starts < startsNeeded; ++f) {
        Play(1);
        const bool now = (boss->m_state & BS_ATTACK) != 0;
        if (now && !attacking) {
            ++starts;
            boss->m_timer = 2; // the ceiling frees the boss at once
        }
        attacking = now;
        most = std::max(most, vt150::CGun::ArmGunsStanding());
        ASSERT_LE(vt150::CGun::ArmGunsStanding(), vt150::ARM_GUNS_MOST) << "frame " << f;
    }
    EXPECT_EQ(starts, startsNeeded);
    EXPECT_EQ(most, vt150::ARM_GUNS_MOST);
    EXPECT_GT(vt150::gArmGunsBound.Refused(), 0);
    EXPECT_EQ(vt150::gArmGunsBound.Peak(), vt150::ARM_GUNS_MOST + 1);
    End();
    EXPECT_EQ(vt150::CGun::ArmGunsStanding(), 0);
}

// The flame gun comes onto the marker by its tracking turn: a whole turn brings it there at once and its
// fireballs follow; a turn of 0 or below (the lowest too, which has no negation) never does, so it fires
// none for as long as it fires.
TEST_F(Vt150Forged, AFlameGunThatCannotTurnNeverComesOntoTheMarker) {
    Begin(320, 400);
    struct Case {
        int32_t turn;
        bool onMarker;
    };
    const Case cases[] = {{4096, true}, {0, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        AdoptNormal({{vt150::P_K7_TRACK_TURN, c.turn}});
        ASSERT_EQ(vt150::Param(vt150::P_K7_TRACK_TURN), c.turn);
        vt150::mFacing = 0;
        vt150::CAttack64 gun(0, 0, 0);
        gun.m_state = 2; // WAIT, the arm out and the gun open, its wait met at the next update
        gun.m_frame = static_cast<int32_t>(gun.m_wait);
        gun.m_reach = vt150::Param(vt150::P_REACH);
        gun.m_open = (6 << 16) - 1;
        int fireballs = 0;
        for (int f = 0; f < 120; ++f) {
            ASSERT_TRUE(gun.Update());
            list.Flush();
            fireballs += static_cast<int>(FoundAnywhere<vt150::CAttack64Fireball>().size());
            list.Clear();
        }
        EXPECT_EQ(gun.m_state, 3); // still firing
        EXPECT_EQ(gun.m_tracking == 0, c.onMarker);
        EXPECT_EQ(fireballs > 0, c.onMarker);
        if (!c.onMarker) {
            EXPECT_EQ(gun.m_aim, 0);
        }
    }
    End();
}

// What ends by its age (the mines, the lock-on gun's smoke, trail marks and blast, the diver's shot's puffs,
// the fireball's growth) or grows to its full scale (the runner, the divers, the fireball's hit test) stays
// on its first cell or scale at a step of 0, and at the largest step the load keeps it ends, or is full
// size, at its first update (in 32 bits): the fireball then holds its size at the top and ends at the next.
TEST_F(Vt150Forged, AStepOfZeroKeepsTheFirstCellOrScaleAndTheLargestEndsAtOnce) {
    Begin(100, 400);
    constexpr int32_t kEnds = -1;
    static constexpr int32_t x = 320 << 16, y = 200 << 16;
    struct Case {
        const char* name;
        int field;
        int32_t top;
        std::function<std::unique_ptr<CTask>()> make;
        std::function<int32_t(CTask&)> value; // the age or scale
        int32_t first;                        // its value at birth
        int32_t atTop;                        // after one update at the largest step, or kEnds
        bool livesOn;                         // alive after a second update at the largest step
    };
    const Case cases[] = {
        {"kind-3 mine", vt150::P_K3_MINE_AGE, INT32_MAX - (9 << 16) + 1,
         [] { return std::make_unique<vt150::CAttack4Mine>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CMine&>(t).m_age; }, 0, kEnds, false},
        {"kind-6 mine", vt150::P_K6_MINE_AGE, INT32_MAX - (10 << 16) + 1,
         [] { return std::make_unique<vt150::CAttack32Mine>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CMine&>(t).m_age; }, 0, kEnds, false},
        {"smoke", vt150::P_K8_SMOKE_ANIM, INT32_MAX - (13 << 16) + 1,
         [] { return std::make_unique<vt150::CAttack128Smoke>(x, y); },
         [](CTask& t) { return static_cast<vt150::CAttack128Smoke&>(t).m_anim; }, 0, kEnds, false},
        {"trail mark", vt150::P_K8_TRAIL_ANIM, INT32_MAX,
         [] { return std::make_unique<vt150::CAttack128Trail>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CAttack128Trail&>(t).m_anim; }, 0, kEnds, false},
        {"blast", vt150::P_K8_BLAST_ANIM, INT32_MAX - (17 << 16) + 1,
         [] { return std::make_unique<vt150::CAttack128Blast>(x, y); },
         [](CTask& t) { return static_cast<vt150::CAttack128Blast&>(t).m_anim; }, 0, kEnds, false},
        {"puff", vt150::P_F5_PUFF_ANIM, INT32_MAX - (9 << 16) + 1,
         [] { return std::make_unique<vt150::CAttack512Puff>(x, y); },
         [](CTask& t) { return static_cast<vt150::CAttack512Puff&>(t).m_anim; }, 0, kEnds, false},
        // The first growth at its largest holds the size at the top; the last growth ends it next.
        {"fireball", vt150::P_K7_GROW_A, INT32_MAX,
         [] { return std::make_unique<vt150::CAttack64Fireball>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CAttack64Fireball&>(t).m_size; }, 0, INT32_MAX, false},
        {"fireball's hit test", vt150::P_K7_HIT_GROW, INT32_MAX - vt150::ONE,
         [] { return std::make_unique<vt150::CAttack64Fireball>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CAttack64Fireball&>(t).m_scale; },
         forge::Vt150Params(forge::VT150_NORMAL)[vt150::P_K7_HIT_SCALE], vt150::ONE, true},
        {"runner", vt150::P_R_SCALE_STEP, INT32_MAX - vt150::ONE,
         [] { return std::make_unique<vt150::CAttack256>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CAttack256&>(t).m_scale; },
         forge::Vt150Params(forge::VT150_NORMAL)[vt150::P_R_SCALE], vt150::ONE, true},
        {"diver 512", vt150::P_F5_SCALE_STEP, INT32_MAX - vt150::ONE,
         [] { return std::make_unique<vt150::CAttack512>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CDiver&>(t).m_scale; },
         forge::Vt150Params(forge::VT150_NORMAL)[vt150::P_F5_SCALE], vt150::ONE, true},
        {"diver 1024", vt150::P_F10_SCALE_STEP, INT32_MAX - vt150::ONE,
         [] { return std::make_unique<vt150::CAttack1024>(x, y, 0); },
         [](CTask& t) { return static_cast<vt150::CDiver&>(t).m_scale; },
         forge::Vt150Params(forge::VT150_NORMAL)[vt150::P_F10_SCALE], vt150::ONE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdoptNormal({{c.field, 0}});
        ASSERT_EQ(vt150::Param(c.field), 0);
        std::unique_ptr<CTask> kept = c.make();
        for (int f = 0; f < 100; ++f) { // the forged fireball lives 114
            ASSERT_TRUE(kept->Update()) << f;
            ASSERT_EQ(c.value(*kept), c.first) << f;
        }
        AdoptNormal({{c.field, c.top}});
        ASSERT_EQ(vt150::Param(c.field), c.top);
        std::unique_ptr<CTask> quick = c.make();
        const bool alive = quick->Update();
        if (c.atTop == kEnds) {
            EXPECT_FALSE(alive);
        } else {
            ASSERT_TRUE(alive);
            EXPECT_EQ(c.value(*quick), c.atTop);
            EXPECT_EQ(quick->Update(), c.livesOn);
        }
        list.Clear();
    }
    End();
}

// A fireball's size only grows, and stops at INT32_MAX: a growth that would carry it past the top of 32 bits
// while it is still below its first size holds it there, so that it passes on to its last growth and ends,
// never wrapping back below the sizes it has passed (nor drawing a cell before its set).
TEST_F(Vt150Forged, AFireballsSizeStopsAtTheTopAndTheFireballEnds) {
    Begin(100, 400);
    for (const int32_t growth : {0x60000000, INT32_MAX}) {
        SCOPED_TRACE(growth);
        AdoptNormal(
            {{vt150::P_K7_SIZE_A, INT32_MAX}, {vt150::P_K7_SIZE_B, INT32_MAX}, {vt150::P_K7_GROW_A, growth}});
        log.clear();
        vt150::CAttack64Fireball fireball(320 << 16, 200 << 16, 0);
        std::vector<int32_t> sizes;
        for (int f = 0; f < 10 && fireball.Update(); ++f) {
            sizes.push_back(fireball.m_size);
            fireball.Draw();
        }
        const std::vector<int32_t> expected =
            growth == INT32_MAX ? std::vector<int32_t>{INT32_MAX} : std::vector<int32_t>{growth, INT32_MAX};
        EXPECT_EQ(sizes, expected);
        EXPECT_EQ(fireball.m_size, INT32_MAX);
        EXPECT_TRUE(log.empty());
        list.Clear();
    }
    End();
}

// The sweeping guns' step of either sign: kind 7's sweeps toward the marker's side at a step above 0, the
// other way below 0, and holds the aim at 0; at the largest step of either kind the sweep goes to and fro
// between its aim and one step off it, in 32 bits.
TEST_F(Vt150Forged, TheSweepGoesEitherWayOrNowhereByItsStep) {
    Begin();
    vlt::mMarkerX = 400;
    vlt::mMarkerY = 300; // below and right of the gun: the first sweep goes the positive way
    constexpr int32_t kTop = INT32_MAX - 512;
    struct Case {
        int kind;
        int field;
        int32_t step;
        int32_t sweep[4]; // after each of the first four updates
    };
    const Case cases[] = {
        {7, vt150::P_K7_SWEEP_STEP, 8, {8, 16, 24, 32}},
        {7, vt150::P_K7_SWEEP_STEP, -8, {-8, -16, -24, -32}},
        {7, vt150::P_K7_SWEEP_STEP, 0, {0, 0, 0, 0}},
        {7, vt150::P_K7_SWEEP_STEP, kTop, {-kTop, 0, -kTop, 0}},
        {7, vt150::P_K7_SWEEP_STEP, -kTop, {kTop, 0, kTop, 0}},
        {2, vt150::P_K2_TURN, kTop, {-kTop, 0, -kTop, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " step " + std::to_string(c.step));
        AdoptNormal({{c.field, c.step}});
        ASSERT_EQ(vt150::Param(c.field), c.step);
        vt150::mFacing = 0;
        std::unique_ptr<CTask> task = vt150::NewGun(c.kind, vt150::SLOT_PART, 320 << 16, 100 << 16);
        auto* gun = static_cast<vt150::CAimedGun*>(task.get());
        gun->m_state = 3; // FIRE, on the marker
        gun->m_frame = 0;
        gun->m_tracking = 0;
        for (const int32_t sweep : c.sweep) {
            ASSERT_TRUE(gun->Update());
            EXPECT_EQ(gun->m_sweep, sweep);
        }
        list.Clear();
    }
    End();
}

// A diver's flee and dive ranges are squared distances of any value, compared in 64 bits: one above what
// the field's width squares makes it flee, or dive, from as far as it is; 0 or below never.
TEST_F(Vt150Forged, ADiversRangesAreSquaredDistancesOfAnyValue) {
    Begin();
    struct Case {
        int kind; // 512 or 1024
        int32_t flee, dive;
        int diverX, markerX; // on the row y 240, the diver heading at the marker
        int mode;            // after one update: 0 chase, 1 flee, 2 dive
    };
    const Case cases[] = {
        {512, INT32_MAX, 0, -800, 600, 1}, // 1,400 pixels away
        {512, 0, 0, 300, 300, 0},          // on the marker
        {512, -1, -1, 300, 300, 0},
        {512, 0, INT32_MAX, 20, 1500, 2}, // 1,480 pixels away
        {1024, INT32_MAX, 0, -800, 600, 1},
        {1024, 0, INT32_MAX, 20, 1500, 2},
        {1024, INT32_MIN, INT32_MIN, 300, 301, 0},
        {512, 40 * 40, 150 * 150, 300, 330, 1}, // within the forged kind of ranges
        {512, 40 * 40, 150 * 150, 300, 400, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.flee) + " " + std::to_string(c.dive));
        const bool first = c.kind == 512;
        AdoptNormal({{first ? vt150::P_F5_FLEE_RANGE : vt150::P_F10_FLEE_RANGE, c.flee},
                     {first ? vt150::P_F5_DIVE_RANGE : vt150::P_F10_DIVE_RANGE, c.dive},
                     {vt150::P_F_COOL, 0}});
        vlt::mMarkerX = c.markerX;
        vlt::mMarkerY = 240;
        const std::unique_ptr<vt150::CDiver> diver = NewDiver(c.kind, c.diverX << 16, 240 << 16, 0);
        ASSERT_TRUE(diver->Update());
        EXPECT_EQ(diver->m_mode, c.mode);
        list.Clear();
    }
    End();
}

// The boss's wander while its guns fire takes the block's speed: at 0 it stands from the moment its first
// gun fires until the attack ends.
TEST_F(Vt150Forged, AnAttackSpeedOfZeroStandsTheBossWhileItsGunsFire) {
    BeginSeeded();
    AdoptNormal({{vt150::P_ATTACK_SPEED, 0},
                 {vt150::P_ARM_MASK_0, vt150::ATTACK_GUN_1},
                 {vt150::P_ARM_MASK_1, vt150::ATTACK_GUN_1},
                 {vt150::P_OWN_MASK, 0x40}});
    vt150::CBoss* boss = NewBoss();
    ASSERT_NE(boss, nullptr);
    int f = 0;
    while (f++ < 3000 && !((boss->m_state & BS_ATTACK) && (boss->m_state & BS_MOVE))) {
        Play(1);
    }
    ASSERT_TRUE((boss->m_state & BS_ATTACK) && (boss->m_state & BS_MOVE)) << "no gun fired";
    EXPECT_EQ(boss->m_wanderSpeed, 0);
    const int32_t x = boss->m_x, y = boss->m_y;
    for (int k = 0; k < 60 && (boss->m_state & BS_ATTACK); ++k) {
        Play(1);
        ASSERT_EQ(boss->m_x, x) << k;
        ASSERT_EQ(boss->m_y, y) << k;
    }
    End();
}

// The runner and the lock-on gun's arrived missile are culled by nothing while they fly: a runner that
// cannot turn flies on away from its corner, and a missile flies on past its point until its gun kills it;
// their places wrap in 32 bits, so the runner comes round from the field's other side onto its corner's
// edge. A runner of speed 0 that neither slows below 0 nor speeds up stands where it started.
TEST_F(Vt150Forged, UncutFliersWrapInThirtyTwoBitsAndARunnerOfSpeedZeroStands) {
    Begin(100, 400);
    {
        AdoptNormal({{vt150::P_R_TURN, 0},
                     {vt150::P_R_SPEED, 16 << 16},
                     {vt150::P_R_LEAST_SPEED, 16 << 16},
                     {vt150::P_R_TOP_SPEED, 16 << 16}});
        vt150::CAttack256 runner(320 << 16, 240 << 16, 0); // heading right, its corner at the left
        // 320 + 16 f pixels wraps past 32,767 at the 2,028th update, to the left of the left edge.
        for (int f = 0; f < 2027; ++f) {
            ASSERT_TRUE(runner.Update()) << f;
            ASSERT_EQ(runner.m_phase, 0) << f;
            ASSERT_GT(runner.m_x, 320 << 16) << f;
        }
        ASSERT_TRUE(runner.Update());
        EXPECT_LT(runner.m_x, 0);
        EXPECT_EQ(runner.m_phase, 1);
        EXPECT_EQ(runner.m_y, 240 << 16);
    }
    {
        AdoptNormal({{vt150::P_R_SPEED, 0},
                     {vt150::P_R_LEAST_SPEED, 0},
                     {vt150::P_R_SLOWING, 0},
                     {vt150::P_R_SPEEDING, 0}});
        vt150::CAttack256 runner(320 << 16, 240 << 16, 3584);
        for (int f = 0; f < 300; ++f) {
            ASSERT_TRUE(runner.Update()) << f;
            ASSERT_EQ(runner.m_x, 320 << 16) << f;
            ASSERT_EQ(runner.m_y, 240 << 16) << f;
        }
    }
    {
        AdoptNormal({{vt150::P_K8_MISSILE_SPEED, 16 << 16}});
        vt150::CAttack128Missile missile(320 << 16, 240 << 16, 0, 330 << 16, 240 << 16);
        for (int f = 0; f < 3000; ++f) {
            ASSERT_TRUE(missile.Update()) << f;
        }
        EXPECT_EQ(missile.m_state, vt150::CAttack128Missile::ARRIVED);
        EXPECT_EQ(missile.m_x, static_cast<int32_t>((320u << 16) + 3000u * (16u << 16))); // wrapped
        EXPECT_EQ(missile.m_y, 240 << 16);
    }
    list.Clear();
    End();
}

// The chip that an erased shot of the second diver leaves flies at the block's chip speed, of either sign;
// at 0 it stays where the shot was.
TEST_F(Vt150Forged, AnErasedDiverShotsChipFliesAtTheChipSpeed) {
    Begin();
    for (const int32_t speed : {3 << 16, 0, -(3 << 16)}) {
        SCOPED_TRACE(speed);
        AdoptNormal({{vt150::P_F10_CHIP_SPEED, speed}});
        vt150::CAttack1024Shot shot(320 << 16, 240 << 16, 0); // heading right
        vlt::mEraseState = 1;
        EXPECT_FALSE(shot.Update());
        vlt::mEraseState = 0;
        list.Flush();
        const CScoreChip* chip = nullptr;
        for (list.Begin(CHIP_LAYER); !list.IsEnd(); list.Next()) {
            chip = chip ? chip : dynamic_cast<const CScoreChip*>(list.GetCurrent());
        }
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->mVX, speed);
        EXPECT_EQ(chip->mVY, 0);
        list.Clear();
    }
    End();
}

// A trail mark shows once its phase reaches its delay, compared in 64 bits: a delay of 0 shows it from its
// birth, one of 4.0 below 0 or less ends it at once, and one near the top of 32 bits keeps it unseen until
// its phase reaches it; the phase then wraps below the delay again, unseen (at the very top it wraps first).
TEST_F(Vt150Forged, ATrailMarksDelayOfAnyValue) {
    Begin();
    struct Case {
        int32_t delay;
        int32_t step; // of its phase
        int updates;  // updates played
        bool alive;   // after them
        bool shown;   // drawn at least once
    };
    const Case cases[] = {
        {0, 1 << 14, 4, true, true},
        {-(4 << 16), 1 << 14, 1, false, false},
        {INT32_MIN, 1 << 14, 1, false, false},
        {INT32_MAX, 16 << 16, 3000, true, false}, // the phase wraps before it reaches the delay
        {INT32_MAX - (16 << 16), 16 << 16, 3000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        AdoptNormal({{vt150::P_K8_TRAIL_DELAY, c.delay}, {vt150::P_K8_TRAIL_ANIM, c.step}});
        ASSERT_EQ(vt150::Param(vt150::P_K8_TRAIL_DELAY), c.delay);
        vt150::CAttack128Trail mark(320 << 16, 240 << 16, 0);
        bool alive = true;
        for (int f = 0; f < c.updates && alive; ++f) {
            alive = mark.Update();
            if (alive) {
                mark.Draw();
            }
        }
        EXPECT_EQ(alive, c.alive);
        EXPECT_EQ(mark.m_blink > 0, c.shown);
    }
    End();
}

// A diver chases at the block's speed of any value, culled by nothing until it dives: at 0 it stands, below
// 0 it backs away from the marker, and one that cannot turn flies on, its place wrapping in 32 bits.
TEST_F(Vt150Forged, ADiversChaseSpeedOfAnyValue) {
    Begin(600, 240);
    // 100 pixels less 16 a frame for 3,000 frames, wrapping in 32 bits.
    constexpr auto kWrappedLeft = static_cast<int32_t>((100u << 16) - 3000u * (16u << 16));
    struct Case {
        int kind; // 512 or 1024
        int32_t speed, turn;
        int32_t angle; // the heading it leaves on
        int32_t x, y;  // after 3,000 updates
    };
    const Case cases[] = {
        {512, 0, 24, 0, 100 << 16, 240 << 16},
        {1024, 0, 24, 2048, 100 << 16, 240 << 16},
        {512, 16 << 16, 0, 2048, kWrappedLeft, 240 << 16},
        {1024, 16 << 16, 0, 2048, kWrappedLeft, 240 << 16},
        {512, -(16 << 16), 0, 0, kWrappedLeft, 240 << 16}, // heading at the marker, backing away from it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " speed " + std::to_string(c.speed));
        const bool first = c.kind == 512;
        AdoptNormal({{first ? vt150::P_F5_SPEED : vt150::P_F10_SPEED, c.speed},
                     {first ? vt150::P_F5_TURN : vt150::P_F10_TURN, c.turn},
                     {first ? vt150::P_F5_FLEE_RANGE : vt150::P_F10_FLEE_RANGE, 0},
                     {vt150::P_F_COOL, -1}}); // it never dives
        ASSERT_EQ(vt150::Param(first ? vt150::P_F5_SPEED : vt150::P_F10_SPEED), c.speed);
        const std::unique_ptr<vt150::CDiver> diver = NewDiver(c.kind, 100 << 16, 240 << 16, c.angle);
        for (int f = 0; f < 3000; ++f) {
            ASSERT_TRUE(diver->Update()) << f;
            ASSERT_EQ(diver->m_mode, 0) << f;
        }
        EXPECT_EQ(diver->m_x, c.x);
        EXPECT_EQ(diver->m_y, c.y);
        list.Clear();
    }
    End();
}

// The lock-on gun's bullets fly at the block's speed of any value, in steps of a pixel: at 0 or below they
// stand where they left (and their gather ends by its frame), and at the greatest they reach their point
// in their first update.
TEST_F(Vt150Forged, ALockOnBulletsSpeedOfAnyValue) {
    Begin(600, 440);
    struct Case {
        int32_t speed;
        int updates;
        bool arrived; // it ended on its point within them
    };
    const Case cases[] = {
        {0, 300, false}, {-(3 << 16), 300, false}, {INT32_MAX, 1, true}, {3 << 16, 300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        AdoptNormal({{vt150::P_K8_BULLET_SPEED, c.speed}, {vt150::P_K8_BULLET_TURN, 0}}); // no spread
        ASSERT_EQ(vt150::Param(vt150::P_K8_BULLET_SPEED), c.speed);
        auto flags = std::make_shared<std::vector<int32_t>>(1, 1);
        vt150::CAttack128Bullet bullet(100 << 16, 100 << 16, AngleOf(400, 200), 500 << 16, 300 << 16, flags,
                                       0, 1);
        bool alive = true;
        for (int f = 0; f < c.updates && alive; ++f) {
            alive = bullet.Update();
            if (c.speed <= 0) {
                ASSERT_EQ(bullet.m_x, 100 << 16);
                ASSERT_EQ(bullet.m_y, 100 << 16);
            }
        }
        EXPECT_EQ(!alive, c.arrived);
        EXPECT_EQ((*flags)[0], c.arrived ? 0 : 1);
        list.Clear();
    }
    End();
}

} // namespace
