// Inside boss unit vt10b: the unit globals, its planes and sprite sets, the boss and its minions, the
// minions' shot and the particles (sparkles, puffs, flashes, motes) that the boss and the attacks shed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt10b.h"
#include "platform/plane.h"
#include "play/effects.h"
#include "runtime/sprite_set.h"

namespace vt10b {

BOSS_UNIT_GLOBALS

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];

inline constexpr int BLAST_ARM_SETS = 64; // four arms of 16 frames
inline constexpr int WING_PARTS = 5;
inline constexpr int STAR_MEMBERS = 5;

inline std::unique_ptr<SpriteSet> mBossSprites;                 // 0: 8 animation cells; the field box
inline std::unique_ptr<SpriteSet> mMinionSprites;               // 0: 8 animation cells
inline std::unique_ptr<SpriteSet> mMinionShotSprites;           // 0: 14 animation cells
inline std::unique_ptr<SpriteSet> mSparkleSprites[2];           // 0: 16 and 15 cells
inline std::unique_ptr<SpriteSet> mRingMemberSprites;           // 1: 32 directions
inline std::unique_ptr<SpriteSet> mChargeSprites[3];            // 1: 14 cells per ring
inline std::unique_ptr<SpriteSet> mSegmentSprites[3];           // 1, 2: 12 frames of 32 directions per ring
inline std::unique_ptr<SpriteSet> mArmSprites;                  // 1: 16 fading cells of the cross's arm
inline std::unique_ptr<SpriteSet> mLaserSprites[9];             // 0: rows of 32 directions
inline std::unique_ptr<SpriteSet> mShortLaserSprites[3];        // 6: 64 directions
inline std::unique_ptr<SpriteSet> mCrossShotSprites;            // 1
inline std::unique_ptr<SpriteSet> mStarSprites;                 // 1: the member (0) and its stamp (1)
inline std::unique_ptr<SpriteSet> mStarFrameSprites;            // 1: rotated members 0..4, stamps 5..9
inline std::unique_ptr<SpriteSet> mTrailSprites[STAR_MEMBERS];  // 5: re-cut to each member's trail
inline std::unique_ptr<SpriteSet> mStarShotSprites;             // 1
inline std::unique_ptr<SpriteSet> mSplinterSprites;             // 1: 16 half directions
inline std::unique_ptr<SpriteSet> mMote16Sprites;               // 1
inline std::unique_ptr<SpriteSet> mMote15Sprites;               // 1
inline std::unique_ptr<SpriteSet> mMissileSprites;              // 6: 32 directions
inline std::unique_ptr<SpriteSet> mPuffSprites;                 // 6: 16 cells
inline std::unique_ptr<SpriteSet> mWingPartSprites[WING_PARTS]; // 3: the source of each figure part (cell 1)
inline std::unique_ptr<SpriteSet> mWingSprites[WING_PARTS];     // 4, 5: each part turned (0) and mirrored (1)
inline std::unique_ptr<SpriteSet> mBlastArmSprites[BLAST_ARM_SETS]; // 7: arm g frame j is set 16g + j
inline std::unique_ptr<SpriteSet> mFlash16Sprites;                  // 7
inline std::unique_ptr<SpriteSet> mFlash15Sprites;                  // 7
inline std::unique_ptr<SpriteSet> mPodSprites;           // 3: the pod (0) and its three turned copies
inline std::unique_ptr<SpriteSet> mCoreSprites;          // 3: the core (0) and its turned copy
inline std::unique_ptr<SpriteSet> mSpreadShotSprites[2]; // 1: 32 directions each

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

// The sound effects of the unit.
enum : int { SOUND_RAY = 33, SOUND_LAUNCH = 43, SOUND_BLAST = 6, SOUND_BLAST_ECHO = 54 };

