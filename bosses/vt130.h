// Boss unit vt130: a head dragging a chain of four links and a tail tip, with nine body parts riding on the
// chain that its attacks detach, steer and send home, and minions whose shots leave harmless after-images.
// Six attacks: orbiting parts that cast crossing rays, walking parts that fire waves, beams from the
// half-open parts in salvos or volleys, three spinning rings of parts whose triangles change the marker,
// and auras around the held minions that bend the paths of trails of standing shots. The row-12 hooks of
// gaBossUnit, the unit's archive entries and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt130 {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 3328129};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 3328634};
inline constexpr ArchiveEntry PLANE_1_ENTRY{ARC_GRAPHIC, 3364922};
inline constexpr ArchiveEntry PLANE_2_ENTRY{ARC_GRAPHIC, 3404773};
inline constexpr ArchiveEntry PLANE_3_ENTRY{ARC_GRAPHIC, 3445540};
inline constexpr ArchiveEntry PLANE_4_ENTRY{ARC_GRAPHIC, 3481876};
inline constexpr ArchiveEntry PLANE_5_ENTRY{ARC_GRAPHIC, 3519049};
// Planes 1 to 5 of the unit, kept at indices 0 to 4.
enum : int { PLANE_1, PLANE_2, PLANE_3, PLANE_4, PLANE_5, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 12;

// Sound effects, in the order Load acquires them.
inline constexpr int SE_TAKE_OFF = 32;
inline constexpr int SE_HOME = 10;
inline constexpr int SE_OPEN = 3;
inline constexpr int SE_FIRE = 2;
inline constexpr int SE_UNUSED = 29; // held while loaded, never played

// The parameter block: frame counts, 16.16 speeds and steps, whole pixels and angles of 4096 per turn,
// read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0, // attack mask override (0 = choose at random)
    P_MINIONS = 1,
    P_IDLE_LIMIT = 3,
    P_LINK_BEND = 4,    // largest bend between neighbouring chain links
    P_PART_ANIM = 5,    // a part's opening and closing step (16.16)
    P_PART_WAIT = 6,    // frames from a part's launch to its take-off
    P_PART_SPEED = 7,   // take-off speed (16.16)
    P_PART_BRAKE = 8,   // deceleration per frame (16.16)
    P_PART_STOP = 9,    // the speed at which it stops (16.16)
    P_PART_TURN = 10,   // turn rate of a returning part (and of a beam part)
    P_PART_RETURN = 11, // flying speed of a returning part (16.16)
    P_PART_GROW = 12,   // growth of a flying part's scale per frame (16.16)
    P_MINION_ANIM = 13, // 16.16, 8 cells
    P_MINION_DOT = 14,  // distance of the heading dot (pixels)
    P_MINION_SHOT = 15, // 16.16
    P_SHOT_TRAIL = 16,  // frames between a minion shot's after-images
    P_TRAIL_ANIM = 17,  // an after-image's step (16.16, 13 cells)
    // bit 1: orbits and rays
    P_A1_SETUP = 18,
    P_A1_END_TIMER = 19,
    P_A1_HOME = 20,
    P_A1_ORBIT = 21,      // orbit step per frame
    P_A1_SPIN = 22,       // smallest spin
    P_A1_SPIN_RANGE = 23, // Random1 bound of the spin's addition
    P_A1_CROSS = 24,      // frames between crossing tests
    P_BURST_ANIM = 25,    // 16.16, 20 cells
    P_BURST_FROM = 26,    // a burst hurts while its cell lies strictly between these
    P_BURST_TO = 27,
    // bit 2: walkers and waves
    P_A2_WALK = 28,
    P_A2_END_TIMER = 29,
    P_A2_HOME = 30,
    P_A2_WAVE_PERIOD = 31,
    P_A2_TURN = 32,
    P_A2_SPEED = 33, // backward (16.16)
    P_WAVE_AHEAD = 34,
    P_WAVE_STEP = 35,      // first animation step (16.16)
    P_WAVE_STEP_GROW = 36, // growth of the step per frame
    P_WAVE_SLOW = 37,      // from cell P_WAVE_SLOW_FROM the step loses this per frame
    P_WAVE_SLOW_FROM = 38,
    P_WAVE_HOLD_FROM = 39, // from this cell the step is P_WAVE_HOLD_STEP
    P_WAVE_HOLD_STEP = 40,
    P_WAVE_HARM = 42,  // a wave hurts while its 16.16 frame is below this
    P_WAVE_SPEED = 43, // 16.16
    P_WAVE_SPEED_GROW = 44,
    // bits 4 and 8: beams
    P_A4_START = 45,
    P_A4_END_TIMER = 46,
    P_A4_STOP = 47,
    P_A4_WAIT = 48,
    P_A4_WIDTH_STEP = 49, // 16.16 width cells per frame
    P_A4_HOLD = 50,
    P_A4_PAUSE = 51,
    P_A8_HOLD = 52,
    P_A8_WIDTH_STEP = 53,
    P_A8_WAIT = 54,
    // bit 16: rings
    P_A16_LAUNCH = 55,
    P_A16_END_TIMER = 56,
    P_A16_TURN = 59,
    P_A16_ARRIVE = 60, // pixels
    P_A16_SPEED = 61,  // 16.16
    P_A16_RINGS = 62,  // frames of the ring stage
    P_A16_PAUSE = 63,
    P_CHAIN_LENGTH = 64, // pixels; no chains unless above 8
    P_RING_RADIUS = 65,
    P_RING_GROW = 66,
    P_RING_MARGIN = 67,
    P_RING_SPIN_RANGE = 68,
    P_RING_SPIN = 69,
    P_RING_DRIFT = 70, // 16.16
    P_A16_AIM = 71,    // frames between two new aims of the boss
    P_A16_BOSS_TURN = 72,
    P_CHAIN_ANIM = 74,   // 16.16
    P_RING_SHOT = 81,    // 16.16, outside the third triangle
    P_RING_SHOT_IN = 82, // inside it
    // bit 32: auras and trails
    P_A32_HOLD = 84,
    P_A32_GROW = 85,
    P_A32_EMIT = 86,
    P_A32_EMIT_PERIOD = 87,
    P_A32_SHRINK = 88,
    P_A32_END_TIMER = 89,
    P_AURA_ANIM = 90, // 16.16, 7 cells
    P_AURA_GROW = 91, // 16.16 scale per frame
    P_AURA_SHRINK = 92,
    P_AURA_FLICKER = 93,
    P_PULL_INNER = 94, // squared whole pixels
    P_PULL_WEIGHT = 95,
    P_PULL_RADIUS = 96, // pixels at aura scale 1.0
    P_EMITTER_SPEED = 97,
    P_FIELDS = 98,
};

// The choice bits of the attack mask, and the bits the attacks earn.
enum : uint32_t {
    CHOOSE_ORBITS = 0x01,
    CHOOSE_WALKERS = 0x02,
    CHOOSE_BEAMS = 0x04, // a further draw picks the salvos or the volleys
    CHOOSE_RINGS = 0x08,
    CHOOSE_AURAS = 0x10,
    EARN_ORBITS = 0x01,
    EARN_WALKERS = 0x02,
    EARN_SALVOS = 0x04,
    EARN_VOLLEYS = 0x08,
    EARN_RINGS = 0x10,
    EARN_AURAS = 0x20,
    EARN_MINION_SHOT = 0x40, // set by every minion shot, missed or not
};

// The row-12 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt130
