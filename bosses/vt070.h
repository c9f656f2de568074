// Boss unit vt070, the segmented creature: a head that wanders, seven body segments that follow it along
// its trail, two arms on chains hanging from the second segment (one at a time punches out at the player),
// and six field minions that shoot. Six attacks. The row-6 hooks of gaBossUnit, the unit's archive entries
// and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt070 {

// The graphic archive's entries of the unit. The palette has about half the usual room; the hit-mask
// picture and plane A hold only the rows their cells and windows reach.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 1989876};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 1990400};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 2026695};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 2067176};
enum : int { PLANE_A, PLANE_B, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 6;

// Sound effects of the unit.
inline constexpr int SE_PUNCH_START = 10; // attack 1 begins
inline constexpr int SE_PUNCH = 11;       // its arm shoots out
inline constexpr int SE_LOCK_ON = 3;      // a seeker catches the marker
inline constexpr int SE_BOMB_THROWN = 6;  // and calls its bomb
inline constexpr int SE_BLAST = 20;       // the bomb lands
inline constexpr int SE_MINION_DOWN = 51; // a minion dies

// The parameter block: frame counts, 16.16 speeds and steps, angles of 4096 per turn.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,      // attack mask override (0 = choose at random)
    P_BOSS_ANIM = 1,        // step of the boss's animation phase (16.16, 7 steps)
    P_IDLE_LIMIT = 2,       // frames outside attacks before the boss is ready to attack
    P_MINION_ANIM = 3,      // minion walk cycle step (16.16, 6 cells)
    P_MINION_SPEED = 4,     // minion walking speed (16.16)
    P_SHOT_SPEED = 5,       // the minion shot and the homing shot (16.16)
    P_SHOT_ANIM = 6,        // their animation step (16.16, 8 cells)
    P_TRAIL_PERIOD = 7,     // frames between a shot's puffs; the homing shot's re-aim interval
    P_TRAIL_LAYER = 8,      // task layer of the puffs
    P_TRAIL_ANIM = 9,       // a puff's fade step (16.16, 16 cells)
    P_A1_END_TIMER = 11,    // attack 1: the punch
    P_A1_WAIT = 12,         // frames before the arm shoots out
    P_A1_EXTEND = 13,       // frames of extension
    P_A1_FIRE_FRAME = 14,   // hold frame at which arm 1 fires
    P_A1_HOLD = 15,         // frames of the hold
    P_A1_RETURN = 16,       // most frames of the return
    P_A1_SPEED = 17,        // punch speed, whole pixels per frame at scale 1.0
    P_HOMING_TURN = 19,     // the homing shot's turn limit per frame while young
    P_HOMING_TURN_OLD = 20, // and afterwards
    P_HOMING_YOUNG = 21,    // age up to which it is young
    P_A2_PERIOD = 22,       // attack 2: fans while walking
    P_A2_LENGTH = 24,
    P_A2_END_TIMER = 25,
    P_A2_WALK = 26, // frame at which the boss starts walking
    P_A2_SHOT_SPEED = 27,
    P_A4_PERIOD = 28, // attack 4: aimed spread
    P_A4_LENGTH = 29,
    P_A4_END_TIMER = 30,
    P_A4_SHOT_SPEED = 31,
    P_A8_DELAY = 32, // attack 8: homing fan
    P_A8_END_TIMER = 33,
    P_A32_DELAY = 34, // attack 32: homing ring with the minions
    P_A32_END_TIMER = 35,
    P_A16_LENGTH = 36, // attack 16: seeker bombardment
    P_A16_END_TIMER = 37,
    P_A16_SEEKER_PERIOD = 38,
    P_A16_IMAGE_PERIOD = 39, // frames between a bomb's receding images
    P_A16_BOMB_TURN = 40,    // bomb frame at which it turns toward its target
    P_A16_IMAGE_ANIM = 41,   // 9 cells
    P_A16_BLAST_ANIM = 42,   // 11 frames
    P_A16_BLAST_HURTS = 43,  // largest blast animation value that hurts (16.16)
    P_A16_SEEKER_LIFE = 44,  // age at which a seeker that has called its bomb vanishes
    P_A16_LOCK_ANIM = 45,    // lock-on animation step (16.16, 8 cells)
    P_A16_REAIM = 46,        // frames between a flying seeker's re-aims
    P_A16_SEEKER_TURN = 47,  // its turn limit per frame
    P_A16_SEEKER_SPEED = 48, // 16.16
    P_FIELDS = 49,
};

// The attack mask bits.
enum : uint32_t {
    ATTACK_PUNCH = 0x01,
    ATTACK_FANS = 0x02,
    ATTACK_SPREAD = 0x04,
    ATTACK_HOMING_FAN = 0x08,
    ATTACK_BOMBARD = 0x10,
    ATTACK_HOMING_RING = 0x20,
};

// The bits earned: not the mask bits. The punch earns its arm's bit; a minion's shot earns bit 7 at once.
enum : uint32_t {
    EARN_PUNCH_ARM0 = 0x01,
    EARN_PUNCH_ARM1 = 0x02,
    EARN_FANS = 0x04,
    EARN_SPREAD = 0x08,
    EARN_HOMING_FAN = 0x10,
    EARN_BOMBARD = 0x20,
    EARN_HOMING_RING = 0x40,
    EARN_MINION_SHOT = 0x80,
};

// The row-6 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt070
