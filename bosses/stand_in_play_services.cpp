// Stand-ins for the services of play that the boss frame calls and whose own modules are not written yet
// (the field map, the wander mover, the hit tests, the mission hooks, stage parameters, chips, blasts,
// items and minion walking). Each goes when its module arrives.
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

// ---- Field map and hit tests --------------------------------------------------------------------------

uint8_t** gaPixelState = nullptr;

namespace {
uint8_t StateAt(int x, int y) {
    return gaPixelState && x >= -4 && y >= -4 && x < FIELD_WIDTH + 4 && y < FIELD_HEIGHT + 4
               ? gaPixelState[y][x]
               : 0;
}
bool IsOpen(int x, int y) {
    return (StateAt(x, y) & (PS_LINE | PS_ENEMY)) != 0;
}
} // namespace

int32_t CountFieldRunV(int x, int y) {
    int32_t n = 0;
    for (int r = y; r >= 0 && IsOpen(x, r); --r) {
        ++n;
    }
    for (int r = y + 1; r < FIELD_HEIGHT && IsOpen(x, r); ++r) {
        ++n;
    }
    return n;
}

int32_t CountFieldRunH(int x, int y) {
    int32_t n = 0;
    for (int c = x; c >= 0 && IsOpen(c, y); --c) {
        ++n;
    }
    for (int c = x + 1; c < FIELD_WIDTH && IsOpen(c, y); ++c) {
        ++n;
    }
    return n;
}

namespace vlt {
int32_t mMarkerHit = 0;
} // namespace vlt

void ScaleHitRect(RECT* out, int32_t x, int32_t y, int32_t scale, const RECT& s) {
    RECT r = s;
    if (scale != 0x10000) {
        r.left = std::min(static_cast<int32_t>((static_cast<int64_t>(s.left) * scale) >> 16), 0);
        r.top = std::min(static_cast<int32_t>((static_cast<int64_t>(s.top) * scale) >> 16), 0);
        r.right = std::max(static_cast<int32_t>((static_cast<int64_t>(s.right) * scale) >> 16), 1);
        r.bottom = std::max(static_cast<int32_t>((static_cast<int64_t>(s.bottom) * scale) >> 16), 1);
    }
    r.left += x >> 16;
    r.right += x >> 16;
    r.top += y >> 16;
    r.bottom += y >> 16;
    *out = r;
}

bool CanMoveRect(const RECT& stored, int32_t x, int32_t y, int dx, int dy, int32_t scale) {
    RECT r;
    ScaleHitRect(&r, x, y, scale, stored);
    int x0 = r.left, x1 = r.right, y0 = r.top, y1 = r.bottom;
    if (dx > 0) {
        x0 = r.right, x1 = r.right + 1;
    } else if (dx < 0) {
        x0 = r.left - 1, x1 = r.left;
    } else if (dy > 0) {
        y0 = r.bottom, y1 = r.bottom + 1;
    } else if (dy < 0) {
        y0 = r.top - 1, y1 = r.top;
    }
    if ((dx != 0 && (x0 < 0 || x0 >= FIELD_WIDTH)) ||
        (dx == 0 && dy != 0 && (y0 < 0 || y0 >= FIELD_HEIGHT))) {
        return false;
    }
    uint8_t s = 0;
    for (int yy = std::max(y0, 0); yy < std::min(y1, FIELD_HEIGHT); ++yy) {
        for (int xx = std::max(x0, 0); xx < std::min(x1, FIELD_WIDTH); ++xx) {
            s |= StateAt(xx, yy);
        }
    }
    return (s & PS_EDGE) == 0;
}

int32_t SpriteSet::HitMarker(int32_t, int32_t, int32_t) const {
    return 0;
}
int32_t SpriteSet::HitMarkerCutting(int32_t, int32_t, int32_t) const {
    return 0;
}
bool SpriteSet::CanMove(int32_t x, int32_t y, int dx, int dy, int32_t scale) const {
    return CanMoveRect(m_hitRect, x, y, dx, dy, scale);
}
void SpriteSet::DrawHitRect(int32_t, int32_t, int32_t) const {}

// ---- Wander mover --------------------------------------------------------------------------------------

namespace vlt {
int32_t mBossX = 0;
int32_t mBossY = 0;
} // namespace vlt

