/*
 * Checks how the route between stages keeps its state: the node table, what entering the route
 * does to the globals, and which node a choice leads to. The cases write their inputs straight
 * into the shared vlt globals, call EnterRoute and read the results back from the same globals.
 * EnterRoute also rewrites the successors of nodes 10 to 14 in gaRouteTable, so the fixture copies
 * the table and the system data before a test and puts both back afterwards. Rates are kept per
 * level, which ties the table's levels to the recording, finals and ending cases.
 */
#include "play/route_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "play/field_map.h"
#include "play/game_state.h"
#include "runtime/input_pad.h"
#include "runtime/system_data.h"

namespace {

// Each test starts from a route in the state a GAME START leaves it, and restores the globals it touched.
class RoutePlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before a test calls EnterRoute or OpenRouteFinals, because both
        // change the global table itself.
        m_table = std::vector<RouteNode>(gaRouteTable, gaRouteTable + ROUTE_NODE_COUNT);
        m_system = vlt::mSystemData;
        vlt::mRouteNode = -1;
        vlt::mStageId = -1;
        vlt::mDifficulty = DIFFICULTY_NORMAL;
        vlt::mTrueEnding = 0;
        vlt::mSystemData.mEndingBits = 0;
        vlt::mSystemData.mStartCredits = 3;
        vlt::mStartStock = 3;
        vlt::mStartBombs = 2;
    }
    void TearDown() override {
        std::copy(m_table.begin(), m_table.end(), gaRouteTable);
        vlt::mSystemData = m_system;
        vlt::mRouteNode = -1;
        vlt::mTrueEnding = 0;
        // A return to the route keeps the rates of the other levels, so values left here could
        // count towards the finals or the ending of a later test.
        std::fill(std::begin(vlt::gaRouteRates), std::end(vlt::gaRouteRates), RouteRate{0, 0});
    }

    // Returning to the route after the stage of a node was cleared.
    static RouteEntry Return(int node, int stage, uint8_t lastStageDone, int32_t silhouetteRate) {
        // A node of 0 or more makes EnterRoute treat the call as a return from a stage, while -1
        // starts a new route. The stage is given apart from the node because one node can end on
        // either of two stages, as node 22 does with 26 and 27.
        vlt::mRouteNode = node;
        vlt::mStageId = stage;
        vlt::mLastStageDone = lastStageDone;
        vlt::mSilhouetteRate = silhouetteRate;
        return EnterRoute();
    }
    // Levels beyond the end of the list keep the rates they had, and the second rate of each
    // listed level becomes 0.
    static void SetFirstRates(const std::vector<int>& firsts) {
        for (size_t i = 0; i < firsts.size(); ++i) {
            vlt::gaRouteRates[i] = {firsts[i], 0};
        }
    }
    // Both ends are included, and only mNextA is read, which is the link that switches between the
    // finals and stage 26.
    static std::vector<int> Successors(int from, int to) {
        std::vector<int> s;
        for (int i = from; i <= to; ++i) {
            s.push_back(gaRouteTable[i].mNextA);
        }
        return s;
    }

private:
    std::vector<RouteNode> m_table;
    SystemData m_system{};
};

TEST_F(RoutePlanTest, ATableOfNodesWhoseSuccessorsLieOnTheNextLevel) {
    for (int i = 0; i < ROUTE_NODE_COUNT; ++i) {
        const RouteNode& n = gaRouteTable[i];
        // A negative successor means that there is no such way. The others are range-checked with
        // an ASSERT, since the next line uses them as an index into the table.
        for (int next : {n.mNextA, n.mNextB}) {
            if (next >= 0) {
                ASSERT_LT(next, ROUTE_NODE_COUNT) << i;
                EXPECT_EQ(gaRouteTable[next].mLevel, n.mLevel + 1) << i << " -> " << next;
            }
        }
        // Both ends belong to the range, so a difference of 7 means eight palette entries for a
        // node.
        EXPECT_EQ(n.mPaletteLast - n.mPaletteFirst, 7) << i;
    }
    EXPECT_EQ(gaRouteTable[24].mOffset, 580) << "node 24 keeps its offset of 580";
}

