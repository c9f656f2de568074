/*
 * Runs one stage play as a scene: entering creates the marker, the boss and the first tasks, each
 * frame advances and paints them, and leaving destroys them. A frame passes through several gates
 * first, namely system keys, the pause menu and the end of the demo, and each can end it before
 * the play moves. After them come input, marker, tasks, overlays, painting and score, in an order
 * that replays rely on. The play ends when mGameExit differs from GE_PLAYING at the end of a
 * frame.
 */
#include "play/play_scene.h"

#include <memory>

#include "play/effects.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hud.h"
#include "play/marker.h"
#include "play/mission.h"
#include "play/overlays.h"
#include "play/pause_menu.h"
#include "play/replay.h"
#include "play/score.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/system_keys.h"

namespace vlt {
int32_t mPlayFrame = 0;
} // namespace vlt

namespace {

constexpr uint8_t kHitBoxIndex = 191;
constexpr int kAlignCentre = 4;
constexpr int32_t kMaxStock = 10;

// The owner of vlt::mMarker.
std::unique_ptr<CMarker> g_marker;

void Enter() {
    g_marker = std::make_unique<CMarker>();
    vlt::mMarker = g_marker.get();
    if (const StageRecord* r = GetStageRecord(vlt::mStageId); r && vlt::mTaskList) {
        gaBossUnit[r->mBossUnit].CreateBoss(vlt::mTaskList);
    }
    if (vlt::mTaskList) {
        AddTask<CHud>(vlt::mTaskList, {0, 1, 0});
        // GetTargetPoint may leave these as they are; an x still below 0 then means there is no
        // target to point at.
        int32_t x = -1;
        int32_t y = -1;
        vlt::mMission.GetTargetPoint(x, y);
        if (x >= 0) {
            AddTask<CSpinZoom>(vlt::mTaskList, {0, 1, 0}, x, y);
        }
        vlt::mTaskList->Flush();
    }
    // The first timed frame has to use byte 0 of the input log, in recording and playback alike.
    vlt::mInputFrame = 0;
    if (vlt::mTaskList) {
        AddTask<CMarkerTag>(vlt::mTaskList, {0, 1, 0});
    }
    // Points still waiting from an earlier play must not be paid into this one.
    vlt::mPendingScore.SetInt(0);
    vlt::mPauseEnabled = 1;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlayMusic();
    }
}

void Leave() {
    g_marker.reset();
    // With the pointer null, PlayScene ignores further frame messages.
    vlt::mMarker = nullptr;
    if (vlt::mTaskList) {
        vlt::mTaskList->Clear();
    }
}

void DrawHitBox() {
    if (!CFG_HIT_DISP.Get(vlt::mSystemData.mSettings) || !(vlt::mPlayFlags & PF_PRESENT)) {
        return;
    }
    // Half the box's side: a normal marker at x 100 gives 98 to 102, a large one 96 to 104.
    const int32_t d = vlt::mMarkerLarge ? 4 : 2;
    const RECT box{vlt::mMarkerX - d, vlt::mMarkerY - d, vlt::mMarkerX + d, vlt::mMarkerY + d};
    vlt::mRenderer->FillRect(&box, kHitBoxIndex);
}

void Frame() {
    // Stands before every early return, so the music is also served while the pause menu is open.
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (HandleSystemKeys(pad)) {
        return;
    }
    if (OpenPauseMenu()) {
        return;
    }
    if (vlt::mPauseOpen) {
        UpdatePauseMenu();
        return;
    }
    // Has to come before StepReplayInput, which overwrites the pad's low byte with the recorded
    // one and would hide a real key press.
    if (vlt::mAttractMode && CheckPlaybackEnd()) {
        return;
    }
    // With the timer off the log index stands still in both recording and playback, so the two
    // stay in step.
    if (vlt::mTimerOn) {
        StepReplayInput(pad);
    }
    vlt::mMarker->Update();
    vlt::mRenderer->PutScreenImage(vlt::mScreenBits);
    vlt::mRenderer->SetSpriteBudget(kPlaySpritePixels);
    vlt::mTaskList->UpdateAll();
    {
        // Lifts the sprite budget for this block only; it applies again for the DrawAll of the
        // task list that follows.
        const SpriteBudgetPause always(vlt::mRenderer);
        vlt::mOverlayList->UpdateAll();
        vlt::mMarker->Draw();
    }
    vlt::mTaskList->DrawAll();
    // From here on painting is unlimited, so a crowded field cannot use up what the overlays need.
    vlt::mRenderer->SetSpriteBudget(Renderer::kNoSpriteBudget);
    vlt::mOverlayList->DrawAll();
    DrawHitBox();
    if (ApplyPendingScore()) {
        // Kept on purpose, since stored replays depend on it: an extend at 10 stock leaves 9.
        vlt::mStock = vlt::mStock < kMaxStock ? vlt::mStock + 1 : kMaxStock - 1;
    }
    if (vlt::mMission.UpdateTarget()) {
        AddOverlay(std::make_unique<CMissionClearTask>());
    }
    // Both lists are flushed after all the work that can add to them, including the mission clear
    // overlay just above.
    vlt::mTaskList->Flush();
    vlt::mOverlayList->Flush();
    if (vlt::mGameExit != GE_PLAYING) {
        vlt::mFrame->PopScene();
        return;
    }
    vlt::mPlayFrame += 1;
    // Bit 32 is set for 32 frames and clear for the next 32, so the text first shows at counts 32
    // to 63. Paused frames do not advance the count.
    if (vlt::mAttractMode && (vlt::mPlayFrame & 32) && vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(320 << 16, 240 << 16, "DEMO", kAlignCentre, 1 << 16, 1 << 16, 0);
    }
}

} // namespace

int PlayScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        Enter();
        break;
    case SCENE_FRAME:
        // The frame code uses these three without further checks.
        if (vlt::mMarker && vlt::mTaskList && vlt::mOverlayList) {
            Frame();
        }
        break;
    case SCENE_LEAVE:
        Leave();
        break;
    default:
        break;
    }
    return 0;
}
