// The parameter table of vt10b. Each row is one index of the block with its value per column and what it
// does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL gives every attack a visible build-up before it hurts: the rings grow and glow before their
// charges leave, the cross unfolds before it sprays, the star stands before it fires, the figure unfolds
// and fades red before its bolts fly, and the pods unfold before they turn to the marker. The lasers and
// the bouncing fans are the dense attacks, so their firing phases are short. EASY waits longer and fires
// less and slower; HARD the reverse. The mission (M27) plays a little calmer than NORMAL.
#include "tools/forge/params_vt10b.h"

#include "bosses/vt10b.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt10b;

using Row = ParamRow<VT10B_COLUMNS>; // EASY, NORMAL, HARD, M27

// clang-format off
const Row kTable[] = {
    // index                  EASY        NORMAL      HARD        M27
    {P_ATTACK_MASK,           {0,          0,          0,          0},          "attacks chosen at random"},
    {P_IDLE_LIMIT,            {600,        420,        300,        480},        "longest wander between attacks"},
    {P_BOSS_SPARKLE_A,        {6,          6,          6,          6},          "frames between the boss's sparkles"},
    {P_BOSS_SPARKLE_B,        {9,          9,          9,          9},          "and between its scaled ones"},
    {P_BOSS_ANIM,             {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "boss: 8 cells in 64 frames"},
    {P_MINION_ANIM,           {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "minion: 8 cells in 64 frames"},
    {P_MINION_SPARKLE_A,      {20,         20,         20,         20},         "frames between a minion's sparkles"},
    {P_MINION_SPARKLE_B,      {30,         30,         30,         30},         "and of its second kind"},
    {P_MINION_SHOT_ANIM,      {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "minion shot pulse"},
    {P_MINION_SHOT_SPEED,     {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5)},    "minion shot speed"},
    // 0x01: ring volleys
    {P_A1_LAYER,              {0,          0,          0,          0},          "rings: layer"},
    {P_A1_WAIT,               {40,         30,         20,         30},         "rings and cross: first pause"},
    {P_A1_GROW,               {60,         60,         60,         60},         "rings: growth"},
    {P_A1_PHASE2,             {30,         20,         15,         20},         "rings: pause once grown"},
    {P_A1_PHASE3,             {40,         30,         20,         30},         "rings: glow before the volleys"},
    {P_A1_LAST_CYCLE,         {180,        240,        300,        240},        "rings: volleys before the last cycle"},
    {P_A1_PHASE5,             {30,         30,         30,         30},         "rings: glow after the volleys"},
    {P_A1_PHASE6,             {20,         20,         20,         20},         "rings: pause before the shrink"},
    {P_A1_SHRINK,             {60,         60,         60,         60},         "rings: shrink"},
    {P_A1_FIRE_PER_MEMBER,    {16,         12,         10,         12},         "rings: firing time per member"},
    {P_A1_FIRE_REST,          {20,         20,         20,         20},         "rings: firing time beyond the charges"},
    {P_A1_CHARGE_PERIOD,      {14,         10,         8,          10},         "rings: frames between two charges"},
    {P_A1_END_TIMER,          {90,         90,         90,         90},         "rings: end timer, until the beams fade"},
    {P_A1_PERIOD + 0,         {600,        480,        420,        480},        "ring 0: frames per turn"},
    {P_A1_PERIOD + 1,         {720,        600,        540,        600},        "ring 1: frames per turn"},
    {P_A1_PERIOD + 2,         {840,        720,        660,        720},        "ring 2: frames per turn"},
    {P_A1_PERIOD_JITTER,      {60,         60,         60,         60},         "rings: period jitter"},
    {P_A1_TURN_FRAMES + 0,    {70,         60,         50,         60},         "ring 0: turning time"},
    {P_A1_TURN_FRAMES + 1,    {80,         70,         60,         70},         "ring 1: turning time"},
    {P_A1_TURN_FRAMES + 2,    {90,         80,         70,         80},         "ring 2: turning time"},
    {P_A1_TURN_JITTER,        {20,         20,         20,         20},         "rings: turning-time jitter"},
    {P_A1_HEADING + 0,        {0,          0,          0,          0},          "ring 0: heading after the growth"},
    {P_A1_HEADING + 1,        {512,        512,        512,        512},        "ring 1: heading after the growth"},
    {P_A1_HEADING + 2,        {1024,       1024,       1024,       1024},       "ring 2: heading after the growth"},
    {P_A1_RADIUS + 0,         {40,         40,         40,         40},         "ring 0: radius"},
    {P_A1_RADIUS + 1,         {64,         64,         64,         64},         "ring 1: radius"},
    {P_A1_RADIUS + 2,         {88,         88,         88,         88},         "ring 2: radius"},
    {P_A1_RAY_AGE,            {40,         30,         24,         30},         "charge: glow before its beam"},
    {P_A1_CHARGE_CELLS,       {14,         14,         14,         14},         "charge: dies at its last cell"},
    {P_A1_CHARGE_ANIM,        {Px(0.1875), Px(0.25),   Px(0.3125), Px(0.25)},   "charge: growth before the beam"},
    {P_A1_CHARGE_ANIM_AFTER,  {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "charge: fade after it"},
    {P_A1_RAY_OFFSET,         {8,          8,          8,          8},          "beam starts this far from the charge"},
    {P_A1_RAY_SPEED,          {Px(3.0),    Px(4.0),    Px(5.0),    Px(4.0)},    "beam speed"},
    {P_A1_SEGMENT_ANIM,       {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "beam segment: 12 frames in 48"},
    {P_A1_SEGMENT_HURTS,      {Px(5.0),    Px(6.0),    Px(7.0),    Px(6.0)},    "beam segment hurts until this frame"},
    {P_A1_SEGMENT_RATE,       {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "beam segments per frame"},
    // 0x02: the spinning cross
    {P_A2_LAYER,              {0,          0,          0,          0},          "cross: layer"},
    {P_A2_RADIUS,             {48,         48,         48,         48},         "cross: arm length"},
    {P_A2_SPIN,               {16,         24,         32,         24},         "cross: spin per frame"},
    {P_A2_GROW,               {50,         40,         30,         40},         "cross: unfolding"},
    {P_A2_FIRE,               {60,         90,         120,        80},         "cross: firing frames"},
    {P_A2_END_TIMER,          {60,         60,         60,         60},         "cross: end timer"},
    {P_A2_VOLLEY_PERIOD,      {40,         30,         24,         30},         "cross: frames between four-way volleys"},
    {P_A2_VOLLEY_TURN,        {8,          8,          8,          8},          "cross: volley heading turn per frame"},
    {P_A2_AFTERIMAGE_LAYER,   {5,          5,          5,          5},          "cross: afterimage layer"},
    {P_A2_AFTERIMAGE_PERIOD,  {4,          4,          4,          4},          "cross: frames between afterimages"},
    {P_A2_FADE,               {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "afterimage fade: 16 cells in 32 frames"},
    {P_A2_LASER_SPEED,        {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0)},    "laser speed"},
    {P_A2_LASER_STEP,         {Px(0.25),   Px(0.25),   Px(0.375),  Px(0.25)},   "laser speed step and growth"},
    {P_A2_SHOT_SPEED,         {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5)},    "four-way shot speed"},
    // 0x04: the afterimage star
    {P_A4_LAYER,              {0,          0,          0,          0},          "star: layer"},
    {P_A4_RADIUS,             {48,         48,         48,         48},         "star: radius"},
    {P_A4_SPIN,               {12,         16,         20,         16},         "star: spin per frame"},
    {P_A4_WAIT,               {30,         30,         30,         30},         "star: pause (its members are drawn meanwhile)"},
    {P_A4_UNFOLD,             {50,         40,         30,         40},         "star: unfolding"},
    {P_A4_STAND,              {30,         20,         15,         20},         "star: pause once unfolded"},
    {P_A4_SPIN_FRAMES,        {180,        240,        300,        240},        "star: spinning and firing, and again thinning"},
    {P_A4_END_TIMER,          {60,         60,         60,         60},         "star: end timer"},
    {P_A4_CAPTURE_PERIOD,     {6,          6,          6,          6},          "star: frames between trail stamps"},
    {P_A4_SHOT_PERIOD,        {28,         20,         14,         22},         "star: frames between shots"},
    {P_A4_SHOT_SPEED + 0,     {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5)},    "star shot speed, kind 0"},
    {P_A4_SHOT_SPEED + 1,     {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0)},    "kind 1"},
    {P_A4_SHOT_SPEED + 2,     {Px(2.0),    Px(2.5),    Px(3.0),    Px(2.5)},    "kind 2"},
    {P_A4_SHOT_RANGE + 0,     {160,        160,        160,        160},        "star shot range, kind 0"},
    {P_A4_SHOT_RANGE + 1,     {200,        200,        200,        200},        "kind 1"},
    {P_A4_SHOT_RANGE + 2,     {240,        240,        240,        240},        "kind 2"},
    {P_A4_END_MOTES15,        {4,          4,          4,          4},          "motes a star shot throws at its end"},
    {P_A4_END_MOTE15_SPEED,   {64,         64,         64,         64},         "their speed bound (64ths of a pixel)"},
    {P_A4_END_MOTES16,        {4,          4,          4,          4},          "and of the second kind"},
    {P_A4_END_MOTE16_SPEED,   {64,         64,         64,         64},         "their speed bound"},
    {P_A4_BURST_WAIT,         {20,         12,         8,          12},         "burst: frames before the splinters"},
    {P_A4_SPLINTERS,          {6,          8,          10,         8},          "splinters per burst"},
    {P_A4_SPLINTER_SPEED,     {Px(1.25),   Px(1.5),    Px(2.0),    Px(1.5)},    "splinter speed"},
    {P_A4_MOTE16_LIFE,        {16,         16,         16,         16},         "mote life"},
    {P_A4_MOTE16_LIFE_RANGE,  {16,         16,         16,         16},         "mote life range"},
    {P_A4_MOTE16_WIDTH,       {6,          6,          6,          6},          "mote trail half width"},
    {P_A4_MOTE15_LIFE,        {16,         16,         16,         16},         "mote life, second kind"},
    {P_A4_MOTE15_LIFE_RANGE,  {16,         16,         16,         16},         "its range"},
    {P_A4_MOTE15_WIDTH,       {6,          6,          6,          6},          "its trail half width"},
    // 0x08: missiles
    {P_A8_WAIT,               {40,         30,         20,         30},         "missiles: pause"},
    {P_A8_LAUNCH_FRAMES,      {90,         90,         90,         90},         "missiles: launching frames"},
    {P_A8_END_TIMER,          {180,        180,        180,        180},        "missiles: end timer, while they fly"},
    {P_A8_LAUNCH_RATE,        {Px(0.075),  Px(0.1),    Px(0.14),   Px(0.09)},   "launches per frame"},
    {P_A8_SEEKER_CONE,        {384,        256,        192,        256},        "no seeker this close to the marker's direction"},
    {P_A8_LAYER,              {7,          7,          7,          7},          "missile layer"},
    {P_DART_SPEED,            {Px(3.0),    Px(4.0),    Px(4.5),    Px(4.0)},    "dart launch speed"},
    {P_DART_BRAKE,            {Px(0.125),  Px(0.125),  Px(0.125),  Px(0.125)},  "dart braking"},
    {P_DART_SLOW,             {Px(1.0),    Px(1.0),    Px(1.0),    Px(1.0)},    "dart: braking ends below this"},
    {P_DART_LOWEST,           {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "dart: lowest speed"},
    {P_DART_TOP,              {Px(3.0),    Px(3.5),    Px(4.0),    Px(3.5)},    "dart: top speed"},
    {P_DART_TURN_FIRST,       {12,         16,         20,         16},         "dart: turn while braking"},
    {P_DART_TURN,             {24,         32,         40,         32},         "dart: turn once slow"},
    {P_DART_AGE,              {180,        240,        240,        240},        "dart: flies straight after this age"},
    {P_PUFF_RATE_A,           {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "missile sparks per frame"},
    {P_PUFF_RATE_B,           {Px(0.25),   Px(0.25),   Px(0.25),   Px(0.25)},   "missile puffs per frame"},
    {P_SEEKER_SPEED,          {Px(1.5),    Px(2.0),    Px(2.5),    Px(2.0)},    "seeker launch speed"},
    {P_SEEKER_STEER + 0,      {32,         24,         20,         24},         "seeker steering divisor, state 0"},
    {P_SEEKER_STEER + 1,      {28,         20,         16,         20},         "state 1"},
    {P_SEEKER_STEER + 2,      {24,         16,         12,         16},         "state 2"},
    {P_SEEKER_STEER_END,      {Px(2.5),    Px(3.0),    Px(3.5),    Px(3.0)},    "seeker: steering ends at this speed"},
    {P_SEEKER_TURN,           {16,         24,         32,         24},         "seeker: turn once chasing"},
    {P_SEEKER_ACCEL,          {Px(0.02),   Px(0.03),   Px(0.04),   Px(0.03)},   "seeker: acceleration when chasing"},
    {P_SEEKER_TOP,            {Px(3.0),    Px(3.5),    Px(4.0),    Px(3.5)},    "seeker: top speed"},
    {P_SEEKER_AGE,            {240,        300,        300,        300},        "seeker: flies straight after this age"},
    {P_PUFF_A_LIFE,           {16,         16,         16,         16},         "missile spark life"},
    {P_PUFF_A_LIFE_RANGE,     {8,          8,          8,          8},          "its range"},
    {P_PUFF_A_TRAVEL,         {8,          8,          8,          8},          "missile spark travel"},
    {P_PUFF_A_TRAVEL_RANGE,   {8,          8,          8,          8},          "its range"},
    {P_PUFF_B_LIFE,           {20,         20,         20,         20},         "missile puff life"},
    {P_PUFF_B_LIFE_RANGE,     {8,          8,          8,          8},          "its range"},
    {P_PUFF_B_TRAVEL,         {12,         12,         12,         12},         "missile puff travel"},
    {P_PUFF_B_TRAVEL_RANGE,   {8,          8,          8,          8},          "its range"},
    // 0x10: the winged figure and its bolts
    {P_A16_WAIT,              {30,         30,         30,         30},         "figure: pause"},
    {P_A16_UNFOLD,            {60,         60,         60,         60},         "figure: unfolding"},
    {P_A16_SPREAD,            {100,        90,         80,         90},         "figure: spreading, the last frames fading red"},
    {P_A16_BOLTS,             {150,        180,        210,        180},        "figure: bolt frames"},
    {P_A16_PHASE4,            {30,         30,         30,         30},         "figure: pause after the bolts"},
    {P_A16_BLINK,             {60,         60,         60,         60},         "figure: blinking out"},
    {P_A16_LAYER,             {0,          0,          0,          0},          "figure: layer"},
    {P_A16_BOLT_PERIOD,       {40,         30,         24,         30},         "frames between bolts"},
    {P_A16_B2_ANGLE,          {256,        256,        256,        256},        "figure: part B2 angle at the start of the spread"},
    {P_A16_B2_TURN,           {384,        384,        384,        384},        "and its turn over the spread"},
    {P_A16_C2_ANGLE,          {256,        256,        256,        256},        "figure: part C2 angle at the start"},
    {P_A16_C2_TURN,           {384,        384,        384,        384},        "and its turn"},
    {P_A16_FADE,              {30,         30,         30,         30},         "figure: palette fade frames"},
    {P_A16_PULSE,             {15,         15,         15,         15},         "figure: half period of the red pulse"},
    {P_BOLT_MIN_DISTANCE,     {48,         40,         32,         40},         "bolt target: least distance on each axis"},
    {P_BOLT_TRAIL_RATE,       {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "bolt trail puffs per frame"},
    {P_BOLT_TRAIL_LIFE,       {12,         12,         12,         12},         "trail puff life"},
    {P_BOLT_TRAIL_LIFE_RANGE, {8,          8,          8,          8},          "its range"},
    {P_BOLT_TRAIL_TRAVEL,     {6,          6,          6,          6},          "trail puff travel"},
    {P_BOLT_TRAIL_TRAVEL_RANGE,{6,         6,          6,          6},          "its range"},
    {P_BOLT_STEP,             {Px(2.5),    Px(3.0),    Px(3.5),    Px(3.0)},    "bolt speed"},
    {P_BOLT_ARRIVAL,          {4,          4,          4,          4},          "bolt arrives within this on each axis"},
    {P_BOLT_PUFF_LAYER,       {4,          4,          4,          4},          "puff and flash layer"},
    {P_BOLT_ARRIVAL_PUFFS,    {12,         12,         12,         12},         "puffs at the arrival"},
    {P_BOLT_ARRIVAL_LIFE,     {16,         16,         16,         16},         "arrival puff life"},
    {P_BOLT_ARRIVAL_LIFE_RANGE,{8,         8,          8,          8},          "its range"},
    {P_BOLT_ARRIVAL_TRAVEL,   {16,         16,         16,         16},         "arrival puff travel"},
    {P_BOLT_ARRIVAL_TRAVEL_RANGE,{16,      16,         16,         16},         "its range"},
    {P_BOLT_FUSE,             {45,         30,         24,         30},         "bolt: frames from arrival to the blast"},
    {P_BOLT_CROSS_PERIOD,     {10,         8,          6,          8},          "bolt: frames between crosses"},
    {P_BOLT_FLASH_FRAMES,     {24,         24,         24,         24},         "bolt: flashing frames"},
    {P_CROSS_LAYER,           {6,          6,          6,          6},          "cross layer"},
    {P_CROSS_LIFE,            {32,         32,         32,         32},         "cross life"},
    {P_CROSS_REACH,           {Px(40),     Px(48),     Px(56),     Px(48)},     "cross arm reach over its life"},
    {P_CROSS_LAST_FRAME,      {Px(16.0),   Px(16.0),   Px(16.0),   Px(16.0)},   "cross ends at this arm frame"},
    {P_CROSS_START_GROWTH,    {Px(0.5),    Px(0.5),    Px(0.5),    Px(0.5)},    "later crosses start later"},
    // 0x20: three pods and a core
    {P_A32_LAYER,             {0,          0,          0,          0},          "pods: layer"},
    {P_A32_WAIT,              {40,         30,         20,         30},         "pods: pause"},
    {P_A32_UNFOLD,            {50,         45,         40,         45},         "pods: unfolding"},
    {P_POD_DISTANCE,          {40,         40,         40,         40},         "pod distance"},
    {P_POD_START,             {8,          8,          8,          8},          "pod distance at the start"},
    {P_CORE_DISTANCE,         {24,         24,         24,         24},         "core distance"},
    {P_CORE_START,            {4,          4,          4,          4},          "core distance at the start"},
    {P_SPREAD_STEP,           {Px(3),      Px(4),      Px(5),      Px(4)},      "fan spread change per frame"},
    {P_SPREAD_START,          {Px(128),    Px(128),    Px(128),    Px(128)},    "fan spread at the start"},
    {P_SPREAD_MAX,            {Px(512),    Px(512),    Px(512),    Px(512)},    "largest fan spread"},
    {P_SPREAD_MIN,            {Px(64),     Px(64),     Px(64),     Px(64)},     "smallest fan spread"},
    {P_A32_BLINK,             {45,         45,         45,         45},         "pods: blinking out"},
    {P_A32_END_TIMER,         {120,        120,        120,        120},        "pods: end timer, while the shots bounce"},
    {P_POD_TURN,              {12,         16,         20,         16},         "pods: turn per frame"},
    {P_A32_FIRE,              {120,        150,        180,        140},        "pods: firing frames"},
    {P_A32_FIRE_RATE,         {Px(0.15),   Px(0.2),    Px(0.25),   Px(0.2)},    "shot pairs per frame"},
    {P_A32_SHOT_LAYER,        {7,          7,          7,          7},          "pod shot layer"},
    {P_A32_SHOT_SPEED,        {Px(1.25),   Px(1.5),    Px(1.75),   Px(1.5)},    "pod shot speed"},
    {P_A32_BOUNCE,            {120,        180,        240,        180},        "pod shot: frames of bouncing"},
};
// clang-format on

} // namespace

// Some fields are short arrays that take three indices in a row, one table row for each:
// P_A1_PERIOD, P_A1_TURN_FRAMES, P_A1_HEADING, P_A1_RADIUS, P_A4_SHOT_SPEED, P_A4_SHOT_RANGE and
// P_SEEKER_STEER, written as the name plus 0, 1 or 2. Their order matters, as the number added is
// the ring, the shot kind or the seeker state.
std::vector<int32_t> Vt10bParams(int column) {
    // The column is the position within a row's four values, which stand in the order EASY,
    // NORMAL, HARD, M27. The values keep the unit of their row: whole frames or pixels as they
    // are, Px entries in 16.16 fixed point.
    return ParamColumn(kTable, P_FIELDS, column);
}

// The choice of a column and the reading of it are separate steps, and the reading goes through
// Vt10bParams. The checks in Vt10bParamProblems take their values from there too, so a column that
// passes is the same one that is handed out here.
std::vector<int32_t> Vt10bParamValues(int difficulty, int missionIndex) {
    // The pair ties 64 to the M27 column; the difficulties need no pair. M27 is a full column and
    // not a variation worked out from NORMAL. It differs, for example, in P_IDLE_LIMIT (480
    // against 420), P_A2_FIRE (80 against 90) and P_A4_SHOT_PERIOD (22 against 20), so retuning
    // NORMAL leaves the mission as it was.
    return Vt10bParams(ParamColumnFor(difficulty, missionIndex, {{64, VT10B_M27}}));
}

// Many checks here compare fields with each other and not with a fixed limit, such as a period
// with its jitter or a fade with the phase that holds it. Changing one table value can therefore
// fail a check that names another field. No check ends the function early, so a single call
// gathers all the problems of the column.
std::vector<std::string> Vt10bParamProblems(int column) {
    // Reading an index through p gives the raw table number. A comparison must use the same unit
    // on both sides, which is why limits for Px fields are shifted left by 16 below and limits for
    // frames, pixels and counts are not.
    ParamProblems p(Vt10bParams(column));
    // Two seconds at 60 frames per second are 120 frames. HARD comes nearest with 300, and EASY is
    // farthest away with 600.
    p.Need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // The boss and the minions each run through 8 cells, so one limit serves both. The minion shot
    // has a different number of cells and is tested on its own below.
    for (int index : {P_BOSS_ANIM, P_MINION_ANIM}) {
        // The step is in cells per frame, 16.16 fixed point. At 0 the picture would stand still,
        // and at 8 << 16 or more a single frame would pass over the whole set. The table's
        // Px(0.125) is 8192, so the 8 cells last 8 / 0.125 = 64 frames.
        p.Need(p(index) > 0 && p(index) < (8 << 16), "an animation step out of its 8 cells");
    }
    // The same rule as for the boss and the minions, but with a set of 14 cells. At the table's
    // Px(0.25) one run through them takes 14 / 0.25 = 56 frames.
    p.Need(p(P_MINION_SHOT_ANIM) > 0 && p(P_MINION_SHOT_ANIM) < (14 << 16),
           "minion shot: step out of its cells");
    // Only the sign is tested, as the speed is 16.16 fixed point and the smallest positive number
    // passes. The columns run from EASY's 1.25 to HARD's 2.0 pixels per frame. The speeds of the
    // attacks' own shots are in the positive list that follows.
    p.Need(p(P_MINION_SHOT_SPEED) > 0, "minion shots must move");
    // Every phase that waits for its frame must see it (phase 0 sees frame 0, the later ones start at 1),
    // every divisor and period at least 1.
    p.NeedPositive({P_A1_GROW,
                    P_A1_PHASE2,
                    P_A1_PHASE3,
                    P_A1_LAST_CYCLE,
                    P_A1_PHASE5,
                    P_A1_PHASE6,
                    P_A1_SHRINK,
                    P_A1_CHARGE_PERIOD,
                    P_A1_PERIOD_JITTER,
                    P_A1_TURN_JITTER,
                    P_A1_CHARGE_ANIM,
                    P_A1_CHARGE_ANIM_AFTER,
                    P_A1_SEGMENT_ANIM,
                    P_A1_SEGMENT_RATE,
                    P_A1_RAY_SPEED,
                    P_A1_END_TIMER,
                    P_A2_GROW,
                    P_A2_FIRE,
                    P_A2_VOLLEY_PERIOD,
                    P_A2_AFTERIMAGE_PERIOD,
                    P_A2_FADE,
                    P_A2_LASER_SPEED,
                    P_A2_SHOT_SPEED,
                    P_A2_END_TIMER,
                    P_A4_UNFOLD,
                    P_A4_STAND,
                    P_A4_SPIN_FRAMES,
                    P_A4_CAPTURE_PERIOD,
                    P_A4_SHOT_PERIOD,
                    P_A4_SHOT_SPEED,
                    P_A4_SHOT_SPEED + 1,
                    P_A4_SHOT_SPEED + 2,
                    P_A4_END_MOTE15_SPEED,
                    P_A4_END_MOTE16_SPEED,
                    P_A4_SPLINTER_SPEED,
                    P_A4_MOTE16_LIFE,
                    P_A4_MOTE16_LIFE_RANGE,
                    P_A4_MOTE16_WIDTH,
                    P_A4_MOTE15_LIFE,
                    P_A4_MOTE15_LIFE_RANGE,
                    P_A4_MOTE15_WIDTH,
                    P_A4_END_TIMER,
                    P_A8_LAUNCH_FRAMES,
                    P_A8_LAUNCH_RATE,
                    P_SEEKER_STEER,
                    P_SEEKER_STEER + 1,
                    P_SEEKER_STEER + 2,
                    P_PUFF_A_LIFE,
                    P_PUFF_A_LIFE_RANGE,
                    P_PUFF_A_TRAVEL_RANGE,
                    P_PUFF_B_LIFE,
                    P_PUFF_B_LIFE_RANGE,
                    P_PUFF_B_TRAVEL_RANGE,
                    P_DART_TOP,
                    P_SEEKER_TOP,
                    P_A8_END_TIMER,
                    P_A16_UNFOLD,
                    P_A16_SPREAD,
                    P_A16_BOLTS,
                    P_A16_PHASE4,
                    P_A16_BLINK,
                    P_A16_BOLT_PERIOD,
                    P_A16_FADE,
                    P_A16_PULSE,
                    P_BOLT_TRAIL_LIFE,
                    P_BOLT_TRAIL_LIFE_RANGE,
                    P_BOLT_TRAIL_TRAVEL_RANGE,
                    P_BOLT_STEP,
                    P_BOLT_ARRIVAL_LIFE,
                    P_BOLT_ARRIVAL_LIFE_RANGE,
                    P_BOLT_ARRIVAL_TRAVEL_RANGE,
                    P_BOLT_CROSS_PERIOD,
                    P_CROSS_LIFE,
                    P_CROSS_LAST_FRAME,
                    P_CROSS_START_GROWTH,
                    P_A32_UNFOLD,
                    P_A32_BLINK,
                    P_A32_FIRE,
                    P_A32_SHOT_SPEED,
                    P_A32_END_TIMER,
                    P_POD_TURN},
                   "a phase length, period, divisor, random bound or speed below 1");
    // The rings: every period and turning time stays positive whatever the jitter draws, and the last
    // cycle begins inside phase 4.
    for (int r = 0; r < 3; ++r) {
        // The comparison is strict because a jitter as large as the period could take all of it
        // away. The tightest case is HARD's ring 0: 420 frames less at most 60 leaves 360. One
        // jitter value serves all three rings, so raising it has to suit the shortest period.
        p.Need(p(P_A1_PERIOD + r) > p(P_A1_PERIOD_JITTER), "rings: a period the jitter can bring to 0");
        // The same rule with the second jitter. HARD's ring 0 is again the tightest: 50 frames
        // less at most 20 leaves 30 for the turn. Shortening the turning times further on HARD
        // soon calls for a smaller P_A1_TURN_JITTER.
        p.Need(p(P_A1_TURN_FRAMES + r) > p(P_A1_TURN_JITTER), "rings: a turning time the jitter can undo");
    }
    // A charge dies when its animation comes to this cell, so the number also sets how long it can
    // live. All columns use 14, the top of the allowed range: it can be lowered but not raised.
    // Lowering it also tightens the next check.
    p.Need(p(P_A1_CHARGE_CELLS) >= 1 && p(P_A1_CHARGE_CELLS) <= 14, "charge: its last cell past the set");
    // The left side is how far the animation has come when the beam is due, in 16.16 cells. It is
    // compared as a product, so no fraction is lost to a division. All four columns come to 7.5
    // cells of the 14: EASY 0.1875 * 40, NORMAL and M27 0.25 * 30, HARD 0.3125 * 24. Equality
    // fails, since the charge would reach its last cell just as the beam is due.
    p.Need(p(P_A1_CHARGE_ANIM) * p(P_A1_RAY_AGE) < (p(P_A1_CHARGE_CELLS) << 16),
           "charge: it must live to send its beam");
    // The limit is an animation frame of the segment, not a time. With P_A1_SEGMENT_ANIM at 0.25,
    // NORMAL's 6.0 means a segment hurts for 24 of its 48 game frames, EASY's 5.0 for 20 and
    // HARD's 7.0 for 28. Changing the animation step thus changes how long the beam is dangerous,
    // even with this value left alone.
    p.Need(p(P_A1_SEGMENT_HURTS) > 0 && p(P_A1_SEGMENT_HURTS) <= (12 << 16),
           "beam segment: hurts never or past its life");
    // The cross's four-way volleys and its closing.
    p.Need(p(P_A2_VOLLEY_PERIOD) <= p(P_A2_FIRE), "cross: a firing phase shorter than its volley period");
    // The star: its spin lays a whole trail of ten stamps before the trail thins out; the trails must stay
    // on the canvas.
    p.Need(p(P_A4_SPIN_FRAMES) > 10 * p(P_A4_CAPTURE_PERIOD),
           "star: the spin is too short for a whole trail");
    // The radius is in whole pixels and both ends are allowed. All columns use 48, far below 200,
    // so the star has room to grow before its trails reach the edge of the canvas.
    p.Need(p(P_A4_RADIUS) >= 1 && p(P_A4_RADIUS) <= 200, "star: its trails would leave the canvas");
    // The pause is part of the attack's setup and not just a rest: five frames give at least one
    // for each of the five members before the unfolding needs them. The table waits 30 frames in
    // every column, so it can be shortened, but not to nothing as many other pauses can.
    p.Need(p(P_A4_WAIT) >= 5, "star: its five members are turned in the first frames");
    // These are counts for a single shot or burst, so what appears on screen is multiplied by the
    // number of star shots that end at about the same time. The table stays far below the caps,
    // with 4 motes of each kind and at most 10 splinters, on HARD. Each count is tested against 64
    // by itself and not as a sum.
    p.Need(p(P_A4_END_MOTES15) <= 64 && p(P_A4_END_MOTES16) <= 64 && p(P_A4_SPLINTERS) <= 64,
           "star shot: too many motes or splinters");
    // Missiles: darts must lock on and leave; seekers must steer to their chase.
    p.Need(p(P_DART_SLOW) > p(P_DART_LOWEST) && p(P_DART_LOWEST) > 0, "dart: must brake to its lowest speed");
    // Past its age a missile flies straight, and a straight course takes it off the field, whereas
    // one that went on steering could keep following the marker. The ages are in frames: EASY's
    // darts steer for 180, three seconds, and the other columns' for 240. Seekers steer for 240 on
    // EASY and 300 elsewhere.
    p.Need(p(P_DART_AGE) >= 1 && p(P_SEEKER_AGE) >= 1, "missiles must stop steering in time");
    // A seeker leaves its steering stage on reaching P_SEEKER_STEER_END, so if it were launched at
    // that speed or above, the stage would be over at once. Both are 16.16 pixels per frame, and
    // every column keeps a gap of 1.0: EASY 1.5 to 2.5, NORMAL and M27 2.0 to 3.0, HARD 2.5 to
    // 3.5. When raising the launch speed, raise the other with it.
    p.Need(p(P_SEEKER_STEER_END) > p(P_SEEKER_SPEED), "seeker: its steering must end above its launch speed");
    // Bolts: a target far enough on both axes exists; a step never jumps past the arrival square.
    p.Need(p(P_BOLT_MIN_DISTANCE) >= 0 && p(P_BOLT_MIN_DISTANCE) <= 200, "bolt: no target far enough");
    // It passes within half a step of its target, and its heading (a 4096th of a turn) may miss by a pixel.
    p.Need(static_cast<int64_t>(p(P_BOLT_ARRIVAL)) << 16 > p(P_BOLT_STEP) / 2 + 0x10000,
           "bolt: its step can jump past the target");
    // The value is in 16.16 arm frames and the limit itself is allowed. All columns stand exactly
    // on it with Px(16.0), so it can only go down from here. The lower end is covered by the
    // positive list above.
    p.Need(p(P_CROSS_LAST_FRAME) <= (16 << 16), "cross: past its 16 arm frames");
    // The fade takes up the last frames of the spread, so the spread has to be the longer of the
    // two, and the strict comparison leaves at least one frame before the colour starts to change.
    // NORMAL has 90 - 30 = 60 frames of plain spreading and HARD 80 - 30 = 50. That stretch is
    // part of the player's warning before the bolts.
    p.Need(p(P_A16_SPREAD) > p(P_A16_FADE), "figure: the fade must fit the spread");
    // With a period longer than the phase, the phase would be over before the first period was.
    // Dividing the two shows how dense the attack is: EASY has 150 / 40, under four periods,
    // NORMAL and M27 have 180 / 30 = 6, and HARD has 210 / 24, almost nine. Equality passes and
    // leaves room for one period.
    p.Need(p(P_A16_BOLTS) >= p(P_A16_BOLT_PERIOD), "figure: no bolt would fly");
    // The count is for each bolt that arrives, and the table throws 12 in every column. It is a
    // matter of looks and load, not of difficulty, so the columns have no need to differ.
    p.Need(p(P_BOLT_ARRIVAL_PUFFS) <= 64, "bolt: too many arrival puffs");
    // Pods: the fans stay between their bounds.
    p.Need(p(P_SPREAD_MIN) <= p(P_SPREAD_START) && p(P_SPREAD_START) <= p(P_SPREAD_MAX) &&
               p(P_SPREAD_STEP) > 0,
           "pods: the spread must swing between its bounds");
    // These are all ten layer fields of the table, listed by hand: a new one must be added here or
    // it goes unchecked. They are not in the positive list because 0 is a proper layer, used by
    // the rings, the cross, the star, the figure and the pods.
    for (int index : {P_A1_LAYER, P_A2_LAYER, P_A2_AFTERIMAGE_LAYER, P_A4_LAYER, P_A8_LAYER, P_A16_LAYER,
                      P_BOLT_PUFF_LAYER, P_CROSS_LAYER, P_A32_LAYER, P_A32_SHOT_LAYER}) {
        // Sixteen layers exist, 0 to 15, and both ends are allowed. The highest in the table is 7,
        // for the missiles and the pod shots. The text does not name the field, so a failure here
        // means looking through the ten layer rows of the column.
        p.Need(p(index) >= 0 && p(index) <= 15, "a layer the task list lacks");
    }
    // An empty list is the sign that the column holds. The problems are texts for a person to
    // read, so a caller can rely on whether there are any, but should not depend on their wording.
    return p.List();
}

} // namespace forge
