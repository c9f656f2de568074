// The units fought through whole stages, one row of a table for each stage of a unit.
//
// StageFightTest plays a stage of its unit in the play scene's order on its forged field: the unit loaded
// for NORMAL with its colours, its boss made, a scripted marker that claims a pocket, every attack forced in
// turn until it has earned its bit, free play, a bomb, the clear and the release, and the unit's group of
// the saved attack bits holding what was earned, all without a logged error. A row's hooks add the checks
// of what only its unit has.
//
// WholeGameFightTest plays a new game of the stage (or mission) on the headless backend through tools/sim,
// the marker circling its start territory: the attacks the stage chooses from come, and nothing is logged
// but a mission script's own trace.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"
#include "bosses/unit_state.h"
#include "bosses/vt010_attacks.h"
#include "bosses/vt010_unit.h"
#include "bosses/vt020.h"
#include "bosses/vt020_unit.h"
#include "bosses/vt040.h"
#include "bosses/vt040_unit.h"
#include "bosses/vt050.h"
#include "bosses/vt050_attacks.h"
#include "bosses/vt050_unit.h"
#include "bosses/vt060.h"
#include "bosses/vt060_attacks.h"
#include "bosses/vt060_unit.h"
#include "bosses/vt080.h"
#include "bosses/vt080_unit.h"
#include "bosses/vt090.h"
#include "bosses/vt090_unit.h"
#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_unit.h"
#include "bosses/vt110.h"
#include "bosses/vt110_unit.h"
#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"
#include "bosses/vt130.h"
#include "bosses/vt130_unit.h"
#include "bosses/vt140_attacks.h"
#include "bosses/vt140_unit.h"
#include "bosses/vt150.h"
#include "bosses/vt150_unit.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/support/capture_rig.h"
#include "tests/support/circling_script.h"
#include "tests/support/game_data.h"
#include "tests/support/recipe_data.h"
#include "tests/support/scene_session.h"
#include "tests/support/unit_fight.h"
#include "tests/support/unit_roster.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tests/support/work_dir.h"
#include "tools/forge/recipes.h"
#include "tools/sim/demo_recordings.h"
#include "tools/sim/simulator.h"

namespace {

using testing_support::kRoster;
using testing_support::RecipeDataDir;
using testing_support::UnitFight;

// ---------------------------------------------------------------------------------------------------------
// Fights in the play scene's order.

class StageFightTest;
using FightHook = void (*)(StageFightTest&, CBossFrame&);

// An attack forced through the mask and the bits it must earn (none: it must end).
struct Forced {
    uint32_t mask;
    uint32_t earns;
};

struct StageFight {
    const char* name;
    int row; // of gaBossUnit
    int stage;
    uint32_t seed;
    uint32_t seed2 = 99;
    const std::filesystem::path& (*data)() = testing_support::GameDataDir;
    // The marker's start square and the boss's start point.
    RECT start = {304, 224, 336, 256};
    int32_t bossX = 520;
    int32_t bossY = 100;
    // A palette entry of the unit's colours, and a colour of it that its load makes non-zero.
    int paletteEntry = 192;
    uint8_t PALETTEENTRY::*colour = &PALETTEENTRY::peBlue;
    const UnitResources& (*centredHits)() = nullptr; // sets whose hit rectangles must be centred
    int minions = -1;                                // the boss's minions; -1: not checked
    int minionParam = -1;                            // or the field of the block that counts them
    bool pocket = true;                              // a pocket cut off the start before the attacks
    bool unitPixels = false;                         // the boss and the minions draw in the unit's colours

    // The attacks forced in turn. By idle: the boss made ready by its idle count (of field idleParam) with
    // the mask as override; else put in its wind-up with the mask set by setMask (field 0 by default).
    std::vector<Forced> forced = {};
    bool byIdle = false;
    int idleParam = 0;
    int waitLimit = 2000; // frames the boss gets to wander again
    int earnLimit = 3000; // frames an attack gets to earn its bits
    bool clearEarnedFirst = true;
    bool hitDisplayOnLast = false;     // the hit display shown through the last forced attack
    bool maskOffOnceAttacking = false; // the override taken back once the attack runs
    void (*setMask)(BossUnitState&, uint32_t mask, size_t step) = nullptr;
    FightHook forceAll = nullptr; // a forcing of the unit's own instead of forced
    FightHook afterBoss = nullptr;
    FightHook afterForcing = nullptr;

    int freeFrames = 0;             // free play, the override taken back
    bool freeMarkerChecked = true;  // the marker must stay up through it
    int32_t bomb = 0;               // the erase state of a bomb before the clear (0: none)
    int clearFrames = 300;          // the clear with its erase
    FightHook afterClear = nullptr; // before the release
    void (*afterRelease)() = nullptr;

