// Inside boss unit vt150: the unit globals, its art, the boss with its two arms, and the field parts with
// their turret, their three-way shot and the gun a mission's script may hand them.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_state.h"
#include "bosses/vt150.h"
#include "bosses/work_bound.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt150 {

BOSS_UNIT_GLOBALS

// The boss's facing for drawing and for placing the arms: its heading, frozen while an attack runs.
inline int32_t mFacing = 0;
// Bit 0 for arm 0, bit 1 for arm 1: the arm rests on the boss (and the boss draws it).
inline uint32_t mArmsAttached = 3;
// The same bits: the arm's gun has not yet finished firing.
inline uint32_t mArmsBusy = 0;
// The live boss's scale and heading, or null while there is no boss.
inline int32_t* mBossScale = nullptr;
inline int32_t* mBossAngle = nullptr;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSet;       // 1: body facing right, 8 cells; the hit test, field box
inline std::unique_ptr<SpriteSet> mBossSetLeft;   // 2: facing left
inline std::unique_ptr<SpriteSet> mBossSetStill;  // 1: the first half's still body (0 right, 1 left)
inline std::unique_ptr<SpriteSet> mArmSet;        // 1: arms by reach, right-facing cells first
inline std::unique_ptr<SpriteSet> mTopSet;        // 3: the top piece (0 right, 1 left)
inline std::unique_ptr<SpriteSet> mGunScratchSet; // 4: where every gun and flier is turned before drawing
inline std::unique_ptr<SpriteSet> mGunSet1;       // 4: the guns of kinds 1..8 by opening
inline std::unique_ptr<SpriteSet> mGunSet2;
inline std::unique_ptr<SpriteSet> mGunSet4; // the spinner of kind 3
inline std::unique_ptr<SpriteSet> mGunSet8;
inline std::unique_ptr<SpriteSet> mGunSet16;
inline std::unique_ptr<SpriteSet> mGunSet32;
inline std::unique_ptr<SpriteSet> mGunSet64;
inline std::unique_ptr<SpriteSet> mGunSet128;
inline std::unique_ptr<SpriteSet> mSightSet;           // 6: the lock-on sight
inline std::unique_ptr<SpriteSet> mSightLabelSet;      // 6: its label
inline std::unique_ptr<SpriteSet> mMissileSet;         // 6: 32 directions
inline std::unique_ptr<SpriteSet> mSmokeSet;           // 6: 13 puffs
inline std::unique_ptr<SpriteSet> mBulletSet;          // 6: the converging bullet, 32 directions
inline std::unique_ptr<SpriteSet> mBulletTrailSets[4]; // 6: its trail marks by fade stage
inline std::unique_ptr<SpriteSet> mBlastSets[17];      // 2: the blast at the target, a set per frame
inline std::unique_ptr<SpriteSet> mPartSet;            // 3: part body; its hit test
inline std::unique_ptr<SpriteSet> mTurretSet;          // 3: part turret, 32 directions
inline std::unique_ptr<SpriteSet> mPartShotSet;        // 3: the parts' shot
inline std::unique_ptr<SpriteSet> mShot1AltSet;        // 3: kind 1's shot after its switch
inline std::unique_ptr<SpriteSet> mShot1Set;           // 3: kind 1's shot
inline std::unique_ptr<SpriteSet> mShot2Set;           // 3: kind 2's shot
inline std::unique_ptr<SpriteSet> mMine4Set;           // 5: kind 3's mine, 9 stages of 32 directions
inline std::unique_ptr<SpriteSet> mBeamSet;            // 3: kind 4's beam by width; cell 9 the turned one
inline std::unique_ptr<SpriteSet> mShot16Set;          // 5: kind 5's shot
inline std::unique_ptr<SpriteSet> mMine32Set;          // 5: kind 6's mine, 10 stages
inline std::unique_ptr<SpriteSet> mFireballSet;        // 5: kind 7's fireball by size
inline std::unique_ptr<SpriteSet> mExhaustSet;         // 3: kind 7's exhaust
inline std::unique_ptr<SpriteSet> mShot256Set;         // 3: the edge runner's shot
inline std::unique_ptr<SpriteSet> mBody256Set;         // 3: the edge runner (0 right, 1 left)
inline std::unique_ptr<SpriteSet> mBody512Set;         // 4: flier 512
inline std::unique_ptr<SpriteSet> mWing512Set;         // 4: its wings
inline std::unique_ptr<SpriteSet> mShot512Set;         // 3: its shot
inline std::unique_ptr<SpriteSet> mPuffSet;            // 5: its shot's puffs
inline std::unique_ptr<SpriteSet> mBody1024Set;        // 4: flier 1024
inline std::unique_ptr<SpriteSet> mWing1024Set;        // 3: its wings, 8 cells
inline std::unique_ptr<SpriteSet> mShot1024Sets[3];    // 5: its shot's three animation frames

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int32_t ONE = 0x10000;
inline constexpr int PART_CELLS = 8;
inline constexpr int GUN_KINDS = 8;
inline constexpr int SLOT_PART = 2; // a gun's slot when a part holds it (0 and 1 are the arms)
inline constexpr int GUN_LAYER = 9; // the arms' guns in the play's list
// The arms' guns that may stand at once. A gun whose wait never ends (INT32_MAX, or below 0) stands beside
// the guns the boss starts once its attack ceiling has freed it, each turning its picture every frame: 556
// of them after 40,000 frames of attacks, 7.7 ms a frame after 120,000. Forged data, every attack forced, has
// at most 34 guns of arms and parts together, and 36 with any one gun's firing length or the arms' wait four
// times as long; 128 standing take about a millisecond a frame.
inline constexpr int32_t ARM_GUNS_MOST = 128;
inline CWorkBound gArmGunsBound{"vt150 arm guns"};
// The parts made of the block's count. Each draws, aims and fires every frame, and an armed one holds a gun:
// 1,024 parts cost 3.4 ms a frame. Forged blocks have at most 8, and 32 with the count four times as many;
// the boss makes no part past the most (the parts of its arrays past it stand as gone).
inline constexpr int32_t PARTS_MOST = 64;
inline CWorkBound gPartsBound{"vt150 parts"};
// The one-pixel steps a lock-on missile or bullet walks a frame past the most it may (a speed of thousands
// of pixels a frame).
inline CWorkBound gMoverStepsBound{"vt150 mover steps"};

