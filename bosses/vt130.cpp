#include "bosses/vt130.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt130_attacks.h"
#include "bosses/vt130_unit.h"

namespace vt130 {

namespace {

const int kSounds[] = {SE_TAKE_OFF, SE_HOME, SE_OPEN, SE_FIRE, SE_UNUSED};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_1_ENTRY.mOffset, PLANE_2_ENTRY.mOffset,
                                             PLANE_3_ENTRY.mOffset, PLANE_4_ENTRY.mOffset,
                                             PLANE_5_ENTRY.mOffset};

// The wave frames' rectangles on plane 3, each the single cell of its set with the hot spot at its centre.
#define VT130_WAVE(f, x, y, w, h)                                                                            \
    { &mWaveSprites[f], PLANE_3, 1, 1, x, y, w, h, HIT_NONE, 0, 0, 0, 0, (w) / 2, (h) / 2 }
// The trail shot's sets, one per age: 32 directions in a row of plane 5.
#define VT130_TRAIL(s)                                                                                       \
    { &mTrailShotSprites[s], PLANE_5, 32, 32, 0, 64 + 16 * (s), 16, 16, HIT_SQUARE, 256, 32, 0, 0, 8, 8 }

// clang-format off
const SpriteSetRow kSets[] = {
    // set                  plane    cells cols  x0   y0    w    h  hit         hitX hitY hitW hitH hot
    {&mHeadSprites,         PLANE_1,   1,  1,    0,   0,  96, 144, HIT_SQUARE,   0,   0,  0,  0, 40, 72},
    {&mHeadTurnSprites,     PLANE_1,   1,  1,    0, 144, 144, 144, HIT_SQUARE,   0, 144,  0,  0, 72, 72},
    {&mLinkSprites,         PLANE_1,   1,  1,   96,   0,  96,  64, HIT_SQUARE,  96,   0,  0,  0, 48, 24},
    {&mLinkTurnSprites,     PLANE_1,   4,  4,    0, 288,  96,  96, HIT_NONE,     0,   0,  0,  0, 48, 48},
    {&mTipSprites,          PLANE_1,   2,  1,  192,   0,  48,  48, HIT_SQUARE, 192,   0,  0,  0, 24, 24},
    {&mPartSprites,         PLANE_1,  14,  5,  272,   0,  64,  64, HIT_SQUARE, 272,   0,  0,  0, 32, 32},
    {&mMinionSprites,       PLANE_2,   8,  8,    0,   0,  64,  64, HIT_SQUARE, 336,   0,  0,  0, 32, 32},
    {&mMinionDotSprites,    PLANE_2,   1,  1,  576,   0,   8,   8, HIT_NONE,     0,   0,  0,  0,  4,  4},
    {&mMinionBaseSprites,   PLANE_2,   1,  1,  512,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32},
    {&mMinionShotSprites,   PLANE_2,  13, 13,  256, 256,  16,  16, HIT_SQUARE, 240,  32,  0,  0,  8,  8},
    {&mRaySprites,          PLANE_2,  64, 32,    0,  64,  16,  16, HIT_NONE,     0,   0,  0,  0,  8,  8},
    {&mBurstSprites,        PLANE_2,  20, 10,    0,  96,  64,  64, HIT_SQUARE, 400,   0,  0,  0, 32, 32},
    VT130_WAVE(0, 16, 12, 64, 56),   VT130_WAVE(1, 80, 12, 64, 56),    VT130_WAVE(2, 156, 12, 72, 56),
    VT130_WAVE(3, 240, 12, 96, 56),  VT130_WAVE(4, 336, 12, 96, 56),   VT130_WAVE(5, 432, 12, 96, 56),
    VT130_WAVE(6, 528, 12, 96, 56),  VT130_WAVE(7, 12, 80, 104, 48),   VT130_WAVE(8, 140, 80, 104, 48),
    VT130_WAVE(9, 256, 80, 128, 48), VT130_WAVE(10, 384, 80, 128, 48), VT130_WAVE(11, 512, 80, 128, 48),
    VT130_WAVE(12, 12, 128, 136, 48), VT130_WAVE(13, 172, 128, 136, 48), VT130_WAVE(14, 320, 128, 160, 48),
    VT130_WAVE(15, 480, 128, 160, 48), VT130_WAVE(16, 0, 188, 160, 24), VT130_WAVE(17, 172, 188, 168, 24),
    VT130_WAVE(18, 364, 188, 168, 24), VT130_WAVE(19, 0, 236, 192, 24), VT130_WAVE(20, 192, 236, 192, 24),
    VT130_WAVE(21, 384, 236, 192, 24), VT130_WAVE(22, 0, 288, 192, 16), VT130_WAVE(23, 192, 288, 192, 16),
    VT130_WAVE(24, 384, 288, 192, 16),
    {&mWaveTurnSprites,     PLANE_2,   1,  1,    0, 288, 192, 192, HIT_NONE,     0,   0,  0,  0, 96, 96},
    {&mWaveHitSprites,      PLANE_2,   1,  1,    0,   0,  32,  32, HIT_SQUARE, 480,   8,  0,  0, 16, 16},
    {&mBeamSprites,         PLANE_2,  17, 17,    0, 224,  32,  32, HIT_SQUARE, 240,   0,  0,  0, 16, 16},
    {&mMuzzleSprites,       PLANE_2,   8,  8,    0, 256,  32,  32, HIT_NONE,     0,   0,  0,  0, 16, 16},
    {&mChainSourceSprites,  PLANE_1,  36, 18,    8, 408,  32,  32, HIT_NONE,     0,   0,  0,  0, 16, 16},
    {&mChainSprites,        PLANE_4, 108, 12,    0,   0,  32,  32, HIT_NONE,     0,   0,  0,  0, 16, 16},
    {&mRingShotSprites,     PLANE_2,  16,  8,  256, 272,  32,  32, HIT_SQUARE, 528,   0,  0,  0, 16, 16},
    {&mAuraSprites,         PLANE_5,   7,  7,    0,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32},
    VT130_TRAIL(0),  VT130_TRAIL(1),  VT130_TRAIL(2),  VT130_TRAIL(3),  VT130_TRAIL(4),  VT130_TRAIL(5),
    VT130_TRAIL(6),  VT130_TRAIL(7),  VT130_TRAIL(8),  VT130_TRAIL(9),  VT130_TRAIL(10), VT130_TRAIL(11),
    VT130_TRAIL(12), VT130_TRAIL(13),
};
// clang-format on
#undef VT130_WAVE
#undef VT130_TRAIL

const UnitResources kResources =
    UnitResourceTable("vt130", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: a minion count within the boss's arrays and the random bounds.
// Every cell is held inside its set by the code that steps it, and every
// scale draws.
// Places, radii, turns, spins and speeds wrap in 32 bits as the sums and products they are: a part, a
// walker, a wave or a ring set far out stands where its sum puts it (the movers that are never culled keep
// their places so), and the culled shots take any step. Frames only compared with a count take any value:
// one never met holds its step or its beam (the boss's ceiling frees the boss, later by each frame it waits
// at a wall; the stage's end takes the rest). A turn, a speed or a growth of 0 that leaves a part, a ring or
// a gathering short of its goal holds that stage the same way: the boss stands through it.

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY), // the boss's minion arrays (0 or below: none)
    {P_IDLE_LIMIT, PARAM_ANY},
    // A clamp of a turn within half a turn, negated (wrapping): a negative bend turns the link by its size.
    AnyRule(P_LINK_BEND),
    // The opening frame steps by it (closing by its negation, wrapping) and is held to 0 .. PART_OPEN, a
    // frame that wraps below 0 closing the part: 0 never opens it; below 0 it closes at once when opened
    // and opens when closed.
    AnyRule(P_PART_ANIM),
    AnyRule(P_PART_WAIT), // only compared with the part's count: one never met never takes off
    // Stepped only while above 0 (at 0 or below the part never leaves); its place wraps.
    AnyRule(P_PART_SPEED),
    // Taken from a speed above 0 and held at the stopping speed, wrapping: 0 keeps the take-off speed, the
    // part flying on until an attack sends it home; below 0 the speed climbs until it wraps below 0, where
    // the part stops.
    AnyRule(P_PART_BRAKE),
    // The speed is held at it or above and stops there: at the take-off speed or above, on the first step.
    AnyRule(P_PART_STOP),
    AnyRule(P_PART_TURN), // a turn's limit, negated where the turn is short of it: the sums wrap
    // Stepped toward a point and arrived within 4 pixels: a faster part swings about it within a step,
    // never arriving (the ceiling frees the boss); below 0 it flies away, its place wrapping; 0: it stays
    // out, the boss standing.
    AnyRule(P_PART_RETURN),
    // Added to a scale held at most 1.0, wrapping: below 0 the part shrinks, draws nothing once its scale
    // is 0 or below, and wraps back to full size. Any scale draws and tests its hit box.
    AnyRule(P_PART_GROW),
    AnyRule(P_MINION_ANIM), // stepped round its 8 cells, any step (backward too) kept inside the loop
    AnyRule(P_MINION_DOT),  // a product added to the minion's place, wrapping
    AnyRule(P_MINION_SHOT),
    AnyRule(P_SHOT_TRAIL), // a count that restarts once it reaches the period (1 or below: every frame)
    // An age step: an age it carries out of the cells, either way, ends the after-image, the burst or the
    // beam's widening or narrowing; 0 holds it (the play list's room holding how many stand).
    AnyRule(P_TRAIL_ANIM),
    AnyRule(P_A1_SETUP),
    AnyRule(P_A1_END_TIMER),
    AnyRule(P_A1_HOME),  // only compared: the ceiling comes later by each frame the boss waits at a wall
    AnyRule(P_A1_ORBIT), // added to an angle and wrapped
    AnyRule(P_A1_SPIN),  // a draw plus the spin, perhaps negated, added to a wrapped angle
    AtLeastRule(P_A1_SPIN_RANGE, 1), // a bound of Random1
    AnyRule(P_A1_CROSS),
    AnyRule(P_BURST_ANIM), // as the after-image's step
    AnyRule(P_BURST_FROM), // only compared with the burst's cell
    AnyRule(P_BURST_TO),
    AnyRule(P_A2_WALK),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_HOME), // as attack 1's
    AnyRule(P_A2_WAVE_PERIOD),
    AnyRule(P_A2_TURN),
    AnyRule(P_A2_SPEED),   // walkers are never culled and their places wrap (below 0: forward)
    AnyRule(P_WAVE_AHEAD), // a 64-bit product added to the walker's wrapping place
    // A wave's frame steps by its step, grown, slowed from a cell, held from another, all wrapping: a frame
    // that falls below 0 or reaches its last cell ends the wave, and one that does neither (a step of 0)
    // stands until an erase or the clear, the waves' bound holding how many stand.
    AnyRule(P_WAVE_STEP),
    AnyRule(P_WAVE_STEP_GROW),
    AnyRule(P_WAVE_SLOW),
    AnyRule(P_WAVE_SLOW_FROM), // only compared with the wave's cell
    AnyRule(P_WAVE_HOLD_FROM),
    AnyRule(P_WAVE_HOLD_STEP),
    AnyRule(P_WAVE_HARM), // only compared with the wave's frame: 0 or below, never harmful
    // Either way, its place and its speed grown each frame wrapping.
    AnyRule(P_WAVE_SPEED),
    AnyRule(P_WAVE_SPEED_GROW),
    AnyRule(P_A4_START),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_STOP),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_WIDTH_STEP), // as the after-image's step: a beam widens to 8 cells, then narrows below 0
    AnyRule(P_A4_HOLD),
    AnyRule(P_A4_PAUSE),
    AnyRule(P_A8_HOLD),
    AnyRule(P_A8_WIDTH_STEP),
    AnyRule(P_A8_WAIT),
    AnyRule(P_A16_LAUNCH),
    AnyRule(P_A16_END_TIMER),
    AnyRule(P_A16_TURN), // 0: the parts never face the middle and the gathering waits
    // The parts fly on along their headings, their places wrapping, until they arrive: a box narrower than
    // a step (0 or below: none) may let one fly past the middle for ever, the gathering waiting.
    AnyRule(P_A16_ARRIVE),
    AnyRule(P_A16_SPEED), // below 0 away from the middle; 0: the gathering waits
    // Only compared with the ring stage's frame (from 1): at 1 the parts go straight home; at 0 or below the
    // attack ends at once and leaves them out until an attack sends them home.
    AnyRule(P_A16_RINGS),
    AnyRule(P_A16_PAUSE),    // only compared with the pause's frame (from 1): one never met holds the pause
    AnyRule(P_CHAIN_LENGTH), // 8 or below: no chains; the links a frame draws are held (gChainLinksBound)
    AnyRule(P_RING_RADIUS),  // 0 or below: the parts stay at the centres
    // Added to a radius below the full one, wrapping; 0: the rings never spread and the spreading waits.
    AnyRule(P_RING_GROW),
    AnyRule(P_RING_MARGIN),            // past the middle: each centre swings in place
    AtLeastRule(P_RING_SPIN_RANGE, 1), // a bound of Random1
    AnyRule(P_RING_SPIN),
    AnyRule(P_RING_DRIFT), // below 0: backward
    AnyRule(P_A16_AIM),    // a count that restarts once it reaches the period (1 or below: every frame)
    // A clamp of the boss's turn, negated (wrapping): 0 keeps its heading, a negative limit turns it by
    // its size.
    AnyRule(P_A16_BOSS_TURN),
    AnyRule(P_CHAIN_ANIM), // stepped round its 6 cells, any step (backward too) kept inside the loop
    AnyRule(P_RING_SHOT),
    AnyRule(P_RING_SHOT_IN),
    // The auras' stages end on frames only compared, the boss standing meanwhile; the emitters come on
    // multiples of their period (0: none).
    AnyRule(P_A32_HOLD),
    AnyRule(P_A32_GROW),
    AnyRule(P_A32_EMIT),
    AnyRule(P_A32_EMIT_PERIOD),
    AnyRule(P_A32_SHRINK),
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_AURA_ANIM), // stepped round its 7 cells, any step (backward too) kept inside the loop
    // Added to a scale held at most 2.0, or taken from one held at least 0, wrapping: below 0 either runs
    // the scale the other way until it wraps back to its bound (0: it stays). Any scale draws (nothing at 0
    // or below), and a pull takes it in a 64-bit product.
    AnyRule(P_AURA_GROW),
    AnyRule(P_AURA_SHRINK),
    AnyRule(P_AURA_FLICKER), // drawn on the multiples of its size (0: never)
    AnyRule(P_PULL_INNER),   // compared with a distance in floating point: 0 or below, from the aura's centre
    // Times a cosine, plus a cosine, wrapping (below 0 the emitter's own heading pushes it back).
    AnyRule(P_PULL_WEIGHT),
    AnyRule(P_PULL_RADIUS), // a 64-bit product with the scale: 0 or below, no pull
    AnyRule(P_EMITTER_SPEED),
    // Fields no code of the unit reads: held at 0.
    UnreadRule(2),
    UnreadRule(41),
    UnreadRule(57),
    UnreadRule(58),
    UnreadRule(73),
    UnreadRule(75),
    UnreadRule(76),
    UnreadRule(77),
    UnreadRule(78),
    UnreadRule(79),
    UnreadRule(80),
    UnreadRule(83),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt130
