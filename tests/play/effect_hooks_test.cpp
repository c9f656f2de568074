/*
 * Checks which task each effect hook creates, on which layer and with which converted arguments.
 * The fixture installs the hooks into a cleared global table before each test; the tests then call
 * a hook, or update a chip near the marker, and look the new tasks up by class and layer.
 */
#include "play/effect_hooks.h"

#include <gtest/gtest.h>

#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/items.h"
#include "play/play_hooks.h"
#include "runtime/trig.h"
#include "tests/play/play_fixture.h"

namespace {

using testing_support::Fx;

class EffectHooksTest : public testing_support::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        vlt::mPlayHooks = {};
        InstallEffectHooks();
    }
    void TearDown() override {
        // The table is global, so it is emptied again to keep these hooks out of later tests.
        vlt::mPlayHooks = {};
        PlayFixture::TearDown();
    }
};

TEST_F(EffectHooksTest, SparksOfEachKindGoToLayerFourDrawnLate) {
    HookSpark(SPARK_8, Fx(10), Fx(20), 0x4000, 1024, Fx(2));
    HookSpark(SPARK_8B, Fx(10), Fx(20), 0x4000, 0, Fx(2));
    HookSpark(SPARK_16, Fx(10), Fx(20), 0x4000, 0, Fx(2));
    HookSpark(BLAST_16, Fx(10), Fx(20), 0x4000, 0, Fx(2));
    // The base class matches all four sparks, so with one of each class below, no kind can have
    // made a second object.
    ASSERT_EQ(ObjectsOf<CSparkBase>(4).size(), 4u);
    EXPECT_EQ(ObjectsOf<CBlast16>(4).size(), 1u);
    EXPECT_EQ(ObjectsOf<CSpark16>(4).size(), 1u);
    EXPECT_EQ(ObjectsOf<CSpark8B>(4).size(), 1u);
    const auto spark = ObjectsOf<CSpark8>(4);
    ASSERT_EQ(spark.size(), 1u);
    EXPECT_EQ(spark[0]->mLateDraw, 1);
    // 4096 units make a full turn, so 1024 is a quarter and the whole speed goes into Y.
    EXPECT_EQ(spark[0]->mVX, 0);
    EXPECT_EQ(spark[0]->mVY, Fx(2));
    EXPECT_EQ(spark[0]->mAnimStep, 0x4000);
}

TEST_F(EffectHooksTest, BombShockRunsInTheSameFrameEvenInAFullList) {
    TaskList full;
    full.Create(1, 4, 1);
    full.AddFront(new CScorePopup(0, 0, 1, 1), 0, 0);
    vlt::mTaskList = &full;
    vlt::mMarkerX = 33;
    vlt::mPlayHooks.addBombShock();
    full.Begin(1);
    ASSERT_FALSE(full.IsEnd()); // flushed at once, and taken although the list is full
    auto* shock = dynamic_cast<CBombShock*>(full.GetCurrent());
    ASSERT_NE(shock, nullptr);
    EXPECT_EQ(shock->mX, Fx(33));
    // The global pointer returns to the fixture's list first, so it is not left on a destroyed
    // one.
    vlt::mTaskList = &list;
    full.Destroy();
}

TEST_F(EffectHooksTest, PopupsAndDroppedItemsGoToTheirLayers) {
    vlt::mPlayHooks.addScorePopup(Fx(5), Fx(6), 2000, 0);
    vlt::mPlayHooks.addDroppedSpeedItem(Fx(7), Fx(8), 5000);
    const auto popups = ObjectsOf<CScorePopup>(1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->mSizeClass, 0);
    EXPECT_EQ(popups[0]->mCellCount, 4); // no multiplier shown
    const auto items = ObjectsOf<CDroppedSpeedItem>(3);
    ASSERT_EQ(items.size(), 1u);
    // Angles wrap at 4096: 5000 becomes 904.
    EXPECT_EQ(items[0]->mAngle, 5000 & 0xFFF);
}

TEST_F(EffectHooksTest, ANearChipCountsAGrazeWithASpark) {
    // Eight pixels from the marker: inside the +-10 graze box, outside the marker box.
    CScoreChip chip(MarkerX() + Fx(14), MarkerY(), 0, 0);
    EXPECT_TRUE(chip.Update());
    EXPECT_EQ(vlt::mGrazeHits, 1);
    EXPECT_EQ(vlt::mGrazePoints, 4);
    EXPECT_EQ(ObjectsOf<CSpark8>(4).size(), 1u);
}

} // namespace
