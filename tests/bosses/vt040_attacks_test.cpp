// vt040 on a field of enemy area without art: what a bomb does to its bullets, blobs, beam and serpents,
// how long a serpent lives off the field, the segments at a stage clear, and the bits earned outside the
// attacks (options, minion shots) whatever the player's state.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt040.h"
#include "bosses/vt040_attacks.h"
#include "bosses/vt040_unit.h"
#include "play/game_state.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tools/forge/params_vt040.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt040;

class Vt040Attack : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        SetBossMissionLink(nullptr);
        vlt::mStageId = 18;
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 460;
        vlt::mGameKind = GK_NORMAL;
        mAttackBits = 0;
        mAttackMissed = 0;
        mSerpentFlags = 0;
        mUnit.mRow = UNIT_ROW;
        UseParams({});
    }
    void TearDown() override {
        m_list.Clear();
        FreeUnitParams(mUnit);
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        std::vector<int32_t> values = forge::Vt040Params(forge::VT040_NORMAL);
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt040");
    }

    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        return mBoss;
    }

    const AttackRow& RowOf(uint32_t bit) {
        for (int i = 0; i < AttackRowCount(); ++i) {
            if (AttackRows()[i].mBit == bit && AttackRows()[i].mEndFramesParam >= 0) {
                return AttackRows()[i];
            }
        }
        return AttackRows()[0];
    }

    TestField field;
};

