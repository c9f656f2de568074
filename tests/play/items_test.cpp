/*
 * Checks the items a player can pick up: the order in which SpawnItem hands out kinds, the effect
 * and limit of each, their lifetime, their animation and the movement of a dropped speed item.
 * Most tests construct an item directly and drive it with Update, whose false result means the
 * item is finished, either taken at the marker or out of time. The effects show up as counters in
 * vlt, so placing an item on the marker or well away from it decides whether a counter changes.
 */
#include "play/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/trig.h"
#include "tests/play/play_fixture.h"

namespace {

using testing_support::Fx;

class ItemsTest : public testing_support::PlayFixture {};

// Tries each item class in turn with dynamic_cast and returns a letter for the first match. A null
// pointer or another task gives '?', which would show up in the compared string.
char KindOf(CTask* task) {
    if (dynamic_cast<CSpeedItem*>(task)) {
        return 'S';
    }
    if (dynamic_cast<CChipItem*>(task)) {
        return 'C';
    }
    if (dynamic_cast<CBombItem*>(task)) {
        return 'B';
    }
    if (dynamic_cast<CShieldItem*>(task)) {
        return 'H';
    }
    if (dynamic_cast<CStockItem*>(task)) {
        return 'L';
    }
    return '?';
}

TEST_F(ItemsTest, ThirtyOneSpawnsMakeOneFullCycle) {
    std::string kinds;
    for (int i = 0; i < 32; ++i) {
        SpawnItem(Fx(10 + i), Fx(10));
        // Flush comes before the walk so that the item just spawned is already in the list.
        list.Flush();
        list.Begin(3); // added at the front: the newest comes first
        kinds += KindOf(list.GetCurrent());
    }
    // The cycle is "SCBSCH" five times and then one L, 31 in all. The 32nd spawn is S again and
    // leaves mItemCycle at 1.
    EXPECT_EQ(kinds, "SCBSCHSCBSCHSCBSCHSCBSCHSCBSCHLS");
    const std::string cycle = kinds.substr(0, 31);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), 'S'), 10);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), 'C'), 10);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), 'B'), 5);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), 'H'), 5);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), 'L'), 1);
    EXPECT_EQ(vlt::mItemCycle, 1);
}

TEST_F(ItemsTest, EachItemGivesItsEffectUpToItsLimit) {
    const struct {
        const char* name;
        // The lambdas name CTask* as their return type because a lambda returning the derived
        // pointer would not convert to this function pointer.
        CTask* (*make)(int32_t, int32_t);
        int32_t* counter;
        int32_t before, after;
    } cases[] = {
        {"speed", [](int32_t x, int32_t y) -> CTask* { return new CSpeedItem(x, y); }, &vlt::mSpeedLevel, 6,
         7},
        {"speed at 7", [](int32_t x, int32_t y) -> CTask* { return new CSpeedItem(x, y); }, &vlt::mSpeedLevel,
         7, 7},
        {"bomb", [](int32_t x, int32_t y) -> CTask* { return new CBombItem(x, y); }, &vlt::mBombs, 9, 10},
        {"bomb at 10", [](int32_t x, int32_t y) -> CTask* { return new CBombItem(x, y); }, &vlt::mBombs, 10,
         10},
        {"stock", [](int32_t x, int32_t y) -> CTask* { return new CStockItem(x, y); }, &vlt::mStock, 2, 3},
        {"stock at 10", [](int32_t x, int32_t y) -> CTask* { return new CStockItem(x, y); }, &vlt::mStock, 10,
         10},
        {"shield", [](int32_t x, int32_t y) -> CTask* { return new CShieldItem(x, y); }, &vlt::mShield, 0, 1},
    };
    for (const auto& c : cases) {
        *c.counter = c.before;
        std::unique_ptr<CTask> item(c.make(MarkerX(), MarkerY()));
        // An item is used up even when its counter is full: at speed level 7 Update still returns
        // false and the level stays 7.
        EXPECT_FALSE(item->Update()) << c.name;
        EXPECT_EQ(*c.counter, c.after) << c.name;
        // Far from the marker the item stays.
        std::unique_ptr<CTask> away(c.make(MarkerX() + Fx(100), MarkerY()));
        EXPECT_TRUE(away->Update()) << c.name;
        EXPECT_EQ(*c.counter, c.after) << c.name;
    }
}

