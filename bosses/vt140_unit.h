// Inside boss unit vt140: the unit globals, its art, the snake boss with its body and tail, the minions and
// their two shots.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_state.h"
#include "bosses/vt140.h"
#include "platform/plane.h"
#include "play/boss_wander.h"
#include "runtime/sprite_set.h"
#include "runtime/task_list.h"
#include "runtime/trig.h"

namespace vt140 {

BOSS_UNIT_GLOBALS

class CBoss;
// The live boss, or null: set by its constructor and cleared by its destructor.
inline CBoss* mBoss = nullptr;

inline constexpr int TRAIL_SHOT_SIZES = 12;

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mHeadSet;        // A: 0..6 face left, 7..13 right
inline std::unique_ptr<SpriteSet> mBodySet;        // B: the two segment pictures, 2 the turned one
inline std::unique_ptr<SpriteSet> mTailSet;        // B: 4 animation cells, 4 the turned one
inline std::unique_ptr<SpriteSet> mMinionSet;      // C: walk 0..15, aim and fire 16..33
inline std::unique_ptr<SpriteSet> mBarSet;         // A: the two bar pictures
inline std::unique_ptr<SpriteSet> mBeamSet;        // A: 8 widths of the beam, 8 the turned one
inline std::unique_ptr<SpriteSet> mCrawlerSet;     // A: the crawler (0) and its sparks
inline std::unique_ptr<SpriteSet> mCrawlerShotSet; // A: 8 animation cells
inline std::unique_ptr<SpriteSet> gaTrailShotSets[TRAIL_SHOT_SIZES]; // B: 32 directions each, by size
inline std::unique_ptr<SpriteSet> mBounceShotSet;                    // A

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int BODY_SEGMENTS = 6;
inline constexpr int TAIL_POINT = 6; // m_bodyIndex's last entry
inline constexpr int32_t HEAD_LOOP = 7 << 16;

// The narrow cull box of most of the unit's shots (whole pixels, inclusive).
inline constexpr int32_t CULL_LEFT = -16, CULL_TOP = -16, CULL_RIGHT = 655, CULL_BOTTOM = 495;
// A 16.16 point outside it.
bool OutsideNarrowBox(int32_t x, int32_t y);
// The angle of the vector, 0 for the zero vector.
int AngleOrZero(int32_t dx, int32_t dy);

// One stretch of the body layout: from start back along the ring T until the path length passes limit
// (16.16), at most 71 entries; the far end's index, the stretch's middle index and its heading (from the far
// end toward start).
struct BodyStretch {
    int32_t end, mid, angle;
};
BodyStretch LayStretch(const TrailPoint* ring, int32_t start, int64_t limit);

class CBoss final : public CBossFrame {
public:
    CBoss();
    ~CBoss() override;

    // The trail entry the body point k (0..5 segments, 6 the tail) stands on.
    const TrailPoint& BodyPoint(int k) const;

    int32_t m_tailAngle;
    int32_t m_bodyIndex[BODY_SEGMENTS + 1]{};
    int32_t m_tailAnim = 0; // 16.16, 0 up to 4.0

protected:
    // The head's animation phase.
    void Animate() override;
    // The body laid on the trail, the head, the tail's heading and the tail; the hit tests.
    void DrawBody() override;
    void DrawOverlays() override;
    std::unique_ptr<::CMinion> NewMinion(int index) override;

private:
    int32_t m_facing = 0;
    LiveBossLink<CBoss> m_live{this, mBoss};
};

// Walks, then stops to aim and fires a beam or a bouncing shot along its heading.
class CMinion final : public CFieldMinion {
public:
    explicit CMinion(int index);

    int32_t m_stateFrames = 0;
    int32_t m_firePhase = 0;
    int32_t m_cell = 0;

protected:
    void OnTimerOut() override;
    // The frame count, the aim, fire and walk animations and the cell.
    void Animate() override;
    int Cell() const override { return m_cell; }

private:
    void FireShot();
};

// Bounces off the screen borders for a while, then flies off.
class CBounceShot final : public CTask {
public:
    CBounceShot(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_vx, m_vy;
    int32_t m_angle;
    int32_t m_age = 0;
};

// A line of points from its start along a heading: it charges, widens, holds (and hurts) and narrows.
class CBeam final : public CTask {
public:
    CBeam(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_phase = 0;
    int32_t m_width = 0; // 16.16, 0 up to just under 8.0
    int32_t m_frame = 0;

    // Calls at(x, y) at every point of the beam, up to and including the first one off the field.
    template <class At> void ForEachPoint(At&& at) const;
};

template <class At> void CBeam::ForEachPoint(At&& at) const {
    const int64_t dx = 6 * static_cast<int64_t>(CosFx(m_angle)),
                  dy = 6 * static_cast<int64_t>(SinFx(m_angle));
    int64_t x = m_x, y = m_y;
    for (int k = 1; k < 400; ++k) {
        x += dx;
        y += dy;
        at(static_cast<int32_t>(x), static_cast<int32_t>(y));
        if (x < -(8LL << 16) || x > (647LL << 16) || y < -(8LL << 16) || y > (487LL << 16)) {
            return;
        }
    }
}

} // namespace vt140
