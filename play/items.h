// The items that destroyed minions drop in a fixed cycle (speed, chip, bomb, speed, chip, shield, ... and a
// stock item every 31st), and the speed items scattered where the marker lost a life.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

class SpriteSet;

inline constexpr int ITEM_CYCLE_LENGTH = 31;

namespace vlt {
extern int32_t mItemCycle; // 0..30: the position in the item cycle
} // namespace vlt

// The next item of the cycle at (x, y), added to vlt::mTaskList at layer 3 at the front.
void SpawnItem(int32_t x, int32_t y);

// What every item does: it is taken when it touches the marker, else it animates and blinks out.
class CItem : public CTask {
public:
    bool Update() override;
    void Draw() override;

    int32_t mX, mY;

protected:
    CItem(int slot, int32_t x, int32_t y) : mX(x), mY(y), m_slot(slot) {}
    virtual int32_t& Age() = 0;
    virtual int Cell() const = 0;
    // One frame of animation (before the age grows).
    virtual void Animate() = 0;
    // What taking the item gives.
    virtual void Apply() = 0;

private:
    int m_slot;
};

// The items whose animation is a 16.16 cell value wrapping at `cells` cells.
class CRunningItem : public CItem {
public:
    int32_t mAnim = 0; // 16.16 cell
    int32_t mAge = 0;

protected:
    CRunningItem(int slot, int32_t step, int32_t cells, int32_t x, int32_t y)
        : CItem(slot, x, y), m_step(step), m_cells(cells) {}
    int32_t& Age() override { return mAge; }
    int Cell() const override { return mAnim >> 16; }
    void Animate() override { mAnim = (mAnim + m_step) % (m_cells * 0x10000); }

private:
    int32_t m_step;
    int32_t m_cells;
};

class CSpeedItem final : public CRunningItem {
public:
    CSpeedItem(int32_t x, int32_t y);

private:
    void Apply() override;
};

class CBombItem final : public CItem {
public:
    CBombItem(int32_t x, int32_t y);
    int32_t mAge = 0;
    int32_t mCell = 0; // 0..7, the next one every five frames

private:
    int32_t& Age() override { return mAge; }
    int Cell() const override { return mCell; }
    void Animate() override;
    void Apply() override;
};

class CShieldItem final : public CRunningItem {
public:
    CShieldItem(int32_t x, int32_t y);

private:
    void Apply() override;
};

class CStockItem final : public CRunningItem {
public:
    CStockItem(int32_t x, int32_t y);

private:
    void Apply() override;
};

class CChipItem final : public CRunningItem {
public:
    CChipItem(int32_t x, int32_t y);

private:
    void Apply() override;
};

// A speed item thrown out at a lost life (or at the start of a score-attack or mission stage): it slides
// away from the marker, slows down and bounces off the screen's edges.
class CDroppedSpeedItem final : public CTask {
public:
    CDroppedSpeedItem(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t mX, mY;
    int32_t mSpeed; // 16.16
    int32_t mAngle; // 0..4095
    int32_t mAge = 0;
    int32_t mCell = 0; // 0..7
};

// The speed level one higher, at most 7: what a speed item gives.
void RaiseSpeedLevel();
