// The values of the fields every unit shares that mean something beyond their number load as they are and
// play as they mean: an idle limit of 0 or below never readies the boss by idling, and a mask is read bit
// by bit, so that a bit which names no attack starts nothing (and a mask of only such bits leaves the boss
// attacking until the ceiling), while -1 names every attack. Each unit on its forged stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"
#include "runtime/random.h"
#include "tests/support/game_data.h"
#include "tests/support/roster_fight.h"
#include "tests/support/unit_roster.h"

namespace {

using testing_support::kRoster;
using testing_support::kRowVt150;

// The tasks of the list by their type, counted.
using Census = std::map<std::string, int>;

class UnitMeaningfulValues : public testing_support::RosterFightTest,
                             public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterRow(testing_support::GameDataDir(), GetParam());
        renderer.SetPainting(false); // nothing here reads a pixel
        ASSERT_NO_FATAL_FAILURE(OpenStageField());
        LoadUnit();
        m_loaded = true;
        m_forged = Unit().unit->mParamStore;
    }
    void TearDown() override {
        if (m_loaded) {
            EndFight();
        }
        RosterFightTest::TearDown();
    }

    // The block taken as the unit's parameters, with the streams seeded alike for every fight. The load
    // must keep every value of it.
    void Adopt(const std::vector<int32_t>& block) {
        const ParamSpec& spec = Unit().params();
        std::vector<int32_t> checked = block;
        ValidateParams(spec, checked.data(), Unit().name);
        EXPECT_EQ(checked, block) << "the load changed a value";
        ReadyFight();
        SeedRandom1(4242);
        SeedRandom2(0);
        AdoptParams(*Unit().unit, spec, block.data(), static_cast<uint32_t>(block.size() * 4), Unit().name);
        log.clear();
    }
    CBossFrame* MakeBoss() {
        Unit().createBoss(&list);
        list.Flush();
        return testing_support::LiveBossOf(list, *Unit().unit);
    }
    Census TakeCensus() {
        Census census;
        for (int layer = 0; layer <= TASK_LAYER_LIMIT; ++layer) {
            for (list.Begin(static_cast<uint32_t>(layer)); !list.IsEnd(); list.Next()) {
                const CTask& task = *list.GetCurrent();
                ++census[typeid(task).name()];
            }
        }
        return census;
    }
    // The tasks after that were not before, counted.
    static int Added(const Census& before, const Census& after) {
        int added = 0;
        for (const auto& [name, count] : after) {
            const auto was = before.find(name);
            added += std::max(0, count - (was == before.end() ? 0 : was->second));
        }
        return added;
    }

    bool m_loaded = false;
    std::vector<int32_t> m_forged;
};

// The boss never leaves a state by its timer here (it is held), so only the idle count can ready it. A
// limit the data gives is met on the frame the count reaches it; one of 0 or below is never met.
TEST_P(UnitMeaningfulValues, AnIdleLimitOfZeroOrBelowNeverReadiesTheBoss) {
    CBossFrame* probe = MakeBoss();
    ASSERT_NE(probe, nullptr);
    const int field = probe->Params().mIdleLimitParam;
    ClearFight();
    ASSERT_GE(field, 0);
    constexpr int kFrames = 3000;
    struct Row {
        int32_t limit;
        bool readies;
        int32_t idle = 0; // the count the boss starts from
    };
    // The last row's count has run for years: it stops at its top and never comes round to the limit.
    for (const Row& row : {Row{0, false}, Row{-1, false}, Row{INT32_MIN, false}, Row{1500, true},
                           Row{INT32_MIN, false, INT32_MAX - 2}}) {
        SCOPED_TRACE("idle limit " + std::to_string(row.limit) + " from " + std::to_string(row.idle));
        std::vector<int32_t> block = m_forged;
        block[static_cast<size_t>(field)] = row.limit;
        Adopt(block);
        CBossFrame* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_idle = row.idle;
        int readyAt = -1;
        for (int f = 1; f <= kFrames && readyAt < 0; ++f) {
            boss->m_timer = std::max(boss->m_timer, 2);
            PlayFrame();
            if (boss->m_state == BS_WINDUP || (boss->m_state & BS_ATTACKING) != 0) {
                readyAt = f;
            }
        }
        if (row.readies && std::string(Unit().name) == "vt020") {
            // Its count stands still while its arm swings, so its boss is ready somewhat later.
            EXPECT_GE(readyAt, row.limit);
        } else if (row.readies) {
            EXPECT_EQ(readyAt, row.limit);
        } else {
            EXPECT_EQ(readyAt, -1) << "the boss was readied by idling";
        }
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        ClearFight();
    }
}

