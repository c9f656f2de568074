// The attacks of boss unit vt150: the arm frame that every gun kind shares, the eight kinds that the arms
// swing out (and that armed parts fire), their shots, and the three fliers that leave the boss's body.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bosses/shot.h"
#include "runtime/sprite_set.h"
#include "runtime/task_list.h"

namespace vt150 {

// The flier of bit ATTACK_RUNNER, ATTACK_FLIER_512 or ATTACK_FLIER_1024 leaving (x, y) along angle; null
// for any other bit.
std::unique_ptr<CTask> NewFlier(uint32_t bit, int32_t x, int32_t y, int32_t angle);

// Kind 8, the lock-on gun, for a slot at (x, y).
std::unique_ptr<CTask> NewLockOnGun(int slot, int32_t x, int32_t y);

// What a gun kind reads of the block, by field index.
struct GunKind {
    int mOpenStep, mCloseStep; // 16.16 steps of the gun picture
    int mTrackTurn, mHomeTurn; // largest turns toward the marker and toward home
    int mFiring;               // frames of firing
    int mEndTimer;             // frames of its end timer
    uint32_t mBit;             // what the end timer earns
    std::unique_ptr<SpriteSet>* mSet;
};

// The arm frame: a gun of an arm swings the arm out of the boss, opens its picture, waits, fires its
// pattern, turns home, waits for the other arm, closes, pulls the arm back, and the gun whose arm comes
// back last creates the end timer. A part's gun (slot 2) starts fully open in WAIT and is finished as soon
// as its aim is home.
class CGun : public CTask {
public:
    ~CGun() override;
    CGun(const CGun&) = delete; // a copy would count as no arm's gun, yet uncount one when it goes
    CGun& operator=(const CGun&) = delete;
    void Draw() override {}
    // The guns of arms that stand (the boss starts none while ARM_GUNS_MOST do).
    static int32_t ArmGunsStanding() { return sArmGuns; }

    int32_t m_x, m_y; // the part's firing point (slot 2)
    int32_t m_aim = 0;
    int32_t m_reach = 0; // 16.16 arm cells
    int32_t m_open = 0;  // 16.16 gun cells
    int32_t m_frame = 0;
    int32_t m_state = 0;
    int32_t m_fireCount = 0;
    int64_t m_wait;       // two arms' waits of any length: the second arm waits twice the field
    const int32_t m_slot; // fixed: the arms' guns are counted by it

protected:
    // openFull: where OPEN ends (a part's gun starts just below it); waitState: the WAIT state's number.
    CGun(const GunKind& kind, int slot, int32_t x, int32_t y, int32_t openFull, int waitState);

    bool IsArm() const;
    // The stage-clear exit, the miss rule and the firing point: false when the gun is gone.
    bool Begin();
    // The facing direction; the angle from the firing point to the marker.
    int32_t Home() const;
    int32_t MarkerAngle() const;
    // The point d pixels from the firing point along a.
    int32_t MuzzleX(int32_t a, int32_t d) const;
    int32_t MuzzleY(int32_t a, int32_t d) const;
    void Next(int state);
    // The shared states; each goes on to the next state number when it is done.
    void Extend();
    void Open(int32_t full);
    bool WaitDone(bool atLeast); // then FIRE: BS_MOVE into the boss for an arm's gun
    bool AimHome();              // true when home: an arm's gun clears its busy bit
    void WaitBoth();
    void Close();
    void Retract();
    bool End(); // false: the end timer when both arms are back
    // EXTEND and OPEN (states 0 and 1), opening to full.
    void SwingOut(int32_t full);
    // The states from AIM HOME on (AIM HOME, WAIT BOTH, CLOSE, RETRACT, END), AIM HOME numbered aimHome;
    // false when the gun is finished (a part's gun once home, an arm's gun at END).
    bool ComeBack(int aimHome);
    // Turns the aim toward the marker by at most turn; true when it is on the marker.
    bool TurnToMarker(int32_t turn);
    // The gun picture (cell m_open >> 16 of the kind's set) turned to angle, or unturned, then the arm.
    void DrawGun(int32_t angle);
    void DrawGunUnturned();
    void DrawArm() const;

