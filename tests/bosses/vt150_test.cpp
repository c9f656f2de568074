// vt150 on the forged data directory: its entries load without complaint and every set that hits has a
// centred hit rectangle; each mission loads its own column; every column keeps the table's rules; the
// boss and its parts play on the forged stages, the parts fire their three-way shot, and the boss leaves
// at the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt150.h"
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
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

class Vt150Forged : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), 20, 1515);
    }
    void TearDown() override {
        vlt::mMission.Load(2); // not a mission: the mission state back to plain stages
        UnitStageTest::TearDown();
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
};

TEST_F(Vt150Forged, LoadsItsBlockPaletteAndSetsWithEveryHitRectangleCentred) {
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        vlt::mMission.Load(20);
        vlt::mStageId = 20;
        vlt::mDifficulty = difficulty;
        vlt::gaBasePalette[200] = {};
        vt150::mAttackBits = 0xFF;
        vt150::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(vt150::mAttackBits, 0u);
        EXPECT_NE(vlt::gaBasePalette[200].peRed, 0);
        const std::vector<int32_t> column = forge::Vt150Params(difficulty);
        ASSERT_NO_FATAL_FAILURE(testing_support::ExpectBlockIs(vt150::mUnit, column));
        testing_support::ExpectCentredHitRects(vt150::Resources());
        vt150::Release();
        EXPECT_EQ(vt150::mBossSet, nullptr);
        EXPECT_EQ(vt150::mBlastSets[16], nullptr);
        EXPECT_EQ(vt150::mShot1024Sets[2], nullptr);
        EXPECT_EQ(vt150::mPlanes[vt150::PLANE_6], nullptr);
        EXPECT_EQ(vt150::mParam, nullptr);
    }
}

TEST_F(Vt150Forged, MissionsLoadTheirOwnColumnsAndEveryColumnKeepsTheRules) {
    const std::pair<int, int> missions[] = {{55, forge::VT150_M23}, {58, forge::VT150_M12}};
    for (const auto& [id, column] : missions) {
        SCOPED_TRACE(id);
        vlt::mMission.Load(id);
        vt150::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        const std::vector<int32_t> values = forge::Vt150Params(column);
        ASSERT_NO_FATAL_FAILURE(testing_support::ExpectBlockIs(vt150::mUnit, values));
        vt150::Release();
    }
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

// Outside a script no part is armed: the parts only fire their three-way shot, which earns its bit at
// once; the boss stands still on the first half, faces its heading while no attack runs, and leaves at
// the clear with its parts.
TEST_F(Vt150Forged, PartsFireTheirThreeWayShotAndTheBossLeavesAtTheClear) {
    testing_support::HookRecorder hooks;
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
        testing_support::HookRecorder hooks;
        SeedRandom1(1515);
        StartStage(21, DIFFICULTY_NORMAL);
        vt150::mUnit.mParamStore[vt150::P_ARM_MASK_0] = static_cast<int32_t>(bit);
        vt150::mUnit.mParamStore[vt150::P_ARM_MASK_1] = static_cast<int32_t>(bit);
        vt150::mUnit.mParamStore[vt150::P_OWN_MASK] = 0x40; // a word with no flier bit
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        const int frames =
            PlayAttackToCredit(*boss, vt150::mUnit.mParamStore[vt150::P_ARM_MASK_0], bit, vt150::mAttackBits,
                               bit, vt150::Param(vt150::P_IDLE_LIMIT), 2400);
        EXPECT_GT(frames, 0);
        EXPECT_EQ(vt150::mArmsAttached, 3u);
        EXPECT_EQ(vt150::mArmsBusy, 0u);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
        list.Clear();
        vt150::Release();
        rig.reset();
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
        testing_support::HookRecorder hooks;
        SeedRandom1(1515);
        StartStage(21, DIFFICULTY_NORMAL);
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
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
        list.Clear();
        vt150::Release();
        rig.reset();
    }
}

// Parts armed with each gun kind stand still, fire it without arms, and go back to wandering once the gun
// is finished; a part's gun earns no bit.
TEST_F(Vt150Forged, ArmedPartsFireEveryKindAndWanderAgain) {
    for (int kind = 1; kind <= vt150::GUN_KINDS; ++kind) {
        SCOPED_TRACE(kind);
        testing_support::HookRecorder hooks;
        SeedRandom1(1515);
        StartStage(21, DIFFICULTY_NORMAL);
        vt150::mUnit.mParamStore[vt150::P_IDLE_LIMIT] = 100000;
        vt150::CBoss* boss = NewBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_timer = 1 << 30; // the boss never decides, so never attacks
        auto* part = static_cast<vt150::CMinion*>(boss->Minion(0));
        ASSERT_NE(part, nullptr);
        part->Arm(kind);
        EXPECT_EQ(part->m_state, MS_TRIGGERED);
        ASSERT_NE(part->m_emitter, nullptr);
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
            EXPECT_EQ(part->m_emitter, nullptr);
            Play(2);
            EXPECT_EQ(part->m_state, MS_WANDER);
        }
        EXPECT_EQ(vt150::mAttackBits & 0xFFu, 0u);
        EXPECT_EQ(vt150::mArmsAttached, 3u);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
        list.Clear();
        vt150::Release();
        rig.reset();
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

// A part killed while its lock-on gun's volley flies takes the gun away; the bullets still in flight keep
// the flags they clear alive. A volley of no bullets fires nothing and ends at once.
TEST_F(Vt150Forged, LockOnVolleysOutliveTheirGunAndAnEmptyVolleyEnds) {
    testing_support::HookRecorder hooks;
    StartStage(21, DIFFICULTY_NORMAL);
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 400;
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
    testing_support::HookRecorder hooks;
    StartStage(21, DIFFICULTY_NORMAL);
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
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    vt150::Release();
}

// The edge runner runs one phase an update, on both sides: the update that reaches the edge only flies
// there; the run starts on the next with its first fan and a step along the edge; the update that ends the
// run fires the last fan and leaves the runner on the edge, and flying off starts on the next.
TEST_F(Vt150Forged, TheEdgeRunnerRunsOnePhaseAnUpdate) {
    testing_support::HookRecorder hooks;
    StartStage(21, DIFFICULTY_NORMAL);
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
    auto shots = [this] {
        int n = 0;
        for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
            n += dynamic_cast<vt150::CAttack256Shot*>(list.GetCurrent()) != nullptr;
        }
        return n;
    };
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
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    vt150::Release();
}

