// Inside boss unit vt060: the unit globals, its planes and sprite sets, the walking boss that winds up, its
// field minions and their shot.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt060.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt060 {

BOSS_UNIT_GLOBALS

inline constexpr int CROSS_SIZES = 10;
inline constexpr int BLOOM_STAGES = 10;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSet;      // A: walk and wind-up, each facing left then right
inline std::unique_ptr<SpriteSet> mMinionSet;    // B: 0..8 face left, 9..17 right
inline std::unique_ptr<SpriteSet> mBounceSet;    // B: 4 cells
inline std::unique_ptr<SpriteSet> mRingShotSet;  // B: 16 directions
inline std::unique_ptr<SpriteSet> mBeamSet;      // C: the beam, and its two turned copies
inline std::unique_ptr<SpriteSet> mSprayShotSet; // B: 4 cells
inline std::unique_ptr<SpriteSet> mBombSet;      // B: 8 cells
inline std::unique_ptr<SpriteSet> mCrossBarsH[CROSS_SIZES];
inline std::unique_ptr<SpriteSet> mCrossBarsV[CROSS_SIZES];
inline std::unique_ptr<SpriteSet> mBloomSets[BLOOM_STAGES]; // 0..6 one cell, 7..9 eight directions
inline std::unique_ptr<SpriteSet> mLaserSet;                // B: 32 directions
inline std::unique_ptr<SpriteSet> mMinionShotSet;           // B: 16 directions with masks

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int BOSS_CELLS = 7;   // per row of walk or wind-up
inline constexpr int MINION_CELLS = 8; // walking; cell 8 fires
inline constexpr int MINION_FACING = 9;

// The cull boxes of the unit's shots and of its minions' shots (whole pixels, inclusive).
inline constexpr ShotCullBox SHOT_CULL{-16, -16, 655, 495};
inline constexpr ShotCullBox MINION_SHOT_CULL{-8, -8, 647, 487};

class CBoss;
// The live boss, or null: set by its constructor and cleared by its destructor.
inline CBoss* mBoss = nullptr;

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    uint8_t m_windup = 0; // the wind-up animation has begun and the attack is on
    // Where this attack fires from: in front of the boss, taken when it starts.
    int32_t m_originX = 0, m_originY = 0;

protected:
    void OnWindup() override;
    void OnBackToMove() override;
    void OnAttackStart() override;
    uint32_t ChooseRandomMask() override;
    void Animate() override;
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    LiveBossLink<CBoss> m_live{this, mBoss};
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

protected:
    void Fire() override;
    void Animate() override;
};

class CMinionShot final : public CMaskShot {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
};

} // namespace vt060
