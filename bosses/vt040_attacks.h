// The segmented boss's attacks and the shots they fire. The volleys (bits 0, 1, 2 and their second-half
// variants 7, 8, 9) fire from the head and the four body points together with a partner that fires pairs;
// the beam turns the head to the marker; the segments leave the body to hunt and come back; the serpents
// outlive their attack; the formation holds the minions while warp shots and rings appear.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/standing_count.h"
#include "bosses/vt040_unit.h"
#include "bosses/work_bound.h"

namespace vt040 {

// The unit's attack rows in the order the boss starts them.
const AttackRow* AttackRows();
int AttackRowCount();

// 0 for a first-half volley row, 1 for its second-half variant.
int VolleyKind(const AttackRow& row);

// The point a volley fires from: body point 0..3, or the head (k = BODY_SEGMENTS) at the attack's start.
struct FirePoint {
    int32_t x, y;
    int angle;
};

// ---- The volleys -------------------------------------------------------------------------------------

// The partner of every volley attack: pairs of shots from each body point and the head.
class CPairVolley final : public CTask {
public:
    CPairVolley(int32_t x, int32_t y, int32_t angle, int32_t kind);
    bool Update() override;
    void Draw() override {}

    int32_t m_frame = 0;
    int32_t m_kind;
    int32_t m_x, m_y;
    int32_t m_angle;
};

// What the three volley attacks share: the head and the kind; the points they fire from.
class CVolleyAttack : public CAttackBase {
public:
    CVolleyAttack(CBossFrame& boss, const AttackRow& row);

    int32_t m_angle;
    int32_t m_kind;

protected:
    // Body point k (0..3) as it stands now, or the head for k = BODY_SEGMENTS.
    FirePoint Point(int k) const;
};

// Bits 0 and 7: fans of nine from every point.
class CAttack0 final : public CVolleyAttack {
public:
    using CVolleyAttack::CVolleyAttack;

protected:
    bool Phase() override;
};

// Bits 1 and 8: a wheel from every point, its pictures rendered over the first frames.
class CAttack1 final : public CVolleyAttack {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row);

    int32_t m_step = 1;
    int32_t m_cellBase;

protected:
    bool Phase() override;
};

// Bits 2 and 9: an emitter from every point, each leaving a trail of blobs.
class CAttack2 final : public CVolleyAttack {
public:
    using CVolleyAttack::CVolleyAttack;

protected:
    bool Phase() override;
};

class CPairShot final : public CShotBase {
public:
    CPairShot(int32_t x, int32_t y, int32_t angle);
};

class CFanShot final : public CShotBase {
public:
    CFanShot(int32_t x, int32_t y, int32_t angle, bool edge);
};

// Slows down as it flies and bursts at its range, at its slowest or near the field's edge.
class CBurstShot final : public CTask {
public:
    CBurstShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_speed;
    int32_t m_travelled = 0;
    int32_t m_cell;
};

// The explosion of a burst shot: each of its frames hurts with a rectangle of its own.
class CBurst final : public CTask {
public:
    CBurst(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;

private:
    const SpriteSet* FrameSet() const;
};

// A bar across its path that grows to full length; it hurts at both of its ends.
// The wheels that stand at once: a volley of WHEELS_A_VOLLEY (one from each body point and the head) is
// fired only while it leaves at most WHEELS_MOST, the work of a frame, as each wheel is a large sprite
// drawn twice a frame. Forged attacks have at most 40 standing (125 with the volleys four times as often,
// 852 with that, a quarter of the speed and four times the length); wheels that do not move would pile up
// without end, and 4,000 of them take under a millisecond a frame.
inline constexpr int32_t WHEELS_A_VOLLEY = BODY_SEGMENTS + 1;
inline constexpr int32_t WHEELS_MOST = 1000;
inline CWorkBound gWheelsBound{"vt040 wheels"};
class CWheelShot final : public CTask, public StandingCount<CWheelShot> {
public:
    CWheelShot(int32_t x, int32_t y, int32_t angle, int32_t cell);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_hx, m_hy;
    int32_t m_cell;
    int32_t m_scale;

private:
    void Shatter();
};

// Invisible: it flies straight and leaves a blob every frame.
class CTrailEmitter final : public CTask {
public:
    CTrailEmitter(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
};

// A blob of a trail: it ages through 16 cells and stops hurting when old.
class CBlob final : public CTask {
public:
    CBlob(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_cell;
    int32_t m_anim = 0;
};

// ---- Beam, segments, serpents and formation ----------------------------------------------------------

// Bit 3: the head turns to the marker, charges and fires a beam that widens until it hurts.
class CAttack3 final : public CAttackBase {
public:
    CAttack3(CBossFrame& boss, const AttackRow& row);
    // Counts the frame before its phases.
    bool Update() override;
    void Draw() override;

