#include "runtime/game_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/opening_scene.h"
#include "platform/headless/headless_backend.h"
#include "runtime/game_frame.h"
#include "runtime/root_scene.h"
#include "tests/support/work_dir.h"

namespace {

class GameConfigTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        platform::SetBackend(&backend);
        SetRootFirstScene(OpeningScene); // as the program does
    }
    void TearDown() override {
        SetRootFirstScene(nullptr);
        platform::SetBackend(nullptr);
        WorkDirTest::TearDown();
    }
    platform::HeadlessBackend backend;
    testing_support::LogCapture log; // no data here: the missing archives are only logged
};

TEST_F(GameConfigTest, OpensTheTitledFullScreenWindowWithTheRootSceneFirst) {
    {
        CGameFrame frame;
        ASSERT_EQ(frame.Initialize(), CGameFrame::StartResult::Running);
        EXPECT_EQ(backend.title, "Tessera Rush");
        EXPECT_TRUE(backend.fullScreen());
        EXPECT_FALSE(backend.cursorVisible());
        EXPECT_EQ(m_lpFPSTimer->GetFPSSetting(), 60);
        EXPECT_EQ(m_lpDraw->Width(), 640);
        EXPECT_EQ(m_lpDraw->Height(), 480);
        EXPECT_EQ(frame.GetCurrentScene(), RootScene);

        // The root scene pushes the opening logo during its enter, in the same pass.
        frame.RunFrames(1);
        EXPECT_EQ(frame.GetCurrentScene(), OpeningScene);
        EXPECT_EQ(frame.GetStackDepth(), 1u);
        EXPECT_FALSE(std::filesystem::exists("VLT.ini")); // written only at the close
        frame.Quit();
        frame.RunFrames(1);
        EXPECT_TRUE(frame.HasEnded());
    }
    EXPECT_TRUE(std::filesystem::exists("VLT.ini"));
}

} // namespace
