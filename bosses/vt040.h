// Boss unit vt040, the segmented boss: a head with four body segments trailing it along its trail ring,
// options that arrive beside the head at fixed times of the fight, and minions with three orbiting
// satellites. Row 3 of gaBossUnit: its archive entries, the meaning of its parameter block, its attack
// bits and the rules of its body, options and attack choice.
#pragma once

#include <cstdint>

#include "play/boss_wander.h"
#include "runtime/archive.h"

class TaskList;
struct UnitResources;
struct ParamSpec;

namespace vt040 {

// The graphic archive's entries of the unit: the palette, two hit-mask pictures (the second holds the
// burst frames' windows) and planes A to E (planes F to J are blank work planes for rotated cells). The
// pictures have less room than full pictures, so each holds only the rows its cells reach.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 1367754};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 1368332};
inline constexpr ArchiveEntry MASK2_ENTRY{ARC_GRAPHIC, 1404632};
inline constexpr ArchiveEntry PLANE_A_ENTRY{ARC_GRAPHIC, 1440921};
inline constexpr ArchiveEntry PLANE_B_ENTRY{ARC_GRAPHIC, 1479631};
inline constexpr ArchiveEntry PLANE_C_ENTRY{ARC_GRAPHIC, 1519747};
inline constexpr ArchiveEntry PLANE_D_ENTRY{ARC_GRAPHIC, 1559054};
inline constexpr ArchiveEntry PLANE_E_ENTRY{ARC_GRAPHIC, 1600104};
enum : int {
    PLANE_A,
    PLANE_B,
    PLANE_C,
    PLANE_D,
    PLANE_E,
    PLANE_F,
    PLANE_G,
    PLANE_H,
    PLANE_I,
    PLANE_J,
    PLANE_COUNT
};

// The unit's row of gaBossUnit.
inline constexpr int UNIT_ROW = 3;

// The parameter block: frame counts, 16.16 speeds and angles of 4096 per turn, read by these indices.
enum ParamIndex : int {
    P_ATTACK_MASK = 0,       // attack mask override (0 = choose at random)
    P_MINIONS = 1,           // number of minions
    P_HEAD_ANIM = 2,         // head animation step (16.16, 4 cells)
    P_BODY_ANIM = 3,         // body animation step (16.16, 9 steps)
    P_IDLE_LIMIT = 4,        // frames outside attacks before the boss is ready to attack
    P_SATELLITE_SPIN = 5,    // minion satellites: spin per frame
    P_SATELLITE_RADIUS = 6,  // and their orbit radius in pixels
    P_MINION_SHOT_SPEED = 7, // 16.16
    P_MINION_SHOT_ANIM = 8,  // 16.16, 3 cells
    P_PAIR_LAST = 9,         // pair volley: last frame
    P_PAIR_PERIOD = 10,      // frames between pair volleys
    P_PAIR_FIRST = 11,       // frames before the first pair volley
    P_PAIR_SHOT_SPEED = 12,  // 16.16
    P_A0_LAST = 13,          // attack 0: last frame
    P_A0_FIRST = 14,         // attack 0: frames before the first fan
    P_A0_PERIOD = 15,        // attack 0: frames between fans
    P_A0_END = 16,           // attack 0: end-timer frames
    P_FAN_SHOT_SPEED = 17,   // fan and fan-edge shots (16.16)
    P_A1_LAST = 18,          // attack 1: last frame
    P_A1_FIRST = 19,         // attack 1: frames before the first wheel volley
    P_A1_PERIOD = 20,        // attack 1: frames between wheel volleys
    P_A1_END = 21,           // attack 1: end-timer frames
    P_WHEEL_SPEED = 22,      // wheel shots (16.16)
    P_A2_LAST = 23,          // attack 2: last frame
    P_A2_FIRE = 24,          // attack 2: the frame at which it fires
    P_A2_END = 25,           // attack 2: end-timer frames
    P_EMITTER_SPEED = 26,    // trail emitters (16.16)
    P_BLOB_ANIM = 27,        // blob animation step (16.16, 16 cells)
    P_BLOB_HARMLESS = 28,    // blob animation value from which it no longer hurts (16.16)
    P_A3_BEAM = 29,          // attack 3: length of the beam phase
    P_A3_END = 30,           // attack 3: end-timer frames
    P_A3_AIM = 31,           // attack 3: length of the aiming phase
    P_A3_TURN = 32,          // attack 3: turn step of the heading while aiming
    P_A3_WIDEN = 33,         // attack 3: beam frame from which the beam widens (and sounds)
    P_A3_CHARGE = 34,        // attack 3: length of the charging phase
    P_A5_SPARKS = 35,        // attack 5: sparks until this frame; also its end-timer frames
    P_A5_SECOND = 36,        // attack 5: frame of the second serpent
    P_A5_TURN = 37,          // attack 5: turn step of the heading
    P_A5_BACK = 38,          // attack 5: frame from which the heading turns back
    P_A5_LAST = 39,          // attack 5: last frame
    P_SERPENT_SPACING = 40,  // serpent: ring entries between body pieces
    P_SERPENT_SPEED = 41,    // 16.16
    P_SERPENT_HOMING = 42,   // serpent: frames of homing
    P_SERPENT_TURN = 43,     // serpent: turn step
    P_SERPENT_REAIM = 44,    // serpent: frames between re-aims
    P_OPTION_FRAME = 45,     // first-half stages: the frame at which both options appear
    P_OPTION_FRAME_1 = 46,   // second-half stages: the frames at which options 1 to 4 appear
    P_OPTION_FRAME_2 = 47,
    P_OPTION_FRAME_3 = 48,
    P_OPTION_FRAME_4 = 49,
    P_OPTION_TOP_SPEED = 50, // 16.16
    P_OPTION_LOW_SPEED = 51, // 16.16
    P_OPTION_BRAKE = 52,     // 16.16 per frame
    P_OPTION_ACCEL = 53,     // 16.16 per frame
    P_OPTION_TURN = 54,      // turn step per frame
    P_OPTION_ANIM = 55,      // 16.16, 8 cells
    P_A6_WAIT = 56,          // attack 6: wait before it starts
    P_A6_LENGTH = 57,        // attack 6: length
    P_A6_END = 58,           // attack 6: end-timer frames
    P_A6_RING_PERIOD = 59,   // attack 6: frames between rings
    P_A6_WARP_PERIOD = 60,   // attack 6: frames between warp shots
    P_HOLD_PERIOD = 61,      // minions held by attack 6: the firing interval unit
    P_WARP_SPEED = 62,       // 16.16
    P_WARP_ANIM = 63,        // warp shot appearing step (16.16, 13 cells)
    P_RING_SHOT_SPEED = 64,  // 16.16, also the held minions' shots
    P_RING_SHOT_ANIM = 65,   // 16.16, 4 cells
    P_BURST_SPEED = 66,      // burst shot start speed (16.16)
    P_BURST_KEEP = 67,       // burst shot speed kept per frame, in 256ths
    P_BURST_RANGE = 68,      // burst shot distance before it bursts (16.16)
    P_BURST_SLOWEST = 69,    // burst shot speed below which it bursts (16.16)
    P_BURST_ANIM = 70,       // burst animation step (16.16, 19 frames)
    P_A4_STAGGER = 71,       // attack 4: stagger unit (frames)
    P_A4_CHARGE = 72,        // attack 4: charging length
    P_A4_HUNT = 73,          // attack 4: hunting length
    P_A4_ANIM = 74,          // attack 4: segment animation step (16.16, 8 cells)
    P_A4_START_SPEED = 75,   // 16.16
    P_A4_LAUNCH = 76,        // attack 4: launch delay
    P_A4_REAIM = 77,         // attack 4: frames between re-aims while hunting
    P_A4_HUNT_TURN = 78,     // attack 4: turn step while hunting
    P_A4_RETURN_TURN = 79,   // and while returning
    P_A4_TOP_SPEED = 80,     // 16.16
    P_A4_LOW_SPEED = 81,     // 16.16
    P_A4_BRAKE = 82,         // 16.16 per frame
    P_A4_ACCEL = 83,         // 16.16 per frame
    P_PUFF_ANIM = 84,        // segment puff animation step (16.16, 5 frames)
    P_PUFF_HURTS = 85,       // segment puff: frames during which it hurts
    P_FIELDS = 86,
};

// The attack bits: the attacks' own (second-half volley variants as 7, 8, 9) and the two earned outside.
enum : uint32_t {
    ATTACK_FANS = 0x001,
    ATTACK_WHEELS = 0x002,
    ATTACK_BLOBS = 0x004,
    ATTACK_BEAM = 0x008,
    ATTACK_SEGMENTS = 0x010,
    ATTACK_SERPENTS = 0x020,
    ATTACK_FORMATION = 0x040,
    ATTACK_FANS_EX = 0x080,
    ATTACK_WHEELS_EX = 0x100,
    ATTACK_BLOBS_EX = 0x200,
    OPTION_BIT = 0x400,
    MINION_SHOT_BIT = 0x800,
    UNIT_BITS = 0xFFF,
};

inline constexpr int BODY_SEGMENTS = 4;
inline constexpr int OPTION_LIMIT = 4;
inline constexpr int TRAIL_MASK = 2047; // the trail ring holds 2048 entries

// Where the four body segments stand this frame: each segment's trail point and drawing direction.
struct BodyPlacement {
    TrailPoint mPoint[BODY_SEGMENTS];
    int32_t mDir[BODY_SEGMENTS];
};
// The body behind a head at trail index head and at scale (16.16): the first segment is centred 85 entries
// behind the head and the segments are 70 apart at scale 1.0; a segment whose two ends coincide is drawn
// at direction 0.
BodyPlacement PlaceBody(const TrailPoint* ring, int32_t head, int32_t scale);

// The body cell of a 16.16 body animation accumulator 0..9.0: cells 0, 1, 2, 3, 4, 4, 3, 2, 1.
int BodyCell(int32_t bodyAnim);

// The random attack mask: one draw of stream 1. First-half stages choose among bits 0..5, second-half stages
// among 7, 8, 9, 3, 4, 5, 6; bit 5 is never chosen while a serpent of an earlier serpent attack lives.
uint32_t ChooseAttackMask(bool secondHalf, bool serpentAlive);

// An option's slot beside the head, as offsets in pixels: ahead of the head (mAhead) and to its side (mSide).
struct OptionOffset {
    int32_t mAhead;
    int32_t mSide;
};
// The offset of option index 0..3 when optionCount options are alive.
OptionOffset OptionSlotOffset(int index, int32_t optionCount);
// The slot (16.16) of an option beside a head at (x, y) with heading.
void OptionSlot(int index, int32_t optionCount, int32_t x, int32_t y, int heading, int32_t* slotX,
                int32_t* slotY);

// The row-3 hooks of gaBossUnit.
void Load();
void Release();
void CreateBoss(TaskList* list);
// The unit's resource table and parameter rules (for the forge and the tests).
const UnitResources& Resources();
const ParamSpec& Params();

} // namespace vt040
