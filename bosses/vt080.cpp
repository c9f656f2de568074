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

// What the reading code needs of the block: every field bounded from both sides. Animation steps keep every
// phase inside its cells after one wrap; the walker's turn period, which it divides by, and the frames its
// phases wait for are at least 1, an egg's step back after its last cell at least as long as its step, so
// that eggs hatch and the walker leaves; shots and shells move on at PARAM_SPEED_LEAST or more; the spray
// makes at most two bullets a frame.
constexpr int32_t kEggStepMost = 4 << 16;
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    {P_BOSS_ANIM, PARAM_COUNT, (WALK_CELLS << 16) - 1},
    AnyRule(P_IDLE_LIMIT),
    {P_MINION_ANIM, PARAM_COUNT, (WALK_CELLS << 16) - 1},
    SpeedRule(P_MINION_SPEED, 0),
    FramesRule(P_A1_DELAY, 0),
    FramesRule(P_A1_LENGTH),
    FramesRule(P_A1_END_TIMER),
    UnreadRule(8),
    RangeRule(P_A1_RATE, 0, 2 << 16),
    SpeedRule(P_A1_SPEED),
    FramesRule(P_A2_DELAY, 0),
    FramesRule(P_A2_LENGTH),
    FramesRule(P_A2_END_TIMER),
    PeriodRule(P_A2_PERIOD),
    SpeedRule(P_SHELL_SPEED),
    {P_SHELL_ANIM, PARAM_COUNT, (SHELL_CELLS << 16) - 1},
    RangeRule(P_SHELL_RANGE, 0, PARAM_PIXELS_MAX << 16),
    SpeedRule(P_BURST_SPEED),
    {P_BURST_ANIM, PARAM_COUNT, (BURST_CELLS << 16) - 1},
    FramesRule(P_A4_DELAY, 0),
    FramesRule(P_A4_LENGTH),
    FramesRule(P_A4_END_TIMER),
    PeriodRule(P_A4_PERIOD),
    FramesRule(P_A4_WALK, 0),
    SpeedRule(P_A4_SPEED),
    UnreadRule(26),
    FramesRule(P_A8_LENGTH),
    FramesRule(P_A8_END_TIMER),
    FramesRule(P_A8_LAUNCH, 0),
    SpeedRule(P_WALKER_SPEED),
    PixelsRule(P_EGG_SPACING, 1),
    FramesRule(P_WALKER_TURN),
    FramesRule(P_WALKER_LIFE),
    UnreadRule(34),
    RangeRule(P_EGG_ANIM, 0, kEggStepMost), // the step back is never shorter than a step
    RangeRule(P_EGG_ANIM_BACK, kEggStepMost, EGG_CELLS << 16),
    FramesRule(P_EGG_HATCH),
    SpeedRule(P_EGG_SHOT_SPEED),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt080
