// STAND-IN, not the game's title screen: until the title is built, the opening leads here. It shows the
// words "TITLE" and quits on the quit key.
#include "frontend/opening_scene.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"

int TitleScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    case SCENE_RESUME:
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
        m_lpDraw->Clear();
        break;
    default:
        break;
    }
    return 0;
}
