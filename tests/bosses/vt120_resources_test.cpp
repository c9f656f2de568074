// vt120 on the forged data directory: every pixel mask has a shape, the tank fights on its stages and its
// mission for a while without a logged error (each attack forced once), and it leaves at the clear and
// commits what was survived. On the forged art and block: the barrels' size while the boss is shrunk, and the
// missile attack from its launch to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt120.h"
#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "runtime/trig.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt120.h"
#include "tools/forge/unit_art.h"

namespace {

CBossFrame* LiveBoss() {
    return vt120::mBoss;
}
const testing_support::UnitUnderTest kVt120{
    vt120::Load, vt120::Release, vt120::CreateBoss, &vt120::mUnit, LiveBoss, vt120::UNIT_ROW, 12};

class Vt120Forged : public testing_support::UnitForgedFightTest {
protected:
    Vt120Forged() : UnitForgedFightTest(kVt120) {}
};

TEST_F(Vt120Forged, EveryPixelMaskIsFilledAndTheTreadAndMaskCellsLieWhereTheTableSays) {
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        vlt::mMission.Load(12);
        vlt::mStageId = 12;
        vlt::mDifficulty = difficulty;
        vt120::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        // Every pixel mask has its centre bits set.
        for (const SpriteSet* masks :
             {vt120::mShotAMasks.get(), vt120::mShotBMasks.get(), vt120::mShellMasks.get()}) {
            for (int i = 0; i < masks->Count(); ++i) {
                ASSERT_NE((*masks->Mask(i))[16] & 0x00018000u, 0u) << i;
            }
        }
        // The second tread's cells follow the first tread's twelve in the same grid.
        EXPECT_EQ(vt120::mTreadSpritesB->Cell(0).left, 320);
        EXPECT_EQ(vt120::mTreadSpritesB->Cell(4).top, 192);
        // The mask sets: every cell on one rectangle, or in steps of 64 inside the shells' cells.
        EXPECT_EQ(vt120::mShotAMasks->Cell(31).left, 0);
        EXPECT_EQ(vt120::mShellMasks->Cell(11).left, 80);
        EXPECT_EQ(vt120::mShellMasks->Cell(11).top, 80);
        vt120::Release();
    }
}

// Every attack forced once on stage 13's NORMAL block, then free play on each difficulty's stage and in
// the mission: no logged error, and each forced attack earns its bit.
TEST_F(Vt120Forged, FightsEveryAttackAndEveryBlockWithoutALoggedError) {
    ForceEveryAttack(13, {1u, 2u, 4u, 8u, 16u});
    FreePlay(12, DIFFICULTY_EASY, 600);
    FreePlay(16, DIFFICULTY_HARD, 600);
    FreePlay(39, 0, 600);
}

TEST_F(Vt120Forged, TheBossLeavesAtTheClearAndReleaseCommitsTheUnitsGroup) {
    ExpectClearCommits(3, 0x1Fu, 8);
}

// Tasks of class T in the list, on every layer, in the list's order.
template <class T> std::vector<T*> TasksOf(TaskList& list) {
    std::vector<T*> found;
    for (uint32_t layer = 0; layer < list.GetLayerCount(); ++layer) {
        for (list.Begin(layer); !list.IsEnd(); list.Next()) {
            if (auto* task = dynamic_cast<T*>(list.GetCurrent())) {
                found.push_back(task);
            }
        }
    }
    return found;
}

// The first and last x of colour on row y of the screen (-1, -1 when there is none).
std::pair<int, int> RunOf(const CSurface& screen, int y, uint8_t colour) {
    std::pair<int, int> run{-1, -1};
    for (int x = 0; x < 640; ++x) {
        if (screen.Row(y)[x] == colour) {
            run.first = run.first < 0 ? x : run.first;
            run.second = x;
        }
    }
    return run;
}

