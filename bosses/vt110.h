// Boss unit vt110: a large figure that wanders the enemy area with two satellites circling it at opposite
// points, and six field minions that fire short bursts of single shots. Seven attacks: the satellites swing
// out beside the marker's direction and fire closing fans while the boss fires rings (bit 1); rain from the
// top edge (bit 2); a spray within three quarters of a turn about the marker (bit 4); turning rings (bit 8);
// a spark burst and two radial streams turning apart (bit 16); six phases of fans, volleys and aimed shots
// (bit 32); fixed rings from the boss with volleys from the satellites (bit 64). The row-10 hooks of
// gaBossUnit, the unit's archive entries and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt110 {

// The graphic archive's entries of the unit. Each picture holds only the rows its cells and windows reach.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 0x2d617e};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 0x2d63c2};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 0x2df19f};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 0x2e8da4};
enum : int { PLANE_A, PLANE_B, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 10;

// The parameter block: frame counts, 16.16 speeds, radii and steps, angles of 4096 a turn, read by these
// indices. Fields 2 and 66 to 68 are not read.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,        // attack mask override (0 = choose at random)
    P_BOSS_ANIM = 1,          // boss animation step per frame (16.16 cells, 8 cells)
    P_IDLE_LIMIT = 3,         // frames outside attacks before the boss is ready to attack
    P_ORBIT_SPIN = 4,         // satellite spin per frame (angle steps); also attack 1's swing
    P_ORBIT_RADIUS = 5,       // satellite radius at rest (16.16 pixels)
    P_AFTERIMAGE_PERIOD = 6,  // frames between the satellites' afterimages
    P_AFTERIMAGE_ANIM = 7,    // afterimage animation step (16.16 cells; it fades out after 16)
    P_MINION_ANIM = 8,        // minion animation step (16.16 cells, 8 cells)
    P_MINION_SHOTS = 9,       // shots of a minion's fire state
    P_MINION_SHOT_GAP = 10,   // frames between them
    P_MINION_SHOT_SPEED = 11, // 16.16
    P_MINION_SHOT_ANIM = 12,  // 16.16 cells, 12 cells
    // attack 1: satellites swing out and fire closing fans, rings from the boss
    P_A1_END_TIMER = 13,
    P_A1_RADIUS = 14,      // the satellites' firing radius (16.16)
    P_A1_LENGTH = 15,      // frames of firing
    P_A1_RING_AFTER = 16,  // rings only after this frame of the firing
    P_A1_RING_PERIOD = 17, //
    P_A1_FAN_PERIOD = 18,  //
    P_A1_RING_SPEED = 19,  // 16.16
    P_A1_RING_ANIM = 20,   // 16.16 cells, 8 cells
    P_A1_FAN_SPEED = 21,   // 16.16
    // attack 2: rain
    P_A2_END_TIMER = 22,
    P_A2_START = 23,        // fires after this frame
    P_A2_LENGTH = 24,       // for this many frames, then ends
    P_A2_PERIOD = 25,       //
    P_A2_DROPS = 26,        // drops per volley
    P_A2_SPEED = 27,        // mean drop speed (16.16)
    P_A2_SPEED_SPREAD = 28, // drop speeds lie this far either side (16.16)
    // attack 4: spray about the marker's direction
    P_A4_END_TIMER = 29,
    P_A4_START = 30,
    P_A4_LENGTH = 31,
    P_A4_PERIOD = 32,
    P_A4_SHOTS = 33, // shots per volley
    P_A4_SPEED = 34, // 16.16
    // attack 8: turning rings
    P_A8_END_TIMER = 35,
    P_A8_START = 36,
    P_A8_PERIOD = 37,
    P_A8_LENGTH = 38,
    P_A8_SPEED = 39, // 16.16
    P_A8_ANIM = 40,  // 16.16 cells, 12 cells
    // attack 16: spark burst and radial streams
    P_A16_END_TIMER = 41,
    P_A16_START = 42,
    P_A16_LENGTH = 43,
    P_A16_PERIOD = 44,
    P_A16_SPREAD_AFTER = 45, // the streams turn apart after this frame
    P_A16_SPREAD = 46,       // their first angle either side of the aim
    P_A16_SPREAD_MAX = 47,   //
    P_A16_SPREAD_STEP = 48,  // per frame
    P_A16_SPEED = 49,        // stream shot speed and ring spacing step (16.16, above 7.0)
    P_A16_CHIP_SPEED = 50,   // an erased stream shot's chip (16.16)
    P_A16_CHIP_RANGE = 51,   // and the range of its angle (steps)
    P_A16_BURST = 52,        // frame of the spark burst
    // attack 32: six phases
    P_A32_END_TIMER = 53,
    P_A32_WAIT = 54,
    P_A32_FAN_PERIOD = 55,
    P_A32_FANS = 56,
    P_A32_PAUSE = 57,
    P_A32_VOLLEY_LENGTH = 58,
    P_A32_VOLLEY_PERIOD = 59,
    P_A32_SINGLE_LENGTH = 60,
    P_A32_SINGLE_PERIOD = 61,
    P_A32_ORB_PERIOD = 62,
    P_A32_ORB_LENGTH = 63,
    P_A32_FAN_SPEED = 64, // 16.16
    P_A32_FAN_ANIM = 65,  // 16.16 cells, 12 cells
    P_A32_ORB_SPEED = 69, // 16.16
    P_A32_ORB_ANIM = 70,  // 16.16 cells, 12 cells
    // attack 64: rings and satellite volleys
    P_A64_END_TIMER = 71,
    P_A64_START = 72,        // rings after this frame; the attack lasts P_A64_START + P_A64_LENGTH
    P_A64_VOLLEY_START = 73, // volleys after this frame
    P_A64_LENGTH = 74,
    P_A64_RING_PERIOD = 75,
    P_A64_VOLLEY_PERIOD = 76,
    P_A64_SPEED = 77, // ring shot speed (16.16)
    P_FIELDS = 78,
};

// The attack mask bits (each earns its own bit) and the bit the minions' shots earn.
enum : uint32_t {
    ATTACK_SWING = 0x01,
    ATTACK_RAIN = 0x02,
    ATTACK_SPREAD = 0x04,
    ATTACK_TURNING_RINGS = 0x08,
    ATTACK_STREAMS = 0x10,
    ATTACK_PHASES = 0x20,
    ATTACK_SATELLITE_VOLLEYS = 0x40,
    MINION_SHOT_BIT = 0x80,
};

// The row-10 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt110
