// Boss unit vt100: one scaled boss that throws off sparks and commands eight minions, with eight attacks
// (unfolding wings with fans of shots, wings that start a pool of merging drops, turning arms with fading
// trails and orbiting balls, turning rings with four streams, lasers, pods that beam the player's point,
// serpents that swim out and shed their segments, and the minions' concerted fire) and a ninth bit earned
// by the minions' own shots. The row-9 hooks of gaBossUnit, the unit's archive entries and the meaning of
// its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt100 {

// The graphic archive's entries of the unit. Planes 5 and 6 are blank work planes.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 0x257A3B};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 0x257C61};
inline constexpr ArchiveEntry PLANE_0_ENTRY{ARC_GRAPHIC, 0x260A33};
inline constexpr ArchiveEntry PLANE_1_ENTRY{ARC_GRAPHIC, 0x26B50C};
inline constexpr ArchiveEntry PLANE_2_ENTRY{ARC_GRAPHIC, 0x276488};
inline constexpr ArchiveEntry PLANE_3_ENTRY{ARC_GRAPHIC, 0x27FDF5};
inline constexpr ArchiveEntry PLANE_4_ENTRY{ARC_GRAPHIC, 0x288C87};
enum : int { PLANE_0, PLANE_1, PLANE_2, PLANE_3, PLANE_4, PLANE_5, PLANE_6, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 9;

// Sound effects the unit holds while loaded.
inline constexpr int SE_RINGS = 37;
inline constexpr int SE_BEAMS = 12;
inline constexpr int SE_SERPENT_TURN = 28;
inline constexpr int SE_SERPENT_BACK = 11;

// The parameter block: frame counts, 16.16 speeds and angles of 4096 per turn, read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,       // attack mask override (0 = choose at random)
    P_IDLE_LIMIT = 1,        // frames outside attacks before the boss is ready to attack
    P_BOSS_SPARK0 = 2,       // frames between the boss's sparks of kind 0
    P_BOSS_SPARK1 = 3,       // and of kind 1
    P_BOSS_ANIM = 4,         // boss animation step (8 cells)
    P_MINION_SHOT_ANIM = 5,  // minion shot animation step (14 cells)
    P_MINION_ANIM = 6,       // minion animation step (8 cells)
    P_MINION_SPARK0 = 7,     // frames between a minion's sparks of kind 0
    P_MINION_SPARK1 = 8,     // and of kind 1
    P_MINION_SHOT_SPEED = 9, // 16.16
    // bit 0x01: three mirrored pairs of wings, then two closing fans of shots
    P_A1_WAIT = 10,
    P_A1_OPEN = 11, // frames in which the wings open (a divisor)
    P_A1_PAUSE = 12,
    P_A1_FANS_END = 13,
    P_A1_PAUSE_AFTER = 14,
    P_A1_BLINK = 15,
    P_A1_LAYER = 16,
    P_A1_SPEED0 = 17,
    P_A1_SPEED1 = 18,
    P_A1_SPEED2 = 19,
    // bit 0x02: four mirrored pairs of wings, then the drop pool
    P_A2_WAIT = 20,
    P_A2_OPEN = 21, // a divisor; below 328 frames
    P_A2_PAUSE = 22,
    P_A2_WAIT_POOL = 23,
    P_POOL_PERIOD = 24, // frames between emitted drops
    P_A2_WAIT_MORE = 25,
    P_A2_BLINK = 26,
    P_A2_LAYER = 27,
    P_POOL_EMIT_AGE = 28,    // an emitted drop starts at minus this age
    P_POOL_FAN_AGE = 29,     // a drop of an aimed fan starts at minus this age
    P_POOL_MERGE_AGE = 30,   // two smallest drops merge only once the moving one is this old
    P_POOL_SPEED = 31,       // every drop's speed (16.16)
    P_POOL_RING_AGE = 32,    // a biggest drop bursts into a ring at this age
    P_POOL_EDGE_SIZE = 33,   // drops of this size or smaller fly through the field's edge
    P_POOL_EDGE_FRAMES = 34, // from this pool frame no drop bursts at the edge
    // bit 0x04: three turning arms stamping fading trails, and shots of three orbiting balls
    P_A4_WAIT = 35,
    P_A4_GROW = 36, // a divisor
    P_A4_TURN_FRAMES = 38,
    P_A4_ARM_TURN = 39, // also the step of the stamp countdown
    P_A4_REMAKE = 40,   // period of re-making the arm pictures
    P_A4_STAMP = 41,    // reload of the stamp countdown
    P_A4_LAYER = 44,
    P_A4_SHOT_SPEED = 45,
    P_A4_SPIN = 46,
    P_A4_SHOT_PERIOD = 47,
    P_A4_BALL_GROW = 48,   // a divisor
    P_A4_BALL_RADIUS = 49, // whole pixels; a divisor
    // bit 0x08: three turning rings and four streams
    P_A8_LAYER = 50,
    P_A8_RING_TURN0 = 51, // rings 0, 1 (the other way) and 2
    P_A8_RING_TURN1 = 52,
    P_A8_RING_TURN2 = 53,
    P_A8_RADIUS0 = 54, // added to the radii 22, 22 and 14 (pixels)
    P_A8_RADIUS1 = 55,
    P_A8_RADIUS2 = 56,
    P_A8_WAIT = 57,
    P_A8_GROW = 59, // a divisor
    P_A8_STREAM_END = 60,
    P_A8_SHRINK = 61, // a divisor
    P_A8_END_TIMER = 62,
    P_A8_FAN_FROM = 63,
    P_A8_FAN_TURN0 = 64,
    P_A8_FAN_TURN1 = 65,
    P_A8_SPEED_02 = 66, // shots of kinds 0 and 2
    P_A8_SPEED_13 = 67, // kinds 1 and 3
    P_A8_RATE_K0 = 68,  // shots per frame (16.16) of the streams of kinds 0, 2, 1 and 3
    P_A8_RATE_K2 = 69,
    P_A8_RATE_K1 = 70,
    P_A8_RATE_K3 = 71,
    // bit 0x10: lasers in random directions
    P_A16_LAYER = 72,
    P_A16_WAIT = 73,
    P_A16_SINGLE = 74, // frames with one laser each
    P_A16_SECOND = 75, // frames of the second stage
    P_A16_END_TIMER = 76,
    P_A16_RATE = 77,     // lasers per frame in the second stage (16.16, rounded up)
    P_LASER_WIDTHS = 79, // width steps, 1 to 12
    P_LASER_WIDEN = 81,
    P_LASER_NARROW = 82,
    P_LASER_DRAW_STEP = 83, // pixels
    P_LASER_HIT_STEP = 84,  // pixels
    P_LASER_LINE = 85,      // frames as a thin line
    P_LASER_HOLD = 86,
    P_LASER_CHIPS = 87, // per cent chance of a chip per segment when erased
    // bit 0x20: pods that circle the player's point and beam through it
    P_A32_LAYER = 88,
    P_A32_WAIT = 89,
    P_POD_LAUNCH_STEP = 90,   // 16.16 per frame
    P_POD_LAUNCH_RADIUS = 91, // pixels
    P_POD_RADIUS = 92,        // pixels about the player's point
    P_POD_TURN = 93,          // frames of each turn (a divisor)
    P_POD_SPEED = 94,         // travel speed (16.16; a divisor)
    P_POD_WAIT = 95,
    P_POD_WAIT_BEAM = 96,
    P_BEAM_WIDTH = 97, // 16.16 cells, at most 15.0
    P_BEAM_WIDEN = 98, // a divisor
    P_BEAM_HOLD = 99,
    P_BEAM_START = 100,     // pixels from the pod
    P_BEAM_DRAW_STEP = 101, // pixels
    P_BEAM_HIT_STEP = 102,  // pixels
    P_BEAM_CHIP_STEP = 103, // pixels
    P_POD_ORBIT = 104,      // frames of turning about the point (a divisor)
    P_POD_ORBIT_TURN = 105,
    P_BEAM_NARROW = 106, // a divisor
    P_POD_LEAVE_SPEED = 107,
    P_A32_END_TIMER = 108,
    // bit 0x40: serpents that swim out, turn back and shed their segments as shots
    P_A64_WAIT = 109,
    P_A64_END_TIMER = 110,
    P_SERPENT_SPEED = 111,
    P_SERPENT_CURVE = 112,
    P_SEGMENT_FIRST = 113, // trail points behind the head
    P_SEGMENT_GAP = 114,   // trail points between segments
    P_SERPENT_SWIM = 115,
    P_SERPENT_PAUSE = 116,
    P_SERPENT_OUT = 117, // frames swum after serpent 0 is out of reach
    P_SERPENT_SHOT_TURN = 118,
    P_A64_LAYER = 119,
    P_SERPENTS = 120,
    P_A64_RELEASE_WAIT = 121,
    P_A64_RELEASE_RATE = 122, // 16.16 releases per frame
    P_A64_SHOT_SPEED = 123,
    P_A64_SHOT_ANIM = 124, // 18 cells
    // bit 0x80 and the triggered minions
    P_TRIGGER_LATE = 125,   // triggered minions: last quiet frames; the attack's frames before it fires
    P_TRIGGER_WINDOW = 126, // their firing window; the attack's last frame
    P_TRIGGER_EARLY = 127,  // their first quiet frames; the attack's end timer
    P_TRIGGER_RATE = 128,   // 16.16 shots per frame
    P_TRIGGER_SPREAD = 129,
    P_A128_RATE = 130,
    P_A128_SPREAD = 131,
    P_FIELDS = 132,
};

// The attack mask bits (each earns its own bit) and the minions' shot bit.
enum : uint32_t {
    ATTACK_WINGS = 0x01,
    ATTACK_POOL = 0x02,
    ATTACK_ARMS = 0x04,
    ATTACK_RINGS = 0x08,
    ATTACK_LASERS = 0x10,
    ATTACK_PODS = 0x20,
    ATTACK_SERPENTS = 0x40,
    ATTACK_MINIONS = 0x80,
    MINION_SHOT_BIT = 0x100,
};

// The row-9 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt100
