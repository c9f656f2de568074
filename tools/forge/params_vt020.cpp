// Boss unit vt020's parameter table. Each row is one field of the block with its value per column and
// what it does. Frames are at 60 per second; speeds and distances are 16.16 pixels (per frame), angles
// 4096ths of a turn.
//
// NORMAL is meant to be cleared by a player who watches the arm: every aimed attack first turns the arm
// (and the body with it) toward the marker, and nothing fires before the turn is done. EASY gives longer
// warnings, slower and fewer bullets and more time between attacks; HARD the reverse. M04 (uncover all
// without claiming the mark, four minutes) is calm, so the player can work round the mark; M08 (take 200
// chips with three bombs) throws many slow bullets, since every bullet a bomb erases becomes a chip.
#include "tools/forge/params_vt020.h"

#include <initializer_list>

#include "bosses/boss_frame.h"
#include "bosses/vt020.h"
#include "play/mission.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt020;

using Row = ParamRow<VT020_COLUMNS>; // EASY, NORMAL, HARD, M04, M08

// clang-format off
const Row kTable[] = {
    // index                 EASY        NORMAL      HARD        M04         M08
    {P_ATTACK_MASK,         {0,          0,          0,          0,          0},          "attacks chosen at random"},
    {P_MINIONS,             {3,          4,          6,          3,          5},          "field minions"},
    {P_ARM_DISTANCE,        {56,         56,         56,         56,         56},         "the arm floats 56 pixels beside the boss"},
    {P_ARM_SPIN,            {48,         64,         80,         48,         64},         "arm spin while ready or flying"},
    {P_ARM_FLIGHT,          {80,         90,         100,        80,         90},         "straight flight of a throw"},
    {P_ARM_FLIGHT_SPEED,    {Px(2.5),    Px(3.0),    Px(3.5),    Px(2.5),    Px(3.0)},    "speed of the throw"},
    {P_ARM_RETURN_SPEED,    {Px(3.0),    Px(3.5),    Px(4.0),    Px(3.0),    Px(3.5)},    "speed of the way home"},
    {P_ARM_CATCH,           {Px(8),      Px(8),      Px(8),      Px(8),      Px(8)},      "caught within 8 pixels on both axes"},
    {P_ARM_WANDER_SPEED,    {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.25),   Px(1.5)},    "free arm's speed"},
    {P_ARM_JITTER,          {8,          8,          8,          8,          8},          "free arm bends its course every 8 frames"},
    {P_ARM_RECALL_WAIT,     {30,         20,         10,         30,         20},         "recalled arm waits before it returns"},
    {P_ORB_RADIUS,          {64,         64,         64,         64,         64},         "orbs circle 64 pixels out"},
    {P_ORB_SPIN,            {16,         24,         32,         16,         24},         "free orbs' spin"},
    {P_ORB_CATCH_UP,        {64,         64,         64,         64,         64},         "orbs catching up with the arm (faster than any aim)"},
    {P_ORB_ANIM,            {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "orb shimmer"},
    {P_ORB_SHOT_SPREAD,     {160,        128,        96,         160,        128},        "orb shots open this far off the aim"},
    {P_ORB_START_RADIUS,    {8,          8,          8,          8,          8},          "orbs start close in"},
    {P_ORB_GROWTH,          {1,          1,          1,          1,          1},          "and move out a pixel a frame"},
    {P_BODY_ANIM,           {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "walking frames while the arm is away"},
    {P_IDLE_LIMIT,          {600,        420,        300,        540,        300},        "longest wander between attacks"},
    {P_ARM_REST_TURN,       {32,         32,         32,         32,         32},         "arm turn back to rest at an attack's end"},
    {P_MINION_ANIM,         {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion steps"},
    {P_MINION_FACING,       {12,         12,         12,         12,         12},         "right-facing minion cells start at 12"},
    {P_MINION_SPEED,        {Px(0.5),    Px(0.75),   Px(1.0),    Px(0.5),    Px(0.75)},   "minion walking speed"},
    {P_MINION_SHOT_SPEED,   {Px(1.5),    Px(2.0),    Px(2.5),    Px(1.5),    Px(1.75)},   "minion shot speed"},
    {P_MINION_SHOT_ANIM,    {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion shot pulse"},
    // Attack 0: the throw.
    {P_A0_WAIT,             {30,         30,         30,         30,         30},         "throw: pause before aiming"},
    {P_A0_READY,            {40,         30,         20,         40,         30},         "throw: the arm spins up"},
    {P_A0_THROW,            {80,         60,         40,         80,         60},         "throw: and flies"},
    {P_A0_PHASE_END,        {90,         70,         50,         90,         70},         "throw: done"},
    {P_A0_AIM,              {24,         32,         48,         24,         32},         "throw: arm turn per frame while aiming"},
    {P_A0_END_TIMER,        {60,         60,         60,         60,         60},         "throw (and the arm's return): end timer"},
    // Attack 1: two volleys.
    {P_A1_WAIT,             {30,         30,         30,         30,         30},         "volleys: pause before aiming"},
    {P_A1_VOLLEY,           {10,         10,         10,         10,         10},         "volleys: fired 10 frames after the aim"},
    {P_A1_VOLLEY_PHASE,     {50,         40,         30,         50,         40},         "volleys: length of each"},
    {P_A1_AIM,              {24,         32,         48,         24,         32},         "volleys: arm turn per frame"},
    {P_A1_END_TIMER,        {60,         60,         60,         60,         60},         "volleys: end timer"},
    {P_A1_SPEED,            {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.0),    Px(2.0)},    "volley head speed"},
    {P_A1_BOUNCE,           {120,        180,        240,        120,        240},        "heads bounce off the edges this long"},
    {P_A1_TRAIL_STEP,       {Px(0.4),    Px(1.0/3),  Px(0.3),    Px(0.4),    Px(1.0/3)},  "trail fades over 40, 48, 53 frames"},
    {P_A1_TRAIL_HARM,       {Px(6),      Px(8),      Px(10),     Px(6),      Px(8)},      "trail hurts for its first frames"},
    // Attack 2: the double helix.
    {P_A2_WAIT,             {30,         30,         30,         30,         30},         "helix: pause before aiming"},
    {P_A2_BEAM,             {70,         60,         50,         70,         60},         "helix: fired after the spray starts"},
    {P_A2_AIM,              {24,         32,         48,         24,         32},         "helix: arm turn per frame"},
    {P_A2_END_TIMER,        {60,         60,         60,         60,         60},         "helix: end timer"},
    {P_HELIX_FIRST_STEP,    {Px(4),      Px(4),      Px(4),      Px(4),      Px(4)},      "helix: first step"},
    {P_HELIX_STEP,          {Px(12),     Px(12),     Px(12),     Px(12),     Px(12)},     "helix: strand radius and step"},
    {P_HELIX_SPIN,          {128,        128,        128,        128,        128},        "helix: twist per frame"},
    {P_HELIX_SPIN_FRAME,    {30,         30,         30,         30,         30},         "helix: twist changes after"},
    {P_HELIX_LATE_SPIN,     {80,         96,         112,        80,         96},         "helix: later twist per frame"},
    {P_ORB_TRAIL_LAYER,     {6,          6,          6,          6,          6},          "orb shot trails on layer 7"},
    {P_STRAND_LIFE,         {60,         90,         120,        60,         90},         "helix strand life"},
    {P_STRAND_HARM,         {50,         80,         110,        50,         80},         "helix strand hurts this long"},
    {P_ORB_SHOT_SPEED,      {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.0),    Px(2.0)},    "orb shot speed"},
    {P_ORB_TRAIL_ANIM,      {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "orb shot trail fades in 32 frames"},
    {P_ORB_TRAIL_PERIOD,    {4,          4,          4,          4,          4},          "orb shot trail piece every 4 frames"},
    {P_A2_SPRAY,            {60,         50,         40,         60,         50},         "helix: charge spray"},
    {P_A2_LAST,             {60,         60,         60,         60,         60},         "helix: last phase"},
    // Attack 3: rings.
    {P_A3_FIRST,            {20,         20,         20,         20,         20},         "rings: first after"},
    {P_A3_END_TIMER,        {60,         60,         60,         60,         60},         "rings: end timer"},
    {P_A3_PERIOD,           {60,         45,         30,         60,         30},         "rings: one every"},
    {P_A3_END,              {200,        200,        200,        200,        200},        "rings: the attack's length"},
    {P_RING_RADIUS,         {Px(4),      Px(4),      Px(4),      Px(4),      Px(4)},      "ring: first radius"},
    {P_RING_GROWTH,         {Px(1),      Px(1),      Px(1),      Px(1),      Px(1)},      "ring: growth per frame"},
    {P_RING_FULL,           {Px(40),     Px(36),     Px(32),     Px(40),     Px(40)},     "ring: full radius"},
    {P_RING_SPIN,           {16,         16,         24,         16,         16},         "ring: spin per frame"},
    {P_RING_BULLETS,        {8,          10,         12,         8,          12},         "ring: bullets"},
    {P_RING_GAP,            {512,        410,        341,        512,        341},        "ring: angle between bullets"},
    {P_RING_SPEED,          {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.25),   Px(1.25)},   "ring: speed"},
    // Attack 4: blades and lasers.
    {P_A4_WAIT,             {30,         30,         30,         30,         30},         "blades: pause before aiming"},
    {P_A4_END_TIMER,        {60,         60,         60,         60,         60},         "blades: end timer"},
    {P_A4_PAIR_PERIOD,      {12,         10,         8,          12,         10},         "blades: a pair every"},
    {P_A4_AIM,              {24,         32,         48,         24,         32},         "blades: arm turn per frame"},
    {P_A4_LAST,             {260,        240,        220,        260,        240},        "blades: last phase"},
    {P_BLADE_RISE,          {Px(-1),     Px(-1),     Px(-1),     Px(-1),     Px(-1)},     "blade rises a pixel a frame"},
    {P_BLADE_SPREAD,        {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "blade spread per rank"},
    {P_BLADE_SPREAD_FRAMES, {40,         40,         40,         40,         40},         "blade spreads this long"},
    {P_BLADE_SPREAD_PHASE,  {50,         50,         50,         50,         50},         "blade spread phase"},
    {P_BLADE_TURN,          {32,         32,         48,         32,         32},         "blade turn per frame"},
    {P_BLADE_FIRE_GAP,      {16,         12,         8,          16,         12},         "blades fire one after another this far apart"},
    {P_BLADE_REMOVE,        {170,        140,        110,        170,        140},        "blade gone after"},
    {P_BLADE_RISE_FRAMES,   {10,         10,         10,         10,         10},         "blade rise per rank"},
    {P_FLASH_LIFE,          {40,         30,         24,         40,         30},         "muzzle flash life"},
    {P_FLASH_LASER,         {16,         10,         6,          16,         10},         "laser leaves the flash after"},
    {P_FLASH_ANIM,          {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "flash animation"},
    {P_FLASH_LOOP,          {Px(10),     Px(10),     Px(10),     Px(10),     Px(10)},     "flash loops over its 10 cells"},
    {P_LASER_SPEED,         {Px(4),      Px(5),      Px(6),      Px(4),      Px(4)},      "laser speed"},
    {P_LASER_TURN_AGE,      {40,         30,         20,         40,         30},         "laser may turn after"},
    {P_LASER_TURN_CHANCE,   {30,         20,         12,         30,         20},         "laser turn chance, 1 in"},
    {P_LASER_PAUSE,         {24,         16,         10,         24,         16},         "laser stands this long at its turn"},
    {P_LASER_TRAIL_LIFE,    {30,         40,         50,         30,         40},         "laser trail life"},
    // Attacks 5 and 8: the charged shots.
    {P_A5_WAIT,             {30,         30,         30,         30,         30},         "charge: pause before aiming"},
    {P_A5_CHARGE,           {80,         60,         45,         80,         60},         "charge: length"},
    {P_A5_AIM,              {24,         32,         48,         24,         32},         "charge: arm turn per frame"},
    {P_A5_FIRE,             {10,         10,         10,         10,         10},         "charge: fired after"},
    {P_A5_END_TIMER,        {60,         60,         60,         60,         60},         "charge: end timer"},
    {P_A5_END,              {60,         60,         60,         60,         60},         "charge: last phase"},
    {P_BIG_SHOT_SPEED,      {Px(2.5),    Px(3.0),    Px(3.5),    Px(2.5),    Px(2.5)},    "big shot speed"},
    {P_A8_PERIOD,           {30,         20,         15,         30,         15},         "curving volley every"},
    {P_A8_SPEED,            {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "curving shot start speed"},
    {P_A8_TOP_SPEED,        {Px(2.5),    Px(3.0),    Px(3.5),    Px(2.5),    Px(2.5)},    "curving shot top speed"},
    {P_A8_SIZE_LIMIT,       {Px(10),     Px(14),     Px(14),     Px(10),     Px(14)},     "curving shot grows up to size"},
    {P_A8_SIZE_STEP,        {Px(0.125),  Px(0.125),  Px(0.15),   Px(0.125),  Px(0.125)},  "curving shot growth"},
    // Attacks 6 and 7: missiles.
    {P_A6_WAIT,             {30,         30,         30,         30,         30},         "missiles: pause before aiming"},
    {P_A6_AIM,              {24,         32,         48,         24,         32},         "missiles: arm turn per frame"},
    {P_A6_MISSILE,          {10,         10,         10,         10,         10},         "missiles: fired after"},
    {P_A6_END_TIMER,        {90,         90,         90,         90,         90},         "missiles: end timer"},
    {P_A6_END,              {60,         60,         60,         60,         60},         "missiles: last phase"},
    {P_M_DRIFT,             {24,         20,         16,         24,         20},         "missile A: drift"},
    {P_M_DRIFT_SPEED,       {Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5)},    "missile A: drift speed"},
    {P_M_IGNITION,          {24,         20,         16,         24,         20},         "missile A: ignition"},
    {P_M_IGNITION_PUFF,     {4,          4,          4,          4,          4},          "missile A: ignition puff every"},
    {P_M_FLIGHT_PUFF,       {3,          3,          3,          3,          3},          "missile A: flight puff every"},
    {P_M_ACCEL,             {Px(0.08),   Px(0.1),    Px(0.12),   Px(0.08),   Px(0.08)},   "missile A: acceleration on course"},
    {P_M_TOP_SPEED,         {Px(3.0),    Px(3.5),    Px(4.0),    Px(3.0),    Px(3.0)},    "missile A: top speed"},
    {P_M_DECEL,             {Px(0.15),   Px(0.15),   Px(0.15),   Px(0.15),   Px(0.15)},   "missile A: slowing off course"},
    {P_M_HOMING_SPEED,      {Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5)},    "missile A: homes from this speed"},
    {P_M_TOLERANCE,         {48,         64,         64,         48,         48},         "missile A: on course within"},
    {P_M_REAIM,             {12,         10,         8,          12,         12},         "missile A: re-aims every"},
    {P_M_HOMING_FRAMES,     {100,        130,        160,        100,        100},        "missile A: homes this long"},
    {P_M_DAMPING,           {Px(0.125),  Px(0.25),   Px(0.375),  Px(0.125),  Px(0.125)},  "missile A: share of a sharper turn taken"},
    {P_M_LOW_PUFF,          {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "missile A: slowest exhaust"},
    {P_EXHAUST_EARLY,       {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "exhaust: early animation"},
    {P_EXHAUST_LATE,        {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "exhaust: late animation"},
    {P_EXHAUST_SWITCH,      {Px(6),      Px(6),      Px(6),      Px(6),      Px(6)},      "exhaust: from cell 6 on"},
    {P_M_DRIFT + 19,        {24,         20,         16,         24,         20},         "missile B: drift"},
    {P_M_DRIFT_SPEED + 19,  {Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5)},    "missile B: drift speed"},
    {P_M_IGNITION + 19,     {30,         24,         20,         30,         24},         "missile B: ignition (a minion's missile stands this long)"},
    {P_M_IGNITION_PUFF + 19,{4,          4,          4,          4,          4},          "missile B: ignition puff every"},
    {P_M_FLIGHT_PUFF + 19,  {3,          3,          3,          3,          3},          "missile B: flight puff every"},
    {P_M_ACCEL + 19,        {Px(0.06),   Px(0.08),   Px(0.1),    Px(0.06),   Px(0.06)},   "missile B: acceleration on course"},
    {P_M_TOP_SPEED + 19,    {Px(2.5),    Px(3.0),    Px(3.5),    Px(2.5),    Px(2.5)},    "missile B: top speed"},
    {P_M_DECEL + 19,        {Px(0.15),   Px(0.15),   Px(0.15),   Px(0.15),   Px(0.15)},   "missile B: slowing off course"},
    {P_M_HOMING_SPEED + 19, {Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5),    Px(1.5)},    "missile B: homes from this speed"},
    {P_M_TOLERANCE + 19,    {48,         64,         64,         48,         48},         "missile B: on course within"},
    {P_M_REAIM + 19,        {14,         12,         10,         14,         14},         "missile B: re-aims every"},
    {P_M_HOMING_FRAMES + 19,{80,         110,        140,        80,         80},         "missile B: homes this long"},
    {P_M_DAMPING + 19,      {Px(0.125),  Px(0.25),   Px(0.375),  Px(0.125),  Px(0.125)},  "missile B: share of a sharper turn taken"},
    {P_M_LOW_PUFF + 19,     {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "missile B: slowest exhaust"},
};
// clang-format on

constexpr int kMissionM04 = 42;
// Vt020ParamValues pairs this number and the one above with their columns. A mission has no effect
// on the values until it has such a pair, so a new column needs three things: a value in each row
// of kTable, a constant here and an entry in that list.
constexpr int kMissionM08 = 56;

} // namespace

// P_FIELDS is passed as the length of the block, while each row of kTable names the field it
// fills. A new field therefore needs a row with one value for each of the VT020_COLUMNS columns.
// Example: column VT020_HARD gives 6 for P_MINIONS and Px(3.5) for P_ARM_FLIGHT_SPEED.
std::vector<int32_t> Vt020Params(int column) {
    return ParamColumn(kTable, P_FIELDS, column);
}

// Two steps: the arguments are first reduced to a column number, then that column is read from the
// table by Vt020Params. Nothing is blended or scaled, so a mission's block is exactly its own
// column. Mission 56 selects VT020_M08, for instance, which means 5 minions and rings of 12
// bullets every 30 frames, whatever NORMAL says.
std::vector<int32_t> Vt020ParamValues(int difficulty, int missionIndex) {
    return Vt020Params(
        ParamColumnFor(difficulty, missionIndex, {{kMissionM04, VT020_M04}, {kMissionM08, VT020_M08}}));
}

// Works on any block, not just those built from kTable, so edited values can be tested too. Each
// Need states a condition that must hold, with the text to report when it does not. The rules
// compare fields with each other or with fixed limits; they judge whether an attack can run its
// course, not how hard it is.
std::vector<std::string> Vt020ParamProblems(const std::vector<int32_t>& v) {
    // This has to come first, because the rules below read fields by index all over the block and
    // a short vector would be read past its end. Only a minimum is asked for: a longer vector goes
    // on to the rules. P_FIELDS is cast because size() is unsigned.
    if (v.size() < static_cast<size_t>(P_FIELDS)) {
        return {"fewer values than the unit reads"};
    }
    // From here on p(index) reads one field and p.Need records a broken rule. No rule returns
    // early, so one call can report several problems at once. Values are compared raw: frames and
    // angles are plain integers, while speeds and sizes are 16.16, where one pixel is 65536.
    ParamProblems p(v);
    // Zero is allowed and simply means no minions. The upper bound is the boss's own constant, so
    // raising P_MINIONS above it takes a change in the boss first. The largest count in the table
    // is HARD's 6.
    p.Need(p(P_MINIONS) >= 0 && p(P_MINIONS) <= MINION_CAPACITY, "minions: more than the boss holds");
    // These are points on one timeline, not lengths. On NORMAL the marks are 30, 60 and 70, so the
    // throw comes 30 frames after the first mark and the phase closes 10 frames later. The last
    // two may coincide, but the first two may not.
    p.Need(p(P_A0_READY) < p(P_A0_THROW) && p(P_A0_THROW) <= p(P_A0_PHASE_END),
           "throw: the arm must spin up, fly and the phase end in this order");
    // Both are 16.16 pixels. The arm moves a whole step each frame, so a step longer than the
    // catch distance could carry it past the boss without ever landing inside the window. The
    // tightest column is HARD, with steps of 4 pixels against a catch of 8.
    p.Need(p(P_ARM_CATCH) > p(P_ARM_RETURN_SPEED), "arm: the catch must be wider than a step home");
    // The wait is a count of frames and 0 is not a way to ask for an instant return; the shortest
    // wait that works is 1. HARD comes nearest with 10.
    p.Need(p(P_ARM_RECALL_WAIT) >= 1, "arm: a recall of 0 never brings the arm home");
    // The flight time is in frames, so it is held to at least 1, while the two speeds are 16.16
    // and may be fractions of a pixel. Testing those for more than 0 lets a value such as Px(1.25)
    // or even Px(0.25) through, and refuses a negative speed.
    p.Need(p(P_ARM_FLIGHT) >= 1 && p(P_ARM_FLIGHT_SPEED) > 0 && p(P_ARM_WANDER_SPEED) > 0,
           "arm: it must fly");
    // Both are angles per frame. With equal speeds the orbs would trail the turning arm by the
    // same angle for as long as it aims, so the test is strict. On HARD they gain 64 - 48 = 16
    // units a frame; an aim speed of 64 there would need faster orbs as well.
    p.Need(p(P_ORB_CATCH_UP) > p(P_A2_AIM), "orbs: they must catch up with an arm that is still aiming");
    // The orbs only move outward, so a start beyond the final radius could not be corrected, and a
    // growth of 0 would leave them where they began. With the table's values they travel from 8 to
    // 64 pixels in 56 frames. Starting right at the final radius is accepted.
    p.Need(p(P_ORB_START_RADIUS) <= p(P_ORB_RADIUS) && p(P_ORB_GROWTH) >= 1,
           "orbs: they must grow out to their radius");
    // Both count frames within one volley. The shortest phase is HARD's 30, which leaves 20 frames
    // after the shot at frame 10. Shortening the phase to 10 would already fail, since the two may
    // not be equal.
    p.Need(p(P_A1_VOLLEY) < p(P_A1_VOLLEY_PHASE), "volleys: each must be fired before its phase ends");
    // The limit is an animation position in 16.16 cells, not a time, so how long the trail hurts
    // also depends on P_A1_TRAIL_STEP. On NORMAL 8 cells at a third of a cell per frame last 24 of
    // the trail's 48 frames; on HARD 10 cells at 0.3 last about 33 of 53.
    p.Need(p(P_A1_TRAIL_HARM) <= (16 << 16), "volleys: the trail's harmful part lies inside its 16 cells");
    // Equality is enough here: the beam may start on the very frame the spray ends. Each column of
    // the table leaves 10 frames between them, as in 60 against 50 on NORMAL, so moving one field
    // usually means moving the other.
    p.Need(p(P_A2_BEAM) >= p(P_A2_SPRAY), "helix: the spray must run out before the beam");
    // Both are ages in frames. The table lets every strand linger harmlessly for its last 10
    // frames, for example 80 of 90 on NORMAL, which shows the player that it is fading.
    p.Need(p(P_STRAND_HARM) <= p(P_STRAND_LIFE), "helix: a strand hurts only while it lives");
    // Both twists are tested since the second replaces the first partway through, and a zero in
    // either would stall the strands for that part. At 128 units a frame a full turn of 4096 takes
    // 32 frames; NORMAL's later 96 takes about 43.
    p.Need(p(P_HELIX_SPIN) > 0 && p(P_HELIX_LATE_SPIN) > 0, "helix: it must twist to move on");
    // The sum adds a whole period to the first wait, and it must stay below the end. NORMAL gives
    // 20 + 45 = 65 against 200. A period of 180 would be refused, because 20 + 180 only equals the
    // end.
    p.Need(p(P_A3_FIRST) + p(P_A3_PERIOD) < p(P_A3_END), "rings: at least one ring before the end");
    // Growth is added until the full radius is reached, so the ring must begin smaller and the
    // step must be positive. On NORMAL it goes from 4 to 36 pixels at 1 a frame, which takes 32
    // frames.
    p.Need(p(P_RING_FULL) > p(P_RING_RADIUS) && p(P_RING_GROWTH) > 0,
           "rings: each must grow to its full radius");
    // The angle between bullets is a field of its own, P_RING_GAP, so change both together to keep
    // the ring evenly closed. It is 4096 divided by the count and rounded: 8 bullets give 512, 10
    // give 410 and 12 give 341.
    p.Need(p(P_RING_BULLETS) >= 1 && p(P_RING_BULLETS) <= 64, "rings: 1 to 64 bullets");
    // Seven gaps separate the first of eight shots from the last, and the blade's removal must
    // come later than that plus 10 frames. NORMAL gives 7 * 12 + 10 = 94 against 140, and EASY 7 *
    // 16 + 10 = 122 against 170. A wider gap therefore calls for a later removal.
    p.Need(7 * p(P_BLADE_FIRE_GAP) + 10 < p(P_BLADE_REMOVE), "blades: every blade must fire before it goes");
    // If the phase ended first, the blades would stop short of their full spacing. The table's 40
    // frames at a quarter pixel give 10 pixels per rank, with 10 frames of the phase to spare.
    p.Need(p(P_BLADE_SPREAD_FRAMES) <= p(P_BLADE_SPREAD_PHASE), "blades: the spread lies inside its phase");
    // The flash is what releases the laser, so a flash that disappears first would never fire.
    // HARD has the least room: the laser leaves at frame 6 of 24.
    p.Need(p(P_FLASH_LASER) < p(P_FLASH_LIFE), "flash: the laser must leave before the flash goes");
    // The animation step may not exceed the loop length, and the loop may not run beyond the last
    // cell. At half a cell per frame, a loop of 10 cells takes 20 frames. A loop of exactly 10 is
    // allowed, since cells are numbered from 0.
    p.Need(p(P_FLASH_ANIM) <= p(P_FLASH_LOOP) && p(P_FLASH_LOOP) <= (10 << 16),
           "flash: its loop stays in its 10 cells");
    // A laser that stood still or had a negative speed could stay in play with nothing to take it
    // off. The value is 16.16, so fractions of a pixel per frame are accepted.
    p.Need(p(P_LASER_SPEED) > 0, "laser: it must move to leave the screen");
    // Both count frames of the attack's closing phase. The shot comes at frame 10 of 60 in every
    // column, so either field can move a good deal before this rule matters.
    p.Need(p(P_A5_FIRE) < p(P_A5_END), "charge: the shot must be fired before the end");
    // The limit is a 16.16 size, so the lower bound of 1 is merely the smallest positive value,
    // not a whole size. The upper bound is one past the last size. At 0.125 a frame, NORMAL's
    // limit of 14 takes 112 frames to reach.
    p.Need(p(P_A8_SIZE_LIMIT) >= 1 && p(P_A8_SIZE_LIMIT) <= (vt020::GROW_SIZES << 16),
           "curving shot: sizes 0 to 13");
    // Only the curving shot's top speed is tested, not its starting speed, because the top speed
    // is the one it keeps for the rest of its flight.
    p.Need(p(P_A8_TOP_SPEED) > 0 && p(P_BIG_SHOT_SPEED) > 0, "charged shots must move to leave the screen");
    // As with the charged shot, the launch is a frame within the last phase: 10 of 60 in every
    // column.
    p.Need(p(P_A6_MISSILE) < p(P_A6_END), "missiles: fired before the end");
    // The two missile types use the same layout of fields, with type B's a fixed distance after
    // type A's, so one body checks both. The table writes that distance as + 19 and
    // MISSILE_B_OFFSET has to agree with it; a field inserted into type A's group shifts both.
    for (int offset : {0, MISSILE_B_OFFSET}) {
        // Homing begins at the lower speed, so a top speed at or below it would leave no room to
        // accelerate. NORMAL's type A gains the 2 pixels between 1.5 and 3.5 in about 20 frames at
        // 0.1 a frame.
        p.Need(p(P_M_TOP_SPEED + offset) > p(P_M_HOMING_SPEED + offset) && p(P_M_ACCEL + offset) > 0,
               "missile: it must speed up past the homing speed");
        // This is a 16.16 fraction, so 1 << 16 stands for the whole turn. At NORMAL's 0.25 a
        // sharper turn of 400 units is cut to 100. A share above 1 would swing past the target,
        // and a negative one would turn away from it.
        p.Need(p(P_M_DAMPING + offset) >= 0 && p(P_M_DAMPING + offset) <= (1 << 16),
               "missile: damping of 0 to 1");
        // 600 frames are ten seconds. The longest homing time in the table is 160, on HARD for
        // type A. There is no lower bound, so 0 passes.
        p.Need(p(P_M_HOMING_FRAMES + offset) < 600, "missile: it must stop homing and leave");
    }
    // The puff's animation uses the first rate up to P_EXHAUST_SWITCH and the second from there,
    // so a zero in either would freeze it on a cell and keep it from finishing.
    p.Need(p(P_EXHAUST_EARLY) > 0 && p(P_EXHAUST_LATE) > 0, "exhaust: every puff must run out");
    // Turning speeds are whole angle units per frame, so 1 is the slowest that still moves. Attack
    // 3 has no entry because it has no aim field. An attack waits for its aim to finish before
    // firing, so a turn that makes no progress would hold it up for good.
    for (int index :
         {P_A0_AIM, P_A1_AIM, P_A2_AIM, P_A4_AIM, P_A5_AIM, P_A6_AIM, P_ARM_REST_TURN, P_BLADE_TURN}) {
        p.Need(p(index) >= 1, "aims and turns of at least 1 (an aim of 0 is never reached)");
    }
    // The type is written out because a bare braced list in a range-for needs every element to
    // have the same type, and the sums with MISSILE_B_OFFSET need not share the type of the plain
    // fields. The type B fields are listed by hand here, so a new missile period needs two
    // entries.
    for (int index :
         std::initializer_list<int>{P_ARM_JITTER, P_ORB_TRAIL_PERIOD, P_A2_SPRAY, P_A3_PERIOD,
                                    P_A4_PAIR_PERIOD, P_A8_PERIOD, P_LASER_TURN_CHANCE, P_M_IGNITION_PUFF,
                                    P_M_FLIGHT_PUFF, P_M_REAIM, P_M_IGNITION_PUFF + MISSILE_B_OFFSET,
                                    P_M_FLIGHT_PUFF + MISSILE_B_OFFSET, P_M_REAIM + MISSILE_B_OFFSET}) {
        // An interval of 0 frames has no meaning as a repeat, nor does a chance of 1 in 0. A value
        // of 1 is valid: it means every frame, or for P_LASER_TURN_CHANCE a certain turn.
        p.Need(p(index) >= 1, "periods and random bounds of at least 1");
    }
    // The result is empty when every rule held, so callers can test for that alone.
    return p.List();
}

} // namespace forge
