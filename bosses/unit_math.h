// Small arithmetic every boss unit uses: 16.16 products, animation loops and the angles toward the marker.
#pragma once

#include <cstdint>

#include "play/game_state.h"
#include "runtime/trig.h"

// The 16.16 product of two 16.16 values (64-bit, shifted back).
inline int32_t MulFx(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16);
}

// acc + step, less loop once it reaches loop (a 16.16 animation accumulator of loop >> 16 cells).
inline int32_t StepLoop(int32_t acc, int32_t step, int32_t loop) {
    acc += step;
    if (acc >= loop) {
        acc -= loop;
    }
    return acc;
}

// The angle from a 16.16 point to the marker.
inline int MarkerAngleFrom(int32_t x, int32_t y) {
    return AngleOf(vlt::mMarkerX - (x >> 16), vlt::mMarkerY - (y >> 16));
}

// d = target - angle, the short way round (-2048 .. 2047).
inline int AngleDiff(int target, int angle) {
    int d = WrapAngle(target - angle);
    if (d > 2047) {
        d -= 4096;
    }
    return d;
}
