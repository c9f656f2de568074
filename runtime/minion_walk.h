// Minion walking and the minion list update shared by every boss unit.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CMinion;
class SpriteSet;
struct MinionSortPair;

inline constexpr int KILL_LIST_SIZE = 20;

namespace vlt {
extern int32_t mKillCount;
extern POINT gaKillPos[KILL_LIST_SIZE];
} // namespace vlt

void WalkOnField(const SpriteSet& set, int32_t& x, int32_t& y, int32_t& budget, int32_t& speed,
                 int32_t& angle, int32_t& target);
// Updates the minions, keeps the pairs in key order, pays the kill bonus; the number destroyed.
int UpdateMinions(CMinion** minions, int count, MinionSortPair* pairs, int resort);
