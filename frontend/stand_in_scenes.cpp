// STAND-INS for the front-end screens that are not built yet (see stand_in_scenes.h).
#include "frontend/stand_in_scenes.h"

#include "play/game_scene.h"
#include "runtime/game_frame.h"

int InstScene(int message) {
    if (message == SCENE_FRAME) {
        vlt::mFrame->JumpScene(GameScene);
    }
    return 0;
}
