// vt040 on a field of enemy area without art: what a bomb does to its bullets, blobs, beam and serpents,
// how long a serpent lives off the field, the segments at a stage clear, and the bits earned outside the
// attacks (options, minion shots) whatever the player's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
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
#include "tests/support/minion_counts.h"
#include "tests/support/shot_steps.h"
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

// A wait of 0 holds nothing: the formation's first phase starts in its first frame and the head segment
// launches in the frame its charge ends (each phase's test runs in the frame the phase before it ends).
// Both come exactly the wait later with a wait of n: frame counts here are the attack's, from 1.
TEST_F(Vt040Attack, ZeroWaitsActInTheSameFrame) {
    const std::vector<int32_t> forged = forge::Vt040Params(forge::VT040_NORMAL);
    auto at = [&forged](int index) { return forged[static_cast<size_t>(index)]; };
    struct Case {
        const char* name;
        uint32_t bit;
        int field;
        int32_t wait;
        std::function<bool()> happened;
        int32_t frame; // the attack frame in which it happens
    };
    auto warpShot = [this] { return CountOf<CWarpShot>() > 0; };
    auto headOut = [] { return mBodyDetached[0] != 0; };
    // The first warp shot: the wait, the frame that ends it, then a warp period.
    const int32_t warp = 1 + at(P_A6_WARP_PERIOD);
    // The head segment waits four staggers, charges, then waits the launch delay.
    const int32_t launch = 4 * at(P_A4_STAGGER) + 1 + at(P_A4_CHARGE);
    const Case cases[] = {
        {"formation wait 0", ATTACK_FORMATION, P_A6_WAIT, 0, warpShot, warp},
        {"formation wait 1", ATTACK_FORMATION, P_A6_WAIT, 1, warpShot, 1 + warp},
        {"formation wait as forged", ATTACK_FORMATION, P_A6_WAIT, at(P_A6_WAIT), warpShot,
         at(P_A6_WAIT) + warp},
        {"launch delay 0", ATTACK_SEGMENTS, P_A4_LAUNCH, 0, headOut, launch},
        {"launch delay 1", ATTACK_SEGMENTS, P_A4_LAUNCH, 1, headOut, 1 + launch},
        {"launch delay as forged", ATTACK_SEGMENTS, P_A4_LAUNCH, at(P_A4_LAUNCH), headOut,
         at(P_A4_LAUNCH) + launch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.Clear();
        std::fill(std::begin(mBodyDetached), std::end(mBodyDetached), 0);
        UseParams({{c.field, c.wait}});
        ASSERT_EQ(UnitParam(mUnit, c.field), c.wait) << "loaded as it is";
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        boss->m_timer = BOSS_ATTACK_CEILING;
        for (int i = 0; i < AttackRowCount(); ++i) {
            const AttackRow& row = AttackRows()[i];
            if (row.mBit == c.bit) {
                m_list.Add(row.mCreate(*boss, row), row.mLayer, 1, 0);
            }
        }
        m_list.Flush();
        EXPECT_EQ(Until(c.happened, 400), c.frame);
    }
}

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
    ASSERT_EQ(boss->MinionCount(), 3);
    std::vector<vt040::CMinion*> minions;
    for (int i = 0; i < boss->MinionCount(); ++i) {
        minions.push_back(static_cast<vt040::CMinion*>(boss->Minion(i)));
        ASSERT_NE(minions.back(), nullptr);
        minions.back()->m_x = (100 + 200 * i) << 16; // far apart, so a shot names its minion
        minions.back()->m_y = 200 << 16;
        minions.back()->Hold(i, 3);
    }
    // The minion a new ring shot came from: the one nearest to it.
    auto shooter = [&minions](const CTask* task) {
        const auto* shot = dynamic_cast<const CRingShot*>(task);
        int best = -1;
        int32_t bestDistance = 0;
        for (int i = 0; i < static_cast<int>(minions.size()); ++i) {
            const int32_t d = std::abs((shot->m_x >> 16) - (minions[static_cast<size_t>(i)]->m_x >> 16));
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    };
    // Slot j fires when its frame count minus 10 j is a multiple of 30: slot 1 at 10, slot 2 at 20, slot 0 at
    // 30, and round again.
    std::vector<std::pair<int, int>> fired; // (frame, minion)
    std::set<const CTask*> known;
    for (int f = 1; f <= 60; ++f) {
        Frame();
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            CTask* task = m_list.GetCurrent();
            if (dynamic_cast<CRingShot*>(task) && known.insert(task).second) {
                fired.emplace_back(f, shooter(task));
            }
        }
    }
    EXPECT_EQ(fired,
              (std::vector<std::pair<int, int>>{{10, 1}, {20, 2}, {30, 0}, {40, 1}, {50, 2}, {60, 0}}));
    for (vt040::CMinion* minion : minions) {
        EXPECT_EQ(minion->m_state, MS_TRIGGERED);
        minion->Release();
    }
    // Released, they fire no more, turn for 60 frames and then walk.
    const int shots = CountOf<CRingShot>();
    for (int f = 0; f < 60; ++f) {
        Frame();
        for (vt040::CMinion* minion : minions) {
            ASSERT_EQ(minion->m_state, MS_TURN) << "frame " << f;
        }
    }
    Frame();
    for (vt040::CMinion* minion : minions) {
        EXPECT_EQ(minion->m_state, MS_WANDER);
    }
    EXPECT_EQ(CountOf<CRingShot>(), shots);
}