    const GunKind& m_kind;
    int32_t m_px = 0, m_py = 0; // the firing point (16.16)

private:
    inline static int32_t sArmGuns = 0;
};

// Kinds 1, 2, 5 and 7: nine states (EXTEND, OPEN, WAIT, FIRE, AIM HOME, WAIT BOTH, CLOSE, RETRACT, END),
// tracking the marker first in FIRE; kinds 2 and 7 then sweep ±512 about their aim.
class CAimedGun : public CGun {
public:
    bool Update() override;

    int32_t m_tracking = 1;
    int32_t m_sweep = 0;
    int32_t m_sweepStep = 0;

protected:
    // sweepStep: the field of the sweep step, or -1 for a gun that does not sweep.
    CAimedGun(const GunKind& kind, int slot, int32_t x, int32_t y, int sweepStep);
    virtual void OnFireStart() {}
    virtual void Fire() = 0;
    // Tracking, or after it the sweep.
    void TrackOrSweep();
    // FIRE's end for a sweeping gun: the sweep folded into the aim.
    void EndSweepingFire();
    int32_t SweptAim() const;

private:
    int m_sweepParam;
};

class CAttack1 final : public CAimedGun {
public:
    CAttack1(int slot, int32_t x, int32_t y);

protected:
    void Fire() override;
};

class CAttack2 final : public CAimedGun {
public:
    CAttack2(int slot, int32_t x, int32_t y);

protected:
    void Fire() override;
};

class CAttack16 final : public CAimedGun {
public:
    CAttack16(int slot, int32_t x, int32_t y);

protected:
    void Fire() override;
};

class CAttack64 final : public CAimedGun {
public:
    CAttack64(int slot, int32_t x, int32_t y);

protected:
    void OnFireStart() override;
    void Fire() override;

private:
    static int32_t NextGap();
};

// Kind 3: a spinner that fires radial bursts along the boss's heading; eight states, no aim.
class CAttack4 final : public CGun {
public:
    CAttack4(int slot, int32_t x, int32_t y);
    bool Update() override;
};

// Kind 4: three times it aims near the marker and lays a beam across the screen.
class CAttack8 final : public CGun {
public:
    CAttack8(int slot, int32_t x, int32_t y);
    bool Update() override;