    // The unit's group of the saved attack bits: mWord[word] >> shift, of width; the bits earned must hold
    // required (exactly, or at least) and alsoEarned when that is set.
    int word;
    int shift;
    uint32_t width;
    uint32_t required;
    bool exact = false;
    uint32_t alsoEarned = 0;
};

void PrintTo(const StageFight& fight, std::ostream* os) {
    *os << fight.name;
}

class StageFightTest : public testing_support::UnitStageTest, public testing::WithParamInterface<StageFight> {
public:
    using UnitStageTest::Errors;
    using UnitStageTest::Frame;
    using UnitStageTest::list;
    using UnitStageTest::log;
    using UnitStageTest::rig;
    using UnitStageTest::Wandering;

protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        const StageFight& fight = GetParam();
        ASSERT_FALSE(fight.data().empty());
        EnterStage(fight.data(), fight.stage, fight.seed);
        SeedRandom2(fight.seed2);
    }
    void TearDown() override {
        vlt::mMission.Load(GetParam().stage); // not a mission: the mission state back to plain stages
        UnitStageTest::TearDown();
    }

    void SetMask(uint32_t mask, size_t step) {
        const StageFight& fight = GetParam();
        if (fight.setMask) {
            fight.setMask(*kRoster[fight.row].unit, mask, step);
        } else {
            kRoster[fight.row].unit->mParamStore[0] = static_cast<int32_t>(mask);
        }
    }

    // Each of the row's attacks from a wind-up, until it has earned its bits.
    void ForceByWindUp(CBossFrame& boss) {
        const StageFight& fight = GetParam();
        BossUnitState& unit = *kRoster[fight.row].unit;
        uint32_t& settings = vlt::mSystemData.mSettings;
        for (size_t i = 0; i < fight.forced.size(); ++i) {
            const Forced& step = fight.forced[i];
            SCOPED_TRACE(step.mask);
            for (int f = 0; f < fight.waitLimit && !Wandering(&boss.m_state); ++f) {
                Frame();
            }
            ASSERT_TRUE(Wandering(&boss.m_state));
            if (fight.clearEarnedFirst) {
                unit.mAttackBits &= ~step.earns;
            }
            SetMask(step.mask, i);
            boss.m_state = BS_WINDUP;
            boss.m_timer = 1;
            if (fight.hitDisplayOnLast) {
                settings = CFG_HIT_DISP.Set(settings, i + 1 == fight.forced.size());
            }
            if (fight.maskOffOnceAttacking) {
                Frame();
                Frame();
                ASSERT_NE(boss.m_state & BS_ATTACK, 0u);
                SetMask(0, i);
            }
            const auto done = [&] {
                return step.earns ? (unit.mAttackBits & step.earns) == step.earns
                                  : (boss.m_state & BS_ATTACKING) == 0;
            };
            int f = 0;
            while (f < fight.earnLimit && !done()) {
                Frame();
                ++f;
            }
            EXPECT_TRUE(done()) << "after " << f << " frames";
            ASSERT_TRUE(log.empty()) << log.front();
        }
        if (fight.hitDisplayOnLast) {
            settings = CFG_HIT_DISP.Set(settings, 0);
        }
    }

    // Each of the row's attacks from the boss's idle count, until it has earned its bits.
    void ForceByIdle(CBossFrame& boss) {
        const StageFight& fight = GetParam();
        BossUnitState& unit = *kRoster[fight.row].unit;
        for (const Forced& step : fight.forced) {
            SCOPED_TRACE(step.mask);
            if (fight.clearEarnedFirst) {
                unit.mAttackBits &= ~step.earns;
            }
            EXPECT_GT(PlayAttackToCredit(boss, unit.mParamStore[0], step.mask, unit.mAttackBits, step.earns,
                                         UnitParam(unit, fight.idleParam), fight.earnLimit),
                      0);
            ASSERT_TRUE(log.empty()) << log.front();
        }
    }
};

// The first boss frame of type T in the boss layer.
template <class T> T* BossOfType(TaskList& list) {
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        if (auto* boss = dynamic_cast<T*>(list.GetCurrent())) {
            return boss;
        }
    }
    return nullptr;
}

int ShotsLeft(TaskList& list) {
    int left = 0;
    for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
        ++left;
    }
    return left;
}

// The unit's extras.

// The unit's own live boss is the one fought.
template <auto& live> void LiveBossIs(StageFightTest&, CBossFrame& frame) {
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live, &frame);
}

void Vt020Boss(StageFightTest& t, CBossFrame& frame) {
    ASSERT_NO_FATAL_FAILURE(LiveBossIs<vt020::mBoss>(t, frame));
    EXPECT_EQ(vt020::mBoss->Orbs() != nullptr, GetStageRecord(vlt::mStageId)->mEx == 1);
}
void Vt020Forcing(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt020::mArmMode == vt020::ARM_FLYING, false); // the recall brought it home
}
void Vt020Clear(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt020::mBoss, nullptr);
    EXPECT_EQ(vt020::mOrbPair, nullptr);
}

void Vt040Forcing(StageFightTest&, CBossFrame&) {
    vt040::CBoss* boss = vt040::mBoss;
    ASSERT_NE(boss, nullptr);
    // Every segment is back on the body.
    for (uint8_t detached : vt040::mBodyDetached) {
        EXPECT_EQ(detached, 0);
    }
    // The options of the half have arrived by now, with their bit.
    const bool first = vlt::mStageId == 18;
    const int32_t optionFrame = vt040::Param(first ? vt040::P_OPTION_FRAME : vt040::P_OPTION_FRAME_1);
    if (boss->m_fightFrame > optionFrame) {
        EXPECT_GE(boss->m_optionCount, first ? 2 : 1);
        EXPECT_NE(vt040::mAttackBits & vt040::OPTION_BIT, 0u);
    }
}
void Vt040Clear(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt040::mBoss, nullptr);
}

