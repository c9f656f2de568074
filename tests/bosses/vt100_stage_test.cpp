// Unit vt100 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL,
// a scripted marker that claims a pocket, every attack forced in turn and then a stretch of free play, the
// clear and the release, all without a logged error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "bosses/boss_frame.h"
#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "play/bomb_shock.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::CaptureRig;

// The stages, the parameter blocks and the unit's art forged once into a temporary data directory.
const std::filesystem::path& Vt100DataDir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tr-vt100-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                return;
            }
            path = pattern;
            forge::Forge f;
            forge::RegisterStageRecipes(f);
            forge::RegisterMissionRecipes(f);
            forge::RegisterVt100Recipes(f);
            f.Build(path);
        }
        ~Dir() {
            std::error_code ignored;
            if (!path.empty()) {
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static const Dir dir;
    return dir.path;
}

class Vt100Stage : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(Vt100DataDir().empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(Vt100DataDir());
        vlt::mRenderer = &renderer;
        list.Create(4096, 16, 64);
        vlt::mTaskList = &list;
        vlt::mStageId = 29;
        vlt::mDifficulty = DIFFICULTY_NORMAL;
        vlt::mGameKind = GK_NORMAL;
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mAttackBits = {};
        SetBossMissionLink(nullptr);
        SeedRandom1(29 * 7919u + 3);
        SeedRandom2(99);
    }
    void TearDown() override {
        list.Clear();
        vlt::mTaskList = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mStageClear = 0;
        vlt::mEraseState = 0;
        std::filesystem::current_path(m_oldDir);
        DisplayFixture::TearDown();
    }

    // One frame in the play scene's order: the objects gather their hits, the marker moves and takes
    // them, then everything draws. The marker is kept from dying so that every attack can be survived.
    void Frame(int pad = 0) {
        vlt::mInvincibleTime = 600;
        list.UpdateAll();
        rig->Frame(pad);
        list.DrawAll();
        list.Flush();
    }
    int UnitPixels() {
        int n = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint8_t p = Back().Row(y)[x];
                n += p >= 192 && p != 255;
            }
        }
        return n;
    }

    Renderer renderer;
    TaskList list;
    std::unique_ptr<CaptureRig> rig;

private:
    std::filesystem::path m_oldDir;
};

TEST_F(Vt100Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(29);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt100::UNIT_ROW);
    rig = std::make_unique<CaptureRig>();
    ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
    ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
    ComposeField();
    rig->Begin({304, 224, 336, 256});
    vlt::mBossX = 520 << 16;
    vlt::mBossY = 100 << 16;

    vlt::gaBasePalette[192] = {};
    vt100::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peBlue, 0); // the unit's colours arrived
    vt100::CreateBoss(&list);
    list.Flush();
    ASSERT_NE(vt100::mBossState, nullptr);
    CBossFrame* boss = nullptr;
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        boss = dynamic_cast<CBossFrame*>(list.GetCurrent());
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), vt100::MINION_COUNT);

    // A pocket off the start's left side, cut before the boss has begun to attack.
    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss and the minions draw in the unit's colours

    // Every attack forced in turn.
    int32_t* mask = &vt100::mUnit.mParamStore[vt100::P_ATTACK_MASK];
    for (int bit = 0; bit < 8; ++bit) {
        SCOPED_TRACE(bit);
        for (int f = 0; f < 2000 && (boss->m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
            Frame();
        }
        ASSERT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_MOVE);
        vt100::mAttackBits &= ~(1u << bit);
        *mask = 1 << bit;
        boss->m_state = BS_WINDUP;
        boss->m_timer = 1;
        int f = 0;
        uint32_t most = 0;
        while (f < 2000 && (vt100::mAttackBits & (1u << bit)) == 0) {
            Frame();
            most = std::max(most, list.GetCount());
            ++f;
        }
        EXPECT_GT(most, 150u) << "the attack fills the field"; // boss sparks and minions alone stay below
        EXPECT_NE(vt100::mAttackBits & (1u << bit), 0u) << "after " << f << " frames";
        ASSERT_TRUE(log.empty()) << log.front();
    }
    EXPECT_EQ(vt100::mPodCount, vt100::POD_COUNT_FIRST + vt100::POD_COUNT_STEP);

    // Free play: the boss chooses for itself.
    *mask = 0;
    for (int f = 0; f < 1800; ++f) {
        Frame();
        ASSERT_EQ(vlt::mPlayFlags, PF_PLAYING) << f;
    }
    EXPECT_TRUE(log.empty()) << log.front();

    // The clear: the boss leaves, its bullets turn into chips, and the release records what was earned.
    vlt::mStageClear = 1;
    vlt::mEraseState = 2;
    for (int f = 0; f < 300; ++f) {
        Frame();
    }
    EXPECT_EQ(vt100::mBossState, nullptr);
    EXPECT_EQ(vt100::mPool, nullptr);
    const uint32_t earned = vt100::mAttackBits;
    list.Clear();
    vt100::Release();
    EXPECT_EQ(vt100::mParam, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[2] >> 20) & 0x1FF, earned & 0x1FF);
    EXPECT_EQ(earned & 0xFF, 0xFFu);
    EXPECT_TRUE(log.empty()) << log.front();
    rig.reset();
}

} // namespace
