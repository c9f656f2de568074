/*
 * Runs the real frame loop on a headless backend, inside a scratch copy of the game data, to check
 * what the root scene sets up, holds and gives back. The fixture prepares the directory, backend
 * and first scene; each test then builds a CGameFrame, initializes it and steps it by hand.
 * ProbeScene records into the global gProbe what it sees on being left, and the close test reads
 * that once the frame is destroyed.
 */
#include "runtime/root_scene.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frontend/opening_scene.h"
#include "platform/headless/headless_backend.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/work_dir.h"

namespace {

// A scene pushed above the opening: it takes and gives a common effect every frame and, when it is left at
// the close, notes which shared services still exist.
struct Probe {
    // The starting values are the failing ones for the two flags, so a probe that is never left
    // cannot pass the checks.
    int leaves = 0;
    bool servicesAtLeave = false;
    bool fileAtLeave = true;
} gProbe;

int ProbeScene(int message) {
    if (message == SCENE_FRAME) {
        // The calls balance: with two holds already on effect 13, the count goes 2, 3, 2 within a
        // frame.
        vlt::mSoundManager->LoadSound(13);
        vlt::mSoundManager->PlaySound(13);
        vlt::mSoundManager->ReleaseSound(13);
    } else if (message == SCENE_LEAVE) {
        ++gProbe.leaves;
        gProbe.servicesAtLeave = vlt::mSoundManager && vlt::mRenderer && vlt::mPad && vlt::mCommonSprites;
        // The path is relative, so this looks in the scratch directory that SetUp made current.
        gProbe.fileAtLeave = std::filesystem::exists("VLT.ini");
    }
    return 0;
}

class RootSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-root-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so the string holds the real directory name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::filesystem::copy(testing_support::GameDataDir(), m_dir,
                              std::filesystem::copy_options::recursive);
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        platform::SetBackend(&backend);
        // The probe is global and outlives a test, so earlier counts must be cleared.
        gProbe = {};
        SetRootFirstScene(OpeningScene);
    }
    void TearDown() override {
        SetRootFirstScene(nullptr);
        platform::SetBackend(nullptr);
        // The scratch directory is left before it is removed, and the error_code overload keeps a
        // failed removal from throwing.
        std::filesystem::current_path(m_old);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    platform::HeadlessBackend backend;
    testing_support::LogCapture log;
    std::filesystem::path m_dir, m_old;
};

TEST_F(RootSceneTest, PushesTheSceneTheProgramNamesFirst) {
    struct Case {
        const char* name;
        SceneFunction first;
        size_t depth; // of the stack after the enter
    };
    // The depth counts only scenes above the root: with no first scene it is 0 and RootScene
    // itself is current.
    const Case cases[] = {
        {"the opening", OpeningScene, 1}, {"another scene", ProbeScene, 1}, {"none", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRootFirstScene(c.first);
        CGameFrame frame;
        ASSERT_EQ(frame.Initialize(), CGameFrame::StartResult::Running);
        frame.RunFrames(1);
        EXPECT_EQ(frame.GetCurrentScene(), c.first ? c.first : RootScene);
        EXPECT_EQ(frame.GetStackDepth(), c.depth);
        EXPECT_NE(vlt::mSoundManager, nullptr) << "the services stand either way";
        // Quitting takes effect in a pass of its own, so one more frame runs before the end is
        // checked. The next case then starts a new frame in the same process.
        frame.Quit();
        frame.RunFrames(1);
        EXPECT_TRUE(frame.HasEnded());
    }
}

TEST_F(RootSceneTest, HoldsTheCommonEffectsAndFreesEverythingAfterTheScenesAboveItAtTheClose) {
    {
        CGameFrame frame;
        ASSERT_EQ(frame.Initialize(), CGameFrame::StartResult::Running);
        frame.RunFrames(1);
        // Entered with the opening in the same pass; the services stand.
        ASSERT_EQ(frame.GetCurrentScene(), OpeningScene);
        ASSERT_NE(vlt::mSoundManager, nullptr);
        EXPECT_NE(vlt::mRenderer, nullptr);
        EXPECT_NE(vlt::mPad, nullptr);
        EXPECT_NE(vlt::mCommonSprites, nullptr);
        EXPECT_EQ(m_lpJoyStick->GetButtonMax(), ROOT_JOYSTICK_BUTTONS);

        // The opening holds its own effect 55 meanwhile; the others are the root's.
        const std::map<int, int> held = {{0, 2},  {5, 2},  {8, 2},  {9, 2},  {13, 2}, {15, 2}, {25, 2},
                                         {14, 1}, {16, 1}, {19, 1}, {24, 1}, {52, 1}, {53, 1}, {55, 1}};
        // Every id is checked, so an effect missing from the table must have count 0 and no loaded
        // sound.
        for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
            const auto it = held.find(id);
            const int expected = it == held.end() ? 0 : it->second;
            EXPECT_EQ(vlt::mSoundManager->RefCount(id), expected) << "effect " << id;
            EXPECT_EQ(vlt::mSoundManager->Sound(id) != nullptr, expected > 0) << "effect " << id;
        }

        // A scene that takes and gives a common effect never unloads it.
        frame.PushScene(ProbeScene);
        frame.RunFrames(3);
        EXPECT_EQ(vlt::mSoundManager->RefCount(13), 2);
        EXPECT_NE(vlt::mSoundManager->Sound(13), nullptr);

        backend.PushEvent(platform::WindowEventKind::Close);
        while (frame.StepFrame() != CGameFrame::PassResult::Ended) {
        }
    }
    // The scene above was left first, while everything still stood and before the file was written.
    EXPECT_EQ(gProbe.leaves, 1);
    EXPECT_TRUE(gProbe.servicesAtLeave);
    EXPECT_FALSE(gProbe.fileAtLeave);
    EXPECT_EQ(vlt::mSoundManager, nullptr);
    EXPECT_EQ(vlt::mRenderer, nullptr);
    EXPECT_EQ(vlt::mPad, nullptr);
    EXPECT_EQ(vlt::mCommonSprites, nullptr);
    EXPECT_TRUE(std::filesystem::exists("VLT.ini"));
    // Any captured message fails the test and is shown.
    for (const std::string& m : log.Messages()) {
        ADD_FAILURE() << "logged: " << m;
    }
}

} // namespace
