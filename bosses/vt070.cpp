#include "bosses/vt070.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt070_unit.h"

namespace vt070 {

namespace {

const int kSounds[] = {SE_PUNCH_START, SE_PUNCH, SE_LOCK_ON, SE_BOMB_THROWN, SE_BLAST, SE_MINION_DOWN};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set                  plane    cells cols  x0   y0   w   h   hit            hitX hitY       hot
    {&mHeadSprites,        PLANE_A,  2,  1,    0,   0, 96, 96, HIT_SYMMETRIC,   0,   0, 0, 0, 48, 48},
    {&mSegmentSprites,     PLANE_A,  2,  1,   96,   0, 64, 64, HIT_SYMMETRIC,  96,   0, 0, 0, 32, 32},
    {&mChainSprites[0],    PLANE_A,  2,  1,  160,   0, 64, 64, HIT_SYMMETRIC, 160,   0, 0, 0, 32, 32},
    {&mChainSprites[1],    PLANE_A,  2,  1,  224,   0, 64, 64, HIT_SYMMETRIC, 224,   0, 0, 0, 32, 32},
    {&mHandSprites[0],     PLANE_A,  2,  1,  288,   0, 64, 64, HIT_SYMMETRIC, 288,   0, 0, 0, 32, 32},
    {&mHandSprites[1],     PLANE_A,  2,  1,  352,   0, 64, 64, HIT_SYMMETRIC, 352,   0, 0, 0, 32, 32},
    {&mMinionSprites,      PLANE_B, 14,  7,    0,   0, 64, 64, HIT_SYMMETRIC,   0,  96, 0, 0, 32, 32},
    {&mSeekerSprites,      PLANE_B,  8,  8,    0, 128, 32, 32, HIT_NONE,        0,   0, 0, 0, 16, 16},
    {&mTrailSprites,       PLANE_B, 16, 16,    0, 160, 32, 32, HIT_NONE,        0,   0, 0, 0, 16, 16},
    {&mShotSprites,        PLANE_B,  8,  8,  256, 128, 32, 32, HIT_SQUARE,     64,  96, 0, 0, 16, 16},
    {&mFanShotSprites,     PLANE_B,  1,  1,  288, 192, 16, 16, HIT_SQUARE,     64, 128, 0, 0,  8,  8},
    {&mSpreadShotSprites,  PLANE_B, 16,  8,    0, 352, 64, 64, HIT_SQUARE,      0, 160, 0, 0, 32, 32},
    {&mBombSprites,        PLANE_B,  9,  9,    0, 192, 32, 32, HIT_SQUARE,     64,  96, 0, 0, 16, 16},
    {&mBlastSprites[0],    PLANE_B,  1,  1,    0, 224, 64, 64, HIT_SQUARE,      0, 224, 0, 0, 32, 32},
    {&mBlastSprites[1],    PLANE_B,  1,  1,   64, 224, 64, 64, HIT_SQUARE,     64, 224, 0, 0, 32, 32},
    {&mBlastSprites[2],    PLANE_B,  1,  1,  128, 224, 64, 64, HIT_SQUARE,    128, 224, 0, 0, 32, 32},
    {&mBlastSprites[3],    PLANE_B,  1,  1,  192, 224, 64, 64, HIT_SQUARE,    192, 224, 0, 0, 32, 32},
    {&mBlastSprites[4],    PLANE_B,  1,  1,  256, 224, 64, 64, HIT_SQUARE,    256, 224, 0, 0, 32, 32},
    {&mBlastSprites[5],    PLANE_B,  1,  1,  320, 224, 64, 64, HIT_SQUARE,    320, 224, 0, 0, 32, 32},
    {&mBlastSprites[6],    PLANE_B,  1,  1,  384, 224, 64, 64, HIT_SQUARE,    384, 224, 0, 0, 32, 32},
    {&mBlastSprites[7],    PLANE_B,  1,  1,  448, 224, 64, 64, HIT_SQUARE,    448, 224, 0, 0, 32, 32},
    {&mBlastSprites[8],    PLANE_B,  1,  1,  512, 224, 64, 64, HIT_SQUARE,    512, 224, 0, 0, 32, 32},
    {&mBlastSprites[9],    PLANE_B,  1,  1,  576, 224, 64, 64, HIT_SQUARE,    576, 224, 0, 0, 32, 32},
    {&mBlastSprites[10],   PLANE_B,  1,  1,    0, 288, 64, 64, HIT_SQUARE,      0, 288, 0, 0, 32, 32},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt070", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block. The attacks' waits, lengths, moments, periods and end-timer
// frames, the seekers' life and the shots' trail period are only compared with a count (a period of 0
// never comes), so they take every value: a moment that never comes leaves the attack to the boss's attack
// ceiling; the punch's extension and return too, as the arm's tip, which nothing culls, wraps. The seekers'
// re-aim is a count lowered by itself: below 1 it never comes to 0 again, so a seeker aims once, at its
// launch. Looping animations take any step (the accumulator keeps inside its loop); elsewhere animation
// steps stay inside their cells and move on where nothing else ends them (a puff
// must fade, a blast must end); turn limits are at least 0; the
// puffs' layer is a layer. Minions walk their speed through a wrapping budget, so any speed walks (0 or below
// stands). Positions wrap in 32 bits: shots culled near the field take steps of any size and sign (0 stands,
// a negative one flies backwards), and a flying seeker, which has no cull box, takes every speed (a negative
// one flies away from where it looks).
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    AnyRule(P_BOSS_ANIM), // the accumulator stays inside its loop
    AnyRule(P_IDLE_LIMIT),
    AnyRule(P_MINION_ANIM), // as the boss's
    AnyRule(P_MINION_SPEED),
    AnyRule(P_SHOT_SPEED),
    AnyRule(P_SHOT_ANIM),         // as the boss's
    AnyRule(P_TRAIL_PERIOD),      // 0 or below: no puffs
    {P_TRAIL_LAYER, PARAM_LAYER}, // names a layer of the list
    // A puff ends only past its cells (no erase ends it): a step from 0 (it stands until the stage's clear;
    // one of its cells or more ends it at once); below 0 it would draw before its first cell.
    AtLeastRule(P_TRAIL_ANIM, 0),
    UnreadRule(10),
    AnyRule(P_A1_END_TIMER),
    AnyRule(P_A1_WAIT),
    // Only compared with the phase's count, which starts at 1: below 1 the arm extends (or returns) until
    // the stage's clear; its tip, which nothing culls, wraps.
    AnyRule(P_A1_EXTEND),
    AnyRule(P_A1_FIRE_FRAME),
    AnyRule(P_A1_HOLD),
    AnyRule(P_A1_RETURN),
    AnyRule(P_A1_SPEED), // times the scale and a cosine in 64 bits (a negative one punches away)
    UnreadRule(18),
    AtLeastRule(P_HOMING_TURN, 0), // clamps a turn to -step..step: below 0 the ends cross
    AtLeastRule(P_HOMING_TURN_OLD, 0),
    AnyRule(P_HOMING_YOUNG),
    AnyRule(P_A2_PERIOD),
    UnreadRule(23),
    AnyRule(P_A2_LENGTH),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_WALK),
    AnyRule(P_A2_SHOT_SPEED),
    AnyRule(P_A4_PERIOD),
    AnyRule(P_A4_LENGTH),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_SHOT_SPEED),
    AnyRule(P_A8_DELAY),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A32_DELAY),
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_A16_LENGTH),
    AnyRule(P_A16_END_TIMER),
    AnyRule(P_A16_SEEKER_PERIOD),
    AnyRule(P_A16_IMAGE_PERIOD),
    AnyRule(P_A16_BOMB_TURN), // only compared with its frame: below 0 or after its landing it never steers
    // Held at its last cell: a step from 0 up to what one from below the last cell carries in 32 bits; a
    // sum past it, or a step below 0, would draw a cell before the first.
    RangeRule(P_A16_IMAGE_ANIM, 0, INT32_MAX - (BOMB_CELLS << 16) + 1),
    AnyRule(
        P_A16_BLAST_ANIM), // its frame is clamped to the blast's: 0 or below stands until the stage's clear
    AnyRule(P_A16_BLAST_HURTS), // only compared: below its first step never hurts
    AnyRule(P_A16_SEEKER_LIFE),
    // A locked seeker calls its bomb past its cells: a step from 0 (it stays locked until an erase) up to
    // what one from their end (which it may stand on) carries in 32 bits; below 0 it would draw before its
    // first cell.
    RangeRule(P_A16_LOCK_ANIM, 0, INT32_MAX - (SEEKER_CELLS << 16)),
    AnyRule(P_A16_REAIM),              // below 1: aims once, never again
    AtLeastRule(P_A16_SEEKER_TURN, 0), // clamps a turn to -step..step: below 0 the ends cross
    AnyRule(P_A16_SEEKER_SPEED),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// What Load keeps besides the table.
void AfterLoad() {
    mActiveArm = 0;
}

} // namespace

BOSS_UNIT_HOOKS_THEN(UNIT_ROW, kResources, kParams, CBoss, AfterLoad)

} // namespace vt070