void Vt050Forcing(StageFightTest&, CBossFrame&) {
    // The darkness has given its colours back.
    for (int i = 192; i < 256; ++i) {
        if (vt050::IsDarkenedEntry(i)) {
            EXPECT_EQ(vlt::gaPalette[i].peRed, vlt::gaBasePalette[i].peRed) << i;
        }
    }
}
void Vt050Clear(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt050::mBoss, nullptr);
}

void Vt060Clear(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt060::mBoss, nullptr);
}

// The boss, its bullets, walkers and eggs (or sparks) gone at the clear.
void Vt080Clear(StageFightTest& t, CBossFrame&) {
    EXPECT_EQ(BossOfType<vt080::CBoss>(t.list), nullptr);
    EXPECT_EQ(ShotsLeft(t.list), 0);
}
void Vt110Clear(StageFightTest& t, CBossFrame&) {
    EXPECT_EQ(BossOfType<vt110::CBoss>(t.list), nullptr);
    EXPECT_EQ(ShotsLeft(t.list), 0);
}

void Vt090Forcing(StageFightTest&, CBossFrame&) {
    EXPECT_GE(vt090::mRingAttacks, 1);
    ASSERT_NE(vt090::mBoss, nullptr);
    EXPECT_EQ(vt090::mBoss->m_wanderSpeed,
              vt090::BOSS_START_SPEED - 1); // halved and doubled back (odd speed)
}
void Vt090Clear(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt090::mBoss, nullptr);
}

void Vt100Forcing(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt100::mPodCount, vt100::POD_COUNT_FIRST + vt100::POD_COUNT_STEP);
}
void Vt100Clear(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt100::mPool, nullptr);
}

void Vt10bRelease() {
    EXPECT_EQ(vt10b::mBossSprites, nullptr);
}

// Choice bit 4 starts one of the two beam attacks: it is forced until both are earned, with the hit display
// on every other time.
void Vt130Forcing(StageFightTest& t, CBossFrame& frame) {
    ASSERT_NE(vt130::mBoss, nullptr);
    vt130::CBoss* boss = vt130::mBoss;
    EXPECT_EQ(boss, &frame);
    int32_t* mask = &vt130::mUnit.mParamStore[vt130::P_ATTACK_MASK];
    uint32_t earned = 0;
    const struct {
        uint32_t choose, earn;
    } steps[] = {{0x01, 0x01}, {0x02, 0x02}, {0x04, 0x0C}, {0x08, 0x10}, {0x10, 0x20}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.choose);
        for (int tries = 0; tries < 8 && (earned & step.earn) != step.earn; ++tries) {
            for (int f = 0; f < 3000 && !t.Wandering(vt130::mBossState); ++f) {
                t.Frame();
            }
            ASSERT_TRUE(t.Wandering(vt130::mBossState));
            const uint32_t before = vt130::mAttackBits;
            *mask = static_cast<int32_t>(step.choose);
            boss->m_state = BS_WINDUP;
            boss->m_timer = 1;
            vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, tries % 2 == 1);
            int f = 0;
            while (f < 4000 && (vt130::mAttackBits & step.earn & ~before) == 0) {
                t.Frame();
                ++f;
            }
            EXPECT_NE(vt130::mAttackBits & step.earn & ~before, 0u) << "after " << f << " frames";
            earned |= vt130::mAttackBits & step.earn;
            vt130::mAttackBits &= ~step.earn;
            ASSERT_TRUE(t.log.empty()) << t.log.front();
        }
        EXPECT_EQ(earned & step.earn, step.earn);
    }
    vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, 0);
    EXPECT_EQ(vlt::mSpeedBoost, 0); // the rings gave the marker back
    EXPECT_EQ(vlt::mMarkerLarge, 0);
    vt130::mAttackBits = earned;
}
void Vt130Clear(StageFightTest&, CBossFrame&) {
    EXPECT_EQ(vt130::mBoss, nullptr);
}
void Vt130Release() {
    EXPECT_EQ(vt130::mHeadSprites, nullptr);
}

// A gun kind on both arms, with one of the boss's own attacks beside it; 0 takes every override back.
void Vt150Mask(BossUnitState& unit, uint32_t mask, size_t step) {
    const uint32_t own[] = {0x01, 0x02, 0x04, 0x08};
    int32_t* params = unit.mParamStore.data();
    params[vt150::P_ARM_MASK_0] = static_cast<int32_t>(mask);
    params[vt150::P_ARM_MASK_1] = static_cast<int32_t>(mask);
    params[vt150::P_OWN_MASK] = mask == 0 ? 0 : static_cast<int32_t>(own[step % 4]);
}
void Vt150Boss(StageFightTest& t, CBossFrame& frame) {
    auto* boss = BossOfType<vt150::CBoss>(t.list);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss, &frame);
    EXPECT_EQ(boss->m_secondHalf, 1);
}
void Vt150Release() {
    EXPECT_EQ(vt150::mBossSet, nullptr);
}

