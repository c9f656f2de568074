// STAND-IN, not the game's route: until the route and the stage selection are built, GAME START goes
// straight to the first stage of the route and the stage selection back to the title.
#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/route_scene.h"
#include "play/select_stage_scene.h"
#include "runtime/game_frame.h"

namespace vlt {
int32_t mRouteNode = -1;
} // namespace vlt

int RouteScene(int message) {
    if (message == SCENE_FRAME) {
        vlt::mRouteNode = 0;
        vlt::mStageId = 0;
        vlt::mFrame->JumpScene(GameScene);
    }
    return 0;
}

int SelectStageScene(int message) {
    if (message == SCENE_FRAME) {
        vlt::mFrame->JumpScene(TitleScene);
    }
    return 0;
}
