// vt080 on the forged data directory: its block, palette and sets load without complaint for every
// difficulty and mission, the egg bullet hurts only through its mask, and Release frees everything and
// commits the unit's four bits into its group.
#include <gtest/gtest.h>

#include <memory>

#include "bosses/vt080.h"
#include "bosses/vt080_attacks.h"
#include "bosses/vt080_unit.h"
#include "tests/support/unit_forged.h"
#include "tools/forge/params_vt080.h"

namespace {

const testing_support::UnitUnderTest kUnit{vt080::Load, vt080::Release, &vt080::mUnit, vt080::Resources,
                                           forge::Vt080Params};

class Vt080Forged : public testing_support::UnitDataTest {
protected:
    Vt080Forged() : UnitDataTest(24) {}
};

TEST_F(Vt080Forged, LoadsEachBlockWithItsPaletteAndCentredSetsAndFreesThemAgain) {
    const std::pair<int, int> loads[] = {{24, forge::VT080_EASY},
                                         {25, forge::VT080_NORMAL},
                                         {36, forge::VT080_HARD},
                                         {41, forge::VT080_M14},
                                         {60, forge::VT080_M25}};
    for (const auto& [stage, column] : loads) {
        SCOPED_TRACE(stage);
        ExpectBlockLoads(kUnit, stage, column);
    }
}

TEST_F(Vt080Forged, AnEggBulletHurtsWhereItsMaskMeetsTheMarkerNotOverItsWholeCell) {
    LoadFor(kUnit, 24, DIFFICULTY_NORMAL);
    // The marker box reaches 2 pixels about its centre; the cell spans 8 pixels about the bullet's.
    ExpectMaskOnlyHits([] { return std::make_unique<vt080::CAttack8Shot>(200 << 16, 200 << 16, 0); },
                       vt080::mEggShotSprites.get(),
                       {{0, 0, true}, {3, 0, true}, {0, -4, true}, {6, 6, false}, {-6, 5, false}});
    vt080::Release();
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(Vt080Forged, ReleaseAfterAClearCommitsTheFourBitsIntoWordTwo) {
    ExpectCommits(kUnit, 24, 2, 0xF, 8);
}

} // namespace
