// The drum serpent's parameter table. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds are pixels per frame and angles steps of 4096 per turn.
//
// NORMAL is meant to be cleared by a player who watches the tail: every attack starts from it and the
// tail turns toward the marker before a beam. EASY gives longer warnings, slower and fewer bullets and
// more time between attacks; HARD the reverse. M02 (graze 300 bullets) keeps many slow bullets in the air
// with short pauses; M13 (take 80% with the drums inside) is calm, so the player can work round the body.
#include "tools/forge/params_vt010.h"

#include "bosses/boss_frame.h"
#include "bosses/vt010.h"
#include "play/mission.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt010;

using Row = ParamRow<VT010_COLUMNS>; // EASY, NORMAL, HARD, M02, M13

// clang-format off
const Row kTable[] = {
    // index               EASY       NORMAL     HARD       M02        M13
    {P_ATTACK_MASK,        {0,         0,         0,         0,         0},         "attacks chosen at random"},
    {P_MINIONS,            {3,         4,         6,         6,         3},         "field minions"},
    {P_HEAD_ANIM,          {Px(0.125), Px(0.125), Px(0.125), Px(0.125), Px(0.125)}, "head animation: a 7-frame cycle in 56 frames"},
    {P_TAIL_ANIM,          {Px(0.1875),Px(0.1875),Px(0.1875),Px(0.1875),Px(0.1875)},"tail sway"},
    {P_IDLE_LIMIT,         {660,       480,       330,       240,       600},       "longest wander between attacks"},
    {P_AIM_PERIOD,         {8,         8,         8,         8,         8},         "beam attacks re-aim every 8 frames"},
    {P_AIM_TURN,           {12,        16,        24,        16,        12},        "tail turn per frame while aiming"},
    {P_MINION_ANIM,        {Px(0.125), Px(0.125), Px(0.125), Px(0.125), Px(0.125)}, "minion steps"},
    {P_MINION_SPEED,       {Px(0.5),   Px(0.75),  Px(1.0),   Px(0.75),  Px(0.5)},   "minion walking speed"},
    {P_HOLD_INTERVAL,      {24,        16,        12,        12,        24},        "held minions fire one after another this far apart"},
    {P_MINION_SHOT_SPEED,  {Px(1.5),   Px(2.0),   Px(2.5),   Px(1.5),   Px(1.5)},   "minion shot speed"},
    {P_MINION_SHOT_ANIM,   {Px(0.25),  Px(0.25),  Px(0.25),  Px(0.25),  Px(0.25)},  "minion shot pulse"},
    {P_FAN_LENGTH,         {240,       240,       240,       270,       210},       "fan attack length"},
    {P_A2_END,             {210,       200,       190,       200,       210},       "beam and side pairs: end frame"},
    {P_A2_BEAM,            {100,       90,        80,        90,        100},       "beam and side pairs: beam frame"},
    {P_A2_PAIRS,           {120,       110,       100,       110,       120},       "beam and side pairs: first pair"},
    {P_A2_END_TIMER,       {90,        90,        90,        90,        90},        "beam and side pairs: end timer"},
    {P_A2_OUTER_DELAY,     {20,        20,        16,        20,        20},        "outer pair after the inner one"},
    {P_A0_END,             {210,       200,       190,       200,       210},       "beam and homing: end frame"},
    {P_A0_BEAM,            {100,       90,        80,        90,        100},       "beam and homing: beam frame"},
    {P_A0_VOLLEY,          {130,       120,       110,       120,       130},       "beam and homing: first volley"},
    {P_A0_END_TIMER,       {120,       120,       120,       120,       120},       "beam and homing: end timer"},
    {P_FAN_SPEED,          {Px(1.5),   Px(2.0),   Px(2.5),   Px(1.5),   Px(1.5)},   "fan shot speed"},
    {P_FAN_START,          {20,        20,        20,        20,        20},        "fan volleys start after"},
    {P_FAN_WINDOW,         {200,       200,       200,       230,       170},       "fan volleys window"},
    {P_FAN_PERIOD,         {40,        30,        20,        20,        40},        "frames between fan volleys"},
    {P_ACCEL_SPEED,        {Px(0.5),   Px(0.5),   Px(0.5),   Px(0.5),   Px(0.5)},   "accelerating shot start speed"},
    {P_ACCEL_AGE,          {30,        30,        30,        30,        30},        "age at which it speeds up harder"},
    {P_ACCEL_EARLY,        {Px(0.01),  Px(0.015), Px(0.02),  Px(0.01),  Px(0.01)},  "acceleration before that age"},
    {P_ACCEL_LATE,         {Px(0.05),  Px(0.07),  Px(0.1),   Px(0.05),  Px(0.05)},  "acceleration after it"},
    {P_ACCEL_TOP,          {Px(3.0),   Px(4.0),   Px(5.0),   Px(3.0),   Px(3.0)},   "top speed"},
    {P_SIDE_START,         {20,        20,        20,        20,        20},        "side shots start after"},
    {P_SIDE_WINDOW,        {200,       200,       200,       230,       170},       "side shots window"},
    {P_SIDE_PERIOD,        {40,        30,        24,        24,        40},        "side shot period; beam attack's pair repeat"},
    {P_SIDE_OUTER_DELAY,   {20,        15,        12,        12,        20},        "outer side pair within the period"},
    {P_BEAM_SEGMENT,       {Px(16),    Px(16),    Px(16),    Px(16),    Px(16)},    "beam segment length"},
    {P_BEAM_HEAD_STEPS,    {1,         1,         1,         1,         1},         "beam head: one segment per frame"},
    {P_BEAM_HOLD,          {12,        20,        28,        20,        12},        "beam length in segments, about"},
    {P_HOMING_SPEED,       {Px(1.5),   Px(2.0),   Px(2.25),  Px(1.5),   Px(1.5)},   "homing shot speed"},
    {P_HOMING_TURNS,       {20,        30,        40,        30,        20},        "homing corrections"},
    {P_HOMING_STEP,        {12,        16,        24,        12,        12},        "homing turn per correction"},
    {P_HOMING_START,       {30,        30,        30,        30,        30},        "fan attack: homing volleys start after"},
    {P_HOMING_WINDOW,      {180,       180,       180,       210,       150},       "homing volleys window"},
    {P_HOMING_PERIOD,      {60,        45,        30,        30,        60},        "homing volley period; beam attack's second volley"},
    {P_DRUM_CREDIT,        {200,       200,       240,       200,       200},       "drum attack credited, boss released"},
    {P_DRUM_COUNT,         {3,         4,         6,         4,         3},         "jumping drums"},
    {P_DRUM_LAUNCH,        {30,        30,        30,        30,        30},        "drums launch after"},
    {P_DRUM_PERIOD,        {50,        40,        30,        40,        50},        "frames between launches"},
    {P_DRUM_SPREAD,        {64,        48,        32,        64,        64},        "landing spread around the marker (pixels)"},
    {P_DRUM_RISE,          {30,        30,        30,        30,        30},        "drum rise"},
    {P_DRUM_FLIGHT,        {30,        30,        30,        30,        30},        "drum flight"},
    {P_DRUM_HOVER,         {50,        40,        30,        40,        50},        "drum hovers over its landing mark"},
    {P_DRUM_FALL,          {60,        60,        60,        60,        60},        "fall: 120 pixels at 2 per frame"},
    {P_DRUM_LIFE,          {80,        80,        80,        80,        80},        "drum gone after its fall began"},
    {P_DRUM_SCALE,         {Px(0.75),  Px(0.75),  Px(0.75),  Px(0.75),  Px(0.75)},  "drum scale before its first frame"},
    {P_IMPACT_LIFE,        {32,        40,        48,        40,        32},        "impact ring life"},
    {P_RING_RELEASE,       {240,       240,       240,       240,       240},       "mines burst one per frame after"},
    {P_RING_MADE,          {30,        30,        30,        30,        30},        "ring made"},
    {P_RING_END_TIMER,     {60,        60,        60,        60,        60},        "ring attack end timer"},
    {P_RING_BRAKE,         {Px(0.9375),Px(0.9375),Px(0.9375),Px(0.9375),Px(0.9375)},"ring shot braking per frame"},
    {P_RING_STOP_AGE,      {300,       300,       300,       300,       300},       "ring shots stop while younger than"},
    {P_RING_STOP_SPEED,    {Px(0.125), Px(0.125), Px(0.125), Px(0.125), Px(0.125)}, "below this speed"},
    {P_RING_MINE_AGE,      {60,        60,        60,        60,        60},        "ring shot shows as a mine from"},
    {P_RING_BRAKE_AGE,     {30,        40,        60,        40,        30},        "ring shots brake after (reach)"},
    {P_BURST_ANIM,         {Px(1.0),   Px(1.0),   Px(1.0),   Px(1.0),   Px(1.0)},   "burst frames"},
    {P_BURST_HARM_FROM,    {Px(5),     Px(4),     Px(4),     Px(4),     Px(5)},     "burst hurts from frame"},
    {P_BURST_HARM_TO,      {Px(14),    Px(16),    Px(18),    Px(16),    Px(14)},    "to below frame"},
    {P_A6_WAIT,            {30,        30,        30,        30,        30},        "held volley: pause before aiming"},
    {P_A6_AIM_PERIOD,      {10,        10,        10,        10,        10},        "held volley: re-aim period"},
    {P_A6_AIM_TURN,        {16,        24,        32,        24,        16},        "held volley: tail turn per frame"},
    {P_A6_V_PERIOD,        {12,        10,        8,         8,         12},        "V volley: frames between pairs"},
    {P_A6_STREAM_PERIOD,   {8,         6,         5,         5,         8},         "streams: frames between pairs"},
    {P_A6_V_SPREAD,        {24,        24,        24,        24,        24},        "V pairs start this far across the aim"},
    {P_A6_STREAM_SPREAD,   {32,        32,        32,        32,        32},        "streams run this far either side"},
    {P_A6_LENGTH,          {240,       300,       360,       360,       240},       "held volley length"},
    {P_A6_END_TIMER,       {60,        60,        60,        60,        60},        "held volley end timer"},
    {P_A6_V_SPEED,         {Px(1.5),   Px(2.0),   Px(2.5),   Px(1.5),   Px(1.5)},   "V volley shot speed"},
    {P_STREAM_SPEED,       {Px(3.0),   Px(3.5),   Px(4.0),   Px(3.0),   Px(3.0)},   "stream shot speed"},
    {P_STREAM_ANIM,        {Px(0.5),   Px(0.5),   Px(0.5),   Px(0.5),   Px(0.5)},   "stream shot pulse"},
};
// clang-format on

