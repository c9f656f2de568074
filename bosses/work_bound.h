// A bound on the work of one frame that refuses what play would start or walk past it: a kind of standing
// thing that may not pile up without end, the steps of a walk, the shots of a rate. Each bound counts what
// it refused and the most it was asked to hold, under its name, so that a fight can tell which bounds its
// data met: the bounds sit far above what play reaches, and a bound that refuses anything in forged play
// is drawn too low. A bound is a global of the unit that keeps it (inline, named gNameBound), and every
// bound of the program is listed by All() in the order the program made them.
#pragma once

#include <cstdint>
#include <vector>

class CWorkBound {
public:
    explicit CWorkBound(const char* name);
    CWorkBound(const CWorkBound&) = delete;
    CWorkBound& operator=(const CWorkBound&) = delete;

    // True when one more may start while standing stand and most may; counts a refusal otherwise. The
    // most asked for (standing + 1) is kept either way.
    bool Admit(int64_t standing, int64_t most) {
        Reach(standing + 1);
        if (standing < most) {
            return true;
        }
        ++mRefused;
        return false;
    }
    // The work asked for (steps, shots, points) held to most: the part past most is counted as refused.
    int64_t Hold(int64_t asked, int64_t most) {
        Reach(asked);
        if (asked <= most) {
            return asked;
        }
        mRefused += asked - most;
        return most;
    }
    // Counts refused things (or units of work) the caller left out itself.
    void Refuse(int64_t count = 1) { mRefused += count; }
    // Notes a count that stood or was asked for, for the peak.
    void Reach(int64_t value) {
        if (value > mPeak) {
            mPeak = value;
        }
    }

    const char* Name() const { return mName; }
    int64_t Refused() const { return mRefused; }
    int64_t Peak() const { return mPeak; }

    // Every bound of the program, and clearing the counts and peaks of all of them.
    static const std::vector<CWorkBound*>& All();
    static void ClearAll();

private:
    const char* mName;
    int64_t mRefused = 0;
    int64_t mPeak = 0;
};
