// Every field of every unit's parameter block at the lowest and at the highest 32-bit value in turn: the
// load's rules clamp it (and log the change), and a short fight on the forged stage follows with every attack
// of the unit started at once. Each attack must end on its own, long before the boss's attack ceiling. The
// sanitizer build finds the overflows and bad reads; the frame budget finds the attacks that never end.
// Also: every field a unit reads has a rule that bounds it from both sides.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bosses/unit_params.h"
#include "runtime/random.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/roster_fight.h"
#include "tests/support/unit_roster.h"

namespace {

using testing_support::kRoster;

class ParamExtremes : public testing_support::RosterFightTest,
                      public ::testing::WithParamInterface<std::tuple<int, int32_t>> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterRow(testing_support::GameDataDir(), std::get<0>(GetParam()));
    }
};

// The sanitizer build plays a few frames of every attack started at once for each field (the attacks' first
// steps, in the time the sanitizers leave); the plain build plays each attack alone to its end, so that the
// attacks of a unit that move one limb (the head, the tail, the arm) do not wait on each other.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kSanitizedFightFrames = 30;

// Fields whose extreme value still holds an attack past the budget (unit row, field, extreme): each is yet
// to be mended in its unit. The fight is still played, for the sanitizers, but its end is not asserted.
const std::set<std::tuple<int, int, int32_t>> kAttackNotYetEnding = {
};
// vt150's attacks are the guns its arms carry, started through its own lists: the table's forced masks do
// not reach them yet.
constexpr int kRowForcedThroughArms = 14;

TEST_P(ParamExtremes, EachFieldIsClampedAndTheAttacksStillEnd) {
    const int32_t extreme = std::get<1>(GetParam());
    if (m_row == kRowForcedThroughArms) {
        GTEST_SKIP() << "its guns are not forced by this table yet";
    }
    const ParamSpec& spec = Unit().params();
    ASSERT_NO_FATAL_FAILURE(OpenStageField());
    LoadUnit();
    const std::vector<uint32_t> bits = AttackBits();
    const std::vector<int32_t> forged = Unit().unit->mParamStore;
    EndFight();
    ASSERT_FALSE(bits.empty());
    ASSERT_EQ(static_cast<int>(forged.size()), spec.mFieldCount);
    uint32_t allBits = 0;
    for (uint32_t bit : bits) {
        allBits |= bit;
    }
    std::set<std::vector<int32_t>> fought;
    for (int field = 0; field < spec.mFieldCount; ++field) {
        SCOPED_TRACE(std::string(Unit().name) + " field " + std::to_string(field));
        std::vector<int32_t> block = forged;
        block[static_cast<size_t>(field)] = extreme;
        std::vector<int32_t> clamped = block;
        ValidateParams(spec, clamped.data(), Unit().name);
        log.clear();
        // A clamp that gives a block already fought (the forge's own value, say) needs no second fight.
        if (!fought.insert(clamped).second) {
            continue;
        }
        // Field 0 is the attack mask itself: its clamped value chooses the attacks.
        std::vector<uint32_t> masks = kSanitized ? std::vector<uint32_t>{allBits} : bits;
        if (field == 0) {
            masks = {static_cast<uint32_t>(clamped[0])};
        }
        for (uint32_t mask : masks) {
            SCOPED_TRACE("mask " + std::to_string(mask));
            SeedRandom1(4242 + static_cast<uint32_t>(field));
            SeedRandom2(0);
            testing_support::HookRecorder hooks;
            LoadUnit();
            log.clear();
            AdoptParams(*Unit().unit, spec, block.data(), static_cast<uint32_t>(block.size() * 4),
                        Unit().name);
            EXPECT_EQ(Unit().unit->mParamStore, clamped);
            if (clamped[static_cast<size_t>(field)] != extreme) {
                EXPECT_TRUE(Logged("[" + std::to_string(field) + "]")) << "the clamp is not logged";
            }
            log.clear();
            CBossFrame* boss = StartBossWindingUp(mask, field == 0);
            ASSERT_NE(boss, nullptr);
            const int frames = PlayForcedAttacks(*boss, kSanitized ? kSanitizedFightFrames : kAttackBudget);
            if (!kSanitized && kAttackNotYetEnding.count({m_row, field, extreme}) == 0) {
                EXPECT_NE(frames, -2) << "no attack started";
                EXPECT_NE(frames, -1) << "the attacks did not end within " << kAttackBudget << " frames";
            }
            EXPECT_EQ(Errors(), std::vector<std::string>{});
            EndFight();
            log.clear();
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int32_t>>& info) {
    return std::string(kRoster[std::get<0>(info.param)].name) +
           (std::get<1>(info.param) == INT32_MIN ? "_lowest" : "_highest");
}

INSTANTIATE_TEST_SUITE_P(AllUnits, ParamExtremes,
                         ::testing::Combine(::testing::Range(0, BOSS_UNIT_COUNT),
                                            ::testing::Values(INT32_MIN, INT32_MAX)),
                         CaseName);

// Every field below a unit's field count carries a rule with a least and a greatest value.
TEST(ParamRules, EveryFieldOfEveryUnitIsBoundedFromBothSides) {
    for (int row = 0; row < BOSS_UNIT_COUNT; ++row) {
        const ParamSpec& spec = kRoster[row].params();
        SCOPED_TRACE(kRoster[row].name);
        std::vector<bool> bounded(static_cast<size_t>(spec.mFieldCount), false);
        for (int i = 0; i < spec.mRuleCount; ++i) {
            const ParamRule& rule = spec.mRules[i];
            ASSERT_GE(rule.mIndex, 0);
            ASSERT_LT(rule.mIndex, spec.mFieldCount);
            const bool both =
                rule.mKind == PARAM_COUNT || rule.mKind == PARAM_LAYER || rule.mKind == PARAM_RANGE;
            bounded[static_cast<size_t>(rule.mIndex)] = bounded[static_cast<size_t>(rule.mIndex)] || both;
            if (rule.mKind == PARAM_RANGE) {
                EXPECT_LE(rule.mLimit, rule.mUpper) << "field " << rule.mIndex;
            }
        }
        for (int field = 0; field < spec.mFieldCount; ++field) {
            EXPECT_TRUE(bounded[static_cast<size_t>(field)]) << "field " << field << " has no bounds";
        }
    }
}

} // namespace
