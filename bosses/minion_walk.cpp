#include "bosses/minion_walk.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bosses/minion.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/score.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/task_list.h"
#include "runtime/trig.h"

namespace vlt {
int32_t mKillCount = 0;
POINT gaKillPos[KILL_LIST_SIZE];
} // namespace vlt

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int SOUND_MINION_DOWN = 25;

// Moves order[at] toward the front while its key is smaller than the one before it, then toward the back
// while it is larger than the one after it; where[slot] follows each entry it moves. The entries it passes
// move over by one as a block (a full array whose keys all change in one frame passes about half a million
// of them).
void Resort(MinionOrder* order, int count, int at, std::vector<int>& where) {
    const auto note = [&](int position) {
        const int32_t slot = order[position].mIndex;
        if (slot >= 0 && slot < count) {
            where[static_cast<size_t>(slot)] = position;
        }
    };
    const MinionOrder moved = order[at];
    int to = at;
    while (to > 0 && moved.mKey < order[to - 1].mKey) {
        --to;
    }
    if (to < at) {
        std::move_backward(order + to, order + at, order + at + 1);
        order[to] = moved;
        // In the order the entries were passed, so that a slot named twice ends as it did one step at a time.
        for (int p = at; p > to; --p) {
            note(p);
        }
    } else {
        while (to + 1 < count && moved.mKey > order[to + 1].mKey) {
            ++to;
        }
        std::move(order + at + 1, order + to + 1, order + at);
        order[to] = moved;
        for (int p = at; p < to; ++p) {
            note(p);
        }
    }
    note(to);
}

// The chain bonus of n minions destroyed together: a popup at each recorded kill position showing
// 10,000 x (k + 1) "x n", and n x 10,000 x (k + 1) points for each k below n.
void PayChainBonus(int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        if (k < KILL_LIST_SIZE && vlt::mTaskList) {
            const POINT at = vlt::gaKillPos[k];
            const int64_t shown = static_cast<int64_t>(KILL_BONUS_UNIT) * (k + 1);
            AddTask<CKillPopup>(vlt::mTaskList, {1, 1, 0}, at.x, at.y, static_cast<int32_t>(shown), n);
        }
        AddPendingPoints(static_cast<int64_t>(n) * KILL_BONUS_UNIT * (k + 1));
    }
}

} // namespace

void WalkOnField(const SpriteSet* set, int32_t* x, int32_t* y, int32_t* budget, const int32_t* speed,
                 int32_t* angle, int32_t* angle2) {
    // Held rather than wrapped: a speed near the top of 32 bits walks the whole stride every frame.
    *budget = static_cast<int32_t>(std::clamp<int64_t>(int64_t{*budget} + *speed, INT32_MIN, INT32_MAX));
    const int64_t owed = *budget >> 16;
    if (owed > MINION_WALK_STEPS_MAX) {
        // The pixels past the frame's walk are not owed to the next frame.
        gMinionWalkBound.Hold(owed, MINION_WALK_STEPS_MAX);
        *budget = (*budget & (kOne - 1)) + MINION_WALK_STEPS_MAX * kOne;
    } else {
        gMinionWalkBound.Reach(owed);
    }
    while (*budget >= kOne) {
        int32_t nx = *x + CosFx(*angle);
        int32_t ny = *y + SinFx(*angle);
        const int dx = (nx >> 16) - (*x >> 16);
        const int dy = (ny >> 16) - (*y >> 16);
        const bool freeX = dx == 0 || (set && set->CanMove(*x, *y, dx, 0, kOne));
        if (!freeX) {
            nx = *x;
        }
        const bool freeY = dy == 0 || (set && set->CanMove(nx, *y, 0, dy, kOne));
        if (!freeY) {
            ny = *y;
        }
        *budget -= kOne;
        if (freeX && freeY) {
            *x = nx;
            *y = ny;
        } else if (!freeX && !freeY) {
            *angle = WrapAngle(*angle + 2048);
            *angle2 = WrapAngle(*angle2 + 2048);
        } else {
            *angle = WrapAngle(*angle + 1024);
            const int32_t turn1 = static_cast<int32_t>(Random1(1024));
            *angle2 = WrapAngle(*angle2 + turn1);
            const int32_t turn2 = static_cast<int32_t>(Random1(1024));
            *angle2 = WrapAngle(*angle2 + turn2);
        }
    }
    if (*budget < 0) {
        *budget = 0;
    }
}

void RecordMinionKill(int32_t x, int32_t y) {
    if (vlt::mStageClear) {
        return;
    }
    if (vlt::mKillCount >= 0 && vlt::mKillCount < KILL_LIST_SIZE) {
        vlt::gaKillPos[vlt::mKillCount] = POINT{x, y};
    }
    ++vlt::mKillCount;
}

int UpdateMinions(std::unique_ptr<CMinion>* minions, int count, MinionOrder* order, int resort) {
    vlt::mKillCount = 0;
    // Where each slot's entry stands in order (the first entry naming it), so that finding it costs no walk
    // over the whole order: a unit's full array of minions moves every frame.
    static std::vector<int> where;
    where.assign(static_cast<size_t>(std::max(count, 0)), -1);
    for (int at = count - 1; at >= 0; --at) {
        const int32_t slot = order[at].mIndex;
        if (slot >= 0 && slot < count) {
            where[static_cast<size_t>(slot)] = at;
        }
    }
    for (int i = 0; i < count; ++i) {
        CMinion* minion = minions[i].get();
        if (!minion) {
            continue;
        }
        const int32_t oldKey = minion->GetSortKey();
        int32_t newKey;
        if (!minion->Update()) {
            PlayEffectSound(SOUND_MINION_DOWN);
            minions[i].reset();
            newKey = MINION_GONE_KEY;
        } else {
            newKey = minion->GetSortKey();
        }
        if (newKey == oldKey && resort == 0) {
            continue;
        }
        const int at = where[static_cast<size_t>(i)];
        if (at >= 0) {
            order[at].mKey = newKey;
            Resort(order, count, at, where);
        }
    }
    const int32_t n = vlt::mKillCount;
    if (!vlt::mStageClear && n > 0) {
        PayChainBonus(n);
    }
    return n;
}