// The shot cull boxes (whole pixels, inclusive).
inline constexpr ShotCullBox SHOT_CULL{-16, -16, 655, 495};
inline constexpr ShotCullBox WIDE_CULL{-20, -20, 659, 499};
inline constexpr ShotCullBox LASER_CULL{-10, -10, 649, 489};
inline constexpr ShotCullBox FAR_CULL{-400, -400, 1039, 879}; // where a ray that never entered gives up
inline constexpr ShotCullBox STAR_SHOT_BOX{4, 4, 635, 475};   // a star shot ends on leaving it

// Whether a 16.16 point lies in a box of whole pixels (bounds inclusive).
inline bool Inside(int32_t x, int32_t y, const ShotCullBox& box) {
    const int64_t px = x, py = y;
    return px >= int64_t{box.left} << 16 && px <= int64_t{box.right} << 16 && py >= int64_t{box.top} << 16 &&
           py <= int64_t{box.bottom} << 16;
}
// The per-frame step of speed along angle: (cos, sin) x speed >> 16 with 64-bit products.
int32_t StepX(int angle, int32_t speed);
int32_t StepY(int angle, int32_t speed);
// The shorter turn from angle to target, -2048..2047 steps.
inline int ShortTurn(int target, int angle) {
    const int d = (target - angle) & 0xFFF;
    return d > 2047 ? d - 4096 : d;
}
// A turn d limited to +-limit.
inline int LimitTurn(int d, int32_t limit) {
    if (d > limit) {
        d = limit;
    }
    if (d < -limit) {
        d = -limit;
    }
    return d;
}
// v held to the 32-bit range.
// The life (at least one frame) and the speed of a puff whose fields start at lifeParam: life base +
// Random1(range) frames, then travel base + Random1(range) pixels over that life, drawn in that order; the
// sums in 64 bits, the speed held in 32.
struct PuffShape {
    int64_t life;
    int32_t speed;
};
PuffShape DrawPuffShape(int lifeParam);

// A sparkle of kind 0 or 1 about (x, y), within radius pixels on each axis; its speed is multiplied by
// speedScale (16.16).
void ShedSparkle(int32_t x, int32_t y, int32_t radius, int kind, int32_t speedScale);

// A particle of the unit's own cells: moves, runs its cells and dies on reaching its last one; it never
// hits the marker. With lateDraw 0 it draws from its update, else in the draw pass.
class CParticle : public CSparkBase {
public:
    CParticle(const SpriteSet* set, int cells, int32_t x, int32_t y, int32_t speed, int32_t angle,
              int32_t animStep, uint8_t lateDraw, int32_t vx, int32_t vy);

protected:
    const SpriteSet* Sprites() const override { return m_set; }

private:
    const SpriteSet* m_set;
};

// The sparkles of the boss and the minions: drawn from the update.
class CSparkle final : public CParticle {
public:
    CSparkle(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int kind);
};

// The puffs of the missiles and the bolts.
class CPuff final : public CParticle {
public:
    CPuff(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw, int32_t vx,
          int32_t vy);
};

// The flashes of an exploding bolt.
class CFlash16 final : public CParticle {
public:
    CFlash16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
             int32_t vx, int32_t vy);
};
class CFlash15 final : public CParticle {
public:
    CFlash15(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
             int32_t vx, int32_t vy);
};

// The motes a star shot trails and throws; their life is drawn from the attack's parameters.
class CMote16 final : public CParticle {
public:
    CMote16(int32_t x, int32_t y, int angle, int32_t speed);
};
class CMote15 final : public CParticle {
public:
    CMote15(int32_t x, int32_t y, int angle, int32_t speed);
};

class CBoss final : public CBossFrame {
public:
    CBoss();

    int32_t m_sparkleTimerA;
    int32_t m_sparkleTimerB;

protected:
    // Sparkles, the animation step, then the body and its test.
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    int32_t m_sparkleTimerA;
    int32_t m_sparkleTimerB;

protected:
    void Fire() override;
    // The animation step and the sparkles.
    void Animate() override;
};

// The minions' shot: its cell runs through 14 animation cells while it flies.
class CMinionShot final : public CShotBase {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;

    int32_t m_anim = 0;
};

} // namespace vt10b
