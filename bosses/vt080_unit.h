// Inside boss unit vt080: the unit globals, its art, the walking boss and its minions.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/unit_state.h"
#include "bosses/vt080.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt080 {

BOSS_UNIT_GLOBALS

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSprites;      // A: 0..7 walk, 8 stand; 9..17 the same facing right
inline std::unique_ptr<SpriteSet> mMinionSprites;    // B: laid out as the boss's, 8 the aiming pose
inline std::unique_ptr<SpriteSet> mSprayShotSprites; // B: 16 directions
inline std::unique_ptr<SpriteSet> mFanShotSprites;   // B: 16 directions
inline std::unique_ptr<SpriteSet> mBurstShotSprites; // B: 2 animation cells
inline std::unique_ptr<SpriteSet> mShellSprites;     // B: 5 animation cells
inline std::unique_ptr<SpriteSet> mEggShotSprites;   // B: 16 directions, with masks
inline std::unique_ptr<SpriteSet> mEggSprites;       // B: 12 animation cells
inline std::unique_ptr<SpriteSet> mWalkerSprites;    // B: 1 cell

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int32_t ONE = 0x10000;
inline constexpr int WALK_CELLS = 8;   // the walk cycle, then the standing pose
inline constexpr int FACING_RIGHT = 9; // cell offset of the right-facing half
inline constexpr int SHELL_CELLS = 5;
inline constexpr int BURST_CELLS = 2;
inline constexpr int EGG_CELLS = 12;
inline constexpr int MINION_COUNT = 12;
inline constexpr int32_t TRIGGER_FRAMES = 120;

class CBoss final : public CBossFrame {
public:
    CBoss();

    // The cell the body shows: the walk cycle while it moves or turns, else the standing pose, on the side
    // it faces.
    int BodyCell() const;
    // Each of the four bits with one chance in four.
    uint32_t ChooseRandomMask() override;

protected:
    void Animate() override;
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;
};

// Walks, aims and stands in its firing pose, but fires nothing.
class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);
    // Nothing in the unit calls it.
    void Trigger() override;

protected:
    void Animate() override;
};

} // namespace vt080
