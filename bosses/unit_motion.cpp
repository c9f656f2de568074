/*
 * Does the fixed-point, angle and counter arithmetic of the units, keeping no state of its own:
 * results are returned or written to the caller's counter.
 */
#include "bosses/unit_motion.h"

#include <algorithm>

#include "play/game_state.h"
#include "runtime/trig.h"

int32_t StepLoop(int32_t acc, int32_t step, int32_t loop) {
    acc += step;
    if (acc >= loop) {
        acc -= loop;
    }
    // A step longer than the loop, or a backward one, would leave the accumulator past its cells: it takes
    // its place in the loop by the remainder instead (a backward step runs the loop backwards).
    if (loop > 0 && (acc < 0 || acc >= loop)) {
        // With a loop of 0x40000, 0x60000 becomes 0x20000, while -0x10000 keeps its sign in the
        // remainder and needs the loop added to reach 0x30000.
        acc = Remainder(acc, loop);
        if (acc < 0) {
            acc += loop;
        }
    }
    return acc;
}

int MarkerAngleFrom(int32_t x, int32_t y) {
    return AngleOf(vlt::mMarkerX - (x >> 16), vlt::mMarkerY - (y >> 16));
}

int32_t MulFx(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16);
}

int AngleDiff(int target, int angle) {
    int d = WrapAngle(target - angle);
    // From 100 to 4000 the wrapped difference is 3900, which becomes -196; an exact half turn
    // comes out as -2048.
    if (d > 2047) {
        d -= 4096;
    }
    return d;
}

int TurnHeading(int heading, int target, int32_t step) {
    int d = AngleDiff(target, heading);
    // A negative step counts as 0, which also keeps the clamp's lower bound from passing its upper
    // one.
    step = std::max(step, 0);
    d = std::clamp(d, -step, step);
    return WrapAngle(heading + d);
}

int32_t AlongX(int angle, int32_t speed) {
    return static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16);
}

int32_t AlongY(int angle, int32_t speed) {
    return static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16);
}

// A timer of 3 fires on the third call and then once per period. A timer at 0 or below stays idle,
// so a period of 0 fires once and stops.
bool CountInterval(int32_t& timer, int32_t period) {
    if (timer <= 0 || --timer != 0) {
        return false;
    }
    timer = period;
    return true;
}

int32_t Remainder(int32_t count, int32_t period) {
    // INT32_MIN % -1 overflows, so -1 is answered directly; the caller must keep period from being
    // 0.
    return period == -1 ? 0 : count % period;
}

int32_t Held32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t AddHeld(int32_t value, int32_t step) {
    return Held32(int64_t{value} + step);
}

void CountHeld(int32_t& count) {
    if (count < INT32_MAX) {
        ++count;
    }
}
