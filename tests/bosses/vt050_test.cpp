// vt050 on a field of enemy area without art (the minions get a plain box): the boss that never winds up
// and its five choices, the ring formation and the minions drawn in it, the deaths of formation minions,
// the miss rule of each attack, the cage's skipped frame and its seekers, the eye laser under a bomb, the
// darkening and the spray's draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt050.h"
#include "bosses/vt050_attacks.h"
#include "bosses/vt050_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/shot_steps.h"
#include "tests/support/work_dir.h"
#include "tools/forge/params_vt050.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt050;

constexpr int32_t ONE = 0x10000;

class Vt050Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 14;
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 440;
        vlt::mGameKind = GK_NORMAL;
        mAttackBits = 0;
        mAttackMissed = 0;
        mUnit.mRow = UNIT_ROW;
        // A 16x16 box about the minion's point, for its walls.
        mMinionSet = std::make_unique<SpriteSet>(nullptr, 12, 0);
        mMinionSet->SetHitRect(0, 0, 16, 16);
        mMinionSet->SetHotSpot(8, 8);
        mLaserSet = std::make_unique<SpriteSet>(nullptr, 10, 0);
        mLaserSet->SetHitRect(8, 8, 16, 16);
        mLaserSet->SetHotSpot(16, 16);
    }
    void TearDown() override {
        m_list.Clear();
        mMinionSet.reset();
        mLaserSet.reset();
        FreeUnitParams(mUnit);
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt050Params(forge::VT050_NORMAL), changes,
                                            "vt050");
    }
    std::vector<int32_t> P() const { return mUnit.mParamStore; }

    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        return mBoss;
    }
    vt050::CMinion* MinionAt(int i, int x, int y) {
        auto* minion = static_cast<vt050::CMinion*>(mBoss->Minion(i));
        minion->m_x = x << 16;
        minion->m_y = y << 16;
        return minion;
    }
    // The attack of mask bit k started by the boss on its own; the frames until its bit is earned, or -1
    // when the boss's attack has ended without it. spoil runs before every frame with the frame's number.
    int RunAttack(int k, const std::function<void(int)>& spoil = nullptr) {
        CBoss* boss = MakeBoss();
        if (!boss) {
            return -2;
        }
        const uint32_t bit = AttackRows()[k].mEarnBit;
        bool attacked = false;
        for (int f = 0; f < 3000; ++f) {
            if (spoil) {
                spoil(f);
            }
            Frame();
            if (mAttackBits & bit) {
                return f;
            }
            attacked = attacked || (boss->m_state & BS_ATTACKING) != 0;
            if (attacked && (boss->m_state & BS_ATTACKING) == 0) {
                return -1;
            }
        }
        return -2;
    }

    // Attack 1 started by a new boss in its attack, in the list, no minion drawing meanwhile; null without
    // a boss.
    CBoss* StartAttack1() {
        CBoss* boss = MakeBoss();
        if (!boss) {
            return nullptr;
        }
        boss->m_state = BS_ATTACK;
        m_list.Add(new CAttack1(*boss, AttackRows()[1]), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        for (int i = 0; i < MINION_COUNT; ++i) {
            static_cast<vt050::CMinion*>(boss->Minion(i))->m_timer = 1000;
        }
        return boss;
    }

    TestField field;
};

// The unit's attacks in layer 0, by mask bit.
std::set<int> AttacksIn(TaskList& list) {
    return testing_support::AttacksIn<CAttack0, CAttack1, CAttack2, CAttack3, CAttack4>(list);
}

// ---- The boss ------------------------------------------------------------------------------------------

TEST_F(Vt050Test, WithAScriptTheBossAttacksInTheFrameItIsReadyWithoutAWindup) {
    UseParams({});
    static const int32_t kList[] = {0x08};
    mission.active = true;
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_timer = 5;
    Frame();
    mission.attackDue = true;
    mission.list = kList;
    Frame(); // ready and attacking in the same update
    EXPECT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_ATTACK);
    EXPECT_EQ(boss->m_timer, 14400 - 1);
    EXPECT_EQ(AttacksIn(m_list), (std::set<int>{3}));
}

TEST_F(Vt050Test, TheRandomChoiceTakesOneOfTheFiveAttacks) {
    std::set<int> chosen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SeedRandom1(seed);
        UseParams({{P_IDLE_LIMIT, 1}});
        ASSERT_NE(MakeBoss(), nullptr);
        std::set<int> seen;
        for (int f = 0; f < 5 && seen.empty(); ++f) {
            Frame();
            seen = AttacksIn(m_list);
        }
        ASSERT_EQ(seen.size(), 1u) << "seed " << seed;
        chosen.insert(*seen.begin());
        m_list.Clear();
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2, 3, 4}));
}

