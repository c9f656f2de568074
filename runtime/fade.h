// Shared motion pieces: a time-based fade value, a sine pulse for blinking scales, a fixed-step linear
// interpolator and the bounded turn toward a target angle.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/timer.h"

// A value running from `from` to `to` over `duration` milliseconds of its own timer (which stops while
// the application is inactive). Time only counts when the value is asked for.
class CFade {
public:
    CFade(uint32_t duration, int from, int to);
    ~CFade();
    CFade(const CFade&) = delete;
    CFade& operator=(const CFade&) = delete;

    // Advances by the time since the last call and returns the current value.
    int GetValue();
    // Whether the fade had not yet run out at the last GetValue.
    bool IsRunning() const { return mElapsed < mDuration; }
    // The next advance is multiplied by scale (16.16); 0 means none.
    void SetTimeScale(int scale) { mTimeScale = scale; }

private:
    std::unique_ptr<CTimer> mTimer;
    uint32_t mDuration;
    int mFrom;
    int mTo;
    uint32_t mElapsed = 0;
    uint32_t mLastTime = 0;
    int mTimeScale = 0;
};

// A scale swinging between 1.0 and 1.5 (16.16), one period every 51.2 steps.
class CPulse {
public:
    int Step();
    void Reset() { mAngle = 0; }

private:
    int mAngle = 3072;
};

// Goes from `from` to `to` in `steps` equal steps (0 counts as 1); the last step lands exactly on `to`.
class CLinearStep {
public:
    CLinearStep(int from, int to, int steps) { Set(from, to, steps); }
    void Set(int from, int to, int steps);
    void Step();
    int GetValue() const { return mValue; }

private:
    int mStep = 0;
    int mSteps = 1;
    int mValue = 0;
    int mDelta = 0;
    int mTarget = 0;
};

// Turns angle toward target the shorter way by at most 16 (mode 1) or 32 (any other mode) steps; the
// result, wrapped to 0..4095, is stored in angle and returned.
int TurnToward(int& angle, int target, int mode);
