// Every boss unit's Load on the forged data directory, one case per unit: for each difficulty and each of
// its missions the block is the forge's column, the unit's colours are in the palette, its bits are
// cleared, every set exists with its cells and a hit rectangle centred on its cell, nothing is logged; then
// Release frees it all. What only one unit loads is checked in that unit's own tests.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt010.h"
#include "bosses/vt010_unit.h"
#include "bosses/vt020.h"
#include "bosses/vt020_unit.h"
#include "bosses/vt030.h"
#include "bosses/vt030_unit.h"
#include "bosses/vt040.h"
#include "bosses/vt040_unit.h"
#include "bosses/vt050.h"
#include "bosses/vt050_unit.h"
#include "bosses/vt060.h"
#include "bosses/vt060_unit.h"
#include "bosses/vt070.h"
#include "bosses/vt070_unit.h"
#include "bosses/vt080.h"
#include "bosses/vt080_unit.h"
#include "bosses/vt090.h"
#include "bosses/vt090_unit.h"
#include "bosses/vt100.h"
#include "bosses/vt100_unit.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_unit.h"
#include "bosses/vt110.h"
#include "bosses/vt110_unit.h"
#include "bosses/vt120.h"
#include "bosses/vt120_unit.h"
#include "bosses/vt130.h"
#include "bosses/vt130_unit.h"
#include "bosses/vt140.h"
#include "bosses/vt140_unit.h"
#include "bosses/vt150.h"
#include "bosses/vt150_unit.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_roster.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt010.h"
#include "tools/forge/params_vt020.h"
#include "tools/forge/params_vt030.h"
#include "tools/forge/params_vt040.h"
#include "tools/forge/params_vt050.h"
#include "tools/forge/params_vt060.h"
#include "tools/forge/params_vt070.h"
#include "tools/forge/params_vt080.h"
#include "tools/forge/params_vt090.h"
#include "tools/forge/params_vt100.h"
#include "tools/forge/params_vt10b.h"
#include "tools/forge/params_vt110.h"
#include "tools/forge/params_vt120.h"
#include "tools/forge/params_vt130.h"
#include "tools/forge/params_vt140.h"
#include "tools/forge/params_vt150.h"

