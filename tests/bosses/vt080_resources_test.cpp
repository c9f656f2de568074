// vt080 on the forged data directory: the egg bullet hurts only through its mask, and Release commits the
// unit's four bits into its group.
#include <gtest/gtest.h>

#include <memory>

#include "bosses/vt080.h"
#include "bosses/vt080_attacks.h"
#include "bosses/vt080_unit.h"
#include "tests/support/unit_forged.h"

namespace {

const testing_support::UnitUnderTest kUnit{vt080::Load, vt080::Release, &vt080::mUnit};

class Vt080Forged : public testing_support::UnitDataTest {
protected:
    Vt080Forged() : UnitDataTest(24) {}
};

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
