// Boss unit vt150: a boss with two arms on its flanks that swing out guns of eight kinds at every attack
// start, up to three fliers of its own that leave its body, and field parts that fire a three-way shot and,
// where a mission's script arms them, the same eight guns. The row-14 hooks of gaBossUnit, the unit's
// archive entries and the meaning of its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt150 {

// The graphic archive's entries of the unit.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 3712622};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 3713264};
inline constexpr ArchiveEntry PLANE_1_ENTRY{ARC_GRAPHIC, 3749563};
inline constexpr ArchiveEntry PLANE_2_ENTRY{ARC_GRAPHIC, 3798400};
inline constexpr ArchiveEntry PLANE_3_ENTRY{ARC_GRAPHIC, 3841798};
inline constexpr ArchiveEntry PLANE_4_ENTRY{ARC_GRAPHIC, 3892131};
inline constexpr ArchiveEntry PLANE_5_ENTRY{ARC_GRAPHIC, 3941515};
inline constexpr ArchiveEntry PLANE_6_ENTRY{ARC_GRAPHIC, 3986861};
enum : int { PLANE_1, PLANE_2, PLANE_3, PLANE_4, PLANE_5, PLANE_6, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 14;

// Sound effects, by what they sound for.
inline constexpr int SE_ARM = 27;        // an arm is fully out; the arms begin to close
inline constexpr int SE_GUN_OPEN = 28;   // a gun is fully open
inline constexpr int SE_FLAME = 44;      // kind 7 starts
inline constexpr int SE_SHOT_1 = 34;     // kind 1's shot
inline constexpr int SE_FAN = 43;        // kind 5's fan, the rows of flier 1024
inline constexpr int SE_BEAM = 2;        // kind 4's beam
inline constexpr int SE_BURST = 29;      // kind 3's burst
inline constexpr int SE_MISSILE = 7;     // kind 8's missile, flier 512's burst
inline constexpr int SE_FLIER_512 = 31;  // flier 512 leaves
inline constexpr int SE_FLIER_1024 = 42; // flier 1024 leaves
inline constexpr int SE_MISSILE_BLAST = 3;
inline constexpr int SE_BULLET = 35;
inline constexpr int SE_BULLET_BLAST = 38;

// The parameter block: frame counts, 16.16 speeds and steps, whole pixels and angles of 4096 per turn,
// read by these indices. Fields 73, 76, 77, 95, 96, 145 and 186 are not read.
enum ParamIndex : int {
    P_ARM_MASK_0 = 0,    // gun mask of arm 0 (0: one kind at random)
    P_ARM_MASK_1 = 1,    // and of arm 1
    P_OWN_MASK = 2,      // the boss's own attacks (0: at random)
    P_PARTS = 3,         // number of parts
    P_BOSS_ANIM = 4,     // body animation step (16.16)
    P_BOSS_CELLS = 5,    // its wrap (16.16: the body cells)
    P_IDLE_LIMIT = 6,    // frames outside attacks before the boss is ready
    P_LEAST_SCALE = 7,   // least drawing scale of boss and arms (16.16)
    P_TOP_HEIGHT = 8,    // the top piece above the boss position (pixels at 1.0)
    P_ARM_X = 9,         // the arms beside the boss position (pixels at 1.0, mirrored facing left)
    P_ARM_Y_0 = 10,      // arm 0 below it
    P_ARM_Y_1 = 11,      // arm 1 below it
    P_ARM_SCALE = 12,    // least drawing scale of a resting arm
    P_REACH_STEP = 13,   // arm extension per frame (16.16 cells)
    P_REACH = 14,        // full extension (16.16 cells; also the first left-facing arm cell)
    P_FIRE_WAIT = 15,    // frames before arm 0 fires; arm 1 waits twice as long
    P_ATTACK_SPEED = 16, // wander speed while an attack runs (16.16)
    P_PART_ANIM = 17,    // part animation step (16.16, 8 cells)
    P_TURRET_REST = 18,  // rest angle of a part's turret
    P_TURRET_TURN = 19,  // largest turn of the turret per frame
    P_PART_MUZZLE = 20,  // muzzle distance from the part (pixels)
    P_PART_FIRE = 21,    // frames a part stays in MS_FIRE
    P_PART_SHOT_SPEED = 22,
    P_PART_SHOT_ANIM = 23, // 16.16, 8 cells
    // kind 1: homing stream
    P_K1_PERIOD = 24,
    P_K1_END_TIMER = 25,
    P_K1_TURN = 26,
    P_K1_OPEN_STEP = 27, // also kind 8's opening step
    P_K1_FIRING = 28,
    P_K1_MUZZLE = 29,
    P_K1_SPEED_A = 30,
    P_K1_TURN_A = 31,
    P_K1_SPEED_B = 32,
    P_K1_TURN_B = 33,
    P_K1_SWITCH_AGE = 34,
    // kind 2: bouncing sweep
    P_K2_PERIOD = 35,
    P_K2_END_TIMER = 36,
    P_K2_TURN = 37,      // also the sweep step, and kind 7's turn home
    P_K2_OPEN_STEP = 38, // also kind 7's closing step
    P_K2_FIRING = 39,    // also kind 7's
    P_K2_MUZZLE = 40,    // also kind 7's
    P_K2_SPEED = 41,
    P_K2_BOUNCE_AGE = 42,
    // kind 3: spinner and mines
    P_K3_PERIOD = 43,
    P_K3_END_TIMER = 44,
    P_K3_OPEN_STEP = 45,
    P_K3_SPIN_STEP = 46,
    P_K3_SPIN_LOOP = 47,
    P_K3_FIRING = 48,
    P_K3_MUZZLE = 49,
    P_K3_MOVER_SPEED = 50,
    P_K3_MINE_PERIOD = 51,
    P_K3_MINE_AGE = 52,
    P_K3_MINE_SAFE = 53,
    // kind 4: beams
    P_K4_LEAST_AIM = 54,
    P_K4_END_TIMER = 55,
    P_K4_OPEN_STEP = 56,
    P_K4_OPEN_STEP_2 = 57,
    P_K4_OPEN_RESERVE = 58,
    P_K4_STOP = 59,
    P_K4_BEAM_START = 60,
    P_K4_TURN = 61,
    P_K4_BEAM_DELAY = 62,
    P_K4_BEAM_HOLD = 63,
    P_K4_WIDTH_STEP = 64,
    P_K4_BEAM_STEP = 65,
    // kind 5: fans
    P_K5_PERIOD = 66,
    P_K5_END_TIMER = 67,
    P_K5_TURN = 68,
    P_K5_OPEN_STEP = 69,
    P_K5_FIRING = 70,
    P_K5_MUZZLE = 71,
    P_K5_SPEED = 72,
    // kind 6: homing mine layers
    P_K6_END_TIMER = 74,
    P_K6_OPEN_STEP = 75,
    P_K6_TURN = 78,
    P_K6_LAUNCH_A = 79,
    P_K6_LAUNCH_B = 80,
    P_K6_FIRING = 81,
    P_K6_MOVER_SPEED = 82,
    P_K6_REAIM = 83,
    P_K6_MOVER_TURN = 84,
    P_K6_REAIM_AGE = 85,
    P_K6_MINE_SPACING = 86,
    P_K6_MINE_AGE = 87,
    P_K6_MINE_SAFE = 88,
    // kind 7: flame thrower
    P_K7_LEAST_GAP = 89,
    P_K7_GAP_RANGE = 90,
    P_K7_END_TIMER = 91,
    P_K7_TRACK_TURN = 92,
    P_K7_SWEEP_STEP = 93,
    P_K7_OPEN_STEP = 94,
    P_K7_SPEED = 97,
    P_K7_SIZE_A = 98,
    P_K7_SIZE_B = 99,
    P_K7_GROW_A = 100,
    P_K7_GROW_B = 101,
    P_K7_GROW_C = 102,
    P_K7_HIT_SCALE = 103,
    P_K7_HIT_GROW = 104,
    P_K7_SAFE_SIZE = 105,
    // kind 8: lock-on
    P_K8_CLOSE_STEP = 106,
    P_K8_TURN = 107,
    P_K8_RELOCK = 108,
    P_K8_END_TIMER = 109,
    P_K8_MUZZLE = 110,
    P_K8_BULLETS = 111,
    P_K8_SIGHT_ANIM = 112,
    P_K8_LAUNCH = 113,
    P_K8_PAUSE = 114,
    P_K8_BULLET_PERIOD = 115,
    P_K8_MISSILE_LAYER = 116,
    P_K8_SIGHT_LAYER = 117,
    P_K8_LABEL_X = 118,
    P_K8_LABEL_Y = 119,
    P_K8_MISSILE_SPEED = 120,
    P_K8_SMOKE_PERIOD = 121,
    P_K8_SMOKE_BEHIND = 122,
    P_K8_SMOKE_LAYER = 123,
    P_K8_SMOKE_ANIM = 124,
    P_K8_BULLET_SPEED = 125,
    P_K8_BULLET_LAYER = 126,
    P_K8_BULLET_TURN = 127,
    P_K8_TRAIL_PERIOD = 128,
    P_K8_TRAIL_LAYER = 129,
    P_K8_TRAIL_ANIM = 130,
    P_K8_TRAIL_DELAY = 131,
    P_K8_BLAST_LAYER = 132,
    P_K8_BLAST_ANIM = 133,
    P_K8_BLAST_HURT_FIRST = 134,
    P_K8_BLAST_HURT_LAST = 135,
    // the edge runner (0x100)
    P_R_RUN_SPEED = 136,
    P_R_SPEED = 137,
    P_R_LEAST_SPEED = 138,
    P_R_TOP_SPEED = 139,
    P_R_SLOWING = 140,
    P_R_SPEEDING = 141,
    P_R_TURN = 142,
    P_R_SCALE = 143,
    P_R_SCALE_STEP = 144,
    P_R_FAN_PERIOD = 146,
    P_R_OFF_TURN = 147,
    P_R_OFF_SPEED = 148,
    P_R_OFF_REAIM = 149,
    // diving flier 512
    P_F5_SPEED = 150,
    P_F5_TURN = 151,
    P_F5_FLEE_RANGE = 152, // squared pixels
    P_F5_DIVE_RANGE = 153,
    P_F5_FLEE = 154,
    P_F5_COUNTDOWN = 155,
    P_F5_BURST_AT = 156,
    P_F5_OFF_TURN = 157,
    P_F5_OFF_SPEED = 158,
    P_F5_WING_STEP = 159,
    P_F5_WING_SPREAD = 160,
    P_F5_SCALE = 161,
    P_F5_SCALE_STEP = 162,
    P_F_COOL = 163, // both fliers
    P_F5_SHOT_SPEED = 164,
    P_F5_SHOT_REAIM = 165,
    P_F5_SHOT_TURN = 166,
    P_F5_SHOT_REAIM_AGE = 167,
    P_F5_PUFF_PERIOD = 168,
    P_F5_PUFF_ANIM = 169,
    // diving flier 1024
    P_F10_SPEED = 170,
    P_F10_TURN = 171,
    P_F10_FLEE_RANGE = 172,
    P_F10_DIVE_RANGE = 173,
    P_F10_FLEE = 174,
    P_F10_FIRE_LOW = 175,
    P_F10_COUNTDOWN = 176,
    P_F10_FIRE_HIGH = 177,
    P_F10_FIRE_PERIOD = 178,
    P_F10_OFF_TURN = 179,
    P_F10_OFF_SPEED = 180,
    P_F10_WING_STEP = 181,
    P_F10_WING_SPREAD = 182,
    P_F10_SCALE = 183,
    P_F10_SCALE_STEP = 184,
    P_F10_WING_ANIM = 185,
    P_F10_CHIP_SPEED = 187,
    P_F10_SHOT_ANIM = 188,
    P_FIELDS = 189,
};

// The attack bits: gun kinds 1..8 of the arms, the three fliers and the parts' three-way shot.
enum : uint32_t {
    ATTACK_GUN_1 = 0x001,
    ATTACK_GUN_2 = 0x002,
    ATTACK_GUN_3 = 0x004,
    ATTACK_GUN_4 = 0x008,
    ATTACK_GUN_5 = 0x010,
    ATTACK_GUN_6 = 0x020,
    ATTACK_GUN_7 = 0x040,
    ATTACK_GUN_8 = 0x080,
    ATTACK_RUNNER = 0x100,
    ATTACK_FLIER_512 = 0x200,
    ATTACK_FLIER_1024 = 0x400,
    ATTACK_PART_SHOT = 0x800,
    ATTACK_ALL = 0xFFF,
};

// The most parts the block may name (the kill list's room).
inline constexpr int PART_LIMIT = 20;

// The row-14 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt150
