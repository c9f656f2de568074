// The five attacks of boss unit vt050 and what they fire: the ring of minions that spins about the boss
// and fires pairs, a random spray, a wire cage that launches seekers while the marker stands inside it, a
// darkening in which the eyes fire lasers, and twin cannons that slide out, aim and fire sweeping fans.
#pragma once

#include <cstdint>
#include <vector>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/vt050_unit.h"
#include "runtime/fade.h"

namespace vt050 {

// The unit's attack rows, bit 0 upward.
inline constexpr int ATTACK_ROW_COUNT = 5;
const AttackRow* AttackRows();

// The palette entries the darkness dims (192..197 and 205..207).
bool IsDarkenedEntry(int index);

// ---- Bit 0: the ring -----------------------------------------------------------------------------------

class CAttack0 final : public CAttackBase {
public:
    CAttack0(CBossFrame& boss, const AttackRow& row);
    // The ring is over: the minions go back to the field and the boss's attack ends.
    ~CAttack0() override;

    int32_t m_spin = 0;               // 16.16 angle of slot 0
    int32_t m_fireSpin = 0;           // 16.16 angle of the firing axis
    std::vector<CLinearStep> m_steps; // x and y of each slot
    POINT m_home[MINION_COUNT];

protected:
    bool Phase() override;

private:
    void StepSlots();
    void AimSlots(const POINT (&to)[MINION_COUNT]);
};

class CFormationShot final : public CShotBase {
public:
    CFormationShot(int32_t x, int32_t y, int32_t angle);
};

// ---- Bit 1: the spray ----------------------------------------------------------------------------------

class CAttack1 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override;
};

class CSprayShot final : public CShotBase {
public:
    CSprayShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int kind);

    int32_t m_kind;
};

// ---- Bit 2: the cage -----------------------------------------------------------------------------------

struct CagePoint {
    int32_t x, y; // 16.16
    int32_t colour;
};
inline constexpr int CAGE_POINTS = 16;

class CAttack2 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;
    void Draw() override;

    int32_t m_spin = 0;
    int32_t m_radius = 0; // 16.16
    uint8_t m_inside = 0;
    CagePoint m_ringA[CAGE_POINTS + 1]{};
    CagePoint m_ringB[CAGE_POINTS + 1]{};

protected:
    bool Phase() override;

private:
    void Shape(int32_t bx, int32_t by);
    // The segments of both rings on the far side (colour above 211) or the near side.
    void DrawRings(uint8_t* bits, int pitch, bool far) const;
};

// Invisible and harmless itself: it steers at the marker's old place, leaving a trail that hurts, and
// bursts there.
class CSeeker final : public CTask {
public:
    CSeeker(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_age = 0;
    int32_t m_targetX, m_targetY; // whole pixels
    int32_t m_anim = 0;
};

class CSeekerTrail final : public CTask {
public:
    CSeekerTrail(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_cell;
    int32_t m_anim = 0;
};

class CSeekerBlast final : public CTask {
public:
    CSeekerBlast(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

// ---- Bit 3: darkness and eye lasers --------------------------------------------------------------------

class CAttack3 final : public CAttackBase {
public:
    CAttack3(CBossFrame& boss, const AttackRow& row, int32_t scale);
    // Cut off before its end (a stage clear, a cleared list): the dimmed entries get their colours back.
    ~CAttack3() override;

    int32_t m_scale;

protected:
    bool Phase() override;

private:
    bool m_dimmed = false; // the working palette holds dimmed entries
};

class CEyeCharge final : public CTask {
public:
    CEyeCharge(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

class CEyeLaser final : public CTask {
public:
    CEyeLaser(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_stepX, m_stepY;
    int32_t m_width = 0, m_flare = 0; // 16.16 cells
    int32_t m_age = 0;

    // The flare's cell: the flare's sum held to the set's cells.
    int FlareCell() const;

private:
    int32_t StartX() const;
    int32_t StartY() const;
};

// ---- Bit 4: the cannons --------------------------------------------------------------------------------

class CAttack4 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override;
};

class CCannons final : public CTask {
public:
    CCannons();
    bool Update() override;
    void Draw() override;

    int32_t m_frame = 0;
    int32_t m_extend = 0; // 0..32 pixels
    int32_t m_angle = 1024;
    int32_t m_x1, m_x2, m_y1, m_y2;
};

class CCannonEmitter final : public CTask {
public:
    CCannonEmitter(int32_t x, int32_t y, int32_t angle, int32_t variant);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_frame = 0;
    int32_t m_base;
    int32_t m_sweep = 0;
    int32_t m_sweepDir = -1;
    int32_t m_variant;
};

class CCannonShot final : public CMaskShot {
public:
    CCannonShot(int32_t x, int32_t y, int32_t angle);
};

} // namespace vt050