    int32_t m_target = 0;
    int32_t m_beamState = 0;
    int32_t m_beamWidth = 0; // 16.16, 0 .. 8.0
    int32_t m_fireFrames = 0;

private:
    void Beam();
    void LayBeam();
};

// Kind 6: three times it turns onto the marker and launches two homing mine layers.
class CAttack32 final : public CGun {
public:
    CAttack32(int slot, int32_t x, int32_t y);
    bool Update() override;
};

// ---- Shots
// -------------------------------------------------------------------------------------------------

// Kind 1's homing shot: it turns slowly until on course (or old enough), then flies faster.
class CAttack1Shot final : public CTask {
public:
    CAttack1Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_speed, m_turn, m_target;
    int32_t m_retarget = 0, m_age = 0;
};

// Kind 2's shot: it bounces inside the field while young, then flies straight out.
class CAttack2Shot final : public CTask {
public:
    CAttack2Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx, m_vy;
    int32_t m_age = 0;
};

// An invisible mover of kind 3 that drops mines on its way.
class CAttack4Layer final : public CTask {
public:
    CAttack4Layer(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_vx, m_vy, m_angle;
    int32_t m_count = 0;
};

// A standing mine that ages through its stages; it hurts until it fades (kinds 3 and 6).
class CMine : public CTask {
public:
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle;
    int32_t m_dir;     // 0..31: opposite directions share a picture
    int32_t m_age = 0; // 16.16 stage

protected:
    CMine(int32_t x, int32_t y, int32_t angle, const SpriteSet* set, int ageStep, int safeAge, int32_t life);

private:
    const SpriteSet* m_set;
    int m_ageStep, m_safeAge;
    int32_t m_life;
};

class CAttack4Mine final : public CMine {
public:
    CAttack4Mine(int32_t x, int32_t y, int32_t angle);
};

class CAttack32Mine final : public CMine {
public:
    CAttack32Mine(int32_t x, int32_t y, int32_t angle);
};

// Kind 5's straight shot.
class CAttack16Shot final : public CShotBase {
public:
    CAttack16Shot(int32_t x, int32_t y, int32_t angle);
};

// Kind 6's invisible homing mover, dropping mines by its re-aim cycle.
class CAttack32Layer final : public CTask {
public:
    CAttack32Layer(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_angle, m_target;
    int32_t m_retarget = 0, m_age = 0;
};

// Kind 7's harmless exhaust, sprayed behind the gun.
class CAttack64Exhaust final : public CTask {
public:
    CAttack64Exhaust(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_vx, m_vy;
    int32_t m_anim = 0, m_animStep;
};

// Kind 7's fireball: it grows in three phases and hurts until it is large.
class CAttack64Fireball final : public CTask {
public:
    CAttack64Fireball(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx, m_vy, m_scale;
    int32_t m_size = 0;
};

// ---- Kind 8, the lock-on gun
// -------------------------------------------------------------------------------

class CAttack128Sight;
class CAttack128Missile;

// The volley's flags: 1 while the bullet of that place has not yet arrived. Shared with the bullets, so
// that a bullet still in flight after its gun is gone (its part killed or re-armed) writes into flags
// that still exist.
using VolleyFlags = std::shared_ptr<std::vector<int32_t>>;

// Three times: it locks a sight on the marker's position, sends a missile there and, after the missile's
// blast, a volley of bullets that converge on that point.
class CAttack128 final : public CGun {
public:
    CAttack128(int slot, int32_t x, int32_t y);
    bool Update() override;

    int32_t m_targetX = 0, m_targetY = 0; // the locked point (16.16)
    CAttack128Sight* m_sight = nullptr;
    CAttack128Missile* m_missile = nullptr;
    VolleyFlags m_pending;

private:
    bool Cycle(int step); // one of the six states of a lock-on cycle; false when the gun is finished
    void LockOnMarker();
    void Volley();
};

class CAttack128Sight final : public CTask {
public:
    CAttack128Sight(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;
    // The sight dies at its next update.
    void Release() { m_alive = 0; }

    int32_t m_alive = 1;
    int32_t m_x, m_y;
    int32_t m_anim = 0;
    int32_t m_hidden = 0;
};

class CAttack128Missile final : public CTask {
public:
    CAttack128Missile(int32_t x, int32_t y, int32_t angle, int32_t targetX, int32_t targetY);
    bool Update() override;
    void Draw() override;
    // The missile dies at its next update.
    void Kill() { m_state = -1; }