constexpr int kMissionM02 = 40;
// This is compared with the stage ids that gaMissionOrder holds, not with a mission index or the
// 13 in its name. If the stage got another id, M13 would quietly fall back to the NORMAL column.
constexpr int kMissionM13 = 63;

} // namespace

// Builds a full block of P_FIELDS values by placing each row of kTable at its own index, so the
// order of the rows does not matter. An index without a row stays 0, and a column outside the
// table reads NORMAL.
std::vector<int32_t> Vt010Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

// Picks the column, with the mission deciding before the difficulty. The second argument is a
// stage id, or negative for an ordinary stage; a mission index passed here would be taken for a
// stage id and select the wrong column.
std::vector<int32_t> Vt010ParamValues(int difficulty, int missionStageId) {
    if (missionStageId == kMissionM02) {
        return Vt010Params(VT010_M02);
    }
    if (missionStageId == kMissionM13) {
        return Vt010Params(VT010_M13);
    }
    // The difficulty serves directly as the column number, so the first three columns must keep
    // the order of the difficulties. It counts only without a mission: difficulty 2 with stage id
    // -1 gives HARD, but with stage id 50 it gives NORMAL.
    if (missionStageId < 0 && difficulty >= VT010_EASY && difficulty <= VT010_HARD) {
        return Vt010Params(difficulty);
    }
    // Reached by any other mission of this unit, and by a difficulty out of range when there is no
    // mission.
    return Vt010Params(VT010_NORMAL);
}

