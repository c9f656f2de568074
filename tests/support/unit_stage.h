// A boss unit's stage without the scenes around it, for the units' fight tests: the play globals of a
// normal game on a forged data directory, the play's task list with a renderer, a capture rig for the
// marker, and frames run in the play scene's order.
#pragma once

#include <filesystem>
#include <memory>

#include "bosses/boss_frame.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"

namespace testing_support {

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

    // One frame in the play scene's order: the objects gather their hits, the marker moves and takes
    // them, then everything draws. The marker is kept from dying so that every attack can be survived.
    void Frame(int pad = 0) {
        vlt::mInvincibleTime = 600;
        list.UpdateAll();
        rig->Frame(pad);
        list.DrawAll();
        list.Flush();
    }
    // Free play for a number of frames: the marker must stay in play throughout.
    void FreePlay(int frames) {
        for (int f = 0; f < frames; ++f) {
            Frame();
            if (vlt::mPlayFlags != PF_PLAYING) {
                ADD_FAILURE() << "the marker left play on frame " << f;
                return;
            }
        }
    }
    // The clear: the boss leaves and the bullets turn into chips for a number of frames.
    void ClearStage(int frames) {
        vlt::mStageClear = 1;
        vlt::mEraseState = ERASE_RUNNING;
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

    Renderer renderer;
    TaskList list;
    std::unique_ptr<CaptureRig> rig;

private:
    std::filesystem::path m_oldDir;
    bool m_entered = false;
};

} // namespace testing_support
