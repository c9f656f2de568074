// The walker's parameter table. Each row is one index of the block with its value per column and what it
// does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who watches the wind-up: every attack waits for the boss's
// wind-up animation, so the warning is the boss itself. EASY winds up longer, fires slower and fewer shots
// and waits longer between attacks; HARD the reverse. M03 (survive) is NORMAL with a little more time between
// attacks, as the player cannot end it early; M19 (a chain) fields more minions to chain and keeps the shots
// a little slower than NORMAL.
#include "tools/forge/params_vt060.h"

#include "bosses/boss_frame.h"
#include "bosses/vt060.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt060;

using Row = ParamRow<VT060_COLUMNS>; // EASY, NORMAL, HARD, M03, M19

// The laser's marks: far from any coordinate a point can hold (they stay within -16..655 pixels).
constexpr int32_t kAbsent = -0x7FFF0000; // -32767.0

// clang-format off
const Row kTable[] = {
    // index                EASY        NORMAL      HARD        M03         M19
    {P_ATTACK_MASK,         {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_MINIONS,             {3,          4,          6,          4,          10},         "field minions"},
    {P_WALK_ANIM,           {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "walk cycle of 7 cells in 56 frames"},
    {P_WINDUP_DELAY,        {40,         30,         20,         30,         30},         "wind-up: frames before its animation"},
    {P_WINDUP_ANIM,         {Px(0.125),  Px(0.1875), Px(0.25),   Px(0.1875), Px(0.1875)}, "wind-up animation: the warning"},
    {P_IDLE_LIMIT,          {600,        420,        300,        480,        480},        "longest wander between attacks"},
    {P_MINION_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion walk cycle of 8 cells"},
    {P_MINION_SHOT_SPEED,   {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "minion shot speed"},
    // attack 0: bouncing bullets
    {P_A0_LENGTH,           {180,        240,        300,        240,        240},        "bouncing bullets: frames"},
    {P_A0_PERIOD,           {12,         8,          5,          8,          10},         "frames between bullets"},
    {P_A0_ANIM,             {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "bullet spin"},
    {P_A0_BOUNCE_TIME,      {180,        240,        300,        240,        240},        "frames a bullet bounces"},
    {P_A0_SPEED,            {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "bullet speed"},
    // attack 1: turning beams and a spray
    {P_A1_LENGTH,           {240,        240,        240,        240,        240},        "beams: frames"},
    {P_A1_BEAM_TIME,        {200,        200,        200,        200,        200},        "frames with beams and shots"},
    {P_A1_SPREAD,           {768,        640,        512,        640,        640},        "first half-spread of the beams"},
    {P_A1_SPREAD_TIME,      {120,        120,        120,        120,        120},        "frames of the closing"},
    {P_A1_SPREAD_STEP,      {-Px(4.0),   -Px(4.0),   -Px(3.5),   -Px(4.0),   -Px(4.0)},   "the beams close by this per frame"},
    {P_A1_SPREAD_START,     {40,         40,         40,         40,         40},         "frame the closing starts"},
    {P_A1_SHOT_ANIM,        {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "spray shot spin"},
    {P_A1_SHOT_SPEED,       {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "spray shot speed"},
    // attack 2: bombs and their cross blasts
    {P_A2_LENGTH,           {240,        240,        240,        240,        240},        "bombs: frames"},
    {P_A2_FIRE_TIME,        {120,        150,        180,        150,        150},        "frames during which bombs fly out"},
    {P_A2_BOMB_ANIM,        {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "bomb spin"},
    {P_A2_BOMB_SPEED,       {Px(3.0),    Px(4.0),    Px(5.0),    Px(4.0),    Px(4.0)},    "bomb speed: it bursts after 200 px"},
    {P_CROSS_ANIM,          {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "cross blast growth"},
    // attack 3: blooming shots
    {P_A3_LENGTH,           {240,        240,        240,        240,        240},        "blooms: frames"},
    {P_A3_FIRE_TIME,        {120,        150,        180,        150,        150},        "firing frames"},
    {P_A3_PERIOD,           {20,         15,         10,         15,         18},         "frames between crosses of four"},
    {P_A3_SPEED,            {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "shot and dart speed"},
    {P_A3_BLOOM_ANIM,       {Px(0.125),  Px(0.1875), Px(0.25),   Px(0.1875), Px(0.1875)}, "bloom growth: its warning"},
    // attacks 4 and 5: rings
    {P_A4_DELAY,            {40,         30,         20,         30,         30},         "rings: delay before the first"},
    {P_A4_LENGTH,           {180,        200,        220,        200,        200},        "rings: frames"},
    {P_A4_FIRE_TIME,        {60,         80,         100,        80,         80},         "frames during which rings fly out"},
    {P_RING0_SPEED,         {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "ring speed, kind 0"},
    {P_RING1_SPEED,         {Px(1.0),    Px(1.5),    Px(2.0),    Px(1.5),    Px(1.25)},   "ring speed, kind 1"},
    {P_A5_DELAY,            {40,         30,         20,         30,         30},         "double ring: delay"},
    {P_A5_LENGTH,           {120,        120,        120,        120,        120},        "double ring: frames"},
    // attack 6: lasers
    {P_A6_LENGTH,           {300,        300,        300,        300,        300},        "lasers: frames"},
    {P_LASER_SPEED,         {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "laser speed"},
    {P_LASER_ABSENT,        {kAbsent,    kAbsent,    kAbsent,    kAbsent,    kAbsent},    "mark of an absent point"},
    {P_LASER_EMPTY,         {0,          0,          0,          0,          0},          "record kind: empty"},
    {P_LASER_START,         {1,          1,          1,          1,          1},          "record kind: start"},
    {P_LASER_END,           {2,          2,          2,          2,          2},          "record kind: end"},
    {P_LASER_BOUNCE,        {3,          3,          3,          3,          3},          "record kind: bounce"},
    {P_LASER_EDGE,          {4,          4,          4,          4,          4},          "record kind: edge passage"},
    {P_LASER_BOUNCE_TIME,   {120,        180,        240,        180,        180},        "frames a laser bounces"},
};
// clang-format on

} // namespace

std::vector<int32_t> Vt060Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

std::vector<int32_t> Vt060ParamValues(int difficulty, int missionIndex) {
    return Vt060Params(ParamColumnFor(difficulty, missionIndex, {{38, VT060_M03}, {49, VT060_M19}}));
}

std::vector<std::string> Vt060ParamProblems(int column) {
    ParamProblems p(Vt060Params(column));
    auto need = [&](bool holds, const char* what) { p.Need(holds, what); };
    p.NeedMinions(P_MINIONS, MINION_LIMIT);
    need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    need(p(P_WALK_ANIM) > 0 && p(P_WINDUP_ANIM) > 0, "the boss must walk and its wind-up must end");
    // The wind-up is the warning: at least half a second before the attack starts.
    need(p(P_WINDUP_DELAY) + (7 << 16) / p(P_WINDUP_ANIM) >= 30, "wind-up: shorter than half a second");
    for (int index :
         {P_MINION_ANIM, P_A0_ANIM, P_A1_SHOT_ANIM, P_A2_BOMB_ANIM, P_CROSS_ANIM, P_A3_BLOOM_ANIM}) {
        need(p(index) > 0 && p(index) < (4 << 16), "an animation step out of its loop");
    }
    for (int index : {P_MINION_SHOT_SPEED, P_A0_SPEED, P_A1_SHOT_SPEED, P_A2_BOMB_SPEED, P_A3_SPEED,
                      P_RING0_SPEED, P_RING1_SPEED, P_LASER_SPEED}) {
        need(p(index) > 0, "a shot that does not move");
    }
    // Every length and period at least 1, so every attack ends and nothing divides by 0.
    p.NeedPositive({P_A0_LENGTH, P_A0_PERIOD, P_A1_LENGTH, P_A1_SPREAD, P_A2_LENGTH, P_A3_LENGTH, P_A3_PERIOD,
                    P_A4_LENGTH, P_A5_LENGTH, P_A6_LENGTH},
                   "a length, period or spread below 1");
    // The firing phases must fire.
    need(p(P_A0_PERIOD) <= p(P_A0_LENGTH) && p(P_A1_BEAM_TIME) <= p(P_A1_LENGTH) &&
             p(P_A2_FIRE_TIME) <= p(P_A2_LENGTH) && p(P_A3_PERIOD) <= p(P_A3_FIRE_TIME) &&
             p(P_A3_FIRE_TIME) <= p(P_A3_LENGTH) && p(P_A4_FIRE_TIME) <= p(P_A4_LENGTH) &&
             p(P_A5_LENGTH) > 10,
         "a firing phase that never fires");
    // The beams never cross or open past a half turn while they close.
    const int64_t closed =
        p(P_A1_SPREAD) + ((static_cast<int64_t>(p(P_A1_SPREAD_TIME)) * p(P_A1_SPREAD_STEP)) >> 16);
    need(p(P_A1_SPREAD) < 2048 && closed >= 1 && closed < 2048,
         "beams: the spread must stay within a half turn");
    // The laser's marks: the kinds distinct, the absent mark no coordinate a point can reach.
    const int kinds[] = {P_LASER_EMPTY, P_LASER_START, P_LASER_END, P_LASER_BOUNCE, P_LASER_EDGE};
    bool distinct = true;
    for (int a : kinds) {
        for (int b : kinds) {
            distinct = distinct && (a == b || p(a) != p(b));
        }
    }
    need(distinct, "laser: the record kinds must differ");
    need(p(P_LASER_ABSENT) < -(64 << 16) || p(P_LASER_ABSENT) > (720 << 16),
         "laser: the absent mark is a coordinate");
    return p.List();
}

} // namespace forge
