// The segmented boss's parameter table. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who keeps an eye on the arms: the punch waits with a burst of
// sparks at the shoulder before it shoots out, the seekers take a while to lock on and flash before their
// bomb is thrown, and only the blast's first frames hurt. EASY gives longer warnings, slower and fewer
// shots and more time between attacks; HARD the reverse. M09 (graze 500 bullets) fills the field with many
// slow shots to graze, its script choosing the attacks; M06 (everything uncovered with little territory)
// is calmer than NORMAL, as the last per cent is claimed in thin cuts close to the body.
#include "tools/forge/params_vt070.h"

#include <utility>

#include "bosses/vt070.h"
#include "bosses/vt070_unit.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt070;

using Row = ParamRow<VT070_COLUMNS>; // EASY, NORMAL, HARD, M09, M06

// clang-format off
const Row kTable[] = {
    // index               EASY        NORMAL      HARD        M09         M06
    {P_ATTACK_MASK,        {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_BOSS_ANIM,          {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "the boss's breathing phase"},
    {P_IDLE_LIMIT,         {600,        420,        300,        480,        540},        "longest wander between attacks"},
    {P_MINION_ANIM,        {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion walk cycle: 6 cells in 48 frames"},
    {P_MINION_SPEED,       {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.75),   Px(0.625)},  "minion walking speed"},
    {P_SHOT_SPEED,         {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(1.75)},   "minion and homing shot speed"},
    {P_SHOT_ANIM,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "shot pulse: 8 cells in 32 frames"},
    {P_TRAIL_PERIOD,       {8,          6,          5,          6,          7},          "frames between puffs; a homing shot re-aims with each"},
    {P_TRAIL_LAYER,        {8,          8,          8,          8,          8},          "puffs drawn behind the shots"},
    {P_TRAIL_ANIM,         {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "a puff fades in 16 frames"},
    // attack 1: the punch
    {P_A1_END_TIMER,       {60,         60,         60,         60,         60},         "punch: end timer"},
    {P_A1_WAIT,            {45,         30,         20,         30,         40},         "punch: sparks at the shoulder before it"},
    {P_A1_EXTEND,          {24,         24,         24,         24,         24},         "punch: frames of extension"},
    {P_A1_FIRE_FRAME,      {20,         15,         10,         15,         20},         "punch: hold frame at which arm 1 fires"},
    {P_A1_HOLD,            {45,         40,         30,         40,         45},         "punch: frames of the hold"},
    {P_A1_RETURN,          {60,         60,         60,         60,         60},         "punch: most frames of the return (twice the extension)"},
    {P_A1_SPEED,           {6,          8,          10,         8,          7},          "punch speed, whole pixels per frame"},
    // homing shots
    {P_HOMING_TURN,        {16,         24,         32,         16,         20},         "homing shot: turn per frame while young"},
    {P_HOMING_TURN_OLD,    {2,          4,          6,          2,          3},          "homing shot: turn per frame afterwards"},
    {P_HOMING_YOUNG,       {40,         40,         40,         40,         40},         "homing shot: frames it is young"},
    // attack 2: fans while walking
    {P_A2_PERIOD,          {40,         30,         20,         20,         40},         "fans: frames between fans of seven"},
    {P_A2_LENGTH,          {150,        180,        210,        180,        150},        "fans: frames"},
    {P_A2_END_TIMER,       {60,         60,         60,         60,         60},         "fans: end timer"},
    {P_A2_WALK,            {60,         60,         60,         60,         60},         "fans: the boss walks from this frame"},
    {P_A2_SHOT_SPEED,      {Px(1.25),   Px(1.75),   Px(2.25),   Px(1.25),   Px(1.5)},    "fan shot speed"},
    // attack 4: aimed spread
    {P_A4_PERIOD,          {12,         8,          5,          5,          12},         "spread: frames between bullets"},
    {P_A4_LENGTH,          {120,        120,        150,        150,        120},        "spread: frames"},
    {P_A4_END_TIMER,       {60,         60,         60,         60,         60},         "spread: end timer"},
    {P_A4_SHOT_SPEED,      {Px(1.75),   Px(2.5),    Px(3.0),    Px(1.75),   Px(2.0)},    "spread bullet speed"},
    // attacks 8 and 32: homing fan and ring
    {P_A8_DELAY,           {60,         40,         30,         40,         60},         "homing fan: delay"},
    {P_A8_END_TIMER,       {120,        120,        120,        120,        120},        "homing fan: end timer, while the shots fly"},
    {P_A32_DELAY,          {60,         40,         30,         40,         60},         "homing ring: delay"},
    {P_A32_END_TIMER,      {120,        120,        120,        120,        120},        "homing ring: end timer, past the minions' shots"},
    // attack 16: seeker bombardment
    {P_A16_LENGTH,         {240,        300,        360,        300,        240},        "bombardment: frames"},
    {P_A16_END_TIMER,      {180,        180,        180,        180,        180},        "bombardment: end timer, while the last bombs fall"},
    {P_A16_SEEKER_PERIOD,  {90,         60,         45,         60,         90},         "frames between seekers"},
    {P_A16_IMAGE_PERIOD,   {6,          6,          6,          6,          6},          "frames between a bomb's images"},
    {P_A16_BOMB_TURN,      {20,         20,         20,         20,         20},         "bomb frame at which it turns toward its target"},
    {P_A16_IMAGE_ANIM,     {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "bomb image animation"},
    {P_A16_BLAST_ANIM,     {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "blast: 11 frames of 4"},
    {P_A16_BLAST_HURTS,    {Px(2.0),    Px(3.0),    Px(4.0),    Px(3.0),    Px(2.0)},    "blast hurts up to this frame"},
    {P_A16_SEEKER_LIFE,    {480,        480,        480,        480,        480},        "a seeker that has called its bomb vanishes at this age"},
    {P_A16_LOCK_ANIM,      {Px(0.1875), Px(0.25),   Px(0.375),  Px(0.25),   Px(0.1875)}, "lock-on flash before the bomb is thrown"},
    {P_A16_REAIM,          {10,         8,          6,          8,          10},         "frames between a seeker's re-aims"},
    {P_A16_SEEKER_TURN,    {40,         48,         56,         48,         40},         "seeker turn per frame"},
    {P_A16_SEEKER_SPEED,   {Px(2.5),    Px(3.0),    Px(3.5),    Px(3.0),    Px(2.5)},    "seeker speed"},
};
// clang-format on

} // namespace

std::vector<int32_t> Vt070Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

std::vector<int32_t> Vt070ParamValues(int difficulty, int missionIndex) {
    return Vt070Params(ParamColumnFor(difficulty, missionIndex, {{46, VT070_M09}, {52, VT070_M06}}));
}

std::vector<std::string> Vt070ParamProblems(int column) {
    return Vt070ValueProblems(Vt070Params(column));
}

std::vector<std::string> Vt070ValueProblems(std::vector<int32_t> values) {
    ParamProblems p(std::move(values));
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    p.Need(p(P_MINION_SPEED) > 0 && p(P_SHOT_SPEED) > 0 && p(P_A16_SEEKER_SPEED) > 0,
           "minions, shots and seekers must move");
    p.Need(p(P_BOSS_ANIM) >= 0 && p(P_BOSS_ANIM) < (BOSS_ANIM_STEPS << 16),
           "boss phase: step out of its loop");
    p.Need(p(P_MINION_ANIM) > 0 && p(P_MINION_ANIM) < (MINION_WALK_CELLS << 16),
           "minion walk: step out of its cells");
    p.Need(p(P_SHOT_ANIM) > 0 && p(P_SHOT_ANIM) < (SHOT_CELLS << 16), "shot pulse: step out of its cells");
    p.Need(p(P_TRAIL_ANIM) > 0 && p(P_TRAIL_ANIM) <= (TRAIL_CELLS << 16), "puffs must fade");
    p.Need(p(P_TRAIL_LAYER) >= 0 && p(P_TRAIL_LAYER) <= 15, "puffs: a layer the list has");
    // A trail period of 1 or more: homing shots re-aim, which is what makes them home.
    p.NeedPositive({P_TRAIL_PERIOD, P_A1_EXTEND, P_A1_HOLD, P_A1_RETURN, P_A2_PERIOD, P_A4_PERIOD,
                    P_A16_SEEKER_PERIOD, P_A16_IMAGE_PERIOD, P_A16_BLAST_ANIM, P_A16_LOCK_ANIM, P_A16_REAIM,
                    P_A1_SPEED},
                   "a length, period, step or speed below 1");
    // The return runs at half the extension's speed: it needs twice the extension's frames to come home.
    p.Need(p(P_A1_RETURN) >= 2 * p(P_A1_EXTEND), "punch: the return ends before the hand is home");
    p.Need(p(P_A1_FIRE_FRAME) >= 1 && p(P_A1_FIRE_FRAME) < p(P_A1_HOLD),
           "punch: arm 1 must fire during the hold");
    p.Need(p(P_A1_SPEED) * p(P_A1_EXTEND) <= 320, "punch: reach beyond half the field");
    p.Need(p(P_A1_SPEED) <= 64, "punch: speed times the scale must fit");
    p.Need(p(P_A2_PERIOD) <= p(P_A2_LENGTH) && p(P_A4_PERIOD) <= p(P_A4_LENGTH) &&
               p(P_A16_SEEKER_PERIOD) <= p(P_A16_LENGTH),
           "a firing phase shorter than its period");
    p.Need(p(P_A2_WALK) >= 0 && p(P_A2_WALK) < p(P_A2_LENGTH), "fans: the boss must walk during them");
    for (int index : {P_HOMING_TURN, P_HOMING_TURN_OLD, P_A16_SEEKER_TURN}) {
        p.Need(p(index) >= 1 && p(index) <= 2048, "a turn limit out of 1 .. 2048");
    }
    p.Need(p(P_HOMING_TURN_OLD) <= p(P_HOMING_TURN), "homing shots: they must turn less as they age");
    for (int index : {P_A8_DELAY, P_A32_DELAY, P_A1_WAIT, P_A16_BOMB_TURN}) {
        p.Need(p(index) >= 0 && p(index) <= 600, "a delay out of 0 .. 10 seconds");
    }
    // The blast hurts only while it shows, and not in its last frames.
    p.Need(p(P_A16_BLAST_HURTS) >= 0 && p(P_A16_BLAST_HURTS) < (BLAST_FRAMES << 16) / 2,
           "blast: it may hurt in its first half only");
    p.Need(p(P_A16_BLAST_ANIM) < (BLAST_FRAMES << 16), "blast: it must show");
    p.Need(p(P_A16_IMAGE_ANIM) >= 0 && p(P_A16_IMAGE_ANIM) <= (BOMB_CELLS << 16), "bomb image: step");
    // The lock-on flash is the bomb's warning: at least a quarter of a second.
    p.Need(p(P_A16_LOCK_ANIM) <= (SEEKER_CELLS << 16) / 15, "seeker: the lock-on flash is too short to see");
    p.Need(p(P_A16_SEEKER_LIFE) >= 120, "seeker: it vanishes before its bomb falls");
    for (int index :
         {P_A1_END_TIMER, P_A2_END_TIMER, P_A4_END_TIMER, P_A8_END_TIMER, P_A32_END_TIMER, P_A16_END_TIMER}) {
        p.Need(p(index) >= 1, "an end timer below 1");
    }
    return p.List();
}

} // namespace forge
