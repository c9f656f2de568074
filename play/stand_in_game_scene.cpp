// STAND-IN, not the game's stage scene: until the stage scenes are built, entering a stage goes back to the
// title at once, so the scenes that lead into play can be reached and left.
#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "runtime/game_frame.h"

int GameScene(int message) {
    if (message == SCENE_FRAME) {
        vlt::mFrame->JumpScene(TitleScene);
    }
    return 0;
}
