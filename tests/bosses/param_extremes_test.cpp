// Every field of every unit's parameter block at the lowest and at the highest 32-bit value in turn: the
// load's rules keep it or clamp it (and log the change), and a fight on the forged stage follows with the
// unit's attacks forced (vt150's through its own lists). Each attack must let the boss go by the attack
// ceiling: a long wait is the data's to give, but no value may hold the boss past it. The attack's last
// tasks may outlive it (the stage clear takes them). The sanitizer build finds the overflows and bad reads;
// the frame budget finds the attacks that hold the boss for ever. Also: every field a unit reads has a rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt010.h"
#include "bosses/vt020.h"
#include "bosses/vt030.h"
#include "bosses/vt060.h"
#include "bosses/vt070.h"
#include "bosses/vt080.h"
#include "bosses/vt090.h"
#include "bosses/vt10b.h"
#include "bosses/vt110.h"
#include "bosses/vt120.h"
#include "bosses/vt130.h"
#include "bosses/vt150.h"
#include "runtime/random.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/roster_fight.h"
#include "tests/support/unit_roster.h"

namespace {

using testing_support::kRoster;

// One case of the table: a unit, an extreme, and the fields [mFirst, mEnd) of its block set to it in turn.
// The fields are cut into cases of a few each, so that the cases spread over the cores.
struct ExtremeCase {
    int mRow;
    int32_t mExtreme;
    int mFirst;
    int mEnd;
};
constexpr int kFieldsPerCase = 24;

void PrintTo(const ExtremeCase& c, std::ostream* os) {
    *os << kRoster[c.mRow].name << ' ' << c.mExtreme << " fields " << c.mFirst << ".." << c.mEnd - 1;
}

std::vector<ExtremeCase> AllCases() {
    std::vector<ExtremeCase> cases;
    for (int row = 0; row < BOSS_UNIT_COUNT; ++row) {
        const int fields = kRoster[row].params().mFieldCount;
        for (int32_t extreme : {INT32_MIN, INT32_MAX}) {
            for (int first = 0; first < fields; first += kFieldsPerCase) {
                cases.push_back({row, extreme, first, std::min(first + kFieldsPerCase, fields)});
            }
        }
    }
    return cases;
}

// A fight of the unit of a case's row on the forged data; the unit is released at the end once loaded.
template <class Case>
class UnitRowFight : public testing_support::RosterFightTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterRow(testing_support::GameDataDir(), this->GetParam().mRow);
    }
    void TearDown() override {
        if (m_loaded) {
            EndFight();
        }
        RosterFightTest::TearDown();
    }

    bool m_loaded = false;
};

class ParamExtremes : public UnitRowFight<ExtremeCase> {};

// The sanitizer build plays a few frames of every attack started at once for each field (the attacks' first
// steps, in the time the sanitizers leave); the plain build plays each attack alone until the boss is free,
// so that the attacks of a unit that move one limb (the head, the tail, the arm) do not wait on each other.
// Only the sanitizer build paints: the plain build's fights read no pixel, so its renderer only places and
// clips.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kSanitizedFightFrames = 30;

