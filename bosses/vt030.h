// Boss unit vt030, the serpent: a head that turns on its own, ten body segments and a tail piece that
// follow it along its trail, a glow that can run down the body before the whole serpent dashes, and field
// minions that stop to charge a beam before they shoot. Seven attacks. The row-2 hooks of gaBossUnit, the
// unit's archive entries and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt030 {

// The graphic archive's entries of the unit. The palette has less room than usual and the hit-mask
// picture and the planes less than full pictures, so each picture holds only the rows its cells reach.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 1169206};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 1169704};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 1206212};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 1242856};
inline constexpr ArchiveEntry PLANE_C_ENTRY{ARC_GRAPHIC, 1285735};
inline constexpr ArchiveEntry PLANE_D_ENTRY{ARC_GRAPHIC, 1323421};
enum : int { PLANE_A, PLANE_B, PLANE_C, PLANE_D, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 2;

// The parameter block: frame counts, 16.16 speeds and angles of 4096 per turn, read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,   // attack mask override (0 = choose at random)
    P_MINIONS = 1,       // number of minions
    P_IDLE_LIMIT = 2,    // frames outside attacks before the boss is ready to attack
    P_BOSS_SPEED = 3,    // the boss's wander speed (16.16)
    P_TAIL_RAISE = 4,    // the tail piece stands this many pixels (times the scale) above its point
    P_SPACING_START = 5, // body spacing with 240 seconds of stage time left (16.16)
    P_SPACING_END = 6,   // and when the stage time has run out
    P_MINION_ANIM = 7,   // minion animation step (16.16 cells per frame, 8 cells)
    P_MINION_SPEED = 8,  // minion walking speed (16.16)
    P_BEAM_HEIGHT = 10,  // a minion's full charge beam (16.16 pixels)
    P_BEAM_STEP = 11,    // its growth and shrink per frame
    P_MINION_SHOT_SPEED = 12,
    P_MINION_SHOT_ANIM = 13, // 8 cells
    // attack 0: the head sprays single shots along the heading
    P_A0_WAIT = 14,
    P_A0_AIMED_WAIT = 15,
    P_A0_LENGTH = 16,
    P_A0_TURN = 17,
    P_A0_END_TIMER = 18,
    P_A0_PERIOD = 19,
    P_A0_SHOT_SPEED = 20,
    // attack 1: the boss walks while two side muzzles fire volleys of eight
    P_A1_WAIT = 21,
    P_A1_AIMED_WAIT = 22,
    P_A1_LENGTH = 23,
    P_A1_TURN = 24,
    P_A1_END_TIMER = 25,
    P_A1_PERIOD = 26,
    P_A1_MUZZLE = 27, // pixels from the boss
    P_A1_SHOT_SPEED = 28,
    // attack 2: braking shots dropped while walking, which wait and then dash at the marker
    P_A2_WAIT = 29,
    P_A2_LENGTH = 30,
    P_A2_END_TIMER = 31,
    P_A2_PERIOD = 32,
    P_A2_SHOT_SPEED = 33,  // start speed and dash speed
    P_A2_STOP_SPEED = 34,  // it stops braking at or below this speed
    P_A2_GROW = 35,        // growth step (16.16 cells per frame, up to cell 9)
    P_A2_PUFF_ANIM = 36,   // 5 cells
    P_A2_PUFF_PERIOD = 37, // frames between puffs while dashing
    // attack 3: the head turns to the marker and fires stop-and-go shots
    P_A3_WAIT = 38,
    P_A3_AIMED_WAIT = 39,
    P_A3_LENGTH = 40,
    P_A3_TURN = 41,
    P_A3_END_TIMER = 42,
    P_A3_PERIOD = 43,
    P_A3_REAIM = 44,
    P_A3_STRIDE = 45,      // half length of the stride, pixels
    P_A3_STRIDE_STEP = 46, // stride angle step per frame
    P_A3_SHOT_SPEED = 47,
    P_A3_FLIGHT = 48, // frames of straight flight before the stride
    // attack 4: the head turns to the marker and fires growing shots (49 and 53 also attack 6's)
    P_A4_WAIT = 49,
    P_A4_AIMED_WAIT = 50,
    P_A4_LENGTH = 51,
    P_A4_TURN = 52,
    P_A4_END_TIMER = 53,
    P_A4_PERIOD = 54,
    P_A4_REAIM = 55,
    P_A4_SHOT_SPEED = 56,
    P_A4_SCALE_START = 57,
    P_A4_SCALE_MAX = 58,
    P_A4_SCALE_STEP = 59,
    P_A4_ANIM = 60, // 2 cells
    // attack 6 and the triggered minions
    P_TRIGGER_AIM = 61,    // frames of aiming before they may fire
    P_TRIGGER_WINDOW = 62, // their firing window; also the length of attack 6
    P_TRIGGER_PERIOD = 64, // frames between their shots
    P_A6_RING_PERIOD = 65,
    // attack 5: the glow runs down the body, then the serpent dashes
    P_A5_WAIT = 66,
    P_A5_DASH = 67,
    P_A5_END_TIMER = 68,
    P_A5_DASH_CALLS = 69, // mover calls per frame while dashing
    P_A5_GLOW_ANIM = 70,  // 14 cells
    P_A5_GLOW_TIME = 71,  // glow time before the dash
    P_FIELDS = 72,
};

// The attack mask bits (each earns its own bit) and the minions' charged-shot bit.
enum : uint32_t {
    ATTACK_SPRAY = 0x01,
    ATTACK_VOLLEY = 0x02,
    ATTACK_BRAKING = 0x04,
    ATTACK_STRIDE = 0x08,
    ATTACK_GROWING = 0x10,
    ATTACK_DASH = 0x20,
    ATTACK_CHARGE = 0x40,
    MINION_SHOT_BIT = 0x80,
};

// The row-2 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt030