void BossWander(BossMotion* m, int32_t speed, uint8_t trailEveryStep, uint8_t waitForTurn) {
    if (m->m_state & BS_WAIT_TURN) {
        if (m->m_angle != m->m_targetAngle) {
            m->m_moveAcc = 0;
            ++m->m_timer;
            return;
        }
        m->m_state &= ~BS_WAIT_TURN;
    }
    m->m_moveAcc += static_cast<int32_t>((static_cast<int64_t>(speed) * m->m_scale) >> 16);
    while (m->m_moveAcc >= 0x10000) {
        const int32_t nx = m->m_x + CosFx(m->m_angle);
        const int32_t ny = m->m_y + SinFx(m->m_angle);
        const int ddx = (nx >> 16) - (m->m_x >> 16);
        const int ddy = (ny >> 16) - (m->m_y >> 16);
        int blocked = 0;
        if (ddx == 0 || CanMoveRect(m->m_fieldBox, m->m_x, m->m_y, ddx, 0, m->m_scale)) {
            m->m_x = nx;
        } else {
            blocked = 1;
        }
        if (ddy == 0 || CanMoveRect(m->m_fieldBox, m->m_x, m->m_y, 0, ddy, m->m_scale)) {
            m->m_y = ny;
        } else {
            blocked |= 2;
        }
        m->m_moveAcc -= 0x10000;
        if (blocked == 3) {
            if (waitForTurn) {
                m->m_moveAcc = 0;
            } else {
                m->m_angle = (m->m_angle + 2048) & 0xFFF;
            }
            m->m_targetAngle = (m->m_targetAngle + 2048) & 0xFFF;
            continue;
        }
        if (blocked) {
            const int a = m->m_angle;
            const int r = static_cast<int>(Random1(1024));
            int t;
            if (blocked == 1) {
                t = ((a + 1024) & 0x800) == 0 ? (a <= 1024 ? 1024 + r : 2048 + r) : (a < 2048 ? r : 3072 + r);
            } else {
                t = a < 2047 ? (a <= 1024 ? 3072 + r : 2048 + r) : (a > 3072 ? r : 1024 + r);
            }
            m->m_targetAngle = t & 0xFFF;
            if (waitForTurn) {
                m->m_moveAcc = 0;
                m->m_state |= BS_WAIT_TURN;
            } else {
                m->m_angle = m->m_targetAngle;
            }
        } else {
            const uint32_t bend = Random1(10);
            if (bend == 0 && m->m_targetAngle == m->m_angle) {
                const int32_t shift = static_cast<int32_t>(Random1(128));
                m->m_targetAngle = (m->m_targetAngle + shift - 64) & 0xFFF;
            }
        }
        if (m->m_trail && trailEveryStep == 1) {
            m->m_trail[m->m_trailHead] = {m->m_x, m->m_y, m->m_angle};
            m->m_trailHead = (m->m_trailHead + 1) & (TRAIL_LENGTH - 1);
        }
    }
    if (m->m_trail && trailEveryStep == 0) {
        m->m_trail[m->m_trailHead] = {m->m_x, m->m_y, m->m_angle};
        m->m_trailHead = (m->m_trailHead + 1) & (TRAIL_LENGTH - 1);
    }
    vlt::mBossX = m->m_x;
    vlt::mBossY = m->m_y;
}

// ---- Missions and stage parameters ---------------------------------------------------------------------

namespace vlt {
Mission mMission;
} // namespace vlt

uint32_t Mission::StepEvent(uint32_t state) {
    return state;
}
bool Mission::TakeAttackEvent(BossMotion*) {
    return false;
}
const int32_t* Mission::TakeAttackList() {
    return nullptr;
}
void Mission::PickSpawnPoint(POINT* point) {
    point->x = vlt::mBossX;
    point->y = vlt::mBossY;
}

int LoadStageParams(int32_t** block, int, int, uint32_t* size) {
    *block = nullptr;
    if (size) {
        *size = 0;
    }
    return 0;
}
void FreeStageParams(int32_t** block) {
    delete[] * block;
    *block = nullptr;
}

// ---- Chips, blasts, items ------------------------------------------------------------------------------

namespace vlt {
int32_t mEraseState = 0;
} // namespace vlt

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
