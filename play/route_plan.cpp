/*
 * Holds the route map and takes the decisions between two stages. EnterRoute first stores the
 * result of the stage just played under its node's level, then uses the stored rates to pick the
 * ending or to set the last successors. It reads the current node, stage id and rate from globals,
 * so it has to run before the route moves on. RouteTarget reads the same table that
 * OpenRouteFinals rewrites, so its answer for nodes 10..14 depends on the latest entry.
 */
#include "play/route_plan.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "play/field_map.h"
#include "play/game_state.h"
#include "play/play_resets.h"
#include "runtime/input_pad.h"
#include "runtime/system_data.h"

// Successors are row numbers, so a row cannot be moved without renumbering them. Levels never fall
// from one row to the next, and a lone successor stands in mNextA.
RouteNode gaRouteTable[ROUTE_NODE_COUNT] = {
    {0, 0, 0, 1, 2, 64, 71},         {1, -140, 2, 3, 4, 72, 79},      {1, 140, 4, 4, 5, 80, 87},
    {2, -280, 6, 6, 7, 96, 103},     {2, 0, 8, 7, 8, 112, 119},       {2, 280, 10, 8, 9, 104, 111},
    {3, -420, 12, 10, 11, 120, 127}, {3, -140, 14, 11, 12, 136, 143}, {3, 140, 16, 12, 13, 88, 95},
    {3, 420, 18, 13, 14, 128, 135},  {4, -560, 20, 15, -1, 144, 151}, {4, -280, 22, 16, -1, 160, 167},
    {4, 0, 24, 17, -1, 176, 183},    {4, 280, 33, 18, -1, 152, 159},  {4, 560, 35, 19, -1, 168, 175},
    {5, -560, 28, -1, -1, 184, 191}, {5, -280, 29, -1, -1, 184, 191}, {5, 0, 31, -1, -1, 184, 191},
    {5, 280, 32, -1, -1, 184, 191},  {5, 560, 30, -1, -1, 184, 191},  {5, -560, 26, -1, -1, 184, 191},
    {5, -280, 26, -1, -1, 184, 191}, {5, 0, 26, -1, -1, 184, 191},    {5, 280, 26, -1, -1, 184, 191},
    {5, 580, 26, -1, -1, 184, 191},
};

namespace vlt {
int32_t mRouteNode = -1;
RouteRate gaRouteRates[ROUTE_LEVELS] = {};
int32_t mRouteHistory[ROUTE_LEVELS] = {};
uint8_t mTrueEnding = 0;
} // namespace vlt

const RouteNode* GetRouteNode(int node) {
    return node >= 0 && node < ROUTE_NODE_COUNT ? &gaRouteTable[node] : nullptr;
}

int CountSuccessors(const RouteNode& node) {
    return (node.mNextA >= 0 ? 1 : 0) + (node.mNextB >= 0 ? 1 : 0);
}

int RouteTarget(int node, int choice) {
    // Before the start the choice does not matter: the answer is node 0. An index of 25 or more
    // gives -1 instead.
    if (node < 0) {
        return 0;
    }
    const RouteNode* n = GetRouteNode(node);
    if (!n) {
        return -1;
    }
    if (choice == 0) {
        return n->mNextB;
    }
    // Node 3 with choice 1 stays open (-1), while node 12 has one successor and gives it at once.
    // For a node without successors, mNextA is itself -1.
    if (choice == 2 || CountSuccessors(*n) == 1) {
        return n->mNextA;
    }
    return -1;
}

void OpenRouteFinals(bool finals) {
    const int first = finals ? ROUTE_FINALS_NODE : ROUTE_LAST_RESORT_NODE;
    for (int i = 0; i < ROUTE_CHOOSER_COUNT; ++i) {
        // True links nodes 10..14 to 15..19, false to 20..24. Either call overwrites what an
        // earlier route left.
        gaRouteTable[ROUTE_CHOOSER_NODE + i].mNextA = first + i;
    }
}

bool EarnsRouteFinals(int difficulty, const RouteRate* rates) {
    // The end pointer lies one past level 4, so level 5 is not tested.
    return difficulty > DIFFICULTY_EASY &&
           std::all_of(rates, rates + ROUTE_FINAL_LEVEL + 1,
                       [](const RouteRate& r) { return r.mFirst == ROUTE_FULL_RATE; });
}

bool EarnsTrueEnding(const RouteRate* rates) {
    return std::all_of(rates, rates + ROUTE_LEVELS,
                       [](const RouteRate& r) { return r.mFirst == ROUTE_FULL_RATE; });
}

RouteRate RateOfStage(uint8_t lastStageDone, int32_t silhouetteRate) {
    if (lastStageDone == 0) {
        // Integer division drops the remainder: 999 per mille gives 99, which does not count as a
        // full rate.
        return {silhouetteRate / 10, 0};
    }
    return {ROUTE_FULL_RATE, silhouetteRate / 10};
}

void BeginBetweenStagesGame(RouteRate* rates, int count) {
    std::fill(rates, rates + count, RouteRate{0, 0});
    ResetForNewGame();
    int32_t& credits = vlt::mSystemData.mStartCredits;
    // The credits are taken before the count goes up: a count of 3 gives this game 3 and leaves 4
    // for the next. The reference makes the increment land in the system data itself.
    vlt::mCredit = static_cast<uint32_t>(credits);
    // The count stops at the largest value rather than wrapping to a negative one, which would stop it
    // for good and give the next game some two thousand million credits.
    if (credits >= 0 && credits < std::numeric_limits<int32_t>::max()) {
        ++credits;
    }
}

RouteEntry EnterRoute() {
    const RouteNode* node = GetRouteNode(vlt::mRouteNode);
    if (!node) {
        vlt::mRouteNode = -1; // a node outside the map starts the route afresh
        BeginBetweenStagesGame(vlt::gaRouteRates, ROUTE_LEVELS);
        OpenRouteFinals(true);
        return RouteEntry::Map;
    }
    const int level = node->mLevel;
    // The rate must be stored before the tests below, which read this level too.
    vlt::gaRouteRates[level] = RateOfStage(vlt::mLastStageDone, vlt::mSilhouetteRate);
    vlt::mRouteHistory[level] = vlt::mStageId;
    if (CountSuccessors(*node) == 0) {
        if (EarnsTrueEnding(vlt::gaRouteRates)) {
            vlt::mSystemData.mEndingBits |= ENDING_TRUE_BIT;
            vlt::mTrueEnding = 1;
        } else {
            // A true ending of an earlier game must not give this one its music and closing line.
            vlt::mSystemData.mEndingBits |= ENDING_BAD_BIT;
            vlt::mTrueEnding = 0;
        }
        return RouteEntry::Ending;
    }
    // One first rate of 99 in levels 0..4 is enough to send the route to stage 26.
    if (level == ROUTE_FINAL_LEVEL) {
        OpenRouteFinals(EarnsRouteFinals(vlt::mDifficulty, vlt::gaRouteRates));
    }
    return RouteEntry::Map;
}
