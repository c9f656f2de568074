// vt110 on the forged data directory: the arrows hurt only through their masks, and Release commits the
// unit's eight bits into its group.
#include <gtest/gtest.h>

#include <memory>

#include "bosses/vt110.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"
#include "tests/support/unit_forged.h"

namespace {

const testing_support::UnitUnderTest kUnit{vt110::Load, vt110::Release, &vt110::mUnit};

class Vt110Forged : public testing_support::UnitDataTest {
protected:
    Vt110Forged() : UnitDataTest(22) {}
};

TEST_F(Vt110Forged, AnArrowHurtsWhereItsMaskMeetsTheMarkerNotOverItsWholeCell) {
    LoadFor(kUnit, 22, DIFFICULTY_NORMAL);
    // The marker box reaches 2 pixels about its centre; the cell spans 16 pixels about the arrow's.
    for (const bool a : {true, false}) {
        SCOPED_TRACE(a);
        ExpectMaskOnlyHits(
            [a]() -> std::unique_ptr<CShotBase> {
                if (a) {
                    return std::make_unique<vt110::CAttack64Shot>(200 << 16, 200 << 16, 0);
                }
                return std::make_unique<vt110::CAttack4Shot>(200 << 16, 200 << 16, 0);
            },
            a ? vt110::mArrowSetA.get() : vt110::mArrowSetB.get(),
            {{0, 0, true}, {6, 0, true}, {0, -8, true}, {11, 11, false}, {-12, 10, false}});
    }
    vt110::Release();
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(Vt110Forged, ReleaseAfterAClearCommitsTheEightBitsIntoWordThree) {
    ExpectCommits(kUnit, 22, 3, 0xFF, 0);
}

} // namespace
