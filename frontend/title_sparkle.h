// The sparkles that fall over the title: small, middle and large crosses of the common sprites, drifting
// down and to the right; the large ones pass in front of the logo.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

class CTitleSparkle : public CTask {
public:
    // A new sparkle above the top edge, from six draws of random stream 2: kind, two speed terms, two angle
    // terms, x.
    CTitleSparkle();

    uint32_t GetTypeId() override { return 0; }
    // Moves and animates; kinds 0 and 1 draw themselves here (behind the logo). False once below the
    // screen.
    bool Update() override;
    // Only kind 2 draws here (in front of the logo).
    void Draw() override;

    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int Angle() const { return m_angle; }
    int32_t Speed() const { return m_speed; }
    int Kind() const { return m_kind; }
    int Cell() const { return m_phase >> 16; }

private:
    void DrawCell() const;

    int32_t m_x;
    int32_t m_y;
    int m_angle;
    int32_t m_speed;
    int32_t m_vx;
    int32_t m_vy;
    int m_kind;
    int32_t m_phase = 0;
};
