// The parameter table of boss unit vt090. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL keeps the mine lines short-lived and leaves lanes between them; every attack warns first: the
// blocks charge with sparks, the squares leave toward the marker in a straight line, the rings open
// slowly about the boss, and the frozen minions stand still half a second before the first cluster. EASY
// has fewer emitters, slower bullets and longer pauses; HARD the reverse. M16 plays as NORMAL with a
// little more time between attacks.
#include "tools/forge/params_vt090.h"

#include "bosses/boss_frame.h"
#include "bosses/vt090.h"
#include "bosses/vt090_unit.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt090;

using Row = ParamRow<VT090_COLUMNS>; // EASY, NORMAL, HARD, M16

// clang-format off
const Row kTable[] = {
    // index                 EASY         NORMAL       HARD         M16
    {P_ATTACK_MASK,          {0,           0,           0,           0},           "attacks chosen at random"},
    {P_MINIONS,              {3,           4,           5,           4},           "field minions"},
    {P_BOSS_ANIM,            {Px(0.125),   Px(0.125),   Px(0.125),   Px(0.125)},   "boss steps: the cycle in 32 frames"},
    {P_IDLE_LIMIT,           {600,         420,         300,         480},         "longest wander between attacks"},
    {P_MINION_ANIM,          {Px(0.125),   Px(0.125),   Px(0.125),   Px(0.125)},   "minion steps: the cycle in 64 frames"},
    // bit 1: looping emitters laying mines
    {P_A1_LAST,              {60,          100,         140,         100},         "loops: last launch frame (one every 20)"},
    {P_A1_END_TIMER,         {90,          90,          90,          90},          "loops: end timer"},
    {P_A1_LOOP_SPEED,        {Px(1.5),     Px(2.0),     Px(2.5),     Px(2.0)},     "loop speed"},
    {P_A1_FREE_SPEED,        {Px(1.5),     Px(2.0),     Px(2.5),     Px(2.0)},     "flight speed after the loop"},
    {P_A1_FREE_TURN,         {2,           3,           4,           3},           "largest curve of the flight: wide enough to leave"},
    {P_A1_MINE_AGE,          {Px(0.25),    Px(0.25),    Px(0.1875),  Px(0.25)},    "mine ageing: gone after 64 (HARD 85) frames"},
    {P_A1_MINE_HARM,         {Px(8),       Px(10),      Px(11),      Px(10)},      "mines hurt until this age"},
    // bit 2: homing emitters laying mines
    {P_A2_LAST,              {90,          120,         150,         120},         "homing mines: last frame"},
    {P_A2_PERIOD,            {45,          30,          20,          30},          "frames between emitters"},
    {P_A2_END_TIMER,         {150,         150,         150,         150},         "homing mines: end timer, until the last has left"},
    {P_A2_START_SPEED,       {Px(2.5),     Px(3.0),     Px(3.5),     Px(3.0)},     "starting speed"},
    {P_A2_BRAKE,             {Px(0.08),    Px(0.08),    Px(0.1),     Px(0.08)},    "braking per frame"},
    {P_A2_ACCEL,             {Px(0.03),    Px(0.04),    Px(0.05),    Px(0.04)},    "speeding up per frame"},
    {P_A2_LOW_SPEED,         {Px(0.5),     Px(0.5),     Px(0.5),     Px(0.5)},     "the lowest speed, which ends the braking"},
    {P_A2_FAST_SPEED,        {Px(1.75),    Px(2.0),     Px(2.25),    Px(2.0)},     "above it the homing weakens"},
    {P_A2_TOP_SPEED,         {Px(2.0),     Px(2.5),     Px(3.0),     Px(2.5)},     "top speed"},
    {P_A2_TURN_SLOW,         {16,          24,          32,          24},          "homing turn while speeding up"},
    {P_A2_TURN,              {3,           4,           5,           4},           "turn while braking and at speed: it leaves the field"},
    {P_A2_AIM_PERIOD,        {12,          10,          8,           10},          "frames between aims"},
    {P_A2_MINE_AGE,          {Px(0.25),    Px(0.25),    Px(0.1875),  Px(0.25)},    "mine ageing"},
    {P_A2_MINE_HARM,         {Px(8),       Px(10),      Px(11),      Px(10)},      "mines hurt until this age"},
    // bit 4: flying blocks
    {P_A4_CHARGE,            {80,          60,          45,          60},          "blocks: sparks gather this long"},
    {P_A4_WAIT,              {40,          30,          20,          30},          "blocks: pause before they fly; also the end timer"},
    {P_A4_LAST,              {40,          60,          80,          60},          "blocks: firing frames"},
    {P_A4_PERIOD,            {20,          20,          20,          20},          "frames between blocks"},
    {P_A4_SPEED,             {Px(2.5),     Px(3.0),     Px(3.5),     Px(3.0)},     "block speed"},
    // bit 8: homing tails
    {P_A8_END_TIMER,         {60,          60,          60,          60},          "tails: end timer"},
    {P_A8_PERIOD,            {30,          20,          15,          20},          "frames between tails"},
    {P_A8_TAILS,             {3,           4,           5,           4},           "tails"},
    {P_A8_SPEED,             {Px(2.0),     Px(2.5),     Px(3.0),     Px(2.5)},     "head speed"},
    {P_A8_PULL,              {3,           3,           3,           3},           "points dropped per frame pulling back"},
    {P_A8_POP,               {4,           4,           4,           4},           "points popped per frame after a bomb"},
    {P_A8_MARK,              {Px(0.2),     Px(0.25),    Px(0.3),     Px(0.25)},    "dots: one in four points"},
    {P_A8_TURN,              {12,          16,          20,          16},          "head turn per frame"},
    {P_A8_AIM_PERIOD,        {10,          8,           6,           8},           "frames between aims"},
    {P_A8_OUT,               {100,         120,         140,         120},         "frames going out"},
    // bit 16: squares trailing smoke, then fire
    {P_A16_LAST,             {200,         200,         200,         200},         "squares: last frame"},
    {P_A16_END_TIMER,        {90,          90,          90,          90},          "squares: end timer"},
    {P_A16_SECOND,           {75,          60,          45,          60},          "the fiery square's frame"},
    {P_A16_FIRST,            {0,           0,           0,           0},           "the smoky square's frame"},
    {P_A16_HALF_SIDE,        {24,          24,          24,          24},          "half side of a square (pixels)"},
    {P_A16_SPEED,            {Px(2.0),     Px(2.5),     Px(3.0),     Px(2.5)},     "emitter speed"},
    {P_A16_SPREAD,           {20,          20,          20,          20},          "frames the rear corners spread"},
    {P_FLAME_HARM,           {Px(8),       Px(10),      Px(11),      Px(10)},      "flames hurt until this age"},
    {P_FLAME_AGE,            {Px(0.3),     Px(0.25),    Px(0.2),     Px(0.25)},    "flame ageing (14 cells)"},
    {P_SMOKE_AGE,            {Px(0.25),    Px(0.25),    Px(0.25),    Px(0.25)},    "smoke ageing (7 cells)"},
    // bit 32: fans
    {P_A32_LAST,             {90,          120,         150,         120},         "fans: last frame"},
    {P_A32_PERIOD,           {45,          30,          20,          30},          "frames between fans of five"},
    {P_A32_END_TIMER,        {90,          90,          90,          90},          "fans: end timer"},
    {P_A32_SPEED,            {Px(2.0),     Px(2.5),     Px(3.0),     Px(2.5)},     "fan shot speed"},
    // bit 64: two rings of blades
    {P_A64_TURN,             {20,          24,          28,          24},          "rings: turn per frame while they stand"},
    {P_A64_RADIUS_START,     {16,          16,          16,          16},          "rings: starting radius"},
    {P_A64_RADIUS_A,         {96,          96,          96,          96},          "ring A's full radius"},
    {P_A64_RADIUS_B,         {160,         160,         160,         160},         "ring B's full radius"},
    {P_A64_GROW_SPAN,        {512,         512,         512,         512},         "blades grow over this turn"},
    {P_A64_ARM_GAP,          {341,         341,         341,         341},         "a twelfth of a turn between blades"},
    {P_A64_WAIT,             {40,          30,          20,          30},          "rings: pause before they open"},
    {P_A64_RADIUS_SPAN,      {1024,        1024,        1024,        1024},        "radius growth over this turn"},
    {P_A64_END_TIMER,        {60,          60,          60,          60},          "rings: end timer"},
    {P_A64_STATE2,           {60,          60,          60,          60},          "rings: stand before the swap"},
    {P_A64_SWAP,             {180,         180,         180,         180},         "rings: the swap, with carriers"},
    {P_A64_STATE4,           {60,          60,          60,          60},          "rings: stand after the swap"},
    {P_A64_STATE5,           {30,          30,          30,          30},          "rings: pause before ring A flies"},
    {P_A64_FLY_SPIN,         {16,          16,          16,          16},          "blade spin while ring A flies"},
    {P_A64_FLY_RADIUS,       {Px(-3),      Px(-4),      Px(-5),      Px(-4)},      "radius change per frame in flight (A grows)"},
    {P_A64_END_FRAME,        {100,         100,         100,         100},         "flight frame of the end timer"},
    {P_A64_CARRIER_PERIOD,   {45,          30,          24,          30},          "frames between carriers"},
    {P_CARRIER_SPEED,        {Px(2.0),     Px(2.0),     Px(2.0),     Px(2.0)},     "carrier speed"},
    {P_CARRIER_STAY,         {20,          20,          20,          20},          "a carrier lives this long after it stops"},
    {P_CARRIER_TRAVEL,       {30,          30,          30,          30},          "a carrier rises this long"},
    {P_CHILD_ANIM,           {Px(0.5),     Px(0.5),     Px(0.5),     Px(0.5)},     "homing shot animation (14 cells)"},
    {P_CHILD_SPEED,          {Px(1.25),    Px(1.5),     Px(1.75),    Px(1.5)},     "homing shot speed"},
    {P_CHILD_CHIP_SPEED,     {Px(1.5),     Px(1.5),     Px(1.5),     Px(1.5)},     "its chip's speed"},
    {P_CHILD_SPREAD,         {20,          20,          20,          20},          "frames of spread before homing"},
    {P_CHILD_AIM_PERIOD,     {12,          10,          8,           10},          "frames between aims"},
    {P_CHILD_TURN,           {12,          16,          20,          16},          "homing turn per frame"},
    {P_CHILD_AIM_FRAMES,     {80,          90,          100,         90},          "it aims again for this long"},
    // bit 128: the freeze
    {P_A128_WAIT,            {40,          30,          20,          30},          "freeze: pause before the first cluster"},
    {P_A128_FIRING,          {240,         240,         240,         240},         "freeze: firing time; the minions stand as long"},
    {P_A128_END_TIMER,       {60,          60,          60,          60},          "freeze: end timer"},
    {P_CLUSTER_MOVE,         {16,          20,          24,          20},          "cluster: frames of a move"},
    {P_CLUSTER_PAUSE,        {24,          20,          16,          20},          "cluster: frames of a pause"},
    {P_A128_SOURCE_PERIOD,   {40,          30,          25,          30},          "frames between sources"},
    {P_CLUSTER_LAYER,        {SHOT_LAYER,  SHOT_LAYER,  SHOT_LAYER,  SHOT_LAYER},  "cluster layer"},
    {P_CLUSTER_SPEED,        {Px(1.5),     Px(2.0),     Px(2.5),     Px(2.0)},     "cluster speed"},
    {P_CLUSTER_LIFE,         {200,         240,         280,         240},         "cluster life"},
    {P_A128_MINE_AGE,        {Px(0.25),    Px(0.25),    Px(0.2),     Px(0.25)},    "mine and blob ageing (12 rows)"},
    {P_A128_MINE_HARM,       {Px(6),       Px(8),       Px(9),       Px(8)},       "mines hurt until this age"},
    {P_BLOB_LAYER,           {SHOT_LAYER,  SHOT_LAYER,  SHOT_LAYER,  SHOT_LAYER},  "blob layer"},
    {P_BLOB_ANIM,            {Px(0.25),    Px(0.25),    Px(0.25),    Px(0.25)},    "blob animation (8 frames)"},
    {P_A128_BLADE_PERIOD,    {80,          60,          45,          60},          "frames between blade pairs"},
    {P_BLADE_LAYER,          {SHOT_LAYER,  SHOT_LAYER,  SHOT_LAYER,  SHOT_LAYER},  "blade layer"},
    {P_BLADE_SPEED,          {Px(2.0),     Px(2.5),     Px(3.0),     Px(2.5)},     "blade speed"},
    {P_BLADE_SIDEWAYS,       {30,          30,          30,          30},          "blade: frames of the sideways flight"},
    {P_BLADE_SPIN,           {64,          64,          64,          64},          "blade spin while flying sideways"},
    {P_BLADE_PAUSE,          {40,          30,          24,          30},          "blade pause; the side blades turn as long"},
    {P_SIDE_TURN_A,          {Px(8),       Px(8),       Px(10),      Px(8)},       "side blades of kinds 0 and 2: turn per frame"},
    {P_SIDE_TURN_B,          {Px(16),      Px(16),      Px(20),      Px(16)},      "kinds 1 and 3"},
};
// clang-format on

