// Inside boss unit vt030: the unit globals, the head state its attacks steer, its art, the serpent boss
// with its body and glow, the charging minions and their shot.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt030.h"
#include "bosses/work_bound.h"
#include "platform/plane.h"
#include "play/boss_wander.h"
#include "play/field_map.h"
#include "runtime/sprite_set.h"

namespace vt030 {

BOSS_UNIT_GLOBALS

class CBoss;
// The live boss, or null: set by its constructor and cleared by its destructor, so an attack never
// reaches into a deleted boss.
inline CBoss* mBoss = nullptr;

// The head: the boss resets it every frame while no attack holds it.
inline int32_t mHeadAngle = 0;  // the angle the head picture is turned to
inline int32_t mHeadFacing = 0; // the heading that decides which half (left or right) the head shows
inline uint8_t mHeadLocked = 0; // 1 while an attack steers the head
inline uint8_t mWaitAtWall = 0; // the wander call's waitAtWall: 1 while attack 1 fires

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mHeadSet;       // A: cell 0 faces left, 1 right; square hit; field box
inline std::unique_ptr<SpriteSet> mHeadTurnSet;   // A: the head rotated each frame
inline std::unique_ptr<SpriteSet> mBodySet;       // A: body cells 0..2, the tail piece 3
inline std::unique_ptr<SpriteSet> mMinionSet;     // B: 0..7 face left, 8..15 right
inline std::unique_ptr<SpriteSet> mChargeSet;     // B: the beam, cell 0 left and 1 right, reshaped to draw
inline std::unique_ptr<SpriteSet> mShot0Set;      // B: 32 directions
inline std::unique_ptr<SpriteSet> mShot1Set;      // B: 32 directions
inline std::unique_ptr<SpriteSet> mShot2Set;      // B: 10 growth cells
inline std::unique_ptr<SpriteSet> mShot3Sets[5];  // C: 32 directions each, in flight (0) and at a stop
inline std::unique_ptr<SpriteSet> mShot4Set;      // D: 2 animation frames of 32 directions
inline std::unique_ptr<SpriteSet> mMinionShotSet; // B: 8 animation cells
inline std::unique_ptr<SpriteSet> mPuffSet;       // B: 5 cells
inline std::unique_ptr<SpriteSet> mGlowSet;       // B: 0..13 facing right, 14..27 left

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int BODY_SEGMENTS = 10;
inline constexpr int TAIL_POINT = 10; // m_segment's last entry
inline constexpr int GLOW_CELLS = 14; // per facing
inline constexpr int32_t GLOW_LOOP = GLOW_CELLS << 16;
inline constexpr int MINION_CELLS = 8;   // per facing
inline constexpr int32_t BEAM_ROOM = 58; // rows of a beam cell below its 6-row top
// The most whole pixels the serpent walks in one frame, dashing or not: more than a crossing of the field,
// corner to corner. The budget past them is dropped, and the dash leaves out the calls that would pass
// them.
inline constexpr int32_t WALK_STEPS_MOST = FIELD_WIDTH + FIELD_HEIGHT;
inline CWorkBound gWalkBound{"vt030 walk steps"};
// The most mover calls the dash makes in one frame, each with a trail entry.
inline constexpr int32_t DASH_CALLS_MOST = 64;
inline CWorkBound gDashCallBound{"vt030 dash calls"};
// A whole stage's time, from which the body stretches: 240 seconds.
inline constexpr int32_t SPACING_SECONDS = 240;

// Minion state of this unit: standing while the beam shrinks.
inline constexpr int32_t MS_COOLDOWN = 8;

// The cull box of the unit's small shots (whole pixels, inclusive) and of its large ones.
inline constexpr ShotCullBox SHOT_CULL{-16, -16, 655, 495};
inline constexpr ShotCullBox WIDE_CULL{-100, -100, 739, 579};

// The body's trail-ring indices for a head, spacing and scale: segment k stands 32 + 24k ring entries
// behind the head at spacing and scale 1.0, the tail point (k = 10) after the last segment.
void PlaceBody(int32_t head, int32_t spacing, int32_t scale, int32_t (&segment)[BODY_SEGMENTS + 1]);
// The body spacing for the stage time left (frames): start with 240 seconds left, end at none, and beyond
// start with more.
int32_t BodySpacing(int32_t timeFrames, int32_t start, int32_t end);

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    // Called by attack 5: 1 starts the glow, 2 the dash, 3 ends the dash and lets the glow drain, 4 ends it.
    void SetGlowMode(int code);
    // The glow still shows at the last body segment.
    bool IsGlowing() const { return m_glowFrame[BODY_SEGMENTS] != -1; }
    // The trail point of body point k (0..10) as this frame placed it.
    const TrailPoint& BodyPoint(int k) const;

    int32_t m_spacing;
    int32_t m_segment[BODY_SEGMENTS + 1]{};
    int32_t m_glowMode = 0; // 0 off, 1 running, 2 dashing, 4 fading
    int32_t m_glowPhase = 0;
    int32_t m_glowFrame[BODY_SEGMENTS + 1]; // at the head (0) and segments 0..9; -1 none

protected:
    void Move() override;
    // The head's reset while no attack holds it.
    void Animate() override;
    void DrawBody() override;
    void DrawOverlays() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    void StepGlow();
    void DrawGlow() const;
    LiveBossLink<CBoss> m_live{this, mBoss};
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    // Into MS_AIM to charge and then fire at the marker repeatedly.
    void Trigger() override;
    void DrawAndHitTest() override;

    // The muzzle above the minion, on the side it faces.
    int32_t MuzzleX() const;
    int32_t MuzzleY() const;

    int32_t m_chargeStage = 0; // 0 while the walk animation runs out, 1 while charging
    int32_t m_triggered = 0;
    int32_t m_charge = 0;     // 16.16 beam height in pixels
    int32_t m_chargeCell = 0; // 1: the right-facing beam
    int32_t m_aim = 0;        // the firing angle

protected:
    void OnTimerOut() override;
    void Fire() override;
    // The charge, cooldown and triggered firing; the walk animation; the facing.
    void Animate() override;
};

// The minions' shot, also fired in rings by attack 6.
class CMinionShot final : public CShotBase {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_anim = 0;
};

} // namespace vt030
