// Inside boss unit vt020: the unit globals, its art, the boss with its arm and orb pair, the field minions,
// their shot, the unit's end timer and the small helpers its attacks share.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/attack.h"
#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_params.h"
#include "bosses/unit_state.h"
#include "bosses/vt020.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt020 {

BOSS_UNIT_GLOBALS

class CBoss;
class COrbPair;

// The live boss and orb pair, or null: set by their constructors, cleared by their destructors, so that
// nothing reaches into one after it is gone.
inline CBoss* mBoss = nullptr;
inline COrbPair* mOrbPair = nullptr;

// The arm's modes (vt020::mArmMode).
enum ArmMode : int32_t {
    ARM_REST = 0,   // beside the boss, harmless
    ARM_READY = 1,  // beside the boss, spinning, harmful
    ARM_FLYING = 2, // thrown: moves on its own, harmful
    ARM_FLIP = 3,   // swinging under the boss while it turns about
};
inline int32_t mArmMode = ARM_REST;
inline int32_t mArmAngle = 0;      // from the boss centre to the arm; the body turns by it in attacks
inline int32_t mAttackHeading = 0; // the boss's heading when its current attack began
inline int32_t mFlipCell = 0;      // 0..4, the swing picture of a flip
inline int32_t mFireOrder[8] = {}; // the blades' firing ranks of attack 4

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSet;   // A: 0..5 and 7..12 walk, 6 and 13 stand, 13..17 the swing
inline std::unique_ptr<SpriteSet> mTurnSet;   // D: the work cell of rotated body and arm pictures
inline std::unique_ptr<SpriteSet> mArmSet;    // A: 0..3 by facing and readiness, 4..8 the swing
inline std::unique_ptr<SpriteSet> mMinionSet; // C: 0..7 walk, 8..11 fire, the right-facing half after
inline std::unique_ptr<SpriteSet> mOrbSet;    // C: 16 animation cells
inline std::unique_ptr<SpriteSet> mBladeSet;  // B: 16 directions
inline std::unique_ptr<SpriteSet> mTrailSet;  // C: 16 ages of 32 directions
inline std::unique_ptr<SpriteSet> mStrandSet; // B: front strand's 32 directions, then the back's
inline std::unique_ptr<SpriteSet> mFlameSet;  // B: 20 cells
inline std::unique_ptr<SpriteSet> mFlashSet;  // B: 10 cells
inline std::unique_ptr<SpriteSet> mMinionShotSet;
inline std::unique_ptr<SpriteSet> mLaserSet;
inline std::unique_ptr<SpriteSet> mRingSet;
inline std::unique_ptr<SpriteSet> mMissileSet;
inline std::unique_ptr<SpriteSet> mLaserTrailSet;
inline std::unique_ptr<SpriteSet> mBigShotSet;
inline std::unique_ptr<SpriteSet> mParticleSet;
inline std::unique_ptr<SpriteSet> mOrbShotSet;
inline std::unique_ptr<SpriteSet> mSparkSets[2];
inline std::unique_ptr<SpriteSet> mGrowSets[GROW_SIZES];

inline constexpr int32_t ONE = 0x10000;

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}
using ::AngleDiff;
using ::MarkerAngleFrom;
using ::MulFx;
// Whether a 16.16 point lies outside the box grown by margin pixels about the screen (bounds excluded:
// a point on x = -margin or x = 639 + margin is inside).
bool OutsideScreen(int32_t x, int32_t y, int32_t margin);
// Adds a task to vlt::mTaskList (deleted when there is no list).
void AddTask(std::unique_ptr<CTask> task, int layer, int atFront);
// The erase forms of the unit's pieces: a chip and three sparks; one spark alone.
void PieceErase(int32_t x, int32_t y);
void SparkErase(int32_t x, int32_t y);
// Draws cell of set at (x, y) when the set exists and the cell is one of its own.
void DrawCell(const SpriteSet* set, int cell, int32_t x, int32_t y);
// Whether the boss is on a second half (the orbs, the missiles of its minions and the curving volleys).
bool IsSecondHalf();