// The stages, the parameter blocks and the unit's art forged once into a temporary data directory.
const std::filesystem::path& Vt020DataDir() {
    return RecipeDataDir(
        "vt020", {forge::RegisterStageRecipes, forge::RegisterMissionRecipes, forge::RegisterVt020Recipes});
}
const std::filesystem::path& Vt090DataDir() {
    return RecipeDataDir(
        "vt090", {forge::RegisterStageRecipes, forge::RegisterMissionRecipes, forge::RegisterVt090Recipes});
}

std::vector<Forced> EachBit(uint32_t count) {
    std::vector<Forced> forced = {};
    for (uint32_t bit = 0; bit < count; ++bit) {
        forced.push_back({1u << bit, 1u << bit});
    }
    return forced;
}

StageFight Vt020Half(const char* name, int stage) {
    // Every attack, the throw first and again last (the second one is the recall).
    std::vector<Forced> forced = EachBit(9);
    forced.push_back({1, 1});
    return {.name = name,
            .row = 1,
            .stage = stage,
            .seed = static_cast<uint32_t>(stage) * 7919u + 3,
            .data = Vt020DataDir,
            .minionParam = vt020::P_MINIONS,
            .unitPixels = true,
            .forced = forced,
            .afterBoss = Vt020Boss,
            .afterForcing = Vt020Forcing,
            .freeFrames = 3600,
            .clearFrames = 600,
            .afterClear = Vt020Clear,
            .word = 0,
            .shift = 8,
            .width = 0x3FF,
            .required = 0x1FF};
}

// The attacks of a half forced in turn on a boss that starts from the bottom's square: no pocket and no
// free play; then a bomb's erase turns every bullet into chips before the clear.
StageFight Vt040Half(const char* name, int stage, std::vector<Forced> forced) {
    return {.name = name,
            .row = 3,
            .stage = stage,
            .seed = 4040u + static_cast<uint32_t>(stage),
            .seed2 = 0,
            .start = {296, 400, 344, 440},
            .bossX = 400,
            .bossY = 200,
            .paletteEntry = 200,
            .colour = &PALETTEENTRY::peGreen,
            .pocket = false,
            .forced = forced,
            .earnLimit = 1500,
            .clearEarnedFirst = false,
            .afterForcing = Vt040Forcing,
            .bomb = ERASE_RUNNING,
            .clearFrames = 120,
            .afterClear = Vt040Clear,
            .word = 1,
            .shift = 0,
            .width = 0xFFF,
            .required = 0xC00}; // the options arrived and a minion fired
}

StageFight Vt080Half(const char* name, int stage) {
    return {.name = name,
            .row = vt080::UNIT_ROW,
            .stage = stage,
            .seed = static_cast<uint32_t>(stage) * 7919u + 3,
            .colour = &PALETTEENTRY::peGreen,
            .minions = vt080::MINION_COUNT,
            .unitPixels = true,
            .forced = {{vt080::ATTACK_SPRAY, vt080::ATTACK_SPRAY},
                       {vt080::ATTACK_SHELLS, vt080::ATTACK_SHELLS},
                       {vt080::ATTACK_FANS, vt080::ATTACK_FANS},
                       {vt080::ATTACK_WALKER, vt080::ATTACK_WALKER}},
            .byIdle = true,
            .idleParam = vt080::P_IDLE_LIMIT,
            .freeFrames = 1200,
            .afterClear = Vt080Clear,
            .word = 2,
            .shift = 8,
            .width = 0xF,
            .required = 0xF,
            .exact = true};
}

StageFight Vt110Half(const char* name, int stage) {
    std::vector<Forced> forced = {};
    for (uint32_t bit = vt110::ATTACK_SWING; bit <= vt110::ATTACK_SATELLITE_VOLLEYS; bit <<= 1) {
        forced.push_back({bit, bit});
    }
    return {.name = name,
            .row = vt110::UNIT_ROW,
            .stage = stage,
            .seed = static_cast<uint32_t>(stage) * 7919u + 3,
            .colour = &PALETTEENTRY::peGreen,
            .minions = vt110::MINION_COUNT,
            .unitPixels = true,
            .forced = forced,
            .byIdle = true,
            .idleParam = vt110::P_IDLE_LIMIT,
            .freeFrames = 1200,
            .afterClear = Vt110Clear,
            .word = 3,
            .shift = 0,
            .width = 0xFF,
            .required = 0x7F};
}