    int32_t m_width = 12;

protected:
    bool Phase() override;

private:
    bool Beam(int32_t* heading);
    // The beam's points from the orb outward while they lie on or near the field; count of them.
    int BeamPoints(int heading, int32_t (*points)[2], int room) const;
};

// Bit 4 (one task per segment): the segment charges, leaves the body, hunts the marker and returns.
class CAttack4 final : public CAttackBase {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row, int index);
    void Draw() override;

    int32_t m_index;
    int32_t m_heading = 0;
    int32_t m_scale = 0; // 16.16, 0 while not shown
    int32_t m_target = 0;
    int32_t m_anim = 0;
    int32_t m_speed;
    int32_t m_turn;

protected:
    bool Phase() override;

private:
    // The count of attacks the boss's ceiling has ended, as it stood when the segment was made.
    uint32_t m_ceilingEnds;

    void Charge();
    // false when the segment is back on the body (phase 4 follows).
    bool Hunt();
};

// The puffs a flying segment leaves: they hurt while young.
class CSegmentPuff final : public CTask {
public:
    CSegmentPuff(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_anim = 0;
    int32_t m_cell;
    int32_t m_age = 0;
};

// Bit 5: two serpents leave the head, which turns to the marker between them and back after.
class CAttack5 final : public CAttackBase {
public:
    CAttack5(CBossFrame& boss, const AttackRow& row);

    int32_t m_target;
    int32_t m_heading0;

protected:
    bool Phase() override;
};

inline constexpr int SERPENT_PIECES = 8;

// A serpent stands until it has homed and left the field, each turning its head and tail and drawing ten
// pieces every frame. The choice excludes the serpents while one lives, but a mask that names them starts
// them every time: serpents that home for ever would pile up without end. No serpent is made while this
// many stand (the attack runs on and ends as ever), 32 taking about a millisecond a frame; forged data,
// every attack forced, has at most four standing, and six with four times the homing.
inline constexpr int32_t SERPENTS_MOST = 32;
inline CWorkBound gSerpentsBound{"vt040 serpents"};

// A homing serpent of a head, eight body pieces and a tail that follow the head's ring of positions.
class CSerpent final : public CTask, public StandingCount<CSerpent> {
public:
    CSerpent(int32_t x, int32_t y, int32_t heading, int kind);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_heading;
    int32_t m_vx, m_vy;
    int32_t m_target;
    int32_t m_setBase;
    TrailPoint m_ring[SERPENT_RING];
    int32_t m_ringHead = 0;
    int32_t m_turnCache = 0;
    int32_t m_frame = 0;

    // Where the pieces stand: the tail, body piece j (0..7) and their ring entries.
    const TrailPoint& Tail() const;
    const TrailPoint& Piece(int j) const;

private:
    void Steer();
    void Bounce();
    // The turn-set cell (set index, cell) of body piece j.
    void PieceCell(int j, int* set, int* cell) const;
    void DrawPieces();
    void Shatter();
    bool End();

    int m_kind;
};

// Bit 6: the minions are held in a firing formation while warp shots and rings appear.
class CAttack6 final : public CAttackBase {
public:
    CAttack6(CBossFrame& boss, const AttackRow& row);

protected:
    bool Phase() override;

private:
    void ReleaseMinions();
};

// Appears at a random place aimed at the marker (hurting as it appears), then flies.
class CWarpShot final : public CTask {
public:
    CWarpShot();
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_vx, m_vy;
    int32_t m_angle;
    int32_t m_launched = 0;
    int32_t m_anim = 0;
};

} // namespace vt040
