/*
 * Exercises the bookkeeping boss units share: when an attack counts as missed, when and where its
 * bits are recorded, what ending an attack writes, and how a parameter block is adopted. The rules
 * read and write global state in vlt, so the fixture first sets values under which an attack is
 * recorded, and the table tests then vary them case by case. Logged errors are gathered in a
 * vector, which the parameter tests read to tell a silent adoption from a corrected or refused
 * one.
 */
#include "bosses/unit_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "platform/error_log.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "runtime/system_data.h"

namespace {

class UnitRules : public ::testing::Test {
protected:
    void SetUp() override {
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mGameKind = GK_NORMAL;
        vlt::mStageClear = 1;
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mEraseState = 0;
        vlt::mAttackBits = {};
        CErrorLog::SetEcho(false);
        // The listener captures this fixture, so it must be removed in TearDown before the fixture
        // is destroyed; otherwise a later log call would reach a dead object.
        CErrorLog::SetListener([this](const std::string& m) { log.push_back(m); });
    }
    void TearDown() override {
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(true);
        vlt::mStageClear = 0;
        vlt::mAttackBits = {};
    }
    std::vector<std::string> log;
};

TEST_F(UnitRules, MissRuleOnDeathOrErase) {
    struct Case {
        int32_t playFlags, erase;
        uint32_t missed;
    };
    // A miss needs either play flags of 0 or a nonzero erase state; 1 and 3 both count, so the
    // exact erase value does not matter.
    const Case cases[] = {
        {PF_PLAYING, 0, 0}, {0, 0, 1}, {PF_PLAYING, 1, 1}, {PF_PLAYING, 3, 1}, {PF_HITTABLE, 0, 0}};
    for (const Case& c : cases) {
        // Each case needs a new unit, because a miss set by one row would carry over into the
        // next.
        BossUnitState unit;
        vlt::mPlayFlags = c.playFlags;
        vlt::mEraseState = c.erase;
        ApplyMissRule(unit);
        EXPECT_EQ(unit.mAttackMissed, c.missed) << c.playFlags << "/" << c.erase;
        // The flag stays once set.
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mEraseState = 0;
        ApplyMissRule(unit);
        EXPECT_EQ(unit.mAttackMissed, c.missed);
    }
}

TEST_F(UnitRules, CommitOnlyAfterAClearedNormalOrScoreAttackStage) {
    struct Case {
        const char* name;
        int32_t kind;
        uint8_t attract, replay;
        int32_t clear;
        bool recorded;
    };
    // The attract row changes both kind and flag, while "demo flag alone" keeps the normal kind,
    // which proves the flag blocks recording by itself.
    const Case cases[] = {
        {"normal game", GK_NORMAL, 0, 0, 1, true},      {"score attack", GK_SCORE_ATTACK, 0, 0, 1, true},
        {"mission", GK_MISSION, 0, 0, 1, false},        {"attract demo", GK_ATTRACT, 1, 0, 1, false},
        {"browsing", GK_BROWSE, 0, 0, 1, false},        {"replay", GK_NORMAL, 0, 1, 1, false},
        {"demo flag alone", GK_NORMAL, 1, 0, 1, false}, {"not cleared", GK_NORMAL, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        vlt::mAttackBits = {};
        vlt::mGameKind = c.kind;
        vlt::mAttractMode = c.attract;
        vlt::mReplayPlayback = c.replay;
        vlt::mStageClear = c.clear;
        // Row 7 begins at bit 8 of word 2, so 0x5 is stored as 0x5 << 8 = 0x500.
        CommitAttackBits(7, 0x5);
        EXPECT_EQ(vlt::mAttackBits.mWord[2], c.recorded ? 0x500u : 0u) << c.name;
    }
}

TEST_F(UnitRules, CommitLandsInTheRowsGroupAndDropsBitsBeyondIt) {
    struct Case {
        int row;
        uint32_t bits;
        int word;
        uint32_t expected;
    };
    // Bits are cut to the width of the row's group, then shifted to its start. For row 9, 0x3FF
    // has ten bits but the group holds nine, leaving 0x1FF, and 0x1FF << 20 = 0x1FF00000.
    const Case cases[] = {
        {6, 0xFFFFFFFF, 2, 0xFF},  // vt070: word 2 bits 0-7
        {7, 0xFFFFFFFF, 2, 0xF00}, // vt080: bits 8-11
        {9, 0x3FF, 2, 0x1FF00000}, // vt100: bits 20-28
        {14, 0x1001, 4, 0x001},    // vt150: bits 0-11, bit 12 dropped
        {15, 0xFF, 4, 0x7F000},    // vt10b: bits 12-18
        {1, 0x3, 0, 0x300},        // vt020: word 0 bits 8-17
    };
    for (const Case& c : cases) {
        vlt::mAttackBits = {};
        CommitAttackBits(c.row, c.bits);
        EXPECT_EQ(vlt::mAttackBits.mWord[c.word], c.expected) << "row " << c.row;
        // The other four words are merged so that a bit spilling into a neighbouring group's word
        // fails the test.
        uint32_t others = 0;
        for (int w = 0; w < 5; ++w) {
            others |= w == c.word ? 0 : vlt::mAttackBits.mWord[w];
        }
        EXPECT_EQ(others, 0u);
    }
    // Bits are only added; a row outside the table records nothing.
    vlt::mAttackBits = {};
    vlt::mAttackBits.mWord[2] = 0x1;
    CommitAttackBits(6, 0x2);
    EXPECT_EQ(vlt::mAttackBits.mWord[2], 0x3u);
    CommitAttackBits(16, 0xFF);
    CommitAttackBits(-1, 0xFF);
    EXPECT_EQ(vlt::mAttackBits.mWord[2], 0x3u);
}

TEST_F(UnitRules, EndAttackWritesTheBossOnlyWhileItLives) {
    BossUnitState unit;
    // The starting 0x04 must survive: ending the attack adds 0x08 to it, giving 0x0C, rather than
    // overwriting the state.
    uint32_t bossState = 0x04;
    unit.mBossState = &bossState;
    EndAttack(unit, 2);
    EXPECT_EQ(bossState, 0x0Cu);
    EXPECT_EQ(unit.mAttackBits, 2u);
    unit.mBossState = nullptr;
    // With the miss flag set, the 4 passed next is not merged, so the unit's bits stay 2 instead
    // of becoming 6.
    unit.mAttackMissed = 1;
    EndAttack(unit, 4); // the boss is gone: nothing written, and a missed attack earns nothing
    EXPECT_EQ(unit.mAttackBits, 2u);
}

// Each row pairs a field index with a kind, and the count row adds an upper limit. Counts stay
// within 0 to that limit, periods and random bounds are at least 1, and layers stay within 0 to
// 15. Fields 0 and 5 have no rule and pass unchanged, even at -99.
const ParamRule kRules[] = {
    {1, PARAM_COUNT, 20},
    {2, PARAM_PERIOD},
    {3, PARAM_RANDOM},
    {4, PARAM_LAYER},
};
// Six fields, then the rules and their number; the 4 has to follow the length of kRules.
const ParamSpec kSpec{6, kRules, 4};

TEST_F(UnitRules, ParamsAreClampedToWhatTheReadersNeed) {
    struct Case {
        int index;
        int32_t value, expected;
    };
    const Case cases[] = {
        {1, -3, 0}, {1, 21, 20}, {1, 20, 20}, {1, 7, 7},   {2, 0, 1}, {2, -5, 1},    {2, 9, 9},
        {3, 0, 1},  {3, 1, 1},   {4, -1, 0},  {4, 16, 15}, {4, 8, 8}, {5, -99, -99}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        // The filler values satisfy every rule, so a log entry can only come from the field under
        // test.
        int32_t block[6] = {0, 5, 5, 5, 5, 5};
        block[c.index] = c.value;
        BossUnitState unit;
        log.clear();
        AdoptParams(unit, kSpec, block, sizeof block, "vt999");
        ASSERT_NE(unit.mParam, nullptr);
        EXPECT_EQ(unit.mParam[c.index], c.expected) << "field " << c.index << " = " << c.value;
        // A correction must be logged and an acceptable value must stay silent, including values
        // right on a limit such as 20 for the count.
        EXPECT_EQ(log.empty(), c.value == c.expected);
    }
}

TEST_F(UnitRules, AShortOrMissingBlockIsRefusedAndRunsOnValidZeros) {
    const int32_t block[5] = {3, 4, 5, 6, 7}; // one field short
    // The cast gives both list elements the same pointer type; a bare nullptr would stop the
    // loop's list from being deduced.
    for (const int32_t* b : {block, static_cast<const int32_t*>(nullptr)}) {
        BossUnitState unit;
        log.clear();
        AdoptParams(unit, kSpec, b, sizeof block, "vt999");
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.front().find("vt999::Load"), std::string::npos);
        ASSERT_EQ(unit.mParamStore.size(), 6u);
        // The refused block is replaced by zeros that still go through the rules, so the period
        // and random fields rise to 1 while the others stay 0.
        EXPECT_EQ(std::vector<int32_t>(unit.mParam, unit.mParam + 6),
                  (std::vector<int32_t>{0, 0, 1, 1, 0, 0}));
        EXPECT_EQ(UnitParam(unit, 6), 0); // beyond the block
        EXPECT_EQ(UnitParam(unit, -1), 0);
    }
}

} // namespace
