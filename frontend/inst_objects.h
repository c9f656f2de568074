// The demo field's objects: the start chooser, the marker on the demo's rules, the serpent with its attack
// and shots, the chips and the burst at the clear. Everything they draw from the random streams comes
// from stream 1, which the scene seeds with 0, so a recorded demo plays the same way every time.
#pragma once

#include <cstdint>
#include <memory>

#include "play/boss_wander.h"
#include "play/marker.h"
#include "runtime/task_list.h"

class CPlane;
class SpriteSet;

// Where the demo's cells lie on its planes (the forge draws them there).
inline constexpr int INST_PRESENTER_A_CELLS = 10; // 128 x 128, plane 0, five a row from (0, 0)
inline constexpr int INST_PRESENTER_B_CELLS = 5;  // 128 x 128, plane 0, from (0, 256)
inline constexpr int INST_PRESENTER_SIZE = 128;
inline constexpr int INST_PRESENTER_B_Y = 256;
inline constexpr int INST_MARKER_CELLS = 8; // 32 x 32, plane 0, at y 384: the marker, then the shield
inline constexpr int INST_MARKER_Y = 384;
inline constexpr int INST_SMALL_SIZE = 32;
inline constexpr int INST_TILE_SIZE = 128; // plane 1: the two backdrop tiles at (0, 0) and (128, 0)
inline constexpr int INST_SHOT_A_Y = 128;  // plane 1: 16 cells of 32 x 32 each row
inline constexpr int INST_SHOT_B_Y = 160;
inline constexpr int INST_CHIP_Y = 192;
inline constexpr int INST_BLAST_Y = 224;
inline constexpr int INST_ROW_CELLS = 16;
inline constexpr int INST_SERPENT_SIZE = 96; // plane 2: 14 head cells, six a row, then at y 288 the two
inline constexpr int INST_HEAD_CELLS = 14;   // body cells and the four tail cells
inline constexpr int INST_BODY_Y = 288;
inline constexpr int INST_TAIL_CELLS = 4;

// The demo's sprite sets, cut by the scene from its planes.
struct InstSprites {
    std::unique_ptr<SpriteSet> presenterA, presenterB, marker, shield, tiles;
    std::unique_ptr<SpriteSet> shotA, shotB, chip, blast;
    std::unique_ptr<SpriteSet> head, body, tail, spare; // spare: the cell pieces are turned into (plane 3)
    InstSprites();
    ~InstSprites();
};
// The sets of the running demo (null outside it).
InstSprites* GetInstSprites();
void SetInstSprites(InstSprites* sprites);

// The start chooser: the pulsing start rectangle in the middle of the demo field until A.
class CInstStartChooser final : public CTask {
public:
    CInstStartChooser();
    bool Update() override;
    void Draw() override {}
    const RECT& Rect() const { return m_rect; }

private:
    int32_t m_phase = 0;
    RECT m_rect;
};

// The demo's marker: CMarker on the demo's rules, drawn from the demo's sets; a death leaves it dead.
class CInstMarker final : public CMarker {
public:
    CInstMarker();
    void Draw() override;
    // The rules the demo marker moves by.
    static MarkerRules Rules(int32_t* budget);

private:
    int32_t m_budget = 0;
    int32_t m_sparkle = 0;
};

// The serpent: a head wandering the enemy area with six body pieces and a tail along its trail.
class CInstSerpent final : public CTask, public BossMotion {
public:
    CInstSerpent();
    ~CInstSerpent() override;
    bool Update() override;
    void Draw() override;

private:
    void Decide(bool ready);
    void DrawPieces();

    std::unique_ptr<TrailPoint[]> m_ring;
    int32_t m_headAnim = 0;
    int32_t m_tailAngle = 0;
    int32_t m_tailAnim = 0;
    int32_t m_tailX = 0, m_tailY = 0; // the tail's place, 16.16
    int32_t m_tailTrailAngle = 0;     // the trail's heading there
    POINT m_pieces[6]{};              // where the body pieces stand, 16.16, for the hit-box overlay
};

class CInstAttack final : public CTask {
public:
    CInstAttack(int32_t x, int32_t y, int32_t heading) : m_x(x), m_y(y), m_heading(heading) {}
    bool Update() override;
    void Draw() override {}

private:
    int32_t m_frame = 0;
    int32_t m_x, m_y, m_heading;
};

class CInstShot : public CTask {
public:
    CInstShot(int32_t x, int32_t y, int32_t heading, int cell, bool accelerating);
    bool Update() override;
    void Draw() override;

private:
    int32_t m_x, m_y, m_heading, m_speed;
    int m_cell;
    bool m_accel; // a B shot: speeds up from 1.5 to 3.0
    int32_t m_age = 0;
};

class CInstChip final : public CTask {
public:
    CInstChip(int32_t x, int32_t y, int32_t heading, int32_t speed);
    bool Update() override;
    void Draw() override;

private:
    int32_t m_x, m_y, m_vx, m_vy;
    int32_t m_anim = 0;
    int32_t m_age = 0;
};

class CInstBlast final : public CTask {
public:
    CInstBlast(int32_t x, int32_t y, int32_t heading, int32_t speed, int32_t step);
    bool Update() override;
    void Draw() override;

private:
    int32_t m_x, m_y, m_vx, m_vy, m_step;
    int32_t m_anim = 0;
};

class CInstClearBurst final : public CTask {
public:
    CInstClearBurst(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override {}

private:
    int32_t m_x, m_y;
    int32_t m_frame = 0;
};
