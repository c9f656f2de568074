// The calls the capture core makes into parts of play that live in other modules: the effects it starts,
// the overlays that follow a miss or a clear, and the mission rules. Each is a plain function pointer that
// its module installs; an empty one does nothing (a field without a scene around it, as in the tests and
// benchmarks, runs with every hook empty).
//
// The random numbers an effect needs are drawn by the caller, in the documented order, before the call,
// so the streams advance the same way whether or not a module is installed.
#pragma once

#include <cstdint>

// The spark and blast kinds the marker and the hit tests start.
enum SparkKind : int32_t {
    SPARK_8 = 0,  // CSpark8
    SPARK_8B = 1, // CSpark8B
    SPARK_16 = 2, // CSpark16
    BLAST_16 = 3, // CBlast16
};

// The overlays that end or interrupt a play.
enum OverlayKind : int32_t {
    OVERLAY_MISS = 0,           // CMissTask: the marker comes back, the stock is taken later
    OVERLAY_TIME_OVER = 1,      // CTimeOverTask
    OVERLAY_CONTINUE = 2,       // CContinueTask
    OVERLAY_GAME_OVER = 3,      // CGameOverTask
    OVERLAY_MISSION_FAILED = 4, // CMissionFailedTask
    OVERLAY_MISSION_CLEAR = 5,  // CMissionClearTask
    OVERLAY_BONUS_TIME = 6,     // CBonusTimeTask: the stage is cleared
};

struct PlayHooks {
    // A spark or blast on vlt::mTaskList at layer 4, drawn late, moving along angle at speed. Position and
    // speed 16.16, animStep 16.16 cells per frame.
    void (*addSpark)(SparkKind kind, int32_t x, int32_t y, int32_t animStep, int32_t angle, int32_t speed);
    // A CBombShock on vlt::mTaskList at layer 1, at the front, forced; the list is flushed at once so that
    // the shock runs in this same frame.
    void (*addBombShock)();
    // A CDroppedSpeedItem on vlt::mTaskList at layer 3 at the 16.16 position, flying off at angle.
    void (*addDroppedSpeedItem)(int32_t x, int32_t y, int32_t angle);
    // A CScorePopup on vlt::mTaskList at layer 1, at the front, at the 16.16 position; multiplier 0 shows
    // none.
    void (*addScorePopup)(int32_t x, int32_t y, int32_t value, int32_t multiplier);
    // A CMarkerTag on vlt::mTaskList at layer 0.
    void (*addMarkerTag)();
    // The overlay on vlt::mOverlayList at layer 0, at the front.
    void (*addOverlay)(OverlayKind kind);
    // ResetMarkerState: the marker's standing at the start of a life.
    void (*resetMarkerState)();
    // Mission::mIsMission, Mission::Judge (0 failed, 1 cleared, 2 the stage rule decides) and
    // Mission::IsTimeOverClear.
    bool (*isMission)();
    int32_t (*missionJudge)();
    bool (*missionTimeOverClear)();
};

namespace vlt {
extern PlayHooks mPlayHooks;
} // namespace vlt

// The hooks, each skipped while empty.
inline void HookSpark(SparkKind kind, int32_t x, int32_t y, int32_t animStep, int32_t angle, int32_t speed) {
    if (vlt::mPlayHooks.addSpark) {
        vlt::mPlayHooks.addSpark(kind, x, y, animStep, angle, speed);
    }
}
inline void HookOverlay(OverlayKind kind) {
    if (vlt::mPlayHooks.addOverlay) {
        vlt::mPlayHooks.addOverlay(kind);
    }
}
inline bool HookIsMission() {
    return vlt::mPlayHooks.isMission && vlt::mPlayHooks.isMission();
}
