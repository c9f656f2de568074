/*
 * Fills the vlt::mPlayHooks table, through which overlays, the marker tag and the marker's reset
 * are requested, and runs the installers of the effects and the mission rules. An overlay request
 * arrives as a kind, becomes a new task, and its ownership is passed on to AddOverlay.
 */
#include "play/scene_hooks.h"

#include <memory>

#include "play/effect_hooks.h"
#include "play/game_state.h"
#include "play/hud.h"
#include "play/mission.h"
#include "play/overlays.h"
#include "play/play_hooks.h"
#include "play/play_resets.h"
#include "runtime/task_list.h"

namespace {

std::unique_ptr<CTask> MakeOverlay(OverlayKind kind) {
    switch (kind) {
    case OVERLAY_MISS:
        return std::make_unique<CMissTask>();
    case OVERLAY_TIME_OVER:
        return std::make_unique<CTimeOverTask>();
    case OVERLAY_CONTINUE:
        return std::make_unique<CContinueTask>();
    case OVERLAY_GAME_OVER:
        return std::make_unique<CGameOverTask>();
    case OVERLAY_MISSION_FAILED:
        return std::make_unique<CMissionFailedTask>();
    case OVERLAY_MISSION_CLEAR:
        return std::make_unique<CMissionClearTask>();
    case OVERLAY_BONUS_TIME:
        return std::make_unique<CBonusTimeTask>();
    }
    // A kind without a case above yields null, and AddOverlayOfKind then adds nothing.
    return nullptr;
}

void AddOverlayOfKind(OverlayKind kind) {
    if (std::unique_ptr<CTask> overlay = MakeOverlay(kind)) {
        AddOverlay(std::move(overlay));
    }
}

void AddMarkerTag() {
    // Without a task list the request is dropped, with no tag and no message.
    if (vlt::mTaskList) {
        AddTask<CMarkerTag>(vlt::mTaskList, {0, 1, 0});
    }
}

} // namespace

void InstallPlayHooks() {
    InstallEffectHooks();
    vlt::mPlayHooks.addMarkerTag = AddMarkerTag;
    vlt::mPlayHooks.addOverlay = AddOverlayOfKind;
    vlt::mPlayHooks.resetMarkerState = ResetMarkerState;
    InstallMissionHooks();
}
