// The parameter table of boss unit vt050. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL leaves room between the ring's shots and warns of every attack: the ring gathers before it fires,
// the cage grows before it launches, the screen darkens before the eyes charge, and the cannons slide out
// and aim before they fire. EASY is slower with fewer shots, HARD faster and denser.
#include "tools/forge/params_vt050.h"

#include "bosses/vt050.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt050;

using Row = ParamRow<VT050_COLUMNS>; // EASY, NORMAL, HARD

// clang-format off
const Row kTable[] = {
    // index                EASY        NORMAL      HARD
    {P_ATTACK_MASK,         {0,          0,          0},          "attacks chosen at random"},
    {P_BOSS_ANIM,           {Px(0.125),  Px(0.125),  Px(0.125)},  "boss walk cycle in 64 frames"},
    {P_IDLE_LIMIT,          {600,        420,        300},        "longest wander between attacks"},
    {P_MINION_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125)},  "minion walk cycle in 48 frames"},
    {P_MINION_SHOT_SPEED,   {Px(1.5),    Px(2.0),    Px(2.5)},    "minion shot speed"},
    // attack 0: the ring of minions
    {P_A0_WAIT,             {40,         30,         20},         "ring: pause before the minions move"},
    {P_A0_MOVE,             {60,         45,         36},         "ring: frames of gathering and of returning"},
    {P_A0_GATHERED_WAIT,    {40,         30,         20},         "ring: pause once gathered"},
    {P_A0_SPIN_LENGTH,      {300,        360,        420},        "ring: spinning frames"},
    {P_A0_RADIUS,           {72,         80,         88},         "ring radius (pixels)"},
    {P_A0_END,              {60,         45,         36},         "ring ends once back home (the move's length)"},
    {P_A0_SPIN,             {Px(8),      Px(12),     Px(16)},     "ring spin per frame"},
    {P_A0_FIRE_SPIN,        {Px(24),     Px(32),     Px(40)},     "firing axis spin per frame"},
    {P_A0_FIRE_PERIOD,      {30,         20,         14},         "frames between the ring's pairs of shots"},
    {P_A0_MOVE_FRAME,       {120,        90,         60},         "spin frame at which the boss walks again"},
    {P_A0_SHOT_SPEED,       {Px(1.5),    Px(2.0),    Px(2.5)},    "ring shot speed"},
    // attack 1: the spray
    {P_A1_SPEED_MIN,        {Px(1.0),    Px(1.25),   Px(1.5)},    "spray shot speed: least"},
    {P_A1_SPEED_RANGE,      {Px(1.0),    Px(1.5),    Px(2.0)},    "spray shot speed: random range"},
    {P_A1_START,            {40,         30,         20},         "spray: first frame"},
    {P_A1_LENGTH,           {90,         120,        150},        "spray: frames (a shot every other)"},
    {P_A1_AFTER,            {60,         60,         60},         "spray: wait after it"},
    // attack 2: the cage and its seekers
    {P_A2_END,              {480,        540,        600},        "cage: end frame"},
    {P_A2_SKIP,             {-1,         -1,         -1},         "cage: no frame skipped"},
    {P_A2_RADIUS,           {Px(120),    Px(128),    Px(136)},    "cage: full radius"},
    {P_A2_GROW,             {Px(1.0),    Px(1.5),    Px(2.0)},    "cage: growth per frame"},
    {P_A2_SPIN,             {12,         16,         20},         "cage: spin per frame"},
    {P_A2_TEST_PERIOD,      {40,         30,         20},         "cage: frames between seeker launches"},
    {P_A2_MOVE_START,       {120,        120,        120},        "cage: the boss walks from this frame"},
    {P_A2_MOVE_STOP,        {420,        480,        540},        "cage: until this frame"},
    {P_A2_DEPTH,            {Px(400),    Px(400),    Px(400)},    "cage: perspective distance"},
    {P_SEEKER_SPEED,        {Px(2.0),    Px(2.5),    Px(3.0)},    "seeker speed and arrival distance"},
    {P_SEEKER_STEER_AGE,    {30,         24,         18},         "seeker: flight before it steers"},
    {P_SEEKER_TURN,         {24,         32,         40},         "seeker: turn step"},
    {P_TRAIL_ANIM,          {Px(0.25),   Px(0.25),   Px(0.25)},   "trail puff: 32 frames"},
    {P_TRAIL_HARMLESS,      {Px(4),      Px(5),      Px(6)},      "trail puff harmless from here"},
    {P_BLAST_ANIM,          {Px(0.5),    Px(0.5),    Px(0.5)},    "seeker blast: 40 frames"},
    {P_BLAST_HARM_FROM,     {4,          3,          2},          "blast hurts above this cell"},
    {P_BLAST_HARM_TO,       {14,         16,         18},         "and below this one"},
    // attack 3: darkness and eye lasers
    {P_A3_HOLD,             {150,        150,        150},        "darkness: frames it holds"},
    {P_EYE_CHARGE_ANIM,     {Px(0.125),  Px(0.1875), Px(0.25)},   "eye charge: 10 cells"},
    {P_LASER_FLARE_AGE,     {40,         30,         20},         "laser: only the flare grows until this age"},
    {P_LASER_FADE_AGE,      {100,        90,         80},         "laser: fades after this age"},
    {P_LASER_WIDTH_GROW,    {Px(0.25),   Px(0.25),   Px(0.25)},   "laser width growth"},
    {P_LASER_FLARE_GROW,    {Px(0.25),   Px(0.25),   Px(0.25)},   "flare growth with the beam"},
    {P_LASER_EARLY_FLARE,   {Px(0.125),  Px(0.125),  Px(0.125)},  "flare growth before the beam"},
    {P_LASER_FADE,          {Px(0.25),   Px(0.25),   Px(0.25)},   "laser fade per frame"},
    // attack 4: the cannons
    {P_A4_CANNON_FRAME,     {30,         20,         10},         "cannons appear"},
    {P_EMITTER_LIFE,        {180,        240,        300},        "emitters fire this long"},
    {P_CANNON_SLIDE,        {20,         20,         20},         "cannons slide out after this"},
    {P_CANNON_AIM,          {90,         80,         70},         "cannons aim this long"},
    {P_CANNON_TURN,         {16,         24,         32},         "aiming turn step"},
    {P_CANNON_DELAY,        {30,         20,         15},         "from aimed to firing"},
    {P_EMITTER_PERIOD,      {30,         20,         14},         "frames between fans of five"},
    {P_EMITTER_SWEEP_FROM,  {60,         40,         30},         "emitters sweep after this"},
    {P_EMITTER_SWEEP,       {256,        384,        512},        "sweep amplitude"},
    {P_EMITTER_END_TIMER,   {120,        120,        120},        "end timer once the emitters stop"},
    {P_EMITTER_BASE,        {256,        256,        256},        "emitters aim this far either side"},
    {P_CANNON_SHOT_SPEED,   {Px(1.5),    Px(2.0),    Px(2.5)},    "cannon shot speed"},
};
// clang-format on

} // namespace