// The radius in pixels of the circle flown at a 16.16 speed turning by turn steps a frame (0: straight).
double CurveRadius(int32_t speed, int32_t turn) {
    // A turn of 0 would divide by zero below, and a straight path has no circle. The huge radius
    // stands for one that never closes, so a straight flight passes the lower limits of 330 and
    // 350 pixels the checks below set. A negative turn is not caught here and would give a
    // negative radius, which is why both callers test the sign of the turn first and rely on && to
    // stop there.
    if (turn == 0) {
        return 1e9;
    }
    // Speed / 65536 is pixels per frame and 4096 / turn is the frames a full circle takes, so
    // their product is the circumference and dividing by 2 pi leaves the radius. NORMAL's loop
    // flight at 2.0 pixels and turn 3 gives 8192 / 18.85, about 435 pixels. HARD's 2.5 and turn 4
    // gives about 407. Faster flight widens the circle and a larger turn tightens it, so raise the
    // two together.
    return speed / 65536.0 * 4096.0 / (2.0 * 3.14159265358979 * turn);
}

} // namespace

// Both the block handed out by Vt090ParamValues and the one tested by Vt090ParamProblems come
// through here, so the checks see the same numbers the boss is given. The column is passed on
// without a range check at this point, so pass one of the VT090 column values below VT090_COLUMNS.
std::vector<int32_t> Vt090Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

