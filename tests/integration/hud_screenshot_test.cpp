// A headless play screen of the status display: a striped field, the corner display with every counter,
// the centred gauge variant's bar, a mission counter, the FPS line and the marker tag in two corners,
// written as a screenshot into the build folder (hud.bmp) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "platform/timer.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hud.h"
#include "play/mission.h"
#include "play/score.h"
#include "runtime/snapshot.h"
#include "runtime/system_data.h"
#include "tests/support/common_data.h"

namespace {

class HudScreenshotTest : public testing_support::CommonSpritesFixture {};

TEST_F(HudScreenshotTest, DrawsAReadablePlayScreen) {
    vlt::mCommonSprites = sprites.get();
    // The field: bands of the common colours, as a backdrop for the display.
    for (int y = 0; y < 480; ++y) {
        const RECT row{0, y, 640, y + 1};
        Back().ColorFill(&row, static_cast<uint8_t>(40 + (y / 40) % 8));
    }
    vlt::mSystemData.mSettings = CFG_FPS_CPU.Set(0, 1);
    vlt::mScore.SetString("123456789012");
    vlt::mStock = 4;
    vlt::mBombs = 3;
    vlt::mTimeSeconds = 187;
    vlt::mChain = 42;
    vlt::mMaxChain = 1337;
    vlt::mSilhouetteRate = 655;
    vlt::mFieldRate = 457;
    vlt::mStageId = 52; // M06: the field-rate counter
    vlt::mMission.mIsMission = 1;
    vlt::mMarkerX = 420;
    vlt::mMarkerY = 260;
    vlt::mInvincibleTime = 95;
    vlt::mSpeedLevel = 3;
    vlt::mShield = 1;

    CFPSTimer pacer; // not run: its line reads 0.0 and 0.0
    CFPSTimer* const savedPacer = m_lpFPSTimer;
    m_lpFPSTimer = &pacer;
    CHud hud;
    for (int frame = 0; frame < 10; ++frame) {
        hud.Draw(); // the stock animation moves on
    }
    CMarkerTag tag;
    tag.Draw();
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 10;
    vlt::mInvincibleTime = 0;
    vlt::mShield = 0;
    tag.Draw();

    // The centred gauge along the bottom.
    vlt::mSystemData.mSettings = CFG_RATE_GAUGE.Set(0, 1);
    vlt::mMarkerX = 600;
    hud.Draw();

    const std::filesystem::path shot = std::filesystem::path(TR_BINARY_DIR) / "hud.bmp";
    std::filesystem::remove(shot);
    ASSERT_EQ(SnapShot(shot.string().c_str(), 0), 0);
    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 308278u);
    std::set<uint8_t> indices(file.begin() + 1078, file.end());
    EXPECT_GE(indices.size(), 12u);
    EXPECT_TRUE(log.empty()) << log.front();

    m_lpFPSTimer = savedPacer;
    vlt::mMission.mIsMission = 0;
    vlt::mSystemData.mSettings = SETTINGS_DEFAULT;
    vlt::mCommonSprites = nullptr;
}

} // namespace
