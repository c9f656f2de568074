// The field minions every boss unit has: the nine-operation CMinion interface, and CFieldMinion, the body
// that walks the enemy area, turns, aims and fires on the shared timetable and dies where its pixel is
// claimed. A unit's minion class derives from CFieldMinion and adds its cells, its shot and its own states.
#pragma once

#include <cstdint>

#include "bosses/minion_walk.h"
#include "platform/types.h"
#include "runtime/task_list.h"

class SpriteSet;
struct BossUnitState;

// Owned and driven by its boss (never by a task list).
class CMinion : public CTask {
public:
    explicit CMinion(int index = 0) : m_index(index) {}

    bool Update() override = 0;
    // The hit-box overlay, from the boss's draw pass.
    void Draw() override {}
    virtual int32_t GetSortKey() { return m_y; }
    // The sprite, and the body's hit test into vlt::mMarkerHit, from the boss's update.
    virtual void DrawAndHitTest() {}
    virtual void DrawExtra() {}
    virtual POINT* GetPos(POINT* point) {
        point->x = m_x;
        point->y = m_y;
        return point;
    }
    // Puts the minion into its commanded state; nothing unless the unit says so.
    virtual void Trigger() {}

    int32_t m_index;
    int32_t m_x = 0, m_y = 0; // 16.16
};

// The shared minion body.
class CFieldMinion : public CMinion {
public:
    // Picks the spawn point, then draws the timer and the heading (in this order). speed is 16.16 pixels
    // per frame (0xC000 as a rule).
    CFieldMinion(int index, BossUnitState& unit, const SpriteSet* set, int32_t speed = 0xC000);
    // The same with the timer and the heading given (no random draw).
    CFieldMinion(int index, BossUnitState& unit, const SpriteSet* set, int32_t speed, int32_t timer,
                 int32_t heading);

    // Alive test, walking and turning, the state timetable, firing, animation; false once dead.
    bool Update() override;
    void Draw() override;
    void DrawAndHitTest() override;

    int32_t m_angle = 0, m_targetAngle = 0;
    int32_t m_timer = 0;
    int32_t m_speed = 0;
    int32_t m_state = 0;
    int32_t m_anim = 0;    // 16.16, cell = m_anim >> 16
    int32_t m_walkAcc = 0; // step budget of WalkOnField
    int32_t m_facing = 0;  // cell offset of the right-facing half

protected:
    // The state timer has run out (default: the shared timetable of MS_WANDER, MS_TURN, MS_AIM and MS_FIRE,
    // OnTimerOther for the rest).
    virtual void OnTimerOut();
    // When the state timer runs out in a state of the unit's own (MS_TRIGGERED and others).
    virtual void OnTimerOther() {}
    // The timetable's steps, for units that keep their own: from MS_WANDER to MS_AIM toward the marker
    // (Random1(128) >= 64, true) or to MS_TURN on a random heading, the timer 60 either way; and back to
    // MS_WANDER for 285 to 359 frames on a bent heading.
    bool AimOrTurn();
    void BackToWander();
    // The shot in MS_FIRE when the timer has just become 60; nothing for minions that do not shoot.
    virtual void Fire() {}
    // The animation step (default: none) and the drawn cell (default: the animation cell plus facing).
    virtual void Animate() {}
    virtual int Cell() const { return (m_anim >> 16) + m_facing; }
    // A unit's step between the alive test and the walk; false when the minion dies there (default: none).
    virtual bool BeforeWalk() { return true; }
    // Where the dying minion's chip fountain rises (default: where it stands).
    virtual POINT FountainPoint() const { return {m_x, m_y}; }
    // What the unit does first when the minion dies (a sound); nothing by default.
    virtual void OnDie() {}
    // OnDie, then the chip fountain, the item and the kill list entry; false.
    bool Die();

    BossUnitState& m_unit;
    const SpriteSet* m_set;
};