std::vector<int32_t> Vt050Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

std::vector<int32_t> Vt050ParamValues(int difficulty, int missionIndex) {
    return Vt050Params(ParamColumnFor(difficulty, missionIndex, {}));
}

std::vector<std::string> Vt050ParamProblems(int column) {
    ParamProblems p(Vt050Params(column));
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    for (int index : {P_BOSS_ANIM, P_MINION_ANIM, P_TRAIL_ANIM, P_BLAST_ANIM, P_EYE_CHARGE_ANIM}) {
        p.Need(p(index) > 0 && p(index) < (2 << 16), "an animation step out of its loop");
    }
    p.NeedPositive({P_A0_WAIT, P_A0_GATHERED_WAIT, P_A3_HOLD, P_A4_CANNON_FRAME, P_CANNON_SLIDE, P_CANNON_AIM,
                    P_CANNON_DELAY},
                   "a wait or length below 1: the attack would never end");
    p.NeedPositive({P_A0_MOVE, P_A0_FIRE_PERIOD, P_A0_SPIN_LENGTH, P_A0_END, P_A1_SPEED_RANGE, P_A2_END,
                    P_A2_TEST_PERIOD, P_A2_GROW, P_SEEKER_SPEED, P_EMITTER_PERIOD, P_EMITTER_LIFE,
                    P_LASER_FADE},
                   "a length, step or period below 1");
    // The ring ends on the frame of its return given by P_A0_END; the return must have landed by then.
    p.Need(p(P_A0_END) >= p(P_A0_MOVE), "ring: it must be home before it ends");
    p.Need(p(P_A0_MOVE_FRAME) < p(P_A0_SPIN_LENGTH), "ring: the boss must walk before the spin ends");
    p.Need(p(P_A0_FIRE_PERIOD) <= p(P_A0_SPIN_LENGTH), "ring: it must fire while spinning");
    // The cage reaches its full radius (where it launches) and its perspective never divides by 0.
    p.Need(p(P_A2_GROW) > 0 && p(P_A2_RADIUS) / p(P_A2_GROW) < p(P_A2_END),
           "cage: it must reach its full radius");
    p.Need(static_cast<int64_t>(p(P_A2_DEPTH)) > static_cast<int64_t>(p(P_A2_RADIUS)) + (1 << 16),
           "cage: the perspective distance must exceed the radius");
    p.Need(p(P_A2_MOVE_START) < p(P_A2_MOVE_STOP) && p(P_A2_MOVE_STOP) < p(P_A2_END),
           "cage: the boss walks within the attack");
    p.Need(p(P_BLAST_HARM_FROM) < p(P_BLAST_HARM_TO) - 1 && p(P_BLAST_HARM_TO) <= 20,
           "blast: a window that hurts");
    p.Need(p(P_TRAIL_HARMLESS) > 0 && p(P_TRAIL_HARMLESS) <= (8 << 16),
           "trail: the harmless point in its frames");
    p.Need(p(P_LASER_FLARE_AGE) < p(P_LASER_FADE_AGE), "laser: the beam must show before it fades");
    // The flare grows on its own for ages 0 to P_LASER_FLARE_AGE and must stay inside its 12 cells; the beam
    // must grow to a width that hurts (2) before it fades.
    p.Need(static_cast<int64_t>(p(P_LASER_FLARE_AGE) + 1) * p(P_LASER_EARLY_FLARE) < (12LL << 16),
           "laser: the early flare outgrows its cells");
    p.Need(static_cast<int64_t>(p(P_LASER_FADE_AGE) - p(P_LASER_FLARE_AGE)) * p(P_LASER_WIDTH_GROW) >=
               (2LL << 16),
           "laser: the beam never grows wide enough to hurt");
    p.Need(p(P_A1_SPEED_MIN) > 0, "spray: every shot must move");
    p.Need(p(P_CANNON_TURN) >= 1 && p(P_CANNON_AIM) >= 1, "cannons: they must aim");
    p.Need(p(P_EMITTER_PERIOD) <= p(P_EMITTER_LIFE), "emitters must fire");
    p.Need(p(P_EMITTER_END_TIMER) >= 1, "an end timer below 1");
    return p.List();
}

} // namespace forge
