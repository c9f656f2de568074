#include "bosses/work_bound.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "play/game_state.h"
#include "play/mission.h"
#include "play/play_scene.h"
#include "tests/support/game_data.h"
#include "tools/sim/unit_fight.h"

namespace {

// Long enough for the piles that grow through a fight (the most attacks of a row stand late in it).
constexpr int64_t kFightFrames = 20000;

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