// The arm: owned and driven by the boss, never in a task list.
class CArm {
public:
    // Beside a boss at (x, y) by the mode, the arm angle and the boss's scale.
    void Place(int32_t x, int32_t y, int32_t heading, int32_t scale);
    void SetHeading(int32_t angle);
    // The straight flight of a throw along the attack heading.
    void Launch();
    // Calls the arm back: it waits, then flies home.
    void Recall();
    void GetPos(int32_t* x, int32_t* y) const;
    // Spin, flight, drawing and the hit test.
    void Update();
    // The hit-box overlay while it is harmful.
    void Draw();

    int32_t m_heading = 0;
    int32_t m_x = 0, m_y = 0;
    int32_t m_scale = ONE;
    int32_t m_spin = 0;
    int32_t m_flightAngle = 0;
    int32_t m_flightTime = 0;
    int32_t m_recall = 0; // 0: not recalled; 1: returning; more: frames of waiting + 1
    int32_t m_wanderTime = 0;

private:
    void Fly();
    // Keeps the arm's hit rectangle on the screen for a step (vx, vy), reflecting the flight angle.
    void Bounce(int32_t& vx, int32_t& vy);
};

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    CArm& Arm() { return m_arm; }
    COrbPair* Orbs() const;

    int32_t m_flipFrame = 0; // 0..30
    int32_t m_facingCell = 0;

protected:
    void Think() override;
    void OnWindup() override;
    void OnAttackStart() override;
    uint32_t ChooseRandomMask() override;
    void Animate() override;
    void OnStageClear() override;
    void DrawBody() override;
    void DrawOverlays() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    // Starts a flip with the heading h the boss had before this frame's turn.
    void StartFlip(int32_t h);
    void FlipStep();

    CArm m_arm;
    COrbPair* m_orbs = nullptr; // in vlt::mTaskList; read through Orbs()
    LiveBossLink<CBoss> m_live{this, mBoss};
};

// The orb pair of a second half: layer 7, follows the boss until the boss is gone, then leaves.
class COrbPair final : public CTask {
public:
    enum Mode : int32_t { ORB_FREE = 0, ORB_FOLLOW = 1, ORB_LOCKED = 2 };

    COrbPair(const int32_t* bossX, const int32_t* bossY);
    ~COrbPair() override;
    bool Update() override;
    void Draw() override;

    void Follow() { m_mode = ORB_FOLLOW; }
    void Free() { m_mode = ORB_FREE; }
    bool IsLocked() const { return m_mode == ORB_LOCKED; }
    // Two orb shots off the heading, one from each orb.
    void Fire(int32_t angle);
    // The offset of the first orb from the centre (the second is opposite).
    void Offset(int32_t* dx, int32_t* dy) const;

    int32_t m_x, m_y;
    const int32_t* m_bossX; // the boss's position, read only while mBoss lives
    const int32_t* m_bossY;
    int32_t m_mode = ORB_FREE;
    int32_t m_anim = 0;
    int32_t m_angle = 0;
    int32_t m_radius;
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);
    // A missile at the marker 60 frames on, then walking again.
    void Trigger() override;

    int32_t m_walkAnim = 0; // 16.16, 8 cells
    int32_t m_fireAnim = 0; // 16.16, 4 cells

protected:
    void OnTimerOther() override;
    void Fire() override;
    // The triggered missile, then the animation.
    void Animate() override;
    int Cell() const override { return m_anim; }
};

class CMinionShot final : public CShotBase {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;

    int32_t m_anim = 0;
};

// The end of an attack: its frames count down, then the arm turns back to rest on the side the boss
// faced when the attack began, and only then is the attack over.
class CAttackEndTimer final : public ::CAttackEndTimer {
public:
    CAttackEndTimer(int32_t frames, uint32_t bit);
    bool Update() override;
};

} // namespace vt020
