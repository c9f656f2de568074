// STAND-INS, not the game's scenes: each one moves on at its first frame.
#include "frontend/stand_in_scenes.h"

#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "runtime/game_frame.h"

namespace {
int MoveOn(int message, SceneFunction next) {
    if (message == SCENE_FRAME) {
        vlt::mFrame->JumpScene(next);
    }
    return 0;
}
} // namespace

int InstScene(int message) {
    return MoveOn(message, GameScene);
}
int StaffRollScene(int message) {
    return MoveOn(message, TitleScene);
}
int TrueEndingScene(int message) {
    return MoveOn(message, TitleScene);
}
int BadEndingScene(int message) {
    return MoveOn(message, TitleScene);
}
