#include "bosses/vt150.h"

#include <iterator>

#include "bosses/unit_hooks.h"
#include "bosses/vt150_unit.h"

namespace vt150 {

namespace {

const int kSounds[] = {SE_ARM,     SE_GUN_OPEN,      SE_FLAME,   SE_SHOT_1,      SE_FAN,
                       SE_BEAM,    SE_BURST,         SE_MISSILE, SE_FLIER_512,   SE_FLIER_1024,
                       SE_MISSILE, SE_MISSILE_BLAST, SE_BULLET,  SE_BULLET_BLAST};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_1_ENTRY.mOffset, PLANE_2_ENTRY.mOffset,
                                             PLANE_3_ENTRY.mOffset, PLANE_4_ENTRY.mOffset,
                                             PLANE_5_ENTRY.mOffset, PLANE_6_ENTRY.mOffset};

// The sight's cells: ten frames in a row, the last five all on the one cell at the row's end.
const POINT kSightCells[15] = {{0, 64},   {64, 64},  {128, 64}, {192, 64}, {256, 64},
                               {320, 64}, {384, 64}, {448, 64}, {512, 64}, {576, 64},
                               {576, 0},  {576, 0},  {576, 0},  {576, 0},  {576, 0}};

// The converging bullet: two rows of thirteen directions, then six in a block of two columns below.
constexpr int kBulletCells = 32;
struct BulletCells {
    POINT mAt[kBulletCells];
    constexpr BulletCells() : mAt{} {
        for (int i = 0; i < 26; ++i) {
            mAt[i] = {(i % 13) * 48, 128 + (i / 13) * 48};
        }
        for (int k = 0; k < 6; ++k) {
            mAt[26 + k] = {((k % 2) + 11) * 48, 224 + (k / 2) * 48};
        }
    }
};
constexpr BulletCells kBullet;

// clang-format off
#define TRAIL_ROW(j) {&mBulletTrailSets[j], PLANE_6, 32, 16, 0, (2 * (j) + 7) * 32, 32, 32, HIT_SQUARE, 80 + 32 * (j), 192, 0, 0, 16, 16}
#define BLAST_ROW(f) {&mBlastSets[f], PLANE_2, 1, 1, ((f) % 10) * 64, 288 + ((f) / 10) * 64, 64, 64, HIT_SQUARE, ((f) % 10) * 64, 288 + ((f) / 10) * 64, 0, 0, 32, 32}
const SpriteSetRow kSets[] = {
    // set                plane   cells cols  x0   y0    w    h  hit           hitX hitY  hw  hh hot
    {&mBossSet,          PLANE_1,   8,  4,    0,   0, 144, 144, HIT_SYMMETRIC,  0,   0,  0,  0, 72, 72},
    {&mBossSetLeft,      PLANE_2,   8,  4,    0,   0, 144, 144, HIT_SYMMETRIC,  0,   0,  0,  0, 72, 72},
    {&mBossSetStill,     PLANE_1,   2,  2,    0, 288, 144, 144, HIT_SYMMETRIC,  0,   0,  0,  0, 72, 72},
    {&mArmSet,           PLANE_1,  14,  7,  288, 288,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mTopSet,           PLANE_3,   2,  1,    0,   0,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 32},
    {&mGunScratchSet,    PLANE_4,   2,  2,    0,   0,  64,  64, HIT_NONE,       0,   0,  0,  0, 32, 32},
    {&mGunSet1,          PLANE_4,   6,  6,    0,  64,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet2,          PLANE_4,   6,  6,    0,  96,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mGunSet4,          PLANE_4,  16, 13,    0, 128,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet8,          PLANE_4,  14, 10,    0, 192,  64,  48, HIT_NONE,       0,   0,  0,  0, 24, 24},
    {&mGunSet16,         PLANE_4,   6,  6,    0, 288,  64,  48, HIT_NONE,       0,   0,  0,  0, 32, 24},
    {&mGunSet32,         PLANE_4,   6,  6,    0, 336,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet64,         PLANE_4,   6,  6,    0, 368,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet128,        PLANE_4,   6,  6,  256, 240,  48,  48, HIT_NONE,       0,   0,  0,  0, 24, 24},
    {&mSightSet,         PLANE_6,  15, 15,    0,   0,  64,  64, HIT_NONE,       0,   0,  0,  0, 32, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSightCells},
    {&mSightLabelSet,    PLANE_6,   1,  1,  528,  48,  48,  16, HIT_NONE,       0,   0,  0,  0,  0,  0},
    {&mMissileSet,       PLANE_6,  32, 16,    0,   0,  32,  32, HIT_SQUARE,     0, 192,  0,  0, 16, 16},
    {&mSmokeSet,         PLANE_6,  13,  4,  512,   0,  16,  16, HIT_NONE,       0,   0,  0,  0,  8,  8},
    {&mBulletSet,        PLANE_6,  32, 32,    0,   0,  48,  48, HIT_SQUARE,    32, 192,  0,  0, 24, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kBullet.mAt},
    TRAIL_ROW(0), TRAIL_ROW(1), TRAIL_ROW(2), TRAIL_ROW(3),
    BLAST_ROW(0), BLAST_ROW(1), BLAST_ROW(2), BLAST_ROW(3), BLAST_ROW(4), BLAST_ROW(5), BLAST_ROW(6),
    BLAST_ROW(7), BLAST_ROW(8), BLAST_ROW(9), BLAST_ROW(10), BLAST_ROW(11), BLAST_ROW(12), BLAST_ROW(13),
    BLAST_ROW(14), BLAST_ROW(15), BLAST_ROW(16),
    {&mPartSet,          PLANE_3,   8,  8,   32,   0,  64,  64, HIT_SYMMETRIC, 144,   0,  0,  0, 32, 32},
    {&mTurretSet,        PLANE_3,  32, 16,    0,  64,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mPartShotSet,      PLANE_3,   8,  8,  288, 256,  16,  16, HIT_SQUARE,   208,   0,  0,  0,  8,  8},
    {&mShot1AltSet,      PLANE_3,  32, 13,    0, 128,  48,  48, HIT_SQUARE,     0, 144,  0,  0, 24, 24},
    {&mShot1Set,         PLANE_3,  32, 13,    0, 272,  48,  48, HIT_SQUARE,    48, 144,  0,  0, 24, 24},
    {&mShot2Set,         PLANE_3,   1,  1,  544,   0,  32,  32, HIT_SQUARE,    96, 144,  0,  0, 16, 16},
    {&mMine4Set,         PLANE_5, 288, 32,    0,   0,  16,  16, HIT_SQUARE,   224,   0,  0,  0,  8,  8},
    {&mBeamSet,          PLANE_3,  10, 10,  288, 224,  32,  32, HIT_SQUARE,   240,   0,  0,  0, 16, 16},
    {&mShot16Set,        PLANE_5,  32, 16,    0, 144,  32,  32, HIT_SQUARE,   272,   0,  0,  0, 16, 16},
    {&mMine32Set,        PLANE_5, 320, 32,    0, 208,  16,  16, HIT_SQUARE,   224,  16,  0,  0,  8,  8},
    {&mFireballSet,      PLANE_5,   9,  9,    0, 368,  64,  64, HIT_SYMMETRIC, 304,   0,  0,  0, 32, 32},
    {&mExhaustSet,       PLANE_3,  12, 12,  416, 256,   8,   8, HIT_NONE,       0,   0,  0,  0,  4,  4},
    {&mShot256Set,       PLANE_3,   1,  1,  544,  32,  32,  32, HIT_SQUARE,   464,   0,  0,  0, 16, 16},
    {&mBody256Set,       PLANE_3,   2,  1,  576,   0,  48,  48, HIT_SQUARE,   496,   0,  0,  0, 24, 24},
    {&mBody512Set,       PLANE_4,   1,  1,   48, 400,  48,  48, HIT_SQUARE,   416,  32,  0,  0, 24, 24},
    {&mWing512Set,       PLANE_4,   1,  1,   96, 400,  32,  32, HIT_SQUARE,   464,  32,  0,  0, 16, 16},
    {&mShot512Set,       PLANE_3,  32, 16,    0, 416,  32,  32, HIT_SQUARE,   544,   0,  0,  0, 16, 16},
    {&mPuffSet,          PLANE_5,   9,  4,  512, 256,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mBody1024Set,      PLANE_4,   1,  1,    0, 400,  48,  48, HIT_SQUARE,   368,  32,  0,  0, 24, 24},
    {&mWing1024Set,      PLANE_3,   8,  8,  288, 368,  32,  32, HIT_SQUARE,   576,   0,  0,  0, 16, 16},
    {&mShot1024Sets[0],  PLANE_5,  16,  4,  512,   0,  32,  32, HIT_SQUARE,   368,   0,  0,  0, 16, 16},
    {&mShot1024Sets[1],  PLANE_5,  16,  4,  512, 128,  32,  32, HIT_SQUARE,   400,   0,  0,  0, 16, 16},
    {&mShot1024Sets[2],  PLANE_5,  16, 16,    0, 432,  32,  32, HIT_SQUARE,   432,   0,  0,  0, 16, 16},
};
#undef TRAIL_ROW
#undef BLAST_ROW
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt150", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

constexpr int32_t kLongestWait = 14400;

// What the reading code needs of the block: the part count the kill list holds, animation steps that stay
// inside their cells after one wrap, a reach within the arm's cells, the divisors and random ranges, the
// layers of the lock-on gun's pieces, the volley's flags, and the opening steps and turns without which
// a gun would never open, close or come home.
const ParamRule kRules[] = {
    {P_PARTS, PARAM_COUNT, PART_LIMIT},
    {P_BOSS_CELLS, PARAM_PERIOD},
    {P_BOSS_CELLS, PARAM_COUNT, 8 << 16},
    {P_BOSS_ANIM, PARAM_COUNT, (8 << 16) - 1},
    {P_PART_ANIM, PARAM_COUNT, (PART_CELLS << 16) - 1},
    {P_PART_SHOT_ANIM, PARAM_COUNT, (8 << 16) - 1},
    {P_REACH, PARAM_COUNT, 7 << 16},
    {P_REACH_STEP, PARAM_PERIOD},
    {P_FIRE_WAIT, PARAM_COUNT, kLongestWait},
    {P_K1_PERIOD, PARAM_PERIOD},
    {P_K2_PERIOD, PARAM_PERIOD},
    {P_K3_PERIOD, PARAM_PERIOD},
    {P_K3_MINE_PERIOD, PARAM_PERIOD},
    {P_K3_SPIN_LOOP, PARAM_PERIOD},
    {P_K3_SPIN_LOOP, PARAM_COUNT, 16 << 16},
    {P_K3_SPIN_STEP, PARAM_COUNT, 16 << 16},
    {P_K4_OPEN_RESERVE, PARAM_COUNT, 13 << 16},
    {P_K4_WIDTH_STEP, PARAM_PERIOD},
    {P_K4_BEAM_STEP, PARAM_PERIOD},
    {P_K5_PERIOD, PARAM_PERIOD},
    {P_K6_REAIM, PARAM_PERIOD},
    {P_K6_MINE_SPACING, PARAM_PERIOD},
    {P_K7_GAP_RANGE, PARAM_RANDOM},
    {P_K8_RELOCK, PARAM_PERIOD},
    {P_K8_BULLET_PERIOD, PARAM_PERIOD},
    {P_K8_SMOKE_PERIOD, PARAM_PERIOD},
    {P_K8_TRAIL_PERIOD, PARAM_PERIOD},
    {P_K8_BULLETS, PARAM_COUNT, 64},
    {P_K8_SIGHT_ANIM, PARAM_COUNT, (15 << 16) - 1},
    {P_K8_MISSILE_LAYER, PARAM_LAYER},
    {P_K8_SIGHT_LAYER, PARAM_LAYER},
    {P_K8_SMOKE_LAYER, PARAM_LAYER},
    {P_K8_BULLET_LAYER, PARAM_LAYER},
    {P_K8_TRAIL_LAYER, PARAM_LAYER},
    {P_K8_BLAST_LAYER, PARAM_LAYER},
    {P_K8_MISSILE_SPEED, PARAM_PERIOD},
    {P_K8_BULLET_SPEED, PARAM_PERIOD},
    {P_R_FAN_PERIOD, PARAM_PERIOD},
    {P_F5_SHOT_REAIM, PARAM_PERIOD},
    {P_F5_PUFF_PERIOD, PARAM_PERIOD},
    {P_F10_FIRE_PERIOD, PARAM_PERIOD},
    {P_F10_WING_ANIM, PARAM_COUNT, (8 << 16) - 1},
    {P_F10_SHOT_ANIM, PARAM_COUNT, (3 << 16) - 1},
    {P_K1_OPEN_STEP, PARAM_PERIOD},
    {P_K2_OPEN_STEP, PARAM_PERIOD},
    {P_K3_OPEN_STEP, PARAM_PERIOD},
    {P_K4_OPEN_STEP, PARAM_PERIOD},
    {P_K5_OPEN_STEP, PARAM_PERIOD},
    {P_K6_OPEN_STEP, PARAM_PERIOD},
    {P_K7_OPEN_STEP, PARAM_PERIOD},
    {P_K8_CLOSE_STEP, PARAM_PERIOD},
    {P_K1_TURN, PARAM_PERIOD},
    {P_K2_TURN, PARAM_PERIOD},
    {P_K4_TURN, PARAM_PERIOD},
    {P_K5_TURN, PARAM_PERIOD},
    {P_K6_TURN, PARAM_PERIOD},
    {P_K8_TURN, PARAM_PERIOD},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt150
