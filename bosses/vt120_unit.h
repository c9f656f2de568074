// Inside boss unit vt120: the unit globals, the muzzles its attacks fire from, its art, the tank boss and
// its minions.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt120.h"
#include "bosses/work_bound.h"
#include "platform/plane.h"
#include "platform/types.h"
#include "runtime/sprite_set.h"

namespace vt120 {

BOSS_UNIT_GLOBALS

class CBoss;
// The live boss, or null: set by its constructor and cleared by its destructor, so that nothing that
// outlives the boss reaches into it.
inline CBoss* mBoss = nullptr;

// The first and the second muzzle (16.16), recomputed by the attacks.
inline POINT gaMuzzle[2] = {};
inline uint8_t mVolleyActive = 0; // 1 while bit 1's attack runs
// A beam stands, hurts and is drawn point by point from both muzzles every frame (up to about 900 points
// a muzzle at a step of a pixel, none at a step of 0): beams made one a frame and never ending would pile
// up to the play list's thousands and take most of a second a frame. The work of the standing beams is
// bounded instead, in points walked a frame (BeamWork): bit 2 starts no beam that would take it past this,
// about a millisecond a frame. A stage's beams, a warning and a hold long and periods apart, stand two or
// three at a time (a hundred and more at their forged step fit), and a pair every ten frames at a step of
// a pixel fits too.
inline constexpr int64_t BEAM_WORK_MOST = 65536;
inline CWorkBound gBeamBound{"vt120 beams"};
inline uint8_t mIntroSound = 0; // the boss's first update plays the intro sound

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mTurretSprites;      // 0: the turret; its square is the field box
inline std::unique_ptr<SpriteSet> mTreadSpritesA;      // 0: 12 roll cells of the first tread
inline std::unique_ptr<SpriteSet> mTreadSpritesB;      // 0: and of the second
inline std::unique_ptr<SpriteSet> mBarrelSprites;      // 0: the twin barrels
inline std::unique_ptr<SpriteSet> mRotateBuffer;       // 0: where each part is turned before it is drawn
inline std::unique_ptr<SpriteSet> mMinionSprites;      // 1: 32 directions
inline std::unique_ptr<SpriteSet> mShotBSprites;       // 3: the sweep's side shots, 32 directions
inline std::unique_ptr<SpriteSet> mShotBMasks;         // 3: their pixel masks
inline std::unique_ptr<SpriteSet> mShotASprites;       // 3: the sweep's front shots
inline std::unique_ptr<SpriteSet> mShotAMasks;         // 3: their pixel masks
inline std::unique_ptr<SpriteSet> mFanShotSprites;     // 2: bit 2's fan shots
inline std::unique_ptr<SpriteSet> mBeamSprites;        // 2: 9 beam widths; the beam's hit square
inline std::unique_ptr<SpriteSet> mBeamSegment;        // 2: the beam segment turned to the heading
inline std::unique_ptr<SpriteSet> mMuzzleFlashSprites; // 2: 9 flashes by beam width
inline std::unique_ptr<SpriteSet> mVolleyShotSprites;  // 2: bit 1's volley shots
inline std::unique_ptr<SpriteSet> mRingSprites;        // 2: 3 levels x 5 fade rows x 32 directions
inline std::unique_ptr<SpriteSet> mBlastSprites;       // 1: the missiles' explosion
inline std::unique_ptr<SpriteSet> mMissileSprites;     // 3: the missile (cell 0) and its smoke
inline std::unique_ptr<SpriteSet> mShellSprites;       // 4: 64 directions
inline std::unique_ptr<SpriteSet> mShellMasks;         // 4: their pixel masks
inline std::unique_ptr<SpriteSet> mPelletSprites;      // 2: the pellet (cell 0) and its trail marks

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int32_t TREAD_LOOP = 12 << 16; // 12 roll cells
inline constexpr int TREAD_HOLD_CELL = 4;       // where a pivot that has arrived stops the treads
inline constexpr int32_t TURN_STEP = 16;        // the hull's turn step, doubled while the sweep aims

// A tread phase moved by step and kept in 0 .. 12.0 (below 12.0, so its cell is one of the twelve).
int32_t StepTread(int32_t phase, int32_t step);
// The point f pixels ahead of (x, y) along a and s pixels to its right (16.16).
POINT AheadAndAside(int32_t x, int32_t y, int a, int32_t f, int32_t s);
// Both muzzles from the heading a and the boss position.
void PlaceMuzzles(int a, int32_t x, int32_t y);

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    // The intro sound first, then the frame's update.
    bool Update() override;

    int32_t m_treadPhaseA = 0; // 16.16
    int32_t m_treadPhaseB = 0;
    int32_t m_aimAngle = 0; // heading of turret and barrels
    int32_t m_turnStep = TURN_STEP;
    int32_t m_pivotStep; // tread step of a pivot toward smaller angles (16.16)

protected:
    int32_t TurnLimit() const override { return m_turnStep; }
    // The treads, the turret's aim, the four parts and the turret's hit test.
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    void AnimateTreads();
    // Turns the part into the rotation buffer and draws it at m_scale, or at 1.0 unless scaled.
    void DrawPart(const SpriteSet* set, int cell, int angle, bool scaled) const;
    LiveBossLink<CBoss> m_live{this, mBoss};
};

// A field minion that never shoots, drawn by its direction.
class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

protected:
    int Cell() const override;
};

} // namespace vt120
