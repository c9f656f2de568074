// A stage played through its scenes on the forged data: the game scene entered as the title enters it,
// then STAGE START and the play scene, frame by frame with the keys the test holds.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/marker.h"
#include "play/mission.h"
#include "play/play_resets.h"
#include "play/play_scene.h"
#include "play/replay.h"
#include "play/stage_start_scene.h"
#include "runtime/dik.h"
#include "runtime/system_data.h"
#include "tests/support/scene_session.h"

namespace testing_support {

class StageSessionTest : public ForgedDataTest {
protected:
    void TearDown() override {
        session.reset();
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mMission.mKeepSelect = 0;
        vlt::mMission.Load(-1);
        vlt::mStageId = -1;
        ForgedDataTest::TearDown();
    }

    // A new play of the stage (or mission) from its game scene; after the first frame STAGE START runs.
    // playback: the stage is played back from vlt::mReplayHeader instead.
    void Begin(int32_t stageId, int32_t kind = GK_NORMAL, uint8_t playback = 0, uint8_t attract = 0) {
        session.reset();
        vlt::mReplayPlayback = playback;
        vlt::mAttractMode = attract;
        vlt::mGameKind = kind;
        vlt::mStageId = stageId;
        vlt::mStartStock = 3;
        vlt::mStartBombs = 2;
        vlt::mTimeLimit = 14400;
        vlt::mReturnScene = TitleScene;
        vlt::mMission.mKeepSelect = 1;
        ResetForNewGame();
        session = std::make_unique<SceneSession>(GameScene);
        vlt::mSystemData.mSettings |= settings;
        Step();
    }

    // One frame with the keys held in it.
    void Step(std::initializer_list<int> keys = {}) {
        session->backend.ClearKeys();
        for (int key : keys) {
            session->backend.SetKey(key, true);
        }
        session->frame->StepFrame();
    }

    // STAGE START until A is taken, A, then the title zoom until the play scene has run its first frame.
    void StartPlay() {
        for (int f = 0; f < 120 && vlt::mStartReady == 0; ++f) {
            Step();
        }
        ASSERT_EQ(vlt::mStartReady, 1);
        Step({DIK_Z});
        ASSERT_NE(vlt::mStartZoomFade, nullptr);
        for (int f = 0; f < 120 && !(Current() == PlayScene && vlt::mMarker); ++f) {
            Step();
        }
        ASSERT_EQ(Current(), PlayScene);
        ASSERT_NE(vlt::mMarker, nullptr);
    }

    SceneFunction Current() const { return session->frame->GetCurrentScene(); }

    uint32_t settings = 0; // settings bits added to the session's (sound on)
    std::unique_ptr<SceneSession> session;
};

} // namespace testing_support
