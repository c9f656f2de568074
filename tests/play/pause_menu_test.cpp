#include "play/pause_menu.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/direct_draw.h"

#include "runtime/common_sprites.h"
#include "runtime/dik.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "tests/support/common_data.h"
#include "tests/support/overlay_rig.h"

namespace {

class PauseMenuTest : public testing_support::OverlayRig {
protected:
    std::vector<int32_t> Items() const {
        return std::vector<int32_t>(vlt::gaPauseItems, vlt::gaPauseItems + vlt::mPauseItemCount);
    }
    // Opens the menu with the pause key; the capture shows from the next frame.
    void Open() {
        Read({DIK_ESCAPE});
        ASSERT_TRUE(OpenPauseMenu());
    }
    void MenuFrame(std::initializer_list<int> keys = {}) {
        Read(keys);
        UpdatePauseMenu();
    }
};

TEST_F(PauseMenuTest, TheItemsFollowTheKindOfPlayAndTheScreenshotUnlock) {
    struct Case {
        const char* name;
        int32_t kind;
        uint8_t playback;
        uint32_t unlocks;
        std::vector<int32_t> items;
    };
    const Case cases[] = {
        {"normal game", GK_NORMAL, 0, 0, {PAUSE_CONTINUE, PAUSE_GO_TITLE, PAUSE_EXIT_GAME}},
        {"normal game, SNAP SHOT",
         GK_NORMAL,
         0,
         UNLOCK_SNAP_SHOT,
         {PAUSE_CONTINUE, PAUSE_SAVE_SCREEN, PAUSE_GO_TITLE, PAUSE_EXIT_GAME}},
        {"score attack",
         GK_SCORE_ATTACK,
         0,
         0,
         {PAUSE_CONTINUE, PAUSE_RETRY_STAGE, PAUSE_SELECT_STAGE, PAUSE_GO_TITLE, PAUSE_EXIT_GAME}},
        {"mission, SNAP SHOT",
         GK_MISSION,
         0,
         UNLOCK_SNAP_SHOT,
         {PAUSE_CONTINUE, PAUSE_RETRY_STAGE, PAUSE_SELECT_STAGE, PAUSE_SAVE_SCREEN, PAUSE_GO_TITLE,
          PAUSE_EXIT_GAME}},
        {"replay playback",
         GK_NORMAL,
         1,
         0,
         {PAUSE_CONTINUE, PAUSE_RETRY_STAGE, PAUSE_SELECT_REPLAY, PAUSE_GO_TITLE, PAUSE_EXIT_GAME}},
    };
    const uint32_t savedUnlocks = vlt::mSystemData.mUnlocks;
    for (const Case& c : cases) {
        vlt::mGameKind = c.kind;
        vlt::mReplayPlayback = c.playback;
        vlt::mSystemData.mUnlocks = c.unlocks;
        BuildPauseItems();
        EXPECT_EQ(Items(), c.items) << c.name;
    }
    vlt::mSystemData.mUnlocks = savedUnlocks;
}

TEST_F(PauseMenuTest, OpensOnlyOnANewPressWhileEnabled) {
    BuildPauseItems();
    vlt::mPauseEnabled = 0;
    Read({DIK_ESCAPE});
    EXPECT_FALSE(OpenPauseMenu());
    vlt::mPauseEnabled = 1;
    EXPECT_TRUE(OpenPauseMenu());
    EXPECT_TRUE(vlt::mPauseOpen);
    EXPECT_FALSE(OpenPauseMenu()); // already open
    // The pause key closes it again.
    MenuFrame();
    MenuFrame({DIK_ESCAPE});
    EXPECT_FALSE(vlt::mPauseOpen);
}

TEST_F(PauseMenuTest, TheCursorWrapsAndAChoiceActsAfterItsFade) {
    vlt::mGameKind = GK_SCORE_ATTACK;
    BuildPauseItems(); // CONTINUE, RETRY STAGE, SELECT STAGE, GO TITLE, EXIT GAME
    Open();
    MenuFrame({DIK_UP});
    EXPECT_EQ(vlt::mPauseCursor, 4); // from the first to the last
    MenuFrame({DIK_DOWN});
    EXPECT_EQ(vlt::mPauseCursor, 0);
    MenuFrame({DIK_UP});
    MenuFrame();
    MenuFrame({DIK_UP}); // GO TITLE
    EXPECT_EQ(vlt::mPauseCursor, 3);
    MenuFrame();
    // Pause and A together choose the item under the cursor.
    MenuFrame({DIK_ESCAPE, DIK_Z});
    EXPECT_TRUE(vlt::mPauseOpen);
    ASSERT_NE(vlt::mPauseFade, nullptr);
    for (int f = 0; f < 40 && vlt::mGameExit == GE_PLAYING; ++f) {
        MenuFrame();
    }
    EXPECT_EQ(vlt::mGameExit, GE_TITLE);
    EXPECT_EQ(vlt::mPauseFade, nullptr);
}

TEST_F(PauseMenuTest, AOnContinueClosesAtOnce) {
    BuildPauseItems();
    Open();
    MenuFrame({DIK_Z});
    EXPECT_FALSE(vlt::mPauseOpen);
    EXPECT_EQ(vlt::mPauseFade, nullptr);
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
}

// A menu that draws: the common sprites and a renderer, in a working folder of its own where the
// screenshots go.
class PauseMenuDrawTest : public PauseMenuTest {
protected:
    void SetUp() override {
        PauseMenuTest::SetUp();
        namespace fs = std::filesystem;
        m_previous = fs::current_path();
        vlt::mRenderer = &m_renderer;
        fs::current_path(testing_support::CommonDataDir());
        m_sprites = std::make_unique<CCommonSprites>();
        vlt::mCommonSprites = m_sprites.get();
        std::string dir = (fs::temp_directory_path() / "tr-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_dir = dir;
        fs::current_path(m_dir);
        m_unlocks = vlt::mSystemData.mUnlocks;
    }
    void TearDown() override {
        vlt::mSystemData.mUnlocks = m_unlocks;
        vlt::mCommonSprites = nullptr;
        vlt::mRenderer = nullptr;
        m_sprites.reset();
        std::filesystem::current_path(m_previous);
        if (!m_dir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_dir, ignored);
        }
        PauseMenuTest::TearDown();
    }

private:
    Renderer m_renderer;
    std::unique_ptr<CCommonSprites> m_sprites;
    std::filesystem::path m_previous;
    std::filesystem::path m_dir;
    uint32_t m_unlocks = 0;
};

// SAVE SCREEN writes the picture that was on screen when the menu opened into the SNAP folder, without the
// menu drawn over it, shows SNAP COMPLETED for 59 frames with the menu open and then offers the items again
// from the first.
TEST_F(PauseMenuDrawTest, SaveScreenWritesThePictureUnderTheMenuAndStaysOpen) {
    namespace fs = std::filesystem;
    vlt::mSystemData.mUnlocks = UNLOCK_SNAP_SHOT;
    BuildPauseItems(); // CONTINUE, SAVE SCREEN, GO TITLE, EXIT GAME
    constexpr uint8_t kPicture = 42;
    m_lpDraw->GetSecondary()->ColorFill(nullptr, kPicture);
    Open();
    m_lpDraw->Present(); // the picture is captured
    MenuFrame({DIK_DOWN});
    MenuFrame();
    MenuFrame({DIK_Z});
    int frames = 0;
    for (; frames < 60 && vlt::mSnapMessageTime == 0; ++frames) {
        MenuFrame();
    }
    ASSERT_EQ(vlt::mSnapMessageTime, 1);
    EXPECT_GE(frames, 25); // after the decision's half second
    std::vector<fs::path> shots;
    if (fs::is_directory("SNAP")) {
        for (const auto& e : fs::directory_iterator("SNAP")) {
            shots.push_back(e.path());
        }
    }
    ASSERT_EQ(shots.size(), 1u);
    std::ifstream in(shots[0], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kPixels = 1078; // the headers and the palette
    ASSERT_EQ(file.size(), kPixels + 640 * 480);
    EXPECT_EQ(std::count(file.begin() + kPixels, file.end(), kPicture), 640 * 480)
        << "the menu's own drawing is in the shot";

    for (int f = 2; f < 60; ++f) {
        MenuFrame({DIK_Z}); // nothing but the message in these frames
        ASSERT_TRUE(vlt::mPauseOpen);
        ASSERT_EQ(vlt::mSnapMessageTime, f) << "frame " << f;
    }
    MenuFrame();
    EXPECT_EQ(vlt::mSnapMessageTime, 0);
    EXPECT_EQ(vlt::mPauseCursor, 0);
    EXPECT_TRUE(vlt::mPauseOpen);
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
    EXPECT_EQ(vlt::mPauseFade, nullptr);
}

} // namespace
