// Small motion helpers every boss unit needs: the direction to the marker and a looping animation phase.
#pragma once

#include <cstdint>

#include "play/game_state.h"
#include "runtime/trig.h"

// The direction from a 16.16 point to the marker.
inline int MarkerAngleFrom(int32_t x, int32_t y) {
    return AngleOf(vlt::mMarkerX - (x >> 16), vlt::mMarkerY - (y >> 16));
}

// acc + step, less loop once it reaches loop: a 16.16 animation phase of loop >> 16 cells.
inline int32_t StepLoop(int32_t acc, int32_t step, int32_t loop) {
    acc += step;
    if (acc >= loop) {
        acc -= loop;
    }
    return acc;
}