// ---- The ring ------------------------------------------------------------------------------------------

TEST_F(Vt050Test, TheRingGathersTheMinionsSpinsThemAboutTheBossAndBringsThemHome) {
    UseParams({{P_ATTACK_MASK, 0x01},
               {P_IDLE_LIMIT, 1},
               {P_A0_SHOT_SPEED, 0},
               {P_A0_FIRE_PERIOD, 100},
               {P_A0_MOVE_FRAME, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < MINION_COUNT; ++i) {
        MinionAt(i, 100 + 50 * i, 400);
    }
    const std::vector<int32_t> p = P();
    int f = 0;
    while (f < 10 && AttacksIn(m_list).empty()) {
        Frame();
        ++f;
    }
    ASSERT_EQ(AttacksIn(m_list), (std::set<int>{0}));
    EXPECT_NE(boss->m_state & BS_FORMATION, 0u);
    // Gathered: every minion stands at its home but is drawn on the ring about the boss.
    for (int n = 0; n < p[P_A0_WAIT] + p[P_A0_MOVE] + 2; ++n) {
        Frame();
    }
    const int32_t radius = p[P_A0_RADIUS];
    for (int i = 0; i < MINION_COUNT; ++i) {
        SCOPED_TRACE(i);
        auto* minion = static_cast<vt050::CMinion*>(boss->Minion(i));
        ASSERT_NE(minion, nullptr);
        EXPECT_EQ(minion->m_state, MS_FORMATION);
        EXPECT_EQ(minion->m_x, (100 + 50 * i) << 16);
        EXPECT_EQ(minion->GetSortKey(), gaFormationPos[i].y);
        EXPECT_NEAR(gaFormationPos[i].x, vlt::mBossX + CosFx(512 * i) * radius, 2);
        EXPECT_NEAR(gaFormationPos[i].y, vlt::mBossY + SinFx(512 * i) * radius, 2);
    }
    // Until the credit: pairs of shots from every slot, and the minions back where they were.
    while (f < 3000 && (mAttackBits & EARN_FORMATION) == 0) {
        Frame();
        ++f;
    }
    EXPECT_NE(mAttackBits & EARN_FORMATION, 0u);
    EXPECT_EQ(boss->m_state & BS_FORMATION, 0u);
    EXPECT_NE(boss->m_state & BS_ATTACK_END, 0u);
    const int volleys =
        (p[P_A0_SPIN_LENGTH] - 1) / p[P_A0_FIRE_PERIOD] + 1; // the spin's frames 0 .. length-1
    EXPECT_EQ(CountOf<CFormationShot>(), volleys * 2 * MINION_COUNT);
    for (int i = 0; i < MINION_COUNT; ++i) {
        EXPECT_EQ(gaFormationPos[i].x, (100 + 50 * i) << 16) << i;
        EXPECT_EQ(gaFormationPos[i].y, 400 << 16) << i;
    }
    Frame();
    for (int i = 0; i < MINION_COUNT; ++i) {
        EXPECT_NE(static_cast<vt050::CMinion*>(boss->Minion(i))->m_state, MS_FORMATION) << i;
    }
}

TEST_F(Vt050Test, AFormationMinionDiesAtItsClaimedHomeAndItsFountainRisesAtItsSlot) {
    UseParams({{P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    MinionAt(0, 100, 100);
    MinionAt(1, 500, 100);
    for (int i = 2; i < MINION_COUNT; ++i) {
        MinionAt(i, 300 + 10 * i, 400);
    }
    boss->m_state |= BS_FORMATION;
    Frame();
    ASSERT_EQ(static_cast<vt050::CMinion*>(boss->Minion(0))->m_state, MS_FORMATION);
    gaFormationPos[0] = {400 << 16, 300 << 16};
    field.Claim(80, 80, 120, 120); // minion 0's home
    Frame();
    EXPECT_EQ(boss->Minion(0), nullptr);
    ASSERT_EQ(CountOf<CChipFountain>(), 1);
    for (m_list.Begin(ATTACK_LAYER); !m_list.IsEnd(); m_list.Next()) {
        if (auto* fountain = dynamic_cast<CChipFountain*>(m_list.GetCurrent())) {
            EXPECT_EQ(fountain->mX, 400 << 16);
            EXPECT_EQ(fountain->mY, 300 << 16);
        }
    }
    // Minion 1's box is cut by a claim beside it: it lives on in the ring, and dies on its release.
    field.Claim(480, 60, 495, 140);
    Frame();
    ASSERT_NE(boss->Minion(1), nullptr);
    boss->m_state &= ~BS_FORMATION;
    Frame();
    EXPECT_EQ(boss->Minion(1), nullptr);
    EXPECT_EQ(CountOf<CChipFountain>(), 2);
    for (int i = 2; i < MINION_COUNT; ++i) {
        EXPECT_NE(boss->Minion(i), nullptr) << i;
    }
}

// ---- Credit and the miss rule --------------------------------------------------------------------------

TEST_F(Vt050Test, EveryAttackEarnsItsBitUnlessABombOrALostLifeCameBetween) {
    for (int k = 0; k < ATTACK_ROW_COUNT; ++k) {
        SCOPED_TRACE(k);
        for (int spoil : {0, 1, 2}) { // none, a bomb, a lost life, half way through
            SCOPED_TRACE(spoil);
            mAttackBits = 0;
            UseParams({{P_ATTACK_MASK, 1 << k}, {P_IDLE_LIMIT, 1}});
            const int clean = RunAttack(k);
            if (spoil == 0) {
                EXPECT_GT(clean, 0);
                m_list.Clear();
                continue;
            }
            m_list.Clear();
            mAttackBits = 0;
            const int half = 60;
            const int f = RunAttack(k, [&](int frame) {
                vlt::mEraseState = spoil == 1 && frame == half ? ERASE_FIRED : ERASE_OFF;
                vlt::mPlayFlags = spoil == 2 && frame == half ? 0 : PF_PLAYING;
            });
            EXPECT_EQ(f, -1);
            EXPECT_EQ(mAttackBits & AttackRows()[k].mEarnBit, 0u);
            vlt::mEraseState = ERASE_OFF;
            vlt::mPlayFlags = PF_PLAYING;
            m_list.Clear();
        }
    }
}

// ---- The cage ------------------------------------------------------------------------------------------

TEST_F(Vt050Test, TheCageSkipsItsFrameAndLaunchesSeekersOnlyWhileTheMarkerIsInside) {
    UseParams({{P_A2_SKIP, 10}, {P_A2_TEST_PERIOD, 5}, {P_A2_GROW, 200 << 16}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    auto* cage = new CAttack2(*boss, AttackRows()[2]);
    m_list.Add(cage, ATTACK_LAYER, 1, 0);
    m_list.Flush();
    const std::vector<int32_t> p = P();
    for (int f = 1; f < 10; ++f) {
        Frame();
    }
    const int32_t spin = cage->m_spin, radius = cage->m_radius;
    Frame(); // frame 10: nothing at all
    EXPECT_EQ(cage->m_spin, spin);
    EXPECT_EQ(cage->m_radius, radius);
    Frame();
    EXPECT_EQ(cage->m_spin, WrapAngle(spin + p[P_A2_SPIN]));
    // The marker far outside: no seeker; near the boss: one on the next test frame.
    for (int f = 0; f < 10; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CSeeker>(), 0);
    vlt::mMarkerX = (vlt::mBossX >> 16) + 20;
    vlt::mMarkerY = vlt::mBossY >> 16;
    for (int f = 0; f < 5; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CSeeker>(), 1);
    EXPECT_EQ(cage->m_radius, p[P_A2_RADIUS]);
}

TEST_F(Vt050Test, ASeekerThatNeverArrivesFliesOutAndABombRemovesItWithoutAChip) {
    UseParams({{P_SEEKER_STEER_AGE, 1000000}});
    // Away from the marker, never steering: it leaves the wide box.
    auto* seeker = new CSeeker(320 << 16, 240 << 16, 2048);
    m_list.Add(seeker, SHOT_LAYER, 0, 0);
    m_list.Flush();
    int f = 0;
    while (f < 1000 && CountOf<CSeeker>() == 1) {
        Frame();
        ++f;
    }
    const int32_t speed = P()[P_SEEKER_SPEED];
    EXPECT_NEAR(f, (720 << 16) / speed, 2); // from 320 to beyond -400
    EXPECT_EQ(CountOf<CSeekerBlast>(), 0);
    // A bomb: gone at once, and no chip.
    m_list.Clear();
    m_list.Add(new CSeeker(320 << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
    m_list.Flush();
    vlt::mEraseState = ERASE_RUNNING;
    Frame();
    EXPECT_EQ(CountOf<CSeeker>(), 0);
    EXPECT_EQ(CountOf<CScoreChip>(), 0);
}

// ---- The darkness and the eye lasers -------------------------------------------------------------------

TEST_F(Vt050Test, TheDarknessDimsOnlyItsNineEntriesAndGivesThemBack) {
    UseParams({});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 256; ++i) {
        vlt::gaBasePalette[i] = {200, 160, 120, 0};
        vlt::gaPalette[i] = vlt::gaBasePalette[i];
    }
    boss->m_state = BS_ATTACK;
    m_list.Add(new CAttack3(*boss, AttackRows()[3], ONE), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    for (int f = 0; f < 40; ++f) {
        Frame();
    }
    int dimmed = 0;
    for (int i = 0; i < 256; ++i) {
        const bool dark = vlt::gaPalette[i].peRed < 200;
        EXPECT_EQ(dark, IsDarkenedEntry(i)) << i;
        dimmed += dark;
    }
    EXPECT_EQ(dimmed, 9);
    while (CountOf<CAttack3>() > 0) {
        Frame();
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(vlt::gaPalette[i].peRed, 200) << i;
    }
    EXPECT_NE(mAttackBits & EARN_DARKNESS, 0u);
}

// A darkness cut off before its end, by the stage clear or by a cleared list, in the darkening or in the
// brightening, leaves no dimmed entry behind: the clear keeps the working palette as its base.
TEST_F(Vt050Test, ADarknessCutOffGivesItsEntriesBack) {
    UseParams({{P_A3_HOLD, 5}});
    struct Case {
        const char* what;
        int frames; // frames before the cut: 30 is in the darkening, 64 + 5 + 10 in the brightening
        bool byClear;
    };
    const Case cases[] = {
        {"clear while darkening", 30, true},
        {"clear while brightening", 79, true},
        {"list cleared while darkening", 30, false},
        {"list cleared while brightening", 79, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < 256; ++i) {
            vlt::gaBasePalette[i] = {200, 160, 120, 0};
            vlt::gaPalette[i] = vlt::gaBasePalette[i];
        }
        boss->m_state = BS_ATTACK;
        m_list.Add(new CAttack3(*boss, AttackRows()[3], ONE), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        for (int f = 0; f < c.frames; ++f) {
            Frame();
        }
        ASSERT_EQ(CountOf<CAttack3>(), 1);
        ASSERT_LT(vlt::gaPalette[192].peRed, 200);
        if (c.byClear) {
            vlt::mStageClear = 1;
            Frame();
            EXPECT_EQ(CountOf<CAttack3>(), 0);
        }
        m_list.Clear();
        vlt::mStageClear = 0;
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(vlt::gaPalette[i].peRed, 200) << i;
            EXPECT_EQ(vlt::gaPalette[i].peBlue, 120) << i;
        }
        EXPECT_EQ(mAttackBits & EARN_DARKNESS, 0u);
    }
}

TEST_F(Vt050Test, UnderABombTheEyeLaserStaysHarmlessAndShedsChipsOnlyAtFullWidth) {
    UseParams({});
    const std::vector<int32_t> p = P();
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 140; // close below the eye, so the beam's random spread cannot miss it
    auto* laser = new CEyeLaser(320 << 16, 100 << 16);
    m_list.Add(laser, SHOT_LAYER, 0, 0);
    m_list.Flush();
    while (laser->m_age <= p[P_LASER_FLARE_AGE] + 10) {
        Frame();
    }
    ASSERT_GE(laser->m_width >> 16, 2);
    Frame();
    EXPECT_NE(vlt::mMarkerHit, 0); // the beam crosses the marker
    vlt::mEraseState = ERASE_RUNNING;
    int chips = 0;
    for (int f = 0; f < 20; ++f) {
        vlt::mMarkerHit = 0;
        Frame();
        EXPECT_EQ(vlt::mMarkerHit, 0);
        chips = CountOf<CScoreChip>();
    }
    EXPECT_EQ(CountOf<CEyeLaser>(), 1);
    EXPECT_GT(chips, 0);
    m_list.Clear();
    m_list.Add(laser = new CEyeLaser(320 << 16, 100 << 16), SHOT_LAYER, 0, 0);
    m_list.Flush();
    vlt::mEraseState = ERASE_OFF;
    while (laser->m_age < p[P_LASER_FADE_AGE]) {
        Frame();
    }
    vlt::mEraseState = ERASE_RUNNING;
    while (CountOf<CEyeLaser>() > 0) {
        Frame();
    }
    EXPECT_EQ(CountOf<CScoreChip>(), 0); // fading: no chips
}

// The seeker's puffs and blast hurt over the cells their fields name, whatever those hold, and a step past
// their cells ends them at their first update.
// A step of 0 keeps a puff or a blast on its first cell until an erase takes it.
TEST_F(Vt050Test, PuffsAndBlastsHurtOverTheCellsTheirFieldsNameAndEndPastTheirLast) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int32_t>> fields;
        bool blast;
        int lives;   // updates it survives
        int hurting; // of those, the ones that hit the marker
    };
    const Case cases[] = {
        {"puff harmless from the start", {{P_TRAIL_ANIM, 1 << 16}, {P_TRAIL_HARMLESS, -5}}, false, 7, 0},
        {"puff harmful all its life", {{P_TRAIL_ANIM, 1 << 16}, {P_TRAIL_HARMLESS, INT32_MAX}}, false, 7, 7},
        {"puff past its cells at once", {{P_TRAIL_ANIM, INT32_MAX - (8 << 16) + 1}}, false, 0, 0},
        {"blast harmful all its life",
         {{P_BLAST_ANIM, 1 << 16}, {P_BLAST_HARM_FROM, -100}, {P_BLAST_HARM_TO, 1000}},
         true,
         19,
         19},
        {"blast that never hurts", {{P_BLAST_ANIM, 1 << 16}, {P_BLAST_HARM_FROM, 50}}, true, 19, 0},
        {"blast past its cells at once", {{P_BLAST_ANIM, INT32_MAX - (20 << 16) + 1}}, true, 0, 0},
        {"puff of a slow step", {{P_TRAIL_ANIM, 1 << 10}, {P_TRAIL_HARMLESS, 0}}, false, 511, 0},
        {"puff standing", {{P_TRAIL_ANIM, 0}, {P_TRAIL_HARMLESS, 1}}, false, 1500, 1500},
        {"blast of a slow step", {{P_BLAST_ANIM, 1 << 10}, {P_BLAST_HARM_FROM, 50}}, true, 1279, 0},
        {"blast standing",
         {{P_BLAST_ANIM, 0}, {P_BLAST_HARM_FROM, -1}, {P_BLAST_HARM_TO, 1}},
         true,
         1500,
         1500},
    };
    // Boxes about their points, to be hit.
    mTrailSet = std::make_unique<SpriteSet>(nullptr, 256, 0);
    mTrailSet->SetHitRect(0, 0, 16, 16);
    mTrailSet->SetHotSpot(8, 8);
    mBlastSet = std::make_unique<SpriteSet>(nullptr, 20, 0);
    mBlastSet->SetHitRect(0, 0, 64, 64);
    mBlastSet->SetHotSpot(32, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams(c.fields);
        for (const auto& [index, value] : c.fields) {
            EXPECT_EQ(P()[static_cast<size_t>(index)], value) << "field " << index;
        }
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 240;
        if (c.blast) {
            m_list.Add(new CSeekerBlast(320 << 16, 240 << 16), SHOT_LAYER, 0, 0);
        } else {
            m_list.Add(new CSeekerTrail(320 << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
        }
        m_list.Flush();
        int lives = 0;
        int hurting = 0;
        for (int f = 0; f < 1500; ++f) {
            vlt::mMarkerHit = 0;
            Frame();
            if (CountOf<CSeekerBlast>() + CountOf<CSeekerTrail>() == 0) {
                break;
            }
            ++lives;
            hurting += vlt::mMarkerHit != 0 ? 1 : 0;
        }
        EXPECT_EQ(lives, c.lives);
        EXPECT_EQ(hurting, c.hurting);
        m_list.Clear();
    }
    mTrailSet.reset();
    mBlastSet.reset();
}

// The eye charge and the laser's fade take slow steps as loaded: the charge fires once its step has
// crossed ten cells, and the laser, held at its full width of 7, thins away by its fade a frame.
TEST_F(Vt050Test, TheEyeChargeAndTheLaserFadeTakeSlowStepsAsLoaded) {
    UseParams({{P_EYE_CHARGE_ANIM, 1 << 8}});
    EXPECT_EQ(P()[P_EYE_CHARGE_ANIM], 1 << 8);
    CEyeCharge charge(320 << 16, 100 << 16);
    int updates = 1;
    while (updates <= 3000 && charge.Update()) {
        ++updates;
    }
    EXPECT_EQ(updates, 2560);
    m_list.Flush();
    EXPECT_EQ(CountOf<CEyeLaser>(), 1);
    m_list.Clear();

    // Flaring on its first frame, at full width on its second, fading from its third.
    UseParams({{P_LASER_FLARE_AGE, 0},
               {P_LASER_FADE_AGE, 1},
               {P_LASER_WIDTH_GROW, 7 << 16},
               {P_LASER_FADE, 1 << 10}});
    EXPECT_EQ(P()[P_LASER_FADE], 1 << 10);
    CEyeLaser laser(320 << 16, 100 << 16);
    updates = 1;
    while (updates <= 3000 && laser.Update()) {
        ++updates;
    }
    EXPECT_EQ(updates, 2 + 449); // 448 fades of 1/64 pixel bring 7 pixels to 0, the next below
}

// The laser's flare sums its steps wrapping in 32 bits and is drawn on the set's cells whatever they give;
// its ages are only compared with its own age, which stops at its greatest value.
TEST_F(Vt050Test, TheLasersFlareIsDrawnOnItsCellsWhateverItsStepsAndAges) {
    struct Case {
        const char* name;
        int32_t flareAge, early, grow;
        int updates;
        int32_t flare;
        int cell;
    };
    const Case cases[] = {
        {"an eighth a frame through its age", 40, 1 << 13, 0, 41, 41 << 13, 5},
        {"the greatest early step, thrice", 1000, INT32_MAX, 0, 3, INT32_MAX - 2, LASER_FLARE_CELLS - 1},
        {"the lowest early step", 1000, INT32_MIN, 0, 3, INT32_MIN, 0},
        {"a greatest growth after the age, held at 11", 0, 0, INT32_MAX, 2, 11 << 16, 11},
        {"the lowest growth after the age, twice: wrapped back to 0", 0, 0, INT32_MIN, 3, 0, 0},
        {"the lowest growth after the age, once", 0, 0, INT32_MIN, 2, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{P_LASER_FLARE_AGE, c.flareAge},
                   {P_LASER_FADE_AGE, INT32_MAX},
                   {P_LASER_EARLY_FLARE, c.early},
                   {P_LASER_FLARE_GROW, c.grow}});
        ASSERT_EQ(P()[P_LASER_EARLY_FLARE], c.early);
        ASSERT_EQ(P()[P_LASER_FLARE_GROW], c.grow);
        ASSERT_EQ(P()[P_LASER_FLARE_AGE], c.flareAge);
        CEyeLaser laser(320 << 16, 100 << 16);
        for (int u = 0; u < c.updates; ++u) {
            ASSERT_TRUE(laser.Update());
        }
        EXPECT_EQ(laser.m_flare, c.flare);
        EXPECT_EQ(laser.FlareCell(), c.cell);
        m_list.Clear();
    }
    // A fade age never met: the laser's age stops at its greatest and the laser stays.
    CEyeLaser laser(320 << 16, 100 << 16);
    laser.m_age = INT32_MAX - 1;
    for (int u = 0; u < 3; ++u) {
        ASSERT_TRUE(laser.Update());
    }
    EXPECT_EQ(laser.m_age, INT32_MAX);
    m_list.Clear();
}

// ---- The spray -----------------------------------------------------------------------------------------

// The spread is a bound of the draw taken as its unsigned width: one below 0 draws from past the 32-bit
// range's half, its speeds wrapping, and loads as given (0 alone, which draws nothing, loads as 1).
TEST_F(Vt050Test, TheSprayDrawsKindSpeedAndAngleInThatOrderOnOddFrames) {
    const int32_t forged = forge::Vt050Params(forge::VT050_NORMAL)[P_A1_SPEED_RANGE];
    const std::pair<int32_t, int32_t> spreads[] = {
        {forged, forged}, {-1, -1}, {INT32_MIN, INT32_MIN}, {0, 1}};
    testing_support::LogCapture log;
    for (const auto& [spread, loaded] : spreads) {
        SCOPED_TRACE(spread);
        UseParams({{P_A1_START, 4}, {P_A1_LENGTH, 6}, {P_A1_AFTER, 5}, {P_A1_SPEED_RANGE, spread}});
        const std::vector<int32_t> p = P();
        ASSERT_EQ(p[P_A1_SPEED_RANGE], loaded);
        log.Clear(); // a load of 0 says what it changed
        CBoss* boss = StartAttack1();
        ASSERT_NE(boss, nullptr);
        SeedRandom1(777);
        for (int f = 0; f < 20 && CountOf<CAttack1>() > 0; ++f) {
            Frame();
        }
        EXPECT_NE(mAttackBits & EARN_SPRAY, 0u);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{});
        if (loaded < 0) {
            m_list.Clear();
            continue; // speeds of any size: the shots leave the field at once
        }
        // Frames 5, 7 and 9 of 4..10.
        struct Drawn {
            int kind;
            int32_t speed, angle;
        };
        std::vector<Drawn> expected;
        SeedRandom1(777);
        for (int i = 0; i < 3; ++i) {
            const int kind = static_cast<int>(Random1(3));
            const int32_t speed = static_cast<int32_t>(Random1(static_cast<uint32_t>(loaded)));
            const int32_t angle = static_cast<int32_t>(Random1(4096));
            expected.push_back({kind, speed + p[P_A1_SPEED_MIN], angle});
        }
        std::vector<Drawn> got;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* shot = dynamic_cast<CSprayShot*>(m_list.GetCurrent())) {
                got.push_back({shot->m_kind, shot->m_speed, shot->m_angle});
            }
        }
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // At the front of the layer: the newest first.
            const Drawn& e = expected[expected.size() - 1 - i];
            EXPECT_EQ(got[i].kind, e.kind) << i;
            EXPECT_EQ(got[i].speed, e.speed) << i;
            EXPECT_EQ(got[i].angle, e.angle) << i;
        }
        m_list.Clear();
    }
}

// A shot steps its speed along its angle: a negative speed flies backwards and one of many pixels takes them
// all in one step. The seeker steps its arrival distance, so a negative one flies away from where it looks.
TEST_F(Vt050Test, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { FORMATION, MINION, CANNON, SEEKER };
    using Case = testing_support::ShotStepCase<Shot>;
    constexpr int32_t kPixel = 0x10000;
    const Case cases[] = {
        {"formation shot backwards", FORMATION, P_A0_SHOT_SPEED, -3 * kPixel, {317, 314, 311}},
        {"formation shot of 40 pixels", FORMATION, P_A0_SHOT_SPEED, 40 * kPixel, {360, 400, 440}},
        {"minion shot backwards", MINION, P_MINION_SHOT_SPEED, -2 * kPixel, {318, 316, 314}},
        {"cannon shot of 30 pixels", CANNON, P_CANNON_SHOT_SPEED, 30 * kPixel, {350, 380, 410}},
        {"seeker backwards", SEEKER, P_SEEKER_SPEED, -3 * kPixel, {317, 314, 311}},
        {"seeker of 50 pixels", SEEKER, P_SEEKER_SPEED, 50 * kPixel, {370, 420, 470}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{c.field, c.speed}, {P_SEEKER_STEER_AGE, 1000000}});
        vlt::mMarkerX = 100;
        vlt::mMarkerY = 400;
        const int32_t x = 320 * kPixel;
        const int32_t y = 200 * kPixel;
        switch (c.shot) {
        case FORMATION:
            testing_support::ExpectStepsAlongX(std::make_unique<CFormationShot>(x, y, 0), c.x);
            break;
        case MINION:
            testing_support::ExpectStepsAlongX(std::make_unique<vt050::CMinionShot>(x, y, 0), c.x);
            break;
        case CANNON:
            testing_support::ExpectStepsAlongX(std::make_unique<CCannonShot>(x, y, 0), c.x);
            break;
        case SEEKER:
            testing_support::ExpectStepsAlongX(std::make_unique<CSeeker>(x, y, 0), c.x);
            break;
        }
        m_list.Clear();
    }
}

// The spray's speeds are its least speed and a draw below its spread: a negative least speed with a spread
// of 1 sprays every shot backwards at that speed.
TEST_F(Vt050Test, TheSprayTakesANegativeLeastSpeedAsItIs) {
    UseParams({{P_A1_START, 4},
               {P_A1_LENGTH, 6},
               {P_A1_AFTER, 5},
               {P_A1_SPEED_MIN, -3 << 16},
               {P_A1_SPEED_RANGE, 1}});
    CBoss* boss = StartAttack1();
    ASSERT_NE(boss, nullptr);
    int shots = 0;
    for (int f = 0; f < 20 && CountOf<CAttack1>() > 0; ++f) {
        Frame();
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* shot = dynamic_cast<CSprayShot*>(m_list.GetCurrent())) {
                EXPECT_EQ(shot->m_speed, -3 << 16);
                ++shots;
            }
        }
    }
    EXPECT_GT(shots, 0);
}

// ---- The cannons -----------------------------------------------------------------------------------------

TEST_F(Vt050Test, TheCannonsSlideOutAimTheTieTheirPositiveWayAndStartTheirEmitters) {
    UseParams({{P_IDLE_LIMIT, 100000},
               {P_CANNON_SLIDE, 2},
               {P_CANNON_AIM, 40},
               {P_CANNON_TURN, 100},
               {P_CANNON_DELAY, 5},
               {P_EMITTER_BASE, 300},
               {P_EMITTER_LIFE, 1000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    vlt::mBossX = boss->m_x = 320 << 16;
    vlt::mBossY = boss->m_y = 240 << 16;
    vlt::mMarkerX = 320; // straight above: half a turn from the cannons' start heading, 1024
    vlt::mMarkerY = 40;
    auto* cannons = new CCannons;
    m_list.Add(cannons, 5, 1, 0);
    m_list.Flush();
    auto emitters = [this] {
        std::vector<CCannonEmitter*> found;
        for (m_list.Begin(ATTACK_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* e = dynamic_cast<CCannonEmitter*>(m_list.GetCurrent())) {
                found.push_back(e);
            }
        }
        return found;
    };
    for (int f = 1; f <= 33; ++f) {
        Frame();
    }
    // Frames 3 to 33: 31 pixels apart to each side, at the boss's height.
    EXPECT_EQ(cannons->m_extend, 31);
    EXPECT_EQ(cannons->m_x1, (320 - 31) << 16);
    EXPECT_EQ(cannons->m_x2, (320 + 31) << 16);
    EXPECT_EQ(cannons->m_y1, 240 << 16);
    EXPECT_EQ(cannons->m_angle, 1024);
    // Frame 34: out in full, and the first aim: half a turn off goes the positive way.
    Frame();
    EXPECT_EQ(cannons->m_extend, 32);
    EXPECT_EQ(cannons->m_angle, 1124);
    // Aiming through frame 41 (8 steps), then still; the emitters at frame 47 only.
    for (int f = 35; f <= 46; ++f) {
        Frame();
        ASSERT_TRUE(emitters().empty()) << f;
    }
    EXPECT_EQ(cannons->m_angle, 1824);
    Frame();
    const std::vector<CCannonEmitter*> pair = emitters();
    ASSERT_EQ(pair.size(), 2u);
    std::set<int32_t> bases;
    for (CCannonEmitter* e : pair) {
        bases.insert(e->m_base);
    }
    EXPECT_EQ(bases, (std::set<int32_t>{1824 - 300, 1824 + 300}));
}

TEST_F(Vt050Test, AnEmitterFiresFiveAcrossItsReversingSweepAndTheFirstOfThePairEndsTheAttack) {
    UseParams({{P_EMITTER_BASE, 300},
               {P_EMITTER_PERIOD, 4},
               {P_EMITTER_SWEEP_FROM, 2},
               {P_EMITTER_SWEEP, 6},
               {P_EMITTER_LIFE, 20},
               {P_EMITTER_END_TIMER, 7}});
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        m_list.Clear();
        m_list.Add(new CCannonEmitter(320 << 16, 240 << 16, 1000, variant), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        const int base = variant == 0 ? 700 : 1300;
        // The sweep from frame 3 in steps of 3: -3, -6, -9 (past 6: back), -6, ... 9 (back), ...; a fan
        // uses the sweep of the frame before.
        const std::vector<std::pair<int, int>> fans = {{4, -3}, {8, -3}, {12, 9}, {16, -3}};
        std::vector<std::pair<int, int>> seen;
        std::set<const CTask*> known;
        for (int f = 1; f <= 20; ++f) {
            Frame();
            std::vector<int> angles;
            for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
                auto* shot = dynamic_cast<CCannonShot*>(m_list.GetCurrent());
                if (shot && known.insert(shot).second) {
                    angles.push_back(shot->m_angle);
                }
            }
            if (angles.empty()) {
                continue;
            }
            ASSERT_EQ(angles.size(), 5u) << f;
            const int sweep = angles[2] - base;
            seen.emplace_back(f, sweep);
            EXPECT_EQ(angles, (std::vector<int>{base + sweep - 512, base + sweep - 256, base + sweep,
                                                base + sweep + 256, base + sweep + 512}));
        }
        EXPECT_EQ(seen, fans);
        EXPECT_EQ(CountOf<CCannonEmitter>(), 0);
        EXPECT_EQ(CountOf<CAttackEndTimer>(), variant == 0 ? 1 : 0);
    }
}

// The ring's slots move to their places over as many steps as the field gives, however many; 0 or below
// lands them at once.
TEST_F(Vt050Test, TheRingsSlotsMoveOverTheirLoadedSteps) {
    for (const auto& [move, steps] : {std::pair{3000, 3000}, std::pair{0, 1}, std::pair{-7, 1}}) {
        SCOPED_TRACE(move);
        UseParams({{P_A0_MOVE, move}});
        EXPECT_EQ(P()[P_A0_MOVE], move);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        MinionAt(0, 100, 400);
        CAttack0 attack(*boss, AttackRows()[0]);
        CLinearStep slot = attack.m_steps[0];
        int last = slot.GetValue();
        int landed = 0;
        for (int k = 1; k <= 5000; ++k) {
            slot.Step();
            if (slot.GetValue() != last) {
                landed = k;
                last = slot.GetValue();
            }
        }
        EXPECT_EQ(landed, steps);
        m_list.Clear();
    }
}

} // namespace