// The form that kUnitParamValues calls. It translates the mission index into the stage id that
// Vt010ParamValues compares with. The range test comes first because the -1 of an ordinary stage
// would otherwise index before the start of gaMissionOrder; an index too high is likewise treated
// as no mission.
std::vector<int32_t> Vt010BlockValues(int difficulty, int missionIndex) {
    const int stageId = missionIndex >= 0 && missionIndex < MISSION_COUNT ? gaMissionOrder[missionIndex] : -1;
    return Vt010ParamValues(difficulty, stageId);
}

// Checks one column's values against each other and returns a message for each rule broken, or an
// empty list when all hold. A change to one number in the table can break a rule that involves
// several rows, so every column needs its own check.
std::vector<std::string> Vt010ParamProblems(const std::vector<int32_t>& v) {
    // Stops here on a short list, since ParamProblems reads a missing field as 0 and would report
    // many broken rules that only follow from the missing values. A longer list is accepted.
    if (v.size() < static_cast<size_t>(P_FIELDS)) {
        return {"fewer values than the unit reads"};
    }
    ParamProblems p(v);
    // P_HOMING_PERIOD also spaces the fan attack's homing volleys, so changing it there moves the
    // second volley here. In NORMAL the beam is at 90, the volleys at 120 and 120 + 45 = 165, and
    // the end at 200; a period of 80 would already fail, because the second volley must come
    // before the end frame.
    p.Need(p(P_A0_BEAM) < p(P_A0_VOLLEY) && p(P_A0_VOLLEY) + p(P_HOMING_PERIOD) < p(P_A0_END),
           "beam and homing: the beam, both volleys and the end must come in this order");
    // The sum is the frame of the last pair. In NORMAL the inner pair comes at 110 and its outer
    // pair at 130, then both repeat 30 frames later at 140 and 160, ahead of the end at 200.
    // P_SIDE_PERIOD is shared with the fan attack's side shots.
    p.Need(p(P_A2_BEAM) < p(P_A2_PAIRS) &&
               p(P_A2_PAIRS) + p(P_A2_OUTER_DELAY) + p(P_SIDE_PERIOD) < p(P_A2_END),
           "beam and side pairs: the beam, all four pairs and the end must come in this order");
    // Start and window together may equal the length: M02 has 20 + 230 = 250 within 270. A longer
    // window therefore needs a longer P_FAN_LENGTH too. The period must be shorter than the
    // window.
    p.Need(p(P_FAN_START) + p(P_FAN_WINDOW) <= p(P_FAN_LENGTH) && p(P_FAN_PERIOD) < p(P_FAN_WINDOW),
           "fan attack: its volleys must fall inside its length");
    // The product allows a whole period for every drum, including the last. HARD needs 30 + 6 * 30
    // = 210, which is why its credit is 240 where the other columns keep 200; NORMAL needs 30 + 4
    // * 40 = 190. Raising the count or the period usually means raising the credit.
    p.Need(p(P_DRUM_LAUNCH) + p(P_DRUM_COUNT) * p(P_DRUM_PERIOD) <= p(P_DRUM_CREDIT),
           "drums: every drum must be launched before the credit, or the attack ends without it");
    p.Need(p(P_DRUM_RISE) < 100, "drums: the rise must stay below 100 frames");
    // Both limits are strict: a life of 91 passes and 92 fails. The table has a fall of 60 and a
    // life of 80 in every column.
    p.Need(p(P_DRUM_FALL) < p(P_DRUM_LIFE) && p(P_DRUM_LIFE) < 92,
           "drums: the impact must come before the drum goes, while its scale is positive");
    p.Need(p(P_RING_MADE) < p(P_RING_RELEASE), "ring: the mines must exist before they are released");
    // Adds the two because the mine age runs from the making of the ring: 30 + 60 = 90, well
    // before the release at 240. With a mine age above 0 this is stricter than the rule before it.
    p.Need(p(P_RING_MINE_AGE) + p(P_RING_MADE) <= p(P_RING_RELEASE),
           "ring: the mines must show before bursting");
    // The frame numbers are 16.16 like the table's, so the limit must be written with Px; a plain
    // 21 would reject every column. The end is exclusive, which is why 21 itself is allowed. HARD
    // has the widest range, from 4 to below 18.
    p.Need(p(P_BURST_HARM_FROM) < p(P_BURST_HARM_TO) && p(P_BURST_HARM_TO) <= Px(21),
           "burst: its harmful frames must lie inside its 21 frames");
    // A top speed equal to the start speed passes, giving a shot that has no room to accelerate.
    p.Need(p(P_ACCEL_SPEED) > 0 && p(P_ACCEL_TOP) >= p(P_ACCEL_SPEED), "accelerating shot: top below start");
    // These are upper limits only; a count of 0 is not reported here.
    p.Need(p(P_MINIONS) <= MINION_CAPACITY && p(P_DRUM_COUNT) <= 64, "counts above the unit's capacity");
    // These fields must not be 0, which is also what a field has when its row is left out of
    // kTable, so the loop catches a forgotten row as well as a bad number. The message does not
    // name the field and is added once for each one that fails.
    for (int index : {P_AIM_PERIOD, P_HOLD_INTERVAL, P_FAN_PERIOD, P_SIDE_PERIOD, P_HOMING_PERIOD,
                      P_DRUM_PERIOD, P_A6_AIM_PERIOD, P_A6_AIM_TURN, P_A6_V_PERIOD, P_A6_STREAM_PERIOD,
                      P_BEAM_HEAD_STEPS, P_DRUM_FLIGHT, P_DRUM_HOVER, P_DRUM_FALL, P_DRUM_SPREAD}) {
        p.Need(p(index) >= 1, "a period, step or random bound below 1");
    }
    // Kept apart from the loop above only by its message; the test is the same, so a forgotten row
    // shows up here too.
    for (int index : {P_A0_END_TIMER, P_A2_END_TIMER, P_RING_END_TIMER, P_A6_END_TIMER, P_IDLE_LIMIT}) {
        p.Need(p(index) >= 1, "an end timer or the idle limit below 1");
    }
    return p.List();
}

} // namespace forge
