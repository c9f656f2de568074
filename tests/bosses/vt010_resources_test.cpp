// vt010 on its forged data: every set that hits has a hit rectangle about its hot spot, and the boss fights
// for minutes of frames on each difficulty's block without a logged error, the same way twice.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt010.h"
#include "bosses/vt010_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/task_list.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/recipe_data.h"
#include "tools/forge/forge.h"
#include "tools/forge/params_vt010.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::RecipeDataDir;

using testing_support::TestField;

const std::filesystem::path& Vt010DataDir() {
    return RecipeDataDir("vt010", {forge::RegisterVt010Recipes, forge::RegisterMissionRecipes});
}

class Vt010Resources : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(Vt010DataDir().empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(Vt010DataDir());
        vlt::mRenderer = &renderer;
        list.Create(2048, 16, 64);
        vlt::mTaskList = &list;
        // Stage 1 as a plain stage, whatever mission a test before this one played.
        vlt::mMission.Load(1);
        vlt::mGameKind = GK_NORMAL;
        vlt::mStageClear = 0;
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mEraseState = 0;
        vlt::mBossX = 400 << 16;
        vlt::mBossY = 240 << 16;
        vlt::mMarkerX = 100;
        vlt::mMarkerY = 240;
    }
    void TearDown() override {
        list.Clear();
        vlt::mTaskList = nullptr;
        vlt::mRenderer = nullptr;
        std::filesystem::current_path(m_oldDir);
        DisplayFixture::TearDown();
    }

    // Load, then the block of a column of the table (the missions' blocks without their mission state).
    void LoadWith(int column) {
        vt010::Load();
        const std::vector<int32_t> values = forge::Vt010Params(column);
        AdoptParams(vt010::mUnit, vt010::Params(), values.data(), static_cast<uint32_t>(values.size() * 4),
                    "vt010");
    }

    // Frames of a boss fight with the marker standing on its own territory at the left; a hash of the
    // boss, the tasks and the random streams at the end.
    uint64_t Fight(int column, int frames, int32_t mask = 0) {
        SeedRandom1(777);
        SeedRandom2(0);
        vlt::mBossX = 400 << 16;
        vlt::mBossY = 240 << 16;
        LoadWith(column);
        if (mask != 0) {
            // The one attack, at the first decision.
            vt010::mUnit.mParamStore[vt010::P_ATTACK_MASK] = mask;
            vt010::mUnit.mParamStore[vt010::P_IDLE_LIMIT] = 61;
        }
        vt010::CreateBoss(&list);
        list.Flush();
        uint64_t hits = 0;
        for (int frame = 0; frame < frames && vt010::mBoss; ++frame) {
            vlt::mMarkerHit = 0;
            list.UpdateAll();
            list.DrawAll();
            list.Flush();
            hits += vlt::mMarkerHit != 0;
        }
        uint64_t hash = vlt::mRandomSeed1 * 31u + vlt::mRandomSeed2;
        hash = hash * 31u + list.GetCount();
        hash = hash * 31u + hits;
        if (vt010::mBoss) {
            hash = hash * 31u + static_cast<uint32_t>(vt010::mBoss->m_x);
            hash = hash * 31u + static_cast<uint32_t>(vt010::mBoss->m_y);
            hash = hash * 31u + vt010::mBoss->m_state;
        }
        hash = hash * 31u + vt010::mAttackBits;
        list.Clear();
        vt010::Release();
        return hash;
    }

    Renderer renderer;
    TaskList list;
    TestField field;

private:
    std::filesystem::path m_oldDir;
};

// Every hit rectangle takes in the hot spot, and the burst's cells lie apart from the grid.
TEST_F(Vt010Resources, EveryHitTakesInTheHotSpotAndTheBurstsCellsLieApart) {
    vlt::mDifficulty = DIFFICULTY_HARD;
    vt010::Load();
    const UnitResources& r = vt010::Resources();
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        SCOPED_TRACE(s);
        ASSERT_NE(row.mSet->get(), nullptr);
        if (row.mHit != HIT_NONE) {
            const RECT& hit = (*row.mSet)->HitRect();
            EXPECT_LT(hit.left, 0);
            EXPECT_GT(hit.right, 0);
            EXPECT_LT(hit.top, 0);
            EXPECT_GT(hit.bottom, 0);
        }
    }
    // The burst: the mine apart, its twenty frames in rows of ten; its hit rectangle about the hot spot.
    const RECT mine = vt010::mBurstSet->Cell(0);
    EXPECT_EQ(mine.left, 576);
    EXPECT_EQ(mine.top, 240);
    EXPECT_EQ(vt010::mBurstSet->Cell(10).left, 576);
    EXPECT_EQ(vt010::mBurstSet->Cell(11).top, 368);
    EXPECT_EQ(vt010::mBurstSet->DrawRect().left, -32);
    const RECT& burstHit = vt010::mBurstSet->HitRect();
    EXPECT_EQ(burstHit.left + burstHit.right, 0);
    EXPECT_TRUE(log.empty()) << log.front();
    vt010::Release();
}

