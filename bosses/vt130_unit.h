// Inside boss unit vt130: the unit globals, its art, the chain of links, the body parts, the boss and its
// minions with their shots.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt130.h"
#include "platform/plane.h"
#include "play/boss_wander.h"
#include "runtime/sprite_set.h"

namespace vt130 {

BOSS_UNIT_GLOBALS

inline constexpr int PART_COUNT = 9;
inline constexpr int LINK_COUNT = 4;
inline constexpr int WAVE_FRAMES = 25;
inline constexpr int TRAIL_SHOT_AGES = 14;

class CBoss;
class CBodyPart;
// The live boss, or null: set by its constructor and cleared by its destructor, so that nothing that
// outlives the boss reaches into it. The three pointers into it are set and cleared with it.
inline CBoss* mBoss = nullptr;
inline int32_t* mBossAngle = nullptr;
inline int32_t* mBossTargetAngle = nullptr;
inline int32_t* mBossScale = nullptr;

// Entries 0 to 3 the chain links (0 next to the head), entry 4 the tail tip.
inline TrailPoint mLinks[LINK_COUNT + 1] = {};
// Per link the 128-step direction its rotated cell was last made for; -1: none.
inline int32_t mLinkDirs[LINK_COUNT] = {-1, -1, -1, -1};
inline int32_t mLinkBend = 0;
// Per part the turn of its over-chain cells (see CAttack16) asked for and not yet made: the ring whose
// source cells it turns, or -1 for none, and the angle.
struct ChainTurn {
    int32_t m_ring = -1, m_angle = 0;
};
inline ChainTurn mOverChainTurns[PART_COUNT];
// The third ring's triangle per field row (whole pixels); an empty row holds 10000 and -10000.
inline int32_t mScanMinX[480];
inline int32_t mScanMaxX[480];

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mHeadSprites;              // 1: the head; its hit box is the field box
inline std::unique_ptr<SpriteSet> mHeadTurnSprites;          // 1: the head rotated
inline std::unique_ptr<SpriteSet> mLinkSprites;              // 1: the link; link hit box
inline std::unique_ptr<SpriteSet> mLinkTurnSprites;          // 1: link k rotated
inline std::unique_ptr<SpriteSet> mTipSprites;               // 1: cell 0 the tip, cell 1 rotated
inline std::unique_ptr<SpriteSet> mPartSprites;              // 1: cells 0-4 opening, 5 + i part i rotated
inline std::unique_ptr<SpriteSet> mMinionSprites;            // 2: 8 animation cells
inline std::unique_ptr<SpriteSet> mMinionDotSprites;         // 2: the heading dot
inline std::unique_ptr<SpriteSet> mMinionBaseSprites;        // 2: the base
inline std::unique_ptr<SpriteSet> mMinionShotSprites;        // 2: the shot (cell 0) and its after-image
inline std::unique_ptr<SpriteSet> mRaySprites;               // 2: 32 directions x 2 shades
inline std::unique_ptr<SpriteSet> mBurstSprites;             // 2: 20 cells
inline std::unique_ptr<SpriteSet> mWaveSprites[WAVE_FRAMES]; // 3: one wave frame each
inline std::unique_ptr<SpriteSet> mWaveTurnSprites;          // 2: the wave frame rotated
inline std::unique_ptr<SpriteSet> mWaveHitSprites;           // 2: hit box of the wave's points
inline std::unique_ptr<SpriteSet> mBeamSprites;              // 2: cells 0-7 widths, 8 + i part i's beam
inline std::unique_ptr<SpriteSet> mMuzzleSprites;            // 2: 8 widths
inline std::unique_ptr<SpriteSet> mChainSourceSprites;       // 1: 12 chain cells per ring
inline std::unique_ptr<SpriteSet> mChainSprites;             // 4: 12 rotated chain cells per part
inline std::unique_ptr<SpriteSet> mRingShotSprites;          // 2: 16 directions
inline std::unique_ptr<SpriteSet> mAuraSprites;              // 5: 7 cells
inline std::unique_ptr<SpriteSet> mTrailShotSprites[TRAIL_SHOT_AGES]; // 5: 32 directions per age

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

// d from v toward t the short way (-2048..2047).
int32_t ShortTurn(int32_t v, int32_t t);
// Turns v toward t by at most r; true when the turn is complete (v then equals t).
bool TurnWithin(int32_t& v, int32_t t, int32_t r);
// The 16.16 step of speed along a (each factor shifted down by 8, as the unit computes it).
int32_t StepX(int a, int32_t speed);
int32_t StepY(int a, int32_t speed);
// Twenty sparks of a part's take-off or arrival.
void PartSparks(int32_t x, int32_t y, int32_t angle);

// The modes of a body part.
enum : int32_t { BP_ATTACHED = 0, BP_LAUNCHED = 1, BP_RETURNING = 100 };
inline constexpr int32_t PART_OPEN = 0x4FFFF;
inline constexpr int32_t PART_HALF_OPEN = 0x2FFFF;

// A body part on the chain, owned and driven by the boss; the attacks detach and steer it.
class CBodyPart final : public CTask {
public:
    CBodyPart(int index, int32_t x, int32_t y, int32_t angle);

