/*
 * Checks the mission table, then forges the system archive and reads it back through the game's
 * own offset tables. Each block must unpack to the size those tables imply. The offsets are
 * gathered on the way, so that the last checks can look for places that collide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "play/mission.h"
#include "play/stage_params.h"
#include "runtime/archive.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"
#include "tools/forge/mission_table.h"
#include "tools/forge/recipes.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MissionRecipesTest : public testing_support::WorkDirTest {
protected:
    static Bytes Read(uint32_t offset) {
        uint32_t size = 0;
        std::unique_ptr<uint8_t, void (*)(uint8_t*)> data(
            ReadPackedData(offset, nullptr, 0, 0, ARC_SYSTEM, 0, &size), FreePackedData);
        // A failed read becomes an empty vector, so it shows up as a wrong size in the checks
        // below.
        return data ? Bytes(data.get(), data.get() + size) : Bytes();
    }
};

TEST_F(MissionRecipesTest, TheTableHoldsEveryRuleTheGameReliesOn) {
    const std::vector<std::string> problems = forge::CheckMissionTable();
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Twelve scripts, at the mission indexes the game reads them for.
    std::vector<int> scripted;
    for (int i = 0; i < MISSION_COUNT; ++i) {
        if (forge::kMissions[i].script) {
            scripted.push_back(i);
        }
    }
    EXPECT_EQ(scripted, (std::vector<int>{2, 8, 9, 10, 13, 17, 18, 20, 22, 24, 26, 27}));
}

TEST_F(MissionRecipesTest, EveryPlaceOfTheSystemArchiveIsForgedAtItsSize) {
    forge::Forge f;
    forge::RegisterMissionRecipes(f);
    const forge::ForgeSummary summary = f.Build(".");
    // One record and one parameter block per mission, the 12 scripts listed in the test above, and
    // the stage parameter blocks.
    EXPECT_EQ(summary.entries[ARC_SYSTEM], size_t{MISSION_COUNT + 12 + MISSION_COUNT + STAGE_PARAM_PLACES});

    std::vector<uint32_t> places;
    for (int i = 0; i < MISSION_COUNT; ++i) {
        const Bytes record = Read(gaMissionFile[i].mData);
        EXPECT_EQ(record.size(), MISSION_DATA_SIZE) << i;
        EXPECT_EQ(record.back(), 0) << "the target score's text ends in its NUL";
        // An offset of 0 marks a mission without a script.
        if (gaMissionFile[i].mScript) {
            EXPECT_EQ(Read(gaMissionFile[i].mScript).size(), gaMissionFile[i].mScriptSize) << i;
            places.push_back(gaMissionFile[i].mScript);
        }
        places.push_back(gaMissionFile[i].mData);
        places.push_back(gaMissionParamOffset[i]);
        // A mission's block is as long as its boss unit needs, found by way of the mission's
        // stage; each word takes 4 bytes.
        const int unit = gaStageTable[gaMissionOrder[i]].mBossUnit;
        EXPECT_EQ(Read(gaMissionParamOffset[i]).size(), static_cast<size_t>(4 * gaStageParamWords[unit]))
            << i;
    }
    for (int p = 0; p < STAGE_PARAM_PLACES; ++p) {
        const Bytes block = Read(gaStageParamOffset[p]);
        // Places are grouped by unit, one per difficulty, so the division gives the unit.
        EXPECT_EQ(block.size(), static_cast<size_t>(4 * gaStageParamWords[p / DIFFICULTY_COUNT])) << p;
        places.push_back(gaStageParamOffset[p]);
    }
    // No two places share an offset, and the rooms of neighbours do not overlap.
    std::sort(places.begin(), places.end());
    // Sorting puts equal offsets side by side, where adjacent_find would stop at them.
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end());
    EXPECT_GE(places.front(), 11u);
    // With the + 1 this means the last record's room may end exactly where mission 2's script, the
    // first one, begins.
    EXPECT_LT(gaMissionFile[MISSION_COUNT - 1].mData + MISSION_DATA_ROOM, gaMissionFile[2].mScript + 1);
    // The collection's pictures start at 24,862: the missions and their scripts stay clear of them.
    EXPECT_LE(gaMissionFile[27].mScript + MISSION_SCRIPT_ROOM, 24862u);
}

} // namespace