    enum : int32_t { ARRIVED = 1, ERASED = 2 };
    int32_t m_x, m_y, m_angle, m_targetX, m_targetY, m_dir;
    int32_t m_state = 0; // 0 flying, ARRIVED | ERASED, -1 killed
    int32_t m_count = 0;
};

class CAttack128Smoke final : public CTask {
public:
    CAttack128Smoke(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

class CAttack128Bullet final : public CTask {
public:
    CAttack128Bullet(int32_t x, int32_t y, int32_t angle, int32_t targetX, int32_t targetY, VolleyFlags flags,
                     int index, int32_t straight);
    bool Update() override;
    void Draw() override;

    int32_t m_straight;
    int32_t m_x, m_y, m_angle, m_targetX, m_targetY;
    int32_t m_state = 0; // 0, or ERASED
    int32_t m_age = 0;

private:
    VolleyFlags m_flags;
    int m_index;
};

class CAttack128Trail final : public CTask {
public:
    CAttack128Trail(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_dir;
    int32_t m_anim = 0, m_blink = 0;

private:
    int64_t Shown() const; // the phase less the delay before the mark shows
};

class CAttack128Blast final : public CTask {
public:
    CAttack128Blast(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

// The spread of a converging bullet's heading: the largest offset that still lets a bullet of speed
// (16.16) and largest turn (per frame) curve onto a target at (dx, dy) pixels; the largest spread when the
// target lies beyond the circle it runs.
int32_t ConvergeSpread(double dx, double dy, int32_t speed, int32_t turn);

// ---- The boss's own attacks
// ---------------------------------------------------------------------------------

// The edge runner: it heads for a far corner, runs along the left or right edge firing seven-way fans,
// then homes on the marker and flies off, earning its bit as it leaves.
class CAttack256 final : public CTask {
public:
    CAttack256(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle;
    int32_t m_phase = 0, m_speed, m_cornerX, m_cornerY, m_side;
    int32_t m_frame = 0, m_retarget = 0, m_target = 0, m_scale;

private:
    void FlyToCorner();
    void RunAlongEdge();
    bool FlyOff(); // false once it has left the screen
};

// The edge runner's shot: it bursts after 400 pixels.
class CAttack256Shot final : public CShotBase {
public:
    CAttack256Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;

    int32_t m_dist = 0; // 16.16 pixels flown
};

// What a diving flier reads of the block, by field index.
struct DiverKind {
    int mSpeed, mTurn, mFleeRange, mDiveRange, mFlee, mCountdown, mOffTurn, mOffSpeed, mWingStep, mWingSpread;
    int mScale, mScaleStep;
    uint32_t mBit;
    std::unique_ptr<SpriteSet>* mBody;
    std::unique_ptr<SpriteSet>* mWing;
};

// A diving flier: it chases the marker, shies away when too close, and when lined up close enough stops,
// fires, spreads its wings and flies off, earning its bit as it leaves.
class CDiver : public CTask {
public:
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_aim;
    int32_t m_mode = 0; // 0 chase, 1 flee, 2 dive
    int32_t m_flee = 0, m_speed, m_turn;
    int32_t m_wing = 0; // whole pixels
    int32_t m_retarget = 0, m_scale, m_countdown = 0;
    int32_t m_wingAnim = 0; // 16.16 (flier 1024)
    int32_t m_cool;

protected:
    CDiver(const DiverKind& kind, int32_t x, int32_t y, int32_t angle);
    // What it fires in its dive, by the countdown.
    virtual void FireInDive() = 0;
    // The wing cell, and whether the wing is turned to the heading.
    virtual int WingCell() { return 0; }
    virtual bool WingTurned() const { return true; }

    const DiverKind& m_kind;

private:
    void Decide();
    void Steer();
    void DrawAndHit();
    POINT WingPoint(int32_t side) const;
};

class CAttack512 final : public CDiver {
public:
    CAttack512(int32_t x, int32_t y, int32_t angle);

protected:
    void FireInDive() override;
};

class CAttack1024 final : public CDiver {
public:
    CAttack1024(int32_t x, int32_t y, int32_t angle);

protected:
    void FireInDive() override;
    int WingCell() override;
    bool WingTurned() const override { return false; }
};

// Flier 512's homing shot, leaving puffs.
class CAttack512Shot final : public CTask {
public:
    CAttack512Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_target;
    int32_t m_retarget = 0, m_age = 0, m_puffCount = 0;
};

class CAttack512Puff final : public CTask {
public:
    CAttack512Puff(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

// Flier 1024's straight shot, animated through three sets.
class CAttack1024Shot final : public CShotBase {
public:
    CAttack1024Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_anim = 0;
    int32_t m_dir; // opposite directions share a picture
};

} // namespace vt150
