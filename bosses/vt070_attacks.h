// The six attacks of the segmented boss and the shots and objects they make: the punch of one arm (1),
// fans while the boss walks (2), an aimed spread (4), the homing fan (8) and ring (32) from the hand of
// arm 1, and the seeker bombardment (16), whose bombs fall in from the depth of the picture.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/vt070_unit.h"

namespace vt070 {

// The unit's attack rows, in the order their bits start: 1, 2, 4, 8, 16, 32.
inline constexpr int ATTACK_ROW_COUNT = 6;
const AttackRow* AttackRows();

// Bit 1: one arm waits, shoots out toward the marker, holds (arm 1 fires five homing shots) and returns.
class CAttack1 final : public CAttackBase {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row);

    int32_t m_arm; // the punching arm, 0 or 1
    int32_t m_aim = 0;
    int32_t m_vx = 0, m_vy = 0; // the tip's step, both components even
    int32_t m_scale;

protected:
    bool Phase() override;

private:
    void NextPhase() {
        ++m_phase;
        m_frame = 0;
    }
};

// Bit 2: fans of seven toward the side the boss heads for, while it starts to walk again.
class CAttack2 final : public CAttackBase {
public:
    CAttack2(CBossFrame& boss, const AttackRow& row);

    BossMotion* m_boss;

protected:
    bool Phase() override;
};

// Bit 4: single bullets at the marker within 45 degrees, from where the boss stood.
class CAttack4 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override;
};

// Bits 8 and 32: after a delay, homing shots from the hand of arm 1: a fan of five toward the side segment 1
// faced (8) or a ring of six at fixed angles (32).
class CHomingVolley : public CAttackBase {
public:
    CHomingVolley(CBossFrame& boss, const AttackRow& row, int32_t heading, int delayParam, bool ring);

    int32_t m_dir; // 0 when segment 1 faced right, else 2048
    int32_t m_scale;

protected:
    bool Phase() override;

private:
    int m_delayParam;
    bool m_ring;
};

class CAttack8 final : public CHomingVolley {
public:
    CAttack8(CBossFrame& boss, const AttackRow& row, int32_t heading)
        : CHomingVolley(boss, row, heading, P_A8_DELAY, false) {}
};

class CAttack32 final : public CHomingVolley {
public:
    CAttack32(CBossFrame& boss, const AttackRow& row, int32_t heading)
        : CHomingVolley(boss, row, heading, P_A32_DELAY, true) {}
};

// Bit 16: seekers one after another for the attack's length.
class CAttack16 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

    int32_t m_count = 0; // frames toward the next seeker

protected:
    bool Phase() override;
};

// ---- Shots ---------------------------------------------------------------------------------------------

class CAttack2Shot final : public CShotBase {
public:
    CAttack2Shot(int32_t x, int32_t y, int32_t angle);
};

// 16 directions.
class CAttack4Shot final : public CShotBase {
public:
    CAttack4Shot(int32_t x, int32_t y, int32_t angle);
};

// ---- The bombardment -----------------------------------------------------------------------------------

// Flies from the boss toward the marker, locks on the pixel where it catches it and calls a bomb there.
class CAttack16Seeker final : public CTask {
public:
    CAttack16Seeker();
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle, m_targetAngle;
    int32_t m_frame = 0;
    int32_t m_aimCount = 0;
    int32_t m_anim = 0;
    int32_t m_phase = 0; // 0 flying, 1 locked, 2 done

private:
    void Fly();
};

// Where a bomb falls from and where it lands, in the pixels of its pseudo-depth track.
struct BombTrack {
    float m_x, m_y; // the point of its track
    float m_z;      // depth travelled, 0 to 16000
    float m_tx, m_ty;
};

// The screen place of a track point seen in perspective: half as far again out at depth 0, on the target
// at depth 16,000 (16.16).
int32_t BombScreenX(const BombTrack& t);

// Thrown in from below or from the side away from its target; drawn shrinking as it falls into the
// picture, shedding images. Never hit-tested.
class CAttack16Bomb final : public CTask {
public:
    CAttack16Bomb(int32_t tx, int32_t ty);
    bool Update() override;
    void Draw() override {}

    BombTrack m_t;
    float m_zEnd = 16000.0f;
    float m_dx = 0, m_dy = 0;
    float m_speed = 0;
    int32_t m_frame = 0;
};

// An image the bomb sheds: it comes back toward the viewer, growing and drifting outward.
class CAttack16BombImage final : public CTask {
public:
    CAttack16BombImage(const BombTrack& track);
    bool Update() override;
    void Draw() override;

    BombTrack m_t;
    float m_zOffset;
    int32_t m_anim = 0;
};

// Where a bomb lands: the one part of the bombardment that hurts, and only in its first frames.
class CAttack16Blast final : public CTask {
public:
    CAttack16Blast(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;

private:
    bool Hurts() const;
    const SpriteSet* Frame() const;
};

} // namespace vt070