const StageFight kStageFights[] = {
    Vt020Half("vt020_stage8", 8),
    Vt020Half("vt020_stage9", 9), // the second half, with the orbs
    Vt040Half("vt040_stage18", 18, {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 16}, {32, 32}}),
    Vt040Half("vt040_stage19", 19, {{128, 128}, {256, 256}, {512, 512}, {64, 64}}),
    // Each attack earns its own bit, which is not its mask bit.
    {.name = "vt050_stage14",
     .row = vt050::UNIT_ROW,
     .stage = 14,
     .seed = 14 * 7919u + 3,
     .minions = vt050::MINION_COUNT,
     .unitPixels = true,
     .forced = {{1, vt050::EARN_FORMATION},
                {2, vt050::EARN_SPRAY},
                {4, vt050::EARN_CAGE},
                {8, vt050::EARN_DARKNESS},
                {16, vt050::EARN_CANNONS}},
     .byIdle = true,
     .idleParam = vt050::P_IDLE_LIMIT,
     .afterBoss = LiveBossIs<vt050::mBoss>,
     .afterForcing = Vt050Forcing,
     .freeFrames = 1800,
     .afterClear = Vt050Clear,
     .word = 1,
     .shift = 12,
     .width = 0x3F,
     .required = 0x1F},
    {.name = "vt060_stage6",
     .row = vt060::UNIT_ROW,
     .stage = 6,
     .seed = 6 * 7919u + 3,
     .colour = &PALETTEENTRY::peRed,
     .centredHits = vt060::Resources,
     .minionParam = vt060::P_MINIONS,
     .unitPixels = true,
     .forced = EachBit(vt060::ATTACK_ROW_COUNT),
     .byIdle = true,
     .idleParam = vt060::P_IDLE_LIMIT,
     .afterBoss = LiveBossIs<vt060::mBoss>,
     .freeFrames = 1800,
     .afterClear = Vt060Clear,
     .word = 1,
     .shift = 18,
     .width = 0xFF,
     .required = 0x7F},
    Vt080Half("vt080_stage24", 24),
    Vt080Half("vt080_stage25", 25),
    // The freeze earns nothing, so it is followed until the boss walks again; the override is taken back
    // as soon as each attack runs.
    {.name = "vt090_stage10",
     .row = vt090::UNIT_ROW,
     .stage = 10,
     .seed = 90210,
     .data = Vt090DataDir,
     .minionParam = vt090::P_MINIONS,
     .unitPixels = true,
     .forced = {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 16}, {32, 64}, {64, 128}, {128, 0}},
     .maskOffOnceAttacking = true,
     .afterBoss = LiveBossIs<vt090::mBoss>,
     .afterForcing = Vt090Forcing,
     .freeFrames = 1800,
     .clearFrames = 400,
     .afterClear = Vt090Clear,
     .word = 2,
     .shift = 12,
     .width = 0xFF,
     .required = 0xDF}, // everything but the EX squares' bit
    {.name = "vt100_stage29",
     .row = vt100::UNIT_ROW,
     .stage = 29,
     .seed = 29 * 7919u + 3,
     .minions = vt100::MINION_COUNT,
     .unitPixels = true,
     .forced = EachBit(vt100::ATTACK_ROW_COUNT),
     .byIdle = true,
     .idleParam = vt100::P_IDLE_LIMIT,
     .earnLimit = 2000,
     .afterForcing = Vt100Forcing,
     .freeFrames = 1800,
     .afterClear = Vt100Clear,
     .word = 2,
     .shift = 20,
     .width = 0x1FF,
     .required = 0xFF},
    // Every attack, then all six at once with the hit display on; the minions fire in free play.
    {.name = "vt10b_stage32",
     .row = vt10b::UNIT_ROW,
     .stage = 32,
     .seed = 4242,
     .bossX = 480,
     .bossY = 120,
     .paletteEntry = 240,
     .minions = 8,
     .forced =
         {{0x01, 0x01}, {0x02, 0x02}, {0x04, 0x04}, {0x08, 0x08}, {0x10, 0x10}, {0x20, 0x20}, {0x3F, 0x3F}},
     .waitLimit = 3000,
     .earnLimit = 4000,
     .hitDisplayOnLast = true,
     .freeFrames = 2400,
     .freeMarkerChecked = false,
     .bomb = 1,
     .clearFrames = 400,
     .afterRelease = Vt10bRelease,
     .word = 4,
     .shift = 12,
     .width = 0x7F,
     .required = 0x3F,
     .alsoEarned = vt10b::MINION_SHOT_BIT},
    Vt110Half("vt110_stage22", 22),
    Vt110Half("vt110_stage23", 23),
    {.name = "vt130_stage28",
     .row = vt130::UNIT_ROW,
     .stage = 28,
     .seed = 1313,
     .paletteEntry = 200,
     .colour = &PALETTEENTRY::peRed,
     .centredHits = vt130::Resources,
     .minionParam = vt130::P_MINIONS,
     .forceAll = Vt130Forcing,
     .freeFrames = 2400,
     .freeMarkerChecked = false,
     .bomb = 1,
     .clearFrames = 400,
     .afterClear = Vt130Clear,
     .afterRelease = Vt130Release,
     .word = 3,
     .shift = 13,
     .width = 0x7F,
     .required = 0x3F,
     .alsoEarned = vt130::EARN_MINION_SHOT},
    // Every gun kind on both arms in turn (with two kinds only the arm that comes back last earns its
    // bit), with one of the boss's own attacks beside it, on the second half.
    {.name = "vt150_stage21",
     .row = vt150::UNIT_ROW,
     .stage = 21,
     .seed = 1550,
     .paletteEntry = 200,
     .forced = EachBit(vt150::GUN_KINDS),
     .waitLimit = 3000,
     .hitDisplayOnLast = true,
     .setMask = Vt150Mask,
     .afterBoss = Vt150Boss,
     .freeFrames = 900,
     .freeMarkerChecked = false,
     .bomb = 1,
     .afterRelease = Vt150Release,
     .word = 4,
     .shift = 0,
     .width = 0xFFF,
     .required = 0xFF,
     .alsoEarned = vt150::ATTACK_PART_SHOT},
};

