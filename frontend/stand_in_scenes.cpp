// STAND-INS, not the game's screens (see stand_in_scenes.h).
#include "frontend/stand_in_scenes.h"

#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "play/game_state.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/system_keys.h"

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr int kAlignCentre = 4;
int32_t g_missionSelectIndex = -1;

// A pushed stand-in pops back to the scene under it; the others go to the title.
int ShowStandIn(int message, const char* name, bool pushed = false) {
    switch (message) {
    case SCENE_ENTER:
    case SCENE_RESUME:
        ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaPalette);
        m_lpDraw->SetPalette(vlt::gaPalette);
        m_lpDraw->SetBrightness(256);
        break;
    case SCENE_FRAME:
        vlt::mPad->Update();
        if (HandleSystemKeys(*vlt::mPad)) {
            return 0;
        }
        if (vlt::mPad->IsPressed(PAD_A | PAD_B)) {
            if (pushed) {
                vlt::mSaveFromGame = 0; // the request is answered
                vlt::mFrame->PopScene();
            } else {
                vlt::mFrame->JumpScene(TitleScene);
            }
            return 0;
        }
        if (vlt::mCommonSprites) {
            vlt::mCommonSprites->DrawBackdrop();
            vlt::mCommonSprites->DrawString(320 * kOne, 240 * kOne, name, kAlignCentre, kOne, kOne, 0);
        } else {
            m_lpDraw->Clear();
        }
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

int ReplaySelectScene(int message) {
    return ShowStandIn(message, "REPLAY SELECT");
}
int ReplaySaveScene(int message) {
    return ShowStandIn(message, "REPLAY SAVE", true);
}
int EnterRankingScene(int message) {
    return ShowStandIn(message, "RANKING ENTRY");
}
int ScoreAttackScene(int message) {
    return ShowStandIn(message, "SCORE ATTACK");
}
int MissionSelectScene(int message) {
    return ShowStandIn(message, "MISSION SELECT");
}
int MissionEndingScene(int message) {
    return ShowStandIn(message, "MISSION ENDING");
}

void SetMissionSelectIndex(int32_t index) {
    g_missionSelectIndex = index;
}
