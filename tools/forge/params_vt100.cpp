// vt100's parameter table. Each row is one index of the block with its value per column and what it does.
// Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who keeps away from the boss's centre while its pictures
// unfold: every attack shows itself first (wings, arms, rings, the thin laser lines, the pods' warning
// beams, the serpents' swim) and fires only after. EASY gives longer warnings, slower and fewer shots and
// more time between attacks; HARD the reverse. M18 (survive 150 seconds, its script choosing the attacks)
// is a little calmer than NORMAL, since it has to be lived through rather than cleared.
#include "tools/forge/params_vt100.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bosses/vt100.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt100;

using Row = ParamRow<VT100_COLUMNS>; // EASY, NORMAL, HARD, M18

// clang-format off
const Row kTable[] = {
    // index              EASY        NORMAL      HARD        M18
    {P_ATTACK_MASK,       {0,          0,          0,          0},          "attacks chosen at random"},
    {P_IDLE_LIMIT,        {540,        420,        300,        480},        "longest wander between attacks"},
    {P_BOSS_SPARK0,       {6,          6,          6,          6},          "frames between the boss's small sparks"},
    {P_BOSS_SPARK1,       {10,         10,         10,         10},         "and its large ones"},
    {P_BOSS_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "boss animation: 8 cells in 64 frames"},
    {P_MINION_SHOT_ANIM,  {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion shot pulse"},
    {P_MINION_ANIM,       {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion animation"},
    {P_MINION_SPARK0,     {20,         20,         20,         20},         "frames between a minion's small sparks"},
    {P_MINION_SPARK1,     {30,         30,         30,         30},         "and its large ones"},
    {P_MINION_SHOT_SPEED, {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5)},    "minion shot speed"},
    // bit 0x01: wings and two closing fans
    {P_A1_WAIT,           {30,         20,         12,         20},         "wings: frames before they show"},
    {P_A1_OPEN,           {50,         40,         30,         40},         "wings: frames of opening"},
    {P_A1_PAUSE,          {30,         20,         12,         20},         "wings: pause before the fans"},
    {P_A1_FANS_END,       {32,         48,         56,         40},         "fans: last frame (three pairs every second frame)"},
    {P_A1_PAUSE_AFTER,    {30,         30,         30,         30},         "wings: pause after the fans"},
    {P_A1_BLINK,          {32,         32,         32,         32},         "wings: blinking before they go"},
    {P_A1_LAYER,          {0,          0,          0,          0},          "task layer"},
    {P_A1_SPEED0,         {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5)},    "fan shot speeds: slow"},
    {P_A1_SPEED1,         {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "middle"},
    {P_A1_SPEED2,         {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.25)},   "fast"},
    // bit 0x02: wings and the drop pool
    {P_A2_WAIT,           {30,         20,         12,         20},         "wings: frames before they show"},
    {P_A2_OPEN,           {50,         40,         30,         40},         "wings: frames of opening (below 328)"},
    {P_A2_PAUSE,          {30,         20,         12,         20},         "pause before the pool starts"},
    {P_A2_WAIT_POOL,      {90,         120,        150,        120},        "the pool emits meanwhile"},
    {P_POOL_PERIOD,       {30,         20,         14,         24},         "frames between big drops"},
    {P_A2_WAIT_MORE,      {60,         60,         60,         60},         "and meanwhile"},
    {P_A2_BLINK,          {32,         32,         32,         32},         "wings: blinking before they go"},
    {P_A2_LAYER,          {0,          0,          0,          0},          "task layer"},
    {P_POOL_EMIT_AGE,     {0,          0,          0,          0},          "big drops start at this age below 0"},
    {P_POOL_FAN_AGE,      {10,         5,          0,          5},          "fan drops start at this age below 0"},
    {P_POOL_MERGE_AGE,    {30,         30,         30,         30},         "small drops merge from this age"},
    {P_POOL_SPEED,        {Px(0.75),   Px(1.0),    Px(1.25),   Px(1.0)},    "every drop's speed"},
    {P_POOL_RING_AGE,     {180,        150,        120,        150},        "a big drop bursts into a ring at this age"},
    {P_POOL_EDGE_SIZE,    {3,          2,          1,          2},          "drops up to this size fly through the edge"},
    {P_POOL_EDGE_FRAMES,  {300,        600,        900,        600},        "no edge fans from this pool frame on"},
    // bit 0x04: arms, trails and ball shots
    {P_A4_WAIT,           {10,         10,         10,         10},         "arms: frames before they show"},
    {P_A4_GROW,           {40,         30,         24,         30},         "arms: frames of growing out"},
    {P_A4_TURN_FRAMES,    {180,        240,        300,        240},        "arms: frames of turning and shooting"},
    {P_A4_ARM_TURN,       {20,         24,         28,         24},         "arm turn per frame; stamp countdown step"},
    {P_A4_REMAKE,         {4,          4,          4,          4},          "period of re-turning the arm pictures"},
    {P_A4_STAMP,          {48,         48,         56,         48},         "stamp countdown reload: a stamp every other frame"},
    {P_A4_LAYER,          {0,          0,          0,          0},          "task layer"},
    {P_A4_SHOT_SPEED,     {Px(0.75),   Px(1.0),    Px(1.25),   Px(1.0)},    "ball shot speed"},
    {P_A4_SPIN,           {40,         48,         56,         48},         "ball spin per frame"},
    {P_A4_SHOT_PERIOD,    {60,         40,         30,         48},         "frames between ball shots"},
    {P_A4_BALL_GROW,      {50,         40,         30,         40},         "frames in which the balls grow (harmless)"},
    {P_A4_BALL_RADIUS,    {20,         20,         22,         20},         "orbit radius of the balls (pixels)"},
    // bit 0x08: rings and four streams
    {P_A8_LAYER,          {0,          0,          0,          0},          "task layer"},
    {P_A8_RING_TURN0,     {16,         16,         16,         16},         "ring turns"},
    {P_A8_RING_TURN1,     {24,         24,         24,         24},         ""},
    {P_A8_RING_TURN2,     {32,         32,         32,         32},         ""},
    {P_A8_RADIUS0,        {24,         24,         24,         24},         "ring radii beyond 22, 22 and 14 (pixels)"},
    {P_A8_RADIUS1,        {48,         48,         48,         48},         ""},
    {P_A8_RADIUS2,        {72,         72,         72,         72},         ""},
    {P_A8_WAIT,           {30,         20,         12,         20},         "rings: frames before they show"},
    {P_A8_GROW,           {40,         30,         24,         30},         "rings: frames of growing (the warning)"},
    {P_A8_STREAM_END,     {180,        240,        300,        200},        "streams: last frame"},
    {P_A8_SHRINK,         {30,         30,         30,         30},         "rings: frames of shrinking"},
    {P_A8_END_TIMER,      {60,         60,         60,         60},         "end timer"},
    {P_A8_FAN_FROM,       {60,         60,         40,         60},         "stream frame from which the fans turn"},
    {P_A8_FAN_TURN0,      {6,          8,          10,         8},          "fan turns per frame"},
    {P_A8_FAN_TURN1,      {-4,         -6,         -8,         -6},         ""},
    {P_A8_SPEED_02,       {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5)},    "shot speed, kinds 0 and 2"},
    {P_A8_SPEED_13,       {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.75)},   "kinds 1 and 3"},
    {P_A8_RATE_K0,        {Px(0.08),   Px(0.125),  Px(0.2),    Px(0.1)},    "shots per frame of each stream"},
    {P_A8_RATE_K2,        {Px(0.08),   Px(0.125),  Px(0.2),    Px(0.1)},    ""},
    {P_A8_RATE_K1,        {Px(0.08),   Px(0.125),  Px(0.2),    Px(0.1)},    ""},
    {P_A8_RATE_K3,        {Px(0.08),   Px(0.125),  Px(0.2),    Px(0.1)},    ""},
    // bit 0x10: lasers
    {P_A16_LAYER,         {0,          0,          0,          0},          "task layer"},
    {P_A16_WAIT,          {30,         20,         12,         20},         "frames before the first laser"},
    {P_A16_SINGLE,        {5,          8,          10,         6},          "one laser a frame for this many frames"},
    {P_A16_SECOND,        {1,          1,          4,          1},          "frames of the second stage"},
    {P_A16_END_TIMER,     {180,        150,        130,        150},        "end timer: until the lasers are gone"},
    {P_A16_RATE,          {0,          0,          Px(0.5),    0},          "lasers a frame in the second stage (rounded up)"},
    {P_LASER_WIDTHS,      {6,          8,          10,         8},          "width steps"},
    {P_LASER_WIDEN,       {Px(0.5),    Px(0.5),    Px(0.75),   Px(0.5)},    "widening per frame"},
    {P_LASER_NARROW,      {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "narrowing per frame"},
    {P_LASER_DRAW_STEP,   {8,          8,          8,          8},          "drawn segments (pixels)"},
    {P_LASER_HIT_STEP,    {6,          6,          6,          6},          "hit points (pixels)"},
    {P_LASER_LINE,        {90,         60,         45,         70},         "frames as a thin warning line"},
    {P_LASER_HOLD,        {30,         40,         50,         40},         "frames at full width"},
    {P_LASER_CHIPS,       {20,         20,         20,         20},         "per cent of segments that leave a chip when erased"},
    // bit 0x20: pods and beams
    {P_A32_LAYER,         {0,          0,          0,          0},          "task layer"},
    {P_A32_WAIT,          {30,         20,         12,         20},         "frames before the pods fly out"},
    {P_POD_LAUNCH_STEP,   {Px(2.0),    Px(2.0),    Px(2.5),    Px(2.0)},    "launch: growth per frame"},
    {P_POD_LAUNCH_RADIUS, {48,         48,         48,         48},         "launch radius (pixels)"},
    {P_POD_RADIUS,        {120,        120,        110,        120},        "circle about the player's point (pixels)"},
    {P_POD_TURN,          {24,         20,         16,         20},         "frames of each turn"},
    {P_POD_SPEED,         {Px(3.0),    Px(4.0),    Px(5.0),    Px(4.0)},    "travel speed"},
    {P_POD_WAIT,          {40,         30,         20,         30},         "wait on the circle"},
    {P_POD_WAIT_BEAM,     {60,         45,         30,         45},         "warning lines before the beams"},
    {P_BEAM_WIDTH,        {Px(6),      Px(8),      Px(10),     Px(8)},      "beam width (cells, at most 15)"},
    {P_BEAM_WIDEN,        {20,         20,         16,         20},         "frames of widening"},
    {P_BEAM_HOLD,         {30,         30,         30,         30},         "frames before the turning"},
    {P_BEAM_START,        {16,         16,         16,         16},         "beam start from the pod (pixels)"},
    {P_BEAM_DRAW_STEP,    {8,          8,          8,          8},          "drawn segments (pixels)"},
    {P_BEAM_HIT_STEP,     {6,          6,          6,          6},          "hit points (pixels)"},
    {P_BEAM_CHIP_STEP,    {24,         24,         24,         24},         "chips of an erased beam (pixels)"},
    {P_POD_ORBIT,         {90,         120,        150,        120},        "frames of turning about the point"},
    {P_POD_ORBIT_TURN,    {6,          8,          10,         7},          "turn per frame about the point"},
    {P_BEAM_NARROW,       {20,         20,         20,         20},         "frames of narrowing"},
    {P_POD_LEAVE_SPEED,   {Px(3.0),    Px(3.0),    Px(3.0),    Px(3.0)},    "speed of leaving"},
    {P_A32_END_TIMER,     {30,         30,         30,         30},         "end timer"},
    // bit 0x40: serpents
    {P_A64_WAIT,          {30,         20,         12,         20},         "frames before the serpents start"},
    {P_A64_END_TIMER,     {60,         60,         60,         60},         "end timer"},
    {P_SERPENT_SPEED,     {Px(3.0),    Px(3.0),    Px(3.0),    Px(3.0)},    "serpent speed"},
    {P_SERPENT_CURVE,     {3,          3,          3,          3},          "turn per frame (a circle of about 650 pixels)"},
    {P_SEGMENT_FIRST,     {16,         16,         16,         16},         "first segment behind the head (trail points)"},
    {P_SEGMENT_GAP,       {20,         16,         12,         16},         "trail points between segments"},
    {P_SERPENT_SWIM,      {60,         60,         60,         60},         "frames of the first swim"},
    {P_SERPENT_PAUSE,     {40,         30,         20,         30},         "pause"},
    {P_SERPENT_OUT,       {20,         20,         20,         20},         "frames swum after the first is out of reach"},
    {P_SERPENT_SHOT_TURN, {64,         64,         64,         64},         "turn of the shot direction per release"},
    {P_A64_LAYER,         {0,          0,          0,          0},          "task layer"},
    {P_SERPENTS,          {2,          3,          4,          3},          "serpents"},
    {P_A64_RELEASE_WAIT,  {30,         20,         12,         20},         "frames before the release"},
    {P_A64_RELEASE_RATE,  {Px(0.25),   Px(0.5),    Px(0.5),    Px(0.4)},    "releases per frame"},
    {P_A64_SHOT_SPEED,    {Px(1.0),    Px(1.25),   Px(1.5),    Px(1.25)},   "segment shot speed"},
    {P_A64_SHOT_ANIM,     {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "segment shot animation"},
    // bit 0x80 and the commanded minions
    {P_TRIGGER_LATE,      {30,         30,         30,         30},         "attack: frames before it fires; minions: last quiet frames"},
    {P_TRIGGER_WINDOW,    {90,         120,        150,        120},        "firing frames"},
    {P_TRIGGER_EARLY,     {30,         30,         30,         30},         "minions: first quiet frames; attack: end timer"},
    {P_TRIGGER_RATE,      {Px(0.03),   Px(0.05),   Px(0.08),   Px(0.04)},   "a minion's shots per frame"},
    {P_TRIGGER_SPREAD,    {384,        256,        192,        256},        "their aim spread"},
    {P_A128_RATE,         {Px(0.06),   Px(0.1),    Px(0.15),   Px(0.08)},   "the attack's own shots per frame"},
    {P_A128_SPREAD,       {768,        512,        384,        512},        "their aim spread"},
};
// clang-format on

// The frames a serpent swims until it is reach pixels from where it began (it curves on a circle), or -1
// when its circle never gets that far.
int FramesToReach(int32_t speed, int32_t curve, double reach) {
    // Works on the chord of the serpent's circle: after turning through an angle t, it is 2 *
    // radius * sin(t / 2) from its start, and the function solves that for t and divides by the
    // turn per frame. The speed is 16.16 fixed point (65536 is one pixel per frame), the curve is
    // in 4096ths of a turn per frame and the reach is in plain pixels. Vt100ParamProblems uses the
    // result to size the serpents' trails.
    if (speed <= 0 || curve <= 0) {
        // A curve of 0 would make the turn 0 and the radius below a division by zero, so a
        // straight course is refused here and not computed. The caller treats -1 as a failed
        // column and must test for it before using the number.
        return -1;
    }
    // Converts table steps to radians, as std::asin answers in radians. The table's curve of 3
    // gives 3 * 2 * pi / 4096, about 0.0046 radians per frame.
    const double turn = curve * 2.0 * std::numbers::pi / 4096.0;
    // The path covered in a frame equals the radius times the angle turned in it, so the radius is
    // one divided by the other. With Px(3.0) and a curve of 3 that is 3 / 0.0046, about 652
    // pixels. A faster serpent therefore swims a wider circle, and a sharper curve a narrower one.
    const double radius = speed / 65536.0 / turn;
    // The farthest point of a circle from its start is one diameter away. This test also keeps the
    // argument of std::asin at 1 or below; above 1 the result would be NaN, and the cast to int
    // would have no defined value.
    if (2.0 * radius < reach) {
        return -1;
    }
    // The distance grows until half the circle is swum, so this is the first time the reach is
    // met, and rounding up gives a whole frame by which it has been met. For 800 pixels on the 652
    // pixel radius: asin(800 / 1304) is about 0.661, twice that is 1.321 radians, and divided by
    // 0.0046 it makes 287.1, so 288 frames.
    return static_cast<int>(std::ceil(2.0 * std::asin(reach / (2.0 * radius)) / turn));
}

} // namespace

// Each row of kTable carries its own index and four values in the order EASY, NORMAL, HARD, M18,
// and the column is the position within those four. The numbers come out in table units: whole
// frames, pixels, angle steps or 16.16 fixed point, depending on the field, so a reader has to
// know the unit of each index.
std::vector<int32_t> Vt100Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

// Chooses the column first and then reads it through Vt100Params, so a block handed out here holds
// the same values that Vt100ParamProblems checks for that column.
std::vector<int32_t> Vt100ParamValues(int difficulty, int missionIndex) {
    // The pair ties stage id 43 to the M18 column. The 43 is a stage id while missionIndex is a
    // position in gaMissionOrder, so the two numbers are not interchangeable. M18 has its own
    // values in the table: a change to the NORMAL column does not carry over to the mission.
    return Vt100Params(ParamColumnFor(difficulty, missionIndex, {{43, VT100_M18}}));
}

// Runs every check without leaving early, so one call gathers the problems of the whole column.
// That has a price for anyone adding a check: a value already reported as bad still reaches the
// later ones, which must cope with zero or negative numbers themselves. The laser sum near the end
// does so by raising its divisors to at least 1.
std::vector<std::string> Vt100ParamProblems(int column) {
    ParamProblems p(Vt100Params(column));
    // At 60 frames per second 120 frames are the two seconds of the message. The tightest column
    // is HARD with 300 frames, five seconds.
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // These six speeds are 16.16 fixed point, so the test is about the sign and not about
    // fairness: the smallest positive number passes. The slowest entries in the table are EASY's
    // 0.75 pixels per frame for the pool drops and the ball shots.
    p.Need(p(P_MINION_SHOT_SPEED) > 0 && p(P_POOL_SPEED) > 0 && p(P_A4_SHOT_SPEED) > 0 &&
               p(P_A8_SPEED_02) > 0 && p(P_A8_SPEED_13) > 0 && p(P_A64_SHOT_SPEED) > 0,
           "shots and drops must move, so they leave the screen");
    // The list mixes units, and below 1 means the raw number: a rate such as Px(0.25) is stored as
    // 16384 and passes. Fields for which 0 is a proper value must stay out of it. P_A16_RATE is
    // one, being 0 in every column but HARD, and the waits tested further down are others. The
    // list is kept by hand, so a new divisor, step or phase length in kTable has to be added here
    // too.
    p.NeedPositive(
        {P_A1_OPEN,         P_A1_PAUSE,     P_A1_FANS_END,     P_A1_PAUSE_AFTER,   P_A1_BLINK,
         P_A2_OPEN,         P_A2_PAUSE,     P_A2_WAIT_POOL,    P_POOL_PERIOD,      P_A2_WAIT_MORE,
         P_A2_BLINK,        P_A4_GROW,      P_A4_TURN_FRAMES,  P_A4_ARM_TURN,      P_A4_REMAKE,
         P_A4_SHOT_PERIOD,  P_A4_BALL_GROW, P_A4_BALL_RADIUS,  P_A8_GROW,          P_A8_SHRINK,
         P_LASER_WIDEN,     P_LASER_NARROW, P_LASER_DRAW_STEP, P_LASER_HIT_STEP,   P_LASER_HOLD,
         P_POD_LAUNCH_STEP, P_POD_TURN,     P_POD_SPEED,       P_POD_WAIT,         P_POD_WAIT_BEAM,
         P_BEAM_WIDEN,      P_BEAM_HOLD,    P_BEAM_DRAW_STEP,  P_BEAM_HIT_STEP,    P_BEAM_CHIP_STEP,
         P_POD_ORBIT,       P_BEAM_NARROW,  P_POD_LEAVE_SPEED, P_SEGMENT_GAP,      P_SERPENT_SWIM,
         P_SERPENT_PAUSE,   P_SERPENT_OUT,  P_SERPENTS,        P_A64_RELEASE_RATE, P_TRIGGER_WINDOW,
         P_TRIGGER_SPREAD,  P_A128_SPREAD,  P_POOL_RING_AGE},
        "a divisor, step, phase length or random bound below 1");
    // The bound is strict: 327 frames pass and 328 do not. The longest opening in the table is
    // EASY's 50, which leaves plenty of room for slower wings.
    p.Need(p(P_A2_OPEN) < 328, "pool wings: the opening's scale would overflow");
    // This is a whole number of steps, not fixed point, and the table uses 6 to 10. More steps
    // also lengthen a laser's life, since it widens and narrows through all of them, so raising
    // the count can break the end timer check below.
    p.Need(p(P_LASER_WIDTHS) >= 1 && p(P_LASER_WIDTHS) <= 12, "lasers: 1 to 12 width steps");
    // The width, unlike the lasers' step count, is 16.16 fixed point: 0x10000 is one cell and 15
    // << 16 is fifteen. Both ends are allowed, and so are fractions between them. NORMAL's Px(8)
    // is 524288, about the middle of the range.
    p.Need(p(P_BEAM_WIDTH) >= 0x10000 && p(P_BEAM_WIDTH) <= (15 << 16), "beams: 1 to 15 cells wide");
    // Both are whole pixels. The pods wait on a circle of P_POD_RADIUS about the point, so that
    // radius is the distance a beam has to cover. The tightest column is HARD, with a start of 16
    // against a radius of 110. Equal values fail, as the beam would then begin on the point
    // itself.
    p.Need(p(P_BEAM_START) < p(P_POD_RADIUS), "beams must start short of the player's point");
    // Both ends are allowed. The table runs the other way from most counts: EASY has 3 and HARD 1,
    // because drops up to this size fly through the edge, and a smaller number leaves more of them
    // to meet it.
    p.Need(p(P_POOL_EDGE_SIZE) >= 0 && p(P_POOL_EDGE_SIZE) <= 10, "pool: an edge size of 0 to 10");
    // Every phase-0 wait and every wait counted from frame 0 at least 0.
    for (int index :
         {P_A1_WAIT, P_A2_WAIT, P_A4_WAIT, P_A8_WAIT, P_A8_STREAM_END, P_A16_WAIT, P_A16_SINGLE, P_A16_SECOND,
          P_LASER_LINE, P_A32_WAIT, P_A64_WAIT, P_A64_RELEASE_WAIT, P_TRIGGER_LATE, P_SEGMENT_FIRST}) {
        // Zero is allowed here, which is why these fields are not in the positive list above: a
        // wait of 0 is met at frame 0. A count that starts at 0 and rises can never equal a
        // negative number. The text is the same for each index, so it does not say which wait was
        // at fault.
        p.Need(p(index) >= 0, "a wait below 0 never ends");
    }
    // The serpents swim out and back within their 1,024 trail points, from any start on the field (the
    // farthest corner is 800 pixels away).
    const int out = FramesToReach(p(P_SERPENT_SPEED), p(P_SERPENT_CURVE), 800.0);
    // The test for -1 has to stand beside the sum, because std::max would hide it: with a swim of
    // 60 and 20 frames more, the sum would be 160 and pass. In the table the way out takes 288
    // frames, so 2 * (288 + 20) = 616 trail points are used, one per frame. The way out and
    // P_SERPENT_OUT together may grow to 511 frames, as 2 * 511 = 1022 is the last value below
    // 1023.
    p.Need(out >= 0 && 2 * (std::max(out, p(P_SERPENT_SWIM)) + p(P_SERPENT_OUT)) < 1023,
           "serpents: they must get out of reach and back within their trails");
    // The lasers' end timer outlasts a laser, so the credit means the lasers were survived.
    const int32_t widths = std::max(p(P_LASER_WIDTHS), 1) << 16;
    // The width steps are shifted to 16.16 so that dividing by a fixed point rate gives whole
    // frames. NORMAL: 60 as a line, 8 / 0.5 = 16 widening, 40 held and 16 narrowing make 132.
    // HARD: 45 + 13 + 50 + 20 = 128, where 10 / 0.75 = 13.3 is cut to 13. The std::max calls
    // prevent a division by zero when a rate has already failed the positive check.
    const int32_t life = p(P_LASER_LINE) + widths / std::max(p(P_LASER_WIDEN), 1) + p(P_LASER_HOLD) +
                         widths / std::max(p(P_LASER_NARROW), 1);
    // An end timer equal to the life passes. The margins differ a lot: EASY has 180 against 144,
    // NORMAL 150 against 132, M18 150 against 142, and HARD 130 against 128. On HARD a warning
    // line or hold more than two frames longer therefore needs a longer P_A16_END_TIMER as well.
    p.Need(p(P_A16_END_TIMER) >= life, "lasers: the end timer must outlast a laser");
    return p.List();
}

} // namespace forge
