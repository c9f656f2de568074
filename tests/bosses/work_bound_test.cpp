#include "bosses/work_bound.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "bosses/vt100.h"
#include "bosses/vt10b.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/play_scene.h"
#include "tests/support/game_data.h"
#include "tools/sim/unit_fight.h"

namespace {

// Long enough for the piles that grow through a fight (the most attacks of a row stand late in it).
constexpr int64_t kFightFrames = 20000;
// The field both units compare their wandering with before they attack again.
static_assert(int{vt100::P_IDLE_LIMIT} == int{vt10b::P_IDLE_LIMIT});
constexpr size_t kIdleLimitField = vt100::P_IDLE_LIMIT;

class ForgedFightBounds : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Every bound on a frame's work sits far above forged play: each unit's forged block on each difficulty,
// every attack forced, refuses nothing in a long fight, and the sprite budget paints every sprite.
TEST_P(ForgedFightBounds, RefuseNothing) {
    const auto [row, difficulty] = GetParam();
    ASSERT_FALSE(testing_support::GameDataDir().empty());
    sim::UnitFight fight;
    std::string error;
    ASSERT_TRUE(fight.Enter(testing_support::GameDataDir().string(), row, difficulty, error)) << error;
    std::vector<int32_t> block = fight.ForgedBlock();
    fight.ForceAllAttacks(block);
    CWorkBound::ClearAll();
    EXPECT_EQ(fight.Fight(block, kFightFrames, {}), kFightFrames);
    std::string bounds;
    int64_t refused = 0;
    for (const CWorkBound* bound : CWorkBound::All()) {
        char line[160];
        std::snprintf(line, sizeof line, "\n  %s refused %" PRId64 " peak %" PRId64, bound->Name(),
                      bound->Refused(), bound->Peak());
        bounds += line;
        refused += bound->Refused();
    }
    EXPECT_EQ(refused, 0) << bounds;
    EXPECT_EQ(fight.UnpaintedSprites(), 0)
        << "the most a frame asked of the sprite budget: " << fight.MostSpriteCost() << " of "
        << kPlaySpritePixels;
}

// The two units whose attacks of a row stand at most sixteen at once: with every attack forced and waits
// between attacks far shorter than forged (a quarter of HARD's, and 30 frames), no attack is refused.
class ShortWaitFights : public ::testing::TestWithParam<std::tuple<const char*, int32_t>> {};

TEST_P(ShortWaitFights, RefuseNoAttack) {
    const auto [name, idle] = GetParam();
    ASSERT_FALSE(testing_support::GameDataDir().empty());
    sim::UnitFight fight;
    std::string error;
    ASSERT_TRUE(
        fight.Enter(testing_support::GameDataDir().string(), sim::FightUnitRow(name), DIFFICULTY_HARD, error))
        << error;
    std::vector<int32_t> block = fight.ForgedBlock();
    fight.ForceAllAttacks(block);
    block[kIdleLimitField] = idle;
    CWorkBound::ClearAll();
    EXPECT_EQ(fight.Fight(block, kFightFrames, {}), kFightFrames);
    const CWorkBound* rows = nullptr;
    for (const CWorkBound* bound : CWorkBound::All()) {
        if (std::string(bound->Name()) == "boss row attacks") {
            rows = bound;
        }
    }
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->Refused(), 0) << "the most standing of a row: " << rows->Peak() - 1;
}

INSTANTIATE_TEST_SUITE_P(Units, ShortWaitFights,
                         ::testing::Combine(::testing::Values("vt100", "vt10b"), ::testing::Values(75, 30)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, int32_t>>& info) {
                             return std::string(std::get<0>(info.param)) + "_Idle" +
                                    std::to_string(std::get<1>(info.param));
                         });

// An attack that data never ends stands beside the next and the next, up to the most of its row, and
// what each does a frame then shares a bound on the work: many attacks that never end, with the shortest
// waits between them, meet both bounds, and so are held by them.
struct PileCase {
    const char* unit;
    int field; // set to -1: the attack's stage never ends
    const char* work;
    int64_t mostOfARow;
};

void PrintTo(const PileCase& c, std::ostream* os) {
    *os << c.unit << " field " << c.field;
}

class NeverEndingPiles : public ::testing::TestWithParam<PileCase> {};

TEST_P(NeverEndingPiles, AreHeldByTheirRowAndTheirWork) {
    const PileCase& c = GetParam();
    sim::UnitFight fight;
    std::string error;
    ASSERT_TRUE(fight.Enter(testing_support::GameDataDir().string(), sim::FightUnitRow(c.unit),
                            DIFFICULTY_HARD, error))
        << error;
    std::vector<int32_t> block = fight.ForgedBlock();
    fight.ForceAllAttacks(block);
    block[kIdleLimitField] = 2;
    block[static_cast<size_t>(c.field)] = -1;
    CWorkBound::ClearAll();
    EXPECT_EQ(fight.Fight(block, 6000, {}), 6000);
    for (const CWorkBound* bound : CWorkBound::All()) {
        const std::string name = bound->Name();
        if (name == "boss row attacks") {
            EXPECT_EQ(bound->Peak(), c.mostOfARow + 1);
            EXPECT_GT(bound->Refused(), 0);
        } else if (name == c.work) {
            EXPECT_GT(bound->Refused(), 0) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, NeverEndingPiles,
                         ::testing::Values(PileCase{"vt100", vt100::P_A16_SINGLE, "vt100 laser walks", 16},
                                           PileCase{"vt10b", vt10b::P_A2_FIRE, "vt10b lasers", 32},
                                           PileCase{"vt10b", vt10b::P_A32_FIRE, "vt10b pod turns", 32}),
                         [](const ::testing::TestParamInfo<PileCase>& info) {
                             return std::string(info.param.unit) + "_Field" +
                                    std::to_string(info.param.field);
                         });

std::string FightName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    static const char* const kDifficulty[] = {"Easy", "Normal", "Hard"};
    return std::string(sim::FightUnitOf(std::get<0>(info.param)).name) + "_" +
           kDifficulty[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Units, ForgedFightBounds,
                         ::testing::Combine(::testing::Range(0, BOSS_UNIT_COUNT),
                                            ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL,
                                                              DIFFICULTY_HARD)),
                         FightName);

} // namespace
