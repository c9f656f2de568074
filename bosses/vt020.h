// Boss unit vt020: a walker with a floating arm that swings under it when it turns about, points at the
// player while it attacks and can be thrown to fly round the field until it is called back; on second
// halves a pair of orbs circles it too. Nine attacks (the throw, aimed volleys, a double helix, rings, eight
// blades with lasers, a charged big shot, two kinds of homing missiles and curving volleys), field minions
// that fire, or launch missiles when the boss commands them. Its row of the boss units is 1.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct ParamSpec;
struct UnitResources;

namespace vt020 {

// Its entries in the graphic archive. The planes and the mask picture hold only the rows their cells and
// windows reach (each is shorter than a full picture's room allows).
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 1000296};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 1000860};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 1037177};
inline constexpr ArchiveEntry PLANE_C_ENTRY{ARC_GRAPHIC, 1080113};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 1122595};

// The planes in the order Load makes them; D is the blank work plane of the rotated pictures.
enum Plane : int { PLANE_A, PLANE_C, PLANE_B, PLANE_D, PLANE_COUNT };

// The sound effects Load acquires.
enum Sound : int {
    SE_LASER = 2,
    SE_MISSILE = 41,
    SE_CHARGE = 45,
    SE_BIG_SHOT = 46,
    SE_ARM_CAUGHT = 47,
    SE_ARM_THROW = 48,
    SE_HELIX = 49,
    SE_VOLLEY = 50,
};

