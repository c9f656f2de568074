#include "bosses/vt140.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt140_attacks.h"
#include "bosses/vt140_unit.h"
#include "runtime/plane_loader.h"
#include "runtime/surface_lock.h"

namespace vt140 {

namespace {

const int kSounds[] = {2, 23, 21, 20, 35, 36, 38, SE_MISSILE, SE_BEAM};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset,
                                             PLANE_C_ENTRY.mOffset};

// The minions: walking 0..15 in rows of 8, aiming and firing 16..33 in rows of 9 below them.
constexpr POINT MinionCell(int i) {
    return i < 16 ? POINT{64 * (i % 8), 80 * (i / 8)} : POINT{64 * ((i - 16) % 9), 80 * ((i - 16) / 9) + 160};
}
constexpr POINT kMinionCells[34] = {
    MinionCell(0),  MinionCell(1),  MinionCell(2),  MinionCell(3),  MinionCell(4),  MinionCell(5),
    MinionCell(6),  MinionCell(7),  MinionCell(8),  MinionCell(9),  MinionCell(10), MinionCell(11),
    MinionCell(12), MinionCell(13), MinionCell(14), MinionCell(15), MinionCell(16), MinionCell(17),
    MinionCell(18), MinionCell(19), MinionCell(20), MinionCell(21), MinionCell(22), MinionCell(23),
    MinionCell(24), MinionCell(25), MinionCell(26), MinionCell(27), MinionCell(28), MinionCell(29),
    MinionCell(30), MinionCell(31), MinionCell(32), MinionCell(33),
};

// clang-format off
#define TRAIL_SHOT_ROW(j) \
    {&gaTrailShotSets[j], PLANE_B, 32, 32,  0, 192 + 16 * (j), 16, 16, HIT_SQUARE,   0,  96, 0, 0,  8,  8}
const SpriteSetRow kSets[] = {
    // set               plane   cells cols  x0   y0    w    h  hit            hitX hitY       hot     masks, steps, first, stacked, mask picture, mask steps, origins
    {&mHeadSet,          PLANE_A, 14,  6,    0,   0,  96,  96, HIT_SYMMETRIC,   0,   0, 0, 0, 48, 48},
    {&mBodySet,          PLANE_B,  3,  3,    0,   0,  96,  96, HIT_SQUARE,     96,   0, 0, 0, 48, 48},
    {&mTailSet,          PLANE_B,  5,  5,    0,  96,  96,  96, HIT_SQUARE,    192,   0, 0, 0, 48, 48},
    {&mMinionSet,        PLANE_C, 34,  8,    0,   0,  64,  80, HIT_SYMMETRIC, 288,   0, 0, 0, 32, 56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kMinionCells},
    {&mBarSet,           PLANE_A,  2,  2,  192, 192, 128,  96, HIT_SYMMETRIC, 352,   0, 0, 0, 64, 48},
    {&mBeamSet,          PLANE_A,  9,  9,    8, 360,  32,  32, HIT_SQUARE,      8, 152, 0, 0, 16, 16},
    {&mCrawlerSet,       PLANE_A,  8,  8,    0, 304,  32,  32, HIT_SQUARE,      0, 112, 0, 0, 16, 16},
    {&mCrawlerShotSet,   PLANE_A,  8,  8,   16, 336,  16,  16, HIT_SQUARE,     48,  96, 0, 0,  8,  8},
    TRAIL_SHOT_ROW(0), TRAIL_SHOT_ROW(1), TRAIL_SHOT_ROW(2),  TRAIL_SHOT_ROW(3),
    TRAIL_SHOT_ROW(4), TRAIL_SHOT_ROW(5), TRAIL_SHOT_ROW(6),  TRAIL_SHOT_ROW(7),
    TRAIL_SHOT_ROW(8), TRAIL_SHOT_ROW(9), TRAIL_SHOT_ROW(10), TRAIL_SHOT_ROW(11),
    {&mBounceShotSet,    PLANE_A,  1,  1,    0, 336,  16,  16, HIT_SQUARE,     32,  96, 0, 0,  8,  8},
};
#undef TRAIL_SHOT_ROW
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt140", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: the divisor of the glide, the turn steps and lengths without
// which a beam, a spark or a trail shot would never end, and cells a step keeps inside their sets; the work
// of a frame is held where it is spent (the crawlers' flights and crawls, the missiles' sub-steps). Waits,
// holds, periods (Every never fires on 0; a negative one fires on its multiples) and lengths that are only
// compared with a frame count (the last pair's and missile's frames in 64 bits), the bar wait and the end
// timers take any value: one never met holds its attack or its shot (the boss's ceiling frees the boss).
// Positions wrap in 32 bits, so speeds, drops, rows and starts take any value and sign: the shots are culled
// near the field, a bouncing shot turns back at its walls, a missile homes and cruises to its box, a bar
// comes on or its approach limit ends it. Steps of cells read masked or clamped take any value. The rest is
// held in ranges, each with its reason beside it.

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    AnyRule(P_HEAD_ANIM), // the accumulator stays inside its loop
    AnyRule(P_TAIL_ANIM), // the tail's cell is masked to its four cells
    {P_IDLE_LIMIT, PARAM_ANY},
    // A minion's step brings its aim to the last cell (0 or below never would, nor end its walk's count)
    // and steps its walk no further than one wrap takes off; a wrap past the last cell holds that cell.
    {P_MINION_ANIM, PARAM_RANGE, 1, 1 << 16},
    {P_MINION_WALK, PARAM_RANGE, 1 << 16, INT32_MAX - (1 << 16)},
    AnyRule(P_MINION_SPEED), // walked through the shared wrapping budget: 0 or below stands
    AnyRule(P_BOUNCE_SPEED),
    AnyRule(P_BOUNCE_FRAMES),
    AnyRule(P_BEAM_DROP), // the beam's points step on from the dropped start, in 64 bits, to the field's edge
    AnyRule(P_BEAM_CHARGE),
    // The beam widens to its last cell and narrows below 0: 0 or below would never widen nor end it (a step
    // of 8.0 or more widens it at once, and one below can carry it no further).
    AtLeastRule(P_BEAM_WIDTH_STEP, 1),
    AnyRule(P_BEAM_HOLD),
    AnyRule(P_A1_WAIT),
    AnyRule(P_A1_END_TIMER),
    AtLeastRule(P_TAIL_TURN, 0), // clamps a turn between -step and step; 0 never turns (the ceiling ends it)
    AnyRule(P_A1_PERIOD),        // 0: no pairs; below 0 on its multiples
    AnyRule(P_A1_PAIRS),
    AnyRule(P_A1_SPREAD), // half of it is turned off the tail's angle and wrapped
    // Crawling: whole pixels a frame while the gathered step reaches one, at most a field's width a frame
    // (the
    // rest kept, wrapping; 0 or below stands until it wraps); the chip an erased crawler leaves flies at that
    // speed until its cull.
    AnyRule(P_CRAWL_SPEED),
    // The flight goes pixel by pixel to the first wall, at most across the field's surroundings a frame, and
    // is culled after the frame's flight: 0 or below never moves and never lands.
    AnyRule(P_CRAWL_FLIGHT),
    AnyRule(P_CRAWL_LANDED),
    AnyRule(P_CRAWL_FRAMES),
    AnyRule(P_CRAWL_RING_PERIOD), // 0: no rings
    AtLeastRule(P_SPARK_ANIM, 1), // a spark lives until its last cell: below 1 it would never end
    AnyRule(P_SPARK_PERIOD),      // 0: no sparks
    AnyRule(P_CRAWL_SHOT_SPEED),
    AnyRule(P_CRAWL_SHOT_ANIM), // taken modulo its eight cells, and the cell clamped
    AnyRule(P_A2_WAIT),
    AnyRule(P_A2_LAST),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_PERIOD),
    // The quadrant's draw of 4096 - 12 x margin and its divisor 1024 - 3 x margin are held at 1 at least: a
    // margin past a sixth of a quadrant draws only 0, and a negative one widens the volley's quadrants.
    AnyRule(P_A2_MARGIN),
    AnyRule(P_A2_SPREAD), // the volley's angles wrap
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_MISSILES),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_PERIOD), // 0: no missiles; below 0 on its multiples
    AnyRule(P_A4_HOLD),
    // The missile's speeds of either sign (a negative one flies backwards); a cruising missile speeds up to
    // its highest speed (the sum in 64 bits, held at the top) and leaves at its box.
    AnyRule(P_MISSILE_START),
    AnyRule(P_MISSILE_ACCEL),
    AnyRule(P_MISSILE_LOW),
    AnyRule(P_MISSILE_HIGH),
    // A trail shot grows to its largest size and shrinks below 0: 0 or below would never end it (a step of
    // its sizes or more grows it at once, and one below can carry it no further).
    AtLeastRule(P_TRAIL_SIZE_STEP, 1),
    AnyRule(P_TRAIL_HOLD),
    // Sub-steps in one frame's loop, 0 or below none: the loop holds them to MISSILE_STEPS_MOST.
    AnyRule(P_MISSILE_STEPS),
    AnyRule(P_A8_WAIT),
    // The gliding bars' scales, reckoned in 64 bits and wrapped: a scale of 0 or below draws nothing, and a
    // large one is clipped to the screen.
    AnyRule(P_A8_SCALE_FROM),
    AnyRule(P_A8_SCALE_TO),
    // A divisor in 64 bits, and the frame the glide ends on: below 0 the bars glide backwards until the
    // boss's ceiling, never sweeping.
    NotZeroRule(P_A8_GLIDE),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_BAR_START_EVEN),
    AnyRule(P_BAR_START_ODD),
    // The bars' speeds of either sign: 0 or one that never brings a bar onto the screen waits for the
    // approach limit.
    AnyRule(P_BAR_SPEED_0),
    AnyRule(P_BAR_SPEED_1),
    // A row in whole pixels, taken to 16.16 wrapping.
    AnyRule(P_BAR_ROW_0 + 0),
    AnyRule(P_BAR_ROW_0 + 1),
    AnyRule(P_BAR_ROW_0 + 2),
    AnyRule(P_BAR_ROW_0 + 3),
    AnyRule(P_BAR_ROW_0 + 4),
    AnyRule(P_BAR_ROW_0 + 5),
    AnyRule(P_BAR_ROW_0 + 6),
    AnyRule(P_BAR_ROW_0 + 7),
    // A kind-1 bar may wait any time: its approach limit counts from its first move.
    AnyRule(P_BAR_WAIT_1),
    AnyRule(P_BAR_REST_0),
    // Fields no code of the unit reads: held at 0.
    UnreadRule(13),
    UnreadRule(25),
    UnreadRule(45),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// Plane C's pixels of the key index become the colour key; a failed lock leaves them as they are.
void KeyOutMinionIndex(CPlane& plane) {
    CSurface* surface = plane.GetSurface();
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (!surface || SurfaceLock(surface, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    for (int y = 0; y < surface->Height(); ++y) {
        uint8_t* row = bits + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < surface->Width(); ++x) {
            if (row[x] == MINION_KEY_INDEX) {
                row[x] = 255;
            }
        }
    }
    SurfaceUnlock(surface, nullptr);
}

// Plane C's key index out now, and again whenever a rebuild of its surface refills it from the archive.
void AfterLoad() {
    if (CPlane* plane = mPlanes[PLANE_C].get()) {
        plane->SetRestoreFunc([](CPlane& p) {
            RestorePlane(p, ARC_GRAPHIC, PLANE_C_ENTRY.mOffset);
            KeyOutMinionIndex(p);
        });
        KeyOutMinionIndex(*plane);
    }
}

} // namespace

BOSS_UNIT_HOOKS_THEN(UNIT_ROW, kResources, kParams, CBoss, AfterLoad)

} // namespace vt140
