// The walking figure's parameter table. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds are pixels per frame.
//
// NORMAL is meant to be cleared by a player who watches the boss stop: it stands still for every attack,
// and each attack leaves a pause before its first bullet. The spray and the fans are dense but slow, the
// shells warn by their flight before they burst at the marker, and the walker's eggs hatch late enough to
// be cut around. EASY thins and slows everything and gives more time between attacks; HARD the reverse.
// M14 (survive 100 seconds, the script choosing the attacks and pairing them late) is a little calmer than
// NORMAL, as two attacks at once must stay survivable; M25 (take 600 chips) fields more, slower bullets to
// bomb into chips.
#include "tools/forge/params_vt080.h"

#include "bosses/vt080.h"
#include "bosses/vt080_unit.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt080;

using Row = ParamRow<VT080_COLUMNS>; // EASY, NORMAL, HARD, M14, M25

// clang-format off
const Row kTable[] = {
    // index             EASY        NORMAL      HARD        M14         M25
    {P_ATTACK_MASK,      {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_BOSS_ANIM,        {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "boss steps: the walk cycle in 64 frames"},
    {P_IDLE_LIMIT,       {600,        420,        300,        480,        420},        "longest wander between attacks"},
    {P_MINION_ANIM,      {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion steps"},
    {P_MINION_SPEED,     {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.75),   Px(0.75)},   "minion walking speed"},
    // attack 1: the spray
    {P_A1_DELAY,         {40,         30,         20,         30,         30},         "spray: pause before the first bullet"},
    {P_A1_LENGTH,        {180,        240,        300,        240,        300},        "spray: frames"},
    {P_A1_END_TIMER,     {60,         60,         60,         60,         60},         "spray: end timer"},
    {P_A1_RATE,          {Px(0.125),  Px(0.25),   Px(0.375),  Px(0.1875), Px(0.375)},  "spray: bullets per frame"},
    {P_A1_SPEED,         {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.5)},    "spray: bullet speed"},
    // attack 2: bursting shells
    {P_A2_DELAY,         {40,         30,         20,         30,         30},         "shells: pause before the first"},
    {P_A2_LENGTH,        {200,        240,        300,        240,        300},        "shells: frames"},
    {P_A2_END_TIMER,     {90,         90,         90,         90,         90},         "shells: end timer, past the last burst"},
    {P_A2_PERIOD,        {60,         40,         30,         45,         40},         "frames between shells"},
    {P_SHELL_SPEED,      {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(2.0)},    "shell speed"},
    {P_SHELL_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "shell spin"},
    {P_SHELL_RANGE,      {Px(120),    Px(160),    Px(200),    Px(160),    Px(160)},    "shells burst after this distance"},
    {P_BURST_SPEED,      {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.5)},    "burst bullet speed"},
    {P_BURST_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "burst bullet flicker"},
    // attack 4: rotating double fans
    {P_A4_DELAY,         {40,         30,         20,         30,         30},         "fans: pause before the first volley"},
    {P_A4_LENGTH,        {200,        240,        300,        240,        300},        "fans: frames"},
    {P_A4_END_TIMER,     {60,         60,         60,         60,         60},         "fans: end timer"},
    {P_A4_PERIOD,        {60,         40,         30,         48,         40},         "frames between volleys of 34"},
    {P_A4_WALK,          {150,        120,        90,         120,        150},        "fans: the boss walks on from this frame"},
    {P_A4_SPEED,         {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.5),    Px(1.25)},   "fan bullet speed"},
    // attack 8: the egg-laying walker
    {P_A8_LENGTH,        {180,        180,        180,        180,        180},        "walker: frames of the attack"},
    {P_A8_END_TIMER,     {60,         60,         60,         60,         60},         "walker: end timer"},
    {P_A8_LAUNCH,        {30,         20,         10,         20,         20},         "walker: sent out at this frame"},
    {P_WALKER_SPEED,     {Px(0.75),   Px(1.0),    Px(1.25),   Px(1.0),    Px(1.0)},    "walker speed"},
    {P_EGG_SPACING,      {56,         40,         32,         48,         32},         "pixels between eggs"},
    {P_WALKER_TURN,      {30,         30,         30,         30,         30},         "frames between the walker's turns"},
    {P_WALKER_LIFE,      {240,        300,        360,        300,        360},        "frames the walker stays on the field"},
    {P_EGG_ANIM,         {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "egg animation: full grown in 48 frames"},
    {P_EGG_ANIM_BACK,    {Px(4.0),    Px(4.0),    Px(4.0),    Px(4.0),    Px(4.0)},    "then its last four cells repeat"},
    {P_EGG_HATCH,        {120,        90,         75,         90,         90},         "an egg hatches at this age"},
    {P_EGG_SHOT_SPEED,   {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5),    Px(1.25)},   "egg bullet speed"},
};
// clang-format on

} // namespace

