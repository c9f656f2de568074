// Boss unit vt10b: one large animated boss that wanders the unclaimed area shedding sparkles, eight minions
// that walk, shoot and sparkle too, and six attacks that paint fading trails: ring volleys, a spinning
// cross, an afterimage star, missiles, a winged figure with bolts, and three pods spraying bouncing shots.
// The row-15 hooks of gaBossUnit, the unit's archive entries and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt10b {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 0x2924C8};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 0x2926F1};
inline constexpr ArchiveEntry PLANE_0_ENTRY{ARC_GRAPHIC, 0x29B4B2}; // boss, minions, their shots, lasers
inline constexpr ArchiveEntry PLANE_1_ENTRY{ARC_GRAPHIC, 0x2A4A36}; // most attack sprites, star frames
inline constexpr ArchiveEntry PLANE_2_ENTRY{ARC_GRAPHIC, 0x2B1484}; // two beam-segment sets
inline constexpr ArchiveEntry PLANE_3_ENTRY{ARC_GRAPHIC, 0x2BA3E7}; // figure parts, pods and core
inline constexpr ArchiveEntry PLANE_6_ENTRY{ARC_GRAPHIC, 0x2CC838}; // short lasers, missiles, puffs
inline constexpr ArchiveEntry PLANE_7_ENTRY{ARC_GRAPHIC, 0x2C33A6}; // blast arms, flashes
// Planes 4 and 5 are blank canvases the attacks render into.
enum : int { PLANE_0, PLANE_1, PLANE_2, PLANE_3, PLANE_4, PLANE_5, PLANE_6, PLANE_7, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 15;

// The parameter block: frame counts, 16.16 speeds and angles of 4096 per turn, read by these indices.
// Where a name ends in a ring, kind or state number, the next fields hold the next ones.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,       // attack mask override (0 = choose at random)
    P_IDLE_LIMIT = 1,        // frames outside attacks before the boss is ready to attack
    P_BOSS_SPARKLE_A = 2,    // frames between the boss's plain sparkles
    P_BOSS_SPARKLE_B = 3,    // and between those whose speed scales with it
    P_BOSS_ANIM = 4,         // boss animation (16.16 cells per frame, 8 cells)
    P_MINION_ANIM = 5,       // 8 cells
    P_MINION_SPARKLE_A = 6,  // frames between a minion's sparkles of kind 0
    P_MINION_SPARKLE_B = 7,  // and of kind 1
    P_MINION_SHOT_ANIM = 8,  // 14 cells
    P_MINION_SHOT_SPEED = 9, // 16.16 pixels per frame
    // attack 0x01: ring volleys
    P_A1_LAYER = 10, // of the attack and its charges
    P_A1_WAIT = 11,  // frames of phase 0 (also the cross's)
    P_A1_GROW = 12,  // frames of the growth
    P_A1_PHASE2 = 13,
    P_A1_PHASE3 = 14,
    P_A1_LAST_CYCLE = 15, // frame of phase 4 from which every ring finishes its cycle
    P_A1_PHASE5 = 16,
    P_A1_PHASE6 = 17,
    P_A1_SHRINK = 18,
    P_A1_FIRE_PER_MEMBER = 19, // a ring's firing time: this times its members + 21 + 20
    P_A1_FIRE_REST = 20,
    P_A1_CHARGE_PERIOD = 21, // frames between two charges of a ring
    P_A1_END_TIMER = 22,
    P_A1_PERIOD = 23, // frames per turn of ring 0; 24 and 25 rings 1 and 2
    P_A1_PERIOD_JITTER = 26,
    P_A1_TURN_FRAMES = 27, // turning time of ring 0; 28 and 29 rings 1 and 2
    P_A1_TURN_JITTER = 30,
    P_A1_HEADING = 31,      // heading of ring 0 at the end of the growth; 32, 33
    P_A1_RADIUS = 34,       // radius of ring 0 (pixels); 35, 36
    P_A1_RAY_AGE = 37,      // age of a charge when it sends its ray
    P_A1_CHARGE_CELLS = 41, // cell at which a charge dies
    P_A1_CHARGE_ANIM = 42,  // before its ray
    P_A1_CHARGE_ANIM_AFTER = 43,
    P_A1_RAY_OFFSET = 44, // pixels from the charge to the ray's start
    P_A1_RAY_SPEED = 45,
    P_A1_SEGMENT_ANIM = 46,  // 12 frames
    P_A1_SEGMENT_HURTS = 47, // phase up to which a segment hurts
    P_A1_SEGMENT_RATE = 48,  // segments per frame (16.16)
    // attack 0x02: the spinning cross
    P_A2_LAYER = 49,
    P_A2_RADIUS = 50,
    P_A2_SPIN = 51,
    P_A2_GROW = 52,
    P_A2_FIRE = 53,
    P_A2_END_TIMER = 55,
    P_A2_VOLLEY_PERIOD = 57,
    P_A2_VOLLEY_TURN = 58,
    P_A2_AFTERIMAGE_LAYER = 59,
    P_A2_AFTERIMAGE_PERIOD = 60,
    P_A2_FADE = 61, // afterimage fade (16 cells); also paces the closing
    P_A2_LASER_SPEED = 62,
    P_A2_LASER_STEP = 63, // speed step between the three lasers, and their growth per frame
    P_A2_SHOT_SPEED = 64,
    // attack 0x04: the afterimage star
    P_A4_LAYER = 65,
    P_A4_RADIUS = 66,
    P_A4_SPIN = 67,
    P_A4_WAIT = 68,
    P_A4_UNFOLD = 69,
    P_A4_STAND = 70,
    P_A4_SPIN_FRAMES = 71, // of phase 3 and again of phase 4
    P_A4_END_TIMER = 72,
    P_A4_CAPTURE_PERIOD = 73,
    P_A4_SHOT_PERIOD = 74,
    P_A4_SHOT_SPEED = 75, // kind 0; 76, 77 kinds 1, 2
    P_A4_SHOT_RANGE = 78, // kind 0 (pixels); 79, 80
    P_A4_END_MOTES15 = 81,
    P_A4_END_MOTE15_SPEED = 82,
    P_A4_END_MOTES16 = 83,
    P_A4_END_MOTE16_SPEED = 84,
    P_A4_BURST_WAIT = 85,
    P_A4_SPLINTERS = 86,
    P_A4_SPLINTER_SPEED = 87,
    P_A4_MOTE16_LIFE = 89,
    P_A4_MOTE16_LIFE_RANGE = 90,
    P_A4_MOTE16_WIDTH = 91,
    P_A4_MOTE15_LIFE = 92,
    P_A4_MOTE15_LIFE_RANGE = 93,
    P_A4_MOTE15_WIDTH = 94,
    // attack 0x08: missiles
    P_A8_WAIT = 95,
    P_A8_LAUNCH_FRAMES = 96,
    P_A8_END_TIMER = 97,
    P_A8_LAUNCH_RATE = 98, // launches per frame (16.16)
    P_A8_SEEKER_CONE = 99, // no seeker within this many steps of the marker's direction
    P_A8_LAYER = 100,      // of the missiles
    P_DART_SPEED = 101,
    P_DART_BRAKE = 102,
    P_DART_SLOW = 103, // state 0 ends below this speed
    P_DART_LOWEST = 104,
    P_DART_TOP = 105,
    P_DART_TURN_FIRST = 107, // turn limit in state 0
    P_DART_TURN = 108,       // in states 1 and 2
    P_DART_AGE = 109,
    P_PUFF_RATE_A = 110, // puffs per frame (16.16) of darts and seekers
    P_PUFF_RATE_B = 111,
    P_SEEKER_SPEED = 112,
    P_SEEKER_STEER = 113, // steering divisor in state 0; 114, 115 states 1, 2
    P_SEEKER_STEER_END = 116,
    P_SEEKER_TURN = 117,
    P_SEEKER_ACCEL = 118,
    P_SEEKER_TOP = 119,
    P_SEEKER_AGE = 120,
    P_PUFF_A_LIFE = 121,
    P_PUFF_A_LIFE_RANGE = 122,
    P_PUFF_A_TRAVEL = 123,
    P_PUFF_A_TRAVEL_RANGE = 124,
    P_PUFF_B_LIFE = 125,
    P_PUFF_B_LIFE_RANGE = 126,
    P_PUFF_B_TRAVEL = 127,
    P_PUFF_B_TRAVEL_RANGE = 128,
    // attack 0x10: the winged figure and its bolts
    P_A16_WAIT = 129,
    P_A16_UNFOLD = 130,
    P_A16_SPREAD = 131,
    P_A16_BOLTS = 132,
    P_A16_PHASE4 = 133,
    P_A16_BLINK = 134,
    P_A16_LAYER = 135,
    P_A16_BOLT_PERIOD = 136,
    P_A16_B2_ANGLE = 142,
    P_A16_B2_TURN = 143,
    P_A16_C2_ANGLE = 144,
    P_A16_C2_TURN = 145,
    P_A16_FADE = 146,  // frames of the palette fade at the end of phase 2
    P_A16_PULSE = 147, // half period of the red pulse
    P_BOLT_MIN_DISTANCE = 148,
    P_BOLT_TRAIL_RATE = 149,
    P_BOLT_TRAIL_LIFE = 150,
    P_BOLT_TRAIL_LIFE_RANGE = 151,
    P_BOLT_TRAIL_TRAVEL = 152,
    P_BOLT_TRAIL_TRAVEL_RANGE = 153,
    P_BOLT_STEP = 154,
    P_BOLT_ARRIVAL = 155,
    P_BOLT_PUFF_LAYER = 156,
    P_BOLT_ARRIVAL_PUFFS = 157,
    P_BOLT_ARRIVAL_LIFE = 158,
    P_BOLT_ARRIVAL_LIFE_RANGE = 159,
    P_BOLT_ARRIVAL_TRAVEL = 160,
    P_BOLT_ARRIVAL_TRAVEL_RANGE = 161,
    P_BOLT_FUSE = 162,
    P_BOLT_CROSS_PERIOD = 163,
    P_BOLT_FLASH_FRAMES = 164,
    P_CROSS_LAYER = 165,
    P_CROSS_LIFE = 166,
    P_CROSS_REACH = 167,
    P_CROSS_LAST_FRAME = 168, // 16.16, at most 16.0
    P_CROSS_START_GROWTH = 169,
    // attack 0x20: three pods and a core
    P_A32_LAYER = 178,
    P_A32_WAIT = 179,
    P_A32_UNFOLD = 180,
    P_POD_DISTANCE = 181,
    P_POD_START = 182,
    P_CORE_DISTANCE = 183,
    P_CORE_START = 184,
    P_SPREAD_STEP = 186,
    P_SPREAD_START = 187,
    P_SPREAD_MAX = 188,
    P_SPREAD_MIN = 189,
    P_A32_BLINK = 190,
    P_A32_END_TIMER = 191,
    P_POD_TURN = 192,
    P_A32_FIRE = 193,
    P_A32_FIRE_RATE = 194,
    P_A32_SHOT_LAYER = 195,
    P_A32_SHOT_SPEED = 196,
    P_A32_BOUNCE = 197,
    P_FIELDS = 198,
};

// The attack mask bits (each earns its own bit) and the minions' shot bit.
enum : uint32_t {
    ATTACK_RINGS = 0x01,
    ATTACK_CROSS = 0x02,
    ATTACK_STAR = 0x04,
    ATTACK_MISSILES = 0x08,
    ATTACK_FIGURE = 0x10,
    ATTACK_PODS = 0x20,
    MINION_SHOT_BIT = 0x40,
};

// The row-15 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt10b