// The four body points and the head a volley fires from, far apart and each with its own heading.
void PlaceFirePoints() {
    for (int k = 0; k < BODY_SEGMENTS; ++k) {
        mBodyPoint[k] = {(100 + 100 * k) << 16, 300 << 16, 400 * k + 100};
    }
}
constexpr int32_t kHeadX = 560 << 16, kHeadY = 200 << 16, kHeadAngle = 3000;

// (x, angle) of each new task of class T on the shot layer, in the order added; known collects those seen.
template <class T> std::vector<std::pair<int, int>> NewShots(TaskList& list, std::set<const CTask*>& known) {
    std::vector<std::pair<int, int>> found;
    for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
        auto* shot = dynamic_cast<T*>(list.GetCurrent());
        if (shot && known.insert(shot).second) {
            found.emplace_back(shot->m_x >> 16, shot->m_angle);
        }
    }
    return found;
}

template <class Shot> void ExpectPairVolleys(TaskList& list, int32_t kind) {
    SCOPED_TRACE(kind);
    PlaceFirePoints();
    list.Add(new CPairVolley(kHeadX, kHeadY, kHeadAngle, kind), ATTACK_LAYER, 0, 0);
    list.Flush();
    // Volleys at frames 12, 19 and 26 (after 5, every 7); the partner leaves after its frame 30, alone.
    std::set<const CTask*> known;
    std::vector<int> volleys;
    const std::vector<std::pair<int, int>> pairs = {{100, 3556}, {100, 740},  {200, 3956}, {200, 1140},
                                                    {300, 260},  {300, 1540}, {400, 660},  {400, 1940},
                                                    {560, 2360}, {560, 3640}};
    int frames = 0;
    for (; frames < 40; ++frames) {
        bool partner = false;
        for (list.Begin(ATTACK_LAYER); !list.IsEnd(); list.Next()) {
            partner |= dynamic_cast<CPairVolley*>(list.GetCurrent()) != nullptr;
        }
        if (!partner) {
            break;
        }
        list.UpdateAll();
        list.Flush();
        const std::vector<std::pair<int, int>> shots = NewShots<Shot>(list, known);
        if (!shots.empty()) {
            volleys.push_back(frames);
            EXPECT_EQ(shots, pairs) << "frame " << frames;
        }
    }
    EXPECT_EQ(volleys, (std::vector<int>{12, 19, 26}));
    EXPECT_EQ(frames, 31);
    list.Clear();
}

TEST_F(Vt040Attack, ThePartnerFiresPairsFromEachPointOnItsScheduleOfEachKind) {
    UseParams({{P_PAIR_FIRST, 5},
               {P_PAIR_PERIOD, 7},
               {P_PAIR_LAST, 30},
               {P_PAIR_SHOT_SPEED, 0},
               {P_BURST_SPEED, 0x8000},
               {P_BURST_KEEP, 256},
               {P_BURST_RANGE, 100 << 16},
               {P_BURST_SLOWEST, 0}});
    ExpectPairVolleys<CPairShot>(m_list, 0);
    ExpectPairVolleys<CBurstShot>(m_list, 1);
}

