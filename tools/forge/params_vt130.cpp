// The chain boss's parameter table. Each row is one index of the block with its value per column and what
// it does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who watches the parts: a detached part waits a third of a
// second before it takes off, rays do not hurt and their bursts hurt only in the middle of their flare,
// waves turn harmless before they spread wide, and beams hurt only while they hold at full width. EASY
// gives longer waits, slower shots and fewer of them; HARD the reverse. The two missions play close to
// NORMAL with a little more time between attacks, since they ask for captures near the boss.
#include "tools/forge/params_vt130.h"

#include "bosses/boss_frame.h"
#include "bosses/vt130.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt130;

using Row = ParamRow<VT130_COLUMNS>; // EASY, NORMAL, HARD, M21, M26

// clang-format off
const Row kTable[] = {
    // index               EASY        NORMAL      HARD        M21         M26
    {P_ATTACK_MASK,        {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_MINIONS,            {4,          6,          8,          6,          6},          "minions"},
    {P_IDLE_LIMIT,         {600,        420,        300,        540,        540},        "longest wander between attacks"},
    {P_LINK_BEND,          {160,        160,        160,        160,        160},        "largest bend between links"},
    {P_PART_ANIM,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "a part opens in 20 frames"},
    {P_PART_WAIT,          {30,         20,         15,         24,         24},         "frames before a part takes off"},
    {P_PART_SPEED,         {Px(5.0),    Px(6.0),    Px(7.0),    Px(6.0),    Px(6.0)},    "take-off speed"},
    {P_PART_BRAKE,         {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "a flying part slows by this"},
    {P_PART_STOP,          {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "and stops at this speed"},
    {P_PART_TURN,          {40,         48,         56,         48,         48},         "turn of a returning or orbiting part"},
    {P_PART_RETURN,        {Px(3.0),    Px(3.0),    Px(3.5),    Px(3.0),    Px(3.0)},    "speed of a returning part"},
    {P_PART_GROW,          {0x800,      0x800,      0x800,      0x800,      0x800},      "a flying part grows to full size"},
    {P_MINION_ANIM,        {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion animation"},
    {P_MINION_DOT,         {20,         20,         20,         20,         20},         "the heading dot's distance"},
    {P_MINION_SHOT,        {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(2.0)},    "minion shot speed"},
    {P_SHOT_TRAIL,         {4,          4,          4,          4,          4},          "frames between after-images"},
    {P_TRAIL_ANIM,         {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "an after-image fades in 26 frames"},
    // bit 1: orbits and rays
    {P_A1_SETUP,           {70,         60,         50,         60,         60},         "orbits: set up around the marker"},
    {P_A1_END_TIMER,       {60,         60,         60,         60,         60},         "orbits: end timer"},
    {P_A1_HOME,            {400,        420,        480,        400,        400},        "orbits: parts sent home"},
    {P_A1_ORBIT,           {10,         12,         14,         12,         12},         "orbit step"},
    {P_A1_SPIN,            {6,          8,          10,         8,          8},          "smallest spin of a ray"},
    {P_A1_SPIN_RANGE,      {6,          8,          10,         8,          8},          "random addition to the spin"},
    {P_A1_CROSS,           {8,          6,          4,          6,          6},          "frames between crossing tests"},
    {P_BURST_ANIM,         {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "a burst flares over 40 frames"},
    {P_BURST_FROM,         {5,          4,          3,          4,          4},          "a burst hurts from this cell"},
    {P_BURST_TO,           {13,         14,         15,         14,         14},         "until this one"},
    // bit 2: walkers and waves
    {P_A2_WALK,            {50,         40,         30,         40,         40},         "walkers: frame the walk begins"},
    {P_A2_END_TIMER,       {60,         60,         60,         60,         60},         "walkers: end timer"},
    {P_A2_HOME,            {330,        360,        420,        360,        360},        "walkers: parts sent home"},
    {P_A2_WAVE_PERIOD,     {56,         40,         32,         44,         44},         "frames between waves"},
    {P_A2_TURN,            {24,         24,         24,         24,         24},         "walker turn"},
    {P_A2_SPEED,           {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.75),   Px(0.75)},   "walking speed, backward"},
    {P_WAVE_AHEAD,         {24,         24,         24,         24,         24},         "a wave starts this far ahead"},
    {P_WAVE_STEP,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "a wave's first animation step"},
    {P_WAVE_STEP_GROW,     {0x200,      0x200,      0x200,      0x200,      0x200},      "growth of the step"},
    {P_WAVE_SLOW,          {0x100,      0x100,      0x100,      0x100,      0x100},      "the step's loss per frame"},
    {P_WAVE_SLOW_FROM,     {14,         14,         14,         14,         14},         "from this cell"},
    {P_WAVE_HOLD_FROM,     {20,         20,         20,         20,         20},         "from this cell the step is fixed"},
    {P_WAVE_HOLD_STEP,     {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "at this"},
    {P_WAVE_HARM,          {Px(18),     Px(20),     Px(22),     Px(20),     Px(20)},     "a wave hurts until this frame"},
    {P_WAVE_SPEED,         {Px(0.75),   Px(1.0),    Px(1.25),   Px(1.0),    Px(1.0)},    "a wave's first speed"},
    {P_WAVE_SPEED_GROW,    {0x300,      0x400,      0x500,      0x400,      0x400},      "its acceleration"},
    // bit 4: salvos, and the volleys' beams
    {P_A4_START,           {50,         40,         30,         40,         40},         "salvos: frame they begin"},
    {P_A4_END_TIMER,       {60,         60,         60,         60,         60},         "salvos: end timer"},
    {P_A4_STOP,            {700,        680,        640,        680,        680},        "salvos: parts close"},
    {P_A4_WAIT,            {40,         30,         24,         30,         30},         "warning before each salvo"},
    {P_A4_WIDTH_STEP,      {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "beams widen in 16 frames"},
    {P_A4_HOLD,            {24,         30,         36,         30,         30},         "beams hold (and hurt)"},
    {P_A4_PAUSE,           {40,         30,         24,         30,         30},         "pause after a salvo"},
    {P_A8_HOLD,            {16,         20,         24,         20,         20},         "a volley beam holds (and hurts)"},
    {P_A8_WIDTH_STEP,      {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "it widens in 16 frames"},
    {P_A8_WAIT,            {24,         20,         16,         20,         20},         "its warning"},
    // bit 8: rings
    {P_A16_LAUNCH,         {60,         60,         60,         60,         60},         "rings: parts start for the middle"},
    {P_A16_END_TIMER,      {60,         60,         60,         60,         60},         "rings: end timer"},
    {P_A16_TURN,           {48,         48,         48,         48,         48},         "turn toward the middle"},
    {P_A16_ARRIVE,         {8,          8,          8,          8,          8},          "arrival box (pixels)"},
    {P_A16_SPEED,          {Px(3.0),    Px(3.0),    Px(3.0),    Px(3.0),    Px(3.0)},    "speed toward the middle"},
    {P_A16_RINGS,          {300,        360,        420,        360,        360},        "frames of the ring stage"},
    {P_A16_PAUSE,          {30,         30,         30,         30,         30},         "pause after the gathering"},
    {P_CHAIN_LENGTH,       {90,         90,         90,         90,         90},         "chain length (pixels)"},
    {P_RING_RADIUS,        {56,         56,         56,         56,         56},         "full ring radius"},
    {P_RING_GROW,          {1,          1,          1,          1,          1},          "radius growth per frame"},
    {P_RING_MARGIN,        {80,         80,         80,         80,         80},         "a ring's centre keeps off the edges"},
    {P_RING_SPIN_RANGE,    {8,          8,          8,          8,          8},          "random addition to the spin"},
    {P_RING_SPIN,          {6,          8,          10,         8,          8},          "smallest spin"},
    {P_RING_DRIFT,         {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.75),   Px(0.75)},   "drift speed"},
    {P_A16_AIM,            {40,         30,         20,         30,         30},         "frames between new aims"},
    {P_A16_BOSS_TURN,      {6,          8,          10,         8,          8},          "the boss's turn toward the aim"},
    {P_CHAIN_ANIM,         {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "chain animation"},
    {P_RING_SHOT,          {Px(1.0),    Px(1.25),   Px(1.5),    Px(1.25),   Px(1.25)},   "bullet speed"},
    {P_RING_SHOT_IN,       {Px(0.5),    Px(0.625),  Px(0.75),   Px(0.625),  Px(0.625)},  "inside the third triangle"},
    // bit 16: auras and trails
    {P_A32_HOLD,           {30,         30,         30,         30,         30},         "auras: minions held"},
    {P_A32_GROW,           {60,         60,         60,         60,         60},         "auras grow"},
    {P_A32_EMIT,           {200,        240,        280,        240,        240},        "emitters leave"},
    {P_A32_EMIT_PERIOD,    {16,         12,         10,         12,         12},         "frames between emitters"},
    {P_A32_SHRINK,         {60,         60,         60,         60,         60},         "auras shrink"},
    {P_A32_END_TIMER,      {60,         60,         60,         60,         60},         "auras: end timer"},
    {P_AURA_ANIM,          {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "aura animation"},
    {P_AURA_GROW,          {0x800,      0x800,      0x800,      0x800,      0x800},      "aura growth"},
    {P_AURA_SHRINK,        {0x800,      0x800,      0x800,      0x800,      0x800},      "aura shrinking"},
    {P_AURA_FLICKER,       {2,          2,          2,          2,          2},          "an aura shows every second frame"},
    {P_PULL_INNER,         {400,        400,        400,        400,        400},        "no pull within 20 pixels"},
    {P_PULL_WEIGHT,        {8,          8,          8,          8,          8},          "weight of an emitter's own heading"},
    {P_PULL_RADIUS,        {60,         60,         60,         60,         60},         "pull radius at aura size 1.0"},
    {P_EMITTER_SPEED,      {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(2.0)},    "emitter speed"},
};
// clang-format on

} // namespace

// Takes one column out of kTable and lays it out as a parameter block, so that a value can be read
// by its P_ index. The column is one of the VT130_ enumerators, and its number must match the
// place of the value within the braces of a row: EASY is 0, NORMAL 1, HARD 2, M21 3 and M26 4.
// Reordering the enum without reordering the values would hand one difficulty's numbers to
// another.
std::vector<int32_t> Vt130Params(int column) {
    // P_FIELDS comes from the boss's own header and gives the size of the block, so the table and
    // the code that reads the block share one set of indices. A field added there needs a row in
    // kTable as well.
    return ParamColumn(kTable, P_FIELDS, column);
}

// Chooses the column first and then builds the block just as Vt130Params does, so a mission's
// block has the same layout as a difficulty's and differs only in its values. For example, the
// mission on stage 47 gets an idle limit of 540 frames where NORMAL has 420.
std::vector<int32_t> Vt130ParamValues(int difficulty, int missionIndex) {
    // The first number of each pair is a stage id, not the missionIndex that is passed in; the two
    // are different numberings and must not be mixed up. Another mission for this boss needs a new
    // enumerator before VT130_COLUMNS, a value in each row of the table and a pair here.
    return Vt130Params(ParamColumnFor(difficulty, missionIndex, {{47, VT130_M21}, {62, VT130_M26}}));
}

// Builds the block of one column and holds it against a series of rules, each with the message
// that explains its failure. Units differ between fields and the limits must follow them: values
// written with Px are fixed point with 16 fraction bits, so a limit of 8 pixels is 8 << 16, while
// frames, cells and angles are plain integers compared as they stand.
std::vector<std::string> Vt130ParamProblems(int column) {
    // p holds the values of this column alone, and p(index) reads one of them. The rules can
    // therefore compare fields with each other but not one difficulty with another; that EASY is
    // slower than HARD rests on the table itself.
    ParamProblems p(Vt130Params(column));
    // A short name for p.Need. The capture must be by reference, since the messages have to
    // collect in the same p whose list is returned at the end.
    auto need = [&](bool holds, const char* what) { p.Need(holds, what); };
    // The limit is a constant of the boss code, not a number repeated here, so the counts in the
    // table (4, 6 or 8) are checked against whatever that code declares.
    p.NeedMinions(P_MINIONS, MINION_LIMIT);
    // At 60 frames per second 120 frames are two seconds. The shortest value in the table is
    // HARD's 300, or five seconds.
    need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // These are tested as raw integers, so for a Px field the least accepted value is 1/65536 and
    // not a whole pixel or cell. Zero is the case that matters: a step or turn of 0 makes no
    // progress, and an integer division or remainder by 0 is undefined in C++. A new field of this
    // sort is covered only once its index is added to the list.
    p.NeedPositive({P_PART_ANIM,       P_PART_TURN,     P_PART_RETURN,    P_SHOT_TRAIL,      P_TRAIL_ANIM,
                    P_A1_ORBIT,        P_A1_SPIN_RANGE, P_A1_CROSS,       P_BURST_ANIM,      P_A2_WAVE_PERIOD,
                    P_A2_TURN,         P_WAVE_STEP,     P_WAVE_HOLD_STEP, P_A4_WIDTH_STEP,   P_A8_WIDTH_STEP,
                    P_A16_TURN,        P_A16_SPEED,     P_RING_GROW,      P_RING_SPIN_RANGE, P_A16_AIM,
                    P_A32_EMIT_PERIOD, P_AURA_FLICKER,  P_EMITTER_SPEED},
                   "a step, turn, divisor or period below 1");
    // A part leaves at P_PART_SPEED, loses P_PART_BRAKE a frame and stops at P_PART_STOP, so it
    // must start above the stop speed and really lose some. On NORMAL it falls from 6.0 to 0.5 by
    // 0.25 a frame, which takes 22 frames; EASY needs 18 and HARD 26. Raising the speed or
    // lowering the brake thus lengthens the flight as well as its reach.
    need(p(P_PART_SPEED) > p(P_PART_STOP) && p(P_PART_BRAKE) >= 1, "parts: a take-off that never stops");
    // Detached parts must be home again in time: the return speed must reach the arrival box.
    need(p(P_PART_RETURN) < (8 << 16), "parts: a return faster than the arrival box");
    // The arrival distance counts to either side of the middle, so the box is twice as wide, and a
    // step shorter than that width cannot jump over it. With 8 pixels the limit is 16 pixels a
    // frame, far above the 3.0 of the table. The arrival distance is in whole pixels and the speed
    // in fixed point, hence the shift.
    need(p(P_A16_SPEED) < (2 * p(P_A16_ARRIVE)) << 16, "rings: parts that fly past the middle");
    // Each pair holds the frame at which an attack gets going and the later frame at which its
    // parts go home or close. On NORMAL these are 60 and 420 for the orbits, 40 and 360 for the
    // walkers, 40 and 680 for the salvos. Equal frames fail too, as they would leave the attack no
    // time at all.
    need(p(P_A1_SETUP) < p(P_A1_HOME) && p(P_A2_WALK) < p(P_A2_HOME) && p(P_A4_START) < p(P_A4_STOP),
         "an attack sent home before it began");
    // The window is counted in whole cells, and 20 is the length of the flare: half a cell a frame
    // over 40 frames. NORMAL hurts from cell 4 until cell 14, about 20 frames; EASY's 5 to 13
    // gives about 16 and HARD's 3 to 15 about 24. A change to P_BURST_ANIM alters these times
    // although the cells stay the same.
    need(p(P_BURST_FROM) < p(P_BURST_TO) && p(P_BURST_TO) <= 20, "bursts: no harmful window");
    // Waves: a frame that never falls below 0 and an end that is reached.
    need(p(P_WAVE_STEP_GROW) >= p(P_WAVE_SLOW) && p(P_WAVE_HOLD_FROM) <= 24,
         "waves: a frame that turns back");
    // Unlike the burst cells above, this value is fixed point, so the limit of 25 is shifted. HARD
    // stops hurting at 22 and NORMAL at 20; since the animation moves by 0.25 a frame from cell 20
    // on, those two cells keep a HARD wave harmful for about eight frames longer.
    need(p(P_WAVE_HARM) <= (25 << 16), "waves: harmful to their end");
    // No rule returns early, so a column that breaks several of them reports them together, in the
    // order of the checks.
    return p.List();
}

} // namespace forge
