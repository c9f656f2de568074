// The snake's parameter table. Each row is one index of the block with its value per column and what it
// does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who watches the tail and the head: the crawler and missile
// attacks first turn the tail onto the marker, the missiles' trails wait a third of a second before they
// grow and hurt, and the sweeping bars come only after their pictures have glided out of the head and
// leave rows between them. EASY gives longer waits, slower and fewer shots and more time between attacks;
// HARD the reverse. M22 (reach 100% within fifteen captures) needs large captures near the body, so it is
// a little calmer than NORMAL.
#include "tools/forge/params_vt140.h"

#include "bosses/vt140.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt140;

using Row = ParamRow<VT140_COLUMNS>; // EASY, NORMAL, HARD, M22

// clang-format off
const Row kTable[] = {
    // index                EASY        NORMAL      HARD        M22
    {P_ATTACK_MASK,         {0,          0,          0,          0},          "attacks chosen at random"},
    {P_HEAD_ANIM,           {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "head animation: 7 cells in 56 frames"},
    {P_TAIL_ANIM,           {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "tail animation: 4 cells in 32 frames"},
    {P_IDLE_LIMIT,          {600,        420,        300,        540},        "longest wander between attacks"},
    {P_MINION_ANIM,         {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion animation step"},
    {P_MINION_WALK,         {Px(8.0),    Px(8.0),    Px(8.0),    Px(8.0)},    "minion walk: eight cells"},
    {P_MINION_SPEED,        {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.75)},   "minion walking speed"},
    {P_BOUNCE_SPEED,        {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "bouncing shot speed"},
    {P_BOUNCE_FRAMES,       {150,        240,        300,        180},        "frames a bouncing shot bounces"},
    {P_BEAM_DROP,           {Px(-24),    Px(-24),    Px(-24),    Px(-24)},    "a minion's beam starts at its body"},
    {P_BEAM_CHARGE,         {60,         40,         30,         50},         "frames of a beam's charge (its warning)"},
    {P_BEAM_WIDTH_STEP,     {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "beam widening and narrowing per frame"},
    {P_BEAM_HOLD,           {20,         30,         40,         24},         "frames a beam holds (and hurts)"},
    // attack 1: edge crawlers
    {P_A1_WAIT,             {40,         30,         20,         40},         "crawlers: pause before the tail turns"},
    {P_A1_END_TIMER,        {60,         60,         60,         60},         "crawlers: end timer"},
    {P_TAIL_TURN,           {24,         32,         40,         24},         "tail turn per frame"},
    {P_A1_PERIOD,           {50,         40,         30,         45},         "frames between crawler pairs"},
    {P_A1_PAIRS,            {3,          4,          5,          3},          "crawler pairs"},
    {P_A1_SPREAD,           {512,        512,        512,        512},        "angle between a pair's crawlers"},
    {P_CRAWL_SPEED,         {Px(1.0),    Px(1.5),    Px(2.0),    Px(1.25)},   "crawling speed"},
    {P_CRAWL_FLIGHT,        {Px(3.0),    Px(4.0),    Px(5.0),    Px(3.5)},    "flight per frame"},
    {P_CRAWL_LANDED,        {30,         20,         15,         24},         "frames a crawler waits where it landed"},
    {P_CRAWL_FRAMES,        {240,        300,        360,        240},        "crawling frames before a crawler ends"},
    {P_CRAWL_RING_PERIOD,   {60,         45,         36,         54},         "frames between a crawler's rings of six"},
    {P_SPARK_ANIM,          {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "crawler spark: 8 cells in 16 frames"},
    {P_SPARK_PERIOD,        {8,          8,          8,          8},          "frames between crawler sparks"},
    {P_CRAWL_SHOT_SPEED,    {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.25)},   "crawler shot speed"},
    {P_CRAWL_SHOT_ANIM,     {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "crawler shot pulse"},
    // attack 2: bouncing volleys
    {P_A2_WAIT,             {40,         30,         20,         40},         "volleys: pause before the first"},
    {P_A2_LAST,             {150,        180,        210,        150},        "volleys: last frame"},
    {P_A2_END_TIMER,        {60,         60,         60,         60},         "volleys: end timer"},
    {P_A2_PERIOD,           {60,         45,         36,         54},         "frames between volleys of six"},
    {P_A2_MARGIN,           {64,         64,         64,         64},         "volleys: kept this far off the axes"},
    {P_A2_SPREAD,           {256,        256,        256,        256},        "volleys: spread of the three directions"},
    // attack 4: homing missiles
    {P_A4_WAIT,             {40,         30,         20,         40},         "missiles: pause before the tail turns"},
    {P_A4_MISSILES,         {3,          4,          5,          3},          "missiles"},
    {P_A4_END_TIMER,        {120,        120,        120,        120},        "missiles: end timer, while the trails still hold"},
    {P_A4_PERIOD,           {75,         60,         45,         70},         "frames between missiles"},
    {P_A4_HOLD,             {40,         30,         20,         40},         "frames the tail holds its aim first"},
    {P_MISSILE_START,       {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "missile start speed"},
    {P_MISSILE_ACCEL,       {Px(0.03125), Px(0.03125), Px(0.0625), Px(0.03125)}, "missile acceleration while cruising"},
    {P_MISSILE_LOW,         {Px(1.0),    Px(1.5),    Px(2.0),    Px(1.25)},   "missile lowest speed while homing"},
    {P_MISSILE_HIGH,        {Px(2.5),    Px(3.0),    Px(3.5),    Px(2.75)},   "missile highest speed"},
    {P_TRAIL_SIZE_STEP,     {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "trail shot growth per frame"},
    {P_TRAIL_HOLD,          {20,         30,         40,         24},         "frames a trail shot holds (and hurts)"},
    {P_MISSILE_STEPS,       {1,          1,          1,          1},          "missile sub-steps (and trail shots) per frame"},
    // attack 8: gliding and sweeping bars
    {P_A8_WAIT,             {40,         30,         20,         40},         "bars: pause before the glide"},
    {P_A8_SCALE_FROM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "gliding pictures: start scale"},
    {P_A8_SCALE_TO,         {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "and end scale"},
    {P_A8_GLIDE,            {90,         60,         45,         75},         "glide frames: the bars' warning"},
    {P_A8_END_TIMER,        {240,        240,        240,        240},        "bars: end timer, while they sweep"},
    {P_BAR_START_EVEN,      {Px(-64),    Px(-64),    Px(-64),    Px(-64)},    "even bars start left of the screen"},
    {P_BAR_START_ODD,       {Px(704),    Px(704),    Px(704),    Px(704)},    "odd bars start right of it"},
    {P_BAR_SPEED_0,         {Px(2.5),    Px(3.0),    Px(3.5),    Px(2.75)},   "bars of kind 0"},
    {P_BAR_SPEED_1,         {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "bars of kind 1"},
    {P_BAR_ROW_0 + 0,       {40,         40,         40,         40},         "bar rows (pixels)"},
    {P_BAR_ROW_0 + 1,       {100,        100,        100,        100},        ""},
    {P_BAR_ROW_0 + 2,       {160,        160,        160,        160},        ""},
    {P_BAR_ROW_0 + 3,       {220,        220,        220,        220},        ""},
    {P_BAR_ROW_0 + 4,       {280,        280,        280,        280},        ""},
    {P_BAR_ROW_0 + 5,       {340,        340,        340,        340},        ""},
    {P_BAR_ROW_0 + 6,       {400,        400,        400,        400},        ""},
    {P_BAR_ROW_0 + 7,       {460,        460,        460,        460},        ""},
    {P_BAR_WAIT_1,          {120,        90,         60,         105},        "frames a bar of kind 1 waits"},
    {P_BAR_REST_0,          {60,         45,         30,         54},         "frames a bar of kind 0 rests on the screen"},
};
// clang-format on

} // namespace

// Lays out one column of kTable as a block indexed by the P_ constants. The column is a VT140_
// enumerator and stands for the position of a value in each row: EASY, NORMAL, HARD, then M22.
std::vector<int32_t> Vt140Params(int column) {
    // The bar rows take eight indices counted up from P_BAR_ROW_0, so P_FIELDS has to leave room
    // for all of them and no other field may use an index in that run.
    return ParamColumn(kTable, P_FIELDS, column);
}

// Turns a choice of difficulty or mission into a column and returns that column's block. M22, for
// instance, sends 3 crawler pairs 45 frames apart, where NORMAL sends 4 pairs 40 frames apart.
std::vector<int32_t> Vt140ParamValues(int difficulty, int missionIndex) {
    // 45 is the stage id of the mission, not its index in the mission order.
    return Vt140Params(ParamColumnFor(difficulty, missionIndex, {{45, VT140_M22}}));
}

// Tests one column against the rules that keep the snake's attacks finite and readable. Limits
// shifted by 16 belong to fields written with Px; frames, counts, angles and bar rows are plain
// integers.
std::vector<std::string> Vt140ParamProblems(int column) {
    ParamProblems p(Vt140Params(column));
    // Captures p by reference so that each message lands in the list returned below.
    auto need = [&](bool holds, const char* what) { p.Need(holds, what); };
    need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // The head loops over 7 cells and the tail over 4. At 0.125 a frame they take 56 and 32
    // frames. The upper bounds are strict because a step as long as the loop would come back to
    // the same cell each frame and the picture would stand still.
    need(p(P_HEAD_ANIM) > 0 && p(P_HEAD_ANIM) < (7 << 16) && p(P_TAIL_ANIM) > 0 && p(P_TAIL_ANIM) < (4 << 16),
         "an animation step out of its loop");
    // The walk length is the point where the animation wraps, so more than 8 would run past the
    // last walking cell. A step no longer than the walk crosses that point at most once a frame.
    // The table's 8.0 at 0.25 a frame gives a cycle of 32 frames.
    need(p(P_MINION_WALK) >= 1 && p(P_MINION_WALK) <= (8 << 16) && p(P_MINION_ANIM) > 0 &&
             p(P_MINION_ANIM) <= p(P_MINION_WALK),
         "minions: the walk must wrap inside its eight cells");
    // Besides times and steps this list holds counts: with 0 crawler pairs or 0 missiles an attack
    // would run without sending anything. For the Px fields in it, such as P_CRAWL_FLIGHT, 1 is
    // the smallest fixed-point fraction, not a pixel.
    p.NeedPositive({P_BEAM_CHARGE,       P_BEAM_WIDTH_STEP, P_BEAM_HOLD,     P_A1_WAIT,      P_TAIL_TURN,
                    P_A1_PERIOD,         P_A1_PAIRS,        P_CRAWL_FLIGHT,  P_CRAWL_LANDED, P_CRAWL_FRAMES,
                    P_CRAWL_RING_PERIOD, P_SPARK_ANIM,      P_SPARK_PERIOD,  P_A2_WAIT,      P_A2_LAST,
                    P_A2_PERIOD,         P_A4_WAIT,         P_A4_MISSILES,   P_A4_PERIOD,    P_A4_HOLD,
                    P_TRAIL_SIZE_STEP,   P_TRAIL_HOLD,      P_MISSILE_STEPS, P_A8_WAIT,      P_A8_GLIDE,
                    P_BAR_WAIT_1,        P_BAR_REST_0},
                   "a wait, length, turn step or period below 1");
    // The same lower bound as in the list above, kept apart so that the message names the end
    // timers.
    for (int index : {P_A1_END_TIMER, P_A2_END_TIMER, P_A4_END_TIMER, P_A8_END_TIMER}) {
        need(p(index) >= 1, "an end timer below 1");
    }
    // The highest missile speed is not listed because the ordering rule further down already keeps
    // it at or above the start speed. Both bar speeds must be positive although odd bars start at
    // the right: they are amounts, and the direction does not come from their sign.
    for (int index : {P_MINION_SPEED, P_BOUNCE_SPEED, P_CRAWL_SPEED, P_CRAWL_SHOT_SPEED, P_MISSILE_START,
                      P_MISSILE_LOW, P_BAR_SPEED_0, P_BAR_SPEED_1}) {
        need(p(index) > 0, "something that does not move");
    }
    // Stricter than the bound of 1 in the list above, so a charge of 0 reports both problems. 20
    // frames are a third of a second; HARD's 30 are half a second.
    need(p(P_BEAM_CHARGE) >= 20, "beams: the charge must warn for a third of a second");
    // A quadrant is 1024 angle steps, and the margin is kept from the axis at either end of it.
    // Asking for three margins to fit means that the room left between the two is wider than one
    // margin: 64 leaves 896 steps, 341 would just pass and 342 would fail.
    need(p(P_A2_MARGIN) >= 0 && 3 * p(P_A2_MARGIN) < 1024,
         "volleys: the margin must leave each quadrant room");
    // NORMAL has a period of 45 frames and a last frame of 180. Lengthening the period alone gives
    // fewer volleys and, past the last frame, this failure.
    need(p(P_A2_PERIOD) <= p(P_A2_LAST), "volleys: the last frame before the first volley");
    // Equal speeds pass and simply leave no room to change in that direction. On NORMAL a missile
    // starts at 2.0 and gains 1/32 a frame while cruising, so it reaches its top speed of 3.0
    // after 32 frames; HARD gains the same 1.0 in 16.
    need(p(P_MISSILE_LOW) <= p(P_MISSILE_START) && p(P_MISSILE_START) <= p(P_MISSILE_HIGH),
         "missiles: the start speed between the lowest and the highest");
    // Each sub-step leaves a trail shot, so this value multiplies the shots on the screen. HARD's
    // 5 missiles at 4 sub-steps would leave 20 a frame, against 5 now, and each holds for 40
    // frames.
    need(p(P_MISSILE_STEPS) <= 4, "missiles: at most four trail shots a frame");
    // The start scale must be above 0, while equal scales are accepted and give a picture of
    // constant size. On NORMAL the growth from 0.25 to 1.0 is spread over the 60 frames of the
    // glide.
    need(p(P_A8_SCALE_FROM) > 0 && p(P_A8_SCALE_TO) >= p(P_A8_SCALE_FROM), "bars: the pictures must grow");
    // Every bar must come onto the screen from its side and leave across it.
    need(p(P_BAR_START_EVEN) < 0 && p(P_BAR_START_ODD) > (639 << 16), "bars: they must start off the screen");
    // The eight rows lie at consecutive indices, which is why an offset reaches them.
    for (int k = 0; k < 8; ++k) {
        // Rows are whole pixels, so the height of 480 is not shifted.
        need(p(P_BAR_ROW_0 + k) >= 0 && p(P_BAR_ROW_0 + k) < 480, "bars: a row off the field");
    }
    // Starts at 1 because each row is compared with the one before it.
    for (int k = 1; k < 8; ++k) {
        // The difference keeps its sign, so the rows must also be in ascending order: 100 followed
        // by 40 gives -60 and fails. The table's rows are 60 apart, which leaves 20 pixels to
        // spare.
        need(p(P_BAR_ROW_0 + k) - p(P_BAR_ROW_0 + k - 1) >= 40, "bars: rows too close to pass between");
    }
    // An empty list means that the column passed each rule above.
    return p.List();
}

} // namespace forge
