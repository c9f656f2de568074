// vt040, the segmented boss: where its body segments stand on the trail, the cells its body shows, the
// random attack choice on both halves of a stage, and the options' slots beside the head.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bosses/vt040.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace {

using namespace vt040;

// A trail whose entry i records i in its angle, so a point names the entry it came from.
std::vector<TrailPoint> IndexedTrail(bool moving) {
    std::vector<TrailPoint> ring(TRAIL_MASK + 1);
    for (int i = 0; i <= TRAIL_MASK; ++i) {
        ring[i] = {moving ? (100 << 16) : (5 << 16), moving ? (i << 16) / 4 : (7 << 16), i};
    }
    return ring;
}

TEST(Vt040Body, SegmentsStandAtTheMiddleOfTheirTrailStretch) {
    struct Case {
        int32_t head;
        int32_t scale;
        int32_t middle[BODY_SEGMENTS];
    };
    const Case cases[] = {
        {1000, 0x10000, {915, 845, 775, 705}},  // 85 behind the head, then 70 apart
        {1000, 0x8000, {957, 922, 887, 852}},   // half scale: 25 + 17 behind, 35 apart
        {100, 0x10000, {15, 1993, 1923, 1853}}, // the first segment straddles the ring's end
        {0, 0x10000, {1963, 1893, 1823, 1753}},
    };
    const std::vector<TrailPoint> ring = IndexedTrail(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const BodyPlacement body = PlaceBody(ring.data(), c.head, c.scale);
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            EXPECT_EQ(body.mPoint[k].angle, c.middle[k]) << k;
        }
    }
}

TEST(Vt040Body, SegmentsPointFromTheirTailEndToTheirFrontEnd) {
    const std::vector<TrailPoint> moving = IndexedTrail(true);
    const BodyPlacement body = PlaceBody(moving.data(), 1500, 0x10000);
    for (int k = 0; k < BODY_SEGMENTS; ++k) {
        EXPECT_EQ(body.mDir[k], 1024) << k; // the trail runs down the field
    }
    // Standing still, both ends coincide: the segments are drawn unturned.
    const std::vector<TrailPoint> still = IndexedTrail(false);
    const BodyPlacement standing = PlaceBody(still.data(), 1500, 0x10000);
    for (int k = 0; k < BODY_SEGMENTS; ++k) {
        EXPECT_EQ(standing.mDir[k], 0) << k;
    }
}

TEST(Vt040Body, TheBodyCellsSwingForwardAndBack) {
    const int expected[9] = {0, 1, 2, 3, 4, 4, 3, 2, 1};
    for (int f = 0; f < 9; ++f) {
        EXPECT_EQ(BodyCell((f << 16) + 0x8000), expected[f]) << f;
    }
    // An accumulator outside 0..9.0 (a block that breaks the loop) still names a body cell.
    EXPECT_EQ(BodyCell(-1), 0);
    EXPECT_EQ(BodyCell(40 << 16), 1);
}

// The mask the choice must give for the stream's next draw.
uint32_t ExpectedMask(uint32_t seed, bool secondHalf, bool serpentAlive) {
    SeedRandom1(seed);
    const uint32_t draw = Random1(5 + (secondHalf ? 1 : 0) + (serpentAlive ? 0 : 1));
    const uint32_t firstHalf[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
    const uint32_t firstHalfSerpent[] = {0x01, 0x02, 0x04, 0x08, 0x10};
    const uint32_t second[] = {0x080, 0x100, 0x200, 0x08, 0x10, 0x20, 0x40};
    const uint32_t secondSerpent[] = {0x080, 0x100, 0x200, 0x08, 0x10, 0x40};
    if (secondHalf) {
        return serpentAlive ? secondSerpent[draw] : second[draw];
    }
    return serpentAlive ? firstHalfSerpent[draw] : firstHalf[draw];
}

TEST(Vt040AttackChoice, OneDrawPicksTheAttackOfItsHalfAndSkipsALivingSerpent) {
    struct Case {
        bool secondHalf;
        bool serpentAlive;
        std::set<uint32_t> choices;
    };
    const Case cases[] = {
        {false, false, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}},
        {false, true, {0x01, 0x02, 0x04, 0x08, 0x10}},
        {true, false, {0x080, 0x100, 0x200, 0x08, 0x10, 0x20, 0x40}},
        {true, true, {0x080, 0x100, 0x200, 0x08, 0x10, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondHalf << c.serpentAlive);
        std::set<uint32_t> seen;
        for (uint32_t seed = 1; seed < 400; ++seed) {
            const uint32_t expected = ExpectedMask(seed, c.secondHalf, c.serpentAlive);
            const uint32_t after = vlt::mRandomSeed1;
            SeedRandom1(seed);
            const uint32_t mask = ChooseAttackMask(c.secondHalf, c.serpentAlive);
            ASSERT_EQ(mask, expected) << seed;
            ASSERT_EQ(vlt::mRandomSeed1, after) << "exactly one draw";
            seen.insert(mask);
        }
        EXPECT_EQ(seen, c.choices);
    }
}

TEST(Vt040Options, SlotsSitAheadOfAndBesideTheHead) {
    struct Case {
        int index;
        int32_t count;
        int heading;
        int32_t x, y; // whole pixels, boss at (320, 240)
    };
    const Case cases[] = {
        {0, 1, 0, 384, 240}, // alone: straight ahead
        {0, 2, 0, 384, 216}, // with a second: beside the heading
        {1, 2, 0, 384, 264},    {2, 4, 0, 320, 176},
        {3, 4, 0, 320, 304},    {0, 2, 1024, 344, 304}, // heading down: ahead is down
        {1, 2, 1024, 296, 304}, {3, 4, 2048, 320, 176}, // heading left: the sides swap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.count << " " << c.heading);
        int32_t x = 0, y = 0;
        OptionSlot(c.index, c.count, 320 << 16, 240 << 16, c.heading, &x, &y);
        EXPECT_NEAR(x, c.x << 16, 1 << 10);
        EXPECT_NEAR(y, c.y << 16, 1 << 10);
    }
}

} // namespace
