// Boss unit vt060: its resource table, the rules its parameter block is held to, and the row-5 hooks.
#include "bosses/vt060.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt060_attacks.h"
#include "bosses/vt060_unit.h"

namespace vt060 {

namespace {

const int kSounds[] = {SE_BEAMS, SE_CROSS_BLAST};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset,
                                             PLANE_C_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kFixedSets[] = {
    // set               plane    cells cols  x0   y0   w   h   hit            hitX hitY hitW hitH hot
    {&mBossSet,         PLANE_A, 28,  6,    0,   0, 96, 96, HIT_SYMMETRIC,   0,   0,  0,  0, 48, 48},
    {&mMinionSet,       PLANE_B, 18,  9,    0,   0, 64, 64, HIT_SYMMETRIC,  96,   0,  0,  0, 32, 32},
    {&mBounceSet,       PLANE_B,  4,  4,    0, 128, 32, 32, HIT_SYMMETRIC, 224,   0,  0,  0, 16, 16},
    {&mRingShotSet,     PLANE_B, 16, 16,    0, 320, 32, 32, HIT_PLAIN,     448,   0,  0,  0, 16, 16},
    {&mBeamSet,         PLANE_C,  3,  3,    0,   0, 64, 64, HIT_SQUARE,    160,   0,  0,  0, 32, 32},
    {&mSprayShotSet,    PLANE_B,  4,  4,  128, 128, 32, 32, HIT_SYMMETRIC, 256,   0,  0,  0, 16, 16},
    {&mBombSet,         PLANE_B,  8,  8,    0, 288, 32, 32, HIT_SYMMETRIC, 416,   0,  0,  0, 16, 16},
    {&mLaserSet,        PLANE_B, 32, 16,    0, 384, 32, 32, HIT_PLAIN,     480,   0,  0,  0, 16, 16},
    {&mMinionShotSet,   PLANE_B, 16, 16,    0, 352, 32, 32, HIT_RECT,        0,   0, 32, 32, 16, 16, 1, 0, 256},
};
// clang-format on

// The fixed sets, then the ten sizes of the cross's bars and the ten stages of a bloom, each a set of its own
// with its own window of the mask picture.
std::vector<SpriteSetRow> MakeSets() {
    std::vector<SpriteSetRow> sets(std::begin(kFixedSets), std::end(kFixedSets));
    for (int j = 0; j < CROSS_SIZES; ++j) {
        sets.push_back({&mCrossBarsH[j], PLANE_B, 1, 1, 416, 128 + 16 * j, 160, 16, HIT_PLAIN, 160,
                        96 + 16 * j, 0, 0, 80, 8});
        sets.push_back(
            {&mCrossBarsV[j], PLANE_B, 1, 1, 256 + 16 * j, 128, 16, 160, HIT_PLAIN, 16 * j, 96, 0, 0, 8, 80});
    }
    for (int j = 0; j < BLOOM_STAGES; ++j) {
        if (j < 7) {
            sets.push_back({&mBloomSets[j], PLANE_B, 1, 1, 32 * j, 160, 32, 32, HIT_PLAIN, 224 + 32 * j, 32,
                            0, 0, 16, 16});
        } else {
            sets.push_back({&mBloomSets[j], PLANE_B, 8, 8, 0, 192 + 32 * (j - 7), 32, 32, HIT_PLAIN,
                            320 + 32 * (j - 7), 0, 0, 0, 16, 16});
        }
    }
    return sets;
}
const std::vector<SpriteSetRow> kSets = MakeSets();

const UnitResources kResources =
    UnitResourceTable("vt060", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block. The attacks' lengths, periods, delays and fire times are only
// compared with a frame (a period of 0 never comes, a delay is negated into the first frame, wrapping as the
// frame does), so they take every value: a length that never comes leaves the attack to the boss's attack
// ceiling. The wind-up ends as it reaches its last cell or its timer, as long as the ceiling, ends it. The
// speeds take every value and sign: positions wrap in 32 bits, a shot leaves at its cull box, a bouncing
// bullet looks ahead in 64 bits and turns back at the screen's walls, and a bloom shot counts its speed down
// from 60 pixels (0 keeps it standing until an erase; a negative speed flies it away uncut until its count
// wraps). The beams' half-spread and its change are angles that wrap (the spray's draw bound in 64 bits).
// Steps of looping animations, and of those read masked or clamped, take every value. Elsewhere a field keeps
// the bound the code needs, with its reason beside it.
constexpr int32_t kAbsentMost = -(4096 << 16);
constexpr int32_t kKindBand = 1 << 20;
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY), // the boss's minion array (0 or below: none)
    AnyRule(P_WALK_ANIM),                             // the accumulator stays inside its loop
    AnyRule(P_WINDUP_DELAY),
    // The cell index: any step from 0 (the cell stands) up to what one from below the loop carries; below 0
    // it would draw before the wind-up's cells, above it would wrap before them.
    RangeRule(P_WINDUP_ANIM, 0, INT32_MAX - (BOSS_CELLS << 16) + 1), AnyRule(P_IDLE_LIMIT),
    AnyRule(P_MINION_ANIM), // as the walk's
    AnyRule(P_MINION_SHOT_SPEED), AnyRule(P_A0_LENGTH), AnyRule(P_A0_PERIOD),
    AnyRule(P_A0_ANIM), // its cell is read masked to four
    AnyRule(P_A0_BOUNCE_TIME), AnyRule(P_A0_SPEED), AnyRule(P_A1_LENGTH), AnyRule(P_A1_BEAM_TIME),
    AnyRule(P_A1_SPREAD), // attack 1 sprays within rand(2s) of its aim (along it for 0 or below)
    UnreadRule(16), AnyRule(P_A1_SPREAD_TIME), AnyRule(P_A1_SPREAD_STEP), AnyRule(P_A1_SPREAD_START),
    AnyRule(P_A1_SHOT_ANIM), // as the walk's
    AnyRule(P_A1_SHOT_SPEED), AnyRule(P_A2_LENGTH), AnyRule(P_A2_FIRE_TIME),
    AnyRule(P_A2_BOMB_ANIM), // its cell is read masked to eight
    AnyRule(P_A2_BOMB_SPEED),
    AnyRule(P_CROSS_ANIM), // its size is clamped to the ten bars
    UnreadRule(27), UnreadRule(28), AnyRule(P_A3_LENGTH), AnyRule(P_A3_FIRE_TIME), AnyRule(P_A3_PERIOD),
    UnreadRule(32), AnyRule(P_A3_SPEED),
    // The stage index: a bloom opens past its ten stages or ends at an erase; any step from 0 (it stands
    // closed until the erase) up to what one from below them carries; below 0 it would take a stage before
    // its first, above it would wrap before them.
    RangeRule(P_A3_BLOOM_ANIM, 0, INT32_MAX - (BLOOM_STAGES << 16) + 1), UnreadRule(35), UnreadRule(36),
    AnyRule(P_A4_DELAY), AnyRule(P_A4_LENGTH), AnyRule(P_A4_FIRE_TIME), AnyRule(P_RING0_SPEED),
    AnyRule(P_RING1_SPEED), AnyRule(P_A5_DELAY), AnyRule(P_A5_LENGTH), UnreadRule(44), AnyRule(P_A6_LENGTH),
    // The head stays on the screen while it bounces and is culled near the field after (0 stands until an
    // erase, a negative step flies backwards). The trail's points find the head's turns in six records; one
    // that missed a turn flies on, wrapping.
    AnyRule(P_LASER_SPEED), UnreadRule(47),
    // The record kinds tell the records apart: the absent point lies outside every coordinate a laser's head
    // reaches (a trail point wrapped onto it only stops drawing until its next turn); the five kinds are
    // distinct.
    RangeRule(P_LASER_ABSENT, INT32_MIN, kAbsentMost), RangeRule(P_LASER_EMPTY, -kKindBand, 0),
    RangeRule(P_LASER_START, 1, 1), RangeRule(P_LASER_END, 2, 2), RangeRule(P_LASER_BOUNCE, 3, 3),
    RangeRule(P_LASER_EDGE, 4, kKindBand),
    AnyRule(P_LASER_BOUNCE_TIME), // only compared: the laser bounces until then, or an erase
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt060
