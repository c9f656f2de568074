// Inside boss unit vt050: the unit globals, its planes and sprite sets, the formation arrays shared by the
// boss, its minions and the ring attack, the boss, the minions and their shot.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt050.h"
#include "platform/plane.h"
#include "platform/types.h"
#include "runtime/sprite_set.h"

namespace vt050 {

BOSS_UNIT_GLOBALS

inline constexpr int LASER_FLARE_CELLS = 12;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSet;          // P0: 0..7 walk left, 8..15 right, 16 standing
inline std::unique_ptr<SpriteSet> mEyeChargeSet;     // P1: 10 cells
inline std::unique_ptr<SpriteSet> mLaserFlareSet;    // P1: LASER_FLARE_CELLS cells
inline std::unique_ptr<SpriteSet> mTargetSet;        // P1: 13 cells
inline std::unique_ptr<SpriteSet> mCannonSet;        // P2: 16 directions
inline std::unique_ptr<SpriteSet> mMinionSet;        // P1: 0..5 face left, 6..11 right
inline std::unique_ptr<SpriteSet> mHomeMarkSet;      // P1: 12 cells
inline std::unique_ptr<SpriteSet> mMinionShotSet;    // P2: 32 directions
inline std::unique_ptr<SpriteSet> mTrailSet;         // P2: 8 frames of 32 directions
inline std::unique_ptr<SpriteSet> mSpraySets[3];     // P1: one cell each
inline std::unique_ptr<SpriteSet> mCannonShotSet;    // P2: 32 directions
inline std::unique_ptr<SpriteSet> mFormationShotSet; // P2: 16 directions
inline std::unique_ptr<SpriteSet> mLaserSet;         // P3: widths 0..7, cell 8 the turned segment
inline std::unique_ptr<SpriteSet> mBlastSet;         // P1: 20 cells

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int MINION_COUNT = 8;
inline constexpr int BOSS_CELLS = 8; // per facing
inline constexpr int BOSS_STANDING_CELL = 16;
inline constexpr int MINION_CELLS = 6; // per facing
inline constexpr int LASER_TURNED_CELL = 8;
inline constexpr int LASER_WIDTHS = 8;

// The boss's own state bit: set while the ring attack runs.
inline constexpr uint32_t BS_FORMATION = 0x40;
// The minions' own state: standing in the ring, drawn at their formation slots.
inline constexpr int32_t MS_FORMATION = 64;

class CBoss;
// The live boss, or null: set by its constructor and cleared by its destructor.
inline CBoss* mBoss = nullptr;

// The eight minions by slot, as the live boss holds them (null for an empty slot or without a boss).
struct MinionSlots {
    ::CMinion* operator[](int i) const;
};
inline constexpr MinionSlots gaMinion{};

// Where each minion stands in the ring (16.16) and the facing of its slot (0..4095).
inline POINT gaFormationPos[MINION_COUNT];
inline int32_t gaFormationAngle[MINION_COUNT];

// The cull boxes of the unit's shots (whole pixels, inclusive).
inline constexpr ShotCullBox WIDE_CULL{-80, -80, 719, 559};
inline constexpr ShotCullBox FORMATION_CULL{-16, -16, 655, 495};
inline constexpr ShotCullBox SPRAY_CULL{-8, -8, 647, 487};

// Sets or clears BS_MOVE of the live boss.
void SetBossMove(bool on);
// The live boss's state word, or 0 without a boss.
uint32_t BossState();

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    // Indices of the drawing order as the ring attack started: the order the home marks are drawn in.
    int32_t m_drawOrder[MINION_COUNT]{};

protected:
    void Animate() override;
    void DrawBeforeMinions() override;
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    LiveBossLink<CBoss> m_live{this, mBoss};
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    // In the ring: the y of its formation slot.
    int32_t GetSortKey() override;
    // In the ring it stands at its slot and cannot hurt; otherwise the shared body and its test.
    void DrawAndHitTest() override;
    // The home mark, where it stands while drawn in the ring.
    void DrawExtra() override;

protected:
    // Into the ring while the boss's ring attack runs; out of it at home, where it dies if it no longer fits.
    bool BeforeWalk() override;
    POINT FountainPoint() const override;
    void Fire() override;
    void Animate() override;
};

// The shots of 32 directions whose marker test is pixel-exact, drawn without their overlays.
extern const ShotStyle kMaskShotStyle;

class CMinionShot final : public CMaskShot {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
};

} // namespace vt050
