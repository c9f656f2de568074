// The seven attacks of unit vt110 and what they fire. Attack 1 takes the satellites from the boss: it swings
// them out beside the marker's direction, fires closing fans from them and rings from the boss, and brings
// them back. Attack 2 rains from the top edge, attack 4 sprays about the marker, attack 8 fires turning
// rings, attack 16 bursts sparks and fires two radial streams that turn apart, attack 32 runs six phases of
// fans, volleys and aimed shots, and attack 64 fires fixed rings while the satellites fire volleys. Each
// earns its own bit through its end timer; the shots outlive their attack.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/vt110_unit.h"
#include "bosses/work_bound.h"

namespace vt110 {

// The unit's attack rows in the order they start: bits 16, 1, 2, 4, 8, 32 and 64.
inline constexpr int ATTACK_ROW_COUNT = 7;
const AttackRow* AttackRows();

// Bit 1.
class CAttack1 final : public CAttackBase {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row);

    int32_t m_aim;
    int32_t m_count;      // frames left of a swing
    int32_t m_radiusStep; // 16.16 per frame of a swing
    int32_t m_ringOffset = 0;

protected:
    bool Phase() override;

private:
    void Fire();
};

// A volley of attack 2 or 4 is made within one frame, each shot drawing from the stream: more than the play
// list's 4,096 tasks can hold would add nothing but draws, and a count of billions would hold the game for
// minutes. A volley makes at most VOLLEY_MOST, the rest counted as refused; forged volleys are of 1 to 5.
inline constexpr int32_t VOLLEY_MOST = 4096;
inline CWorkBound gDropsBound{"vt110 drops"};
inline CWorkBound gSprayShotsBound{"vt110 spray shots"};

// Bit 2: every sixth drop of the attack is of the second kind.
class CAttack2 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

    int32_t m_cycle = 0; // 0..5

protected:
    bool Phase() override;
};

// Bit 4.
class CAttack4 final : public CAttackBase {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row);

protected:
    bool Phase() override;
};

// Bit 8: each ring turned 16 steps on from the one before.
class CAttack8 final : public CAttackBase {
public:
    CAttack8(CBossFrame& boss, const AttackRow& row);

    int32_t m_offset = 0;

protected:
    bool Phase() override;
};

// Bit 16. A firing's rings run from the carried radius inward, hundreds of thousands of them at a speed just
// above 7 pixels: those past a full play list are counted as refused, never made, and the peak is the most
// rings one firing asked for.
inline CWorkBound gStreamRingsBound{"vt110 stream rings"};

class CAttack16 final : public CAttackBase {
public:
    CAttack16(CBossFrame& boss, const AttackRow& row);

    int32_t m_spread;     // angle steps either side of the aim
    int32_t m_radius = 0; // 16.16, carried from one firing to the next

protected:
    bool Phase() override;

private:
    void Burst();
    void Streams();
};

// Bit 32: phases 0 (wait), 1 (fans), 2 (pause), 3 (volleys), 4 (minion shots), 5 (orb shots), 6 (end).
class CAttack32 final : public CAttackBase {
public:
    CAttack32(CBossFrame& boss, const AttackRow& row);

    int32_t m_count = 0; // fans fired
    int32_t m_aim = 0;

protected:
    bool Phase() override;

private:
    // The phase ends at its length: the frame counter starts again and the next phase follows.
    void EndPhaseAt(int lengthParam);
};

// Bit 64.
class CAttack64 final : public CAttackBase {
public:
    CAttack64(CBossFrame& boss, const AttackRow& row);

    int32_t m_ringAngle;

protected:
    bool Phase() override;
};

// ---- Shots ---------------------------------------------------------------------------------------------

class CAttack1RingShot final : public CLoopingShot {
public:
    CAttack1RingShot(int32_t x, int32_t y, int32_t angle);
};
class CAttack1FanShot final : public CShotBase {
public:
    CAttack1FanShot(int32_t x, int32_t y, int32_t angle);
};

// A drop from the top edge at a random column and speed, straight down.
class CAttack2Shot final : public CShotBase {
public:
    explicit CAttack2Shot(int32_t kind);
    bool Update() override;

    int32_t m_kind;
};

class CAttack4Shot final : public CShotBase {
public:
    CAttack4Shot(int32_t x, int32_t y, int32_t angle);
};
class CAttack8Shot final : public CLoopingShot {
public:
    CAttack8Shot(int32_t x, int32_t y, int32_t angle);
};

// Erased in a bomb's first frame it leaves a chip in a random direction about its own; later only a blast.
class CAttack16Shot final : public CShotBase {
public:
    CAttack16Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
};

class CAttack32FanShot final : public CLoopingShot {
public:
    CAttack32FanShot(int32_t x, int32_t y, int32_t angle);
};
class CAttack32Shot final : public CLoopingShot {
public:
    CAttack32Shot(int32_t x, int32_t y, int32_t angle);
};
class CAttack64Shot final : public CShotBase {
public:
    CAttack64Shot(int32_t x, int32_t y, int32_t angle);
};

// Row i of eight speeds from 2.0 up by 0.1875; erased, it leaves its chip and blast at 2.0.
class CVolleyShot final : public CShotBase {
public:
    CVolleyShot(int32_t x, int32_t y, int32_t angle, int i);
    static int32_t Speed(int i);
};
// Eight volley shots of rising speed along angle.
void FireVolley(int32_t x, int32_t y, int32_t angle);

// ---- Sparks of attack 16 (drawn from their update, harmless) ---------------------------------------------

class CSparkSmall final : public CTask {
public:
    CSparkSmall(int32_t x, int32_t y, int32_t angle, int32_t animStep, int32_t speed);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_vx, m_vy;
    int32_t m_anim = 0;
    int32_t m_animStep;
};

// Slows down, blinks from age 30 and vanishes at 50.
class CSparkLarge final : public CTask {
public:
    CSparkLarge(int32_t x, int32_t y, int32_t angle, int32_t animStep, int32_t speed)
        : m_x(x), m_y(y), m_angle(angle), m_speed(speed), m_animStep(animStep) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_angle, m_speed;
    int32_t m_anim = 0;
    int32_t m_animStep;
    int32_t m_age = 0;
};

} // namespace vt110