TEST_P(StageFightTest, EveryAttackEarnsItsBitAndTheClearCommitsThem) {
    const StageFight& fight = GetParam();
    const testing_support::RosterUnit& roster = kRoster[fight.row];
    BossUnitState& unit = *roster.unit;
    const StageRecord* stage = GetStageRecord(fight.stage);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, fight.row);
    EXPECT_EQ(gaBossUnit[fight.row].CreateBoss, roster.createBoss);

    // The stage's forged field and picture, the marker on its start square.
    rig = std::make_unique<testing_support::CaptureRig>();
    ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
    ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
    ComposeField();
    rig->Begin(fight.start);
    vlt::mBossX = fight.bossX << 16;
    vlt::mBossY = fight.bossY << 16;

    vlt::gaBasePalette[fight.paletteEntry] = {};
    roster.load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[fight.paletteEntry].*fight.colour, 0); // the unit's colours arrived
    if (fight.centredHits) {
        testing_support::ExpectCentredHitRects(fight.centredHits());
    }
    roster.createBoss(&list);
    list.Flush();
    ASSERT_NE(unit.mBossState, nullptr);
    CBossFrame* boss = testing_support::LiveBossOf(list, unit);
    ASSERT_NE(boss, nullptr);
    if (fight.minions >= 0 || fight.minionParam >= 0) {
        EXPECT_EQ(boss->MinionCount(),
                  fight.minions >= 0 ? fight.minions : UnitParam(unit, fight.minionParam));
    }
    if (fight.afterBoss) {
        ASSERT_NO_FATAL_FAILURE(fight.afterBoss(*this, *boss));
    }

    if (fight.pocket) {
        // A pocket off the start's left side, cut before the boss has begun to attack.
        ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
        EXPECT_EQ(vlt::mCaptureCount, 1);
        Frame();
        if (fight.unitPixels) {
            EXPECT_GT(UnitPixels(), 1000);
        }
    }

    if (fight.forceAll) {
        ASSERT_NO_FATAL_FAILURE(fight.forceAll(*this, *boss));
    } else if (fight.byIdle) {
        ASSERT_NO_FATAL_FAILURE(ForceByIdle(*boss));
    } else {
        ASSERT_NO_FATAL_FAILURE(ForceByWindUp(*boss));
    }
    if (fight.afterForcing) {
        ASSERT_NO_FATAL_FAILURE(fight.afterForcing(*this, *boss));
    }

    // Free play: the boss chooses for itself.
    if (fight.freeFrames > 0) {
        SetMask(0, 0);
        if (fight.freeMarkerChecked) {
            ASSERT_TRUE(PlayFree(fight.freeFrames));
        } else {
            for (int f = 0; f < fight.freeFrames; ++f) {
                Frame();
            }
        }
        EXPECT_TRUE(log.empty()) << log.front();
    }

    // A bomb while everything flies: the shots turn into chips.
    if (fight.bomb) {
        vlt::mEraseState = fight.bomb;
        Frame();
        vlt::mEraseState = 0;
    }

    // The clear: the boss leaves, its bullets turn into chips, and the release records what was earned.
    PlayClear(fight.clearFrames);
    EXPECT_EQ(unit.mBossState, nullptr);
    if (fight.afterClear) {
        fight.afterClear(*this, *boss);
    }
    const uint32_t earned = unit.mAttackBits;
    list.Clear();
    roster.release();
    EXPECT_EQ(unit.mParam, nullptr);
    if (fight.afterRelease) {
        fight.afterRelease();
    }
    EXPECT_EQ((vlt::mAttackBits.mWord[fight.word] >> fight.shift) & fight.width, earned & fight.width);
    if (fight.exact) {
        EXPECT_EQ(earned, fight.required);
    } else {
        EXPECT_EQ(earned & fight.required, fight.required) << std::hex << earned;
    }
    if (fight.alsoEarned) {
        EXPECT_NE(earned & fight.alsoEarned, 0u);
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

INSTANTIATE_TEST_SUITE_P(Units, StageFightTest, testing::ValuesIn(kStageFights),
                         [](const testing::TestParamInfo<StageFight>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------------
// Whole games through tools/sim.

// The mask bits of the running attacks of the attack layer, by unit.
uint32_t Vt010Attack(CTask* task) {
    if (dynamic_cast<vt010::CAttack0*>(task)) {
        return vt010::ATTACK_BEAM_HOMING;
    }
    if (auto* fan = dynamic_cast<vt010::CAttack1*>(task)) {
        return fan->m_mode == 1 ? vt010::ATTACK_FAN_HOMING : vt010::ATTACK_FAN_SIDES;
    }
    return dynamic_cast<vt010::CAttack2*>(task)   ? vt010::ATTACK_BEAM_SIDES
           : dynamic_cast<vt010::CAttack4*>(task) ? vt010::ATTACK_DRUMS
           : dynamic_cast<vt010::CAttack5*>(task) ? vt010::ATTACK_RING
           : dynamic_cast<vt010::CAttack6*>(task) ? vt010::ATTACK_HELD_VOLLEY
                                                  : 0u;
}
uint32_t Vt120Attack(CTask* task) {
    return dynamic_cast<vt120::CAttack1*>(task)    ? vt120::ATTACK_RINGS
           : dynamic_cast<vt120::CAttack2*>(task)  ? vt120::ATTACK_BEAMS
           : dynamic_cast<vt120::CAttack4*>(task)  ? vt120::ATTACK_PELLETS
           : dynamic_cast<vt120::CAttack8*>(task)  ? vt120::ATTACK_MISSILES
           : dynamic_cast<vt120::CAttack16*>(task) ? vt120::ATTACK_SWEEP
                                                   : 0u;
}
uint32_t Vt140Attack(CTask* task) {
    return dynamic_cast<vt140::CAttack1*>(task)   ? vt140::ATTACK_CRAWLERS
           : dynamic_cast<vt140::CAttack2*>(task) ? vt140::ATTACK_BOUNCE
           : dynamic_cast<vt140::CAttack4*>(task) ? vt140::ATTACK_MISSILES
           : dynamic_cast<vt140::CAttack8*>(task) ? vt140::ATTACK_BARS
                                                  : 0u;
}

struct WholeGame {
    const char* name;
    int row;
    int32_t stageId;
    int32_t gameKind;
    int64_t frames;          // long enough for every attack the stage chooses from, on the circling script
    int64_t circleUntil = 0; // the script's end (0: the last frame), standing still after it
    int32_t rest = 0;        // the stock the settings file starts with (0: no settings file)
    int32_t keepStock = 0;   // the marker's stock kept up to this (0: not)
    uint32_t (*attack)(CTask*) = nullptr;
    uint32_t attacks = 0;      // the attacks that must all come, and no other (0: see minAttacks)
    int minAttacks = 0;        // or at least this many of them
    bool stillFighting = true; // neither a game over nor a time over at the end, every frame run
    bool eventTraceOnly =
        false; // the log may hold the mission script's trace ("<n> frame:..."), nothing else
};

void PrintTo(const WholeGame& game, std::ostream* os) {
    *os << game.name;
}

class WholeGameFightTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                              std::filesystem::copy_options::recursive);
    }

    // Writes the game's settings file into the data copy: the difficulty and the stock at the start.
    void UseSettings(int32_t difficulty, int32_t rest) {
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(Dir() / "data");
        ResetSystemData();
        uint32_t& s = vlt::mSystemData.mSettings;
        s = CFG_DIFFICULTY.Set(s, static_cast<uint32_t>(difficulty));
        s = CFG_REST.Set(s, static_cast<uint32_t>(rest));
        // Stock above 3 is offered once enough hours have been played; the file says so.
        vlt::mSystemData.mUnlocks = UNLOCK_REST_LIMIT.Set(vlt::mSystemData.mUnlocks, 5);
        SaveSystemData();
        std::filesystem::current_path(old);
    }

    UnitFight Play(sim::SimOptions options, int row, uint32_t (*attack)(CTask*), int32_t keepStock = 0) {
        options.dataDir = (Dir() / "data").string();
        return testing_support::RunUnitFight(options, *kRoster[row].unit, attack, keepStock);
    }
};

