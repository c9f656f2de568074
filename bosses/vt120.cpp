#include "bosses/vt120.h"

#include <iterator>

#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt120_unit.h"

namespace vt120 {

namespace {

const int kSounds[] = {SE_INTRO, SE_BEAM, SE_VOLLEY, SE_MISSILE_BURST};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_0_ENTRY.mOffset, PLANE_1_ENTRY.mOffset,
                                             PLANE_2_ENTRY.mOffset, PLANE_3_ENTRY.mOffset,
                                             PLANE_4_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set                  plane    cells cols  x0   y0    w    h  hit         hitX hitY hitW hitH hot     masks: on x0 y0   stepX stepY cols first stacked
    {&mTurretSprites,       PLANE_0,   1,  1,    0, 288, 128, 128, HIT_SQUARE,   0,   0,  0,  0, 64, 64},
    {&mTreadSpritesA,       PLANE_0,  12,  8,    0,   0,  80,  96, HIT_NONE,     0,   0,  0,  0, 80, 32},
    {&mTreadSpritesB,       PLANE_0,  12,  8,    0,   0,  80,  96, HIT_NONE,     0,   0,  0,  0,  0, 32, 0,  0,   0,  0,  0,  0,  12},
    {&mBarrelSprites,       PLANE_0,   1,  1,  128, 288, 160,  64, HIT_NONE,     0,   0,  0,  0, 80, 80},
    {&mRotateBuffer,        PLANE_0,   1,  1,  288, 288, 192, 192, HIT_NONE,     0,   0,  0,  0, 96, 96},
    {&mMinionSprites,       PLANE_1,  32, 10,    0,   0,  64,  64, HIT_SQUARE, 128,   0,  0,  0, 32, 32},
    {&mShotBSprites,        PLANE_3,  32, 10,    0,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32},
    {&mShotBMasks,          PLANE_3,  32,  1,    0,   0,  32,  32, HIT_RECT,     0,   0, 32, 32, 16, 16, 1,  0, 352,  0,  0, 16,   0,  1},
    {&mShotASprites,        PLANE_3,  32, 10,    0,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32, 0,  0,   0,  0,  0,  0,  32},
    {&mShotAMasks,          PLANE_3,  32,  1,    0,   0,  32,  32, HIT_RECT,     0,   0, 32, 32, 16, 16, 1,  0, 416,  0,  0, 16,   0,  1},
    {&mFanShotSprites,      PLANE_2,  32, 16,    0, 240,  32,  32, HIT_SQUARE,   0, 128,  0,  0, 16, 16},
    {&mBeamSprites,         PLANE_2,   9,  1,  520,   8,  32,  32, HIT_SQUARE, 136,  72,  0,  0, 16, 16},
    {&mBeamSegment,         PLANE_2,   1,  1,  432, 304,  32,  32, HIT_NONE,     0,   0,  0,  0, 16, 16},
    {&mMuzzleFlashSprites,  PLANE_2,   9,  9,    0, 304,  32,  32, HIT_NONE,     0,   0,  0,  0, 16, 16},
    {&mVolleyShotSprites,   PLANE_2,  32, 32,    0, 336,  16,  16, HIT_SQUARE,  16, 160,  0,  0,  8,  8},
    {&mRingSprites,         PLANE_2, 480, 32,    0,   0,  16,  16, HIT_SQUARE,  32, 128,  0,  0,  8,  8},
    {&mBlastSprites,        PLANE_1,   8,  6,    0, 256,  96,  96, HIT_SQUARE, 288,   0,  0,  0, 48, 48},
    {&mMissileSprites,      PLANE_3,  14, 14,    0, 448,  32,  32, HIT_SQUARE, 256,   0,  0,  0, 16, 16},
    {&mShellSprites,        PLANE_4,  64, 10,    0,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32},
    {&mShellMasks,          PLANE_4,  64, 10,   16,  16,  32,  32, HIT_RECT,     0,   0, 32, 32, 16, 16, 1,  0, 224, 64, 64, 16},
    {&mPelletSprites,       PLANE_2,  13, 13,    0, 416,  16,  16, HIT_SQUARE,  48, 128,  0,  0,  8,  8},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt120", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: the divisors and the counter periods, the waits, lengths and
// turn steps without which an attack would never end, the steps without which a beam, a ring, a mark, a
// puff, a missile or a blast would never end, and a blast that wraps inside its eight cells.
const ParamRule kRules[] = {
    {P_A1_WAIT, PARAM_PERIOD},         {P_A1_VOLLEY_PERIOD, PARAM_PERIOD},
    {P_A1_AFTER_TURN, PARAM_PERIOD},   {P_RING_ORBIT, PARAM_PERIOD},
    {P_RING_FADE, PARAM_PERIOD},       {P_A2_WAIT, PARAM_PERIOD},
    {P_A2_LENGTH, PARAM_PERIOD},       {P_A2_BEAM_PERIOD, PARAM_PERIOD},
    {P_A2_TURRET_TURN, PARAM_PERIOD},  {P_A2_FAN_PERIOD, PARAM_PERIOD},
    {P_BEAM_WIDTH_STEP, PARAM_PERIOD}, {P_BEAM_HOLD, PARAM_PERIOD},
    {P_BEAM_STEP, PARAM_PERIOD},       {P_BEAM_WARNING, PARAM_PERIOD},
    {P_A4_WAIT, PARAM_PERIOD},         {P_A4_LENGTH, PARAM_PERIOD},
    {P_A4_SHELL_PERIOD, PARAM_PERIOD}, {P_A4_PELLET_PERIOD, PARAM_PERIOD},
    {P_PELLET_MARK_AGE, PARAM_PERIOD}, {P_PELLET_MARK_PERIOD, PARAM_PERIOD},
    {P_A8_WAIT, PARAM_PERIOD},         {P_A8_LENGTH, PARAM_PERIOD},
    {P_A8_SHELL_PERIOD, PARAM_PERIOD}, {P_A8_MISSILE_PERIOD, PARAM_PERIOD},
    {P_MISSILE_SPEED, PARAM_PERIOD},   {P_SMOKE_PERIOD, PARAM_PERIOD},
    {P_SMOKE_AGE, PARAM_PERIOD},       {P_BLAST_GROW, PARAM_PERIOD},
    {P_BLAST_WRAP, PARAM_PERIOD},      {P_BLAST_WRAP, PARAM_COUNT, 8 << 16},
    {P_BLAST_LIFE, PARAM_PERIOD},      {P_A16_WAIT, PARAM_PERIOD},
    {P_A16_PAUSE, PARAM_PERIOD},       {P_A16_VOLLEY_PERIOD, PARAM_PERIOD},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// What Load keeps besides the table.
void AfterLoad() {
    gaMuzzle[0] = gaMuzzle[1] = POINT{};
    mVolleyActive = 0;
    mIntroSound = 0;
}

} // namespace

BOSS_UNIT_HOOKS_THEN(UNIT_ROW, kResources, kParams, CBoss, AfterLoad)

} // namespace vt120
