// Boss unit vt080: a large figure that walks with a nine-frame animation and stands still for its attacks,
// with twelve field minions that walk, aim and never shoot. Four attacks: a spray of bullets in random
// directions, shells that burst into small fans aimed at the player, two opposite fans of seventeen whose
// direction turns from volley to volley (the boss walks on meanwhile), and a walker that lays eggs, each
// hatching into two bullets. The row-7 hooks of gaBossUnit, the unit's archive entries and the meaning of
// its parameter block.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt080 {

// The graphic archive's entries of the unit. Each picture holds only the rows its cells and windows reach.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 2108737};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 2109211};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 2145520};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 2184997};
enum : int { PLANE_A, PLANE_B, PLANE_COUNT };

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 7;

// The sound effect Load acquires: the fans' volley.
inline constexpr int SE_FAN = 7;

// The parameter block: frame counts, 16.16 speeds and steps, read by these indices. Fields 8, 26 and 34
// are not read.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,  // attack mask override (0 = choose at random)
    P_BOSS_ANIM = 1,    // walk animation step of the boss per frame (16.16 cells, 8 cells)
    P_IDLE_LIMIT = 2,   // frames outside attacks before the boss is ready to attack
    P_MINION_ANIM = 3,  // walk animation step of the minions (16.16 cells, 8 cells)
    P_MINION_SPEED = 4, // minion walking speed (16.16 pixels per frame)
    // attack 1: the spray
    P_A1_DELAY = 5,     // frames before the spray starts
    P_A1_LENGTH = 6,    // frames of the attack
    P_A1_END_TIMER = 7, //
    P_A1_RATE = 9,      // bullets per frame (16.16)
    P_A1_SPEED = 10,    // bullet speed (16.16)
    // attack 2: bursting shells
    P_A2_DELAY = 11,
    P_A2_LENGTH = 12,
    P_A2_END_TIMER = 13,
    P_A2_PERIOD = 14,   // frames between two shells
    P_SHELL_SPEED = 15, // shell speed, also the distance it counts as flown per frame (16.16)
    P_SHELL_ANIM = 16,  // shell animation step (16.16 cells, 5 cells)
    P_SHELL_RANGE = 17, // distance after which a shell bursts (16.16 pixels)
    P_BURST_SPEED = 18, // speed of the burst's bullets (16.16)
    P_BURST_ANIM = 19,  // their animation step (16.16 cells, 2 cells)
    // attack 4: rotating double fans
    P_A4_DELAY = 20,
    P_A4_LENGTH = 21,
    P_A4_END_TIMER = 22,
    P_A4_PERIOD = 23, // frames between two volleys
    P_A4_WALK = 24,   // frame at which the boss starts walking
    P_A4_SPEED = 25,  // bullet speed (16.16)
    // attack 8: the egg-laying walker
    P_A8_LENGTH = 27,
    P_A8_END_TIMER = 28,
    P_A8_LAUNCH = 29,      // frame at which the walker is sent out
    P_WALKER_SPEED = 30,   // 16.16 pixels per frame
    P_EGG_SPACING = 31,    // pixels walked between two eggs
    P_WALKER_TURN = 32,    // frames between two heading changes of the walker
    P_WALKER_LIFE = 33,    // frames it bounces inside the field before it walks off
    P_EGG_ANIM = 35,       // egg animation step (16.16 cells, 12 cells)
    P_EGG_ANIM_BACK = 36,  // how far the animation steps back on reaching 12.0 (16.16)
    P_EGG_HATCH = 37,      // egg age (frames) at which it hatches
    P_EGG_SHOT_SPEED = 38, // speed of its two bullets (16.16)
    P_FIELDS = 39,
};

// The attack mask bits; each attack earns its own bit.
enum : uint32_t {
    ATTACK_SPRAY = 0x01,
    ATTACK_SHELLS = 0x02,
    ATTACK_FANS = 0x04,
    ATTACK_WALKER = 0x08,
};

// The row-7 hooks.
void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

// The unit's resource table and parameter rules, which the data forge reads too.
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt080
