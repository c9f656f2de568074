// Boss-frame tests: a field of enemy area built by the test itself, a task list published as
// vlt::mTaskList, the play globals of a running stage, and a test unit whose boss has no art.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bosses/attack.h"
#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"
#include "play/bomb_shock.h"
#include "play/boss_wander.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/task_list.h"
#include "runtime/trig.h"

namespace testing_support {

// A 640x480 field of enemy area with its guard band, freed with the test.
class TestField {
public:
    TestField() { BuildPixelStateFrom(nullptr); }
    ~TestField() { FreeField(); }
    TestField(const TestField&) = delete;
    TestField& operator=(const TestField&) = delete;

    // Territory: no enemy inside the rectangle, PS_EDGE on its outline.
    void Claim(int left, int top, int right, int bottom) { ClaimRect(RECT{left, top, right, bottom}); }
};

// A mission whose script the test drives.
class StubMission : public BossMissionLink {
public:
    bool IsActive() override { return active; }
    uint32_t StepEvent(uint32_t state) override {
        ++steps;
        return state;
    }
    bool TakeAttackEvent(BossMotion* motion) override {
        if (!attackDue) {
            return false;
        }
        attackDue = false;
        motion->m_state = BS_MOVE;
        motion->m_timer = 0;
        return true;
    }
    const int32_t* TakeAttackList() override {
        ++listAsked;
        const int32_t* l = list;
        list = nullptr;
        return l;
    }

    bool active = false;
    bool attackDue = false;
    const int32_t* list = nullptr;
    int steps = 0;
    int listAsked = 0;
};

// The attacks of layer 0 by their place in Attacks (a unit's CAttack0, CAttack1, ...).
template <class... Attacks> std::set<int> AttacksIn(TaskList& list) {
    std::set<int> seen;
    for (list.Begin(ATTACK_LAYER); !list.IsEnd(); list.Next()) {
        CTask* t = list.GetCurrent();
        int k = 0;
        ((dynamic_cast<Attacks*>(t) ? (seen.insert(k), ++k) : ++k), ...);
    }
    return seen;
}

// Adopts values with some fields changed as the unit's parameter block.
inline void AdoptChangedParams(BossUnitState& unit, const ParamSpec& spec, std::vector<int32_t> values,
                               std::initializer_list<std::pair<int, int32_t>> changes, const char* name) {
    for (const auto& [index, value] : changes) {
        values[static_cast<size_t>(index)] = value;
    }
    AdoptParams(unit, spec, values.data(), static_cast<uint32_t>(values.size() * 4), name);
}

// The mask bits of the attacks layer 0 holds, in the list's order.
inline std::vector<uint32_t> AttackOrder(TaskList& list) {
    std::vector<uint32_t> order;
    for (list.Begin(ATTACK_LAYER); !list.IsEnd(); list.Next()) {
        if (auto* attack = dynamic_cast<CAttackBase*>(list.GetCurrent())) {
            order.push_back(attack->Row().mBit);
        }
    }
    return order;
}

// The play state of a running stage, restored afterwards.
class BossTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_list.Create(256, 16, 32);
        m_savedList = vlt::mTaskList;
        vlt::mTaskList = &m_list;
        vlt::mStageClear = 0;
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mEraseState = 0;
        vlt::mBossX = 320 << 16;
        vlt::mBossY = 240 << 16;
        SeedRandom1(12345);
        SetBossMissionLink(&mission);
    }
    void TearDown() override {
        m_list.Clear();
        vlt::mTaskList = m_savedList;
        SetBossMissionLink(nullptr);
        vlt::mStageClear = 0;
        vlt::mEraseState = 0;
    }

    // A unit of gaBossUnit row `row` at the start of stage stageId of a normal game, its bits cleared, the
    // marker at the right of the field's middle row.
    void EnterUnit(BossUnitState& unit, int row, int stageId) {
        vlt::mStageId = stageId;
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 240;
        vlt::mGameKind = GK_NORMAL;
        unit.mAttackBits = 0;
        unit.mAttackMissed = 0;
        unit.mRow = row;
    }

    // A new boss of class Boss (with its minions) in the list, flushed; null when the list refused it.
    template <class Boss> Boss* AddUnitBoss() {
        auto* boss = static_cast<Boss*>(AddBoss(&m_list, new Boss));
        m_list.Flush();
        return boss;
    }
    // The unit's parameters freed with the list's tasks.
    void LeaveUnit(BossUnitState& unit) {
        m_list.Clear();
        FreeUnitParams(unit);
    }

    // Frames from an attack's start until bits holds bit, or -1 when the boss's attack ends without it
    // (-4 when neither comes in limit frames); spoil is called before every frame with its number from 1.
    int PlayToCredit(CBossFrame& boss, const uint32_t& bits, uint32_t bit,
                     const std::function<void(int)>& spoil, int limit = 3000) {
        for (int n = 1; n < limit; ++n) {
            if (spoil) {
                spoil(n);
            }
            Frame();
            if (bits & bit) {
                return n;
            }
            if ((boss.m_state & BS_ATTACKING) == 0) {
                return -1;
            }
        }
        return -4;
    }

    // One frame of play as the play scene runs it.
    void Frame() {
        m_list.UpdateAll();
        m_list.DrawAll();
        m_list.Flush();
    }

    // Tasks of class T in the list, on every layer.
    template <class T> int CountOf() {
        int n = 0;
        for (uint32_t layer = 0; layer < m_list.GetLayerCount(); ++layer) {
            for (m_list.Begin(layer); !m_list.IsEnd(); m_list.Next()) {
                n += dynamic_cast<T*>(m_list.GetCurrent()) != nullptr;
            }
        }
        return n;
    }

    // Runs frames until pred holds (at most limit); the frames run or -1.
    template <class Pred> int Until(Pred pred, int limit = 2000) {
        for (int f = 0; f < limit; ++f) {
            if (pred()) {
                return f;
            }
            Frame();
        }
        return -1;
    }

    // A set of count cells without art, with a hit rectangle of half side h about the hot spot.
    static std::unique_ptr<SpriteSet> HitSet(int count, int h) {
        auto set = std::make_unique<SpriteSet>(nullptr, count, 0);
        set->SetHitRect(-h, -h, 2 * h, 2 * h);
        return set;
    }

    // A unit's parameter column with some fields changed, adopted as its block.
    static void UseColumn(BossUnitState& unit, const ParamSpec& spec, std::vector<int32_t> values,
                          std::initializer_list<std::pair<int, int32_t>> changes, const char* name) {
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(unit, spec, values.data(), static_cast<uint32_t>(values.size() * 4), name);
    }

    TaskList m_list;
    StubMission mission;

private:
    TaskList* m_savedList = nullptr;
};

} // namespace testing_support
