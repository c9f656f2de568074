// The arcade route's plan: the 25 nodes of its six levels, the rates the player earned on each level, the
// stages taken, and the decisions the route makes between stages (which final stages open, which ending
// the route ends in). The two between-stage scenes also share here how a new game starts and how a stage
// just played is recorded.
#pragma once

#include <cstdint>

// One node of the route map.
struct RouteNode {
    int32_t mLevel;        // 0..5
    int32_t mOffset;       // vertical offset of the node on the map, pixels
    int32_t mStage;        // the first-half stage id
    int32_t mNextA;        // node index of the upper successor, or -1
    int32_t mNextB;        // node index of the lower successor, or -1
    int32_t mPaletteFirst; // the palette entries of the node's picture, dimmed by its depth
    int32_t mPaletteLast;
};

// The per-cent rates of one level: of the first half, and of the second half when it was played.
struct RouteRate {
    int32_t mFirst;
    int32_t mSecond;
};

inline constexpr int ROUTE_NODE_COUNT = 25;
inline constexpr int ROUTE_LEVELS = 6;
// Nodes 10..14 (level 4) lead either to the five final stages (nodes 15..19) or to stage 26 (20..24).
inline constexpr int ROUTE_CHOOSER_NODE = 10;
inline constexpr int ROUTE_CHOOSER_COUNT = 5;
inline constexpr int ROUTE_FINALS_NODE = 15;
inline constexpr int ROUTE_LAST_RESORT_NODE = 20;
inline constexpr int ROUTE_FINAL_LEVEL = 4; // the level whose rates decide the finals
inline constexpr int ROUTE_FULL_RATE = 100;

// The map; the successors of nodes 10..14 are written while the route runs.
extern RouteNode gaRouteTable[ROUTE_NODE_COUNT];

namespace vlt {
extern int32_t mRouteNode;                   // the node just played; -1 before the route starts
extern RouteRate gaRouteRates[ROUTE_LEVELS]; // by level
extern int32_t mRouteHistory[ROUTE_LEVELS];  // the stage id played at each level (the staff roll reads it)
extern uint8_t mTrueEnding;                  // the route ended in the true ending
} // namespace vlt

// Bits of SystemData::mEndingBits the route sets.
inline constexpr uint32_t ENDING_TRUE_BIT = 1u << 0;
inline constexpr uint32_t ENDING_BAD_BIT = 1u << 1;

// The node of an index, or null outside 0..24.
const RouteNode* GetRouteNode(int node);
// 0, 1 or 2.
int CountSuccessors(const RouteNode& node);
// The node the route goes to from `node` with the branch choice (0 lower, 1 undecided, 2 upper): node 0
// before the route starts (node -1); the lower successor for 0, the upper one for 2 or for an undecided
// choice where there is only one; -1 where the choice is still open or there is no successor.
int RouteTarget(int node, int choice);

// Nodes 10..14 lead to the final stages (true) or to stage 26 (false).
void OpenRouteFinals(bool finals);
// Whether the finals open: the difficulty is above EASY and the first rates of levels 0..4 are all 100.
bool EarnsRouteFinals(int difficulty, const RouteRate* rates);
// Whether the route ends in the true ending: every level's first rate is 100.
bool EarnsTrueEnding(const RouteRate* rates);

// A stage just cleared, by vlt::mLastStageDone and the silhouette rate (per mille): the first half played
// alone gives {rate / 10, 0}; a level ended by its second half (or by a stage without one) {100, rate / 10}.
RouteRate RateOfStage(uint8_t lastStageDone, int32_t silhouetteRate);

// A new game between stages: `rates` cleared, the play reset, the game's credits given. Every new game gets
// one credit more than the last (SystemData::mStartCredits counts up unless it is negative).
void BeginBetweenStagesGame(RouteRate* rates, int count);

// What the route does when it is entered.
enum class RouteEntry {
    Map,    // show the map and let the player go on
    Ending, // the route is over: the ending bit is set, the staff roll comes next
};
// Entry steps on the globals: a new route (node -1) or the record of the stage just played at the current
// node (its rate and the stage id); at the end of the route the ending decision, at level 4 the finals.
RouteEntry EnterRoute();