TEST_F(Vt040Attack, AFanIsNineShotsFromEachPointAndTheAttackEndsOnItsLastFrame) {
    UseParams({{P_A0_FIRST, 3},
               {P_A0_PERIOD, 17},
               {P_A0_LAST, 20},
               {P_A0_END, 9},
               {P_FAN_SHOT_SPEED, 0},
               {P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_x = kHeadX;
    boss->m_y = kHeadY;
    boss->m_angle = kHeadAngle;
    m_list.Add(new CAttack0(*boss, RowOf(ATTACK_FANS)), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    // Nothing until its frame 20 (3, then 17 on), which fires the one fan and ends the attack.
    std::set<const CTask*> known;
    std::vector<std::pair<int, int>> fired;
    for (int f = 0; f <= 20; ++f) {
        PlaceFirePoints(); // the boss's own update moves the body points
        ASSERT_EQ(CountOf<CAttack0>(), 1) << f;
        Frame();
        fired = NewShots<CFanShot>(m_list, known);
        if (f < 20) {
            ASSERT_TRUE(fired.empty()) << f;
        }
    }
    EXPECT_EQ(CountOf<CAttack0>(), 0);
    EXPECT_EQ(CountOf<CAttackEndTimer>(), 1);
    // Edge, seven fans 256 apart, edge, for each body point and then the head.
    std::vector<std::pair<int, int>> expected;
    const int xs[] = {100, 200, 300, 400, 560};
    const int as[] = {100, 500, 900, 1300, kHeadAngle};
    for (int k = 0; k < 5; ++k) {
        for (const int offset : {-1024, -768, -512, -256, 0, 256, 512, 768, 1024}) {
            expected.emplace_back(xs[k], (as[k] + offset + 4096) % 4096);
        }
    }
    EXPECT_EQ(fired, expected);
}

TEST_F(Vt040Attack, WheelAttacksTakeTheThreeCellBlocksInTurnAndFireEachPointsOwnCells) {
    UseParams(
        {{P_A1_FIRST, 1}, {P_A1_PERIOD, 50}, {P_A1_LAST, 60}, {P_WHEEL_SPEED, 0}, {P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    mWheelCellBase = 0;
    std::vector<int32_t> bases;
    for (int i = 0; i < 4; ++i) {
        bases.push_back(CAttack1(*boss, RowOf(ATTACK_WHEELS)).m_cellBase);
    }
    EXPECT_EQ(bases, (std::vector<int32_t>{0, 10, 20, 0}));

    // The fourth block in use from here: 10. Its one volley at frame 51: body point k gets cell 12 + 2 k, the
    // head cell 10.
    m_list.Add(new CAttack1(*boss, RowOf(ATTACK_WHEELS)), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    std::vector<int> cells;
    for (int f = 0; f <= 51 && cells.empty(); ++f) {
        Frame();
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* wheel = dynamic_cast<CWheelShot*>(m_list.GetCurrent())) {
                cells.push_back(wheel->m_cell);
            }
        }
        if (f < 51) {
            ASSERT_TRUE(cells.empty()) << f;
        }
    }
    EXPECT_EQ(cells, (std::vector<int>{12, 14, 16, 18, 10}));
    EXPECT_EQ(mWheelCellBase, 20);
}

// Wheels that never leave, a volley every frame: volleys come whole until the most stand at once, then
// none until wheels go; an erase takes them all and the volleys come again.
TEST_F(Vt040Attack, NoMoreThanTheMostWheelsStandAtOnceAndEachVolleyIsWhole) {
    UseParams(
        {{P_A1_FIRST, 1}, {P_A1_PERIOD, 1}, {P_A1_LAST, 100000}, {P_WHEEL_SPEED, 0}, {P_IDLE_LIMIT, 100000}});
    m_list.Create(2 * WHEELS_MOST, 16, 32); // room for the wheels and the sparks beside them
    CWorkBound::ClearAll();
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    m_list.Add(new CAttack1(*boss, RowOf(ATTACK_WHEELS)), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    const auto wheels = [this] {
        int n = 0;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            n += dynamic_cast<CWheelShot*>(m_list.GetCurrent()) != nullptr;
        }
        return n;
    };
    int most = 0;
    for (int f = 0; f < 3 * WHEELS_MOST; ++f) {
        Frame();
        const int n = wheels();
        ASSERT_EQ(n % WHEELS_A_VOLLEY, 0) << f;
        ASSERT_EQ(n, CWheelShot::Standing()) << f;
        most = std::max(most, n);
    }
    EXPECT_EQ(most, WHEELS_MOST);
    EXPECT_EQ(wheels(), WHEELS_MOST);
    EXPECT_EQ(gWheelsBound.Peak(), WHEELS_MOST + WHEELS_A_VOLLEY);
    EXPECT_GT(gWheelsBound.Refused(), 0);
    EXPECT_EQ(gWheelsBound.Refused() % WHEELS_A_VOLLEY, 0); // whole volleys
    vlt::mEraseState = 1;
    Frame();
    vlt::mEraseState = 0;
    EXPECT_EQ(CWheelShot::Standing(), 0);
    Frame();
    Frame();
    EXPECT_GT(wheels(), 0);
}

// Serpents that home for ever, their attack started again and again as by a mask that names it: serpents
// are made while fewer than the most stand; an attack started then makes none (each refusal counted) but
// runs to its end all the same; an erase takes them all and the attack makes them again.
TEST_F(Vt040Attack, NoMoreThanTheMostSerpentsStandAtOnce) {
    UseParams({{P_SERPENT_HOMING, INT32_MAX}, {P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    const AttackRow& row = RowOf(ATTACK_SERPENTS);
    const auto start = [&] {
        if (std::unique_ptr<CTask> attack = row.mCreate(*boss, row)) {
            m_list.Add(std::move(attack), ATTACK_LAYER, 1, 0);
        }
        m_list.Flush();
    };
    int most = 0;
    // Three attacks at a time, so that some start while one short of the most stand and each would make
    // its second serpent past it.
    for (int round = 0; round < SERPENTS_MOST / 2; ++round) {
        start();
        start();
        start();
        // Past the second serpents' frame.
        for (int f = 0; f <= Param(P_A5_SECOND) + 1; ++f) {
            Frame();
        }
        const int n = CountOf<CSerpent>();
        ASSERT_LE(n, SERPENTS_MOST) << round;
        most = std::max(most, n);
    }
    EXPECT_EQ(most, SERPENTS_MOST);
    ASSERT_GE(Until([this] { return CountOf<CAttack5>() == 0; }), 0);
    const int64_t refused = gSerpentsBound.Refused();
    start();
    EXPECT_EQ(CountOf<CAttack5>(), 1);
    EXPECT_EQ(CountOf<CSerpent>(), SERPENTS_MOST);
    EXPECT_EQ(gSerpentsBound.Refused(), refused + 1);
    EXPECT_GE(Until([this] { return CountOf<CAttack5>() == 0; }), 0)
        << "the attack without serpents never ended";
    EXPECT_EQ(CountOf<CSerpent>(), SERPENTS_MOST);
    vlt::mEraseState = 1;
    Frame();
    vlt::mEraseState = 0;
    EXPECT_EQ(CountOf<CSerpent>(), 0);
    // Once the chips and blasts of the shattered serpents have gone, the attack is made again.
    ASSERT_GE(Until([this] { return m_list.GetCount() < 100; }), 0);
    const int left = CountOf<CAttack5>();
    start();
    EXPECT_EQ(CountOf<CAttack5>(), left + 1);
    m_list.Clear();
    EXPECT_EQ(CSerpent::Standing(), 0);
}

TEST_F(Vt040Attack, ABurstShotBurstsAtItsRangeAtItsSlowestAndPastTheEdge) {
    struct Case {
        const char* what;
        int x;
        int32_t keep, range, slowest;
        int updates; // until it bursts
        int burstX;  // where the burst stands
    };
    const Case cases[] = {
        {"range", 320, 256, 5 << 16, 0, 5, 325},
        {"slowest", 320, 128, 100 << 16, 0x4000, 3, 320}, // 0.5, 0.25, then 0.125 is below 0.25
        {"edge", 636, 256, 100 << 16, 0, 2, 638},         // 637 is still inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseParams({{P_BURST_SPEED, 0x10000},
                   {P_BURST_KEEP, c.keep},
                   {P_BURST_RANGE, c.range},
                   {P_BURST_SLOWEST, c.slowest}});
        m_list.Add(new CBurstShot(c.x << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
        m_list.Flush();
        int updates = 0;
        while (CountOf<CBurstShot>() > 0 && updates < 200) {
            Frame();
            ++updates;
            if (updates < c.updates) {
                EXPECT_EQ(CountOf<CBurst>(), 0) << updates;
            }
        }
        EXPECT_EQ(updates, c.updates);
        ASSERT_EQ(CountOf<CBurst>(), 1);
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* burst = dynamic_cast<CBurst*>(m_list.GetCurrent())) {
                EXPECT_EQ(burst->m_x >> 16, c.burstX);
            }
        }
        m_list.Clear();
    }
}

// A shot steps its speed along its angle: a negative speed flies backwards and one of many pixels takes them
// all in one step. A burst shot slowed by nothing and allowed to go below 0 flies backwards too.
TEST_F(Vt040Attack, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { PAIR, FAN, WHEEL, EMITTER, MINION, RING, BURST };
    using Case = testing_support::ShotStepCase<Shot>;
    constexpr int32_t kPixel = 0x10000;
    const Case cases[] = {
        {"pair shot backwards", PAIR, P_PAIR_SHOT_SPEED, -3 * kPixel, {317, 314, 311}},
        {"pair shot of 40 pixels", PAIR, P_PAIR_SHOT_SPEED, 40 * kPixel, {360, 400, 440}},
        {"fan shot backwards", FAN, P_FAN_SHOT_SPEED, -2 * kPixel, {318, 316, 314}},
        {"wheel backwards", WHEEL, P_WHEEL_SPEED, -5 * kPixel, {315, 310, 305}},
        {"emitter of 30 pixels", EMITTER, P_EMITTER_SPEED, 30 * kPixel, {350, 380, 410}},
        {"minion shot backwards", MINION, P_MINION_SHOT_SPEED, -kPixel, {319, 318, 317}},
        {"ring shot of 20 pixels", RING, P_RING_SHOT_SPEED, 20 * kPixel, {340, 360, 380}},
        {"burst shot backwards", BURST, P_BURST_SPEED, -4 * kPixel, {316, 312, 308}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{c.field, c.speed},
                   {P_BURST_KEEP, 256},
                   {P_BURST_RANGE, 100 << 16},
                   {P_BURST_SLOWEST, -kPixel << 8}});
        const int32_t x = 320 * kPixel;
        const int32_t y = 200 * kPixel;
        switch (c.shot) {
        case PAIR:
            testing_support::ExpectStepsAlongX(std::make_unique<CPairShot>(x, y, 0), c.x);
            break;
        case FAN:
            testing_support::ExpectStepsAlongX(std::make_unique<CFanShot>(x, y, 0, false), c.x);
            break;
        case WHEEL:
            testing_support::ExpectStepsAlongX(std::make_unique<CWheelShot>(x, y, 0, 0), c.x);
            break;
        case EMITTER:
            testing_support::ExpectStepsAlongX(std::make_unique<CTrailEmitter>(x, y, 0), c.x);
            break;
        case MINION:
            testing_support::ExpectStepsAlongX(std::make_unique<CMinionShot>(x, y, 0), c.x);
            break;
        case RING:
            testing_support::ExpectStepsAlongX(std::make_unique<CRingShot>(x, y, 0), c.x);
            break;
        case BURST:
            testing_support::ExpectStepsAlongX(std::make_unique<CBurstShot>(x, y, 0), c.x);
            break;
        }
        m_list.Clear();
    }
}

TEST_F(Vt040Attack, ASerpentAtAWallTakesTheHeadingOfTheBounceTableAndStaysPut) {
    UseParams(
        {{P_SERPENT_SPEED, 0x10000}, {P_SERPENT_HOMING, 1000}, {P_SERPENT_TURN, 1}, {P_SERPENT_REAIM, 1000}});
    struct Case {
        int x, y;    // on the wall the heading leads through
        int heading; // before
        int bounced; // after
    };
    const Case cases[] = {
        // left wall
        {0, 240, 2800, 3344}, // above 2560: 2048 - h
        {0, 240, 2300, 3324}, // 2049..2560: h + 1024
        {0, 240, 1800, 776},  // 1537..2048: h - 1024
        {0, 240, 1300, 748},  // otherwise: 2048 - h
        // right wall
        {639, 240, 3800, 2776}, // above 3584: h - 1024
        {639, 240, 3300, 2844}, // 3072..3584: 2048 - h
        {639, 240, 300, 1324},  // below 512: h + 1024
        {639, 240, 800, 1248},  // otherwise: 2048 - h
        // top wall
        {320, 0, 2300, 1796}, // below 2560: -h
        {320, 0, 2800, 1776}, // 2560..3071: h - 1024
        {320, 0, 3300, 228},  // 3072..3583: h + 1024
        {320, 0, 3800, 296},  // otherwise: -h
        // bottom wall
        {320, 479, 300, 3796},  // below 512: -h
        {320, 479, 800, 3872},  // 512..1023: h - 1024
        {320, 479, 1300, 2324}, // 1024..1535: h + 1024
        {320, 479, 1800, 2296}, // otherwise: -h
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        CSerpent serpent(c.x << 16, c.y << 16, c.heading, 1);
        serpent.m_target = c.heading; // no turn this frame
        serpent.m_frame = 1;          // and no re-aim
        ASSERT_TRUE(serpent.Update());
        EXPECT_EQ(serpent.m_heading, c.bounced);
        EXPECT_EQ(serpent.m_x, c.x << 16);
        EXPECT_EQ(serpent.m_y, c.y << 16);
    }
    m_list.Clear();
}

// The pieces stand on ring entries a spacing apart, taken round the ring: a spacing past the ring's length,
// below 0 or at either end of the range puts every piece and the tail where the spacing it equals round the
// ring does, and loads as given.
TEST_F(Vt040Attack, ASerpentsSpacingTakesItsPiecesRoundTheRing) {
    const struct {
        int32_t spacing, alike;
    } cases[] = {
        {20 + SERPENT_RING, 20}, {20 - SERPENT_RING, 20}, {51 + 3 * SERPENT_RING, 51},
        {INT32_MAX, -1},         {INT32_MIN, 0},          {-7, SERPENT_RING - 7},
    };
    const auto play = [this](int32_t spacing) {
        UseParams({{P_SERPENT_SPACING, spacing}, {P_SERPENT_HOMING, 100000}});
        EXPECT_EQ(Param(P_SERPENT_SPACING), spacing);
        CSerpent serpent(200 << 16, 120 << 16, 300, 1);
        std::vector<std::pair<int32_t, int32_t>> places;
        for (int f = 0; f < 700; ++f) {
            EXPECT_TRUE(serpent.Update());
            places.emplace_back(serpent.Tail().x, serpent.Tail().y);
            for (int j = 0; j < SERPENT_PIECES; ++j) {
                places.emplace_back(serpent.Piece(j).x, serpent.Piece(j).y);
            }
        }
        return places;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        const auto expected = play(c.alike);
        EXPECT_EQ(play(c.spacing), expected);
    }
    m_list.Clear();
}

// The minion count loads as the block gives it up to what the boss's arrays hold (0 or below: none), and
// the boss makes and plays that many.
TEST_F(Vt040Attack, TheBossMakesTheBlocksMinionsUpToItsCapacity) {
    testing_support::ExpectTheBlocksMinionCounts(
        [this](int32_t value) {
            UseParams({{P_MINIONS, value}, {P_IDLE_LIMIT, 100000}});
            return Param(P_MINIONS);
        },
        [this] { return MakeBoss(); },
        [this](CBoss* boss) {
            for (int f = 0; f < 30; ++f) {
                Frame();
            }
            EXPECT_EQ(mBoss, boss);
            m_list.Clear();
        });
}

// Segments that can never come home (a return turn of 0 at a speed that overshoots the home box): the
// boss's attack ceiling frees the boss, and each segment takes its place on the body again without earning
// the attack; fields at the edge of their former bounds come home by themselves and earn it.
TEST_F(Vt040Attack, SegmentsThatCannotComeHomeRejoinTheBodyAtTheCeiling) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int32_t>> fields;
        bool home; // the last segment home ends the attack before the ceiling
    } cases[] = {
        {"as forged", {}, true},
        {"lowest speed 1.25 px", {{P_A4_LOW_SPEED, 0x14000}}, true},
        {"return turn 200", {{P_A4_RETURN_TURN, 200}}, true},
        {"no return turn", {{P_A4_RETURN_TURN, 0}, {P_A4_HUNT_TURN, 0}, {P_A4_LOW_SPEED, 6 << 16}}, false},
        {"hunting for ever", {{P_A4_HUNT, INT32_MAX}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int, int32_t>> fields = c.fields;
        fields.push_back({P_IDLE_LIMIT, 100000});
        UseParams({});
        std::vector<int32_t> values = forge::Vt040Params(forge::VT040_NORMAL);
        for (const auto& [index, value] : fields) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt040");
        for (const auto& [index, value] : fields) {
            EXPECT_EQ(Param(index), value) << "field " << index << " loads as it is";
        }
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        boss->m_timer = BOSS_ATTACK_CEILING;
        for (int i = 0; i < AttackRowCount(); ++i) {
            const AttackRow& row = AttackRows()[i];
            if (row.mBit == ATTACK_SEGMENTS) {
                m_list.Add(row.mCreate(*boss, row).release(), ATTACK_LAYER, 0, 0);
            }
        }
        m_list.Flush();
        mAttackBits = 0;
        const uint32_t ceilingEnds = BossCeilingEnds();
        bool launched = false;
        int frames = 0;
        for (; frames < 2 * BOSS_ATTACK_CEILING && (frames < 200 || CountOf<CAttack4>() > 0); ++frames) {
            vlt::mInvincibleTime = 600;
            Frame();
            launched = launched || mBodyDetached[0] != 0;
        }
        EXPECT_TRUE(launched);
        EXPECT_EQ(CountOf<CAttack4>(), 0) << "a segment is still out";
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            EXPECT_EQ(mBodyDetached[k], 0) << "segment " << k;
        }
        EXPECT_EQ(BossCeilingEnds() == ceilingEnds, c.home);
        EXPECT_EQ((mAttackBits & ATTACK_SEGMENTS) != 0, c.home);
        m_list.Clear();
    }
}

TEST_F(Vt040Attack, SegmentsChargeTailFirstAndLeaveTheBodyTogether) {
    UseParams(
        {{P_A4_STAGGER, 5}, {P_A4_CHARGE, 10}, {P_A4_LAUNCH, 3}, {P_A4_HUNT, 100}, {P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    const AttackRow* row = nullptr;
    for (int i = 0; i < AttackRowCount(); ++i) {
        if (AttackRows()[i].mBit == ATTACK_SEGMENTS) {
            row = &AttackRows()[i];
        }
    }
    ASSERT_NE(row, nullptr);
    std::vector<CAttack4*> segments;
    for (int k = 0; k < BODY_SEGMENTS; ++k) {
        segments.push_back(new CAttack4(*boss, *row, k));
        m_list.Add(segments.back(), ATTACK_LAYER, 0, 0);
    }
    m_list.Flush();
    // Segment k starts charging at frame (4 - k) x 5, is full size 10 frames later and leaves the body when
    // 5 k + 3 frames more have passed: all four at frame 33.
    struct Seen {
        int charge = -1, full = -1, launch = -1;
    };
    std::vector<Seen> seen(BODY_SEGMENTS);
    for (int f = 0; f < 40; ++f) {
        Frame();
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            const CAttack4& s = *segments[static_cast<size_t>(k)];
            Seen& e = seen[static_cast<size_t>(k)];
            if (s.m_phase >= 1 && e.charge < 0) {
                e.charge = f;
            }
            if (s.m_scale == 0x10000 && e.full < 0) {
                e.full = f;
            }
            if (mBodyDetached[k] != 0 && e.launch < 0) {
                e.launch = f;
                EXPECT_EQ(s.m_phase, 3);
            }
        }
    }
    const int expected[BODY_SEGMENTS][3] = {{20, 30, 33}, {15, 25, 33}, {10, 20, 33}, {5, 15, 33}};
    for (int k = 0; k < BODY_SEGMENTS; ++k) {
        SCOPED_TRACE(k);
        const Seen& e = seen[static_cast<size_t>(k)];
        EXPECT_EQ(e.charge, expected[k][0]);
        EXPECT_EQ(e.full, expected[k][1]);
        EXPECT_EQ(e.launch, expected[k][2]);
    }
    EXPECT_NE(boss->m_state & BS_MOVE, 0u); // the boss walks while its segments are out
}

} // namespace
