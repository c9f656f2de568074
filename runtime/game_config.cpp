#include "runtime/game_config.h"

#include "platform/direct_draw.h"
#include "platform/input_device.h"
#include "platform/timer.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"

namespace {
constexpr int kKeyHome = 199; // DIK_HOME
} // namespace

void ConfigureGame() {
    m_lpFPSTimer->SetFPS(60);
    m_lpDraw->SetSystemMemoryUse(true); // the back surface is locked for pixel work
    m_lpDraw->SetUseFlip(false);        // the back surface is copied to the screen
    m_lpDraw->SetDisplayMode(true, 640, 480, 8);
    vlt::mFrame->SetTitle("Tessera Rush");
    m_lpDraw->ShowMouseCursor(false);
    vlt::mFrame->SetIdleFunction(CreditKeyHook);
    // Stand-in: the root scene, which creates the shared services, takes this place when it exists.
    vlt::mFrame->JumpScene(StandInFirstScene);
}

// STAND-IN, not the game: a first scene that only clears the screen and quits on the Home key, so the
// window and the frame loop can run before the root scene exists.
int StandInFirstScene(int message) {
    if (message != SCENE_FRAME) {
        return 0;
    }
    m_lpKeyInput->Input();
    if (m_lpKeyInput->GetState()[kKeyHome] & 0x80) {
        vlt::mFrame->Quit();
        return 0;
    }
    m_lpDraw->Clear();
    return 0;
}
