// STAND-INS, not the game's screens: each names itself over the menu backdrop until the real screen is
// built.
#include "frontend/stand_in_scenes.h"

#include "frontend/menu_screen.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "play/game_state.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr int kAlignCentre = 4;

int32_t g_missionSelectIndex = -1;

// A pushed stand-in pops back to the scene under it; the others go to the title.
int StandInScreen(int message, const char* name, bool pushed = false) {
    switch (message) {
    case SCENE_ENTER:
    case SCENE_RESUME:
        ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaPalette);
        m_lpDraw->SetPalette(vlt::gaPalette);
        m_lpDraw->SetBrightness(256);
        break;
    case SCENE_FRAME:
        vlt::mPad->Update();
        if (vlt::mPad->IsPressed(PAD_QUIT) || (vlt::mPad->IsHeld(PAD_ALT) && vlt::mPad->IsHeld(PAD_F4))) {
            vlt::mFrame->Quit();
            return 0;
        }
        if (vlt::mCommonSprites) {
            vlt::mCommonSprites->DrawBackdrop();
            vlt::mCommonSprites->DrawString(320 * kOne, 220 * kOne, name, kAlignCentre, kOne, kOne, 0);
            vlt::mCommonSprites->DrawString(320 * kOne, 280 * kOne, "NOT YET BUILT", kAlignCentre, kOne, kOne,
                                            1);
        } else {
            m_lpDraw->Clear();
        }
        if (vlt::mPad->IsPressed(PAD_A | PAD_B)) {
            if (pushed) {
                vlt::mSaveFromGame = 0; // the request is answered
                vlt::mFrame->PopScene();
            } else {
                vlt::mFrame->JumpScene(TitleScene);
            }
        }
        break;
    default:
        break;
    }
    return 0;
}

// A menu screen in place of the score attack list: A or B leaves the menu for the title.
class CStandInScoreAttackScreen : public MenuScreen {
public:
    void Run() override {
        if (vlt::mCommonSprites) {
            vlt::mCommonSprites->DrawString(320 * kOne, 220 * kOne, "SCORE ATTACK", kAlignCentre, kOne, kOne,
                                            0);
            vlt::mCommonSprites->DrawString(320 * kOne, 280 * kOne, "NOT YET BUILT", kAlignCentre, kOne, kOne,
                                            1);
        }
        if (vlt::mPad->IsPressed(PAD_A | PAD_B) && !vlt::mMenuFadeOut) {
            StartMenuFadeOut();
        }
    }
    SceneFunction nextscene() override { return TitleScene; }
};

} // namespace

std::unique_ptr<MenuScreen> NewScoreAttackScreen() {
    return std::make_unique<CStandInScoreAttackScreen>();
}

int MissionSelectScene(int message) {
    return StandInScreen(message, "MISSION SELECT");
}
int ScoreAttackScene(int message) {
    return StandInScreen(message, "SCORE ATTACK");
}
int ConfigScene(int message) {
    return StandInScreen(message, "CONFIG");
}
void SetMissionSelectIndex(int32_t index) {
    g_missionSelectIndex = index;
}