namespace {

using testing_support::kRoster;

using Channel = uint8_t PALETTEENTRY::*;

// What a unit loads, beside its roster row.
struct LoadRow {
    const char* name;
    std::array<int, DIFFICULTY_COUNT> stages; // a plain stage of the unit for each difficulty
    int paletteEntry;                         // an entry of its colours with this channel lit
    Channel channel;
    std::vector<int32_t> (*column)(int);       // the forge's block for a column
    std::vector<std::pair<int, int>> missions; // every mission of the unit: its stage id, its column
    const UnitResources& (*resources)();
    bool fittedOnly;       // only the fitted hit rectangles are centred (the given ones are not)
    void (*expectFreed)(); // what Release frees beside its table
};

// clang-format off
const LoadRow kLoads[BOSS_UNIT_COUNT] = {
    {"vt010", {1, 1, 1}, 200, &PALETTEENTRY::peGreen, forge::Vt010Params,
     {{40, forge::VT010_M02}, {63, forge::VT010_M13}}, vt010::Resources, false,
     [] { EXPECT_EQ(vt010::mHeadSet.get(), nullptr); }},
    {"vt020", {8, 8, 8}, 200, &PALETTEENTRY::peGreen, forge::Vt020Params,
     {{42, forge::VT020_M04}, {56, forge::VT020_M08}}, vt020::Resources, false, [] {}},
    {"vt030", {2, 2, 2}, 200, &PALETTEENTRY::peGreen, forge::Vt030Params,
     {{54, forge::VT030_M11}, {57, forge::VT030_M20}, {59, forge::VT030_M24}}, vt030::Resources, false,
     [] {
         EXPECT_EQ(vt030::mHeadSet, nullptr);
         EXPECT_EQ(vt030::mPlanes[vt030::PLANE_D], nullptr);
     }},
    {"vt040", {18, 18, 18}, 200, &PALETTEENTRY::peGreen, forge::Vt040Params,
     {{37, forge::VT040_M01}, {48, forge::VT040_M07}}, vt040::Resources, false,
     [] {
         EXPECT_EQ(vt040::mHeadSet, nullptr);
         EXPECT_EQ(vt040::mBurstSets[18], nullptr);
         EXPECT_EQ(vt040::mPlanes[vt040::PLANE_J], nullptr);
     }},
    // The unit has no mission blocks of its own: its missions take the NORMAL one.
    {"vt050", {14, 14, 14}, 200, &PALETTEENTRY::peRed, forge::Vt050Params,
     {{50, forge::VT050_NORMAL}, {51, forge::VT050_NORMAL}}, vt050::Resources, false,
     [] {
         EXPECT_EQ(vt050::mBossSet, nullptr);
         EXPECT_EQ(vt050::mPlanes[vt050::PLANE_3], nullptr);
     }},
    {"vt060", {6, 6, 6}, 200, &PALETTEENTRY::peGreen, forge::Vt060Params,
     {{38, forge::VT060_M03}, {49, forge::VT060_M19}}, vt060::Resources, false, [] {}},
    {"vt070", {4, 4, 4}, 200, &PALETTEENTRY::peRed, forge::Vt070Params,
     {{46, forge::VT070_M09}, {52, forge::VT070_M06}}, vt070::Resources, false,
     [] {
         EXPECT_EQ(vt070::mHeadSprites, nullptr);
         EXPECT_EQ(vt070::mBlastSprites[10], nullptr);
         EXPECT_EQ(vt070::mPlanes[vt070::PLANE_B], nullptr);
     }},
    {"vt080", {24, 25, 36}, 200, &PALETTEENTRY::peGreen, forge::Vt080Params,
     {{41, forge::VT080_M14}, {60, forge::VT080_M25}}, vt080::Resources, false, [] {}},
    {"vt090", {10, 10, 10}, 200, &PALETTEENTRY::peGreen, forge::Vt090Params,
     {{53, forge::VT090_M16}}, vt090::Resources, false, [] {}},
    // The beams' 2x2 square and the cores' whole cells are given, not fitted.
    {"vt100", {29, 29, 29}, 230, &PALETTEENTRY::peGreen, forge::Vt100Params,
     {{43, forge::VT100_M18}}, vt100::Resources, true,
     [] {
         EXPECT_EQ(vt100::mBossSet, nullptr);
         EXPECT_EQ(vt100::mBallMaskSet, nullptr);
         EXPECT_EQ(vt100::mPlanes[vt100::PLANE_6], nullptr);
         EXPECT_EQ(vt100::mPool, nullptr);
     }},
    {"vt110", {22, 23, 34}, 200, &PALETTEENTRY::peGreen, forge::Vt110Params,
     {{44, forge::VT110_M10}, {61, forge::VT110_M28}}, vt110::Resources, false, [] {}},
    {"vt120", {12, 12, 12}, 200, &PALETTEENTRY::peRed, forge::Vt120Params,
     {{39, forge::VT120_M15}}, vt120::Resources, false,
     [] {
         EXPECT_EQ(vt120::mTurretSprites, nullptr);
         EXPECT_EQ(vt120::mPlanes[vt120::PLANE_4], nullptr);
     }},
    {"vt130", {28, 28, 28}, 200, &PALETTEENTRY::peGreen, forge::Vt130Params,
     {{47, forge::VT130_M21}, {62, forge::VT130_M26}}, vt130::Resources, false, [] {}},
    {"vt140", {26, 26, 26}, 200, &PALETTEENTRY::peRed, forge::Vt140Params,
     {{45, forge::VT140_M22}}, vt140::Resources, false,
     [] {
         EXPECT_EQ(vt140::mHeadSet, nullptr);
         EXPECT_EQ(vt140::mPlanes[vt140::PLANE_C], nullptr);
     }},
    {"vt150", {20, 20, 20}, 200, &PALETTEENTRY::peRed, forge::Vt150Params,
     {{55, forge::VT150_M23}, {58, forge::VT150_M12}}, vt150::Resources, false,
     [] {
         EXPECT_EQ(vt150::mBossSet, nullptr);
         EXPECT_EQ(vt150::mBlastSets[16], nullptr);
         EXPECT_EQ(vt150::mShot1024Sets[2], nullptr);
         EXPECT_EQ(vt150::mPlanes[vt150::PLANE_6], nullptr);
     }},
    {"vt10b", {32, 32, 32}, 250, &PALETTEENTRY::peBlue, forge::Vt10bParams,
     {{64, forge::VT10B_M27}}, vt10b::Resources, false,
     [] {
         EXPECT_EQ(vt10b::mBossSprites, nullptr);
         EXPECT_EQ(vt10b::mBlastArmSprites[63], nullptr);
         EXPECT_EQ(vt10b::mPlanes[vt10b::PLANE_5], nullptr);
     }},
};
// clang-format on

bool IsMission(int stageId) {
    for (int m = 0; m < MISSION_COUNT; ++m) {
        if (gaMissionOrder[m] == stageId) {
            return true;
        }
    }
    return false;
}

class UnitLoad : public testing_support::UnitForgedTest, public ::testing::WithParamInterface<int> {
protected:
    const testing_support::RosterUnit& Unit() const { return kRoster[GetParam()]; }
    const LoadRow& Row() const { return kLoads[GetParam()]; }