// The unit stays loaded through the fights of a case, as through a stage: each fight adopts its block and
// makes its boss anew.
TEST_P(ParamExtremes, EachFieldIsClampedAndTheAttacksStillEnd) {
    const ExtremeCase& c = GetParam();
    const ParamSpec& spec = Unit().params();
    renderer.SetPainting(kSanitized);
    ASSERT_NO_FATAL_FAILURE(OpenStageField());
    LoadUnit();
    m_loaded = true;
    const std::vector<uint32_t> bits = AttackBits();
    const std::vector<int32_t> forged = Unit().unit->mParamStore;
    ASSERT_FALSE(bits.empty());
    ASSERT_EQ(static_cast<int>(forged.size()), spec.mFieldCount);
    uint32_t allBits = 0;
    for (uint32_t bit : bits) {
        allBits |= bit;
    }
    const int forcing = testing_support::ForcingFieldCount(m_row);
    // A clamp that gives a block of an earlier field (the forge's own value, say) needs no second fight:
    // each block is fought at the first field that gives it, in whichever case that field lies.
    std::set<std::vector<int32_t>> fought;
    for (int field = 0; field < c.mEnd; ++field) {
        SCOPED_TRACE(std::string(Unit().name) + " field " + std::to_string(field));
        std::vector<int32_t> block = forged;
        block[static_cast<size_t>(field)] = c.mExtreme;
        std::vector<int32_t> clamped = block;
        ValidateParams(spec, clamped.data(), Unit().name);
        log.clear();
        if (!fought.insert(clamped).second || field < c.mFirst) {
            continue;
        }
        // The fields that force the attacks choose them by their own clamped values when one of them is
        // the field set.
        const bool ownChoice = field < forcing;
        std::vector<uint32_t> masks = kSanitized ? std::vector<uint32_t>{allBits} : bits;
        if (ownChoice) {
            masks = {0};
        }
        for (uint32_t mask : masks) {
            SCOPED_TRACE("mask " + std::to_string(mask));
            SeedRandom1(4242 + static_cast<uint32_t>(field));
            SeedRandom2(0);
            testing_support::HookRecorder hooks;
            ReadyFight();
            AdoptParams(*Unit().unit, spec, block.data(), static_cast<uint32_t>(block.size() * 4),
                        Unit().name);
            EXPECT_EQ(Unit().unit->mParamStore, clamped);
            if (clamped[static_cast<size_t>(field)] != c.mExtreme) {
                EXPECT_TRUE(Logged("[" + std::to_string(field) + "]")) << "the clamp is not logged";
            }
            log.clear();
            CBossFrame* boss = StartBossWindingUp(mask, ownChoice);
            ASSERT_NE(boss, nullptr);
            const int frames = PlayForcedAttacks(*boss, kSanitized ? kSanitizedFightFrames : kCeilingBudget,
                                                 AttackEnd::BOSS_FREE);
            if (!kSanitized) {
                EXPECT_NE(frames, -2) << "no attack started";
                EXPECT_NE(frames, -1) << "the attacks held the boss past " << kCeilingBudget << " frames";
            }
            EXPECT_EQ(Errors(), std::vector<std::string>{});
            ClearFight();
            log.clear();
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<ExtremeCase>& info) {
    const ExtremeCase& c = info.param;
    return std::string(kRoster[c.mRow].name) + (c.mExtreme == INT32_MIN ? "_lowest" : "_highest") +
           "_fields" + std::to_string(c.mFirst) + "to" + std::to_string(c.mEnd - 1);
}

INSTANTIATE_TEST_SUITE_P(AllUnits, ParamExtremes, ::testing::ValuesIn(AllCases()), CaseName);

// Long fights: a unit with a few fields set together (a muzzle's offset with its shot's speed, an animation
// step with its cell count), its attacks of mask forced, for thousands of frames: the whole bounce or life of
// a mover at its greatest and least speed, a ring that is never released, an attack held to the ceiling.
// The attacks follow each other without a pause. What the unit's rules still change, the fight plays changed.
// No error may be logged, the boss must be there to the last frame, and the sanitizer build reports whatever
// overflows or reads out of bounds. A unit's rows sit in its own section; a new finding is a new row.
constexpr uint32_t kAllAttacks = 0; // every attack of the unit at once
constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

struct LongRow {
    const char* mName;
    int mRow;
    std::vector<std::pair<int, int32_t>> mFields;
    uint32_t mMask;
    int mFrames;
};

void PrintTo(const LongRow& r, std::ostream* os) {
    *os << kRoster[r.mRow].name << ' ' << r.mName;
}

// Past the attack ceiling, for the attacks held as long as their fields allow.
constexpr int kPastCeiling = BOSS_ATTACK_CEILING + 200;

std::vector<LongRow> LongRows() {
    std::vector<LongRow> rows;
    {
        using namespace vt010;
        constexpr int row = 0;
        // Ring shots never released, never braking, never stopping: they circle the boss past the frame
        // at which their sums leave 32 bits.
        rows.push_back({"RingNeverReleased",
                        row,
                        {{P_RING_RELEASE, kMax}, {P_RING_BRAKE_AGE, kMax}, {P_RING_STOP_AGE, -1}},
                        ATTACK_RING,
                        16500});
        rows.push_back({"DrumsHeldToTheCeiling",
                        row,
                        {{P_DRUM_CREDIT, kMax}, {P_DRUM_COUNT, kMax}, {P_DRUM_LAUNCH, 0}},
                        ATTACK_DRUMS,
                        kPastCeiling});
    }
    {
        using namespace vt020;
        constexpr int row = 1;
        // Attack 1's heads bounce first, then fly straight on at the speed they bounced with.
        rows.push_back(
            {"HeadsBounceAtTheGreatestSpeed", row, {{P_A1_SPEED, kMax}, {P_A1_BOUNCE, 181}}, 0x002, 3000});
        rows.push_back(
            {"HeadsBounceAtTheLeastSpeed", row, {{P_A1_SPEED, kMin}, {P_A1_BOUNCE, 181}}, 0x002, 3000});
        rows.push_back({"SprayHeldToTheCeiling", row, {{P_A2_SPRAY, kMax}}, 0x004, kPastCeiling});
    }
    {
        using namespace vt030;
        constexpr int row = 2;
        // Standing growing shots whose scale sum wraps every other frame, at the largest scale.
        rows.push_back({"GrowingShotsOfTheGreatestScaleStep",
                        row,
                        {{P_A4_SHOT_SPEED, 0}, {P_A4_SCALE_STEP, kMax}, {P_A4_SCALE_MAX, kMax}},
                        ATTACK_GROWING,
                        3000});
        rows.push_back({"GrowingShotsOfTheLeastScaleStep",
                        row,
                        {{P_A4_SHOT_SPEED, 0}, {P_A4_SCALE_STEP, kMin}, {P_A4_SCALE_START, kMin}},
                        ATTACK_GROWING,
                        3000});
    }
    {
        using namespace vt060;
        constexpr int row = 5;
        rows.push_back({"BouncingBulletAtTheGreatestSpeed", row, {{P_A0_SPEED, kMax}}, ATTACK_BOUNCE, 3000});
        rows.push_back({"BouncingBulletAtTheLeastSpeed", row, {{P_A0_SPEED, kMin}}, ATTACK_BOUNCE, 3000});
        rows.push_back({"BloomHeldToTheCeiling",
                        row,
                        {{P_A3_LENGTH, kMax}, {P_A3_FIRE_TIME, kMax}, {P_A3_PERIOD, 1}},
                        ATTACK_BLOOM,
                        kPastCeiling});
    }
    {
        using namespace vt070;
        constexpr int row = 6;
        // Homing shots that turn as far as they may and stay young: some circle for ever.
        for (int32_t speed : {kMax, kMin}) {
            rows.push_back({speed == kMax ? "HomingShotsAtTheGreatestSpeed" : "HomingShotsAtTheLeastSpeed",
                            row,
                            {{P_SHOT_SPEED, speed},
                             {P_HOMING_TURN, kMax},
                             {P_HOMING_TURN_OLD, kMax},
                             {P_HOMING_YOUNG, kMax}},
                            ATTACK_HOMING_FAN | ATTACK_HOMING_RING,
                            4000});
        }
    }
    {
        using namespace vt080;
        constexpr int row = 7;
        rows.push_back(
            {"LoopingBurstsAtTheGreatestSpeed", row, {{P_BURST_SPEED, kMax}}, ATTACK_SHELLS, 3000});
        rows.push_back({"LoopingBurstsAtTheLeastSpeed", row, {{P_BURST_SPEED, kMin}}, ATTACK_SHELLS, 3000});
    }
    {
        using namespace vt090;
        constexpr int row = 8;
        // Homing emitters whose speed runs away from their phase's end until it wraps past it, never culled
        // before the last phase: their places wrap too.
        for (int32_t speed : {kMax, kMin}) {
            rows.push_back(
                {speed == kMax ? "HomingEmittersRunningAwayFastest" : "HomingEmittersRunningAwaySlowest",
                 row,
                 {{P_A2_START_SPEED, speed},
                  {P_A2_BRAKE, -speed},
                  {P_A2_ACCEL, speed},
                  {P_A2_TOP_SPEED, kMax}},
                 ATTACK_HOMING_MINES,
                 4000});
        }
        // Tails that go out for ever, their mark sums wrapping.
        rows.push_back({"TailsMarkingAtTheGreatestRate",
                        row,
                        {{P_A8_OUT, -1}, {P_A8_MARK, kMax}, {P_A8_SPEED, kMax}},
                        ATTACK_TAILS,
                        3000});
        // Rings whose phase wraps while they open, and an arm gap whose products wrap.
        for (int32_t turn : {kMax, kMin}) {
            rows.push_back({turn == kMax ? "RingsTurningTheGreatestTurn" : "RingsTurningTheLeastTurn",
                            row,
                            {{P_A64_TURN, turn},
                             {P_A64_ARM_GAP, kMax},
                             {P_A64_GROW_SPAN, kMax},
                             {P_A64_RADIUS_SPAN, kMin},
                             {P_A64_RADIUS_A, kMax},
                             {P_A64_RADIUS_B, kMin}},
                            ATTACK_RINGS,
                            3000});
        }
    }
    {
        using namespace vt10b;
        constexpr int row = 15;
        for (int32_t speed : {kMax, kMin}) {
            rows.push_back(
                {speed == kMax ? "DartsAndSeekersAtTheGreatestSpeed" : "DartsAndSeekersAtTheLeastSpeed",
                 row,
                 {{P_DART_SPEED, speed},
                  {P_DART_TOP, speed},
                  {P_DART_LOWEST, speed},
                  {P_SEEKER_SPEED, speed},
                  {P_SEEKER_TOP, speed},
                  {P_SEEKER_ACCEL, speed}},
                 ATTACK_MISSILES,
                 3000});
        }
        // Standing lasers that stretch for ever, their lengths and points wrapping.
        for (int32_t step : {kMax, kMin}) {
            rows.push_back({step == kMax ? "StandingLasersOfTheGreatestStep" : "StandingLasersOfTheLeastStep",
                            row,
                            {{P_A2_LASER_SPEED, 0}, {P_A2_LASER_STEP, step}},
                            ATTACK_CROSS,
                            3000});
        }
        // Crosses whose frame and reach wrap, from bolts whose start never passes the last frame.
        rows.push_back({"CrossesOfTheGreatestReach",
                        row,
                        {{P_CROSS_REACH, kMax},
                         {P_CROSS_LIFE, 1},
                         {P_CROSS_LAST_FRAME, kMax},
                         {P_CROSS_START_GROWTH, kMin},
                         {P_BOLT_CROSS_PERIOD, 1}},
                        ATTACK_FIGURE,
                        3000});
        // The pods' spread swinging by the greatest step, a pair of shots every frame.
        rows.push_back(
            {"PodsSpreadOfTheGreatestStep",
             row,
             {{P_SPREAD_STEP, kMax}, {P_SPREAD_MAX, kMax}, {P_SPREAD_MIN, kMin}, {P_A32_FIRE_RATE, kMax}},
             ATTACK_PODS,
             3000});
    }
    {
        using namespace vt110;
        constexpr int row = 10;
        rows.push_back({"RainAtTheGreatestSpeedAndSpread",
                        row,
                        {{P_A2_SPEED, kMax}, {P_A2_SPEED_SPREAD, kMax}},
                        ATTACK_RAIN,
                        3000});
        rows.push_back({"RainAtTheLeastSpeedAndSpread",
                        row,
                        {{P_A2_SPEED, kMin}, {P_A2_SPEED_SPREAD, kMax}},
                        ATTACK_RAIN,
                        3000});
        // Fans from satellites far outside the field at the greatest speed.
        rows.push_back({"FansFromTheFarthestSatellites",
                        row,
                        {{P_A1_RADIUS, kMin}, {P_A1_FAN_SPEED, kMax}},
                        ATTACK_SWING,
                        3000});
    }
    {
        using namespace vt120;
        constexpr int row = 11;
        // The sweep doubles the pivot step.
        rows.push_back({"SweepAtTheGreatestPivotStep", row, {{P_PIVOT_STEP, kMax}}, ATTACK_SWEEP, 3000});
        rows.push_back({"SweepAtTheLeastPivotStep", row, {{P_PIVOT_STEP, kMin}}, ATTACK_SWEEP, 3000});
    }
    {
        using namespace vt130;
        constexpr int row = 12;
        // Volley beams that never fire outlive their attacks, and auras whose emitters never stop nor leave
        // hold their attack past the ceiling while the boss chooses again.
        rows.push_back({"BeamsAndAurasHeldPastTheCeiling",
                        row,
                        {{P_A8_WAIT, kMax}, {P_A32_EMIT, kMax}, {P_A32_EMIT_PERIOD, 1}, {P_EMITTER_SPEED, 0}},
                        kAllAttacks,
                        kPastCeiling});
    }
    {
        using namespace vt150;
        constexpr int row = testing_support::kRowVt150;
        // Its guns all fire within a few attacks; its frames are the heaviest of the units.
        constexpr int kVt150Frames = 2000;
        // Shots and movers fired from a muzzle far out, at the greatest and the least speed.
        const std::pair<int, int> muzzles[] = {{P_K1_MUZZLE, P_K1_SPEED_A},
                                               {P_K5_MUZZLE, P_K5_SPEED},
                                               {P_PART_MUZZLE, P_PART_SHOT_SPEED},
                                               {P_K3_MUZZLE, P_K3_MOVER_SPEED}};
        const char* names[][2] = {
            {"Kind1FromTheFarthestMuzzleFastest", "Kind1FromTheFarthestMuzzleSlowest"},
            {"Kind5FromTheFarthestMuzzleFastest", "Kind5FromTheFarthestMuzzleSlowest"},
            {"PartShotsFromTheFarthestMuzzleFastest", "PartShotsFromTheFarthestMuzzleSlowest"},
            {"Kind3MoversFromTheFarthestMuzzleFastest", "Kind3MoversFromTheFarthestMuzzleSlowest"}};
        for (size_t i = 0; i < std::size(muzzles); ++i) {
            rows.push_back({names[i][0],
                            row,
                            {{muzzles[i].first, kMax}, {muzzles[i].second, kMax}},
                            kAllAttacks,
                            kVt150Frames});
            rows.push_back({names[i][1],
                            row,
                            {{muzzles[i].first, kMin}, {muzzles[i].second, kMin}},
                            kAllAttacks,
                            kVt150Frames});
        }
        rows.push_back({"Kind2FromTheFarthestArmAndMuzzle",
                        row,
                        {{P_ARM_X, kMax}, {P_K2_MUZZLE, kMax}, {P_K2_SPEED, kMax}},
                        kAllAttacks,
                        kVt150Frames});
    }
    return rows;
}

class ParamLongRows : public UnitRowFight<LongRow> {};

TEST_P(ParamLongRows, PlaysItsFramesWithoutAnError) {
    const LongRow& r = GetParam();
    const ParamSpec& spec = Unit().params();
    renderer.SetPainting(kSanitized);
    ASSERT_NO_FATAL_FAILURE(OpenStageField());
    LoadUnit();
    m_loaded = true;
    uint32_t mask = r.mMask;
    if (mask == kAllAttacks) {
        for (uint32_t bit : AttackBits()) {
            mask |= bit;
        }
    }
    ASSERT_NE(mask, 0u);
    std::vector<int32_t> block = Unit().unit->mParamStore;
    for (const auto& [field, value] : r.mFields) {
        ASSERT_LT(field, spec.mFieldCount);
        block[static_cast<size_t>(field)] = value;
    }
    SeedRandom1(4242);
    SeedRandom2(0);
    testing_support::HookRecorder hooks;
    ReadyFight();
    // What the rules still change is logged here; the fight plays the changed values.
    AdoptParams(*Unit().unit, spec, block.data(), static_cast<uint32_t>(block.size() * 4), Unit().name);
    log.clear();
    CBossFrame* boss = StartBossWindingUp(mask);
    ASSERT_NE(boss, nullptr);
    bool attacked = false;
    for (int f = 1; f <= r.mFrames; ++f) {
        PlayFrame();
        ASSERT_NE(Unit().unit->mBossState, nullptr) << "the boss went on frame " << f;
        attacked = attacked || (*Unit().unit->mBossState & BS_ATTACKING) != 0;
        // The forced attacks follow each other: the boss winds up again as soon as it walks.
        if (Wandering(Unit().unit->mBossState)) {
            boss->m_state = BS_WINDUP;
            boss->m_timer = 1;
        }
        ASSERT_EQ(Errors(), std::vector<std::string>{}) << "on frame " << f;
    }
    EXPECT_TRUE(attacked) << "no attack started";
}

INSTANTIATE_TEST_SUITE_P(Findings, ParamLongRows, ::testing::ValuesIn(LongRows()),
                         [](const ::testing::TestParamInfo<LongRow>& info) {
                             return std::string(kRoster[info.param.mRow].name) + "_" + info.param.mName;
                         });

// Every field below a unit's field count carries a rule: a bound the code needs, or PARAM_ANY where every
// value is defined, so that no field is left out of the review by chance.
TEST(ParamRules, EveryFieldOfEveryUnitCarriesARule) {
    for (int row = 0; row < BOSS_UNIT_COUNT; ++row) {
        const ParamSpec& spec = kRoster[row].params();
        SCOPED_TRACE(kRoster[row].name);
        std::vector<bool> ruled(static_cast<size_t>(spec.mFieldCount), false);
        for (int i = 0; i < spec.mRuleCount; ++i) {
            const ParamRule& rule = spec.mRules[i];
            ASSERT_GE(rule.mIndex, 0);
            ASSERT_LT(rule.mIndex, spec.mFieldCount);
            ruled[static_cast<size_t>(rule.mIndex)] = true;
            if (rule.mKind == PARAM_RANGE) {
                EXPECT_LE(rule.mLimit, rule.mUpper) << "field " << rule.mIndex;
            }
        }
        for (int field = 0; field < spec.mFieldCount; ++field) {
            EXPECT_TRUE(ruled[static_cast<size_t>(field)]) << "field " << field << " has no rule";
        }
    }
}

} // namespace
