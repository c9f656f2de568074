// The segmented boss's parameter table. Each row is one index of the block with its value per column and
// what it does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL keeps the body slow and the options late enough that the first minute is learnt on the head and
// body alone. EASY has fewer minions, slower shots and later options; HARD more and faster of each. M01 and
// M07 are NORMAL with a calmer field of minions, as their goals ask for long work near the body.
#include "tools/forge/params_vt040.h"

#include "bosses/boss_frame.h"
#include "bosses/vt040.h"
#include "bosses/vt040_unit.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt040;

using Row = ParamRow<VT040_COLUMNS>; // EASY, NORMAL, HARD, M01, M07

// clang-format off
const Row kTable[] = {
    // index              EASY        NORMAL      HARD        M01         M07
    {P_ATTACK_MASK,       {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_MINIONS,           {3,          4,          6,          3,          3},          "minions"},
    {P_HEAD_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "head cycle of 4 cells in 32 frames"},
    {P_BODY_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "body cycle of 9 steps in 72 frames"},
    {P_IDLE_LIMIT,        {600,        420,        300,        480,        480},        "longest wander between attacks"},
    {P_SATELLITE_SPIN,    {24,         32,         40,         24,         24},         "satellite spin per frame"},
    {P_SATELLITE_RADIUS,  {28,         28,         32,         28,         28},         "satellite orbit radius (pixels)"},
    {P_MINION_SHOT_SPEED, {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(1.5)},    "minion shot speed"},
    {P_MINION_SHOT_ANIM,  {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion shot pulse"},
    // the pairs that come with every volley attack
    {P_PAIR_LAST,          {180,        180,        180,        180,        180},              "pairs: last frame"},
    {P_PAIR_PERIOD,        {50,         40,         30,         40,         40},               "pairs: frames between volleys"},
    {P_PAIR_FIRST,         {20,         20,         20,         20,         20},               "pairs: frames before the first"},
    {P_PAIR_SHOT_SPEED,    {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(2.0)},          "pair shot speed"},
    // attack 0: fans of nine from the head and every body point
    {P_A0_LAST,            {200,        200,        200,        200,        200},              "fans: last frame"},
    {P_A0_FIRST,           {30,         30,         30,         30,         30},               "fans: frames before the first"},
    {P_A0_PERIOD,          {80,         60,         45,         60,         60},               "fans: frames between fans"},
    {P_A0_END,             {60,         60,         60,         60,         60},               "fans: end timer"},
    {P_FAN_SHOT_SPEED,     {Px(1.5),    Px(1.75),   Px(2.25),   Px(1.75),   Px(1.75)},         "fan shot speed"},
    // attack 1: wheels (their pictures are ready by frame 10)
    {P_A1_LAST,            {200,        200,        200,        200,        200},              "wheels: last frame"},
    {P_A1_FIRST,           {20,         20,         20,         20,         20},               "wheels: frames before the first"},
    {P_A1_PERIOD,          {80,         60,         45,         60,         60},               "wheels: frames between volleys"},
    {P_A1_END,             {60,         60,         60,         60,         60},               "wheels: end timer"},
    {P_WHEEL_SPEED,        {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5),    Px(1.5)},          "wheel speed"},
    // attack 2: emitters that leave trails of blobs
    {P_A2_LAST,            {240,        240,        240,        240,        240},              "blob trails: last frame"},
    {P_A2_FIRE,            {30,         30,         30,         30,         30},               "blob trails: the frame they are fired"},
    {P_A2_END,             {90,         90,         90,         90,         90},               "blob trails: end timer"},
    {P_EMITTER_SPEED,      {Px(2.5),    Px(3.0),    Px(3.5),    Px(3.0),    Px(3.0)},          "emitter speed"},
    {P_BLOB_ANIM,          {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},        "blobs age through 16 cells in 128 frames"},
    {P_BLOB_HARMLESS,      {Px(10),     Px(12),     Px(14),     Px(12),     Px(12)},           "blobs harmless from this age"},
    // attack 3: the beam (it hurts from its 14th frame of widening)
    {P_A3_BEAM,            {100,        120,        150,        120,        120},              "beam: frames of the beam"},
    {P_A3_END,             {30,         30,         30,         30,         30},               "beam: end timer"},
    {P_A3_AIM,             {75,         60,         45,         60,         60},               "beam: aiming frames"},
    {P_A3_TURN,            {12,         16,         24,         16,         16},               "beam: head turn per frame while aiming"},
    {P_A3_WIDEN,           {20,         20,         20,         20,         20},               "beam: frame it starts to widen"},
    {P_A3_CHARGE,          {60,         40,         30,         40,         40},               "beam: charging frames"},
    // attack 5: two serpents
    {P_A5_SPARKS,          {30,         30,         30,         30,         30},               "serpents: sparks, and the end timer"},
    {P_A5_SECOND,          {90,         90,         90,         90,         90},               "serpents: frame of the second"},
    {P_A5_TURN,            {16,         24,         32,         24,         24},               "serpents: head turn per frame"},
    {P_A5_BACK,            {120,        120,        120,        120,        120},              "serpents: frame the head turns back"},
    {P_A5_LAST,            {300,        300,        300,        300,        300},              "serpents: last frame"},
    {P_SERPENT_SPACING,    {9,          9,          9,          9,          9},                "serpent: ring entries between pieces"},
    {P_SERPENT_SPEED,      {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.5),    Px(2.5)},          "serpent speed"},
    {P_SERPENT_HOMING,     {180,        240,        300,        240,        240},              "serpent: frames of homing"},
    {P_SERPENT_TURN,       {12,         16,         24,         16,         16},               "serpent: turn per frame"},
    {P_SERPENT_REAIM,      {30,         30,         20,         30,         30},               "serpent: frames between re-aims"},
    {P_OPTION_FRAME,      {1800,       1200,       900,        1200,       1200},       "first half: both options arrive"},
    {P_OPTION_FRAME_1,    {900,        600,        420,        600,        600},        "second half: option 1 arrives"},
    {P_OPTION_FRAME_2,    {1800,       1200,       900,        1200,       1200},       "option 2"},
    {P_OPTION_FRAME_3,    {2700,       1800,       1380,       1800,       1800},       "option 3"},
    {P_OPTION_FRAME_4,    {3600,       2400,       1860,       2400,       2400},       "option 4"},
    {P_OPTION_TOP_SPEED,  {Px(3.0),    Px(3.0),    Px(3.5),    Px(3.0),    Px(3.0)},    "option top speed"},
    {P_OPTION_LOW_SPEED,  {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "option lowest speed near its slot"},
    {P_OPTION_BRAKE,      {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "option braking per frame"},
    {P_OPTION_ACCEL,      {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "option acceleration per frame"},
    {P_OPTION_TURN,       {64,         64,         80,         64,         64},         "option turn per frame"},
    {P_OPTION_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "option cycle of 8 cells"},
    // attack 6: the formation
    {P_A6_WAIT,            {30,         30,         30,         30,         30},               "formation: wait"},
    {P_A6_LENGTH,          {300,        300,        300,        300,        300},              "formation: length"},
    {P_A6_END,             {60,         60,         60,         60,         60},               "formation: end timer"},
    {P_A6_RING_PERIOD,     {120,        90,         60,         90,         90},               "formation: frames between rings"},
    {P_A6_WARP_PERIOD,     {45,         30,         20,         30,         30},               "formation: frames between warp shots"},
    {P_HOLD_PERIOD,       {40,         30,         20,         40,         40},         "held minions: frames between their shots"},
    {P_WARP_SPEED,         {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0),    Px(2.0)},          "warp shot speed"},
    {P_WARP_ANIM,          {Px(0.25),   Px(0.25),   Px(0.3125), Px(0.25),   Px(0.25)},         "warp shot appears in 52 frames"},
    {P_RING_SHOT_SPEED,   {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(1.5)},    "ring shot speed"},
    {P_RING_SHOT_ANIM,    {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "ring shot cycle of 4 cells"},
    // the second half's bursting pairs
    {P_BURST_SPEED,        {Px(3.5),    Px(4.0),    Px(4.5),    Px(4.0),    Px(4.0)},          "burst shot start speed"},
    {P_BURST_KEEP,         {248,        248,        248,        248,        248},              "burst shot keeps 248/256 of its speed"},
    {P_BURST_RANGE,        {Px(160),    Px(160),    Px(160),    Px(160),    Px(160)},          "burst shot range"},
    {P_BURST_SLOWEST,      {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},          "burst shot bursts below this speed"},
    {P_BURST_ANIM,         {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},          "burst of 19 frames in 38"},
    // attack 4: the segments hunt and come back
    {P_A4_STAGGER,         {12,         10,         8,          10,         10},               "segments: stagger"},
    {P_A4_CHARGE,          {60,         60,         60,         60,         60},               "segments: charging frames"},
    {P_A4_HUNT,            {150,        180,        210,        180,        180},              "segments: hunting frames"},
    {P_A4_ANIM,            {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},         "segment cycle of 8 cells"},
    {P_A4_START_SPEED,     {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},          "segment start speed"},
    {P_A4_LAUNCH,          {20,         20,         20,         20,         20},               "segments: launch delay"},
    {P_A4_REAIM,           {30,         20,         15,         20,         20},               "segments: frames between re-aims"},
    {P_A4_HUNT_TURN,       {24,         32,         40,         32,         32},               "segments: turn while hunting"},
    {P_A4_RETURN_TURN,     {256,        256,        256,        256,        256},              "segments: turn while returning"},
    {P_A4_TOP_SPEED,       {Px(2.5),    Px(3.0),    Px(3.5),    Px(3.0),    Px(3.0)},          "segment top speed"},
    {P_A4_LOW_SPEED,       {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},          "segment lowest speed"},
    {P_A4_BRAKE,           {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},        "segment braking per frame"},
    {P_A4_ACCEL,           {Px(0.0625), Px(0.0625), Px(0.0625), Px(0.0625), Px(0.0625)},       "segment acceleration per frame"},
    {P_PUFF_ANIM,          {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},        "puffs fade in 40 frames"},
    {P_PUFF_HURTS,         {16,         20,         24,         20,         20},               "puffs hurt while this young"},
};
// clang-format on

} // namespace

// Both the values handed to the boss and the rule check read their block through here, so the
// rules are tested on the same numbers the fight uses. The column is a VT040_ constant and not a
// difficulty or a mission number; turning those into a column is left to Vt040ParamValues.
std::vector<int32_t> Vt040Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

// Works in two steps: the difficulty and mission are first turned into a column, then that column
// is read like any other. No value is changed on the way, so a mission's tuning stands entirely in
// its own column of the table.
std::vector<int32_t> Vt040ParamValues(int difficulty, int missionIndex) {
    // The pairs tie 37 to the M01 column and 48 to M07, which hold equal values. They differ from
    // NORMAL in six rows: 3 minions for 4, an idle limit of 480 for 420, a satellite spin of 24
    // for 32, a hold period of 40 for 30, and minion and ring shots at 1.5 for 2.0. A further
    // mission column needs its own pair here.
    return Vt040Params(ParamColumnFor(difficulty, missionIndex, {{37, VT040_M01}, {48, VT040_M07}}));
}

// Tests one column at a time, so a change to a row calls for a run on each of the five columns.
// The rules only compare, add and multiply; none divides by a parameter, so a zero ends up as a
// message and cannot break the check itself.
std::vector<std::string> Vt040ParamProblems(int column) {
    ParamProblems p(Vt040Params(column));
    // The upper bound comes from the boss's own constant, so raising a minion count in the table
    // may also need a larger capacity there. The highest count in the table is HARD's 6.
    p.Need(p(P_MINIONS) >= 1 && p(P_MINIONS) <= MINION_CAPACITY,
           "minions: at least one, at most the boss holds");
    // At 60 frames per second 120 frames are the two seconds. The shortest limit in the table is
    // HARD's 300, which is five seconds.
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // Steps are fixed point with 16 fraction bits, so 4 << 16 is the whole loop of 4 cells. A step
    // of 0 would freeze the picture, and a step of a full loop would land on the same cell again,
    // hence the strict bound. Px(0.125) is 8192, and 262144 / 8192 gives the 32 frames named in
    // the table.
    p.Need(p(P_HEAD_ANIM) > 0 && p(P_HEAD_ANIM) < (4 << 16), "head: step out of its 4 cells");
    // The same rule with a loop of 9: 9 / 0.125 is 72 frames for a full cycle.
    p.Need(p(P_BODY_ANIM) > 0 && p(P_BODY_ANIM) < (9 << 16), "body: step out of its 9 steps");
    // The pulse loops over 3 cells, so the table's step of 0.25 runs through it in 12 frames.
    p.Need(p(P_MINION_SHOT_ANIM) > 0 && p(P_MINION_SHOT_ANIM) < (3 << 16),
           "minion shot: step out of its cells");
    // Eight cells at 0.25 per frame make a cycle of 32 frames.
    p.Need(p(P_OPTION_ANIM) > 0 && p(P_OPTION_ANIM) < (8 << 16), "option: step out of its 8 cells");
    // Four cells at 0.25 per frame make a cycle of 16 frames.
    p.Need(p(P_RING_SHOT_ANIM) > 0 && p(P_RING_SHOT_ANIM) < (4 << 16), "ring shot: step out of its cells");
    // A speed of 0 would leave a shot standing where it was fired, and a negative one would send
    // it backwards.
    p.Need(p(P_MINION_SHOT_SPEED) > 0 && p(P_RING_SHOT_SPEED) > 0, "shots must move");
    // One frame brings both options in the first half, so there is no order to check, unlike the
    // four separate frames of the second half. NORMAL's 1200 is 20 seconds into it.
    p.Need(p(P_OPTION_FRAME) > 0, "first half: the options must arrive after the fight starts");
    // The comparisons are strict because equal frames would bring two options at once. As the
    // first is above 0, the chain makes the other three positive too. HARD passes with 420 < 900 <
    // 1380 < 1860.
    p.Need(p(P_OPTION_FRAME_1) > 0 && p(P_OPTION_FRAME_1) < p(P_OPTION_FRAME_2) &&
               p(P_OPTION_FRAME_2) < p(P_OPTION_FRAME_3) && p(P_OPTION_FRAME_3) < p(P_OPTION_FRAME_4),
           "second half: the options must arrive one by one, in order");
    // With a lowest speed of 0 an option could come to rest short of its slot. Equal lowest and
    // top speeds are allowed and simply give a constant speed.
    p.Need(p(P_OPTION_LOW_SPEED) > 0 && p(P_OPTION_LOW_SPEED) <= p(P_OPTION_TOP_SPEED),
           "option: its lowest speed positive and at most its top speed");
    // With NORMAL's values, braking from 3.0 to 0.5 at 0.25 per frame takes 10 frames, regaining
    // that speed at 0.125 takes 20, and a half turn of 2048 steps at 64 per frame takes 32.
    p.Need(p(P_OPTION_BRAKE) > 0 && p(P_OPTION_ACCEL) > 0 && p(P_OPTION_TURN) > 0,
           "option: it must brake, accelerate and turn to reach its slot");
    p.Need(p(P_HOLD_PERIOD) >= 1, "held minions: the firing interval unit below 1");
    // Every last frame, wait, length, period and turn step at least 1, so every attack ends and nothing
    // divides by 0.
    p.NeedPositive({P_PAIR_LAST, P_PAIR_PERIOD, P_A0_LAST,        P_A0_PERIOD,      P_A1_LAST,
                    P_A1_PERIOD, P_A2_LAST,     P_A3_BEAM,        P_A3_AIM,         P_A3_TURN,
                    P_A3_CHARGE, P_A5_TURN,     P_A5_LAST,        P_SERPENT_TURN,   P_SERPENT_REAIM,
                    P_A6_WAIT,   P_A6_LENGTH,   P_A6_RING_PERIOD, P_A6_WARP_PERIOD, P_A4_STAGGER,
                    P_A4_CHARGE, P_A4_LAUNCH,   P_A4_REAIM,       P_A4_HUNT_TURN,   P_A4_RETURN_TURN},
                   "a last frame, wait, length, period or turn step below 1");
    // P_A5_SPARKS stands among the end timers because the serpent attack uses the one value for
    // both its sparks and its end timer. Attack 4 has no end timer row in the table, so it is
    // absent here.
    for (int index : {P_A0_END, P_A1_END, P_A2_END, P_A3_END, P_A5_SPARKS, P_A6_END}) {
        // The message is the same for all six, so it does not tell which timer is at fault.
        p.Need(p(index) >= 1, "an end timer below 1");
    }
    // The attacks fire before they end.
    p.Need(p(P_PAIR_FIRST) + p(P_PAIR_PERIOD) <= p(P_PAIR_LAST), "pairs: they end before the first volley");
    // The rule asks for room for the wait and one full period. EASY needs 30 + 80 = 110 of its 200
    // frames; a period of 170 would just fit and 171 would be refused.
    p.Need(p(P_A0_FIRST) + p(P_A0_PERIOD) <= p(P_A0_LAST), "fans: the attack ends before the first fan");
    // This adds a lower bound to the same sum: a first wait under 10 frames could show a wheel
    // before its picture exists. EASY needs 20 + 80 = 100 of 200 frames.
    p.Need(p(P_A1_FIRST) >= 10 && p(P_A1_FIRST) + p(P_A1_PERIOD) <= p(P_A1_LAST),
           "wheels: the first volley before the pictures are ready, or none before the end");
    // The emitters are fired on one given frame and not by a period, so that frame itself must lie
    // before the last one. Frame 0 is allowed.
    p.Need(p(P_A2_FIRE) >= 0 && p(P_A2_FIRE) < p(P_A2_LAST), "blob trails: fired after the attack ends");
    // The 14 is the widening the beam needs before it hurts. With widening from frame 20 that
    // point is frame 34, so a beam of 34 frames is refused and one of 35 passes. EASY's 100 is the
    // shortest in the table.
    p.Need(p(P_A3_WIDEN) >= 0 && p(P_A3_WIDEN) + 14 < p(P_A3_BEAM), "beam: it must widen until it hurts");
    // All columns use 30 < 90 < 120 < 300. As the sparks value is also the end timer, lengthening
    // that timer to 90 or more breaks this order unless the later frames move too.
    p.Need(p(P_A5_SPARKS) < p(P_A5_SECOND) && p(P_A5_SECOND) < p(P_A5_BACK) && p(P_A5_BACK) < p(P_A5_LAST),
           "serpents: sparks, second serpent, turn back and last frame must come in order");
    // Both periods are measured against the length alone, without the wait before it. EASY's rings
    // come every 120 of 300 frames, the slowest in the table.
    p.Need(p(P_A6_RING_PERIOD) <= p(P_A6_LENGTH) && p(P_A6_WARP_PERIOD) <= p(P_A6_LENGTH),
           "formation: it ends before it fires");
    // Shots and pieces that must move, age and end.
    p.Need(p(P_PAIR_SHOT_SPEED) > 0 && p(P_FAN_SHOT_SPEED) > 0 && p(P_WHEEL_SPEED) > 0 &&
               p(P_EMITTER_SPEED) > 0 && p(P_WARP_SPEED) > 0 && p(P_SERPENT_SPEED) > 0,
           "shots must move");
    // Ageing runs once from first cell to last and does not loop, so a step equal to the whole run
    // is allowed here: it ends the blob in a single frame. At 0.125 the 16 cells last 128 frames.
    p.Need(p(P_BLOB_ANIM) > 0 && p(P_BLOB_ANIM) <= (16 << 16), "blob: it must age through its cells");
    // Another single run, over 13 cells: 52 frames at 0.25, and 42 at HARD's quicker 0.3125.
    p.Need(p(P_WARP_ANIM) > 0 && p(P_WARP_ANIM) <= (13 << 16), "warp shot: it must appear");
    // The bound uses the burst's own frame count. Half a frame per step makes its 19 frames last
    // 38.
    p.Need(p(P_BURST_ANIM) > 0 && p(P_BURST_ANIM) <= (BURST_FRAMES << 16), "burst: it must end");
    // A step of 0 would keep a puff on screen for good. At 0.125 per frame, 40 frames advance it
    // by 5 cells.
    p.Need(p(P_PUFF_ANIM) > 0 && p(P_PUFF_ANIM) <= (PUFF_FRAMES << 16), "puff: it must fade");
    // This one is a loop again, so the bound is strict as for the head; 8 cells at 0.25 take 32
    // frames.
    p.Need(p(P_A4_ANIM) > 0 && p(P_A4_ANIM) < (8 << 16), "segment: step out of its 8 cells");
    // The speed is multiplied by P_BURST_KEEP / 256, so 256 would never slow the shot and 0 would
    // stop it at once. The start must lie above the bursting speed or the shot would burst
    // straight away. From NORMAL's 4.0, about 66 multiplications by 248 / 256 bring it below 0.5.
    p.Need(p(P_BURST_SPEED) > p(P_BURST_SLOWEST) && p(P_BURST_KEEP) > 0 && p(P_BURST_KEEP) < 256,
           "burst shot: it must slow down and burst");
    // The tail lies ten spacings behind the head. A spacing of 9 puts it 90 entries back, 12 gives
    // 120, and 13 gives 130, which is refused, so only 9 to 12 pass.
    p.Need(p(P_SERPENT_SPACING) >= 9 && 10 * p(P_SERPENT_SPACING) < 130,
           "serpent: its pieces apart, its tail inside the ring's reach");
    // The cap of 600 is ten seconds of homing, twice HARD's 300.
    p.Need(p(P_SERPENT_HOMING) >= 1 && p(P_SERPENT_HOMING) <= 600, "serpent: it must stop homing");
    // NORMAL's segments brake from 3.0 to 1.0 in 16 frames and need 32 to get back to full speed.
    // A brake or acceleration of 0 would hold them at one speed.
    p.Need(p(P_A4_LOW_SPEED) > 0 && p(P_A4_LOW_SPEED) <= p(P_A4_TOP_SPEED) && p(P_A4_BRAKE) > 0 &&
               p(P_A4_ACCEL) > 0,
           "segment: it must brake and accelerate between positive speeds");
    // At its lowest speed a returning segment turns on a circle narrower than its home window (4 pixels),
    // so it cannot circle its point for ever.
    p.Need(static_cast<int64_t>(p(P_A4_LOW_SPEED)) * 4096 * 1000 <
               (4LL << 16) * 6283 * static_cast<int64_t>(p(P_A4_RETURN_TURN)),
           "segment: it turns too slowly at its lowest speed to find its way home");
    // One wrong value can appear here more than once: a P_A1_LAST of 0 breaks both the rule on
    // positive values and the one on the first wheels.
    return p.List();
}

} // namespace forge
