// Inside boss unit vt090: the unit globals, its art, the boss that faces left or right and walks at a speed
// of its own, and the minions that walk, turn and stand still when an attack freezes them.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/unit_state.h"
#include "bosses/vt090.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt090 {

BOSS_UNIT_GLOBALS

class CBoss;
// The live boss, or null: set by its constructor and cleared by its destructor, so an attack never
// reaches into a deleted boss.
inline CBoss* mBoss = nullptr;

// How often the current boss has started its rings (bit 64); the random choice draws them only once.
inline int32_t mRingAttacks = 0;
// The turn of the EX formation of bit 16: the emitter frame it happened at (-1: not yet) and the heading.
inline int32_t mTurnFrame = -1;
inline int32_t mTurnAngle = 0;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSprites;    // P0: 0..4 facing left, 5..9 right (4 and 9 attacking)
inline std::unique_ptr<SpriteSet> mMinionSprites;  // P1: 0..7 facing left, 8..15 right
inline std::unique_ptr<SpriteSet> mMineSprites1;   // P2: 16 ages of 32 headings
inline std::unique_ptr<SpriteSet> mMineSprites2;   // P1: 16 ages of 32 headings
inline std::unique_ptr<SpriteSet> mDotSprites;     // P1: a tail's marked path point
inline std::unique_ptr<SpriteSet> mHeadSprites;    // P1: a tail's head
inline std::unique_ptr<SpriteSet> mBlockSprites;   // P3: the block, and cell 1 turned toward the marker
inline std::unique_ptr<SpriteSet> mFlameSprites;   // P1: 14 ages
inline std::unique_ptr<SpriteSet> mFanShotSprites; // P1
inline std::unique_ptr<SpriteSet> mArmSprites;     // P4: 32 headings of a half turn
inline std::unique_ptr<SpriteSet> mArmMaskSprites; // P4 with masks: the arms' pixel hit tests
inline std::unique_ptr<SpriteSet> mChildSprites;   // P1: 14 animation cells
inline std::unique_ptr<SpriteSet> mSmokeSprites;   // P2: 7 ages
inline std::unique_ptr<SpriteSet> mMineSprites128; // P0: 12 ages of 32 headings
inline std::unique_ptr<SpriteSet> mBlobSprites[8]; // P0: one set per animation frame

inline constexpr int BOSS_ATTACK_CELL = 4; // of each facing's five
inline constexpr int32_t BOSS_ANIM_LOOP = 4 << 16;
inline constexpr int32_t MINION_ANIM_LOOP = 8 << 16;
inline constexpr int MINE_HEADINGS = 32; // cells in an age row
inline constexpr int FLAME_AGES = 14;
inline constexpr int SMOKE_AGES = 7;
inline constexpr int CHILD_CELLS = 14;
inline constexpr int BLOB_FRAMES = 8;
inline constexpr int RING_ARMS = 12;
inline constexpr int32_t BOSS_START_SPEED = BOSS_WANDER_SPEED; // m_wanderSpeed at the start, 1.1 pixels

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

// The boss: the frame's, with a wander speed of its own that the rings halve and double back.
class CBoss final : public CBossFrame {
public:
    CBoss();

    // The cell drawn: the facing's first cell plus the attack cell or the animation cell.
    int BodyCell() const;

    int32_t m_wanderSpeed = BOSS_START_SPEED;

protected:
    void Move() override;
    uint32_t ChooseRandomMask() override;
    void Animate() override;
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    LiveBossLink<CBoss> m_live{this, mBoss};
};

// A minion: it walks and turns, never aims or fires, and stands still while an attack has frozen it.
class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    // Frozen for param[93] frames.
    void Trigger() override;

protected:
    void OnTimerOut() override;
    void Animate() override;
};

} // namespace vt090
