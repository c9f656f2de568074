/*
 * Computes values for motion: the fade interpolates over elapsed time when asked, while the pulse
 * and the linear step advance by a fixed amount per call and the turn keeps no state of its own.
 */
#include "runtime/fade.h"

#include "runtime/trig.h"

CFade::CFade(uint32_t duration, int from, int to)
    : mTimer(std::make_unique<CTimer>()), mDuration(duration), mFrom(from), mTo(to) {}

CFade::~CFade() = default;

int CFade::GetValue() {
    const uint32_t now = mTimer->Get();
    const uint32_t d = now - mLastTime;
    if (mTimeScale != 0) {
        mElapsed += static_cast<uint32_t>((static_cast<int64_t>(mTimeScale) * d) >> 16);
        // The scale serves a single advance; the next one counts in full again.
        mTimeScale = 0;
    } else {
        mElapsed += d;
    }
    mLastTime = now;
    // A zero duration also ends here, so the division below never sees 0.
    if (mElapsed >= mDuration) {
        return mTo;
    }
    // Signed and 64-bit, so that a falling fade (to < from) and wide ranges stay exact.
    const int64_t span = static_cast<int64_t>(mTo) - mFrom;
    return static_cast<int>(mFrom + span * mElapsed / static_cast<int64_t>(mDuration));
}

int CPulse::Step() {
    mAngle = (mAngle + 80) & 0xFFF;
    return 0x14000 + (SinFx(mAngle) >> 2);
}

void CLinearStep::Set(int from, int to, int steps) {
    mStep = 0;
    mSteps = steps == 0 ? 1 : steps;
    mValue = from;
    mTarget = to;
    // The division drops the remainder and the last step makes it up: 0 to 10 in 4 steps gives 2,
    // 4, 6, 10.
    mDelta = static_cast<int>((static_cast<int64_t>(to) - from) / mSteps);
}

void CLinearStep::Step() {
    if (mStep >= mSteps - 1) {
        mStep = mSteps;
        mValue = mTarget;
    } else {
        ++mStep;
        mValue += mDelta;
    }
}

int TurnToward(int& angle, int target, int mode) {
    const int step = mode == 1 ? 16 : 32;
    // The difference brought into -2048 .. 2047.
    const int diff =
        static_cast<int>(((static_cast<uint32_t>(target) - static_cast<uint32_t>(angle) + 2048u) & 0xFFFu)) -
        2048;
    int next;
    // From 4090 to 10 diff is 16, so the turn lands on target across the wrap.
    if (diff >= -step && diff <= step) {
        next = target;
    } else {
        next = diff > 0 ? angle + step : angle - step;
    }
    angle = next & 0xFFF;
    return angle;
}
