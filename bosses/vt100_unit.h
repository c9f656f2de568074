// Inside boss unit vt100: the unit globals, its planes and sprite sets, the sparking boss, the minions with
// their shot and their commanded fire, the spark they share, and the attack of bit 0x80.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bosses/attack.h"
#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt100.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt100 {

BOSS_UNIT_GLOBALS

class CAttack2Pool;

// The pod count of the next attack of bit 0x20: 3, then 5, then 7 for the rest of the stage.
inline int32_t mPodCount = 3;
inline constexpr int32_t POD_COUNT_FIRST = 3;
inline constexpr int32_t POD_COUNT_STEP = 2;
inline constexpr int32_t POD_COUNT_MAX = 7;
// The live drop pool that the next attack of bit 0x02 re-arms, or null.
inline CAttack2Pool* mPool = nullptr;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSet;        // 0: 8 animation cells; the field box
inline std::unique_ptr<SpriteSet> mMinionSet;      // 0: 8 animation cells
inline std::unique_ptr<SpriteSet> mMinionShotSet;  // 0: 14 animation cells
inline std::unique_ptr<SpriteSet> mSparkSets[2];   // 0: 16 and 15 cells
inline std::unique_ptr<SpriteSet> mWingSrcSets[3]; // 2: the wings of bit 0x01, cell 1 turned
inline std::unique_ptr<SpriteSet> mWingSets[3];    // 5: the turned wing (0) and its mirror (1)
inline std::unique_ptr<SpriteSet> mWing2SrcSet;    // 2: the wing of bit 0x02
inline std::unique_ptr<SpriteSet> mWing2Sets[4];   // 5 (pairs 0, 1) and 6 (pairs 2, 3)
inline std::unique_ptr<SpriteSet> mArmSrcSet;      // 2: the arm of bit 0x04 (cell 0)
inline std::unique_ptr<SpriteSet> mArmSets[3];     // 5: the turned arms
inline std::unique_ptr<SpriteSet> mTrailSets[3];   // 6: views of the arms' trails on the canvas
inline std::unique_ptr<SpriteSet> mShot1Set;       // 1: 32 directions
inline std::unique_ptr<SpriteSet> mDropSets[11];   // 1: one cell per drop size
inline std::unique_ptr<SpriteSet> mBallSet;        // 1: 32 spin cells of the orbiting balls
inline std::unique_ptr<SpriteSet> mBallMaskSet;    // 1: the balls' cores, with masks
inline std::unique_ptr<SpriteSet> mRingSets[3];    // 3, 3, 4: 64 directions
inline std::unique_ptr<SpriteSet> mShot8Sets[4];   // 4: 32 directions per kind
inline std::unique_ptr<SpriteSet> mLaserSets[12];  // 4: 32 directions per width
inline std::unique_ptr<SpriteSet> mPodSet;         // 0: 32 directions
inline std::unique_ptr<SpriteSet> mBeamSrcSet;     // 0: 15 beam widths; a 2x2 hit square
inline std::unique_ptr<SpriteSet> mBeamSet;        // 0: cell 0 holds the turned beam
inline std::unique_ptr<SpriteSet> mSerpentHeadSet; // 1: 32 directions
inline std::unique_ptr<SpriteSet> mSerpentBodySet; // 1: 32 directions
inline std::unique_ptr<SpriteSet> mShot64Set;      // 1: 18 animation cells

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int MINION_COUNT = 8;
inline constexpr int32_t BOSS_CELLS = 8;
inline constexpr int32_t MINION_CELLS = 8;
inline constexpr int32_t MINION_SHOT_CELLS = 14;
inline constexpr int32_t SPARK_SCALE_MIN = 0x3000; // the boss's kind-0 sparks pause at this scale or less

// The cull box of the unit's small shots (whole pixels, inclusive).
inline constexpr ShotCullBox SHOT_CULL{-16, -16, 655, 495};
// The style of the shots that move and cull before they turn into chips.
inline constexpr ShotStyle MOVE_FIRST_STYLE{&SHOT_CULL, false, false, true};

// A rate gathered into a 16.16 sum that spends whole units: sum + rate, held within 32 bits. A sum at or
// below 0 comes back up only by a rate above 0, and every rate here is fixed for its attack, so the hold
// below changes nothing: a rate of 0 or below fires nothing, however long it gathers. Held at the greatest
// value, a rate that would pass it still fires every frame.
inline int32_t Gather(int32_t sum, int32_t rate) {
    const int64_t gathered = static_cast<int64_t>(sum) + rate;
    return static_cast<int32_t>(std::clamp<int64_t>(gathered, INT32_MIN, INT32_MAX));
}

// A shot into the list at the back of layer 7 (deleted when there is no list).
void AddShot(std::unique_ptr<CTask> shot);
// A spark about (x, y) within reach whole pixels; a kind-1 spark's speed is scaled by speedScale.
void AddSpark(int32_t x, int32_t y, int32_t reach, int32_t speedScale, int kind);

class CBoss final : public CBossFrame {
public:
    CBoss();

    int32_t m_sparkTimer[2];

protected:
    uint32_t ChooseRandomMask() override;
    // The sparks and the animation, then the body at m_scale.
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    // Stands in MS_TRIGGERED and fires at the marker in a window of the state.
    void Trigger() override;

    int32_t m_sparkTimer[2];
    int32_t m_fireAcc = 0; // 16.16

protected:
    void OnTimerOther() override;
    void Fire() override;
    // The triggered fire, the animation and the sparks.
    void Animate() override;
};

// The minions' shot, also fired by the attack of bit 0x80.
class CMinionShot final : public CShotBase {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_anim = 0;
};

// A spark that moves and animates; it draws from its update and vanishes while bullets are erased.
class CBossSpark final : public CTask {
public:
    CBossSpark(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t step, int kind);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_vx, m_vy;
    int32_t m_frame = 0;
    int32_t m_step;
    int32_t m_kind;
};

// Bit 0x80: fires at the marker from where the boss stood while the triggered minions fire too.
class CAttack128 final : public CAttackBase {
public:
    CAttack128(CBossFrame& boss, const AttackRow& row);

    int32_t m_fireAcc = 0;

protected:
    bool Phase() override;
};

} // namespace vt100