// The parameter block (frames at 60 per second, speeds and distances 16.16 pixels unless noted, angles in
// 4096ths of a turn). Indices 4, 23, 53, 64, 107, 113, 120, 132 and 139 are not read.
enum Param : int {
    P_ATTACK_MASK = 0,      // 0: chosen at random
    P_MINIONS = 1,          // field minions
    P_ARM_DISTANCE = 2,     // whole pixels from the boss at scale 1.0
    P_ARM_SPIN = 3,         // spin per frame while ready or flying
    P_ARM_FLIGHT = 5,       // frames of the straight flight after a throw
    P_ARM_FLIGHT_SPEED = 6, //
    P_ARM_RETURN_SPEED = 7, //
    P_ARM_CATCH = 8,        // the returning arm is caught this near on both axes
    P_ARM_WANDER_SPEED = 9, //
    P_ARM_JITTER = 10,      // period of the wandering arm's course jitter (a divisor)
    P_ARM_RECALL_WAIT = 11, // the recalled arm waits one frame less before it returns (0: never)
    P_ORB_RADIUS = 12,      // largest orb radius, whole pixels
    P_ORB_SPIN = 13,        // spin of the free orbs
    P_ORB_CATCH_UP = 14,    // turn of the orbs catching up with the arm
    P_ORB_ANIM = 15,        // 16 cells
    P_ORB_SHOT_SPREAD = 16, // angle of each orb shot off the attack's heading
    P_ORB_START_RADIUS = 17,
    P_ORB_GROWTH = 18,    // whole pixels per frame
    P_BODY_ANIM = 19,     // body cells per frame while the arm is away (6 cells)
    P_IDLE_LIMIT = 20,    // frames outside attacks after which the boss is ready
    P_ARM_REST_TURN = 21, // arm turn per frame back to rest while an end timer runs
    P_MINION_ANIM = 22,   //
    P_MINION_FACING = 24, // cell offset of a minion facing right
    P_MINION_SPEED = 25,  //
    P_MINION_SHOT_SPEED = 26,
    P_MINION_SHOT_ANIM = 27, // 8 cells
    // Attack 0, the throw.
    P_A0_WAIT = 28,
    P_A0_READY = 29,
    P_A0_THROW = 30,
    P_A0_PHASE_END = 31,
    P_A0_AIM = 32,
    P_A0_END_TIMER = 33, // also the end timer of the arm's return
    // Attack 1, two aimed volleys of bouncing heads.
    P_A1_WAIT = 34,
    P_A1_VOLLEY = 35,
    P_A1_VOLLEY_PHASE = 36,
    P_A1_AIM = 37,
    P_A1_END_TIMER = 38,
    P_A1_SPEED = 39,
    P_A1_BOUNCE = 40,     // frames during which the heads bounce off the screen's edges
    P_A1_TRAIL_STEP = 41, // trail animation per frame (16 cells)
    P_A1_TRAIL_HARM = 42, // the trail hurts while below this
    // Attack 2, the double helix.
    P_A2_WAIT = 43,
    P_A2_BEAM = 44,
    P_A2_AIM = 45,
    P_A2_END_TIMER = 46,
    P_HELIX_FIRST_STEP = 47,
    P_HELIX_STEP = 48,
    P_HELIX_SPIN = 49,
    P_HELIX_SPIN_FRAME = 50,
    P_HELIX_LATE_SPIN = 51,
    P_ORB_TRAIL_LAYER = 52, // one less than the orb shot trail's layer
    P_STRAND_LIFE = 54,
    P_STRAND_HARM = 55,
    P_ORB_SHOT_SPEED = 56,
    P_ORB_TRAIL_ANIM = 57,
    P_ORB_TRAIL_PERIOD = 58,
    P_A2_SPRAY = 59, // frames of the charge spray (a divisor)
    P_A2_LAST = 60,
    // Attack 3, rings.
    P_A3_FIRST = 61,
    P_A3_END_TIMER = 62,
    P_A3_PERIOD = 63,
    P_A3_END = 65,
    P_RING_RADIUS = 66,
    P_RING_GROWTH = 67,
    P_RING_FULL = 68,
    P_RING_SPIN = 69,
    P_RING_BULLETS = 70,
    P_RING_GAP = 71,
    P_RING_SPEED = 72,
    // Attack 4, eight blades with lasers.
    P_A4_WAIT = 73,
    P_A4_END_TIMER = 74,
    P_A4_PAIR_PERIOD = 75,
    P_A4_AIM = 76,
    P_A4_LAST = 77,
    P_BLADE_RISE = 78,
    P_BLADE_SPREAD = 79,
    P_BLADE_SPREAD_FRAMES = 80,
    P_BLADE_SPREAD_PHASE = 81,
    P_BLADE_TURN = 82,
    P_BLADE_FIRE_GAP = 83,
    P_BLADE_REMOVE = 84,
    P_BLADE_RISE_FRAMES = 85,
    P_FLASH_LIFE = 86,
    P_FLASH_LASER = 87,
    P_FLASH_ANIM = 88,
    P_FLASH_LOOP = 89,
    P_LASER_SPEED = 90,
    P_LASER_TURN_AGE = 91,
    P_LASER_TURN_CHANCE = 92,
    P_LASER_PAUSE = 93,
    P_LASER_TRAIL_LIFE = 94,
    // Attacks 5 and 8, the charged big shot and the curving volleys.
    P_A5_WAIT = 95,
    P_A5_CHARGE = 96,
    P_A5_AIM = 97,
    P_A5_FIRE = 98,
    P_A5_END_TIMER = 99,
    P_A5_END = 100,
    P_BIG_SHOT_SPEED = 101,
    P_A8_PERIOD = 102,
    P_A8_SPEED = 103,
    P_A8_TOP_SPEED = 104,
    P_A8_SIZE_LIMIT = 105,
    P_A8_SIZE_STEP = 106,
    // Attacks 6 and 7, missiles.
    P_A6_WAIT = 108,
    P_A6_AIM = 109,
    P_A6_MISSILE = 110,
    P_A6_END_TIMER = 111,
    P_A6_END = 112,
    // Missile A; missile B reads the same fields MISSILE_B_OFFSET further on.
    P_M_DRIFT = 114,
    P_M_DRIFT_SPEED = 115,
    P_M_IGNITION = 116,
    P_M_IGNITION_PUFF = 117,
    P_M_FLIGHT_PUFF = 118,
    P_M_ACCEL = 119,
    P_M_TOP_SPEED = 121,
    P_M_DECEL = 122,
    P_M_HOMING_SPEED = 123,
    P_M_TOLERANCE = 124,
    P_M_REAIM = 125,
    P_M_HOMING_FRAMES = 126,
    P_M_DAMPING = 127,
    P_M_LOW_PUFF = 128,
    P_EXHAUST_EARLY = 129, // exhaust of both missiles
    P_EXHAUST_LATE = 130,
    P_EXHAUST_SWITCH = 131,
    P_FIELDS = 148,
};
inline constexpr int MISSILE_B_OFFSET = 19;
// The sizes of the growing curving shot, each a sprite set of its own.
inline constexpr int GROW_SIZES = 14;

// Its hooks (row 1 of gaBossUnit).
void Load();
void Release();
void CreateBoss(TaskList* list);

// Its resource table and parameter rules, for the forge and the tests.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt020
