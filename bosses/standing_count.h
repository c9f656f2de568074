// How many objects of one kind stand, for the units' bounds on how many may stand at once: a frame moves
// and draws every one of them, and data that never ends them would pile them up without end. A class
// counts itself by deriving from StandingCount<itself>; the count follows its constructions and
// destructions, so it comes back to 0 when the play's tasks are cleared.
#pragma once

#include <cstdint>

template <typename Kind> class StandingCount {
public:
    static int32_t Standing() { return sStanding; }

protected:
    StandingCount() { ++sStanding; }
    ~StandingCount() { --sStanding; }
    StandingCount(const StandingCount&) = delete;
    StandingCount& operator=(const StandingCount&) = delete;

private:
    inline static int32_t sStanding = 0;
};
