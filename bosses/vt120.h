// Boss unit vt120, the tank: two treads that turn with the hull, a turret and twin barrels that turn with
// an aim of their own, two muzzles in front of the turret, and six field minions. Five attacks: ring
// lasers with volleys, twin beams with fans, shells with pellet fans, shells with missiles, and sweeping
// volleys from ports across its front. The row-11 hooks of gaBossUnit, the unit's archive entries and the
// meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt120 {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 3091717};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 3092231};
inline constexpr ArchiveEntry PLANE_0_ENTRY{ARC_GRAPHIC, 3128600};
inline constexpr ArchiveEntry PLANE_1_ENTRY{ARC_GRAPHIC, 3166903};
inline constexpr ArchiveEntry PLANE_2_ENTRY{ARC_GRAPHIC, 3210341};
inline constexpr ArchiveEntry PLANE_3_ENTRY{ARC_GRAPHIC, 3249717};
inline constexpr ArchiveEntry PLANE_4_ENTRY{ARC_GRAPHIC, 3289687};
enum : int { PLANE_0, PLANE_1, PLANE_2, PLANE_3, PLANE_4, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 11;

// Sound effects: the four the unit holds while loaded, and the common one of the sight.
inline constexpr int SE_INTRO = 39;
inline constexpr int SE_BEAM = 2;
inline constexpr int SE_VOLLEY = 35;
inline constexpr int SE_MISSILE_BURST = 40;
inline constexpr int SE_SIGHT = 5;

// The parameter block: frame counts, 16.16 speeds and steps, whole pixels and angles of 4096 per turn,
// read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,    // attack mask override (0 = choose at random)
    P_IDLE_LIMIT = 2,     // frames outside attacks before the boss is ready to attack
    P_PIVOT_STEP = 3,     // tread cells per frame while pivoting (16.16)
    P_TREAD_STEP = 4,     // tread cells per frame while rolling (16.16)
    P_OUTER_TREAD = 5,    // the outer tread's step in a rolling turn (16.16)
    P_MUZZLE_SIDE_A = 13, // the muzzles' side offsets (pixels)
    P_MUZZLE_SIDE_B = 14,
    P_MUZZLE_FORWARD = 15, // their distance ahead of the hull (pixels)
    // bit 1: ring lasers and volleys
    P_A1_WAIT = 6,
    P_A1_VOLLEY_PERIOD = 7,
    P_A1_LEAST_FIRING = 8, // least frames of the firing phase
    P_A1_AFTER_TURN = 9,   // frames after the tank has turned to the marker
    P_A1_END_TIMER = 10,
    P_A1_SPREAD = 12,     // volley spread (angle steps)
    P_A1_SHOT_SPEED = 18, // 16.16
    P_RING_ORBIT = 19,    // ring orbit step (angle steps per frame)
    P_RING_RADIUS = 20,   // pixels
    P_RING_FADE = 21,     // fade step (16.16)
    // bit 2: twin beams and fans
    P_A2_WAIT = 22,
    P_A2_LENGTH = 23, // firing frames; also where bit 16 ends
    P_A2_BEAM_PERIOD = 24,
    P_A2_FIRING = 25, // frames within which beams and fans start
    P_A2_TURRET_TURN = 26,
    P_A2_FAN_PERIOD = 27,
    P_A2_END_TIMER = 28,
    P_A2_SHOT_SPEED = 29,
    P_BEAM_WIDTH_STEP = 30, // 16.16
    P_BEAM_HOLD = 31,
    P_BEAM_STEP = 32, // pixels between the points of a beam's hit test
    P_BEAM_WARNING = 33,
    // bit 4: shells and pellet fans
    P_A4_WAIT = 34,
    P_A4_LENGTH = 35,
    P_A4_FIRING = 36,
    P_A4_END_TIMER = 37,
    P_A4_SHELL_PERIOD = 38,
    P_A4_PELLET_PERIOD = 39,
    P_A4_POD_SIDE_A = 40,
    P_A4_POD_SIDE_B = 41,
    P_A4_POD_FORWARD_A = 42,
    P_A4_POD_FORWARD_B = 43,
    P_SHELL_SPEED = 44, // 16.16, also bit 8's
    P_PELLET_SPEED = 45,
    P_PELLET_MARK_AGE = 46, // trail mark age step (16.16)
    P_PELLET_MARK_PERIOD = 47,
    // bit 8: shells and missiles
    P_A8_WAIT = 48,
    P_A8_LENGTH = 49,
    P_A8_FIRING = 50,
    P_A8_END_TIMER = 51,
    P_A8_SHELL_PERIOD = 52,
    P_A8_MISSILE_PERIOD = 53,
    P_A8_POD_SIDE_A = 54,
    P_A8_POD_SIDE_B = 55,
    P_A8_POD_FORWARD_A = 56,
    P_A8_POD_FORWARD_B = 57,
    P_MISSILE_SPEED = 58,
    P_SMOKE_PERIOD = 59,
    P_MISSILE_RANGE = 60, // 16.16 pixels
    P_SMOKE_AGE = 61,
    P_BLAST_GROW = 62,
    P_BLAST_WRAP = 63,
    P_BLAST_STEP = 64,
    P_BLAST_LIFE = 65,
    // bit 16: sweeping volleys
    P_A16_WAIT = 66,
    P_A16_PAUSE = 67,
    P_A16_FIRING = 69,
    P_A16_VOLLEY_PERIOD = 71,
    P_A16_END_TIMER = 72,
    P_A16_SHOT_A_SPEED = 73,
    P_A16_SHOT_B_SPEED = 74,
    P_FIELDS = 75,
};

// The attack mask bits; each earns its own bit.
enum : uint32_t {
    ATTACK_RINGS = 0x01,
    ATTACK_BEAMS = 0x02,
    ATTACK_PELLETS = 0x04,
    ATTACK_MISSILES = 0x08,
    ATTACK_SWEEP = 0x10,
};

// The row-11 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt120
