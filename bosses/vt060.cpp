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

// What the reading code needs of the block. The attacks' lengths, periods and fire times are only compared
// with a frame (a period of 0 never comes), so they take every value: a length that never comes leaves the
// attack to the boss's attack ceiling. A delay is negated into the attack's first frame, so it is above the
// lowest value. The wind-up is no attack, but its delay and its animation take every value it can draw:
// it ends as it reaches its last cell or its timer, as long as the ceiling, ends it. Elsewhere a field keeps
// the bound the code needs: random bounds are at least 1; animation steps stay inside their loops. The beams'
// half-spread and its change are angles that wrap (the spray's draw bound in 64 bits), so they take every
// value. Shots and bombs culled near the field take steps of either sign (0 stands, a negative one flies
// backwards) up to what one step from there carries; a bouncing bullet's look ahead is taken in 64 bits. A
// bloom shot is not culled before it blooms: it counts its speed down from 60 pixels, so 0 keeps it standing
// until the stage ends and a negative speed, which would fly it off uncut for ever, is not taken; it blooms
// within a step of its 60 pixels, and the bloom's dart steps the same speed from there, so two steps are
// bounded. The laser's head bounces on the screen and is culled near the field after, so its speed is a
// step and its bounce time any value; its marks keep their bounds: the absent point lies far outside every
// coordinate its head reaches, and the five record kinds are distinct.
constexpr int32_t kAbsentMost = -(4096 << 16);
constexpr int32_t kKindBand = 1 << 20;
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},    // the minions' array
    {P_WALK_ANIM, PARAM_COUNT, (7 << 16) - 1}, // one loop subtracted: a longer step leaves the cells
    // The wind-up's timer, as long as the attack ceiling, ends it if its animation has not: the delay is
    // only compared, and the step any from 0 (the cell stands) up to what one from below the loop carries;
    // below 0 it would draw before the wind-up's cells.
    AnyRule(P_WINDUP_DELAY),
    RangeRule(P_WINDUP_ANIM, 0, INT32_MAX - (BOSS_CELLS << 16) + 1),
    AnyRule(P_IDLE_LIMIT),
    {P_MINION_ANIM, PARAM_COUNT, (8 << 16) - 1}, // one loop subtracted: a longer step leaves the cells
    StepRule(P_MINION_SHOT_SPEED),               // culled near the field
    AnyRule(P_A0_LENGTH),
    AnyRule(P_A0_PERIOD),
    {P_A0_ANIM, PARAM_COUNT, (4 << 16) - 1}, // one loop subtracted: a longer step leaves the cells
    AnyRule(P_A0_BOUNCE_TIME),
    StepRule(P_A0_SPEED), // culled near the field
    AnyRule(P_A1_LENGTH),
    AnyRule(P_A1_BEAM_TIME),
    AnyRule(P_A1_SPREAD), // attack 1 sprays within rand(2s) of its aim (along it for 0 or below)
    UnreadRule(16),
    AnyRule(P_A1_SPREAD_TIME),
    AnyRule(P_A1_SPREAD_STEP),
    AnyRule(P_A1_SPREAD_START),
    {P_A1_SHOT_ANIM, PARAM_COUNT, (4 << 16) - 1}, // one loop subtracted: a longer step leaves the cells
    StepRule(P_A1_SHOT_SPEED),                    // culled near the field
    AnyRule(P_A2_LENGTH),
    AnyRule(P_A2_FIRE_TIME),
    {P_A2_BOMB_ANIM, PARAM_COUNT, (8 << 16) - 1}, // one loop subtracted: a longer step leaves the cells
    StepRule(P_A2_BOMB_SPEED),                    // culled near the field
    {P_CROSS_ANIM, PARAM_COUNT, (4 << 16) - 1},   // one loop subtracted: a longer step leaves the cells
    UnreadRule(27),
    UnreadRule(28),
    AnyRule(P_A3_LENGTH),
    AnyRule(P_A3_FIRE_TIME),
    AnyRule(P_A3_PERIOD),
    UnreadRule(32),
    RangeRule(P_A3_SPEED, 0, PARAM_STEP_MAX / 2), // a bloom shot flies its countdown down
    // A bloom opens past its ten stages or ends at an erase: any step from 0 (it stands closed until the
    // erase) up to what one from below them carries; below 0 it would take a stage before its first.
    RangeRule(P_A3_BLOOM_ANIM, 0, INT32_MAX - (BLOOM_STAGES << 16) + 1),
    UnreadRule(35),
    UnreadRule(36),
    AtLeastRule(P_A4_DELAY, -INT32_MAX), // negated into the first frame
    AnyRule(P_A4_LENGTH),
    AnyRule(P_A4_FIRE_TIME),
    StepRule(P_RING0_SPEED),             // culled near the field
    StepRule(P_RING1_SPEED),             // culled near the field
    AtLeastRule(P_A5_DELAY, -INT32_MAX), // negated into the first frame
    AnyRule(P_A5_LENGTH),
    UnreadRule(44),
    AnyRule(P_A6_LENGTH),
    // The head stays on the screen while it bounces and is culled near the field after: a step of either
    // sign up to what one from there carries (0 stands until an erase, a negative one flies backwards).
    // The trail's points find the head's turns in six records; one that missed a turn flies on, wrapping.
    StepRule(P_LASER_SPEED),
    UnreadRule(47),
    // The absent point lies outside every coordinate a laser's head reaches (a trail point wrapped onto it
    // only stops drawing until its next turn); the five record kinds are distinct.
    RangeRule(P_LASER_ABSENT, INT32_MIN, kAbsentMost),
    RangeRule(P_LASER_EMPTY, -kKindBand, 0),
    RangeRule(P_LASER_START, 1, 1),
    RangeRule(P_LASER_END, 2, 2),
    RangeRule(P_LASER_BOUNCE, 3, 3),
    RangeRule(P_LASER_EDGE, 4, kKindBand),
    AnyRule(P_LASER_BOUNCE_TIME), // only compared: the laser bounces until then, or an erase
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt060