// Whether the boss faces left (mFacing in 1024..3071).
bool FacingLeft();
// The gun of kind 1..8 for a slot at (x, y); null for any other kind.
std::unique_ptr<CTask> NewGun(int kind, int slot, int32_t x, int32_t y);

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    int32_t m_secondHalf = 0;
    int32_t m_wanderSpeed = BOSS_WANDER_SPEED;

protected:
    void Move() override;
    void OnBackToMove() override;
    bool StartOwnAttacks(const int32_t* list) override;
    void Animate() override;
    // The second animation step, the facing, the top piece, the body, its hit test and the resting arms.
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    // The boss's own attacks of word 2, from its position.
    void ReleaseFliers(uint32_t word);
    LiveBossLink<int32_t> m_liveAngle{&m_angle, mBossAngle};
    LiveBossLink<int32_t> m_liveScale{&m_scale, mBossScale};
};

// A field part: it walks, aims its turret, fires a three-way shot, and stands to fire a gun when armed.
class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);
    ~CMinion() override;

    void DrawAndHitTest() override;
    void Trigger() override;
    // Stands still for 14,400 frames with a new gun of kind 1..8 (the one it held is discarded first).
    void Arm(int32_t kind);

    int32_t m_aim = 0;
    std::unique_ptr<CTask> m_emitter;

protected:
    void OnTimerOut() override;
    void Animate() override;
};

// The parts' shot: a straight shot looping through eight cells.
class CMinionShot final : public CLoopingShot {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
};

} // namespace vt150