// A mask and what it must start: the same tasks as another mask, or (without one) only the given number of
// new tasks; then, when the attack cannot end, the ceiling ends it. The forcing fields of the unit (vt150:
// the guns of its arms and its own attacks; every other unit: its mask) hold the values given.
struct MaskRow {
    std::string what;
    std::array<int32_t, 3> mask;
    bool compared = false;
    std::array<int32_t, 3> sameAs = {};
    int added = -1; // the tasks the start adds, when not compared (-1: not counted)
    bool toTheCeiling = false;
};

std::vector<MaskRow> MaskRows(int row, uint32_t allBits) {
    if (row == kRowVt150) {
        // 0x100 names no gun: that arm's busy bit never clears, so the attack waits for the ceiling. An
        // arm's -1 is all eight guns; the own mask's 8 the four fliers that come without a sound.
        return {
            {"an arm without a gun", {0x100, 0x01, -1}, false, {}, 1, true},
            {"no gun on either arm", {0x100, 0x100, -1}, false, {}, 0, true},
            {"all eight guns on arm 0", {-1, 0x100, -1}, false, {}, 8, true},
            {"the four silent fliers", {0x100, 0x100, 8}, false, {}, 4, true},
            {"a gun bit beside a bit of no gun", {0x101, 0x02, -1}, true, {0x01, 0x02, -1}},
            {"an arm's -1 is its eight bits", {-1, -1, -1}, true, {0xFF, 0xFF, -1}},
        };
    }
    const auto first = static_cast<int32_t>(allBits & (~allBits + 1)); // the lowest attack bit
    uint32_t unused = 1;
    while (allBits & unused) {
        unused <<= 1;
    }
    return {
        {"an attack bit beside a bit of no attack", {first | static_cast<int32_t>(unused)}, true, {first}},
        {"-1 is every attack", {-1}, true, {static_cast<int32_t>(allBits)}},
        {"only bits of no attack", {static_cast<int32_t>(~allBits)}, false, {}, 0, true},
        {"the highest bit alone", {INT32_MIN}, false, {}, 0, true},
    };
}

TEST_P(UnitMeaningfulValues, AMaskStartsTheAttacksItsBitsName) {
    const std::vector<uint32_t> bits = AttackBits();
    ASSERT_FALSE(bits.empty());
    uint32_t allBits = 0;
    for (uint32_t bit : bits) {
        allBits |= bit;
    }
    const int forcing = testing_support::ForcingFieldCount(m_row);
    // The tasks before and after the attack starts, for the mask in the forcing fields; the boss is left
    // attacking.
    auto start = [&](const std::array<int32_t, 3>& mask, Census* before, Census* after) -> CBossFrame* {
        std::vector<int32_t> block = m_forged;
        std::copy_n(mask.begin(), forcing, block.begin());
        Adopt(block);
        CBossFrame* boss = StartBossWindingUp(0, true);
        if (!boss) {
            ADD_FAILURE() << "no boss";
            return nullptr;
        }
        for (int f = 0; f < 4; ++f) {
            *before = TakeCensus();
            PlayFrame();
            if (boss->m_state & BS_ATTACKING) {
                *after = TakeCensus();
                return boss;
            }
        }
        ADD_FAILURE() << "the wind-up did not end";
        return nullptr;
    };
    for (const MaskRow& row : MaskRows(m_row, allBits)) {
        SCOPED_TRACE(row.what);
        Census before, after;
        if (row.compared) {
            Census expectBefore, expectAfter;
            ASSERT_NE(start(row.sameAs, &expectBefore, &expectAfter), nullptr);
            ClearFight();
            ASSERT_NE(start(row.mask, &before, &after), nullptr);
            EXPECT_EQ(after, expectAfter);
            EXPECT_GT(Added(before, after), 0) << "nothing started";
            ClearFight();
            continue;
        }
        const uint32_t ceilingEnds = BossCeilingEnds();
        CBossFrame* boss = start(row.mask, &before, &after);
        ASSERT_NE(boss, nullptr);
        if (row.added >= 0) {
            EXPECT_EQ(Added(before, after), row.added);
        }
        if (row.toTheCeiling) {
            int freeAt = -1;
            for (int f = 1; f <= kCeilingBudget && freeAt < 0; ++f) {
                PlayFrame();
                if ((boss->m_state & BS_ATTACKING) == 0) {
                    freeAt = f;
                }
            }
            EXPECT_GE(freeAt, BOSS_ATTACK_CEILING - 1) << "the attack ended before the ceiling";
            EXPECT_EQ(BossCeilingEnds() - ceilingEnds, 1u) << "the ceiling did not end the attack";
        }
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        ClearFight();
    }
}

std::vector<int> EveryRow() {
    std::vector<int> rows;
    for (int row = 0; row < BOSS_UNIT_COUNT; ++row) {
        rows.push_back(row);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, UnitMeaningfulValues, ::testing::ValuesIn(EveryRow()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kRoster[info.param].name);
                         });

} // namespace