// The forged tank facing right at (320, 240), drawn once at each scale on a blank screen. The forged art:
// barrels 16 to 80 pixels ahead of the centre, 24 either side of it, their middle stripe in one colour; a
// hull 104 long and 88 wide; the first tread's band 52 to 76 pixels to the left of the heading (above it
// here). Treads and turret shrink with the boss; the barrels keep their length and their place.
TEST_F(Vt120Forged, TheBarrelsKeepTheirFullSizeWhileTheTreadsAndTheTurretShrink) {
    constexpr uint8_t kBackground = 1;
    const uint8_t barrelStripe = forge::UnitTone(2, 3), hullEdge = forge::UnitTone(0, 4);
    const uint8_t treadBand = forge::UnitTone(1, 4);
    const struct {
        int32_t scale;
        std::pair<int, int> barrel; // the stripe on the rows 24 above and below the centre
        int hullRight;              // the hull's front edge on the centre row
        int treadTop;               // the first tread's outer edge in the centre column
    } cases[] = {
        {0x10000, {373, 400}, 372, 164}, // at full size the hull hides the barrels' first 36 pixels
        {0x8000, {337, 400}, 346, 202},  // at half size all 64 pixels of each barrel show, out to 80 ahead
    };
    StartStage(12, DIFFICULTY_NORMAL);
    auto* boss = static_cast<vt120::CBoss*>(StartBoss());
    ASSERT_NE(boss, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Attacking, so that nothing moves the boss, its scale or its turret.
        boss->m_state = BS_ATTACK;
        boss->m_timer = 10000;
        boss->m_angle = boss->m_targetAngle = boss->m_aimAngle = 0;
        boss->m_x = 320 << 16;
        boss->m_y = 240 << 16;
        boss->m_scale = c.scale;
        for (int y = 0; y < 480; ++y) {
            std::fill_n(Back().Row(y), 640, kBackground);
        }
        Play(1);
        EXPECT_EQ(RunOf(Back(), 240 - 24, barrelStripe), c.barrel);
        EXPECT_EQ(RunOf(Back(), 240 + 24, barrelStripe), c.barrel);
        EXPECT_EQ(RunOf(Back(), 240, hullEdge).second, c.hullRight);
        int top = 0;
        while (top < 240 && Back().Row(top)[320] != treadBand) {
            ++top;
        }
        EXPECT_EQ(top, c.treadTop);
    }
    list.Clear();
    vt120::Release();
}

