#include "bosses/vt110.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"

namespace vt110 {

namespace {

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set             plane   cells cols  x0   y0   w    h  hit            hitX hitY  hw  hh  hot      masks
    {&mBossSet,       PLANE_A, 16,   6,    0,   0,  96, 128, HIT_SYMMETRIC,   0,   0,  0,  0, 48, 64},
    {&mMinionSet,     PLANE_B, 16,   8,    0,   0,  64,  64, HIT_SYMMETRIC,  96,   0,  0,  0, 32, 32},
    {&mSatelliteSet,  PLANE_B, 16,  16,    0, 400,  32,  32, HIT_SQUARE,    256,   0,  0,  0, 16, 16},
    {&mArrowSetA,     PLANE_B, 32,  16,    0, 128,  32,  32, HIT_RECT,        0,   0, 32, 32, 16, 16, 1, 0, 128},
    {&mArrowSetB,     PLANE_B, 32,  16,    0, 192,  32,  32, HIT_RECT,        0,   0, 32, 32, 16, 16, 1, 0, 192},
    {&mSmallShotSet,  PLANE_B, 24,  12,    0, 272,  16,  16, HIT_SQUARE,    176,  16,  0,  0,  8,  8},
    {&mRingShotSet,   PLANE_B,  8,   8,  512,  16,  16,  16, HIT_SQUARE,    160,  16,  0,  0,  8,  8},
    {&mOrbShotSet,    PLANE_B, 12,  12,    0, 304,  32,  32, HIT_SQUARE,    192,   0,  0,  0, 16, 16},
    {&mRainSet,       PLANE_B,  2,   2,    0, 368,  32,  32, HIT_SQUARE,    224,   0,  0,  0, 16, 16},
    {&mSparkSetSmall, PLANE_B, 16,  16,  256, 256,   8,   8, HIT_NONE,        0,   0,  0,  0,  4,  4},
    {&mSparkSetLarge, PLANE_B,  8,   8,  384, 256,  16,  16, HIT_NONE,        0,   0,  0,  0,  8,  8},
};
// clang-format on

const UnitResources kResources{
    "vt110",       nullptr, 0,           PALETTE_ENTRY, MASK_ENTRY,
    kPlaneOffsets, mPlanes, PLANE_COUNT, kSets,         static_cast<int>(std::size(kSets))};

// What the reading code needs of the block: the random bounds and a stream speed above the 7 pixels that each
// ring of attack 16 carries outward, without which its firing loop would not end. Positions, radii and speeds
// wrap in 32 bits as the sums they are: a shot or a satellite placed far out stands where its sum puts it,
// and the shots are culled once they leave their box. Frame counts and windows that are only compared with
// the attack's frame (their ends in 64 bits), the periods of the timing tests (0 never comes), the fan count,
// the minions' shot count and the end timers take any value: one never met holds the attack until the boss's
// ceiling frees the boss, and the stage clear ends it. Every other bound has its reason beside it.

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    AnyRule(P_BOSS_ANIM), // stepped round its loop: any step, backward too, stays inside the set
    {P_IDLE_LIMIT, PARAM_ANY},
    // The spin takes the orbit's angle round the half turn, backward too. Attack 1's swings last the frames
    // the spin takes to cover them (at a spin of 1 up to 5,119 and 2,050): a spin of 0, one turning away
    // and one past the swing in a frame make a swing of a single frame.
    AnyRule(P_ORBIT_SPIN),
    AnyRule(P_ORBIT_RADIUS), // below 0 each satellite stands opposite; the satellites' places wrap
    // The count's loop, stepped by 1: 0 or below only takes the loop off once it is reached, the count
    // running on through its wrap, and the afterimages come where it passes 0.
    AnyRule(P_AFTERIMAGE_PERIOD),
    // An afterimage ages by its step and draws the cell of its age: an age the step carries out of the
    // cells, either way (past the last, or wrapping below 0), ends it; 0 keeps it on its first cell (the
    // play list's room holding how many stand).
    AnyRule(P_AFTERIMAGE_ANIM),
    AnyRule(P_MINION_ANIM),     // stepped round its loop: any step, backward too, stays inside the set
    AnyRule(P_MINION_SHOTS),    // its last shot's time in 64 bits; 0 or below fires none
    AnyRule(P_MINION_SHOT_GAP), // the divisor of the shot times; below 1 they fire none
    AnyRule(P_MINION_SHOT_SPEED),
    AnyRule(P_MINION_SHOT_ANIM), // stepped round its loop: any step, backward too, stays inside the set
    AnyRule(P_A1_END_TIMER),
    AnyRule(P_A1_RADIUS), // as the orbit's radius; the fans leave from where the satellites stand
    // Only compared with the frame: a firing never met keeps the satellites standing and firing until the
    // stage clear, while the ceiling frees the boss.
    AnyRule(P_A1_LENGTH),
    AnyRule(P_A1_RING_AFTER),
    AnyRule(P_A1_RING_PERIOD),
    AnyRule(P_A1_FAN_PERIOD),
    AnyRule(P_A1_RING_SPEED),
    AnyRule(P_A1_RING_ANIM), // stepped round its loop: any step, backward too, stays inside the set
    AnyRule(P_A1_FAN_SPEED),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_START),
    AnyRule(P_A2_LENGTH),
    AnyRule(P_A2_PERIOD),
    AnyRule(P_A2_DROPS), // 0 or below: none; a volley's drops are held in play (gDropsBound)
    // A drop falls at the mean speed give or take the spread, the sum wrapping; one that comes out
    // negative rises and leaves at once.
    AnyRule(P_A2_SPEED),
    // Twice the spread bounds a draw (32-bit, as the draw takes it): of 0 or INT32_MIN it would be 0, a
    // bound below 1. Every other spread, of either sign, names a bound.
    RangeRule(P_A2_SPEED_SPREAD, INT32_MIN + 1, INT32_MAX),
    NotZeroRule(P_A2_SPEED_SPREAD),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_START),
    AnyRule(P_A4_LENGTH),
    AnyRule(P_A4_PERIOD),
    AnyRule(P_A4_SHOTS), // 0 or below: none; a volley's shots are held in play (gSprayShotsBound)
    AnyRule(P_A4_SPEED),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_START),
    AnyRule(P_A8_PERIOD),
    AnyRule(P_A8_LENGTH),
    AnyRule(P_A8_SPEED),
    AnyRule(P_A8_ANIM), // stepped round its loop: any step, backward too, stays inside the set
    AnyRule(P_A16_END_TIMER),
    AnyRule(P_A16_START),
    AnyRule(P_A16_LENGTH),
    AnyRule(P_A16_PERIOD),
    AnyRule(P_A16_SPREAD_AFTER),
    // The streams' spread, its widest and its step: widened in 64 bits up to the widest, the angles about
    // the aim wrapped; a negative spread swaps the streams' sides, a negative step closes them.
    AnyRule(P_A16_SPREAD),
    AnyRule(P_A16_SPREAD_MAX),
    AnyRule(P_A16_SPREAD_STEP),
    // Above the 7 pixels a ring carries outward, or the firing loop would not end (the rings past what the
    // play list holds are only counted, so any speed above 7 pixels costs a frame at most one list).
    AtLeastRule(P_A16_SPEED, 0x70001),
    AnyRule(P_A16_CHIP_SPEED),        // the chip wraps its steps and leaves the field at any speed
    AtLeastRule(P_A16_CHIP_RANGE, 1), // a random bound; the chip's angle about the shot's wraps
    AnyRule(P_A16_BURST),
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_A32_WAIT),
    AnyRule(P_A32_FAN_PERIOD),
    AnyRule(P_A32_FANS), // a count never met fires fans until the stage clear
    AnyRule(P_A32_PAUSE),
    AnyRule(P_A32_VOLLEY_LENGTH),
    AnyRule(P_A32_VOLLEY_PERIOD),
    AnyRule(P_A32_SINGLE_LENGTH),
    AnyRule(P_A32_SINGLE_PERIOD),
    AnyRule(P_A32_ORB_PERIOD),
    AnyRule(P_A32_ORB_LENGTH),
    AnyRule(P_A32_FAN_SPEED),
    AnyRule(P_A32_FAN_ANIM), // stepped round its loop: any step, backward too, stays inside the set
    AnyRule(P_A32_ORB_SPEED),
    AnyRule(P_A32_ORB_ANIM), // stepped round its loop: any step, backward too, stays inside the set
    AnyRule(P_A64_END_TIMER),
    AnyRule(P_A64_START),
    AnyRule(P_A64_VOLLEY_START),
    AnyRule(P_A64_LENGTH),
    AnyRule(P_A64_RING_PERIOD),
    AnyRule(P_A64_VOLLEY_PERIOD),
    AnyRule(P_A64_SPEED),
    // Fields no code of the unit reads: held at 0.
    UnreadRule(2),
    UnreadRule(66),
    UnreadRule(67),
    UnreadRule(68),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt110
