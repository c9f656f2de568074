// The satellite boss's parameter table. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds and radii are pixels per frame and pixels; angles are
// steps of 4096 a turn.
//
// NORMAL is meant to be cleared by a player who watches the satellites: the swing of attack 1 shows where
// its fans will close, rain and sprays come slow and thin enough to weave through, the rings leave gaps a
// marker fits through, and the fast streams of attack 16 only ever run along 32 lines that turn slowly
// apart. EASY thins and slows everything and gives more time between attacks; HARD the reverse. M10
// (survive two minutes under a script that pairs attacks late) is a little calmer than NORMAL; M28 (a
// score run) fields more, slower bullets to bomb into chips.
#include "tools/forge/params_vt110.h"

#include "bosses/vt110.h"
#include "bosses/vt110_unit.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt110;

using Row = ParamRow<VT110_COLUMNS>; // EASY, NORMAL, HARD, M10, M28

// clang-format off
const Row kTable[] = {
    // index               EASY        NORMAL      HARD        M10         M28
    {P_ATTACK_MASK,        {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_BOSS_ANIM,          {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "boss animation: 8 cells in 64 frames"},
    {P_IDLE_LIMIT,         {600,        420,        300,        480,        420},        "longest wander between attacks"},
    {P_ORBIT_SPIN,         {24,         32,         40,         32,         32},         "satellite spin per frame; also the swing of attack 1"},
    {P_ORBIT_RADIUS,       {Px(48),     Px(48),     Px(48),     Px(48),     Px(48)},     "satellites at rest this far out"},
    {P_AFTERIMAGE_PERIOD,  {4,          4,          4,          4,          4},          "frames between afterimages"},
    {P_AFTERIMAGE_ANIM,    {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "an afterimage fades in 16 frames"},
    {P_MINION_ANIM,        {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion steps"},
    {P_MINION_SHOTS,       {2,          3,          4,          3,          4},          "shots of a minion's burst"},
    {P_MINION_SHOT_GAP,    {30,         20,         15,         20,         20},         "frames between them"},
    {P_MINION_SHOT_SPEED,  {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.5)},    "minion shot speed"},
    {P_MINION_SHOT_ANIM,   {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion shot pulse"},
    // attack 1: the swing, closing fans and rings
    {P_A1_END_TIMER,       {60,         60,         60,         60,         60},         "swing: end timer"},
    {P_A1_RADIUS,          {Px(96),     Px(96),     Px(96),     Px(96),     Px(96)},     "satellites fire from this far out"},
    {P_A1_LENGTH,          {150,        180,        210,        180,        210},        "swing: frames of firing"},
    {P_A1_RING_AFTER,      {40,         30,         20,         30,         30},         "rings only after this frame"},
    {P_A1_RING_PERIOD,     {60,         45,         36,         50,         40},         "frames between rings of 64"},
    {P_A1_FAN_PERIOD,      {40,         30,         24,         32,         30},         "frames between pairs of fans"},
    {P_A1_RING_SPEED,      {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.5),    Px(1.25)},   "ring shot speed"},
    {P_A1_RING_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "ring shot spin"},
    {P_A1_FAN_SPEED,       {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "fan shot speed"},
    // attack 2: rain
    {P_A2_END_TIMER,       {60,         60,         60,         60,         60},         "rain: end timer"},
    {P_A2_START,           {40,         30,         20,         30,         30},         "rain: pause before the first drops"},
    {P_A2_LENGTH,          {180,        240,        300,        240,        300},        "rain: frames"},
    {P_A2_PERIOD,          {14,         10,         8,          12,         8},          "frames between volleys of drops"},
    {P_A2_DROPS,           {1,          2,          2,          2,          3},          "drops per volley"},
    {P_A2_SPEED,           {Px(1.75),   Px(2.0),    Px(2.5),    Px(2.0),    Px(1.75)},   "mean drop speed"},
    {P_A2_SPEED_SPREAD,    {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.75),   Px(0.5)},    "drop speeds this far either side"},
    // attack 4: spray about the marker
    {P_A4_END_TIMER,       {60,         60,         60,         60,         60},         "spray: end timer"},
    {P_A4_START,           {40,         30,         20,         30,         30},         "spray: pause before the first volley"},
    {P_A4_LENGTH,          {150,        180,        210,        180,        210},        "spray: frames"},
    {P_A4_PERIOD,          {16,         12,         10,         14,         10},         "frames between volleys"},
    {P_A4_SHOTS,           {3,          4,          5,          4,          5},          "shots per volley"},
    {P_A4_SPEED,           {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.5)},    "spray shot speed"},
    // attack 8: turning rings
    {P_A8_END_TIMER,       {60,         60,         60,         60,         60},         "rings: end timer"},
    {P_A8_START,           {40,         30,         20,         30,         30},         "rings: pause before the first"},
    {P_A8_PERIOD,          {50,         40,         32,         45,         32},         "frames between rings of 64"},
    {P_A8_LENGTH,          {160,        200,        240,        200,        240},        "rings: frames"},
    {P_A8_SPEED,           {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.5),    Px(1.25)},   "ring shot speed"},
    {P_A8_ANIM,            {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "ring shot spin"},
    // attack 16: spark burst and streams
    {P_A16_END_TIMER,      {60,         60,         60,         60,         60},         "streams: end timer"},
    {P_A16_START,          {60,         60,         50,         60,         60},         "streams begin after the burst"},
    {P_A16_LENGTH,         {100,        120,        150,        120,        120},        "streams: frames"},
    {P_A16_PERIOD,         {10,         8,          6,          8,          8},          "frames between firings"},
    {P_A16_SPREAD_AFTER,   {60,         60,         50,         60,         60},         "the streams turn apart after this frame"},
    {P_A16_SPREAD,         {64,         64,         64,         64,         64},         "first angle either side of the aim"},
    {P_A16_SPREAD_MAX,     {768,        768,        1024,       768,        768},        "widest angle either side"},
    {P_A16_SPREAD_STEP,    {3,          4,          5,          4,          4},          "their turn per frame"},
    {P_A16_SPEED,          {Px(10.0),   Px(10.0),   Px(10.0),   Px(10.0),   Px(10.0)},   "stream shot speed (above 7)"},
    {P_A16_CHIP_SPEED,     {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "a bombed stream shot's chip speed"},
    {P_A16_CHIP_RANGE,     {512,        512,        512,        512,        512},        "and the range of its direction"},
    {P_A16_BURST,          {30,         30,         25,         30,         30},         "the spark burst's frame"},
    // attack 32: six phases
    {P_A32_END_TIMER,      {60,         60,         60,         60,         60},         "phases: end timer"},
    {P_A32_WAIT,           {40,         30,         20,         30,         30},         "phases: pause before the fans"},
    {P_A32_FAN_PERIOD,     {16,         12,         10,         14,         10},         "frames between fans"},
    {P_A32_FANS,           {5,          6,          8,          6,          8},          "fans of 8 and 9 in turn"},
    {P_A32_PAUSE,          {40,         30,         20,         30,         30},         "pause before the volleys"},
    {P_A32_VOLLEY_LENGTH,  {80,         90,         120,        90,         120},        "frames of volleys"},
    {P_A32_VOLLEY_PERIOD,  {40,         30,         24,         30,         24},         "frames between volleys of eight"},
    {P_A32_SINGLE_LENGTH,  {80,         90,         120,        90,         120},        "frames of aimed single shots"},
    {P_A32_SINGLE_PERIOD,  {20,         15,         10,         15,         12},         "frames between them"},
    {P_A32_ORB_PERIOD,     {30,         20,         15,         20,         15},         "frames between aimed orbs"},
    {P_A32_ORB_LENGTH,     {60,         80,         100,        80,         100},        "frames of orbs"},
    {P_A32_FAN_SPEED,      {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(1.5)},    "fan shot speed"},
    {P_A32_FAN_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "fan shot pulse"},
    {P_A32_ORB_SPEED,      {Px(1.5),    Px(1.75),   Px(2.25),   Px(1.75),   Px(1.5)},    "aimed orb speed"},
    {P_A32_ORB_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "aimed orb spin"},
    // attack 64: fixed rings and satellite volleys
    {P_A64_END_TIMER,      {60,         60,         60,         60,         60},         "rings and volleys: end timer"},
    {P_A64_START,          {40,         30,         20,         30,         30},         "rings after this frame"},
    {P_A64_VOLLEY_START,   {70,         60,         40,         60,         60},         "volleys after this frame"},
    {P_A64_LENGTH,         {150,        180,        210,        180,        210},        "rings and volleys: frames"},
    {P_A64_RING_PERIOD,    {50,         40,         32,         45,         32},         "frames between rings of 32"},
    {P_A64_VOLLEY_PERIOD,  {40,         30,         24,         32,         24},         "frames between pairs of volleys"},
    {P_A64_SPEED,          {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.5),    Px(1.25)},   "ring shot speed"},
};
// clang-format on

} // namespace

// Picks one value per row of kTable, so the result is a flat block read by the P_ indices: the
// NORMAL column holds 420 at P_IDLE_LIMIT and 32 at P_ORBIT_SPIN. Both functions below come
// through here, so the values that are checked and the values that are handed out have the same
// source.
std::vector<int32_t> Vt110Params(int column) {
    // P_FIELDS gives the length of the block, so a new field needs its index in the enum and its
    // row in kTable together.
    return ParamColumn(kTable, P_FIELDS, column);
}

// Turns the choice of difficulty or mission into a column, then reads that column. Only two
// missions have columns of their own here; the choice for other arguments is left to
// ParamColumnFor.
std::vector<int32_t> Vt110ParamValues(int difficulty, int missionIndex) {
    // The pairs match a mission's index, not its number, to a column: index 44 takes M10 and index
    // 61 takes M28. If the missions are reordered, these two numbers must follow.
    return Vt110Params(ParamColumnFor(difficulty, missionIndex, {{44, VT110_M10}, {61, VT110_M28}}));
}

// Checks one column against the rules that the firing code and fair play rely on. The checks run
// from start to end with no early return, so one call can report several faults in a column.
// Because later checks still run on values that have already failed, they only compare, add and
// multiply, and never divide by a parameter.
std::vector<std::string> Vt110ParamProblems(int column) {
    // p holds the column's values, read as p(index), and also gathers the messages of the checks
    // that fail.
    ParamProblems p(Vt110Params(column));
    // The condition states what must be true, and the text describes the fault when it is not.
    auto need = [&](bool holds, const char* what) { p.Need(holds, what); };
    // Animation steps are 16.16 fixed point, so the cell count is shifted by 16 before comparing.
    // Both ends are excluded: a step of 0 would freeze the animation, and a step as long as the
    // whole set would jump over it in one frame. With 8 cells the limit is 524288, and Px(0.125),
    // which is 8192, lies well inside.
    auto within = [&](int index, int cells) { return p(index) > 0 && p(index) < (cells << 16); };
    // The limit is counted in frames, so 120 is two seconds at 60 per second. The shortest in the
    // table is HARD with 300, or five seconds.
    need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // Each step is measured against the cell set it plays over. The rings of attack 1 use
    // RING_CELLS while those of attack 8 use SHOT_CELLS, so the two spins have separate limits
    // even though the table gives them equal values. One message covers all seven steps and does
    // not say which failed.
    need(within(P_BOSS_ANIM, ANIM_CELLS) && within(P_MINION_ANIM, ANIM_CELLS) &&
             within(P_A1_RING_ANIM, RING_CELLS) && within(P_MINION_SHOT_ANIM, SHOT_CELLS) &&
             within(P_A8_ANIM, SHOT_CELLS) && within(P_A32_FAN_ANIM, SHOT_CELLS) &&
             within(P_A32_ORB_ANIM, SHOT_CELLS),
         "an animation step out of its cells");
    // The smallest value allowed is one raw unit, 1/65536 of a cell per frame, so this rules out
    // only a step that stands still or runs backwards. It sets no upper limit, unlike the steps
    // above.
    need(p(P_AFTERIMAGE_ANIM) >= 1, "afterimages must fade");
    // These must be 1 or more before the comparisons below mean anything: a period of 0 would pass
    // a test such as period < length, yet cannot serve as a divisor. The last two entries are
    // bounds of random draws, not times, and a draw needs a range of at least 1.
    p.NeedPositive({P_ORBIT_SPIN,        P_AFTERIMAGE_PERIOD, P_MINION_SHOT_GAP, P_A1_LENGTH,
                    P_A1_RING_PERIOD,    P_A1_FAN_PERIOD,     P_A2_LENGTH,       P_A2_PERIOD,
                    P_A4_LENGTH,         P_A4_PERIOD,         P_A8_LENGTH,       P_A8_PERIOD,
                    P_A16_LENGTH,        P_A16_PERIOD,        P_A32_FAN_PERIOD,  P_A32_FANS,
                    P_A32_VOLLEY_PERIOD, P_A32_SINGLE_PERIOD, P_A32_ORB_PERIOD,  P_A64_LENGTH,
                    P_A64_RING_PERIOD,   P_A64_VOLLEY_PERIOD, P_A2_SPEED_SPREAD, P_A16_CHIP_RANGE},
                   "a length, period or random bound below 1");
    // One end timer for each of the seven attacks, 1 to 64 in powers of two. A new attack needs
    // its timer added here as well as its row in the table.
    p.NeedPositive({P_A1_END_TIMER, P_A2_END_TIMER, P_A4_END_TIMER, P_A8_END_TIMER, P_A16_END_TIMER,
                    P_A32_END_TIMER, P_A64_END_TIMER},
                   "an end timer below 1");
    // The minions' bursts fall inside their fire state (t <= 119).
    need(p(P_MINION_SHOTS) >= 1 && p(P_MINION_SHOTS) * p(P_MINION_SHOT_GAP) + 30 <= 119,
         "minions: a burst longer than the fire state");
    // Every attack fires before it ends.
    need(p(P_A1_RING_AFTER) + p(P_A1_RING_PERIOD) < p(P_A1_LENGTH) && p(P_A1_FAN_PERIOD) <= p(P_A1_LENGTH),
         "swing: it ends before it fires");
    // Equal radii fail too, since the satellites would then have no way to travel. All columns
    // move them from 48 out to 96 pixels.
    need(p(P_A1_RADIUS) > p(P_ORBIT_RADIUS), "swing: the satellites must move out");
    // The period must be strictly shorter than the rain, so that at least one volley falls due
    // inside it: NORMAL has 10 against 240. A volley is held to 1 to 64 drops, and M28 has the
    // most with 3.
    need(p(P_A2_PERIOD) < p(P_A2_LENGTH) && p(P_A2_DROPS) >= 1 && p(P_A2_DROPS) <= 64, "rain: no drops");
    // A drop's speed lies up to the spread either side of the mean, so the slowest is the mean
    // less the spread. NORMAL gives 2.0 - 0.75 = 1.25 pixels per frame. Were the two equal, a drop
    // could hang in the air, so the mean must be strictly greater.
    need(p(P_A2_SPEED) > p(P_A2_SPEED_SPREAD), "rain: a drop must fall");
    // The same rule as the rain's: a period shorter than the attack and 1 to 64 shots per volley.
    // HARD has 10 against 210, with 5 shots.
    need(p(P_A4_PERIOD) < p(P_A4_LENGTH) && p(P_A4_SHOTS) >= 1 && p(P_A4_SHOTS) <= 64, "spray: no shots");
    // EASY comes nearest the limit, with 50 against 160, which still leaves room for three
    // periods.
    need(p(P_A8_PERIOD) < p(P_A8_LENGTH), "rings: none is fired");
    // 0x70000 is 7 in 16.16 fixed point, and exactly 7 fails. The table's Px(10.0) is 0xA0000, so
    // the streams can be slowed, but not to 7 or below.
    need(p(P_A16_SPEED) > 0x70000, "streams: the firing loop needs a speed above 7 pixels");
    // The burst may come at any frame from 0 up to the end of the streams, which is the start plus
    // the length: in NORMAL 30 is below 60 + 120 = 180. It need not come before the streams,
    // although all columns place it there.
    need(p(P_A16_PERIOD) < p(P_A16_LENGTH) && p(P_A16_BURST) >= 0 &&
             p(P_A16_BURST) < p(P_A16_START) + p(P_A16_LENGTH),
         "streams: no burst or no firing");
    // The angle starts at P_A16_SPREAD and may grow by the step up to the maximum. A step of 0 or
    // a maximum equal to the start is allowed and keeps the spread fixed. In NORMAL, going from 64
    // to 768 at 4 per frame takes 176 frames, longer than the 120 frames of streams.
    need(p(P_A16_SPREAD) >= 0 && p(P_A16_SPREAD_MAX) >= p(P_A16_SPREAD) && p(P_A16_SPREAD_STEP) >= 0,
         "streams: the spread must widen");
    // These are the five phases of attack 32 that are timed by a length. The sixth, the fans, is
    // measured by count and period instead, and both of those are checked above. In NORMAL the
    // phases come to about 30 + 6 * 12 + 30 + 90 + 90 + 80 = 392 frames.
    for (int index : {P_A32_WAIT, P_A32_PAUSE, P_A32_VOLLEY_LENGTH, P_A32_SINGLE_LENGTH, P_A32_ORB_LENGTH}) {
        // The message does not carry the index, so a failure here means looking through all five
        // rows.
        need(p(index) >= 1, "phases: a phase that never ends");
    }
    // The rings are compared with the length alone, but the volleys with the start plus the
    // length, because their start is counted from the beginning of the attack. In NORMAL that is
    // 40 < 180 for the rings and 60 < 30 + 180 = 210 for the volleys.
    need(p(P_A64_RING_PERIOD) < p(P_A64_LENGTH) && p(P_A64_VOLLEY_START) < p(P_A64_START) + p(P_A64_LENGTH),
         "rings and volleys: they end before they fire");
    // The rain and the streams are absent because their speeds already meet stricter rules above.
    // A new kind of shot with its own speed should join this list.
    for (int index : {P_MINION_SHOT_SPEED, P_A1_RING_SPEED, P_A1_FAN_SPEED, P_A4_SPEED, P_A8_SPEED,
                      P_A32_FAN_SPEED, P_A32_ORB_SPEED, P_A64_SPEED}) {
        // A negative speed fails as well as 0, since it would send the shot backwards.
        need(p(index) > 0, "a shot that stands still");
    }
    // Nothing is corrected here: the list only reports, and the column stays as the table has it.
    return p.List();
}

} // namespace forge
