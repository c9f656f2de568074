#include "runtime/game_config.h"

#include "platform/direct_draw.h"
#include "platform/timer.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/root_scene.h"

void ConfigureGame() {
    m_lpFPSTimer->SetFPS(60);
    m_lpDraw->SetSystemMemoryUse(true); // the back surface is locked for pixel work
    m_lpDraw->SetUseFlip(false);        // the back surface is copied to the screen
    m_lpDraw->SetDisplayMode(true, 640, 480, 8);
    vlt::mFrame->SetTitle("Tessera Rush");
    m_lpDraw->ShowMouseCursor(false);
    vlt::mFrame->SetIdleFunction(CreditKeyHook);
    vlt::mFrame->JumpScene(RootScene);
}