    // The unit for the stage or mission id at the difficulty: its block is the forge's column, with its
    // colours, its bits cleared and every set there and centred; then Release frees it all.
    void ExpectLoads(int stageId, int difficulty, int column) {
        const LoadRow& row = Row();
        BossUnitState& unit = *Unit().unit;
        vlt::mMission.Load(stageId);
        vlt::mStageId = stageId;
        vlt::mDifficulty = difficulty;
        for (int i = 192; i < 256; ++i) {
            vlt::gaBasePalette[i] = {};
        }
        unit.mAttackBits = 0xFF;
        Unit().load();
        EXPECT_TRUE(log.empty()) << log.front();
        log.clear();
        EXPECT_EQ(unit.mAttackBits, 0u);
        EXPECT_NE(vlt::gaBasePalette[row.paletteEntry].*row.channel, 0);
        ASSERT_NE(unit.mParam, nullptr);
        ASSERT_NO_FATAL_FAILURE(testing_support::ExpectBlockIs(unit, row.column(column)));
        const UnitResources& r = row.resources();
        testing_support::ExpectCentredHitRects(r, row.fittedOnly);
        for (int s = 0; s < r.mSetCount; ++s) {
            const SpriteSet* set = r.mSets[s].mSet->get();
            ASSERT_NE(set, nullptr) << s;
            EXPECT_EQ(set->Count(), r.mSets[s].mCount) << s;
        }
        for (int p = 0; p < r.mPlaneCount; ++p) {
            EXPECT_NE(r.mPlanes[p], nullptr) << p;
        }
        Unit().release();
        for (int s = 0; s < r.mSetCount; ++s) {
            EXPECT_EQ(r.mSets[s].mSet->get(), nullptr) << s;
        }
        for (int p = 0; p < r.mPlaneCount; ++p) {
            EXPECT_EQ(r.mPlanes[p], nullptr) << p;
        }
        EXPECT_EQ(unit.mParam, nullptr);
        row.expectFreed();
    }
};

TEST_P(UnitLoad, EachDifficultyLoadsItsColumnPaletteAndCentredSetsAndReleaseFreesThem) {
    ASSERT_STREQ(Row().name, Unit().name);
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        const int stage = Row().stages[static_cast<size_t>(difficulty)];
        ASSERT_EQ(GetStageRecord(stage)->mBossUnit, GetParam());
        ASSERT_FALSE(IsMission(stage));
        ExpectLoads(stage, difficulty, difficulty);
    }
}

// A mission's block is its own column whatever the difficulty; the table lists every mission of the unit.
TEST_P(UnitLoad, EachMissionLoadsItsOwnColumn) {
    int listed = 0;
    for (int m = 0; m < MISSION_COUNT; ++m) {
        listed += GetStageRecord(gaMissionOrder[m])->mBossUnit == GetParam();
    }
    EXPECT_EQ(static_cast<size_t>(listed), Row().missions.size());
    for (const auto& [id, column] : Row().missions) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(IsMission(id));
        ASSERT_EQ(GetStageRecord(id)->mBossUnit, GetParam());
        for (int difficulty : {DIFFICULTY_EASY, DIFFICULTY_HARD}) {
            SCOPED_TRACE(difficulty);
            ExpectLoads(id, difficulty, column);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roster, UnitLoad, ::testing::Range(0, BOSS_UNIT_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kRoster[info.param].name);
                         });

} // namespace
