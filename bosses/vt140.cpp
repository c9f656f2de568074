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

// What the reading code needs of the block: the periods it divides by or counts to, the turn steps and
// lengths without which a beam, a crawler, a spark or a trail shot would never end, the attack 2 margin
// that keeps its quadrant draw positive, and a walk that wraps inside its cells. Waits, holds and lengths
// that are only compared with a frame count (the last pair's and missile's frames in 64 bits), the bar
// wait and the end timers take any value: one never met holds its attack or its shot (the boss's ceiling
// frees the boss). The crawlers' shot takes any step that its cull leaves in 32 bits, the minions'
// bouncing shot half that (reversed at a wall, it stays within one step of its point). The missile's and
// the bars' speeds take either sign, up to what their uncut flights carry (a bar is not culled on its way
// in, only its approach limit ends it). The rest is held in ranges, each with its reason beside it.
// A missile homes, uncut, for at most 1,003 sub-steps (past 1,000 it cruises), each at no more than its
// greatest speed, from the field's surroundings; cruising, it is culled at its box.
inline constexpr int32_t MISSILE_SPEED_MAX = (INT32_MAX - (2048 << 16)) / 1004;

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    {P_HEAD_ANIM, PARAM_COUNT, HEAD_LOOP - 1}, // one loop taken off keeps the head inside its cells
    // The tail's cell is masked to its four cells: any step whose sum with a masked cell stays in 32 bits.
    {P_TAIL_ANIM, PARAM_RANGE, INT32_MIN, INT32_MAX - 0x3FFFF},
    {P_IDLE_LIMIT, PARAM_ANY},
    // A minion's step brings its aim to the last cell (0 or below never would, nor end its walk's count)
    // and steps its walk no further than one wrap takes off; a wrap past the last cell holds that cell.
    {P_MINION_ANIM, PARAM_RANGE, 1, 1 << 16},
    {P_MINION_WALK, PARAM_RANGE, 1 << 16, INT32_MAX - (1 << 16)},
    AnyRule(P_MINION_SPEED), // walked through the shared wrapping budget: 0 or below stands
    BouncingStepRule(P_BOUNCE_SPEED),
    AnyRule(P_BOUNCE_FRAMES),
    {P_BEAM_DROP, PARAM_RANGE, -(256 << 16), 256 << 16}, // the beam's points step on from the dropped start
    AnyRule(P_BEAM_CHARGE),
    // The beam widens to its last cell and narrows below 0: 0 or below would never widen nor end it.
    {P_BEAM_WIDTH_STEP, PARAM_RANGE, 1, INT32_MAX - (8 << 16) + 1},
    AnyRule(P_BEAM_HOLD),
    AnyRule(P_A1_WAIT),
    AnyRule(P_A1_END_TIMER),
    AtLeastRule(P_TAIL_TURN, 0), // clamps a turn between -step and step; 0 never turns (the ceiling ends it)
    AtLeastRule(P_A1_PERIOD, 1), // a divisor
    AnyRule(P_A1_PAIRS),
    AnyRule(P_A1_SPREAD), // half of it is turned off the tail's angle and wrapped
    // Crawling: whole pixels a frame while the gathered step reaches one (below 0 it would run out of 32
    // bits); the chip an erased crawler leaves flies at that speed until its cull.
    {P_CRAWL_SPEED, PARAM_RANGE, 0, PARAM_STEP_MAX},
    // The flight goes pixel by pixel to the first wall and is culled after the frame's flight: below a
    // pixel a frame its rounded steps can be nothing (the crawler would hang for ever).
    {P_CRAWL_FLIGHT, PARAM_RANGE, 1 << 16, PARAM_STEP_MAX},
    AnyRule(P_CRAWL_LANDED),
    AnyRule(P_CRAWL_FRAMES),
    AnyRule(P_CRAWL_RING_PERIOD),                              // 0: no rings
    {P_SPARK_ANIM, PARAM_RANGE, 1, INT32_MAX - (8 << 16) + 1}, // a spark lives until its last cell
    AnyRule(P_SPARK_PERIOD),                                   // 0: no sparks
    StepRule(P_CRAWL_SHOT_SPEED),
    // The shot's cell is taken modulo its eight cells: any step whose sum with such a cell stays in 32 bits.
    {P_CRAWL_SHOT_ANIM, PARAM_RANGE, INT32_MIN + (8 << 16), INT32_MAX - (8 << 16) + 1},
    AnyRule(P_A2_WAIT),
    AnyRule(P_A2_LAST),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_PERIOD),
    {P_A2_MARGIN, PARAM_COUNT, 341}, // the quadrant's draw of 4096 - 12 x margin stays above 0
    // The volley's angles are the base angle (within two turns) and a half turn off it with the spread.
    {P_A2_SPREAD, PARAM_RANGE, -(INT32_MAX - (1 << 14)), INT32_MAX - (1 << 14)},
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_MISSILES),
    AnyRule(P_A4_END_TIMER),
    AtLeastRule(P_A4_PERIOD, 1), // a divisor
    AnyRule(P_A4_HOLD),
    // A cruising missile speeds up to its highest speed and leaves.
    // The missile's speeds of either sign (a negative one flies backwards); its gain while cruising any
    // value down to a loss that one step from its box still carries (the sum in 64 bits, held at the top).
    {P_MISSILE_START, PARAM_RANGE, -MISSILE_SPEED_MAX, MISSILE_SPEED_MAX},
    {P_MISSILE_ACCEL, PARAM_RANGE, -MISSILE_SPEED_MAX, INT32_MAX},
    {P_MISSILE_LOW, PARAM_RANGE, -MISSILE_SPEED_MAX, MISSILE_SPEED_MAX},
    {P_MISSILE_HIGH, PARAM_RANGE, -MISSILE_SPEED_MAX, MISSILE_SPEED_MAX},
    // A trail shot grows to its largest size and shrinks below 0: 0 or below would never end it.
    {P_TRAIL_SIZE_STEP, PARAM_RANGE, 1, INT32_MAX - (TRAIL_SHOT_SIZES << 16) + 1},
    AnyRule(P_TRAIL_HOLD),
    // Sub-steps in one frame's loop: many more, and a slow cruise flies its whole way inside one frame.
    {P_MISSILE_STEPS, PARAM_RANGE, 1, 16},
    AnyRule(P_A8_WAIT),
    // The boss's scale lays its body along its trail: larger, it needs more trail than it keeps.
    {P_A8_SCALE_FROM, PARAM_RANGE, BOSS_SCALE_MIN, BOSS_SCALE_MAX},
    {P_A8_SCALE_TO, PARAM_RANGE, BOSS_SCALE_MIN, BOSS_SCALE_MAX},
    AtLeastRule(P_A8_GLIDE, 1), // a divisor
    AnyRule(P_A8_END_TIMER),
    // The bars' speed bound counts their way in from 1,024 pixels off the screen.
    {P_BAR_START_EVEN, PARAM_RANGE, -(1024 << 16), 1024 << 16},
    {P_BAR_START_ODD, PARAM_RANGE, -(1024 << 16), 1024 << 16},
    // The bars' speeds of either sign: 0 or one away from the screen waits for the approach limit.
    {P_BAR_SPEED_0, PARAM_RANGE, -BAR_SPEED_MAX, BAR_SPEED_MAX},
    {P_BAR_SPEED_1, PARAM_RANGE, -BAR_SPEED_MAX, BAR_SPEED_MAX},
    // A row in whole pixels, taken to 16.16 in 32 bits.
    {P_BAR_ROW_0 + 0, PARAM_RANGE, -32768, 32767},
    {P_BAR_ROW_0 + 1, PARAM_RANGE, -32768, 32767},
    {P_BAR_ROW_0 + 2, PARAM_RANGE, -32768, 32767},
    {P_BAR_ROW_0 + 3, PARAM_RANGE, -32768, 32767},
    {P_BAR_ROW_0 + 4, PARAM_RANGE, -32768, 32767},
    {P_BAR_ROW_0 + 5, PARAM_RANGE, -32768, 32767},
    {P_BAR_ROW_0 + 6, PARAM_RANGE, -32768, 32767},
    {P_BAR_ROW_0 + 7, PARAM_RANGE, -32768, 32767},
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
