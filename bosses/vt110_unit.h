// Inside boss unit vt110: the unit globals (the satellites' orbit and the attacks' aim), its art, the boss
// with its satellites, their afterimages, the minions and their shot.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_state.h"
#include "bosses/vt110.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt110 {

BOSS_UNIT_GLOBALS

// The satellites: the first stands at mOrbitAngle (0..2047 while the boss spins them), the second 2048
// steps further, both mOrbitRadius from the boss. Attack 1 stops the spin and moves them itself.
inline int32_t mOrbitAngle = 0;
inline uint8_t mOrbitSpin = 1;
inline int32_t mOrbitRadius = 0; // 16.16
// The direction from the boss to the marker, written when attacks start.
inline int32_t mAim = 0;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSet;       // A: 0..7 facing left, 8..15 right
inline std::unique_ptr<SpriteSet> mMinionSet;     // B: 0..7 facing left, 8..15 right
inline std::unique_ptr<SpriteSet> mSatelliteSet;  // B: 0 the satellite, 0..15 its afterimage fading
inline std::unique_ptr<SpriteSet> mArrowSetA;     // B: 32 directions, with masks
inline std::unique_ptr<SpriteSet> mArrowSetB;     // B: 32 directions, with masks
inline std::unique_ptr<SpriteSet> mSmallShotSet;  // B: 12 animation cells, then 12 more
inline std::unique_ptr<SpriteSet> mRingShotSet;   // B: 8 animation cells
inline std::unique_ptr<SpriteSet> mOrbShotSet;    // B: 12 animation cells
inline std::unique_ptr<SpriteSet> mRainSet;       // B: the drop and every sixth drop
inline std::unique_ptr<SpriteSet> mSparkSetSmall; // B: 16 cells
inline std::unique_ptr<SpriteSet> mSparkSetLarge; // B: 8 cells

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int MINION_COUNT = 6;
inline constexpr int ANIM_CELLS = 8;  // boss and minions, per facing
inline constexpr int SHOT_CELLS = 12; // minion shots, orb shots
inline constexpr int RING_CELLS = 8;
inline constexpr int AFTERIMAGE_CELLS = 16;
inline constexpr int32_t ORBIT_TURN = 2048; // the spin keeps the first satellite's angle below this

// The cull boxes of the unit's shots (whole pixels, inclusive): each shot class names its own.
inline constexpr ShotCullBox WIDE_CULL{-100, -100, 739, 579};
inline constexpr ShotCullBox NARROW_CULL{-16, -16, 655, 495};

// The direction from the published boss position to the marker.
int MarkerAim();
// angle + step taken round the half turn (0 .. 2047 for any step, backward too): the spin of the
// satellites, which stand the same after half a turn.
int32_t SpinOrbit(int32_t angle, int32_t step);
// The offset (16.16) of a point radius (16.16) from the boss along angle, by the whole pixels of the radius
// (the satellites as drawn, attack 1's fans) or by its 256ths (attacks 16 and 64).
int32_t OffsetWhole(int32_t trig, int32_t radius);
int32_t OffsetFine(int32_t trig, int32_t radius);

class CBoss final : public CBossFrame {
public:
    CBoss();

    // The cell the body shows: the animation cell on the side it heads to.
    int BodyCell() const;

    int32_t m_afterimageCount = 0; // frames, modulo param[6]

protected:
    void Animate() override;
    // The satellites (with their afterimages), then the body.
    void DrawBody() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;
};

// A fading copy of a satellite, drawn from its update.
class CAfterimage final : public CTask {
public:
    CAfterimage(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_anim = 0; // 16.16
};

// Fires param[9] single shots, param[10] frames apart, in each of its fire states.
class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

protected:
    // The burst of the fire state, the animation and the facing.
    void Animate() override;
};

// The minions' shot, also fired by attack 32.
class CMinionShot final : public CLoopingShot {
public:
    CMinionShot(int32_t x, int32_t y, int32_t angle);
};

} // namespace vt110
