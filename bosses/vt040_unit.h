// Inside boss unit vt040: the unit globals its boss, attacks and shots share, its art, the segmented boss
// with its options, the minions with their satellites and their shot.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt040.h"
#include "platform/plane.h"
#include "play/boss_wander.h"
#include "runtime/sprite_set.h"

namespace vt040 {

BOSS_UNIT_GLOBALS

class CBoss;
// The live boss, or null: set by its constructor and cleared by its destructor, so an attack or an option
// never reaches into a deleted boss.
inline CBoss* mBoss = nullptr;

// The body as the boss placed it this frame; the attacks fire from it and attack 4 takes segments off it.
inline TrailPoint mBodyPoint[BODY_SEGMENTS];
inline int32_t mBodyDir[BODY_SEGMENTS];
inline uint8_t mBodyDetached[BODY_SEGMENTS];
inline uint32_t mSerpentFlags = 0; // bit 0: the first serpent lives, bit 1: the second
inline int32_t mWheelCellBase = 0; // 0, 10 or 20: the wheel cells the next attack 1 renders into

inline constexpr int BURST_FRAMES = 19;
inline constexpr int PUFF_FRAMES = 5;
inline constexpr int SERPENT_TURN_SETS = 4;
// A serpent's ring of positions: indexed through its mask, which keeps any sum of entries inside the ring.
inline constexpr int SERPENT_RING = 512;
static_assert((SERPENT_RING & (SERPENT_RING - 1)) == 0, "the ring is indexed through a mask");

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mHeadSet;      // A: 0..3 animation, 4 the rotated head; the field box
inline std::unique_ptr<SpriteSet> mBodySet;      // A: 0..4 animation, 5..8 the rotated segments
inline std::unique_ptr<SpriteSet> mMinionSet;    // B: 0 facing right, 1 left
inline std::unique_ptr<SpriteSet> mSatelliteSet; // B
inline std::unique_ptr<SpriteSet> mBlobSet;      // B: 16 ages of 32 directions
inline std::unique_ptr<SpriteSet> mFanShotSet;   // D: 32 directions
inline std::unique_ptr<SpriteSet> mFanEdgeShotSet;
inline std::unique_ptr<SpriteSet> mMinionShotSet;  // B: 3 cells
inline std::unique_ptr<SpriteSet> mWheelSourceSet; // C: the two wheel pictures to rotate
inline std::unique_ptr<SpriteSet> mWheelSet;       // F: three blocks of ten rotated wheel pictures
inline std::unique_ptr<SpriteSet> mWheelHitSet;    // C: the hit box at either end of a wheel
inline std::unique_ptr<SpriteSet> mPairShotSet;    // B: 16 directions
inline std::unique_ptr<SpriteSet> mBeamChargeSet;  // C
inline std::unique_ptr<SpriteSet> mBeamOrbSet;     // C: the rotated charge orb
inline std::unique_ptr<SpriteSet> mBeamSet;        // C: 0..9 by width, 10 rotated
inline std::unique_ptr<SpriteSet> mSerpentHeadSet; // A: 1 rotated
inline std::unique_ptr<SpriteSet> mSerpentBodySet; // A
inline std::unique_ptr<SpriteSet> mSerpentTailSet; // A: 1 rotated
inline std::unique_ptr<SpriteSet> mSerpentTurnSets[SERPENT_TURN_SETS]; // G..J: cached body rotations
inline std::unique_ptr<SpriteSet> mOptionSet;                          // B: 8 cells
inline std::unique_ptr<SpriteSet> mWarpShotSet;                        // B: 13 appearing cells
inline std::unique_ptr<SpriteSet> mRingShotSet;                        // B: 4 cells
inline std::unique_ptr<SpriteSet> mBurstShotSet;                       // D: 32 directions
inline std::unique_ptr<SpriteSet> mBurstSets[BURST_FRAMES];            // D: one per burst frame
inline std::unique_ptr<SpriteSet> mSegmentSet;                         // C: 8 cells
inline std::unique_ptr<SpriteSet> mPuffSets[PUFF_FRAMES];              // E: 32 directions each

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

// The cull box of the unit's small shots (whole pixels, inclusive).
inline constexpr ShotCullBox SHOT_CULL{-16, -16, 655, 495};

// Whether the stage being played is a second half.
bool IsSecondHalf();
// Adds a shot (or any task the attacks leave) at the shot layer, at the back; deletes it without a list.
void AddShot(std::unique_ptr<CTask> shot);
// Adds a task at the front of a layer (chips, blasts, sparks); deletes it without a list.
void AddFront(std::unique_ptr<CTask> task, int layer);
// A score chip of a random heading and a speed of 20..69 (1024ths of a pixel), the speed drawn first.
void AddRandomChip(int32_t x, int32_t y);
void PlayUnitSound(int id);
// Whether a 16.16 point lies outside the whole-pixel box (bounds inclusive).
bool Outside(int32_t x, int32_t y, int left, int top, int right, int bottom);
// A Random2 animation step of a spark or blast: (Random2(16) + Random2(16) + 15) << shift.
int32_t SparkStep(int shift = 10);

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    bool Update() override;

    int32_t m_optionCount = 0;
    int32_t m_parity = 0;
    int32_t m_bodyAnim = 0;
    int32_t m_fightFrame = 0;

protected:
    uint32_t ChooseRandomMask() override;
    void Animate() override;
    void DrawBody() override;
    void DrawOverlays() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    void ArriveOptions();
    void AddOption(int index);
    LiveBossLink<CBoss> m_live{this, mBoss};
};

// An option: it flies to its slot beside the head and stays docked there; it hurts but never fires.
class COption final : public CTask {
public:
    COption(CBoss& boss, int index);
    bool Update() override;
    void Draw() override;

    int32_t m_index;
    int32_t m_x, m_y;
    int32_t m_heading = 2048;
    int32_t m_speed;
    int32_t m_anim = 0;
    int32_t m_docked = 0; // the option count at which it docked, 0 while it flies

private:
    // What it follows of the boss: refreshed while the boss lives, kept as last seen once it is gone.
    void Follow();
    int32_t m_bossX, m_bossY, m_bossAngle, m_bossCount;
};

class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    // Held by attack 6: it stands aiming at the marker and fires in its turn (slot of count).
    void Hold(int32_t slot, int32_t count);
    void Release();

    void Draw() override;
    void DrawAndHitTest() override;

    int32_t m_frame = 0;
    int32_t m_cell = 0;
    int32_t m_orbit = 0;
    int32_t m_satellite[3][2]{};
    int32_t m_holdSlot = 0;
    int32_t m_holdCount = 0;

protected:
    void Fire() override;
    void Animate() override;
    int Cell() const override { return m_cell; }
};

// The minions' aimed shot.
class CMinionShot final : public CLoopingShot {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
};

// The held minions' and attack 6's ring shot: its blast keeps the shot's motion.
class CRingShot final : public CLoopingShot {
public:
    CRingShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
};

} // namespace vt040
