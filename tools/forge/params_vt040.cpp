// The segmented boss's parameter table. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL keeps the body slow and the options late enough that the first minute is learnt on the head and
// body alone. EASY has fewer minions, slower shots and later options; HARD more and faster of each. M01 and
// M07 are NORMAL with a calmer field of minions, as their goals ask for long work near the body.
#include "tools/forge/params_vt040.h"

#include "bosses/boss_frame.h"
#include "bosses/vt040.h"
#include "play/mission.h"

namespace forge {

namespace {

// 16.16 from a decimal value.
constexpr int32_t Px(double value) {
    return static_cast<int32_t>(value * 65536.0);
}

struct ParamRow {
    int mIndex;
    int32_t mValue[VT040_COLUMNS]; // EASY, NORMAL, HARD, M01, M07
    const char* mWhat;
};

using namespace vt040;

// clang-format off
const ParamRow kTable[] = {
    // index              EASY        NORMAL      HARD        M01         M07
    {P_ATTACK_MASK,       {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_MINIONS,           {3,          4,          6,          3,          3},          "minions"},
    {P_HEAD_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "head cycle of 4 cells in 32 frames"},
    {P_BODY_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "body cycle of 9 steps in 72 frames"},
    {P_IDLE_LIMIT,        {600,        420,        300,        480,        480},        "longest wander between attacks"},
    {P_SATELLITE_SPIN,    {24,         32,         40,         24,         24},         "satellite spin per frame"},
    {P_SATELLITE_RADIUS,  {28,         28,         32,         28,         28},         "satellite orbit radius (pixels)"},
    {P_MINION_SHOT_SPEED, {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(1.5)},    "minion shot speed"},
    {P_MINION_SHOT_ANIM,  {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion shot pulse"},
    {P_OPTION_FRAME,      {1800,       1200,       900,        1200,       1200},       "first half: both options arrive"},
    {P_OPTION_FRAME_1,    {900,        600,        420,        600,        600},        "second half: option 1 arrives"},
    {P_OPTION_FRAME_2,    {1800,       1200,       900,        1200,       1200},       "option 2"},
    {P_OPTION_FRAME_3,    {2700,       1800,       1380,       1800,       1800},       "option 3"},
    {P_OPTION_FRAME_4,    {3600,       2400,       1860,       2400,       2400},       "option 4"},
    {P_OPTION_TOP_SPEED,  {Px(3.0),    Px(3.0),    Px(3.5),    Px(3.0),    Px(3.0)},    "option top speed"},
    {P_OPTION_LOW_SPEED,  {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "option lowest speed near its slot"},
    {P_OPTION_BRAKE,      {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "option braking per frame"},
    {P_OPTION_ACCEL,      {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "option acceleration per frame"},
    {P_OPTION_TURN,       {64,         64,         80,         64,         64},         "option turn per frame"},
    {P_OPTION_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "option cycle of 8 cells"},
    {P_HOLD_PERIOD,       {40,         30,         20,         40,         40},         "held minions: frames between their shots"},
    {P_RING_SHOT_SPEED,   {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(1.5)},    "ring shot speed"},
    {P_RING_SHOT_ANIM,    {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "ring shot cycle of 4 cells"},
};
// clang-format on

} // namespace

std::vector<int32_t> Vt040Params(int column) {
    std::vector<int32_t> values(P_FIELDS, 0);
    if (column < 0 || column >= VT040_COLUMNS) {
        column = VT040_NORMAL;
    }
    for (const ParamRow& row : kTable) {
        values[static_cast<size_t>(row.mIndex)] = row.mValue[column];
    }
    return values;
}

std::vector<int32_t> Vt040ParamValues(int difficulty, int missionIndex) {
    if (missionIndex >= 0 && missionIndex < MISSION_COUNT) {
        switch (gaMissionOrder[missionIndex]) {
        case 37:
            return Vt040Params(VT040_M01);
        case 48:
            return Vt040Params(VT040_M07);
        default:
            return Vt040Params(VT040_NORMAL);
        }
    }
    if (difficulty >= VT040_EASY && difficulty <= VT040_HARD) {
        return Vt040Params(difficulty);
    }
    return Vt040Params(VT040_NORMAL);
}

std::vector<std::string> Vt040ParamProblems(int column) {
    const std::vector<int32_t> v = Vt040Params(column);
    std::vector<std::string> problems;
    auto need = [&](bool holds, const char* what) {
        if (!holds) {
            problems.emplace_back(what);
        }
    };
    auto p = [&](int index) { return v[static_cast<size_t>(index)]; };
    need(p(P_MINIONS) >= 1 && p(P_MINIONS) <= MINION_LIMIT,
         "minions: at least one, at most the kill list holds");
    need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    need(p(P_HEAD_ANIM) > 0 && p(P_HEAD_ANIM) < (4 << 16), "head: step out of its 4 cells");
    need(p(P_BODY_ANIM) > 0 && p(P_BODY_ANIM) < (9 << 16), "body: step out of its 9 steps");
    need(p(P_MINION_SHOT_ANIM) > 0 && p(P_MINION_SHOT_ANIM) < (3 << 16),
         "minion shot: step out of its cells");
    need(p(P_OPTION_ANIM) > 0 && p(P_OPTION_ANIM) < (8 << 16), "option: step out of its 8 cells");
    need(p(P_RING_SHOT_ANIM) > 0 && p(P_RING_SHOT_ANIM) < (4 << 16), "ring shot: step out of its cells");
    need(p(P_MINION_SHOT_SPEED) > 0 && p(P_RING_SHOT_SPEED) > 0, "shots must move");
    need(p(P_OPTION_FRAME) > 0, "first half: the options must arrive after the fight starts");
    need(p(P_OPTION_FRAME_1) > 0 && p(P_OPTION_FRAME_1) < p(P_OPTION_FRAME_2) &&
             p(P_OPTION_FRAME_2) < p(P_OPTION_FRAME_3) && p(P_OPTION_FRAME_3) < p(P_OPTION_FRAME_4),
         "second half: the options must arrive one by one, in order");
    need(p(P_OPTION_LOW_SPEED) > 0 && p(P_OPTION_LOW_SPEED) <= p(P_OPTION_TOP_SPEED),
         "option: its lowest speed positive and at most its top speed");
    need(p(P_OPTION_BRAKE) > 0 && p(P_OPTION_ACCEL) > 0 && p(P_OPTION_TURN) > 0,
         "option: it must brake, accelerate and turn to reach its slot");
    need(p(P_HOLD_PERIOD) >= 1, "held minions: the firing interval unit below 1");
    return problems;
}

} // namespace forge
