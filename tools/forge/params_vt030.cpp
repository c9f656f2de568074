// The serpent's parameter table. Each row is one index of the block with its value per column and what it
// does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who watches the head: every aimed attack first turns the head
// and waits, so the warning is the head itself, and the body is a wall only while the marker cuts. EASY
// gives longer warnings, slower and fewer shots and more time between attacks; HARD the reverse, with a
// body that stretches further as the time runs out. M11 (a chain of 100) fields many slow minions to chain
// while its script picks the attacks; M20 and M24 (uncover everything, M24 without claiming the mark) are a
// little calmer than NORMAL, as the last per cent of a picture takes long work near the body.
#include "tools/forge/params_vt030.h"

#include "bosses/boss_frame.h"
#include "bosses/vt030.h"
#include "bosses/vt030_unit.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt030;

using Row = ParamRow<VT030_COLUMNS>; // EASY, NORMAL, HARD, M11, M20, M24

// clang-format off
const Row kTable[] = {
    // index              EASY        NORMAL      HARD        M11         M20         M24
    {P_ATTACK_MASK,       {0,          0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_MINIONS,           {3,          4,          6,          10,         4,          4},          "field minions"},
    {P_IDLE_LIMIT,        {600,        420,        300,        600,        480,        480},        "longest wander between attacks"},
    {P_BOSS_SPEED,        {Px(0.875),  72089,      Px(1.25),   Px(1.0),    72089,      72089},      "the serpent's speed (72089: 1.1)"},
    {P_TAIL_RAISE,        {8,          8,          8,          8,          8,          8},          "tail piece raised above its point"},
    {P_SPACING_START,     {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "body spacing at the start"},
    {P_SPACING_END,       {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.25),   Px(1.5),    Px(1.5)},    "body spacing when the time is up"},
    {P_MINION_ANIM,       {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion steps: the walk cycle in 64 frames"},
    {P_MINION_SPEED,      {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.5),    Px(0.75),   Px(0.75)},   "minion walking speed"},
    {P_BEAM_HEIGHT,       {Px(22),     Px(22),     Px(22),     Px(22),     Px(22),     Px(22)},     "a full beam reaches the muzzle"},
    {P_BEAM_STEP,         {Px(0.375),  Px(0.5),    Px(0.75),   Px(0.375),  Px(0.5),    Px(0.5)},    "beam growth per frame: the charge is the warning"},
    {P_MINION_SHOT_SPEED, {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(2.0),    Px(2.0)},    "minion shot and ring speed"},
    {P_MINION_SHOT_ANIM,  {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion shot pulse"},
    // attack 0: spray along the heading
    {P_A0_WAIT,           {40,         30,         20,         40,         30,         30},         "spray: pause before the head turns"},
    {P_A0_AIMED_WAIT,     {30,         20,         12,         30,         20,         20},         "spray: pause once aimed"},
    {P_A0_LENGTH,         {150,        180,        210,        150,        180,        180},        "spray: firing frames"},
    {P_A0_TURN,           {24,         32,         40,         24,         32,         32},         "spray: head turn per frame"},
    {P_A0_END_TIMER,      {60,         60,         60,         60,         60,         60},         "spray: end timer"},
    {P_A0_PERIOD,         {12,         8,          5,          12,         9,          9},          "spray: frames between shots"},
    {P_A0_SHOT_SPEED,     {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.0),    Px(2.5),    Px(2.5)},    "spray shot speed"},
    // attack 1: side volleys while walking
    {P_A1_WAIT,           {40,         30,         20,         40,         30,         30},         "volleys: pause before the head turns"},
    {P_A1_AIMED_WAIT,     {30,         20,         12,         30,         20,         20},         "volleys: pause once aimed"},
    {P_A1_LENGTH,         {200,        240,        280,        200,        240,        240},        "volleys: walking and firing frames"},
    {P_A1_TURN,           {24,         32,         40,         24,         32,         32},         "volleys: head turn per frame"},
    {P_A1_END_TIMER,      {60,         60,         60,         60,         60,         60},         "volleys: end timer"},
    {P_A1_PERIOD,         {50,         40,         30,         50,         45,         45},         "frames between volleys of eight"},
    {P_A1_MUZZLE,         {24,         24,         24,         24,         24,         24},         "muzzles this far either side (pixels)"},
    {P_A1_SHOT_SPEED,     {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(2.0),    Px(2.0)},    "volley shot speed"},
    // attack 2: braking shots that wait and dash at the marker
    {P_A2_WAIT,           {40,         30,         20,         40,         30,         30},         "braking shots: pause before walking"},
    {P_A2_LENGTH,         {180,        240,        300,        180,        240,        240},        "braking shots: dropping frames"},
    {P_A2_END_TIMER,      {120,        120,        120,        120,        120,        120},        "braking shots: end timer, until the last has dashed"},
    {P_A2_PERIOD,         {30,         20,         14,         30,         24,         24},         "frames between braking shots"},
    {P_A2_SHOT_SPEED,     {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.0),    Px(2.5),    Px(2.5)},    "start and dash speed"},
    {P_A2_STOP_SPEED,     {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "it stops braking at this speed"},
    {P_A2_GROW,           {Px(0.0625), Px(0.125),  Px(0.125),  Px(0.0625), Px(0.125),  Px(0.125)},  "growth: harmless for 72 (EASY 144) frames"},
    {P_A2_PUFF_ANIM,      {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "puff frames"},
    {P_A2_PUFF_PERIOD,    {6,          6,          6,          6,          6,          6},          "frames between puffs while dashing"},
    // attack 3: stop-and-go shots at the marker
    {P_A3_WAIT,           {40,         30,         20,         40,         30,         30},         "stride shots: pause before the head turns"},
    {P_A3_AIMED_WAIT,     {30,         20,         12,         30,         20,         20},         "stride shots: pause once aimed"},
    {P_A3_LENGTH,         {150,        180,        210,        150,        180,        180},        "stride shots: firing frames"},
    {P_A3_TURN,           {16,         24,         32,         16,         24,         24},         "stride shots: head turn per frame"},
    {P_A3_END_TIMER,      {60,         60,         60,         60,         60,         60},         "stride shots: end timer"},
    {P_A3_PERIOD,         {20,         15,         10,         20,         16,         16},         "frames between stride shots"},
    {P_A3_REAIM,          {12,         10,         8,          12,         10,         10},         "frames between re-aims while firing"},
    {P_A3_STRIDE,         {48,         48,         48,         48,         48,         48},         "half a stride (pixels)"},
    {P_A3_STRIDE_STEP,    {32,         32,         32,         32,         32,         32},         "stride: 64 frames from full speed to full speed"},
    {P_A3_SHOT_SPEED,     {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.0),    Px(2.5),    Px(2.5)},    "stride shot speed"},
    {P_A3_FLIGHT,         {20,         20,         20,         20,         20,         20},         "frames of flight before the stride"},
    // attack 4: growing shots at the marker (its wait and end timer also attack 6's)
    {P_A4_WAIT,           {40,         30,         20,         40,         30,         30},         "growing shots and rings: first pause"},
    {P_A4_AIMED_WAIT,     {30,         20,         12,         30,         20,         20},         "growing shots: pause once aimed"},
    {P_A4_LENGTH,         {150,        180,        210,        150,        180,        180},        "growing shots: firing frames"},
    {P_A4_TURN,           {16,         24,         32,         16,         24,         24},         "growing shots: head turn per frame"},
    {P_A4_END_TIMER,      {60,         60,         60,         60,         60,         60},         "growing shots and rings: end timer"},
    {P_A4_PERIOD,         {40,         30,         20,         40,         32,         32},         "frames between growing shots"},
    {P_A4_REAIM,          {12,         10,         8,          12,         10,         10},         "frames between re-aims while firing"},
    {P_A4_SHOT_SPEED,     {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.25),   Px(1.5),    Px(1.5)},   "growing shot speed"},
    {P_A4_SCALE_START,    {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "growing shot: start scale"},
    {P_A4_SCALE_MAX,      {Px(0.75),   Px(1.0),    Px(1.0),    Px(0.75),   Px(1.0),    Px(1.0)},    "largest scale"},
    {P_A4_SCALE_STEP,     {Px(1.0 / 128), Px(1.0 / 64), Px(1.0 / 48), Px(1.0 / 128), Px(1.0 / 64), Px(1.0 / 64)}, "growth per frame"},
    {P_A4_ANIM,           {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "growing shot flicker"},
    // attack 6 and the triggered minions
    {P_TRIGGER_AIM,       {60,         60,         45,         60,         60,         60},         "triggered minions aim this long first"},
    {P_TRIGGER_WINDOW,    {180,        240,        300,        180,        240,        240},        "their firing window; the ring attack's length"},
    {P_TRIGGER_PERIOD,    {50,         40,         30,         60,         40,         40},         "frames between their shots"},
    {P_A6_RING_PERIOD,    {80,         60,         45,         80,         60,         60},         "frames between rings of 32"},
    // attack 5: glow and dash
    {P_A5_WAIT,           {40,         30,         20,         40,         30,         30},         "dash: pause before the glow"},
    {P_A5_DASH,           {45,         60,         75,         45,         60,         60},         "dash: frames"},
    {P_A5_END_TIMER,      {60,         60,         60,         60,         60,         60},         "dash: end timer"},
    {P_A5_DASH_CALLS,     {2,          3,          4,          2,          3,          3},          "dash: times the serpent's speed"},
    {P_A5_GLOW_ANIM,      {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "glow: a place down the body every 2 frames"},
    {P_A5_GLOW_TIME,      {90,         60,         40,         90,         60,         60},         "dash: warning glow before it"},
};
// clang-format on

} // namespace

std::vector<int32_t> Vt030Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

std::vector<int32_t> Vt030ParamValues(int difficulty, int missionIndex) {
    return Vt030Params(
        ParamColumnFor(difficulty, missionIndex, {{54, VT030_M11}, {57, VT030_M20}, {59, VT030_M24}}));
}

std::vector<std::string> Vt030ParamProblems(int column) {
    ParamProblems p(Vt030Params(column));
    p.Need(p(P_MINIONS) >= 1 && p(P_MINIONS) <= MINION_CAPACITY,
           "minions: at least one, at most the boss holds");
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    p.Need(p(P_BOSS_SPEED) > 0 && p(P_MINION_SPEED) > 0, "the serpent and its minions must move");
    p.Need(p(P_SPACING_START) > 0 && p(P_SPACING_END) >= p(P_SPACING_START) &&
               static_cast<int64_t>(32 + 24 * TAIL_POINT) * p(P_SPACING_END) < (2047LL << 16),
           "body: the spacing must stay positive and the tail inside the trail");
    p.Need(p(P_BEAM_HEIGHT) > 0 && p(P_BEAM_HEIGHT) <= (BEAM_ROOM << 16), "beam: taller than its cell");
    p.Need(p(P_BEAM_HEIGHT) / p(P_BEAM_STEP) >= 20, "beam: the charge must warn for a third of a second");
    for (int index : {P_MINION_ANIM, P_MINION_SHOT_ANIM, P_A4_ANIM}) {
        p.Need(p(index) > 0 && p(index) < (2 << 16), "an animation step out of its loop");
    }
    p.Need(p(P_A5_GLOW_ANIM) > 0 && p(P_A5_GLOW_ANIM) < GLOW_LOOP, "glow: step out of its 14 cells");
    p.Need(p(P_A2_GROW) > 0 && p(P_A2_PUFF_ANIM) > 0, "braking shot: it must grow and its puffs fade");
    p.Need(p(P_A2_STOP_SPEED) >= 0 && p(P_A2_STOP_SPEED) < p(P_A2_SHOT_SPEED), "braking shot: it must stop");
    p.Need(p(P_A3_STRIDE_STEP) >= 1 && p(P_A3_STRIDE_STEP) <= 1024, "stride shot: its stride must end");
    p.Need(p(P_A4_SCALE_START) > 0 && p(P_A4_SCALE_MAX) >= p(P_A4_SCALE_START), "growing shot: scale");
    p.Need(p(P_A5_DASH_CALLS) >= 1 && p(P_A5_DASH_CALLS) <= 32, "dash: mover calls");
    // Every wait, length, turn and period at least 1, so every attack ends and nothing divides by 0.
    for (int index : {P_A0_WAIT,       P_A0_AIMED_WAIT,  P_A0_LENGTH,      P_A0_TURN,        P_A0_PERIOD,
                      P_A1_WAIT,       P_A1_AIMED_WAIT,  P_A1_LENGTH,      P_A1_TURN,        P_A1_PERIOD,
                      P_A2_WAIT,       P_A2_LENGTH,      P_A2_PERIOD,      P_A2_PUFF_PERIOD, P_A3_WAIT,
                      P_A3_AIMED_WAIT, P_A3_LENGTH,      P_A3_TURN,        P_A3_PERIOD,      P_A3_REAIM,
                      P_A4_WAIT,       P_A4_AIMED_WAIT,  P_A4_LENGTH,      P_A4_TURN,        P_A4_PERIOD,
                      P_A4_REAIM,      P_TRIGGER_WINDOW, P_TRIGGER_PERIOD, P_A6_RING_PERIOD, P_A5_WAIT,
                      P_A5_DASH,       P_A5_GLOW_TIME}) {
        p.Need(p(index) >= 1, "a wait, length, turn step or period below 1");
    }
    // The firing phases must fire: a period no longer than its phase.
    p.Need(p(P_A0_PERIOD) <= p(P_A0_LENGTH) && p(P_A1_PERIOD) <= p(P_A1_LENGTH) &&
               p(P_A2_PERIOD) <= p(P_A2_LENGTH) && p(P_A3_PERIOD) <= p(P_A3_LENGTH) &&
               p(P_A4_PERIOD) <= p(P_A4_LENGTH) && p(P_A6_RING_PERIOD) <= p(P_TRIGGER_WINDOW) &&
               p(P_TRIGGER_PERIOD) <= p(P_TRIGGER_WINDOW),
           "a firing phase shorter than its period");
    // The braking shots' end timer covers a shot's braking and its second of waiting.
    p.Need(p(P_A2_END_TIMER) >= 60, "braking shots: the end timer must outlast a shot's wait");
    for (int index :
         {P_A0_END_TIMER, P_A1_END_TIMER, P_A2_END_TIMER, P_A3_END_TIMER, P_A4_END_TIMER, P_A5_END_TIMER}) {
        p.Need(p(index) >= 1, "an end timer below 1");
    }
    return p.List();
}

} // namespace forge
