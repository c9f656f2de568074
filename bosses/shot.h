// The common shape of the boss units' bullets: a straight mover with a cull box that turns into a score
// chip and a blast while bullets are erased, and hurts the marker whether it cuts or not.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/task_list.h"

class SpriteSet;

// Whole pixels, both bounds inclusive.
struct ShotCullBox {
    int32_t left, top, right, bottom;
};

// What differs between the shot classes of the units.
struct ShotStyle {
    const ShotCullBox* mCull;
    bool mEraseFirst = true;  // erase before moving (the chip where the shot stood), else move and cull first
    bool mBigBlast = false;   // CBlast32 in place of CBlast16
    bool mDrawHitRect = true; // the HIT DISP rectangle after the cell
    bool mMaskHit = false;    // the pixel-exact test with the cell's mask in place of the hit rectangle
};

// Whether the bullet erase runs.
bool Erasing();
// The marker's hit on set's hit rectangle at (x, y) into vlt::mMarkerHit (nothing without a set).
void HitTest(const SpriteSet* set, int32_t x, int32_t y);
// Cell cell of set at (x, y), then its hit rectangle's overlay (nothing without a set).
void DrawWithOverlay(const SpriteSet* set, int cell, int32_t x, int32_t y);

// What an erased shot leaves where it stood: a score chip of chipSpeed along angle (layer 3) and a blast
// (CBlast32 when big, else CBlast16) with a Random2 animation step (layer 4), both at the front.
void SpawnShotChip(int32_t x, int32_t y, int32_t angle, int32_t chipSpeed, bool big);
// The blast alone: CBlast32 when big, else CBlast16, moving by speed along angle (speed 0 stays in place)
// with a Random2 animation step, at the front of layer 4.
void SpawnShotBlast(int32_t x, int32_t y, int32_t speed, int32_t angle, bool big);

// Adds task to vlt::mTaskList at layer (0..15), not forced; without a list it is deleted.
void AddUnitTask(std::unique_ptr<CTask> task, int layer, int atFront);

// What an erased piece that is not a plain shot leaves: a score chip of random speed and direction
// (Random1(50), then Random1(4096); layer 3, front), and sparks of random speed, direction and pace (per
// spark Random2(16), Random2(16), Random2(4096), Random2(50); layer 4, at the front unless sparkAtFront is
// 0).
enum EraseSparkKind : int { ERASE_SPARK_8B, ERASE_SPARK_16 };
void SpawnEraseChip(int32_t x, int32_t y);
void SpawnEraseSpark(int32_t x, int32_t y, EraseSparkKind kind, int sparkAtFront = 1);
// The chip and then count sparks.
void SpawnEraseBurst(int32_t x, int32_t y, int count, EraseSparkKind kind, int sparkAtFront = 1);

class CShotBase : public CTask {
public:
    // vx and vy from the angle and speed (64-bit products), the cell the direction index of 32.
    CShotBase(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set,
              const ShotStyle& style);

    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_speed;
    int32_t m_cell;
    int32_t m_chipSpeed; // the speed its chip takes (as a rule the shot's own)

protected:
    // The marker test (default: the hit rectangle at scale 1.0, or the cell's mask where the style says).
    virtual int32_t HitTest();
    // A chip and a blast where the shot is, when bullets are being erased; true when it turned.
    bool Erase();
    bool Culled() const;

    const SpriteSet* m_set;
    const ShotStyle& m_style;
};

// A straight shot whose cell runs through a loop of cells (from firstCell) by an animation step (16.16
// cells per frame), drawn with its hit rectangle when the style asks for it.
class CLoopingShot : public CShotBase {
public:
    CLoopingShot(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set,
                 const ShotStyle& style, int32_t animStep, int cells, int firstCell = 0);

    bool Update() override;
    void Draw() override;

    int32_t m_anim = 0;

private:
    int32_t m_animStep;
    int32_t m_loop;
    int m_firstCell;
};

// A shot whose cell is its direction index of directionBits bits and whose marker test is pixel-exact
// against that cell's mask.
class CMaskShot : public CShotBase {
public:
    CMaskShot(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set,
              const ShotStyle& style, int directionBits = 5);

protected:
    int32_t HitTest() override;
};
