#include "play/scene_hooks.h"

#include "play/effect_hooks.h"
#include "play/game_state.h"
#include "play/hud.h"
#include "play/mission.h"
#include "play/overlays.h"
#include "play/play_hooks.h"
#include "play/play_resets.h"
#include "runtime/task_list.h"

namespace {

CTask* MakeOverlay(OverlayKind kind) {
    switch (kind) {
    case OVERLAY_MISS:
        return new CMissTask;
    case OVERLAY_TIME_OVER:
        return new CTimeOverTask;
    case OVERLAY_CONTINUE:
        return new CContinueTask;
    case OVERLAY_GAME_OVER:
        return new CGameOverTask;
    case OVERLAY_MISSION_FAILED:
        return new CMissionFailedTask;
    case OVERLAY_MISSION_CLEAR:
        return new CMissionClearTask;
    case OVERLAY_BONUS_TIME:
        return new CBonusTimeTask;
    }
    return nullptr;
}

void AddOverlayOfKind(OverlayKind kind) {
    if (CTask* overlay = MakeOverlay(kind)) {
        AddOverlay(overlay);
    }
}

void AddMarkerTag() {
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(new CMarkerTag, 0, 1, 0);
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
