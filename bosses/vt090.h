// Boss unit vt090: a boss drawn facing left or right, minions that never shoot but that one attack freezes
// and fires from, and eight attacks (mine-laying loops, homing mine layers, flying blocks, homing tails,
// a square of flame emitters, fans, two rings of blades, and stop-and-go mine layers with spinning
// blades). The row-8 hooks of gaBossUnit, the unit's archive entries and the meaning of its parameter
// block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt090 {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 0x21F346};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 0x21F584};
inline constexpr ArchiveEntry PLANE_0_ENTRY{ARC_GRAPHIC, 0x228380};
inline constexpr ArchiveEntry PLANE_1_ENTRY{ARC_GRAPHIC, 0x231B8C};
inline constexpr ArchiveEntry PLANE_2_ENTRY{ARC_GRAPHIC, 0x23C053};
inline constexpr ArchiveEntry PLANE_3_ENTRY{ARC_GRAPHIC, 0x2453B0};
inline constexpr ArchiveEntry PLANE_4_ENTRY{ARC_GRAPHIC, 0x24E4B8};
enum : int { PLANE_0, PLANE_1, PLANE_2, PLANE_3, PLANE_4, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 8;

// Sound effects the unit holds while loaded.
inline constexpr int SE_BLOCKS = 12;     // bit 4: the blocks fly
inline constexpr int SE_FAN = 7;         // bit 32: a fan
inline constexpr int SE_SMOKE_WAVE = 5;  // bit 16: the first square
inline constexpr int SE_FLAME_WAVE = 23; // bit 16: the second square

// The parameter block: frame counts, 16.16 speeds and angles of 4096 per turn, read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0, // attack mask override (0 = choose at random)
    P_MINIONS = 1,     // number of minions
    P_BOSS_ANIM = 2,   // boss animation step (4 cells)
    P_IDLE_LIMIT = 3,  // frames outside attacks before the boss is ready to attack
    P_MINION_ANIM = 4, // minion animation step (8 cells)
    // bit 1: looping emitters that lay mines
    P_A1_LAST = 5,
    P_A1_END_TIMER = 6,
    P_A1_LOOP_SPEED = 8,
    P_A1_FREE_SPEED = 9,
    P_A1_FREE_TURN = 11,
    P_A1_MINE_AGE = 12,  // age step per frame (16 rows)
    P_A1_MINE_HARM = 13, // age from which a mine no longer hurts
    // bit 2: homing emitters that lay mines
    P_A2_LAST = 14,
    P_A2_PERIOD = 15,
    P_A2_END_TIMER = 16,
    P_A2_START_SPEED = 17,
    P_A2_BRAKE = 18,
    P_A2_ACCEL = 19,
    P_A2_LOW_SPEED = 20,
    P_A2_FAST_SPEED = 21, // above it the emitter is in its last phase
    P_A2_TOP_SPEED = 22,
    P_A2_TURN_SLOW = 23, // largest turn in phase 1
    P_A2_TURN = 24,      // in phases 0 and 2
    P_A2_AIM_PERIOD = 25,
    P_A2_MINE_AGE = 26,
    P_A2_MINE_HARM = 27,
    // bit 4: flying blocks
    P_A4_CHARGE = 29,
    P_A4_WAIT = 30, // also the end timer
    P_A4_LAST = 31,
    P_A4_PERIOD = 32,
    P_A4_SPEED = 33,
    // bit 8: homing tails
    P_A8_END_TIMER = 41,
    P_A8_PERIOD = 42,
    P_A8_TAILS = 43,
    P_A8_SPEED = 44,
    P_A8_PULL = 45, // path points dropped per frame when pulling back
    P_A8_POP = 46,  // path points popped per frame after a bomb
    P_A8_MARK = 47, // mark rate (16.16)
    P_A8_TURN = 48,
    P_A8_AIM_PERIOD = 49,
    P_A8_OUT = 50, // last frame of going out
    // bit 16: squares of emitters trailing smoke and fire
    P_A16_LAST = 51,
    P_A16_END_TIMER = 52,
    P_A16_SECOND = 53,
    P_A16_FIRST = 54,
    P_A16_HALF_SIDE = 55,
    P_A16_SPEED = 56,
    P_A16_SPREAD = 57,
    P_FLAME_HARM = 58,
    P_FLAME_AGE = 59, // 14 cells
    P_SMOKE_AGE = 60, // 7 cells
    // bit 32: fans
    P_A32_LAST = 61,
    P_A32_PERIOD = 62,
    P_A32_END_TIMER = 63,
    P_A32_SPEED = 64,
    // bit 64: two rings of blades
    P_A64_TURN = 65,
    P_A64_RADIUS_START = 66,
    P_A64_RADIUS_A = 67,
    P_A64_RADIUS_B = 68,
    P_A64_GROW_SPAN = 69,
    P_A64_ARM_GAP = 70,
    P_A64_WAIT = 71,
    P_A64_RADIUS_SPAN = 72,
    P_A64_END_TIMER = 73,
    P_A64_STATE2 = 74,
    P_A64_SWAP = 75,
    P_A64_STATE4 = 76,
    P_A64_STATE5 = 77,
    P_A64_FLY_SPIN = 78,
    P_A64_FLY_RADIUS = 79,
    P_A64_END_FRAME = 80,
    P_A64_CARRIER_PERIOD = 81,
    P_CARRIER_SPEED = 82,
    P_CARRIER_STAY = 83,
    P_CARRIER_TRAVEL = 84,
    P_CHILD_ANIM = 85, // 14 cells
    P_CHILD_SPEED = 86,
    P_CHILD_CHIP_SPEED = 87,
    P_CHILD_SPREAD = 88,
    P_CHILD_AIM_PERIOD = 89,
    P_CHILD_TURN = 90,
    P_CHILD_AIM_FRAMES = 91,
    // bit 128: frozen minions, mine layers and blades
    P_A128_WAIT = 92,
    P_A128_FIRING = 93, // also the triggered minions' standing time
    P_A128_END_TIMER = 94,
    P_CLUSTER_MOVE = 96,
    P_CLUSTER_PAUSE = 97, // also the blob's wait before it ages
    P_A128_SOURCE_PERIOD = 98,
    P_CLUSTER_LAYER = 99,
    P_CLUSTER_SPEED = 100,
    P_CLUSTER_LIFE = 101,
    P_A128_MINE_AGE = 102, // also the blob's (12 rows)
    P_A128_MINE_HARM = 103,
    P_BLOB_LAYER = 104,
    P_BLOB_ANIM = 105, // 8 frames
    P_A128_BLADE_PERIOD = 106,
    P_BLADE_LAYER = 107,
    P_BLADE_SPEED = 110,
    P_BLADE_SIDEWAYS = 111,
    P_BLADE_SPIN = 112,
    P_BLADE_PAUSE = 113,
    P_SIDE_TURN_A = 114, // kinds 0 and 2 (16.16)
    P_SIDE_TURN_B = 115, // kinds 1 and 3
    P_FIELDS = 116,
};

// The attack mask bits, in the order they start.
enum : uint32_t {
    ATTACK_LOOPS = 0x01,
    ATTACK_HOMING_MINES = 0x02,
    ATTACK_BLOCKS = 0x04,
    ATTACK_TAILS = 0x08,
    ATTACK_SQUARES = 0x10,
    ATTACK_FANS = 0x20,
    ATTACK_RINGS = 0x40,
    ATTACK_FREEZE = 0x80,
};

// The bits earned, where they differ from the mask bit: the squares on an EX stage, the fans and the rings.
enum : uint32_t {
    EARN_SQUARES_EX = 0x20,
    EARN_FANS = 0x40,
    EARN_RINGS = 0x80,
};

// The row-8 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt090