TEST_F(RoutePlanTest, ANewRouteClearsTheRatesResetsThePlayAndGivesOneCreditMoreEachGame) {
    struct Case {
        const char* name;
        int32_t startCredits;
        uint32_t credits;    // of this game
        int32_t nextCredits; // for the next game
    };
    // The credits of this game are the start count read as unsigned, so -1 shows up as 0xFFFFFFFF.
    // Only a count from 0 up to one below the maximum grows for the next game.
    const Case cases[] = {
        {"counts up", 3, 3, 4},
        {"a negative count stays", -1, 0xFFFFFFFFu, -1},
        {"the largest count stays instead of wrapping", std::numeric_limits<int32_t>::max(),
         static_cast<uint32_t>(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vlt::mRouteNode = -1;
        vlt::mSystemData.mStartCredits = k.startCredits;
        // Rates, finals and stock start out wrong on purpose, so that the checks below can pass
        // only if EnterRoute sets them itself.
        std::fill(std::begin(vlt::gaRouteRates), std::end(vlt::gaRouteRates), RouteRate{55, 66});
        OpenRouteFinals(false);
        vlt::mStock = 0;
        EXPECT_EQ(EnterRoute(), RouteEntry::Map);
        EXPECT_EQ(vlt::mRouteNode, -1);
        EXPECT_EQ(vlt::mCredit, k.credits);
        EXPECT_EQ(vlt::mSystemData.mStartCredits, k.nextCredits);
        for (const RouteRate& r : vlt::gaRouteRates) {
            EXPECT_EQ(r.mFirst, 0);
            EXPECT_EQ(r.mSecond, 0);
        }
        EXPECT_EQ(vlt::mStock, 2) << "the start stock less the life in play";
        EXPECT_EQ(vlt::mBombs, 2);
        EXPECT_EQ(Successors(10, 14), (std::vector<int>{15, 16, 17, 18, 19}))
            << "a new route opens the finals";
    }
}

TEST_F(RoutePlanTest, AClearedStageRecordsTheRateOfItsLevelAndTheStagePlayed) {
    struct Case {
        const char* name;
        int node, stage;
        uint8_t lastStageDone;
        int32_t silhouette;
        RouteRate rate;
    };
    // The silhouette rate is in tenths of a percent and the fraction is cut off: 876 gives 87, and
    // 999 gives 99, not 100. When mLastStageDone is 1 the first rate counts as 100 and the
    // silhouette goes to the second, so 812 gives {100, 81}.
    const Case cases[] = {
        {"first half alone", 0, 0, 0, 876, {87, 0}},
        {"first half alone at 99.9%", 4, 8, 0, 999, {99, 0}},
        {"second half after a perfect first", 3, 7, 1, 812, {100, 81}},
        {"second half perfect", 9, 19, 1, 1000, {100, 100}},
        {"a final stage without a second half", 15, 28, 1, 830, {100, 83}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::fill(std::begin(vlt::gaRouteRates), std::end(vlt::gaRouteRates), RouteRate{0, 0});
        Return(k.node, k.stage, k.lastStageDone, k.silhouette);
        const int level = gaRouteTable[k.node].mLevel;
        EXPECT_EQ(vlt::gaRouteRates[level].mFirst, k.rate.mFirst);
        EXPECT_EQ(vlt::gaRouteRates[level].mSecond, k.rate.mSecond);
        EXPECT_EQ(vlt::mRouteHistory[level], k.stage);
        for (int other = 0; other < ROUTE_LEVELS; ++other) {
            if (other != level) {
                EXPECT_EQ(vlt::gaRouteRates[other].mFirst, 0) << other;
            }
        }
        EXPECT_EQ(vlt::mRouteNode, k.node) << "the route stays on the node until the next is chosen";
    }
}

TEST_F(RoutePlanTest, TheLastLevelEndsTheRouteInTheTrueEndingOnlyWithEveryFirstRateFull) {
    struct Case {
        const char* name;
        std::vector<int> firsts; // levels 0..4
        int node, stage;
        uint8_t lastStageDone;
        int32_t silhouette;
        bool trueEnding;
    };
    // The list covers levels 0 to 4, and the first rate of level 5 comes from the return itself.
    // At 990 without a second half it becomes 99 and spoils the true ending, while 500 with a
    // second half still counts as a full first rate.
    const Case cases[] = {
        {"all full", {100, 100, 100, 100, 100}, 17, 31, 1, 700, true},
        {"one level at 99", {100, 100, 99, 100, 100}, 17, 31, 1, 1000, false},
        {"stage 26 left at 99%", {100, 100, 100, 100, 100}, 22, 26, 0, 990, false},
        {"stage 26 with its second half", {100, 100, 100, 100, 100}, 22, 27, 1, 500, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vlt::mSystemData.mEndingBits = 0;
        vlt::mTrueEnding = k.trueEnding ? 0 : 1; // an earlier game's ending must not carry over
        SetFirstRates(k.firsts);
        EXPECT_EQ(Return(k.node, k.stage, k.lastStageDone, k.silhouette), RouteEntry::Ending);
        EXPECT_EQ(vlt::mSystemData.mEndingBits, k.trueEnding ? ENDING_TRUE_BIT : ENDING_BAD_BIT);
        EXPECT_EQ(vlt::mTrueEnding, k.trueEnding ? 1 : 0);
        EXPECT_EQ(vlt::mRouteHistory[5], k.stage);
    }
}

TEST_F(RoutePlanTest, TheFourthLevelOpensTheFinalsAboveEasyWithFullRatesElseStage26) {
    struct Case {
        const char* name;
        int difficulty;
        std::vector<int> firsts; // levels 0..3
        uint8_t lastStageDone;   // of the level-4 stage
        int32_t silhouette;
        bool finals;
    };
    // Second rates have no say here: a silhouette of 0 after a full first half still opens the
    // finals on hard. In the last case the list says 100 for levels 0 to 3, but 999 on level 4 is
    // recorded as 99 and keeps them shut.
    const Case cases[] = {
        {"normal, all full", DIFFICULTY_NORMAL, {100, 100, 100, 100}, 1, 640, true},
        {"hard, all full", DIFFICULTY_HARD, {100, 100, 100, 100}, 1, 0, true},
        {"easy, all full", DIFFICULTY_EASY, {100, 100, 100, 100}, 1, 1000, false},
        {"normal, one earlier level at 99", DIFFICULTY_NORMAL, {100, 99, 100, 100}, 1, 1000, false},
        {"normal, this level's first half alone", DIFFICULTY_NORMAL, {100, 100, 100, 100}, 0, 999, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int node = 10; node <= 14; ++node) {
            // The table starts in the opposite state, so a case fails if EnterRoute leaves the
            // successors alone.
            OpenRouteFinals(!k.finals);
            vlt::mDifficulty = k.difficulty;
            SetFirstRates(k.firsts);
            EXPECT_EQ(Return(node, gaRouteTable[node].mStage, k.lastStageDone, k.silhouette),
                      RouteEntry::Map);
            EXPECT_EQ(Successors(10, 14), k.finals ? (std::vector<int>{15, 16, 17, 18, 19})
                                                   : (std::vector<int>{20, 21, 22, 23, 24}))
                << "from node " << node;
            for (int i = 10; i <= 14; ++i) {
                EXPECT_EQ(gaRouteTable[i].mNextB, -1);
            }
        }
    }
    // The finals are the stages 28, 29, 31, 32 and 30; the other way is stage 26 everywhere.
    const int finals[] = {28, 29, 31, 32, 30};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gaRouteTable[15 + i].mStage, finals[i]);
        EXPECT_EQ(gaRouteTable[20 + i].mStage, 26);
    }
}

TEST_F(RoutePlanTest, TheTargetFollowsTheChoiceWhereTheRouteForks) {
    struct Case {
        int node, choice, target;
    };
    // Choice 0 is the lower way, 1 undecided and 2 the upper way. Node 5 forks to 8 and 9; node 12
    // has a single way and needs no choice. Its target of 17 holds while the finals are open,
    // since with them shut it would be 22.
    const Case cases[] = {
        {-1, 1, 0},                          // before the route: the first node
        {0, 1, -1},                          // a fork not yet decided
        {0, 0, 2},                           // down: the lower way
        {0, 2, 1},                           // up: the upper way
        {5, 0, 9},   {5, 2, 8}, {12, 1, 17}, // one way only
        {17, 1, -1},                         // the end of the route
    };
    for (const Case& k : cases) {
        EXPECT_EQ(RouteTarget(k.node, k.choice), k.target) << k.node << " choice " << k.choice;
    }
    // One past the last node is the first index outside the table and has to give -1, like the end
    // of the route.
    EXPECT_EQ(RouteTarget(ROUTE_NODE_COUNT, 1), -1);
}

} // namespace
