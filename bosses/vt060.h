// Boss unit vt060, the walker: a boss that winds up with an animation of its own and then fires from a point
// in front of it (bouncing bullets, turning beams with a spray, exploding bombs, blooming shots, two kinds of
// rings and bouncing lasers with trails), and field minions that shoot. The unit's archive entries and the
// meaning of its parameter block; the row-5 hooks of gaBossUnit.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct ParamSpec;
struct UnitResources;

namespace vt060 {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 1830671};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 1831155};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 1867462};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 1909676};
inline constexpr ArchiveEntry PLANE_C_ENTRY{ARC_GRAPHIC, 1953557};
enum : int { PLANE_A, PLANE_B, PLANE_C, PLANE_COUNT };

// Sound effects the unit holds while loaded.
inline constexpr int SE_BEAMS = 2;
inline constexpr int SE_CROSS_BLAST = 6;

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 5;

// The parameter block: frame counts, 16.16 speeds and angles of 4096 per turn, read by these indices
// (16, 27, 28, 32, 35, 36, 44 and 47 are unread).
enum ParamIndex : int {
    P_ATTACK_MASK = 0,  // attack mask override (0 = choose at random)
    P_MINIONS = 1,      // number of minions
    P_WALK_ANIM = 2,    // boss walk animation step (16.16, 7 cells)
    P_WINDUP_DELAY = 3, // frames of the wind-up before its animation starts
    P_WINDUP_ANIM = 4,  // wind-up animation step (16.16, 7 cells)
    P_IDLE_LIMIT = 5,   // idle frames after which the boss is ready to attack
    P_MINION_ANIM = 6,  // minion animation step (16.16, 8 cells)
    P_MINION_SHOT_SPEED = 7,
    // attack 0: bouncing bullets
    P_A0_LENGTH = 8,
    P_A0_PERIOD = 9,
    P_A0_ANIM = 10, // 4 cells
    P_A0_BOUNCE_TIME = 11,
    P_A0_SPEED = 12,
    // attack 1: turning beams and a spray
    P_A1_LENGTH = 13,
    P_A1_BEAM_TIME = 14,
    P_A1_SPREAD = 15,       // first half-spread of the beams (angle)
    P_A1_SPREAD_TIME = 17,  // frames of the spread change
    P_A1_SPREAD_STEP = 18,  // change per frame (16.16 angle units)
    P_A1_SPREAD_START = 19, // frame at which the change starts
    P_A1_SHOT_ANIM = 20,    // 4 cells
    P_A1_SHOT_SPEED = 21,
    // attack 2: bombs and their cross blasts
    P_A2_LENGTH = 22,
    P_A2_FIRE_TIME = 23,
    P_A2_BOMB_ANIM = 24, // 8 cells
    P_A2_BOMB_SPEED = 25,
    P_CROSS_ANIM = 26,
    // attack 3: blooming shots
    P_A3_LENGTH = 29,
    P_A3_FIRE_TIME = 30,
    P_A3_PERIOD = 31,
    P_A3_SPEED = 33,
    P_A3_BLOOM_ANIM = 34,
    // attacks 4 and 5: rings
    P_A4_DELAY = 37,
    P_A4_LENGTH = 38,
    P_A4_FIRE_TIME = 39,
    P_RING0_SPEED = 40,
    P_RING1_SPEED = 41,
    P_A5_DELAY = 42,
    P_A5_LENGTH = 43,
    // attack 6: lasers
    P_A6_LENGTH = 45,
    P_LASER_SPEED = 46,
    P_LASER_ABSENT = 48, // marker value of an absent point
    P_LASER_EMPTY = 49,  // history record kinds
    P_LASER_START = 50,
    P_LASER_END = 51,
    P_LASER_BOUNCE = 52,
    P_LASER_EDGE = 53,
    P_LASER_BOUNCE_TIME = 54,
    P_FIELDS = 55,
};

// The attack mask bits (each earns its own bit) and the minions' shot bit.
enum : uint32_t {
    ATTACK_BOUNCE = 0x01,
    ATTACK_BEAMS = 0x02,
    ATTACK_BOMBS = 0x04,
    ATTACK_BLOOM = 0x08,
    ATTACK_RINGS = 0x10,
    ATTACK_DOUBLE_RING = 0x20,
    ATTACK_LASERS = 0x40,
    MINION_SHOT_BIT = 0x80,
};

// The row-5 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt060
