// Boss unit vt050: a wandering boss without a wind-up, eight minions that an attack pulls into a ring
// about the boss, and five attacks (the ring, a spray, a wire cage of seekers, a darkening with eye
// lasers, twin cannons). The row-4 hooks of gaBossUnit, the unit's archive entries and the meaning of its
// parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt050 {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 1640289};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 1640742};
inline constexpr ArchiveEntry PLANE_0_ENTRY{ARC_GRAPHIC, 1677063};
inline constexpr ArchiveEntry PLANE_1_ENTRY{ARC_GRAPHIC, 1715586};
inline constexpr ArchiveEntry PLANE_2_ENTRY{ARC_GRAPHIC, 1753600};
inline constexpr ArchiveEntry PLANE_3_ENTRY{ARC_GRAPHIC, 1794340};
enum : int { PLANE_0, PLANE_1, PLANE_2, PLANE_3, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 4;

// Sound effects the unit holds while loaded.
inline constexpr int SE_EYE_LASER = 22;
inline constexpr int SE_SEEKER_BLAST = 20;

// The parameter block: frame counts, 16.16 speeds and angles of 4096 per turn, read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,        // attack mask override (0 = choose at random)
    P_BOSS_ANIM = 1,          // boss animation step (8 cells)
    P_IDLE_LIMIT = 2,         // frames outside attacks before the boss is ready to attack
    P_MINION_ANIM = 3,        // minion animation step (6 cells)
    P_MINION_SHOT_SPEED = 4,  // 16.16
    P_A0_WAIT = 5,            // ring: frames before the formation moves
    P_A0_MOVE = 6,            // ring: frames of each move (gathering and returning)
    P_A0_GATHERED_WAIT = 7,   // ring: frames the gathered ring waits before spinning
    P_A0_SPIN_LENGTH = 8,     // ring: frames of spinning
    P_A0_RADIUS = 9,          // ring radius (pixels)
    P_A0_END = 10,            // frame of the return at which the attack ends
    P_A0_SPIN = 11,           // ring spin (16.16 angle steps per frame)
    P_A0_FIRE_SPIN = 12,      // spin of the firing axis
    P_A0_FIRE_PERIOD = 13,    // frames between the ring's shots
    P_A0_MOVE_FRAME = 14,     // spin frame at which the boss walks again
    P_A0_SHOT_SPEED = 15,     // the ring's shot
    P_A1_SPEED_MIN = 16,      // spray shot speed: least
    P_A1_SPEED_RANGE = 17,    // and random range
    P_A1_START = 18,          // spray: first frame
    P_A1_LENGTH = 19,         // spray: frames
    P_A1_AFTER = 20,          // spray: wait after it
    P_A2_END = 21,            // cage: end frame
    P_A2_SKIP = 22,           // cage: a frame on which it does nothing
    P_A2_RADIUS = 23,         // cage: full radius (16.16)
    P_A2_GROW = 24,           // cage: radius growth per frame (16.16)
    P_A2_SPIN = 25,           // cage: spin per frame
    P_A2_TEST_PERIOD = 26,    // cage: frames between the marker-inside tests
    P_A2_MOVE_START = 27,     // cage: frame at which the boss walks
    P_A2_MOVE_STOP = 28,      // and stops
    P_A2_DEPTH = 29,          // cage: perspective distance (16.16), above the full radius
    P_SEEKER_SPEED = 30,      // also its arrival distance
    P_SEEKER_STEER_AGE = 31,  // age before it steers
    P_SEEKER_TURN = 32,       // its turn step
    P_TRAIL_ANIM = 33,        // trail puff animation step (8 frames)
    P_TRAIL_HARMLESS = 34,    // animation value from which a puff is harmless
    P_BLAST_ANIM = 35,        // seeker blast animation step (20 cells)
    P_BLAST_HARM_FROM = 36,   // the blast hurts while its cell is strictly above this
    P_BLAST_HARM_TO = 37,     // and strictly below this
    P_A3_HOLD = 38,           // darkness: frames it holds
    P_EYE_CHARGE_ANIM = 39,   // 10 cells
    P_LASER_FLARE_AGE = 40,   // eye laser: age up to which only the flare grows
    P_LASER_FADE_AGE = 41,    // age after which it fades
    P_LASER_WIDTH_GROW = 43,  // width growth (to 7.0)
    P_LASER_FLARE_GROW = 44,  // flare growth (to 11.0)
    P_LASER_EARLY_FLARE = 45, // flare growth before the beam
    P_LASER_FADE = 46,        // fade speed
    P_A4_CANNON_FRAME = 47,   // cannons: frame at which they appear
    P_EMITTER_LIFE = 48,      // life of an emitter
    P_CANNON_SLIDE = 50,      // slide-out start
    P_CANNON_AIM = 51,        // aiming frames
    P_CANNON_TURN = 52,       // aiming turn step
    P_CANNON_DELAY = 53,      // from the end of aiming to the emitters
    P_EMITTER_PERIOD = 54,    // frames between the emitters' fans
    P_EMITTER_SWEEP_FROM = 55,
    P_EMITTER_SWEEP = 56,     // sweep amplitude
    P_EMITTER_END_TIMER = 57, // end-timer frames
    P_EMITTER_BASE = 58,      // base angle offset from the aim
    P_CANNON_SHOT_SPEED = 59,
    P_FIELDS = 60,
};

// The bits the attacks earn (not their mask bits) and the minions' shot bit.
enum : uint32_t {
    EARN_SPRAY = 0x01,
    EARN_CAGE = 0x02,
    EARN_DARKNESS = 0x04,
    EARN_CANNONS = 0x08,
    EARN_FORMATION = 0x10,
    EARN_MINION_SHOT = 0x20,
};

// The row-4 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 3.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt050