// The missile attack forced on stage 12's NORMAL block: after its 30-frame wait the tank drives on, and on
// its 80th, 130th and 180th updates (every 50 frames of the 180 it fires) each muzzle of that frame's
// pose (76 ahead, 24 to either side) launches three missiles, 512, 1024 and 1536 steps off the heading to
// its own side, at 2 pixels a frame. Each flies its 160-pixel range in 80 updates, puffing smoke where it
// stands on every fourth from its first, and bursts into a blast there; one that leaves -40..679 x
// -40..519 first ends silently. On its 271st update the tank stops and the end timer of 90 frames earns
// bit 8.
TEST_F(Vt120Forged, MissilesLeaveBothMuzzlesOfTheirFrameFlyTheirRangeAndBurstOrLeaveSilently) {
    SeedRandom1(4242);
    SeedRandom2(0);
    StartStage(12, DIFFICULTY_NORMAL);
    const std::vector<int32_t> block = vt120::mUnit.mParamStore;
    const std::vector<std::pair<int, int32_t>> forged = {
        {vt120::P_A8_WAIT, 30},
        {vt120::P_A8_FIRING, 180},
        {vt120::P_A8_LENGTH, 240},
        {vt120::P_A8_MISSILE_PERIOD, 50},
        {vt120::P_A8_END_TIMER, 90},
        {vt120::P_MISSILE_SPEED, 2 << 16},
        {vt120::P_MISSILE_RANGE, 160 << 16},
        {vt120::P_SMOKE_PERIOD, 4},
        {vt120::P_MUZZLE_FORWARD, 76},
        {vt120::P_MUZZLE_SIDE_A, 24},
        {vt120::P_MUZZLE_SIDE_B, -24},
    };
    for (const auto& [field, value] : forged) {
        ASSERT_EQ(block[static_cast<size_t>(field)], value) << "the forged block changed: field " << field;
    }
    auto* boss = static_cast<vt120::CBoss*>(StartBoss());
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 2000 && !Wandering(&boss->m_state); ++f) {
        Play(1);
    }
    ASSERT_TRUE(Wandering(&boss->m_state));
    vt120::mUnit.mParamStore[0] = static_cast<int32_t>(vt120::ATTACK_MISSILES);
    // Near the top, facing right: the fans that leave upward go out of the box before their range.
    boss->m_x = 200 << 16;
    boss->m_y = 80 << 16;
    boss->m_angle = boss->m_targetAngle = 0;
    boss->m_state = BS_WINDUP;
    boss->m_timer = 1;
    for (int f = 0; f < 40 && TasksOf<vt120::CAttack8>(list).empty(); ++f) {
        Play(1);
    }
    ASSERT_EQ(TasksOf<vt120::CAttack8>(list).size(), 1u);

    struct Missile {
        vt120::CAttack8Missile* task;
        int32_t x0, y0, vx, vy;
        int launched; // the attack update that launched it
        int ends;     // updates of its own until it ends
        bool bursts;
    };
    auto along = [](int angle, int32_t d) { return static_cast<int32_t>(int64_t{CosFx(angle)} * d); };
    auto across = [](int angle, int32_t d) { return static_cast<int32_t>(int64_t{SinFx(angle)} * d); };
    auto outside = [](int32_t x, int32_t y) {
        return (x >> 16) < -40 || (x >> 16) > 679 || (y >> 16) < -40 || (y >> 16) > 519;
    };
    std::vector<Missile> flying;
    std::vector<int> fans;
    int bursts = 0, silent = 0, stopped = -1, earned = -1;
    std::vector<int32_t> fanX;
    for (int k = 1; k <= 400 && earned < 0; ++k) {
        // What the attack reads in its update, which comes before the boss's.
        const int32_t bx = vlt::mBossX, by = vlt::mBossY;
        const int a = boss->m_angle;
        Play(1);
        if (k > 30 && k <= 270) {
            ASSERT_NE(boss->m_state & BS_MOVE, 0u) << k; // the tank drives on
        }
        if (stopped < 0 && (boss->m_state & BS_MOVE) == 0 && k > 30) {
            stopped = k;
            EXPECT_TRUE(TasksOf<vt120::CAttack8>(list).empty());
        }
        if (earned < 0 && (vt120::mAttackBits & vt120::ATTACK_MISSILES) != 0) {
            earned = k;
        }
        // Where every missile in flight must be, and what the ones that ended left.
        std::vector<std::pair<int32_t, int32_t>> smoke, blasts;
        std::vector<vt120::CAttack8Missile*> live = TasksOf<vt120::CAttack8Missile>(list);
        for (auto it = flying.begin(); it != flying.end();) {
            const int n = k - it->launched;
            const int32_t x = it->x0 + n * it->vx, y = it->y0 + n * it->vy;
            const bool present = std::find(live.begin(), live.end(), it->task) != live.end();
            if (n < it->ends) {
                ASSERT_TRUE(present) << "launched " << it->launched << ", update " << n;
                EXPECT_EQ(it->task->m_x, x);
                EXPECT_EQ(it->task->m_y, y);
                if ((n - 1) % 4 == 0) {
                    smoke.emplace_back(x, y);
                }
                ++it;
                continue;
            }
            ASSERT_FALSE(present && it->task->m_distance != 0)
                << "launched " << it->launched << " outlived " << n;
            if (it->bursts) {
                blasts.emplace_back(x, y);
            }
            it = flying.erase(it);
        }
        std::vector<std::pair<int32_t, int32_t>> newSmoke, newBlasts;
        for (const auto* puff : TasksOf<vt120::CAttack8Smoke>(list)) {
            if (puff->m_age == 0) {
                newSmoke.emplace_back(puff->m_x, puff->m_y);
            }
        }
        for (const auto* blast : TasksOf<vt120::CAttack8Blast>(list)) {
            if (blast->m_count == 0) {
                newBlasts.emplace_back(blast->m_x, blast->m_y);
            }
        }
        std::sort(smoke.begin(), smoke.end());
        std::sort(newSmoke.begin(), newSmoke.end());
        std::sort(blasts.begin(), blasts.end());
        std::sort(newBlasts.begin(), newBlasts.end());
        EXPECT_EQ(newSmoke, smoke) << k;
        EXPECT_EQ(newBlasts, blasts) << k;
        // The missiles launched in this update: their muzzle, heading and speed.
        std::vector<vt120::CAttack8Missile*> launched;
        for (auto* missile : live) {
            if (missile->m_distance == 0) {
                launched.push_back(missile);
            }
        }
        if (launched.empty()) {
            continue;
        }
        fans.push_back(k);
        fanX.push_back(bx);
        ASSERT_EQ(launched.size(), 6u) << k;
        for (int i = 0; i < 6; ++i) {
            const int side = i < 3 ? 24 : -24, sign = i < 3 ? -1 : 1;
            const int heading = WrapAngle(a + sign * 512 * (i % 3 + 1));
            const int32_t x0 = bx + along(a, 76) - across(a, side), y0 = by + across(a, 76) + along(a, side);
            vt120::CAttack8Missile* m = launched[static_cast<size_t>(i)];
            SCOPED_TRACE(i);
            EXPECT_EQ(m->m_x, x0);
            EXPECT_EQ(m->m_y, y0);
            EXPECT_EQ(m->m_angle, heading);
            const int32_t vx = along(heading, 2), vy = across(heading, 2);
            EXPECT_EQ(m->m_vx, vx);
            EXPECT_EQ(m->m_vy, vy);
            Missile tracked{m, x0, y0, vx, vy, k, 80, true};
            for (int n = 1; n <= 80; ++n) {
                if (outside(x0 + n * vx, y0 + n * vy)) {
                    tracked.ends = n;
                    tracked.bursts = false;
                    break;
                }
            }
            (tracked.bursts ? bursts : silent) += 1;
            flying.push_back(tracked);
        }
    }
    EXPECT_EQ(fans, (std::vector<int>{80, 130, 180}));
    ASSERT_EQ(fanX.size(), 3u);
    EXPECT_NE(fanX[0], fanX[1]); // each fan from where the tank is then
    EXPECT_TRUE(flying.empty());
    EXPECT_GT(bursts, 0);
    EXPECT_GT(silent, 0);
    EXPECT_EQ(stopped, 271);
    EXPECT_EQ(earned, 271 + 90);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    list.Clear();
    vt120::Release();
}

} // namespace