class WholeGameTableTest : public WholeGameFightTest, public testing::WithParamInterface<WholeGame> {};

constexpr uint32_t kVt010FirstHalf = 0x3F; // the held volley is the second half's
constexpr uint32_t kVt010All = 0x7F;

// Both halves of the drum serpent's stage and its two missions (M02 graze, M13 shut the drums in; their ids
// are gaMissionOrder[1] and [12]), on NORMAL with the largest stock the settings offer: the second half
// chooses among all seven attacks, its marker kept in stock. vt10b's stage and mission for fifty seconds; the
// tank's and the snake's first stages until they have attacked.
const WholeGame kWholeGames[] = {
    {"vt010_stage0", 0, 0, GK_NORMAL, 8100, 0, 5, 0, Vt010Attack, kVt010FirstHalf},
    {"vt010_stage1", 0, 1, GK_NORMAL, 14000, 0, 5, 3, Vt010Attack, kVt010All},
    {"vt010_missionM13", 0, 63, GK_MISSION, 7000, 0, 5, 0, Vt010Attack, kVt010All},
    {"vt010_missionM02", 0, 40, GK_MISSION, 13500, 0, 5, 0, Vt010Attack, kVt010All},
    {"vt10b_stage32", 15, 32, GK_NORMAL, 3000, 861, 0, 0, nullptr, 0, 0, true, true},
    {"vt10b_missionM27", 15, 64, GK_MISSION, 3000, 861, 0, 0, nullptr, 0, 0, true, true},
    {"vt120_stage12", vt120::UNIT_ROW, 12, GK_NORMAL, 2500, 0, 0, 0, Vt120Attack, 0, 1, false},
    {"vt140_stage26", vt140::UNIT_ROW, 26, GK_NORMAL, 2500, 0, 0, 0, Vt140Attack, 0, 1, false},
};