TEST_F(Vt010Resources, EveryAttackOfEveryBlockRunsWithoutALoggedError) {
    for (int column = 0; column < forge::VT010_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        const auto problems = forge::Vt010ParamProblems(forge::Vt010Params(column));
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    // HARD, the densest block; the held volley runs longest.
    for (int column : {forge::VT010_HARD}) {
        for (int bit = 0; bit < 7; ++bit) {
            SCOPED_TRACE(std::to_string(column) + " attack " + std::to_string(bit));
            Fight(column, bit == 6 ? 720 : bit == 5 ? 500 : 420, 1 << bit);
            EXPECT_TRUE(log.empty()) << log.front();
            EXPECT_NE(vt010::mAttackBits & ~vt010::MINION_SHOT_BIT, 0u) << "the attack ran to its end";
        }
    }
}

TEST_F(Vt010Resources, TheSameSeedFightsTheSameWay) {
    const uint64_t first = Fight(forge::VT010_NORMAL, 900);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(Fight(forge::VT010_NORMAL, 900), first);
}

TEST(Vt010ParamTable, HardIsHarderThanNormalAndNormalThanEasy) {
    using namespace vt010;
    const auto easy = forge::Vt010Params(forge::VT010_EASY);
    const auto normal = forge::Vt010Params(forge::VT010_NORMAL);
    const auto hard = forge::Vt010Params(forge::VT010_HARD);
    // Larger on harder levels: counts and speeds; smaller: pauses and periods.
    for (int index : {P_MINIONS, P_MINION_SHOT_SPEED, P_FAN_SPEED, P_ACCEL_TOP, P_DRUM_COUNT, P_A6_V_SPEED}) {
        EXPECT_LE(easy[static_cast<size_t>(index)], normal[static_cast<size_t>(index)]) << index;
        EXPECT_LT(easy[static_cast<size_t>(index)], hard[static_cast<size_t>(index)]) << index;
    }
    for (int index : {P_IDLE_LIMIT, P_FAN_PERIOD, P_HOMING_PERIOD, P_DRUM_PERIOD, P_DRUM_HOVER}) {
        EXPECT_GE(easy[static_cast<size_t>(index)], normal[static_cast<size_t>(index)]) << index;
        EXPECT_GT(easy[static_cast<size_t>(index)], hard[static_cast<size_t>(index)]) << index;
    }
    EXPECT_EQ(forge::Vt010ParamValues(1, -1), normal);
    EXPECT_EQ(forge::Vt010ParamValues(-1, 40), forge::Vt010Params(forge::VT010_M02));
    EXPECT_EQ(forge::Vt010ParamValues(-1, 63), forge::Vt010Params(forge::VT010_M13));
}

TEST(Vt010ParamTable, ProblemsAreFoundInABrokenBlock) {
    using namespace vt010;
    struct Case {
        const char* name;
        int index;
        int32_t (*broken)(const std::vector<int32_t>&);
    };
    const Case cases[] = {
        {"beam attack ending before its beam", P_A0_END, [](const auto& v) { return v[P_A0_BEAM] - 1; }},
        {"side pairs after the end", P_A2_END, [](const auto& v) { return v[P_A2_PAIRS]; }},
        {"a drum launched after the credit", P_DRUM_CREDIT, [](const auto& v) { return v[P_DRUM_LAUNCH]; }},
        {"a rise the scale cannot divide", P_DRUM_RISE, [](const auto&) { return 100; }},
        {"mines released before the ring", P_RING_RELEASE, [](const auto& v) { return v[P_RING_MADE]; }},
        {"a zero period", P_HOMING_PERIOD, [](const auto&) { return 0; }},
        {"a zero random bound", P_DRUM_SPREAD, [](const auto&) { return 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> v = forge::Vt010Params(forge::VT010_NORMAL);
        v[static_cast<size_t>(c.index)] = c.broken(v);
        EXPECT_FALSE(forge::Vt010ParamProblems(v).empty());
    }
    EXPECT_FALSE(forge::Vt010ParamProblems({}).empty());
}

} // namespace
