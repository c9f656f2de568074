// Boss unit vt010, the drum serpent: a head that wanders the enemy area with six drums and a tail piece
// following along its trail, field minions that can be held in place to fire in turn, and seven attacks
// that start from the tail. The row-0 hooks of gaBossUnit, the mission judge's enclosure test, the unit's
// archive entries and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt010 {

// The graphic archive's entries of the unit. The hit-mask picture has less room than a full picture, so
// it holds only the rows its windows reach (MASK_ROWS); planes A and B likewise hold only their cells' rows.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 839173};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 839685};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 875989};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 917615};
inline constexpr ArchiveEntry PLANE_C_ENTRY{ARC_GRAPHIC, 963194};
inline constexpr int MASK_ROWS = 432;
enum : int { PLANE_A, PLANE_B, PLANE_C, PLANE_COUNT };

// Sound effects the unit acquires.
enum : int {
    SE_BEAM = 2,
    SE_IMPACT = 20,
    SE_DRUM_FALL = 21,
    SE_DRUM_JUMP = 23,
    SE_FAN_VOLLEY = 35,
    SE_RING_MADE = 36,
    SE_RING_TICK = 38,
};

// The parameter block: frame counts, 16.16 speeds and angles, read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,        // attack mask override (0 = choose at random)
    P_MINIONS = 1,            // number of minions
    P_HEAD_ANIM = 2,          // head animation step (16.16 per frame, 7 cells)
    P_TAIL_ANIM = 3,          // tail animation step (16.16, 4 cells)
    P_IDLE_LIMIT = 4,         // frames outside attacks before an attack is forced
    P_AIM_PERIOD = 5,         // aim refresh period of attacks 0 and 2
    P_AIM_TURN = 6,           // tail turn step while aiming (attacks 0 and 2)
    P_MINION_ANIM = 11,       // minion animation step (8 cells)
    P_MINION_SPEED = 12,      // minion walking speed
    P_HOLD_INTERVAL = 13,     // frames between the held minions' shots
    P_MINION_SHOT_SPEED = 14, // minion shot speed
    P_MINION_SHOT_ANIM = 15,  // minion shot animation step (8 cells)
    P_FAN_LENGTH = 16,        // attack 1: frames of fan volleys
    P_A2_END = 17,            // attack 2: end frame
    P_A2_BEAM = 18,           // attack 2: beam frame (end of aiming)
    P_A2_PAIRS = 19,          // attack 2: first side-pair frame
    P_A2_END_TIMER = 20,      // attack 2: end-timer frames
    P_A2_OUTER_DELAY = 21,    // attack 2: delay of the outer pair after the inner one
    P_A0_END = 22,            // attack 0: end frame
    P_A0_BEAM = 23,           // attack 0: beam frame (end of aiming)
    P_A0_VOLLEY = 24,         // attack 0: homing volley frame
    P_A0_END_TIMER = 25,      // attack 0: end-timer frames
    P_FAN_SPEED = 26,         // fan shot speed
    P_FAN_START = 27,         // attack 1: fan window start, length and period
    P_FAN_WINDOW = 28,
    P_FAN_PERIOD = 29,
    P_ACCEL_SPEED = 30, // accelerating shot: initial speed
    P_ACCEL_AGE = 31,   // age at which its acceleration changes
    P_ACCEL_EARLY = 32, // acceleration before and after that age
    P_ACCEL_LATE = 33,
    P_ACCEL_TOP = 34,   // top speed
    P_SIDE_START = 35,  // attack 1 mode 3: side-shot window start, length and period; the period is
    P_SIDE_WINDOW = 36, // also the repeat delay of attack 2's side pairs
    P_SIDE_PERIOD = 37,
    P_SIDE_OUTER_DELAY = 38, // attack 1 mode 3: delay of the outer pair within the period
    P_BEAM_SEGMENT = 42,     // beam segment length (16.16)
    P_BEAM_HEAD_STEPS = 43,  // beam head speed in segments per frame
    P_BEAM_HOLD = 45,        // frames before the beam's tail starts to move
    P_HOMING_SPEED = 46,     // homing shot speed
    P_HOMING_TURNS = 47,     // number of homing corrections
    P_HOMING_STEP = 48,      // homing turn step
    P_HOMING_START = 53,     // attack 1 mode 1: homing window start, length and period; the period is also
    P_HOMING_WINDOW = 54,    // the repeat delay of attack 0's volley
    P_HOMING_PERIOD = 55,
    P_DRUM_CREDIT = 56, // attack 4: frame of its credit and the boss's release
    P_DRUM_COUNT = 57,  // attack 4: number of jumping drums
    P_DRUM_LAUNCH = 58, // attack 4: launches after this frame, one per period
    P_DRUM_PERIOD = 59,
    P_DRUM_SPREAD = 60, // landing spread around the marker (pixels)
    P_DRUM_RISE = 61,   // drum rise, flight, hover and fall-to-impact frames
    P_DRUM_FLIGHT = 62,
    P_DRUM_HOVER = 63,
    P_DRUM_FALL = 64,
    P_DRUM_LIFE = 65,      // drum life after its fall began
    P_DRUM_SCALE = 66,     // drum scale at construction (replaced by its first update)
    P_IMPACT_LIFE = 67,    // impact life (frames)
    P_RING_RELEASE = 68,   // attack 5: ring shots are released one per frame after this frame
    P_RING_MADE = 69,      // attack 5: ring creation frame
    P_RING_END_TIMER = 70, // attack 5: end-timer frames
    P_RING_BRAKE = 71,     // ring shot deceleration factor (16.16 multiplier)
    P_RING_STOP_AGE = 72,  // a ring shot stops when its speed <= P_RING_STOP_SPEED at an age <= this
    P_RING_STOP_SPEED = 73,
    P_RING_MINE_AGE = 74,   // ring shot age from which it shows as a mine
    P_RING_BRAKE_AGE = 75,  // ring shot age after which it decelerates
    P_BURST_ANIM = 76,      // burst animation step
    P_BURST_HARM_FROM = 77, // the burst hurts from this animation value up to below the next (16.16)
    P_BURST_HARM_TO = 78,
    P_A6_WAIT = 79,       // attack 6: frames before the tail starts to aim
    P_A6_AIM_PERIOD = 80, // attack 6: aim refresh period and tail turn step
    P_A6_AIM_TURN = 81,
    P_A6_V_PERIOD = 82,      // attack 6: frames between the V volley's pairs
    P_A6_STREAM_PERIOD = 83, // attack 6: frames between stream pairs
    P_A6_V_SPREAD = 84,      // attack 6: pixels across the aim of the V pairs and of the streams
    P_A6_STREAM_SPREAD = 85,
    P_A6_LENGTH = 86,    // attack 6: frames of volleys before it may end
    P_A6_END_TIMER = 87, // attack 6: end-timer frames
    P_A6_V_SPEED = 88,   // attack 6: speed of the V volley's shots
    P_STREAM_SPEED = 89, // stream shot speed and animation step
    P_STREAM_ANIM = 90,
    P_FIELDS = 91,
};

// The attack mask bits, the bits they earn in mAttackBits and the minions' own bit.
enum : uint32_t {
    ATTACK_BEAM_HOMING = 0x01,
    ATTACK_FAN_HOMING = 0x02, // earns 0x08
    ATTACK_BEAM_SIDES = 0x04,
    ATTACK_FAN_SIDES = 0x08, // earns 0x02
    ATTACK_DRUMS = 0x10,
    ATTACK_RING = 0x20,
    ATTACK_HELD_VOLLEY = 0x40,
    MINION_SHOT_BIT = 0x80,
};

// The row-0 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8 and keeps it in mBoss.
void CreateBoss(TaskList* list);

// The boss-enclosure mission's test: every drum and the tail off the enemy area (the head is not asked).
// Without a live boss it logs and answers false.
bool TaikoIsCaptured();

// Cell i (0..20) of the burst set in plane B: the resting mine apart, then twenty frames in rows of ten.
RECT BurstCellRect(int i);
inline constexpr int BURST_CELLS = 21;

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt010
