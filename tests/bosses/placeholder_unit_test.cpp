#include "bosses/placeholder_unit.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "bosses/boss_frame.h"
#include "play/boss_wander.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/recipe_data.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::RecipeDataDir;

using testing_support::TestField;

// The placeholder's entries forged once into a temporary data directory.
const std::filesystem::path& PlaceholderDataDir() {
    return RecipeDataDir("placeholder", {forge::RegisterPlaceholderRecipes});
}

class PlaceholderUnit : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(PlaceholderDataDir().empty());
        // The working directory belongs to the whole process, so the old one is kept here for
        // TearDown to restore.
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(PlaceholderDataDir());
        vlt::mRenderer = &renderer;
        list.Create(512, 16, 32);
        vlt::mTaskList = &list;
        vlt::mStageId = 4; // a stage whose unit is not built yet
        vlt::mDifficulty = DIFFICULTY_NORMAL;
        vlt::mGameKind = GK_NORMAL;
        vlt::mStageClear = 0;
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mAttackBits = {};
        vlt::mBossX = 320 << 16;
        vlt::mBossY = 240 << 16;
        // A fixed seed makes the boss's random wandering repeat from run to run.
        SeedRandom1(2024);
    }
    void TearDown() override {
        // The tasks go while the renderer and list pointers are still set; only then are the
        // globals cleared, since the fixture's members die with the test.
        list.Clear();
        vlt::mTaskList = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mStageClear = 0;
        std::filesystem::current_path(m_oldDir);
        DisplayFixture::TearDown();
    }
    // This moves the list's own cursor and leaves it on the boss when it finds one, so it must not
    // be called inside another walk of the list.
    CBossFrame* FindBoss() {
        for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
            if (auto* boss = dynamic_cast<CBossFrame*>(list.GetCurrent())) {
                return boss;
            }
        }
        return nullptr;
    }
    void Frame() {
        list.UpdateAll();
        list.DrawAll();
        list.Flush();
    }

    Renderer renderer;
    TaskList list;
    TestField field;

private:
    std::filesystem::path m_oldDir;
};

// Only a row whose three hooks are all the placeholder's counts, and one such row is enough, so
// the test holds while other rows gain units of their own.
TEST_F(PlaceholderUnit, StandsInTheRowsOfUnitsNotYetBuilt) {
    int rows = 0;
    for (const BossUnitHooks& row : gaBossUnit) {
        rows += row.Load == placeholder::Load && row.Release == placeholder::Release &&
                row.CreateBoss == placeholder::CreateBoss;
    }
    EXPECT_GT(rows, 0);
}

TEST_F(PlaceholderUnit, LoadsItsPaletteAndShapeWithoutComplaint) {
    // The entry is zeroed first, so a red above 0 can only have come from the load.
    vlt::gaBasePalette[192] = {};
    placeholder::Load();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peRed, 0);
    placeholder::CreateBoss(&list);
    list.Flush();
    ASSERT_EQ(list.GetCount(), 1u);
    Frame();
    // The boss draws its shape in its update: palette range 192..255 lands on the back surface.
    int shapePixels = 0;
    CSurface& back = Back();
    for (int y = 200; y < 280; ++y) {
        for (int x = 280; x < 360; ++x) {
            const uint8_t p = back.Row(y)[x];
            // The 80 by 80 window round the boss's start at (320, 240) holds 6400 pixels. Index
            // 255 lies in the range but is not counted as part of the shape.
            shapePixels += p >= 192 && p != 255;
        }
    }
    EXPECT_GT(shapePixels, 1000);
    list.Clear();
    placeholder::Release();
}

TEST_F(PlaceholderUnit, WandersAndScalesWithTheRoomUntilTheClear) {
    // Territory around the field and a narrow band: the boss starts in the wide room above it.
    field.Claim(0, 0, 640, 20);
    field.Claim(0, 460, 640, 480);
    field.Claim(0, 0, 20, 480);
    field.Claim(620, 0, 640, 480);
    field.Claim(20, 300, 620, 340);
    placeholder::Load();
    placeholder::CreateBoss(&list);
    list.Flush();
    // This keeps the boss above the band at rows 300 to 340, well inside the upper room, before
    // its first frame.
    vlt::mBossY = 150 << 16;
    int32_t lastX = vlt::mBossX, lastY = vlt::mBossY;
    int moves = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        Frame();
        ASSERT_EQ(list.GetCount(), 1u) << "frame " << f;
        const int x = vlt::mBossX >> 16, y = vlt::mBossY >> 16;
        // The pixel map is indexed row first, and the position is checked after each frame, so
        // even a single step outside the room is caught.
        ASSERT_TRUE(gaPixelState[y][x] & PS_ENEMY) << "the boss left the enemy area at " << x << "," << y;
        moves += vlt::mBossX != lastX || vlt::mBossY != lastY;
        lastX = vlt::mBossX;
        lastY = vlt::mBossY;
    }
    // A frame counts once if either coordinate changed, so the boss must move in more than 1800 of
    // the 3600 frames.
    EXPECT_GT(moves, 60 * 30);

    CBossFrame* boss = FindBoss();
    ASSERT_NE(boss, nullptr);
    // The line used for the corridor below would give 279 * 448 - 1664 = 123328 here, above
    // 0x10000, so full size is the expected limit.
    EXPECT_EQ(boss->m_scale, 0x10000); // the room is 279 pixels high

    // Squeeze its room to a corridor 70 pixels high about the boss: it shrinks to the corridor's scale.
    boss->m_x = 320 << 16;
    boss->m_y = 150 << 16;
    for (int row = 21; row < 300; ++row) {
        for (int col = 21; col < 619; ++col) {
            // Rows 115 to 184 stay open, which makes 70; rows 114 and 185 become the edges.
            const bool open = row >= 115 && row < 185;
            gaPixelState[row][col] = open ? PS_ENEMY : (row == 114 || row == 185 ? PS_EDGE : 0);
        }
    }
    for (int f = 0; f < 60 * 20; ++f) {
        Frame();
        const int y = boss->m_y >> 16;
        ASSERT_TRUE(y >= 115 && y < 185) << "frame " << f;
    }
    // 70 * 448 - 1664 = 29696, about 0.45 of full size in 16.16.
    EXPECT_EQ(boss->m_scale, 70 * 448 - 1664);

    vlt::mStageClear = 1;
    Frame();
    EXPECT_EQ(FindBoss(), nullptr); // the boss leaves on the frame of the clear
    for (int f = 0; f < 400; ++f) {
        Frame(); // its chip fountain runs out
    }
    EXPECT_EQ(list.GetCount(), 0u);
    list.Clear();
    placeholder::Release();
    EXPECT_EQ(vlt::mAttackBits.mWord[2], 0u); // nothing to commit
}

} // namespace
