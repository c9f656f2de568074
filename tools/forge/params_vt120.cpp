// The tank's parameter table. Each row is one index of the block with its value per column and what it
// does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who watches the turret: every attack first waits half a
// second, the beams show a harmless warning line before they widen, and the volleys of the sweep come only
// once the tank has turned to the marker. EASY gives longer warnings, slower and fewer shots and more time
// between attacks; HARD the reverse. M15 (clear within eight captures) needs large captures close to the
// tank, so its attacks are a little calmer than NORMAL and come less often.
#include "tools/forge/params_vt120.h"

#include "bosses/vt120.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt120;

using Row = ParamRow<VT120_COLUMNS>; // EASY, NORMAL, HARD, M15

// clang-format off
const Row kTable[] = {
    // index                EASY        NORMAL      HARD        M15
    {P_ATTACK_MASK,         {0,          0,          0,          0},          "attacks chosen at random"},
    {P_IDLE_LIMIT,          {600,        420,        300,        540},        "longest wander between attacks"},
    {P_PIVOT_STEP,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "tread cells per frame while pivoting"},
    {P_TREAD_STEP,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "tread cells per frame while rolling"},
    {P_OUTER_TREAD,         {Px(0.375),  Px(0.375),  Px(0.375),  Px(0.375)},  "the outer tread in a rolling turn"},
    {P_MUZZLE_SIDE_A,       {24,         24,         24,         24},         "first muzzle: right of the barrels' axis"},
    {P_MUZZLE_SIDE_B,       {-24,        -24,        -24,        -24},        "second muzzle: left of it"},
    {P_MUZZLE_FORWARD,      {76,         76,         76,         76},         "muzzles ahead of the hull centre"},
    // bit 1: ring lasers and volleys
    {P_A1_WAIT,             {40,         30,         20,         40},         "rings: pause before firing"},
    {P_A1_VOLLEY_PERIOD,    {56,         40,         30,         48},         "frames between volleys of nine"},
    {P_A1_LEAST_FIRING,     {150,        180,        210,        150},        "rings: least frames before the tank turns"},
    {P_A1_AFTER_TURN,       {45,         60,         75,         45},         "rings: frames after the tank has turned"},
    {P_A1_END_TIMER,        {60,         60,         60,         60},         "rings: end timer"},
    {P_A1_SPREAD,           {160,        128,        112,        144},        "volley spread"},
    {P_A1_SHOT_SPEED,       {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "volley shot speed"},
    {P_RING_ORBIT,          {20,         24,         28,         20},         "ring orbit per frame"},
    {P_RING_RADIUS,         {40,         40,         40,         40},         "ring orbit radius (pixels)"},
    {P_RING_FADE,           {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "trail dots live 20 frames, fading heads 40"},
    // bit 2: twin beams and fans
    {P_A2_WAIT,             {40,         30,         20,         40},         "beams: pause before the turret turns"},
    {P_A2_LENGTH,           {150,        150,        180,        150},        "beams: firing frames; also where the sweep ends"},
    {P_A2_BEAM_PERIOD,      {80,         60,         50,         70},         "frames between beam pairs"},
    {P_A2_FIRING,           {100,        130,        160,        110},        "frames within which beams and fans start"},
    {P_A2_TURRET_TURN,      {16,         24,         32,         16},         "turret turn per frame"},
    {P_A2_FAN_PERIOD,       {40,         30,         24,         36},         "frames between fans of seven"},
    {P_A2_END_TIMER,        {60,         60,         60,         60},         "beams: end timer"},
    {P_A2_SHOT_SPEED,       {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "fan shot speed"},
    {P_BEAM_WIDTH_STEP,     {Px(0.5),    Px(0.5),    Px(0.75),   Px(0.5)},    "beam widening and narrowing per frame"},
    {P_BEAM_HOLD,           {24,         30,         36,         24},         "frames a beam holds (and hurts)"},
    {P_BEAM_STEP,           {12,         12,         12,         12},         "pixels between a beam's hit points"},
    {P_BEAM_WARNING,        {60,         40,         30,         50},         "frames of a beam's harmless warning line"},
    // bit 4: shells and pellet fans
    {P_A4_WAIT,             {40,         30,         20,         40},         "pellets: pause before driving"},
    {P_A4_LENGTH,           {240,        240,        270,        240},        "pellets: driving frames"},
    {P_A4_FIRING,           {150,        180,        210,        150},        "pellets: firing frames"},
    {P_A4_END_TIMER,        {60,         60,         60,         60},         "pellets: end timer"},
    {P_A4_SHELL_PERIOD,     {60,         45,         36,         54},         "frames between shells from the four pods"},
    {P_A4_PELLET_PERIOD,    {40,         30,         24,         36},         "frames between pellet fans"},
    {P_A4_POD_SIDE_A,       {40,         40,         40,         40},         "front pods: either side (pixels)"},
    {P_A4_POD_SIDE_B,       {56,         56,         56,         56},         "rear pods: either side"},
    {P_A4_POD_FORWARD_A,    {12,         12,         12,         12},         "front pods: ahead of the centre"},
    {P_A4_POD_FORWARD_B,    {-20,        -20,        -20,        -20},        "rear pods: behind it"},
    {P_SHELL_SPEED,         {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.25)},   "shell speed"},
    {P_PELLET_SPEED,        {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "pellet speed"},
    {P_PELLET_MARK_AGE,     {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "trail marks fade in 26 frames"},
    {P_PELLET_MARK_PERIOD,  {6,          6,          6,          6},          "frames between a pellet's trail marks"},
    // bit 8: shells and missiles
    {P_A8_WAIT,             {40,         30,         20,         40},         "missiles: pause before driving"},
    {P_A8_LENGTH,           {240,        240,        270,        240},        "missiles: driving frames"},
    {P_A8_FIRING,           {150,        180,        210,        150},        "missiles: firing frames"},
    {P_A8_END_TIMER,        {90,         90,         90,         90},         "missiles: end timer, until the last blast is over"},
    {P_A8_SHELL_PERIOD,     {75,         60,         45,         66},         "frames between shells from the four pods"},
    {P_A8_MISSILE_PERIOD,   {70,         50,         40,         60},         "frames between missile fans"},
    {P_A8_POD_SIDE_A,       {40,         40,         40,         40},         "front pods: either side"},
    {P_A8_POD_SIDE_B,       {56,         56,         56,         56},         "rear pods: either side"},
    {P_A8_POD_FORWARD_A,    {12,         12,         12,         12},         "front pods: ahead of the centre"},
    {P_A8_POD_FORWARD_B,    {-20,        -20,        -20,        -20},        "rear pods: behind it"},
    {P_MISSILE_SPEED,       {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "missile speed"},
    {P_SMOKE_PERIOD,        {4,          4,          4,          4},          "frames between smoke puffs"},
    {P_MISSILE_RANGE,       {Px(140),    Px(160),    Px(180),    Px(150)},    "missile range before it bursts"},
    {P_SMOKE_AGE,           {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "smoke fades in 28 frames"},
    {P_BLAST_GROW,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "blast grows through its cells in 32 frames"},
    {P_BLAST_WRAP,          {Px(4.0),    Px(4.0),    Px(4.0),    Px(4.0)},    "then loops over its last four cells"},
    {P_BLAST_STEP,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "blast step while it flickers"},
    {P_BLAST_LIFE,          {48,         60,         72,         54},         "blast life (frames, from its start)"},
    // bit 16: sweeping volleys
    {P_A16_WAIT,            {40,         30,         20,         40},         "sweep: pause before the sight"},
    {P_A16_PAUSE,           {40,         30,         20,         40},         "sweep: pause once aimed"},
    {P_A16_FIRING,          {120,        140,        160,        120},        "sweep: firing frames"},
    {P_A16_VOLLEY_PERIOD,   {28,         20,         16,         24},         "frames between volleys of thirty"},
    {P_A16_END_TIMER,       {60,         60,         60,         60},         "sweep: end timer"},
    {P_A16_SHOT_A_SPEED,    {Px(1.75),   Px(2.25),   Px(2.75),   Px(2.0)},    "front shot speed"},
    {P_A16_SHOT_B_SPEED,    {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "side shot speed"},
};
// clang-format on

} // namespace

std::vector<int32_t> Vt120Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

std::vector<int32_t> Vt120ParamValues(int difficulty, int missionIndex) {
    return Vt120Params(ParamColumnFor(difficulty, missionIndex, {{39, VT120_M15}}));
}

std::vector<std::string> Vt120ParamProblems(int column) {
    ParamProblems p(Vt120Params(column));
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    for (int index : {P_PIVOT_STEP, P_TREAD_STEP, P_OUTER_TREAD}) {
        p.Need(p(index) > 0 && p(index) < (3 << 16), "treads: a step that skips cells");
    }
    p.NeedPositive(
        {P_A1_WAIT,          P_A1_VOLLEY_PERIOD, P_A1_AFTER_TURN,      P_A2_WAIT,          P_A2_LENGTH,
         P_A2_BEAM_PERIOD,   P_A2_FIRING,        P_A2_TURRET_TURN,     P_A2_FAN_PERIOD,    P_BEAM_HOLD,
         P_BEAM_STEP,        P_A4_WAIT,          P_A4_LENGTH,          P_A4_FIRING,        P_A4_SHELL_PERIOD,
         P_A4_PELLET_PERIOD, P_PELLET_MARK_AGE,  P_PELLET_MARK_PERIOD, P_A8_WAIT,          P_A8_LENGTH,
         P_A8_FIRING,        P_A8_SHELL_PERIOD,  P_A8_MISSILE_PERIOD,  P_SMOKE_PERIOD,     P_SMOKE_AGE,
         P_A16_WAIT,         P_A16_PAUSE,        P_A16_FIRING,         P_A16_VOLLEY_PERIOD},
        "a wait, length, turn step or period below 1");
    for (int index : {P_A1_END_TIMER, P_A2_END_TIMER, P_A4_END_TIMER, P_A8_END_TIMER, P_A16_END_TIMER}) {
        p.Need(p(index) >= 1, "an end timer below 1");
    }
    for (int index : {P_A1_SHOT_SPEED, P_A2_SHOT_SPEED, P_SHELL_SPEED, P_PELLET_SPEED, P_MISSILE_SPEED,
                      P_A16_SHOT_A_SPEED, P_A16_SHOT_B_SPEED}) {
        p.Need(p(index) > 0, "a shot that does not move");
    }
    // The rings: three pairs a third of an orbit apart, heads that fade out (half the dots' step).
    p.Need(p(P_RING_ORBIT) >= 1 && p(P_RING_ORBIT) < 1365, "rings: the orbit step must space three pairs");
    p.Need(p(P_RING_RADIUS) > 0, "rings: no orbit");
    p.Need(p(P_RING_FADE) >= 2, "rings: a fading head must fade out");
    // The beams: a warning of at least a third of a second, full width reached, a hold that hurts.
    p.Need(p(P_BEAM_WARNING) >= 20, "beams: the warning line must show for a third of a second");
    p.Need(p(P_BEAM_WIDTH_STEP) >= 1 && p(P_BEAM_WIDTH_STEP) <= (9 << 16), "beams: width step");
    p.Need(p(P_A2_FIRING) <= p(P_A2_LENGTH), "beams: started after the firing phase");
    // Periods no longer than the phases they fire in.
    p.Need(p(P_A4_FIRING) <= p(P_A4_LENGTH) && p(P_A8_FIRING) <= p(P_A8_LENGTH),
           "pods: firing longer than the drive");
    p.Need(p(P_A4_SHELL_PERIOD) <= p(P_A4_FIRING) && p(P_A4_PELLET_PERIOD) <= p(P_A4_FIRING) &&
               p(P_A8_SHELL_PERIOD) <= p(P_A8_FIRING) && p(P_A8_MISSILE_PERIOD) <= p(P_A8_FIRING) &&
               p(P_A16_VOLLEY_PERIOD) <= p(P_A16_FIRING) && p(P_A16_FIRING) <= p(P_A2_LENGTH),
           "a firing phase shorter than its period");
    p.Need(p(P_MISSILE_RANGE) > p(P_MISSILE_SPEED), "missiles: the range must be flown");
    // The blast: it grows through its eight cells, loops inside them and outlives its growth.
    p.Need(p(P_BLAST_WRAP) >= 1 && p(P_BLAST_WRAP) <= (8 << 16), "blast: the loop must stay in its cells");
    p.Need(p(P_BLAST_GROW) >= 1 && p(P_BLAST_GROW) <= p(P_BLAST_WRAP) && p(P_BLAST_STEP) >= 0 &&
               p(P_BLAST_STEP) <= p(P_BLAST_WRAP),
           "blast: a step beyond its loop");
    p.Need(p(P_BLAST_GROW) >= 1 && p(P_BLAST_LIFE) > (8 << 16) / p(P_BLAST_GROW),
           "blast: its life must outlast its growth");
    return p.List();
}

} // namespace forge
