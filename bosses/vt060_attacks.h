// The seven attacks of boss unit vt060 and what they throw. Each counts its own frames from the point in
// front of the boss, ends the boss's attack itself once it reaches its length and earns its own bit (there
// is no end timer): bouncing bullets, turning beams with a spray, bombs that burst into crosses, shots that
// bloom into darts, rings, a double ring, and 128 bouncing lasers with coloured trails.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/vt060_unit.h"
#include "bosses/work_bound.h"

namespace vt060 {

inline constexpr int ATTACK_ROW_COUNT = 7;
const AttackRow* AttackRows();

// The frame rule of all seven: the attack ends at its length; before that Work does its frame.
class CTimedAttack : public CAttackBase {
public:
    // From the boss's firing point; the frame counter starts at -delay.
    CTimedAttack(CBossFrame& boss, const AttackRow& row, int lengthParam, int32_t delay = 0);

protected:
    bool Phase() override;
    virtual void Work() = 0;

private:
    int m_lengthParam;
};

class CAttack0 final : public CTimedAttack {
public:
    CAttack0(CBossFrame& boss, const AttackRow& row) : CTimedAttack(boss, row, P_A0_LENGTH) {}

protected:
    void Work() override;
};

class CAttack1 final : public CTimedAttack {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row);
    void Draw() override;

    int32_t m_aim;
    int32_t m_spread; // the beams' half-spread

protected:
    void Work() override;

private:
    void Beam(int beam, int angle);
};

class CAttack2 final : public CTimedAttack {
public:
    CAttack2(CBossFrame& boss, const AttackRow& row) : CTimedAttack(boss, row, P_A2_LENGTH) {}

protected:
    void Work() override;
};

class CAttack3 final : public CTimedAttack {
public:
    CAttack3(CBossFrame& boss, const AttackRow& row) : CTimedAttack(boss, row, P_A3_LENGTH) {}

protected:
    void Work() override;
};

class CAttack4 final : public CTimedAttack {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row);

protected:
    void Work() override;
};

class CAttack5 final : public CTimedAttack {
public:
    CAttack5(CBossFrame& boss, const AttackRow& row);

protected:
    void Work() override;
};

class CAttack6 final : public CTimedAttack {
public:
    CAttack6(CBossFrame& boss, const AttackRow& row) : CTimedAttack(boss, row, P_A6_LENGTH) {}

protected:
    void Work() override;
};

// ---- What they throw -----------------------------------------------------------------------------------

// Bounces off the screen's edges for a while, then flies out.
class CBounceShot final : public CTask {
public:
    CBounceShot(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_vx, m_vy;
    int32_t m_angle;
    int32_t m_anim = 0, m_age = 0;
};

class CSprayShot final : public CLoopingShot {
public:
    CSprayShot(int32_t x, int32_t y, int32_t angle);
};

// Flies 200 pixels, then bursts into a cross.
class CBomb final : public CTask {
public:
    CBomb(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_vx, m_vy;
    int32_t m_angle;
    int32_t m_anim = 0, m_age = 0;
};

class CCrossBlast final : public CTask {
public:
    CCrossBlast(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0, m_age = 0;
};

// Flies 60 pixels, then blooms.
class CBloomShot final : public CTask {
public:
    CBloomShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_vx, m_vy;
    int32_t m_angle;
    int32_t m_countdown; // 16.16 pixels
};

// Opens on the spot, then throws a dart on a random heading.
class CBloom final : public CTask {
public:
    CBloom(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_anim = 0;
    int32_t m_cell = 0;
};

class CBloomDart final : public CShotBase {
public:
    CBloomDart(int32_t x, int32_t y, int32_t angle);
};

class CRingShot final : public CShotBase {
public:
    CRingShot(int32_t x, int32_t y, int32_t angle, int32_t kind);

    int32_t m_kind;
};

// A laser head that bounces for a while, and six trailing points that follow its path 30 frames apart,
// joined by lines in falling colours. The path is kept as a history of six records.
class CLaser final : public CTask {
public:
    struct Record {
        int32_t kind;
        int32_t vx, vy;
        int32_t frame;
        int32_t x, y;
    };
    // One line of the trail: from a point to the next, toward the tail.
    struct Line {
        POINT from, to;
        uint32_t colour;
    };
    static constexpr int POINTS = 7;  // point 0 is the head
    static constexpr int RECORDS = 6; // record 0 the newest
    static constexpr int LAG = 30;
    // A line for each point after the head, and one more for each record's turn between them.
    static constexpr int LINES_MOST = POINTS - 1 + RECORDS;

    // The most lasers that stand at once: eight volleys. A laser that bounces for ever is ended only by an
    // erase or the clear, and each volley would add its 128 to a frame's work; past this none is started.
    static constexpr int LIVING_MOST = 1024;
    static inline int mLiving = 0;
    // The most pixels the trails of all the lasers paint in one frame, shared out evenly among the lasers
    // that stand: a trail paints its lines from the head back while they fit its share, and leaves out the
    // rest. A laser fast enough to cross the screen between two of its points joins them by lines as long
    // as the screen, twelve of them.
    static constexpr int64_t LINE_PIXELS_MOST = 3 << 17;

    CLaser(int32_t x, int32_t y, int32_t angle);
    ~CLaser() override { --mLiving; }
    CLaser(const CLaser&) = delete;
    CLaser& operator=(const CLaser&) = delete;
    bool Update() override;
    void Draw() override;

    // The most pixels the line paints once it is clipped to the screen.
    static int64_t LinePixels(const POINT& from, const POINT& to);
    // The lines of the trail the laser paints this frame, from the head back, within its share of
    // LINE_PIXELS_MOST; how many.
    int TrailLines(Line (&lines)[LINES_MOST]) const;

    int32_t m_vx, m_vy;
    int32_t m_angle;
    POINT m_points[POINTS];
    Record m_history[RECORDS];
    int32_t m_cell;
    int32_t m_frame = 0;

private:
    bool Present(const POINT& p) const;
    // Record r, or an empty one past the last.
    Record At(int r) const;
    void Push(int32_t kind, int32_t x, int32_t y);
    void MoveHead();
    // False when the last point has reached the end: the laser is gone.
    bool MoveTrail();
    void DrawBody() const;
};

inline CWorkBound gLaserBound{"vt060 lasers"};
inline CWorkBound gLaserLineBound{"vt060 laser line pixels"};

} // namespace vt060
