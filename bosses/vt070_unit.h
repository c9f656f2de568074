// Inside boss unit vt070: the unit globals, the two arms its attacks move and fire from, its art, the
// segmented boss, the minions and the shots they share with the attacks.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt070.h"
#include "platform/plane.h"
#include "play/boss_wander.h"
#include "runtime/sprite_set.h"

namespace vt070 {

BOSS_UNIT_GLOBALS

inline constexpr int BODY_SEGMENTS = 7;
inline constexpr int MINION_COUNT = 6;
inline constexpr int CHAIN_LINKS = 8;
inline constexpr int BLAST_FRAMES = 11;
inline constexpr int SEEKER_CELLS = 8;
inline constexpr int BOMB_CELLS = 9;
inline constexpr int TRAIL_CELLS = 16;
inline constexpr int SHOT_CELLS = 8;
inline constexpr int MINION_WALK_CELLS = 6; // cell 6 is the pose held while firing
inline constexpr int MINION_FACING = 7;     // cells 7..13 face right
inline constexpr int BOSS_ANIM_STEPS = 7;

// An arm: where it hangs from the body and where its hand is (x and y used, 16.16). Nothing culls a
// punching hand, so its way and what is drawn along it wrap as 32-bit positions do.
struct Arm {
    TrailPoint m_base;
    TrailPoint m_tip;
};
inline Arm mArms[2];
inline int32_t mActiveArm = 0; // 0: no arm punches; else 1 + the punching arm

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mHeadSprites;       // A: cell 1 faces right; the field box
inline std::unique_ptr<SpriteSet> mSegmentSprites;    // A
inline std::unique_ptr<SpriteSet> mChainSprites[2];   // A: per arm
inline std::unique_ptr<SpriteSet> mHandSprites[2];    // A: per arm
inline std::unique_ptr<SpriteSet> mMinionSprites;     // B: 0..5 walk, 6 firing; 7..13 the same facing right
inline std::unique_ptr<SpriteSet> mSeekerSprites;     // B: 8 lock-on cells, never hit-tested
inline std::unique_ptr<SpriteSet> mTrailSprites;      // B: 16 fading cells
inline std::unique_ptr<SpriteSet> mShotSprites;       // B: 8 animation cells
inline std::unique_ptr<SpriteSet> mFanShotSprites;    // B: 1 cell
inline std::unique_ptr<SpriteSet> mSpreadShotSprites; // B: 16 directions
inline std::unique_ptr<SpriteSet> mBombSprites;       // B: the bomb (0) and its images (0..8)
inline std::unique_ptr<SpriteSet> mBlastSprites[BLAST_FRAMES]; // B: one set per frame, each its own hit

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

// The cull boxes of the unit's shots (whole pixels, inclusive).
inline constexpr ShotCullBox SMALL_CULL{-16, -16, 655, 495};
inline constexpr ShotCullBox HOMING_CULL{-80, -80, 719, 559};
inline constexpr ShotCullBox SPREAD_CULL{-32, -32, 671, 511};

// The trail-ring indices of the body segments: segment k stands (32 + 24k) x scale entries behind head.
void PlaceSegments(int32_t head, int32_t scale, int32_t (&segment)[BODY_SEGMENTS]);
// The arm bases for the trail entry of segment 1 at scale s.
void PlaceArmBases(const TrailPoint& segment1, int32_t s, TrailPoint* base0, TrailPoint* base1);
// The muzzle of arm 1's hand: right of the tip when facing right (dir 0), else left of it.
void HandMuzzle(bool facingRight, int32_t scale, int32_t* x, int32_t* y);

class CBoss final : public CBossFrame {
public:
    CBoss();

    // The trail entry of body segment k as the last frame placed it.
    const TrailPoint& SegmentPoint(int k) const;
    // The heading of segment 1's trail entry, which decides the side attacks 8 and 32 face.
    int32_t Segment1Heading() const { return SegmentPoint(1).angle; }

    int32_t m_segment[BODY_SEGMENTS]{};

protected:
    void Animate() override;
    void DrawBody() override;
    void DrawOverlays() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    // Segments, arm bases and the tips of arms that do not punch.
    void PlaceBody();
    void DrawArm(int a, int facing) const;
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    // 120 frames standing; at 60 three homing shots.
    void Trigger() override;

protected:
    void OnTimerOther() override;
    void Fire() override;
    void Animate() override;
    void OnDie() override;
};

// The minions' shot: straight, animated, leaving puffs.
class CMinionShot final : public CShotBase {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_anim = 0;
    int32_t m_trailCount = 0;
};

// Turns toward the marker, re-aiming with each puff it leaves.
class CHomingShot final : public CShotBase {
public:
    CHomingShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_targetAngle;
    int32_t m_anim = 0;
    int32_t m_age = 0;
    int32_t m_trailCount = 0;
};

// A fading puff left behind a shot; harmless.
class CShotTrail final : public CTask {
public:
    CShotTrail(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

// Draws the animation cell of a shot of the shared animated look, and its overlay.
void DrawAnimatedShot(int32_t anim, int32_t x, int32_t y);

} // namespace vt070
