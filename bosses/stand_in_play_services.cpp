// Stand-ins for the services of play that the boss frame calls and whose own modules are not in yet (the
// mission hooks, stage parameters, chips, blasts, items and minion walking). Each goes when its module
// arrives.
#include <algorithm>

#include "bosses/boss_state.h"
#include "bosses/minion.h"
#include "play/bomb_shock.h"
#include "play/boss_wander.h"
#include "play/effects.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/items.h"
#include "play/mission.h"
#include "play/score_chip.h"
#include "play/stage_params.h"
#include "runtime/minion_walk.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

// ---- Missions and stage parameters ---------------------------------------------------------------------

uint32_t Mission::StepEvent(uint32_t state) {
    return state;
}
bool Mission::TakeAttackEvent(BossMotion*) {
    return false;
}
const int32_t* Mission::TakeAttackList() {
    return nullptr;
}
void Mission::PickSpawnPoint(int32_t& x, int32_t& y) const {
    x = vlt::mBossX;
    y = vlt::mBossY;
}

int32_t LoadStageParams(int32_t** block, int32_t, int32_t, int32_t) {
    *block = new int32_t[STAGE_PARAM_WORDS]();
    return 0;
}
void FreeStageParams(int32_t** block) {
    delete[] * block;
    *block = nullptr;
}

// ---- Chips, blasts, items ------------------------------------------------------------------------------

CScoreChip::CScoreChip(int32_t x, int32_t y, int32_t, int32_t)
    : mX(x), mY(y), mVX(0), mVY(0), mLevel(0), mSprites(nullptr) {}
bool CScoreChip::Update() {
    return false;
}
void CScoreChip::Draw() {}

CChipFountain::CChipFountain(int32_t x, int32_t y, int32_t kind) : mX(x), mY(y), mKind(kind) {
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(this, 0, 1, 0);
    }
}
bool CChipFountain::Update() {
    return false;
}

CSparkBase::CSparkBase(int slot, int32_t lastFrame, bool dieAtLast, int32_t x, int32_t y, int32_t, int32_t,
                       int32_t animStep, uint8_t lateDraw, int32_t vx, int32_t vy)
    : mX(x), mY(y), mVX(vx), mVY(vy), mAnimStep(animStep), mFrame(0), mLateDraw(lateDraw), m_slot(slot),
      m_lastFrame(lastFrame), m_dieAtLast(dieAtLast) {}
bool CSparkBase::Update() {
    return false;
}
void CSparkBase::Draw() {}
CBlast16::CBlast16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx,
                   int32_t vy)
    : CSparkBase(13, 11 << 16, true, x, y, speed, angle, animStep, 1, vx, vy) {}
CBlast32::CBlast32(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx,
                   int32_t vy)
    : CSparkBase(14, 11 << 16, true, x, y, speed, angle, animStep, 1, vx, vy) {}

void SpawnItem(int32_t, int32_t) {}

// ---- Minion walking ------------------------------------------------------------------------------------

namespace vlt {
int32_t mKillCount = 0;
POINT gaKillPos[KILL_LIST_SIZE];
} // namespace vlt

void RecordMinionKill(int32_t x, int32_t y) {
    if (vlt::mStageClear != 0) {
        return;
    }
    if (vlt::mKillCount >= 0 && vlt::mKillCount < KILL_LIST_SIZE) {
        vlt::gaKillPos[vlt::mKillCount] = {x, y};
    }
    ++vlt::mKillCount;
}

void WalkOnField(const SpriteSet* set, int32_t* x, int32_t* y, int32_t* budget, const int32_t* speed,
                 int32_t* angle, int32_t* target) {
    *budget += *speed;
    while (*budget >= 0x10000) {
        int32_t nx = *x + CosFx(*angle);
        int32_t ny = *y + SinFx(*angle);
        const int dx = (nx >> 16) - (*x >> 16);
        const int dy = (ny >> 16) - (*y >> 16);
        const bool xFree = dx == 0 || set->CanMove(*x, *y, dx, 0, 0x10000);
        if (!xFree) {
            nx = *x;
        }
        const bool yFree = dy == 0 || set->CanMove(nx, *y, 0, dy, 0x10000);
        if (!yFree) {
            ny = *y;
        }
        *budget -= 0x10000;
        if (xFree && yFree) {
            *x = nx;
            *y = ny;
        } else if (!xFree && !yFree) {
            *angle = WrapAngle(*angle + 2048);
            *target = WrapAngle(*target + 2048);
        } else {
            *angle = WrapAngle(*angle + 1024);
            const int32_t a = static_cast<int32_t>(Random1(1024));
            *target = WrapAngle(*target + a);
            const int32_t b = static_cast<int32_t>(Random1(1024));
            *target = WrapAngle(*target + b);
        }
    }
    if (*budget < 0) {
        *budget = 0;
    }
}

int UpdateMinions(CMinion** minions, int count, MinionOrder* order, int resort) {
    vlt::mKillCount = 0;
    for (int i = 0; i < count; ++i) {
        CMinion* minion = minions[i];
        if (!minion) {
            continue;
        }
        const int32_t oldKey = minion->GetSortKey();
        int32_t key;
        if (!minion->Update()) {
            delete minion;
            minions[i] = nullptr;
            key = MINION_GONE_KEY;
        } else {
            key = minion->GetSortKey();
        }
        if (key == oldKey && resort == 0) {
            continue;
        }
        int p = 0;
        while (p < count && order[p].mIndex != i) {
            ++p;
        }
        if (p == count) {
            continue;
        }
        order[p].mKey = key;
        while (p > 0 && order[p].mKey < order[p - 1].mKey) {
            std::swap(order[p], order[p - 1]);
            --p;
        }
        while (p + 1 < count && order[p].mKey > order[p + 1].mKey) {
            std::swap(order[p], order[p + 1]);
            ++p;
        }
    }
    return vlt::mKillCount;
}
