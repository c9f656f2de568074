// Any boss unit on its first plain forged stage through the gaBossUnit row alone, for the checks that run
// over every unit: the unit loaded for NORMAL, its boss made, and each of its attacks forced in turn from a
// wandering boss.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_state.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "tests/support/capture_rig.h"
#include "tests/support/unit_roster.h"
#include "tests/support/unit_stage.h"

namespace testing_support {

// A unit by its gaBossUnit row, named for the test's name.
struct UnitRowCase {
    const char* name;
    int row;
};

inline constexpr UnitRowCase kEveryUnit[BOSS_UNIT_COUNT] = {
    {"vt010", 0},  {"vt020", 1},  {"vt030", 2},  {"vt040", 3},  {"vt050", 4},  {"vt060", 5},
    {"vt070", 6},  {"vt080", 7},  {"vt090", 8},  {"vt100", 9},  {"vt110", 10}, {"vt120", 11},
    {"vt130", 12}, {"vt140", 13}, {"vt150", 14}, {"vt10b", 15},
};

inline std::string UnitCaseName(const ::testing::TestParamInfo<UnitRowCase>& info) {
    return info.param.name;
}

// The first stage (not a mission) that the unit of row serves; -1 when there is none.
inline int FirstPlainStage(int row) {
    for (int id = 0; id < FIRST_MISSION_ID; ++id) {
        if (gaStageTable[id].mBossUnit == row) {
            return id;
        }
    }
    return -1;
}

class UnitForcedRunTest : public UnitStageTest, public ::testing::WithParamInterface<UnitRowCase> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        m_row = GetParam().row;
        m_stage = FirstPlainStage(m_row);
        ASSERT_GE(m_stage, 0);
        EnterForgedStage(m_stage, 4242);
    }
    void TearDown() override {
        StopUnit();
        vlt::mMission.Load(m_stage); // not a mission: the mission state back to plain stages
        UnitStageTest::TearDown();
    }

    // The stage's field (by default the unit's first stage) with the marker on a start territory (by default
    // a square in the middle of the bottom), the unit loaded and its boss made; the boss, or null.
    CBossFrame* StartUnit(int stageId = -1, const RECT& start = {296, 400, 344, 440}) {
        StopUnit();
        rig.reset(); // an old rig frees its field
        rig = std::make_unique<CaptureRig>();
        const int id = stageId < 0 ? m_stage : stageId;
        vlt::mMission.Load(id);
        vlt::mStageId = id;
        const StageRecord& stage = gaStageTable[id];
        if (!BuildPixelState(stage.mFieldMap, ARC_PORTRAIT) || !LoadPortBits(stage.mPicture, ARC_PORTRAIT)) {
            return nullptr;
        }
        ComposeField();
        rig->Begin(start);
        vlt::mTimeFrames = vlt::mTimeLimit;
        vlt::mBossX = 400 << 16;
        vlt::mBossY = 180 << 16;
        gaBossUnit[m_row].Load();
        m_loaded = true;
        gaBossUnit[m_row].CreateBoss(&list);
        list.Flush();
        m_boss = FindBoss();
        return m_boss;
    }

    // Everything in the list gone and the unit released.
    void StopUnit() {
        list.Clear();
        m_boss = nullptr;
        if (m_loaded) {
            gaBossUnit[m_row].Release();
            m_loaded = false;
        }
    }

    // The live boss in the list, or null.
    CBossFrame* FindBoss() {
        for (uint32_t layer = 0; layer < list.GetLayerCount(); ++layer) {
            for (list.Begin(layer); !list.IsEnd(); list.Next()) {
                if (auto* boss = dynamic_cast<CBossFrame*>(list.GetCurrent())) {
                    return boss;
                }
            }
        }
        return nullptr;
    }

    // What the unit's forcing takes, one attack at a time: the mask bits of its attack rows; for vt150
    // the gun kinds of both arms (bits 0..7) and then its own attacks (bits 8..10, with the arms' first
    // kind).
    std::vector<uint32_t> AttacksToForce() const {
        std::vector<uint32_t> bits;
        if (m_row == kRowVt150) {
            for (uint32_t b = 1; b <= kVt150ForcedBits; b <<= 1) {
                bits.push_back(b);
            }
            return bits;
        }
        const BossFrameParams& p = m_boss->Params();
        for (int i = 0; i < p.mAttackRowCount; ++i) {
            const uint32_t bit = p.mAttacks[i].mBit;
            if (bit != 0 && std::find(bits.begin(), bits.end(), bit) == bits.end()) {
                bits.push_back(bit);
            }
        }
        return bits;
    }

    // The forcing of one attack into the parameter block (0 for the unit's own choice again).
    void SetForcedAttack(uint32_t bit) { WriteForcedAttacks(m_row, m_boss->Unit().mParamStore, bit); }

    // Waits (frame by frame through step) for the boss to wander, then makes it start the forced attack
    // on the next decision. False when the boss never wandered.
    template <class Step> bool ForceAttack(uint32_t bit, Step step) {
        for (int f = 0; f < 3000 && (m_boss->m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
            step();
        }
        if ((m_boss->m_state & ~BS_WAIT_TURN) != BS_MOVE) {
            return false;
        }
        SetForcedAttack(bit);
        m_boss->m_state = BS_WINDUP;
        m_boss->m_timer = 1;
        return true;
    }

    // Frames through step until the forced attack has started and ended, at most limit; the frames it ran,
    // or -1 when it did not end.
    template <class Step> int RunAttack(int limit, Step step) {
        bool started = false;
        for (int f = 1; f <= limit; ++f) {
            step();
            const bool attacking = (m_boss->m_state & BS_ATTACKING) != 0;
            started = started || attacking;
            if (started && !attacking) {
                return f;
            }
        }
        return -1;
    }

    int m_row = 0;
    int m_stage = 0;
    bool m_loaded = false;
    CBossFrame* m_boss = nullptr;
};

} // namespace testing_support
