// The whole program on the headless backend and the forged data: it starts, reads "VLT.ini", shows the
// opening with its sound, runs for a few seconds of virtual time, is closed and writes "VLT.ini" again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/opening_scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/timer.h"
#include "runtime/game_frame.h"
#include "runtime/root_scene.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/work_dir.h"

namespace {

constexpr uint32_t kEarlierPlayTime = 123456; // milliseconds
constexpr int kFrames = 5 * 60;

class WholeProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        // A copy of the data of its own, so the saved file is this test's.
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::filesystem::copy(testing_support::GameDataDir(), m_dir,
                              std::filesystem::copy_options::recursive);
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        SetRootFirstScene(OpeningScene); // as the program's entry does
    }
    void TearDown() override {
        SetRootFirstScene(nullptr);
        std::filesystem::current_path(m_old);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::filesystem::path m_dir, m_old;
};

TEST_F(WholeProgramTest, StartsFromVltIniPlaysForSecondsAndSavesItAtTheClose) {
    // The file of an earlier run: sound on, wave music, some play time.
    ResetSystemData();
    vlt::mSystemData.mSettings = CFG_SOUND.Set(vlt::mSystemData.mSettings, 1);
    vlt::mSystemData.mSettings = CFG_MUSIC.Set(vlt::mSystemData.mSettings, 2);
    vlt::mSystemData.mPlayTime = kEarlierPlayTime;
    vlt::mPlayStart = timeGetTime(); // saving adds the time since the play clock's start
    SaveSystemData();
    const uint32_t saved = vlt::mSystemData.mPlayTime;
    ResetSystemData(); // what the program knows comes from the file alone
    ASSERT_NE(vlt::mSystemData.mPlayTime, saved);

    testing_support::LogCapture log;
    platform::HeadlessBackend backend;
    backend.keepHeardAudio = true;
    platform::SetBackend(&backend);
    {
        CGameFrame frame;
        ASSERT_EQ(frame.Initialize(), CGameFrame::StartResult::Running);
        frame.RunFrames(kFrames);
        EXPECT_FALSE(frame.HasEnded());
        EXPECT_EQ(vlt::mSystemData.mPlayTime, saved); // read from the file
        EXPECT_EQ(CFG_MUSIC.Get(vlt::mSystemData.mSettings), 2u);
        backend.PushEvent(platform::WindowEventKind::Close);
        while (frame.StepFrame() != CGameFrame::PassResult::Ended) {
        }
    }
    platform::SetBackend(nullptr);

    EXPECT_EQ(backend.presentCount, static_cast<uint64_t>(kFrames));
    // The opening's sound was heard: the mix of the first second is loud somewhere.
    ASSERT_GE(backend.heardAudio.size(), static_cast<size_t>(2 * 44100));
    const auto loudest = std::max_element(backend.heardAudio.begin(), backend.heardAudio.begin() + 2 * 44100,
                                          [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 2000);
    for (const std::string& m : log.Messages()) {
        ADD_FAILURE() << "logged: " << m;
    }

    // Saved at the close, with the seconds of this run added.
    ResetSystemData();
    LoadSystemData();
    EXPECT_EQ(CFG_MUSIC.Get(vlt::mSystemData.mSettings), 2u);
    EXPECT_GE(vlt::mSystemData.mPlayTime, saved + 4000);
    EXPECT_LE(vlt::mSystemData.mPlayTime, saved + 6000);
}

} // namespace
