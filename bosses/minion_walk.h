// What every boss unit shares for its minions: the walker that moves a minion pixel by pixel over the enemy
// area and turns it at walls, and the update of a unit's minion array that keeps it in drawing order and
// pays the bonus for minions destroyed together.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/work_bound.h"
#include "platform/types.h"

class CMinion;
class SpriteSet;

inline constexpr int KILL_LIST_SIZE = 20;
// The sort key of an emptied slot: after every live minion.
inline constexpr int32_t MINION_GONE_KEY = 0x7FFF0000;
inline constexpr int32_t KILL_BONUS_UNIT = 10000;
// The most whole pixels a minion walks in one frame (a screen in well under a second): a faster speed walks
// this far and loses the rest, so that a unit's full array of minions costs a small part of a frame.
inline constexpr int MINION_WALK_STEPS_MAX = 16;
// The whole pixels a minion was asked to walk in a frame, and those past MINION_WALK_STEPS_MAX it lost.
inline CWorkBound gMinionWalkBound{"minion walk pixels"};

// One entry of a unit's drawing order: a minion's sort key and its slot. The array is kept in ascending key
// order and has as many entries as the unit has slots.
struct MinionOrder {
    int32_t mKey;
    int32_t mIndex;
};

namespace vlt {
extern int32_t mKillCount;              // minions destroyed this frame
extern POINT gaKillPos[KILL_LIST_SIZE]; // where (16.16) the first of them were destroyed
} // namespace vlt

// Moves the 16.16 position along *angle by *speed pixels a frame (at most MINION_WALK_STEPS_MAX), a pixel at
// a time, as far as the sprite set's hit rectangle may go without touching the territory's edge. A wall turns
// the minion: half a turn when both axes are blocked, a quarter turn (and a random new target heading in
// *angle2) when one is.
void WalkOnField(const SpriteSet* set, int32_t* x, int32_t* y, int32_t* budget, const int32_t* speed,
                 int32_t* angle, int32_t* angle2);

// Notes a minion destroyed at (x, y) for this frame's chain bonus, unless the stage is cleared. What does
// not fit the kill list still counts.
void RecordMinionKill(int32_t x, int32_t y);

// Updates the minions of slots 0..count-1 (null slots are skipped), deletes those whose update ends them,
// and keeps order sorted by key (entries whose key did not change are left alone unless resort is set).
// Pays the chain bonus of the frame's kills; returns their number.
int UpdateMinions(std::unique_ptr<CMinion>* minions, int count, MinionOrder* order, int resort);
