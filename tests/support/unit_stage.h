// A boss unit's stage without the scenes around it, for the units' fight tests: the play globals of a
// normal game on a forged data directory, the play's task list with a renderer, a capture rig for the
// marker, and frames run in the play scene's order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_resources.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_sets.h"

namespace testing_support {

// The lines of a log besides a mission script's own event trace.
inline std::vector<std::string> ErrorsBesideEventTrace(const std::vector<std::string>& log) {
    std::vector<std::string> errors;
    for (const std::string& m : log) {
        if (m.rfind("<", 0) != 0 && m != "Event終了") {
            errors.push_back(m);
        }
    }
    return errors;
}

class UnitStageTest : public DisplayFixture {
protected:
    // Into the data directory, with the globals of stage stageId of a NORMAL game and both streams seeded.
    void EnterStage(const std::filesystem::path& data, int stageId, uint32_t seed) {
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(data);
        m_entered = true;
        vlt::mRenderer = &renderer;
        list.Create(4096, 16, 64);
        vlt::mTaskList = &list;
        vlt::mStageId = stageId;
        vlt::mMission.Load(stageId); // a plain stage, whatever an earlier test left
        vlt::mDifficulty = DIFFICULTY_NORMAL;
        vlt::mGameKind = GK_NORMAL;
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mAttackBits = {};
        SetBossMissionLink(nullptr);
        vlt::mMission.Load(stageId); // a plain stage: no mission state left by earlier tests
        SeedRandom1(seed);
        SeedRandom2(99);
    }
    // EnterStage on the forged data directory, which must exist.
    void EnterForgedStage(int stageId, uint32_t seed) {
        ASSERT_FALSE(GameDataDir().empty());
        EnterStage(GameDataDir(), stageId, seed);
    }
    // Whether the boss whose state word is at state wanders (waiting for a turn or not).
    static bool Wandering(const uint32_t* state) { return state && (*state & ~BS_WAIT_TURN) == BS_MOVE; }
    void TearDown() override {
        rig.reset();
        list.Clear();
        vlt::mTaskList = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mStageClear = 0;
        vlt::mEraseState = 0;
        if (m_entered) {
            std::filesystem::current_path(m_oldDir);
        }
        DisplayFixture::TearDown();
    }

    // One frame: the objects gather their hits, the marker moves, then everything draws. The marker is kept
    // from dying so that every attack can be survived (the marker's update drops the hits before its draw
    // would take them), unless it was made hittable.
    void Frame(int pad = 0) {
        if (m_hittable) {
            // The play scene's own order (marker update, objects, marker draw), in which the hits the
            // objects gather reach the marker in the same frame.
            rig->SetHitSource([this] {
                list.UpdateAll();
                return int32_t{0};
            });
            rig->Frame(pad);
            rig->SetHitSource(nullptr);
        } else {
            vlt::mInvincibleTime = 600;
            list.UpdateAll();
            rig->Frame(pad);
        }
        list.DrawAll();
        list.Flush();
    }
    // From now on nothing keeps the marker from dying: no invincibility, no shield.
    void MakeMarkerHittable() {
        m_hittable = true;
        vlt::mInvincibleTime = 0;
        vlt::mShield = 0;
        vlt::mShieldGuardTime = 0;
    }
    // The stage's forged field and picture on the screen, the marker's start square in the middle and
    // the boss's start point up and to the right.
    void OpenField(const StageRecord& stage) {
        rig = std::make_unique<CaptureRig>();
        ASSERT_TRUE(BuildPixelState(stage.mFieldMap, ARC_PORTRAIT));
        ASSERT_TRUE(LoadPortBits(stage.mPicture, ARC_PORTRAIT));
        ComposeField();
        rig->Begin({304, 224, 336, 256});
        vlt::mBossX = 520 << 16;
        vlt::mBossY = 100 << 16;
    }
    // Waits for the boss to wander, then makes it ready with mask as its attack mask override and plays
    // until earned holds earnBit: the frames that took, or -1 when the boss never wandered or the bit
    // never came.
    int PlayAttackToCredit(CBossFrame& boss, int32_t& mask, uint32_t maskBit, const uint32_t& earned,
                           uint32_t earnBit, int32_t idleLimit, int limit = 3000) {
        for (int f = 0; f < 2000 && (boss.m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
            Frame();
        }
        if ((boss.m_state & ~BS_WAIT_TURN) != BS_MOVE) {
            return -1;
        }
        mask = static_cast<int32_t>(maskBit);
        boss.m_idle = idleLimit - 1; // ready on the next frame
        for (int f = 1; f <= limit; ++f) {
            Frame();
            if (earned & earnBit) {
                return f;
            }
        }
        return -1;
    }
    // Frames of free play; false (with a failure) as soon as the marker is down.
    bool PlayFree(int frames) {
        for (int f = 0; f < frames; ++f) {
            Frame();
            if (vlt::mPlayFlags != PF_PLAYING) {
                ADD_FAILURE() << "the marker went down on frame " << f;
                return false;
            }
        }
        return true;
    }
    // The clear and its bullet erase, then frames for everything to leave.
    void PlayClear(int frames) {
        vlt::mStageClear = 1;
        vlt::mEraseState = 2;
        for (int f = 0; f < frames; ++f) {
            Frame();
        }
    }
    // Pixels of the back surface in the unit's colours (192..254).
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

    // What the log holds besides a mission script's own event trace.
    std::vector<std::string> Errors() const { return ErrorsBesideEventTrace(log); }

    Renderer renderer;
    TaskList list;
    std::unique_ptr<CaptureRig> rig;

private:
    std::filesystem::path m_oldDir;
    bool m_entered = false;
    bool m_hittable = false;
};

} // namespace testing_support
