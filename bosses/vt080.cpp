#include "bosses/vt080.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt080_unit.h"

namespace vt080 {

namespace {

const int kSounds[] = {SE_FAN};
const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set                plane   cells cols  x0   y0    w    h  hit            hitX hitY  hw  hh  hot      masks
    {&mBossSprites,      PLANE_A, 18,   5,    0,   0, 112, 112, HIT_SYMMETRIC,   0,   0,  0,  0, 56, 56},
    {&mMinionSprites,    PLANE_B, 18,  13,    0,   0,  48,  48, HIT_SYMMETRIC,   0, 112,  0,  0, 24, 24},
    {&mSprayShotSprites, PLANE_B, 16,  16,    0,  96,  16,  16, HIT_SQUARE,      0, 160,  0,  0,  8,  8},
    {&mFanShotSprites,   PLANE_B, 16,  16,    0, 128,  32,  32, HIT_SQUARE,      0, 192,  0,  0, 16, 16},
    {&mBurstShotSprites, PLANE_B,  2,   2,    0, 160,  16,  16, HIT_SQUARE,      0, 224,  0,  0,  8,  8},
    {&mShellSprites,     PLANE_B,  5,   5,    0, 176,  32,  32, HIT_SQUARE,      0, 240,  0,  0, 16, 16},
    {&mEggShotSprites,   PLANE_B, 16,  16,    0, 112,  16,  16, HIT_RECT,        0,   0, 16, 16,  8,  8, 1, 0, 176},
    {&mEggSprites,       PLANE_B, 12,  12,    0, 208,  32,  32, HIT_NONE,        0,   0,  0,  0, 16, 16},
    {&mWalkerSprites,    PLANE_B,  1,   1,    0, 240,  32,  32, HIT_NONE,        0,   0,  0,  0, 16, 16},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt080", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block. Waits, lengths, periods, lifetimes and the egg spacing are only
// compared with a count (a period of 0 never comes), and the spray's debt is held in 64 bits, so they take
// every value: a moment that never comes leaves the attack to the boss's attack ceiling, and the walker and
// its eggs to the stage's end. Looping animations take any step (the accumulator keeps inside its loop); an
// egg's step forward is never negative and its step back, repeated until the animation is below its end, is
// positive and no longer than the animation. Minions walk their speed through a wrapping budget, so any
// speed walks (0 or below stands). Positions wrap in 32 bits: shots and shells are culled near the field, so
// their speeds take any size and sign (0 stands, a negative one flies backwards), and the distance a shell
// counts wraps likewise. The walker adds its speed to a wrapping budget it spends in whole pixels, at most a
// field's width a frame: any speed walks (0 or below stands until the budget wraps).
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    AnyRule(P_BOSS_ANIM), // the accumulator stays inside its loop
    AnyRule(P_IDLE_LIMIT),
    AnyRule(P_MINION_ANIM), // as the boss's
    AnyRule(P_MINION_SPEED),
    AnyRule(P_A1_DELAY),
    AnyRule(P_A1_LENGTH),
    AnyRule(P_A1_END_TIMER),
    UnreadRule(8),
    AnyRule(P_A1_RATE), // owed in 64 bits, fired SPRAY_SHOTS_MOST a frame at most; 0 or below fires nothing
    AnyRule(P_A1_SPEED),
    AnyRule(P_A2_DELAY),
    AnyRule(P_A2_LENGTH),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_PERIOD),
    AnyRule(P_SHELL_SPEED),
    AnyRule(P_SHELL_ANIM), // as the boss's
    AnyRule(P_SHELL_RANGE),
    AnyRule(P_BURST_SPEED),
    AnyRule(P_BURST_ANIM), // as the boss's
    AnyRule(P_A4_DELAY),
    AnyRule(P_A4_LENGTH),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_PERIOD),
    AnyRule(P_A4_WALK),
    AnyRule(P_A4_SPEED),
    UnreadRule(26),
    AnyRule(P_A8_LENGTH),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_LAUNCH),
    AnyRule(P_WALKER_SPEED),
    AnyRule(P_EGG_SPACING),
    AnyRule(P_WALKER_TURN),
    AnyRule(P_WALKER_LIFE),
    UnreadRule(34),
    AtLeastRule(P_EGG_ANIM, 0), // a step toward its end: below 0 it draws before its first cell
    RangeRule(P_EGG_ANIM_BACK, 1, EGG_CELLS << 16), // repeated, it divides; longer, it steps below cell 0
    AnyRule(P_EGG_HATCH),
    AnyRule(P_EGG_SHOT_SPEED),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt080