TEST_F(ItemsTest, ItemVanishesAfterItsTimeUnlessTakenOnItsLastFrame) {
    CSpeedItem item(MarkerX() + Fx(100), MarkerY());
    for (int frame = 1; frame <= 360; ++frame) {
        ASSERT_TRUE(item.Update()) << frame;
    }
    // Update 361 ends the item, and running out of time gives no speed level.
    EXPECT_FALSE(item.Update());
    EXPECT_EQ(vlt::mSpeedLevel, 0);

    CSpeedItem last(MarkerX(), MarkerY());
    last.mAge = 360; // this update would end it; the touch comes first
    EXPECT_FALSE(last.Update());
    EXPECT_EQ(vlt::mSpeedLevel, 1);
}

TEST_F(ItemsTest, ItemsAnimateAtTheirOwnPace) {
    CShieldItem shield(Fx(10), Fx(10));
    CBombItem bomb(Fx(10), Fx(10));
    CStockItem stock(Fx(10), Fx(10));
    for (int frame = 1; frame <= 10; ++frame) {
        shield.Update();
        bomb.Update();
        stock.Update();
    }
    EXPECT_EQ(shield.mAnim, 10 * 37137 % Fx(16));
    // Ten updates reach cell 2 and forty return to cell 0, which fits five updates per cell: 40 /
    // 5 = 8 wraps to 0.
    EXPECT_EQ(bomb.mCell, 2);
    EXPECT_EQ(stock.mAnim, 10 * 5120);
    for (int frame = 11; frame <= 40; ++frame) {
        bomb.Update();
    }
    EXPECT_EQ(bomb.mCell, 0); // eight cells, then round again
}

TEST_F(ItemsTest, DroppedSpeedItemSlowsBouncesAndRunsOut) {
    // Heading right from near the right edge: the step would leave the field, so it turns back.
    CDroppedSpeedItem item(Fx(636), Fx(100), 4096);
    // A full turn is 4096, so the starting angle 4096 is stored as 0, heading right.
    EXPECT_EQ(item.mAngle, 0);
    EXPECT_TRUE(item.Update());
    // The speed drops before the move: the first step already uses the reduced value, as the
    // expected mX shows. Turning back at a side edge takes angle 0 to 2048, half a turn.
    EXPECT_EQ(item.mSpeed, Fx(8) - 8192);
    EXPECT_EQ(item.mAngle, 2048);
    EXPECT_EQ(item.mX, Fx(636) - (Fx(8) - 8192));
    EXPECT_EQ(item.mY, Fx(100));

    // Down from near the bottom: the y step turns and the angle is mirrored.
    CDroppedSpeedItem down(Fx(100), Fx(476), 1024);
    EXPECT_TRUE(down.Update());
    // Mirrored vertically, 1024 becomes 4096 - 1024 = 3072, which points up because y grows
    // downward.
    EXPECT_EQ(down.mAngle, 3072);
    EXPECT_LT(down.mY, Fx(476));

    // With the update above, this makes 599 that keep the item; the 600th, after the loop, ends
    // it. Meanwhile the speed never falls below Fx(3) and the bounces keep x inside the field.
    for (int frame = 2; frame < 600; ++frame) {
        ASSERT_TRUE(item.Update()) << frame;
        ASSERT_GE(item.mSpeed, Fx(3));
        ASSERT_GE(item.mX, 0);
        ASSERT_LT(item.mX, Fx(640));
    }
    EXPECT_EQ(item.mSpeed, Fx(3));
    EXPECT_FALSE(item.Update());
}

TEST_F(ItemsTest, DroppedSpeedItemIsTakenLikeASpeedItem) {
    vlt::mSpeedLevel = 3;
    CDroppedSpeedItem item(MarkerX(), MarkerY(), 0);
    // The first update already takes it, and it adds a single level like the ordinary speed item.
    EXPECT_FALSE(item.Update());
    EXPECT_EQ(vlt::mSpeedLevel, 4);
}

} // namespace