    // Flies, returns, animates and draws itself; a detached part hurts the marker.
    bool Update() override;
    // The hit-box overlay of a detached part.
    void Draw() override;

    // Its place on the chain: the position while attached, else the home it returns to.
    void SetPose(int32_t x, int32_t y, int32_t angle);
    void SetPosition(int32_t x, int32_t y, int32_t angle);
    void GetPose(int32_t* x, int32_t* y, int32_t* angle) const;
    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode);
    bool IsAnimating() const { return m_frameStep != 0; }
    void Open();
    void OpenHalf();
    void Close();
    // Sends the part home; the boss stops wandering.
    void ReturnHome();

    int32_t m_index;
    int32_t m_x = 0, m_y = 0, m_angle = 0;
    int32_t m_scale = 0x10000;
    int32_t m_frame = 0;
    int32_t m_frameStep = 0;
    int32_t m_turnDir = -1, m_turnFrame = -1;
    int32_t m_phase = 0, m_count = 0;
    int32_t m_speed = 0;
    int32_t m_homeX = 0, m_homeY = 0, m_homeAngle = 0;
    int32_t m_fromX = 0, m_fromY = 0;
    int32_t m_mode = BP_ATTACHED;
    uint8_t m_halfOpen = 0;

private:
    void Fly();
    void Return();
    void Animate();
};

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    CBodyPart* Part(int i) const { return m_parts[i].get(); }
    CBodyPart* const* Parts() const { return m_partPtrs; }

protected:
    // The chain, the tip, the body parts and the head, in this screen order.
    void DrawBody() override;
    // The parts' overlays, then the links', the tip's and the head's hit boxes.
    void DrawOverlays() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    std::unique_ptr<CBodyPart> m_parts[PART_COUNT];
    CBodyPart* m_partPtrs[PART_COUNT];
    LiveBossLink<CBoss> m_live{this, mBoss};
    LiveBossLink<int32_t> m_liveAngle{&m_angle, mBossAngle};
    LiveBossLink<int32_t> m_liveScale{&m_scale, mBossScale};
    LiveBossLink<int32_t> m_liveTargetAngle{&m_targetAngle, mBossTargetAngle};
};

// A field minion on a base with a heading dot; it fires shots that earn a bit of their own, and the auras
// attack holds it.
class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    void DrawAndHitTest() override;
    // Held in MS_TRIGGERED until released.
    void Trigger() override;
    void Release();

protected:
    void OnTimerOther() override { BackToWander(); }
    void Fire() override;
    void Animate() override;
};

// A minion's straight shot; every few frames it leaves an after-image.
class CMinionShot final : public CShotBase {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);

    int32_t m_count = 0;

protected:
    int32_t HitTest() override;
};

// A harmless after-image that only counts grazes.
class CMinionShotTrail final : public CTask {
public:
    CMinionShotTrail(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_frame = 0;
};

} // namespace vt130