TEST_P(WholeGameTableTest, TheStagesAttacksComeWithoutALoggedError) {
    const WholeGame& game = GetParam();
    ASSERT_EQ(gaStageTable[game.stageId].mBossUnit, game.row);
    if (game.rest > 0) {
        UseSettings(DIFFICULTY_NORMAL, game.rest);
    }
    sim::SimOptions options;
    options.stageId = game.stageId;
    options.gameKind = game.gameKind;
    options.frames = game.frames;
    std::string error;
    ASSERT_TRUE(options.script.Parse(
        testing_support::CirclingScript(game.circleUntil ? game.circleUntil : game.frames), error))
        << error;
    const UnitFight fight = Play(options, game.row, game.attack, game.keepStock);
    EXPECT_EQ(fight.result.exitCode, 0);
    if (game.eventTraceOnly) {
        for (const std::string& line : fight.result.log) {
            EXPECT_EQ(line.rfind('<', 0), 0u) << line;
        }
    } else {
        EXPECT_TRUE(fight.result.log.empty()) << fight.result.log.front();
    }
    EXPECT_TRUE(fight.bossSeen);
    if (game.attacks) {
        EXPECT_EQ(fight.attacksSeen, game.attacks) << std::hex << fight.attacksSeen;
    }
    EXPECT_GE(std::popcount(fight.attacksSeen), game.minAttacks) << std::hex << fight.attacksSeen;
    if (game.stillFighting) {
        EXPECT_EQ(fight.result.framesRun, game.frames);
        EXPECT_EQ(fight.exitSeen, GE_PLAYING);
    }
}

INSTANTIATE_TEST_SUITE_P(Units, WholeGameTableTest, testing::ValuesIn(kWholeGames),
                         [](const testing::TestParamInfo<WholeGame>& info) { return info.param.name; });

// The attacks the serpent's marker survived up to a clear are committed into the unit's group of the saved
// attack bits, and are in the settings file the stage leaves behind.
TEST_F(WholeGameFightTest, Vt010ClearCommitsTheAttacksSurvivedIntoTheSavedBits) {
    UseSettings(DIFFICULTY_NORMAL, 5);
    sim::SimOptions options;
    options.stageId = 0;
    options.gameKind = GK_NORMAL;
    options.frames = 1500;
    std::string error;
    ASSERT_TRUE(options.script.Parse(sim::StageZeroClearScript(), error)) << error;
    const UnitFight run = Play(options, 0, Vt010Attack);
    EXPECT_TRUE(run.result.log.empty()) << run.result.log.front();
    ASSERT_EQ(run.exitSeen, GE_CLEARED);
    ASSERT_NE(run.earned, 0u); // at least one attack came and ended before the clear
    const AttackGroup& group = gaAttackGroup[0];
    const uint32_t mask = (1u << group.count) - 1;
    EXPECT_EQ(vlt::mAttackBits.mWord[group.word], (run.earned & mask) << group.firstBit);

    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(Dir() / "data");
    ResetSystemData();
    LoadSystemData();
    std::filesystem::current_path(old);
    EXPECT_EQ(vlt::mAttackBits.mWord[group.word], (run.earned & mask) << group.firstBit);
}

// A recorded fight against the serpent, every attack of the mission on the way, played back without input to
// the same state on every frame.
TEST_F(WholeGameFightTest, Vt010RecordedFightPlaysBackFrameForFrame) {
    constexpr int64_t kFrames = 7000;
    UseSettings(DIFFICULTY_NORMAL, 5);
    sim::SimOptions record;
    record.stageId = 63;
    record.gameKind = GK_MISSION;
    record.frames = kFrames;
    record.recordPath = (Dir() / "fight.grd").string();
    std::string error;
    ASSERT_TRUE(record.script.Parse(testing_support::CirclingScript(kFrames), error)) << error;
    const UnitFight recorded = Play(record, 0, Vt010Attack);
    ASSERT_EQ(recorded.attacksSeen, kVt010All);
    ASSERT_TRUE(std::filesystem::exists(Dir() / "fight.grd"));

    sim::SimOptions playback;
    playback.replayPath = (Dir() / "fight.grd").string();
    playback.frames = kFrames;
    const UnitFight played = Play(playback, 0, Vt010Attack);
    EXPECT_TRUE(played.result.log.empty()) << played.result.log.front();
    EXPECT_EQ(played.attacksSeen, kVt010All);
    ASSERT_EQ(played.hashes.size(), recorded.hashes.size());
    for (size_t f = 0; f < played.hashes.size(); ++f) {
        ASSERT_EQ(played.hashes[f], recorded.hashes[f]) << "frame " << f;
    }
}

} // namespace