TEST_F(Vt040Attack, ABombTakesEmittersWithoutChipsAndTurnsEveryBlobIntoOne) {
    // Blobs harmless from the start are still there to be erased.
    UseParams({{P_BLOB_HARMLESS, 0}});
    m_list.Add(new CTrailEmitter(320 << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
    m_list.Flush();
    for (int f = 0; f < 6; ++f) {
        Frame();
    }
    const int blobs = CountOf<CBlob>();
    EXPECT_EQ(blobs, 6);
    vlt::mEraseState = 1;
    Frame();
    EXPECT_EQ(CountOf<CTrailEmitter>(), 0);
    EXPECT_EQ(CountOf<CBlob>(), 0);
    EXPECT_EQ(CountOf<CScoreChip>(), blobs);
}

TEST_F(Vt040Attack, AShotLeavingTheFieldInABombsFrameVanishesWithoutAChip) {
    struct Case {
        int32_t x;
        int chips;
    };
    // One frame from the right edge of the alive box, and well inside it.
    const Case cases[] = {{655 << 16, 0}, {320 << 16, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x >> 16);
        m_list.Clear();
        vlt::mEraseState = 0;
        m_list.Add(new CPairShot(c.x, 240 << 16, 0), SHOT_LAYER, 0, 0);
        m_list.Add(new CFanShot(c.x, 260 << 16, 0, true), SHOT_LAYER, 0, 0);
        m_list.Flush();
        vlt::mEraseState = 1;
        Frame();
        EXPECT_EQ(CountOf<CPairShot>() + CountOf<CFanShot>(), 0);
        EXPECT_EQ(CountOf<CScoreChip>(), 2 * c.chips);
    }
}

TEST_F(Vt040Attack, ABombDuringTheBeamTurnsEveryBeamPointIntoAChipEachFrame) {
    UseParams({{P_A3_AIM, 2}, {P_A3_CHARGE, 1}, {P_A3_TURN, 2048}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_x = 320 << 16;
    boss->m_y = 240 << 16;
    boss->m_state = BS_ATTACK; // it stands while the beam turns its head
    boss->m_timer = BOSS_ATTACK_CEILING;
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 240; // straight to the right: the beam is aimed along heading 0
    m_list.Add(new CAttack3(*boss, RowOf(ATTACK_BEAM)), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    for (int f = 0; f < 3; ++f) {
        Frame();
    }
    ASSERT_EQ(boss->m_angle, 0);
    // From 42 pixels ahead of the orb (width 12) every 15 pixels while x < 704: 23 points.
    vlt::mEraseState = 1;
    Frame();
    EXPECT_EQ(CountOf<CScoreChip>(), 23);
    Frame();
    EXPECT_EQ(CountOf<CScoreChip>(), 46);
}

TEST_F(Vt040Attack, AnOffFieldSerpentLivesWhileTheEntry130BackIsOnTheField) {
    struct Case {
        int32_t startX;
        int aliveAt, goneBy; // frames
    };
    // Speed 2.5, straight right from the start. From 600 it is off the field (past 768) after 68 frames,
    // when the entry 130 back has never been written (far off the field): it ends at once. From 100 it
    // is off after 268 frames and lives on until the entry 130 back has left as well, after 398.
    const Case cases[] = {{600, 60, 75}, {100, 390, 405}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        m_list.Clear();
        UseParams({{P_SERPENT_HOMING, 0}, {P_SERPENT_SPEED, 0x28000}});
        mSerpentFlags = 1;
        m_list.Add(new CSerpent(c.startX << 16, 240 << 16, 0, 1), SHOT_LAYER, 0, 0);
        m_list.Flush();
        for (int f = 0; f < c.aliveAt; ++f) {
            Frame();
        }
        EXPECT_EQ(CountOf<CSerpent>(), 1);
        EXPECT_EQ(mSerpentFlags, 1u);
        for (int f = c.aliveAt; f < c.goneBy; ++f) {
            Frame();
        }
        EXPECT_EQ(CountOf<CSerpent>(), 0);
        EXPECT_EQ(mSerpentFlags, 0u);
    }
}

TEST_F(Vt040Attack, AnErasedSerpentTurnsIntoChipsAndFreesItsBit) {
    mSerpentFlags = 3;
    m_list.Add(new CSerpent(320 << 16, 240 << 16, 0, 2), SHOT_LAYER, 0, 0);
    m_list.Flush();
    for (int f = 0; f < 20; ++f) {
        Frame();
    }
    vlt::mEraseState = 1;
    Frame();
    EXPECT_EQ(CountOf<CSerpent>(), 0);
    // The tail one, five for each of the eight body pieces and five for the head.
    EXPECT_EQ(CountOf<CScoreChip>(), 1 + 5 * 8 + 5);
    EXPECT_EQ(mSerpentFlags, 1u);
}

TEST_F(Vt040Attack, AStageClearEndsSegmentsOutAndTheNextBossPutsThemBack) {
    UseParams({{P_ATTACK_MASK, static_cast<int32_t>(ATTACK_SEGMENTS)}, {P_IDLE_LIMIT, 2}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    int f = 0;
    while (f < 2000 && mBodyDetached[0] == 0) {
        Frame();
        ++f;
    }
    ASSERT_EQ(mBodyDetached[0], 1) << "the head segment never launched";
    EXPECT_EQ(CountOf<CAttack4>(), 4);
    EXPECT_NE(boss->m_state & BS_MOVE, 0u); // the boss walks while segments are out
    vlt::mStageClear = 1;
    Frame();
    EXPECT_EQ(CountOf<CAttack4>(), 0);
    EXPECT_EQ(mBoss, nullptr);
    EXPECT_EQ(mAttackBits & ATTACK_SEGMENTS, 0u);
    vlt::mStageClear = 0;
    m_list.Clear();
    ASSERT_NE(MakeBoss(), nullptr);
    for (uint8_t detached : mBodyDetached) {
        EXPECT_EQ(detached, 0);
    }
}

TEST_F(Vt040Attack, OptionsArrivingOnTheClearFrameEarnTheirBitAndOutliveTheBoss) {
    UseParams({{P_OPTION_FRAME, 0}});
    ASSERT_NE(MakeBoss(), nullptr);
    vlt::mStageClear = 1;
    Frame();
    EXPECT_EQ(mBoss, nullptr);
    EXPECT_NE(mAttackBits & OPTION_BIT, 0u);
    for (int f = 0; f < 120; ++f) {
        Frame();
    }
    // They go on following the boss's last place.
    EXPECT_EQ(CountOf<COption>(), 2);
}

TEST_F(Vt040Attack, AMinionsAimedShotSetsItsBitEvenWhileThePlayerIsDown) {
    UseParams({{P_MINIONS, 1}, {P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->MinionCount(), 1);
    auto* minion = static_cast<vt040::CMinion*>(boss->Minion(0));
    ASSERT_NE(minion, nullptr);
    minion->m_state = MS_FIRE;
    minion->m_timer = 61;
    vlt::mPlayFlags = 0;
    Frame();
    EXPECT_EQ(CountOf<CMinionShot>(), 1);
    EXPECT_NE(mAttackBits & MINION_SHOT_BIT, 0u);
}

TEST_F(Vt040Attack, HeldMinionsFireRingShotsInTurnAndWalkAgainWhenReleased) {
    UseParams({{P_MINIONS, 3}, {P_IDLE_LIMIT, 100000}, {P_HOLD_PERIOD, 10}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    std::vector<vt040::CMinion*> minions;
    for (int i = 0; i < boss->MinionCount(); ++i) {
        minions.push_back(static_cast<vt040::CMinion*>(boss->Minion(i)));
        minions.back()->Hold(i, 3);
    }
    // One shot every 10 frames, the minions in turn: three in 30 frames.
    for (int f = 0; f < 30; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CRingShot>(), 3);
    for (vt040::CMinion* minion : minions) {
        EXPECT_EQ(minion->m_state, MS_TRIGGERED);
        minion->Release();
        EXPECT_EQ(minion->m_state, MS_TURN);
    }
}

} // namespace
