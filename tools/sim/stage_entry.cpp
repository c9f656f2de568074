/*
 * Sets the globals of a play directly, so that a run can begin in a stage. For a replay the file
 * is loaded first, since the stage id and kind are read after it, and playback is switched on
 * last, since PrepareStagePlay clears that flag. StageEntryScene then jumps to GameScene.
 */
#include "tools/sim/stage_entry.h"

#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/play_resets.h"
#include "play/replay.h"
#include "play/route_plan.h"
#include "play/score_chip.h"
#include "runtime/game_frame.h"
#include "runtime/system_data.h"

namespace sim {

namespace {
constexpr int32_t kStageTimeLimit = 14400;
} // namespace

void PrepareStagePlay(int32_t stageId, int32_t gameKind, int32_t chipLevel) {
    vlt::mReplayPlayback = 0;
    vlt::mAttractMode = 0;
    vlt::mGameKind = gameKind;
    vlt::mStageId = stageId;
    vlt::mRouteNode = -1;
    vlt::mStartStock = static_cast<int32_t>(CFG_REST.Get(vlt::mSystemData.mSettings));
    vlt::mStartBombs = static_cast<int32_t>(CFG_BOMB.Get(vlt::mSystemData.mSettings));
    vlt::mTimeLimit = kStageTimeLimit;
    vlt::mReturnScene = TitleScene;
    vlt::mMission.mKeepSelect = 1;
    ResetForNewGame();
    // Set after ResetForNewGame, so the reset cannot overwrite the level the caller asked for.
    vlt::mChipLevel = chipLevel;
}

bool PrepareReplayPlayback(const std::string& path, std::string& error) {
    const int result = ReplayData::Load(path.c_str());
    if (result != ReplayData::OK) {
        error = "the replay " + path + " was refused (code " + std::to_string(result) + ")";
        return false;
    }
    PrepareStagePlay(vlt::mStageId, vlt::mReplayHeader.mGameKind);
    vlt::mReplayPlayback = 1;
    return true;
}

int StageEntryScene(int message) {
    if (message == SCENE_FRAME) {
        vlt::mFrame->JumpScene(GameScene);
    }
    return 0;
}

} // namespace sim
