// The minion counts a unit's block may give, for the units' tests of the count: the count loads as given up
// to what the boss's arrays hold (past them, those), and the boss makes that many, none for 0 or below.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "bosses/boss_frame.h"

namespace testing_support {

struct MinionCountCase {
    int32_t value;   // in the block
    int32_t loaded;  // in the unit's parameters after loading
    int32_t minions; // the boss's minions
};

inline constexpr MinionCountCase kMinionCountCases[] = {
    {21, 21, 21},
    {100, 100, 100},
    {MINION_CAPACITY, MINION_CAPACITY, MINION_CAPACITY},
    {MINION_CAPACITY + 1, MINION_CAPACITY, MINION_CAPACITY},
    {INT32_MAX, MINION_CAPACITY, MINION_CAPACITY},
    {0, 0, 0},
    {-7, -7, 0},
    {INT32_MIN, INT32_MIN, 0},
};

// The minions of boss that were made (a slot may stand empty).
template <class Boss> int MadeMinions(const Boss& boss) {
    int made = 0;
    for (int i = 0; i < boss.MinionCount(); ++i) {
        made += boss.Minion(i) != nullptr;
    }
    return made;
}

// Each case of the count: load(value) loads the block with the count and gives the count loaded, make()
// makes the boss, and play(boss) plays it a while and clears what it left.
template <class Load, class Make, class Play>
void ExpectTheBlocksMinionCounts(Load load, Make make, Play play) {
    for (const MinionCountCase& c : kMinionCountCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(load(c.value), c.loaded);
        auto* boss = make();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->MinionCount(), c.minions);
        EXPECT_EQ(MadeMinions(*boss), c.minions);
        play(boss);
    }
}

} // namespace testing_support
