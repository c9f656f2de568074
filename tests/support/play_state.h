// The play globals the capture core reads, reset for a test, and play hooks that record what the core
// started (sparks, overlays, popups) instead of making tasks.
#pragma once

#include <cstdint>
#include <vector>

#include "play/bomb_shock.h"
#include "play/claim_fill.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/play_hooks.h"
#include "play/score.h"
#include "tools/sim/unit_fight.h"

namespace testing_support {

struct SparkCall {
    SparkKind kind;
    int32_t x, y, step, angle, speed;
};
struct PopupCall {
    int32_t x, y, value, multiplier;
};
struct ItemCall {
    int32_t x, y, angle;
};

// What the hooks saw. One recorder at a time: it installs itself and empties the hooks when it goes.
class HookRecorder {
public:
    HookRecorder() {
        s_current = this;
        vlt::mPlayHooks = {};
        vlt::mPlayHooks.addSpark = [](SparkKind k, int32_t x, int32_t y, int32_t step, int32_t angle,
                                      int32_t speed) {
            s_current->sparks.push_back({k, x, y, step, angle, speed});
        };
        vlt::mPlayHooks.addBombShock = [] { ++s_current->bombShocks; };
        vlt::mPlayHooks.addDroppedSpeedItem = [](int32_t x, int32_t y, int32_t angle) {
            s_current->items.push_back({x, y, angle});
        };
        vlt::mPlayHooks.addScorePopup = [](int32_t x, int32_t y, int32_t value, int32_t multiplier) {
            s_current->popups.push_back({x, y, value, multiplier});
        };
        vlt::mPlayHooks.addMarkerTag = [] { ++s_current->markerTags; };
        vlt::mPlayHooks.addOverlay = [](OverlayKind kind) { s_current->overlays.push_back(kind); };
        vlt::mPlayHooks.resetMarkerState = [] { ++s_current->resets; };
        vlt::mPlayHooks.isMission = [] { return s_current->mission; };
        vlt::mPlayHooks.missionJudge = [] { return s_current->judgement; };
        vlt::mPlayHooks.missionTimeOverClear = [] { return s_current->timeOverClear; };
    }
    ~HookRecorder() {
        vlt::mPlayHooks = {};
        s_current = nullptr;
    }
    HookRecorder(const HookRecorder&) = delete;
    HookRecorder& operator=(const HookRecorder&) = delete;

    int Count(SparkKind kind) const {
        int n = 0;
        for (const SparkCall& s : sparks) {
            n += s.kind == kind;
        }
        return n;
    }

    std::vector<SparkCall> sparks;
    std::vector<PopupCall> popups;
    std::vector<ItemCall> items;
    std::vector<OverlayKind> overlays;
    int bombShocks = 0;
    int markerTags = 0;
    int resets = 0;
    bool mission = false;
    int32_t judgement = 2;
    bool timeOverClear = false;

private:
    static inline HookRecorder* s_current = nullptr;
};

// The globals as a fresh play has them, the marker at (mx, my).
inline void ResetPlayState(int32_t mx = 320, int32_t my = 240) {
    sim::ResetPlay(mx, my);
    vlt::mTimeSeconds = 100;
}

// The random stream's rule, to predict draws: state := state * 12869 + 6925, result := state mod n.
struct StreamModel {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 12869u + 6925u;
        return state % n;
    }
};

} // namespace testing_support
