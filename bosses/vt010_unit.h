// Inside boss unit vt010: the unit globals, its art, the serpent boss with its body chain, the field
// minions with their held volley and the minions' shot.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt010.h"
#include "platform/plane.h"
#include "play/boss_wander.h"
#include "runtime/sprite_set.h"

namespace vt010 {

BOSS_UNIT_GLOBALS

class CBoss;
// The live boss, or null: set by CreateBoss, cleared by the boss's destructor. Attacks reach the boss's
// tail angle and minions through it, so nothing keeps a pointer into a deleted boss.
inline CBoss* mBoss = nullptr;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mHeadSet;       // A: 14 of 96x96, 0..6 face left, 7..13 right
inline std::unique_ptr<SpriteSet> mDrumSet;       // C: the two drums and the rotated drum
inline std::unique_ptr<SpriteSet> mTailSet;       // C: 4 animation cells and the rotated frame
inline std::unique_ptr<SpriteSet> mMinionSet;     // B: 18 of 64x64, 8 and 17 the firing pose
inline std::unique_ptr<SpriteSet> mFanSet;        // B: 16 directions
inline std::unique_ptr<SpriteSet> mAccelSet;      // B: 16 directions
inline std::unique_ptr<SpriteSet> mHomingSet;     // B: 16 directions
inline std::unique_ptr<SpriteSet> mBeamSet;       // B: the segment and its rotated copy
inline std::unique_ptr<SpriteSet> mMinionShotSet; // B: 8 animation cells
inline std::unique_ptr<SpriteSet> mMarkSet;       // B: the landing mark
inline std::unique_ptr<SpriteSet> mJumpSet;       // A: rising and falling drums
inline std::unique_ptr<SpriteSet> mImpactSet;     // A: ring and flash
inline std::unique_ptr<SpriteSet> mRingSet;       // B: 32 directions
inline std::unique_ptr<SpriteSet> mBurstSet;      // B: the resting mine and 20 burst cells
inline std::unique_ptr<SpriteSet> mStreamSet;     // B: 8 animation cells

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int BODY_POINTS = 7; // six drums, then the tail
inline constexpr int TAIL_POINT = 6;
inline constexpr int HEAD_CELLS = 7;   // per facing
inline constexpr int MINION_CELLS = 9; // per facing

// The cull box of most of the unit's shots (whole pixels, inclusive).
inline constexpr ShotCullBox SHOT_CULL{-16, -16, 655, 495};

// The seven body points of one frame: ring indices halfway along each segment, and each segment's
// direction from its far end toward the head (0 where both ends lie on one point).
struct BodyChain {
    int32_t mid[BODY_POINTS];
    int32_t dir[BODY_POINTS];
};
// Walks the trail back from about 20 pixels behind the head (scaled): six drum segments of 50 pixels of
// Manhattan distance and a tail segment of 40, each at most 60 ring entries long.
void ComputeBodyChain(const TrailPoint* ring, int32_t head, int32_t scale, BodyChain* chain);

using ::MarkerAngleFrom;
// The side points k pixels across angle a from (x, y): P+ to the right of the heading, P- to the left.
POINT SidePlus(int32_t x, int32_t y, int a, int32_t k);
POINT SideMinus(int32_t x, int32_t y, int a, int32_t k);
// Draws a cell at a scale; a zero or negative scale draws nothing.
void DrawScaledIfShown(const SpriteSet* set, int cell, int32_t x, int32_t y, int32_t scale);
// The chip and ten blasts of a drum, an impact or a burst caught by a bullet erase.
void DebrisBurst(int32_t x, int32_t y);

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    // False as soon as one drum or the tail stands on enemy area.
    bool IsBodyOutsideEnemyArea() const;
    // Ring entry of body point k (0..6) as the last drawn frame placed it.
    const TrailPoint& BodyPoint(int k) const;

    int32_t m_tailAngle;           // facing of the tail and of the attacks
    int32_t m_body[BODY_POINTS]{}; // ring indices of the drums and the tail
    int32_t m_tailAnim = 0;        // 16.16, below 4.0

protected:
    void Animate() override;
    void DrawBody() override;
    void DrawOverlays() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    LiveBossLink<CBoss> m_live{this, mBoss};
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    // Stands and fires at the marker in turn: phase is this minion's place, period the number held.
    void Hold(int32_t phase, int32_t period);
    void ReleaseHold();

    int32_t m_frame = 0;
    int32_t m_holdPhase = 0;
    int32_t m_holdPeriod = 0;

protected:
    void Fire() override;
    // Counts the frame, fires the held shot when its turn comes, then animates.
    void Animate() override;
};

// A straight shot whose cell runs through 8 animation frames by the step of a parameter.
class CAnimatedShot : public CShotBase {
public:
    CAnimatedShot(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set, int animParam);
    bool Update() override;
    void Draw() override;

    int32_t m_anim = 0;

private:
    int m_animParam;
};

class CMinionShot final : public CAnimatedShot {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle, int32_t speed);
};

} // namespace vt010
