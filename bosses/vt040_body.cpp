/*
 * Works out where the boss's body and options stand, which body cell shows and which attack comes
 * next, keeping no state between calls. The body has no motion of its own: it is read back from
 * the ring of past positions, so the caller must have filled the ring behind the head first. Only
 * the attack choice draws a random number.
 */
#include <cstdint>

#include "bosses/vt040.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt040 {

namespace {

inline constexpr int32_t FIRST_SEGMENT_GAP = 50; // head to the first segment's front, at scale 1.0
inline constexpr int32_t SEGMENT_LENGTH = 70;    // trail entries per segment, at scale 1.0
inline constexpr int32_t BODY_STEPS = 9;

} // namespace

// At scale 1.0 the segments' middles lie 85, 155, 225 and 295 entries behind the head; at scale 0
// all fall on the head's entry with direction 0.
BodyPlacement PlaceBody(const TrailPoint* ring, int32_t head, int32_t scale) {
    BodyPlacement body{};
    int32_t start =
        (head - static_cast<int32_t>((static_cast<int64_t>(scale) * FIRST_SEGMENT_GAP) >> 16)) & TRAIL_MASK;
    const auto length = static_cast<int32_t>((static_cast<int64_t>(scale) * SEGMENT_LENGTH) >> 16);
    for (int k = 0; k < BODY_SEGMENTS; ++k) {
        const int32_t end = (start - length) & TRAIL_MASK;
        const TrailPoint& a = ring[start];
        const TrailPoint& b = ring[end];
        if (a.x == b.x && a.y == b.y) {
            body.mDir[k] = 0;
        } else {
            // Unsigned subtraction wraps where a signed overflow would be undefined.
            const auto dx = static_cast<int32_t>(static_cast<uint32_t>(a.x) - static_cast<uint32_t>(b.x));
            const auto dy = static_cast<int32_t>(static_cast<uint32_t>(a.y) - static_cast<uint32_t>(b.y));
            body.mDir[k] = AngleOf(dx, dy);
        }
        // A segment across the ring's seam needs its end lifted one lap before averaging: in a
        // ring of 1024, start 10 and end 964 give 999, not 487 on the far side.
        const int32_t unwrapped = start < end ? end + TRAIL_MASK + 1 : end;
        const int32_t middle = ((unwrapped + start) / 2) & TRAIL_MASK;
        body.mPoint[k] = ring[middle];
        start = end;
    }
    return body;
}

int BodyCell(int32_t bodyAnim) {
    int f = bodyAnim >> 16;
    if (f < 0) {
        f = 0;
    }
    if (f >= BODY_STEPS) {
        f = BODY_STEPS - 1;
    }
    // Steps 0 to 8 show cells 0 1 2 3 4 4 3 2 1.
    return f >= 5 ? BODY_STEPS - f : f;
}

uint32_t ChooseAttackMask(bool secondHalf, bool serpentAlive) {
    const uint32_t extra = secondHalf ? 1 : 0;
    const uint32_t serpentChoice = serpentAlive ? 0 : 1;
    const uint32_t draw = Random1(5 + extra + serpentChoice);
    uint32_t k = draw;
    // Skips bit 5 while a serpent lives, so a draw of 5 becomes 6.
    if (k >= 5 && serpentAlive) {
        k += 1;
    }
    // Volleys 0, 1, 2 become 7, 8, 9.
    if (k < 3 && secondHalf) {
        k += 7;
    }
    return 1u << (k & 31);
}

OptionOffset OptionSlotOffset(int index, int32_t optionCount) {
    switch (index) {
    case 0:
        return optionCount == 1 ? OptionOffset{64, 0} : OptionOffset{64, -24};
    case 1:
        return {64, 24};
    case 2:
        return {0, -64};
    case 3:
        return {0, 64};
    default:
        return {0, 0};
    }
}

// Turns the offset by the heading, so the slots swing round x, y with it.
void OptionSlot(int index, int32_t optionCount, int32_t x, int32_t y, int heading, int32_t* slotX,
                int32_t* slotY) {
    const OptionOffset o = OptionSlotOffset(index, optionCount);
    const int64_t c = CosFx(heading);
    const int64_t s = SinFx(heading);
    *slotX = static_cast<int32_t>(static_cast<int64_t>(x) + c * o.mAhead - s * o.mSide);
    *slotY = static_cast<int32_t>(static_cast<int64_t>(y) + s * o.mAhead + c * o.mSide);
}

} // namespace vt040