// The difficulty and mission are first reduced to one column and the block is then read from the
// table, so a mission never mixes its values with those of a difficulty.
std::vector<int32_t> Vt090ParamValues(int difficulty, int missionIndex) {
    // The pair ties stage id 53 to the M16 column. Another mission for this boss needs its own
    // column in the enum, a value for it in each row of kTable and a further pair here, as vt080
    // does with its two.
    return Vt090Params(ParamColumnFor(difficulty, missionIndex, {{53, VT090_M16}}));
}

// Reads the column once into p, then tests it rule by rule. Each condition states what must be
// true, and its text describes the trouble when it is not. There is no early return, so the later
// rules are tested whatever the earlier ones found. Several rules tie fields of one attack
// together, so changing a single number in the table can break a rule that names another field.
std::vector<std::string> Vt090ParamProblems(int column) {
    ParamProblems p(Vt090Params(column));
    // The minion count matters again near the end, where the freeze must give each of them a turn.
    // HARD's 5 minions at 25 frames apart use 125 of its 240 firing frames. With 10 minions the
    // same period would need 250 and that rule would fail.
    p.NeedMinions(P_MINIONS, MINION_LIMIT);
    // At 60 frames per second 120 frames are two seconds. The shortest value in the table, HARD's
    // 300, is five.
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // The step is a 16.16 fraction of a cell added per frame. At 0.125 a cell shows for 8 frames
    // and the 4 cells take 32. A step of 0 would leave the boss on one cell, and a step as long as
    // the loop is refused as well.
    p.Need(p(P_BOSS_ANIM) > 0 && p(P_BOSS_ANIM) < BOSS_ANIM_LOOP, "boss animation out of its 4 cells");
    // The same rule with the minions' longer loop: at 0.125 their 8 cells take 64 frames, twice
    // the boss's cycle.
    p.Need(p(P_MINION_ANIM) > 0 && p(P_MINION_ANIM) < MINION_ANIM_LOOP,
           "minion animation out of its 8 cells");
    // The shift turns a count of cells into the 16.16 units of the step, so both sides compare in
    // the same scale. At 0.5 each cell shows for two frames and the 14 cells take 28.
    p.Need(p(P_CHILD_ANIM) > 0 && p(P_CHILD_ANIM) < (CHILD_CELLS << 16),
           "homing shot animation out of its cells");
    // Same scale as above: at 0.25 a blob frame stays for four game frames, so its 8 frames take
    // 32.
    p.Need(p(P_BLOB_ANIM) > 0 && p(P_BLOB_ANIM) < (BLOB_FRAMES << 16), "blob animation out of its frames");
    // Periods and steps at least 1: nothing divides by 0, every bullet ages and dies, every attack ends.
    p.NeedPositive({P_A1_MINE_AGE,        P_A2_PERIOD,       P_A2_AIM_PERIOD,
                    P_A2_MINE_AGE,        P_A4_PERIOD,       P_A8_PERIOD,
                    P_A8_TAILS,           P_A8_PULL,         P_A8_POP,
                    P_A8_AIM_PERIOD,      P_A8_OUT,          P_FLAME_AGE,
                    P_SMOKE_AGE,          P_A32_PERIOD,      P_A64_TURN,
                    P_A64_GROW_SPAN,      P_A64_RADIUS_SPAN, P_A64_SWAP,
                    P_A64_CARRIER_PERIOD, P_CARRIER_STAY,    P_CARRIER_TRAVEL,
                    P_CHILD_AIM_PERIOD,   P_CLUSTER_MOVE,    P_CLUSTER_PAUSE,
                    P_A128_SOURCE_PERIOD, P_A128_MINE_AGE,   P_A128_BLADE_PERIOD,
                    P_A128_FIRING,        P_BLADE_SIDEWAYS,  P_BLADE_PAUSE},
                   "a period, count or ageing step below 1");
    // One entry for each of the eight attack bits. Bit 4 has no end timer field of its own: its
    // pause before the blocks fly serves as the end timer too, so P_A4_WAIT stands in the list and
    // cannot be cut to 0 to remove the pause. An attack added to the table needs its timer added
    // here.
    for (int index : {P_A1_END_TIMER, P_A2_END_TIMER, P_A4_WAIT, P_A8_END_TIMER, P_A16_END_TIMER,
                      P_A32_END_TIMER, P_A64_END_TIMER, P_A128_END_TIMER}) {
        // Each timer is tested by itself but they share one text, so the message does not tell
        // which attack is meant.
        p.Need(p(index) >= 1, "an end timer below 1");
    }
    // Each firing phase fires: a period no longer than its phase.
    p.Need(p(P_A2_PERIOD) <= p(P_A2_LAST) && p(P_A4_PERIOD) <= p(P_A4_LAST) &&
               p(P_A32_PERIOD) <= p(P_A32_LAST),
           "a firing phase shorter than its period");
    // Mines and flames hurt for a while and then fade before they go.
    p.Need(p(P_A1_MINE_HARM) > 0 && p(P_A1_MINE_HARM) < (16 << 16) && p(P_A2_MINE_HARM) > 0 &&
               p(P_A2_MINE_HARM) < (16 << 16) && p(P_A128_MINE_HARM) > 0 &&
               p(P_A128_MINE_HARM) < (12 << 16) && p(P_FLAME_HARM) > 0 &&
               p(P_FLAME_HARM) < (FLAME_AGES << 16),
           "a mine or flame that never hurts or never fades");
    // Emitters of bits 1 and 2 live until they leave the field: their tightest circle must not fit in it.
    p.Need(p(P_A1_FREE_TURN) >= 0 && CurveRadius(p(P_A1_FREE_SPEED), p(P_A1_FREE_TURN)) > 330.0,
           "loops: the flight must not circle inside the field for ever");
    // Measured at top speed with the weak turn, the state in which an emitter has to get away.
    // EASY gives about 435 pixels, NORMAL 407 and HARD 391. Raising HARD's turn from 5 to 6 would
    // shrink its circle to about 326 and fail. The stronger P_A2_TURN_SLOW is left out because it
    // belongs to the speeding up: at 2.0 pixels and turn 24 the circle is only about 54 pixels
    // wide in radius.
    p.Need(p(P_A2_TURN) >= 1 && CurveRadius(p(P_A2_TOP_SPEED), p(P_A2_TURN)) > 350.0,
           "homing mines: at speed they must be able to leave the field");
    // The flight passes from braking to speeding up by reaching a speed, not by counting frames.
    // On NORMAL, braking from 3.0 to 0.5 at 0.08 a frame takes about 32 frames, and climbing from
    // 0.5 to 2.0 at 0.04 about 38. With either step at 0 the speed would stay where it was.
    p.Need(p(P_A2_BRAKE) > 0 && p(P_A2_ACCEL) > 0,
           "homing mines: the braking and the speeding up must change the speed, or a phase never ends");
    // The order is strict: NORMAL brakes to 0.5, homes hard up to 2.0 and weakens its turn on the
    // way to 2.5. The radius rule above counts on that last stretch, so the fast speed must lie
    // below the top speed. The lowest speed stays above 0 so that the emitter keeps moving.
    p.Need(p(P_A2_TOP_SPEED) > p(P_A2_FAST_SPEED) && p(P_A2_FAST_SPEED) > p(P_A2_LOW_SPEED) &&
               p(P_A2_LOW_SPEED) > 0,
           "homing mines: the speeds must rise through the phases");
    // The squares meet in order and end after both.
    p.Need(p(P_A16_FIRST) < p(P_A16_SECOND) && p(P_A16_SECOND) < p(P_A16_LAST),
           "squares: wave frames out of order");
    // Ring A must fly out to 800 after the end timer has started, so the attack ends and earns its bit.
    const int32_t fly = -(p(P_A64_FLY_RADIUS) >> 16);
    // The field is negative, so fly is its whole pixels per frame turned positive. The shift
    // rounds down, so -3.5 counts as 4 and the flight is judged by the shorter time. Testing fly
    // first also keeps the division from meeting 0. From ring B's radius of 160, NORMAL needs 640
    // / 4 = 160 frames and HARD 640 / 5 = 128, both past frame 100. A change of -7 gives 91 and
    // fails.
    p.Need(fly >= 1 && (800 - p(P_A64_RADIUS_B)) / fly > p(P_A64_END_FRAME),
           "rings: ring A must leave after the end timer");
    // Both rings start at 16 and open to 96 and 160, which leaves 64 pixels between them. Moving
    // ring B outward also shortens the flight tested above: at 300, HARD would have 500 / 5 = 100
    // frames, which is no longer more than the end frame.
    p.Need(p(P_A64_RADIUS_A) > p(P_A64_RADIUS_START) && p(P_A64_RADIUS_B) > p(P_A64_RADIUS_A),
           "rings: ring B stands outside ring A");
    // The homed shots of bit 64 turn toward the marker long enough to come back onto the field.
    p.Need(p(P_CHILD_AIM_FRAMES) >= 60 && p(P_CHILD_TURN) >= 8, "homing shots: they must come back");
    // Every minion gets its turn before the freeze ends.
    p.Need(static_cast<int64_t>(p(P_A128_SOURCE_PERIOD)) * p(P_MINIONS) < p(P_A128_FIRING),
           "freeze: not every minion fires");
    // HARD sits exactly on this limit with 20 frames, a third of a second, so its pause cannot be
    // cut further. NORMAL's 30 give half a second.
    p.Need(p(P_A128_WAIT) >= 20, "freeze: the minions must stand before the first cluster");
    // Hands back what the tests above gathered in p, so a new rule has to be placed before this
    // line to be reported.
    return p.List();
}

} // namespace forge
