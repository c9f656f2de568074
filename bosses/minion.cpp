/*
 * Steps one field minion through a frame and handles its death. Each update first tests the pixel
 * under the minion, then walks, turns and runs the state timer, whose expiry leads from wandering
 * to aiming or turning, from aiming to firing, and from turning or firing back to wandering. Death
 * drops the rewards and makes Update return false, on which UpdateMinions deletes the minion.
 */
#include "bosses/minion.h"

#include "bosses/boss_state.h"
#include "bosses/minion_walk.h"
#include "bosses/unit_state.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/items.h"
#include "play/mission.h"
#include "play/score_chip.h"
#include "runtime/fade.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace {

// Enemy area under a whole pixel: the field and the enemy ring just outside it.
bool IsEnemyPixel(int x, int y) {
    // Coordinates of -1 and of FIELD_WIDTH or FIELD_HEIGHT pass, so gaPixelState must be indexable
    // one pixel beyond each edge.
    if (!gaPixelState || x < -1 || y < -1 || x > FIELD_WIDTH || y > FIELD_HEIGHT) {
        return false;
    }
    return (gaPixelState[y][x] & PS_ENEMY) != 0;
}

} // namespace

CFieldMinion::CFieldMinion(int index, BossUnitState& unit, const SpriteSet* set, int32_t speed)
    : CMinion(index), m_unit(unit), m_set(set) {
    vlt::mMission.PickSpawnPoint(m_x, m_y);
    m_state = MS_WANDER;
    m_speed = speed;
    const uint32_t timer = Random1(180);
    m_timer = static_cast<int32_t>(timer);
    const uint32_t heading = Random1(4096);
    m_angle = m_targetAngle = static_cast<int32_t>(heading);
}

CFieldMinion::CFieldMinion(int index, BossUnitState& unit, const SpriteSet* set, int32_t speed, int32_t timer,
                           int32_t heading)
    : CMinion(index), m_unit(unit), m_set(set) {
    vlt::mMission.PickSpawnPoint(m_x, m_y);
    m_state = MS_WANDER;
    m_speed = speed;
    m_timer = timer;
    m_angle = m_targetAngle = heading;
}

bool CFieldMinion::Update() {
    // At the stage clear the minion dies wherever it stands, but RecordMinionKill then records
    // nothing, so no chain bonus follows.
    if (vlt::mStageClear != 0 || !IsEnemyPixel(m_x >> 16, m_y >> 16)) {
        return Die();
    }
    if (!BeforeWalk()) {
        return Die();
    }
    if (m_state == MS_WANDER && m_set) {
        WalkOnField(m_set, &m_x, &m_y, &m_walkAcc, &m_speed, &m_angle, &m_targetAngle);
    }
    if (m_state == MS_WANDER || m_state == MS_TURN) {
        TurnToward(m_angle, m_targetAngle, m_state);
    }
    // Tested before the countdown, so a state given 60 here runs out 60 updates later.
    if (m_timer == 0) {
        OnTimerOut();
    }
    if (m_timer > 0) {
        --m_timer;
    }
    // MS_FIRE starts at 120 and the timer passes 60 once, so each stay fires once, halfway
    // through.
    if (m_state == MS_FIRE && m_timer == 60) {
        Fire();
    }
    Animate();
    return true;
}

void CFieldMinion::OnTimerOut() {
    switch (m_state) {
    case MS_WANDER:
        AimOrTurn();
        break;
    case MS_TURN:
    case MS_FIRE:
        BackToWander();
        break;
    case MS_AIM:
        m_state = MS_FIRE;
        m_timer = 120;
        break;
    default:
        OnTimerOther();
        break;
    }
}

bool CFieldMinion::AimOrTurn() {
    const uint32_t aimDraw = Random1(128);
    const bool aim = aimDraw >= 64;
    if (aim) {
        m_state = MS_AIM;
        const int toMarker = AngleOf(vlt::mMarkerX - (m_x >> 16), vlt::mMarkerY - (m_y >> 16));
        const int32_t spreadA = static_cast<int32_t>(Random1(80));
        const int32_t spreadB = static_cast<int32_t>(Random1(80));
        // Two draws of 0 to 79 less 160 turn the aim by -160 to -2, in units of 4096 to a circle.
        m_targetAngle = WrapAngle(toMarker + spreadA - 160 + spreadB);
    } else {
        m_state = MS_TURN;
        m_targetAngle = static_cast<int32_t>(Random1(4096));
    }
    m_timer = 60;
    return aim;
}

void CFieldMinion::BackToWander() {
    m_state = MS_WANDER;
    m_timer = static_cast<int32_t>(Random1(75)) + 285;
    const int32_t a = static_cast<int32_t>(Random1(160));
    const int32_t b = static_cast<int32_t>(Random1(160));
    const int32_t c = static_cast<int32_t>(Random1(160));
    // The draws sum to 0 to 477, a bend of -480 to -3: from 100, a sum of 200 gives -180, wrapped
    // to 3916.
    m_targetAngle = WrapAngle(m_targetAngle + a + b + c - 480);
}

bool CFieldMinion::Die() {
    OnDie();
    const POINT fountain = FountainPoint();
    AddChipFountain(fountain.x, fountain.y, 0);
    // The item and the kill entry use the minion's own position, even when a unit overrides
    // FountainPoint.
    SpawnItem(m_x, m_y);
    RecordMinionKill(m_x, m_y);
    return false;
}

void CFieldMinion::Draw() {
    if (m_set) {
        m_set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

void CFieldMinion::DrawAndHitTest() {
    if (!m_set) {
        return;
    }
    m_set->Draw(Cell(), m_x, m_y);
    // ORed in, so a miss here keeps a hit already set by another body.
    vlt::mMarkerHit |= m_set->HitMarkerCutting(m_x, m_y, 0x10000);
}
