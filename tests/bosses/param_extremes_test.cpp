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
#include <vector>

#include "bosses/unit_params.h"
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

class ParamExtremes : public testing_support::RosterFightTest,
                      public ::testing::WithParamInterface<ExtremeCase> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterRow(testing_support::GameDataDir(), GetParam().mRow);
    }
    void TearDown() override {
        if (m_loaded) {
            EndFight();
        }
        RosterFightTest::TearDown();
    }

    bool m_loaded = false;
};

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
