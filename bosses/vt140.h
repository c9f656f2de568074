// Boss unit vt140, the snake: a head that wanders the enemy area and drags six body segments and a tail
// along the trail it leaves, and six field minions that fire bouncing shots or beams. Four attacks: edge
// crawlers from the tail, volleys of bouncing shots from the head, homing missiles from the tail that drop
// trails of bullets, and bars that glide out of the head and sweep the screen. The row-13 hooks of
// gaBossUnit, the unit's archive entries and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt140 {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 0x3643fe};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 0x364619};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 0x36d3dc};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 0x377c27};
inline constexpr ArchiveEntry PLANE_C_ENTRY{ARC_GRAPHIC, 0x380de9};
enum : int { PLANE_A, PLANE_B, PLANE_C, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 13;

// Plane C's pixels of this index are transparent as well.
inline constexpr uint8_t MINION_KEY_INDEX = 59;

// Sound effects the unit holds while loaded, and the two it plays itself.
inline constexpr int SE_BEAM = 29;
inline constexpr int SE_MISSILE = 16;

// The parameter block: frame counts, 16.16 speeds and steps, whole pixels and angles of 4096 per turn,
// read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,      // attack mask override (0 = choose at random)
    P_HEAD_ANIM = 1,        // head animation step (16.16; 7 cells)
    P_TAIL_ANIM = 2,        // tail animation step (16.16; 4 cells)
    P_IDLE_LIMIT = 3,       // frames outside attacks before the boss is ready to attack
    P_MINION_ANIM = 4,      // minion animation step (16.16)
    P_MINION_WALK = 5,      // where the walking animation wraps (16.16, at most 8.0)
    P_MINION_SPEED = 6,     // 16.16
    P_BOUNCE_SPEED = 7,     // the bouncing shot (16.16)
    P_BOUNCE_FRAMES = 8,    // frames it bounces off the borders
    P_BEAM_DROP = 9,        // a beam starts this far below its minion (16.16)
    P_BEAM_CHARGE = 10,     // frames before it widens
    P_BEAM_WIDTH_STEP = 11, // 16.16
    P_BEAM_HOLD = 12,
    // attack 1: edge crawlers from the tail
    P_A1_WAIT = 14,
    P_A1_END_TIMER = 15,
    P_TAIL_TURN = 16, // tail turn per frame (also attack 4's)
    P_A1_PERIOD = 17, // frames between crawler pairs
    P_A1_PAIRS = 18,
    P_A1_SPREAD = 19,         // angle between a pair's crawlers
    P_CRAWL_SPEED = 20,       // 16.16; also an erased crawler's chip speed
    P_CRAWL_FLIGHT = 21,      // flight distance per frame (16.16)
    P_CRAWL_LANDED = 22,      // frames it waits on the wall it hit
    P_CRAWL_FRAMES = 23,      // crawling frames after which it ends
    P_CRAWL_RING_PERIOD = 24, // frames between its rings
    P_SPARK_ANIM = 26,        // 16.16
    P_SPARK_PERIOD = 27,      // frames between its sparks
    P_CRAWL_SHOT_SPEED = 28,
    P_CRAWL_SHOT_ANIM = 29, // 16.16, 8 cells
    // attack 2: volleys of bouncing shots from the head
    P_A2_WAIT = 30,
    P_A2_LAST = 31,
    P_A2_END_TIMER = 32,
    P_A2_PERIOD = 33,
    P_A2_MARGIN = 34, // angle margin m
    P_A2_SPREAD = 35, // between the three directions
    // attack 4: homing missiles from the tail
    P_A4_WAIT = 36,
    P_A4_MISSILES = 37,
    P_A4_END_TIMER = 38,
    P_A4_PERIOD = 39,
    P_A4_HOLD = 40,         // frames the tail holds its aim before the first missile
    P_MISSILE_START = 41,   // 16.16
    P_MISSILE_ACCEL = 42,   // per sub-step while cruising
    P_MISSILE_LOW = 43,     // lowest speed while homing
    P_MISSILE_HIGH = 44,    // highest speed, and the start speed of one launched far off
    P_TRAIL_SIZE_STEP = 46, // 16.16
    P_TRAIL_HOLD = 47,
    P_MISSILE_STEPS = 48, // sub-steps per frame
    // attack 8: gliding bars, then sweeping bars
    P_A8_WAIT = 49,
    P_A8_SCALE_FROM = 50, // 16.16
    P_A8_SCALE_TO = 51,
    P_A8_GLIDE = 52,
    P_A8_END_TIMER = 53,
    P_BAR_START_EVEN = 54, // start x (16.16)
    P_BAR_START_ODD = 55,
    P_BAR_SPEED_0 = 56, // kind 0 (16.16 per frame)
    P_BAR_SPEED_1 = 57, // kind 1
    P_BAR_ROW_0 = 58,   // rows of bars 0..7 (whole pixels), 58..65
    P_BAR_WAIT_1 = 66,  // frames a bar of kind 1 waits before it moves
    P_BAR_REST_0 = 67,  // frames a bar of kind 0 rests once on the screen
    P_FIELDS = 68,
};

// The attack mask bits (each earns its own bit) and the bits the minions' two shots earn.
enum : uint32_t {
    ATTACK_CRAWLERS = 0x01,
    ATTACK_BOUNCE = 0x02,
    ATTACK_MISSILES = 0x04,
    ATTACK_BARS = 0x08,
    MINION_BOUNCE_BIT = 0x10,
    MINION_BEAM_BIT = 0x20,
};

// The row-13 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt140
