// Boss unit vt040, the segmented boss: a head with four body segments trailing it along its trail ring,
// options that arrive beside the head at fixed times of the fight, and minions with three orbiting
// satellites. Row 3 of gaBossUnit: its archive entries, the meaning of its parameter block, its attack
// bits and the rules of its body, options and attack choice.
#pragma once

#include <cstdint>

#include "play/boss_wander.h"
#include "runtime/archive.h"

namespace vt040 {

// The graphic archive's entries of the unit: the palette, two hit-mask pictures and planes A to E
// (planes F to J are blank work planes for rotated cells).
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
    P_HOLD_PERIOD = 61,      // minions held by attack 6: the firing interval unit
    P_RING_SHOT_SPEED = 64,  // 16.16, also the held minions' shots
    P_RING_SHOT_ANIM = 65,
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

} // namespace vt040