std::vector<int32_t> Vt080Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

std::vector<int32_t> Vt080ParamValues(int difficulty, int missionIndex) {
    return Vt080Params(ParamColumnFor(difficulty, missionIndex, {{41, VT080_M14}, {60, VT080_M25}}));
}

std::vector<std::string> Vt080ParamProblems(int column) {
    ParamProblems p(Vt080Params(column));
    auto within = [&](int index, int cells) { return p(index) > 0 && p(index) < (cells << 16); };
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    p.Need(p(P_MINION_SPEED) > 0, "the minions must walk");
    p.Need(within(P_BOSS_ANIM, WALK_CELLS) && within(P_MINION_ANIM, WALK_CELLS),
           "walk animation: a step out of its 8 cells");
    p.Need(within(P_SHELL_ANIM, SHELL_CELLS) && within(P_BURST_ANIM, BURST_CELLS),
           "shell or burst animation: a step out of its cells");
    p.Need(within(P_EGG_ANIM, EGG_CELLS) && p(P_EGG_ANIM_BACK) >= p(P_EGG_ANIM) &&
               p(P_EGG_ANIM_BACK) <= (EGG_CELLS << 16),
           "egg animation: its step back must keep it inside its 12 cells");
    p.NeedPositive({P_A1_LENGTH, P_A2_LENGTH, P_A4_LENGTH, P_A8_LENGTH, P_A1_END_TIMER, P_A2_END_TIMER,
                    P_A4_END_TIMER, P_A8_END_TIMER, P_A2_PERIOD, P_A4_PERIOD, P_EGG_SPACING, P_WALKER_TURN,
                    P_EGG_HATCH},
                   "a length, end timer or period below 1");
    // Every attack fires before it ends.
    p.Need(p(P_A1_DELAY) >= 0 && p(P_A1_DELAY) + 1 < p(P_A1_LENGTH), "spray: it ends before it fires");
    p.Need(p(P_A1_RATE) > 0 && p(P_A1_RATE) <= (4 << 16), "spray: between none and four bullets a frame");
    p.Need(p(P_A2_DELAY) >= 0 && p(P_A2_DELAY) + p(P_A2_PERIOD) < p(P_A2_LENGTH), "shells: none is thrown");
    p.Need(p(P_A4_DELAY) >= 0 && p(P_A4_DELAY) + p(P_A4_PERIOD) < p(P_A4_LENGTH), "fans: no volley is fired");
    p.Need(p(P_A8_LAUNCH) >= 0 && p(P_A8_LAUNCH) < p(P_A8_LENGTH), "walker: it is never sent out");
    p.Need(p(P_WALKER_LIFE) >= 0, "walker: a negative lifetime");
    // Bullets must move so that they leave the field; shells must fly to burst.
    p.Need(p(P_A1_SPEED) > 0 && p(P_BURST_SPEED) > 0 && p(P_A4_SPEED) > 0 && p(P_EGG_SHOT_SPEED) > 0,
           "a bullet that stands still");
    p.Need(p(P_SHELL_SPEED) > 0 && p(P_SHELL_RANGE) > 0, "shells: they must fly and burst");
    p.Need(p(P_WALKER_SPEED) > 0 && p(P_WALKER_SPEED) <= (4 << 16),
           "walker: between still and four pixels a frame");
    return p.List();
}

} // namespace forge