// While the kind-4 gun aims home its opening closes down to 14.0 less the reserve and holds there; with no
// reserve it holds in the last cell.
TEST_F(Vt150Forged, TheBeamGunAimingHomeHoldsItsOpeningAtTheReserve) {
    testing_support::HookRecorder hooks;
    StartStage(21, DIFFICULTY_NORMAL);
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
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    list.Clear();
    vt150::Release();
}

// The kind-3 spinner's picture stays inside its sixteen cells, also when its spin lands exactly on 16.0.
TEST_F(Vt150Forged, TheSpinnerStaysInsideItsCells) {
    testing_support::HookRecorder hooks;
    StartStage(21, DIFFICULTY_NORMAL);
    vt150::mUnit.mParamStore[vt150::P_K3_SPIN_STEP] = 1 << 16;
    vt150::mUnit.mParamStore[vt150::P_K3_SPIN_LOOP] = 4 << 16;
    vt150::CAttack4 gun(vt150::SLOT_PART, 320 << 16, 100 << 16);
    while (gun.Update()) {
        ASSERT_LT(gun.m_open >> 16, 16);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    list.Clear();
    vt150::Release();
}

// A script's attack list names the arms' guns, the boss's own attacks and a gun per part; a list ended
// early by -2 leaves the remaining parts unarmed.
TEST_F(Vt150Forged, AScriptsListArmsOnlyThePartsItNames) {
    testing_support::HookRecorder hooks;
    StartStage(21, DIFFICULTY_NORMAL);
    testing_support::StubMission mission;
    SetBossMissionLink(&mission);
    vt150::CBoss* boss = NewBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_GE(boss->MinionCount(), 2);
    const int32_t words[] = {0x01, 0x02, 0x40, 3, -2, 5, 5};
    mission.active = true;
    mission.list = words;
    mission.attackDue = true;
    for (int f = 0; f < 40 && (boss->m_state & BS_ATTACK) == 0; ++f) {
        Play(1);
    }
    ASSERT_NE(boss->m_state & BS_ATTACK, 0u);
    EXPECT_EQ(vt150::mArmsBusy, 3u);
    auto* first = static_cast<vt150::CMinion*>(boss->Minion(0));
    auto* second = static_cast<vt150::CMinion*>(boss->Minion(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_state, MS_TRIGGERED);
    EXPECT_NE(dynamic_cast<vt150::CAttack4*>(first->m_emitter), nullptr);
    if (second) {
        EXPECT_EQ(second->m_emitter, nullptr);
    }
    int guns[2] = {};
    for (list.Begin(vt150::GUN_LAYER); !list.IsEnd(); list.Next()) {
        guns[0] += dynamic_cast<vt150::CAttack1*>(list.GetCurrent()) != nullptr;
        guns[1] += dynamic_cast<vt150::CAttack2*>(list.GetCurrent()) != nullptr;
    }
    EXPECT_EQ(guns[0], 1);
    EXPECT_EQ(guns[1], 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    SetBossMissionLink(nullptr);
    list.Clear();
    vt150::Release();
}

// A script's attack without a list starts nothing, as in the frame: no gun on either arm, no flier, no
// part armed; the boss logs it once.
TEST_F(Vt150Forged, AScriptsAttackWithoutAListStartsNothing) {
    testing_support::HookRecorder hooks;
    StartStage(21, DIFFICULTY_NORMAL);
    testing_support::StubMission mission;
    SetBossMissionLink(&mission);
    vt150::CBoss* boss = NewBoss();
    ASSERT_NE(boss, nullptr);
    mission.active = true;
    mission.attackDue = true;
    for (int f = 0; f < 40 && (boss->m_state & BS_ATTACK) == 0; ++f) {
        Play(1);
    }
    ASSERT_NE(boss->m_state & BS_ATTACK, 0u);
    Play(2);
    int guns = 0;
    for (list.Begin(vt150::GUN_LAYER); !list.IsEnd(); list.Next()) {
        guns += dynamic_cast<vt150::CGun*>(list.GetCurrent()) != nullptr;
    }
    EXPECT_EQ(guns, 0);
    EXPECT_EQ(vt150::mArmsAttached, 3u);
    for (int i = 0; i < boss->MinionCount(); ++i) {
        const auto* part = static_cast<const vt150::CMinion*>(boss->Minion(i));
        EXPECT_TRUE(part == nullptr || part->m_emitter == nullptr) << i;
    }
    int fliers = 0;
    for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
        fliers += dynamic_cast<vt150::CAttack256*>(list.GetCurrent()) != nullptr ||
                  dynamic_cast<vt150::CDiver*>(list.GetCurrent()) != nullptr;
    }
    EXPECT_EQ(fliers, 0);
    EXPECT_EQ(Errors().size(), 1u);
    SetBossMissionLink(nullptr);
    list.Clear();
    vt150::Release();
}

} // namespace
