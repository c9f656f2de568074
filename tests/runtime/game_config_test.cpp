#include "runtime/game_config.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/headless_backend.h"
#include "runtime/game_frame.h"

namespace {

class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetBackend(&backend); }
    void TearDown() override { platform::SetBackend(nullptr); }
    platform::HeadlessBackend backend;
};

TEST_F(GameConfigTest, OpensTheTitledFullScreenWindowAndRunsTheFirstScene) {
    CGameFrame frame;
    ASSERT_EQ(frame.Initialize(), CGameFrame::StartResult::Running);
    EXPECT_EQ(backend.title, "Tessera Rush");
    EXPECT_TRUE(backend.fullScreen());
    EXPECT_FALSE(backend.cursorVisible());
    EXPECT_EQ(m_lpFPSTimer->GetFPSSetting(), 60);
    EXPECT_EQ(m_lpDraw->Width(), 640);
    EXPECT_EQ(m_lpDraw->Height(), 480);

    // The stand-in first scene clears the screen every frame and quits on Home.
    m_lpDraw->GetSecondary()->ColorFill(nullptr, 7);
    frame.RunFrames(1);
    EXPECT_EQ(backend.presentCount, 1u);
    EXPECT_EQ(backend.presentedWidth, 640);
    EXPECT_TRUE(std::all_of(backend.presentedPixels.begin(), backend.presentedPixels.end(),
                            [](uint8_t p) { return p == 0; }));
    backend.SetKey(199, true);
    frame.RunFrames(2);
    EXPECT_TRUE(frame.HasEnded());
    EXPECT_EQ(backend.presentCount, 1u);
}

} // namespace
