// STAND-IN, not the game's title screen: until the title is built, the opening leads here. It shows the
// menu backdrop with the word "TITLE" and quits on the quit key.
#include "frontend/opening_scene.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"

namespace {
constexpr int32_t kOne = 1 << 16;
constexpr int kAlignCentre = 4;
} // namespace

int TitleScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    case SCENE_RESUME:
        // The common colours in place of the opening's.
        ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaPalette);
        m_lpDraw->SetPalette(vlt::gaPalette);
        m_lpDraw->SetBrightness(256);
        break;
    case SCENE_FRAME:
        // The title takes the opening's skip over; the stand-in has no menu to show at once.
        vlt::mTitleSkipIntro = false;
        vlt::mPad->Update();
        if (vlt::mPad->IsPressed(PAD_QUIT)) {
            vlt::mFrame->Quit();
            return 0;
        }
        if (vlt::mCommonSprites) {
            vlt::mCommonSprites->DrawBackdrop();
            vlt::mCommonSprites->DrawString(320 * kOne, 240 * kOne, "TITLE", kAlignCentre, 2 * kOne, 2 * kOne,
                                            0);
        } else {
            m_lpDraw->Clear();
        }
        break;
    default:
        break;
    }
    return 0;
}
